/*
 * Runs the modal window in which translations held by the manager are edited, and offers that
 * manager to the edit windows through an adapter. Run calls BeforeRun, which restores the
 * settings, makes the memo panels, loads the columns and fills in the values, and then shows the
 * window. Values go from the manager's list into both the in-memory QValues behind the grid and
 * the memo panels; edits return to that list by definition and language, through QValuesAfterPost
 * or MemoExit. A move in the column list reloads the values after a delay by timer.
 * FLoadDaneInProgress keeps loading from being taken for editing, and FBeforeRunInProgress marks
 * the opening.
 */
#include "exchange/ui/FTranslationMgrEd.h"

#include "controls/grids/KrDBGrid.h"
#include "controls/grids/KrDBGrid_EdytorCech.h"
#include "controls/grids/KrDBGrid_Tree.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhRamQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/forms/vhBitBtn.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/rtl/CodePoints.h"
#include "platform/rtl/Finally.h"
#include "tables/generated/Registry.h"
#include "windows/edit/TranslationHooks.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The one column of the values grid that can be edited. Other code compares field names with it,
// ignoring case, to decide on drawing, sorting and opening the editor.
const QString WartoscKolumna = QStringLiteral("WARTOSC");
constexpr int WysokoscPanelu = 100;
constexpr int MaksDlugoscNazwy = 15;

// Fonts of the panels by their names; fontconfig maps a missing family to an installed one.
QFont Czcionka(const char* rodzina, int rozmiar)
{
    QFont czcionka(QString::fromLatin1(rodzina), rozmiar);
    czcionka.setStyleHint(QFont::SansSerif);
    return czcionka;
}

// Takes a pointer to a member, so the caller names the colour it wants; the default is used while
// no interface settings exist.
QColor Kolor(Global::TColor (TInterfaceProperties::*pole), const QColor& domyslny)
{
    return zg_InterfaceProp ? Global::ColorToQColor((*zg_InterfaceProp).*pole) : domyslny;
}

// Base colours the text area of edit controls and Window the background of plain widgets, so both
// are set to suit either kind. Without autoFillBackground a plain child widget would not paint its
// Window colour.
void Pokoloruj(QWidget* kontrolka, const QColor& kolor)
{
    QPalette paleta = kontrolka->palette();
    paleta.setColor(QPalette::Base, kolor);
    paleta.setColor(QPalette::Window, kolor);
    kontrolka->setPalette(paleta);
    kontrolka->setAutoFillBackground(true);
}

} // namespace

TTranslMemo::TTranslMemo(QWidget* AOwner) : QPlainTextEdit(AOwner)
{
    // Follows typing, pasting and text set by code alike, so UstawDane is held to the limit too.
    // The unnamed number is the count of removed characters, which cannot make the text too long.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int APozycja, int, int ADodane) { ObetnijNadmiar(APozycja, ADodane); });
}

// Cuts from the end of the inserted part, not from the end of the whole text, so what stood after
// the cursor stays. With a limit of 5, pasting "XYZ" after "ab" in "abcd" gives "abXYZcd", 2 too
// many; positions 3 to 5 are removed and "abXcd" is left.
void TTranslMemo::ObetnijNadmiar(int APozycja, int ADodane)
{
    // A limit of 0 or less means no limit. The removal below changes the document again, and a
    // call that reports nothing added ends here.
    if (FMaxLength <= 0 || ADodane <= 0)
        return;
    const QString tekst = toPlainText();
    const qsizetype nadmiar = CodePointCount(tekst) - FMaxLength;
    if (nadmiar <= 0)
        return;
    // What was just typed or pasted loses its last characters, whole ones, until the text fits.
    const qsizetype koniec = std::min<qsizetype>(qsizetype(APozycja) + ADodane, tekst.size());
    // The end is clamped because Qt can count the closing paragraph mark among the added
    // characters, which toPlainText does not return. The limit counts code points while cursor
    // positions count UTF-16 units, so the start is found by stepping over whole characters.
    const qsizetype poczatek = CodePointsBefore(tekst, koniec, nadmiar, APozycja);
    QTextCursor kursor(document());
    // Joins the cut to the edit that caused it, so one undo takes back both.
    kursor.joinPreviousEditBlock();
    kursor.setPosition(int(poczatek));
    kursor.setPosition(int(koniec), QTextCursor::KeepAnchor);
    kursor.removeSelectedText();
    kursor.endEditBlock();
}

// The base class handles the focus first, then the callback runs if one is set; focusOutEvent
// keeps the same order.
void TTranslMemo::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (OnEnter)
        OnEnter(this);
}

void TTranslMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (OnExit)
        OnExit(this);
}

// Builds the frame, the two labels and the memo for one position. ATag is that position counted
// from 0; it also ends the object names, which KolorujPanele searches by their "Memo_" part.
TPanelMemo::TPanelMemo(QWidget* AOwner, QWidget* AParent, int32_t ATag, const TMemoEvent& AMemoOnEnter,
                       const TMemoEvent& AMemoOnExit)
    : FTag(ATag)
{
    const QString numer = QString::number(ATag);
    FPanelMain = new QFrame(AParent);
    FPanelMain->setObjectName(QStringLiteral("Memo_PanelMain") + numer);
    FPanelMain->setFrameShape(QFrame::NoFrame);
    // Tag 2 starts at 2 * 100 + 2 = 202. This placing lasts only if the parent has no vertical
    // layout; otherwise the layout below takes over.
    FPanelMain->setGeometry(0, ATag * WysokoscPanelu + 2, AParent->width(), WysokoscPanelu);
    FPanelMain->setFixedHeight(WysokoscPanelu);
    auto* uklad = new QHBoxLayout(FPanelMain);
    uklad->setContentsMargins(0, ATag == 0 ? 10 : 5, 0, 5);
    uklad->setSpacing(0);

    FPanelLabel = new QFrame(FPanelMain);
    FPanelLabel->setObjectName(QStringLiteral("Memo_PanelLabel") + numer);
    FPanelLabel->setFrameShape(QFrame::NoFrame);
    FPanelLabel->setFixedWidth(80);
    uklad->addWidget(FPanelLabel);

    FLabelNazwa = new QLabel(FPanelLabel);
    FLabelNazwa->setObjectName(QStringLiteral("Memo_LabelNazwa") + numer);
    FLabelSkrot = new QLabel(FPanelLabel);
    FLabelSkrot->setObjectName(QStringLiteral("Memo_LabelSkrot") + numer);
    for (QLabel* etykieta : {FLabelNazwa, FLabelSkrot}) {
        etykieta->setFont(Czcionka("MS Sans Serif", 8));
        etykieta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    FMemo = new TTranslMemo(FPanelMain);
    FMemo->setObjectName(QStringLiteral("Memo_Memo") + numer);
    FMemo->setFont(Czcionka("Arial", 9));
    FMemo->OnEnter = AMemoOnEnter;
    FMemo->OnExit = AMemoOnExit;
    uklad->addWidget(FMemo);
    Q_UNUSED(AOwner);
    // Panels stack from the top, above the parent's closing stretch.
    if (auto* lista = qobject_cast<QVBoxLayout*>(AParent->layout()))
        lista->insertWidget(lista->count() - 1, FPanelMain);
    UlozEtykiety();
    FPanelMain->show();
}

TPanelMemo::~TPanelMemo()
{
    // Qt deletes the labels and the memo with the frame, and the frame takes itself off its
    // parent, so the parent will not delete it a second time.
    delete FPanelMain;
}

// The labels are in no layout, so they are placed by hand, and again after each change of text.
// Both end 4 pixels before the right edge: in an 80 pixel frame a label 50 wide starts at 76 - 50
// = 26. The second label starts 4 pixels below the first.
void TPanelMemo::UlozEtykiety()
{
    const int prawa = FPanelLabel->width() - 4;
    FLabelNazwa->adjustSize();
    FLabelSkrot->adjustSize();
    FLabelNazwa->move(prawa - FLabelNazwa->width(), 4);
    FLabelSkrot->move(prawa - FLabelSkrot->width(), FLabelNazwa->geometry().bottom() + 1 + 4);
}

// The text is set each time, but the labels only when the language differs from the one shown
// last.
void TPanelMemo::UstawDane(const TLangValue& ALV)
{
    FMemo->setPlainText(ALV.Wartosc());
    if (ALV.ID_TranslLang() == FTranslLangRecord.ID_TranslLang)
        return;
    FTranslLangRecord.ID_TranslLang = ALV.ID_TranslLang();
    // A name of up to 15 characters stays whole; a longer one keeps 12 and gets three dots, which
    // makes 15 again.
    FTranslLangRecord.JezykNazwa = ALV.JezykNazwa().size() <= MaksDlugoscNazwy
                                       ? ALV.JezykNazwa()
                                       : ALV.JezykNazwa().left(12) + QStringLiteral("...");
    FTranslLangRecord.JezykSkrot = ALV.JezykSkrot();
    FLabelNazwa->setText(FTranslLangRecord.JezykNazwa);
    FLabelSkrot->setText(FTranslLangRecord.JezykSkrot);
    FMemo->ID_TranslLang = ALV.ID_TranslLang();
    UlozEtykiety();
}

void TPanelMemo::ClearDane()
{
    // Puts the language id back to -1. Without this UstawDane would take the same language as
    // already shown and leave the cleared labels blank.
    FTranslLangRecord = TTranslLangRecord();
    FLabelNazwa->clear();
    FLabelSkrot->clear();
    FMemo->clear();
}

TEdycjaPanelMemo::TEdycjaPanelMemo(QWidget* AOwner, QWidget* AParent) : FParent(AParent), FOwner(AOwner) {}

void TEdycjaPanelMemo::PreparePanele(int32_t AZadanaLiczbaPaneli, const TMemoEvent& AMemoOnEnter,
                                     const TMemoEvent& AMemoOnExit)
{
    for (const auto& panel : FListaPanelMemo)
        panel->ClearDane();
    // A new panel gets the current count as its tag, and panels are dropped only from the end, so
    // tags stay equal to positions. Only new panels receive the callbacks; kept ones go on with
    // those they were made with.
    while (Count() < AZadanaLiczbaPaneli)
        FListaPanelMemo.push_back(std::make_unique<TPanelMemo>(FOwner, FParent, Count(), AMemoOnEnter, AMemoOnExit));
    // A negative request counts as 0, otherwise the loop would go on popping from an empty list.
    while (Count() > std::max(AZadanaLiczbaPaneli, 0))
        FListaPanelMemo.pop_back();
}

// A tag without a panel is passed over silently.
void TEdycjaPanelMemo::PrepareDane(int32_t ATag, const TLangValue& ALV)
{
    for (const auto& panel : FListaPanelMemo)
        if (panel->Tag() == ATag) {
            panel->UstawDane(ALV);
            return;
        }
}

// Gives null when the saved object is not this window. The getters then return an empty or default
// value and the setters do nothing.
TFTranslationMgrEd* TFTranslationMgrEdPropSaver::Okno() const
{
    return qobject_cast<TFTranslationMgrEd*>(SavedClass);
}

int TFTranslationMgrEdPropSaver::DBG_FieldsWidth() const { return Okno() ? Okno()->DBG_Fields->width() : 0; }
// A width below the grid's minimum is ignored. The right side gets the rest, at least 1: with a
// splitter 1039 wide, 300 gives 300 and 739.
void TFTranslationMgrEdPropSaver::SetDBG_FieldsWidth(int Value)
{
    if (Okno() && Value >= Okno()->DBG_Fields->minimumWidth())
        Okno()->SPmain->setSizes({Value, std::max(Okno()->SPmain->width() - Value, 1)});
}
QString TFTranslationMgrEdPropSaver::DBGFieldsColumnStr() const { return Okno() ? Okno()->DBG_Fields->ColumnsStr() : QString(); }
void TFTranslationMgrEdPropSaver::SetDBGFieldsColumnStr(const QString& Value)
{
    if (Okno())
        Okno()->DBG_Fields->SetColumnsStr(Value);
}
QString TFTranslationMgrEdPropSaver::DBGValueColumnStr() const { return Okno() ? Okno()->DBG_Values->ColumnsStr() : QString(); }
void TFTranslationMgrEdPropSaver::SetDBGValueColumnStr(const QString& Value)
{
    if (Okno())
        Okno()->DBG_Values->SetColumnsStr(Value);
}
// The sort order is read from the query but restored into the grid; the same holds for the other
// sort settings below.
QString TFTranslationMgrEdPropSaver::DBGFieldsSortBy() const { return Okno() ? Okno()->QFields->SqlOrderBy() : QString(); }
void TFTranslationMgrEdPropSaver::SetDBGFieldsSortBy(const QString& Value)
{
    if (Okno())
        Okno()->DBG_Fields->SortStr = Value;
}
QString TFTranslationMgrEdPropSaver::DBGValuesSortBy() const { return Okno() ? Okno()->QValues->SortedField() : QString(); }
void TFTranslationMgrEdPropSaver::SetDBGValuesSortBy(const QString& Value)
{
    if (Okno())
        Okno()->DBG_Values->SortStr = Value;
}
QString TFTranslationMgrEdPropSaver::DBGFieldsSortType() const { return Okno() ? Okno()->QFields->SqlOrderType() : QString(); }
void TFTranslationMgrEdPropSaver::SetDBGFieldsSortType(const QString& Value)
{
    if (Okno())
        Okno()->DBG_Fields->SortTypeStr = Value;
}
QString TFTranslationMgrEdPropSaver::DBGValuesSortType() const
{
    // Every state other than descending is saved as "ASC", a missing window included.
    return Okno() && Okno()->QValues->SortType() == stDesc ? QStringLiteral("DESC") : QStringLiteral("ASC");
}
void TFTranslationMgrEdPropSaver::SetDBGValuesSortType(const QString& Value)
{
    if (Okno())
        Okno()->DBG_Values->SortTypeStr = Value;
}
int TFTranslationMgrEdPropSaver::FormWidth() const { return Okno() ? Okno()->width() : 0; }
// Changes one dimension and keeps the other, so width and height may be restored in either order.
void TFTranslationMgrEdPropSaver::SetFormWidth(int Value)
{
    if (Okno() && Value > 0)
        Okno()->resize(Value, Okno()->height());
}
int TFTranslationMgrEdPropSaver::FormHeight() const { return Okno() ? Okno()->height() : 0; }
void TFTranslationMgrEdPropSaver::SetFormHeight(int Value)
{
    if (Okno() && Value > 0)
        Okno()->resize(Okno()->width(), Value);
}
// Reads the row that is current now, while the setter only stores an id for LoadFields to look up
// later. LastID_TranslLangUsed works the same way with LoadValues.
int TFTranslationMgrEdPropSaver::LastID_TranslDefUsed() const { return Okno() ? Okno()->BiezacaDefinicja() : 0; }
void TFTranslationMgrEdPropSaver::SetLastID_TranslDefUsed(int Value)
{
    if (Okno())
        Okno()->FLastID_TranslDefUsed = Value;
}
int TFTranslationMgrEdPropSaver::LastID_TranslLangUsed() const
{
    if (!Okno() || !Okno()->QValues->Active() || Okno()->QValues->IsEmpty())
        return 0;
    return Okno()->QValues->FieldByName(QStringLiteral("ID_TRANSLLANG"))->AsInteger();
}
void TFTranslationMgrEdPropSaver::SetLastID_TranslLangUsed(int Value)
{
    if (Okno())
        Okno()->FLastID_TranslLangUsed = Value;
}

// The controls come first, because restoring the settings writes into the grids and the splitter.
TFTranslationMgrEd::TFTranslationMgrEd(QWidget* Aowner, TTranslationMgr* AMgr)
    // The base reads nothing under window id 0; the settings are read once this window's saver is in place.
    : TfRE_formaPozycjaRozmiary(Aowner, 0, zg_UstawieniaUserId, zg_UstawieniaKatalog)
    , FMgr(AMgr)
{
    UtworzKontrolki();
    // The base class has its own saver; it is freed and replaced so that the properties of this
    // window are the ones stored.
    delete FPropSaver;
    FPropSaver = new TFTranslationMgrEdPropSaver(this);
    FPropSaver->SavedClass = this;
    SetWindowId(WindowIdTranslationMgrEd);
    // The setters touch only controls and plain fields, which exist by now. Several getters need
    // QFields or QValues, which SetupQueries makes further down, so the settings must not be saved
    // before that.
    LoadWindowSettings();

    KrDBGrid_EdytorCech::SetEdytor_OnCanShowEdit(*DBG_Values, [this](QObject*, bool& aCanShow) { aCanShow = CanShowEdit(); });
    // The in-cell editor writes through the dataset, so that Post raises AfterPost and the new
    // text reaches the manager. aDone reports the write as handled.
    TEdytorCechProperty::Of(*DBG_Values).EC_OnWriteCell = [this](QObject*, const TWriteCellRecord& info, bool& aDone) {
        QValues->Edit();
        QValues->FieldByName(WartoscKolumna)->SetAsString(info.NewValue.toString());
        QValues->Post();
        aDone = true;
    };
    TEdytorCechProperty::Of(*DBG_Values).SetEC_Enabled(true);
    DBG_Fields->TitleClickSortEnabled = true;
    DBG_Values->TitleClickSortEnabled = true;

    // The parent must be the scrolled widget, since its vertical layout is the one TPanelMemo
    // inserts into.
    FEdycjaPanelMemo = std::make_unique<TEdycjaPanelMemo>(this, P_Memo_Background->widget());
    SetupQueries();
    FLoadDaneInProgress = false;
}

TFTranslationMgrEd::~TFTranslationMgrEd()
{
    // No reload may start during teardown. The panels go next, as their callbacks hold this
    // window, and the grids let go of their data sources before Qt deletes the window's children.
    TReloadValues->stop();
    FEdycjaPanelMemo.reset();
    DBG_Fields->SetDataSource(nullptr);
    DBG_Values->SetDataSource(nullptr);
}

void TFTranslationMgrEd::UtworzKontrolki()
{
    setWindowTitle(QStringLiteral("Tłumaczenie danych"));
    resize(1039, 518);
    setMinimumSize(500, 200);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);

    Pedycja = new QFrame(this);
    Pedycja->setObjectName(QStringLiteral("Pedycja"));
    auto* ukladEdycji = new QHBoxLayout(Pedycja);
    ukladEdycji->setContentsMargins(0, 0, 0, 0);
    SPmain = new QSplitter(Qt::Horizontal, Pedycja);
    SPmain->setObjectName(QStringLiteral("SPmain"));
    ukladEdycji->addWidget(SPmain);

    DBG_Fields = new TKrDBGrid(SPmain);
    DBG_Fields->setObjectName(QStringLiteral("DBG_Fields"));
    DBG_Fields->setMinimumWidth(100);
    DBG_Fields->SetOptions(DBG_Fields->Options() | dgRowSelect);

    auto* prawa = new QWidget(SPmain);
    auto* ukladPrawej = new QVBoxLayout(prawa);
    ukladPrawej->setContentsMargins(0, 0, 0, 0);
    DBG_Values = new TKrDBGrid_Tree(prawa);
    DBG_Values->setObjectName(QStringLiteral("DBG_Values"));
    DBG_Values->SetOptions(DBG_Values->Options() | dgRowSelect);
    DBG_Values->SetTreeMode(false);
    // Greys the background of each column except the one that can be edited.
    DBG_Values->OnDrawColumnCell = [](QPainter& APainter, const QRect& ARect, int, const TColumn& Column, bool) {
        if (Column.FieldName.compare(WartoscKolumna, Qt::CaseInsensitive) != 0)
            APainter.fillRect(ARect, QColor(246, 246, 246));
    };
    DBG_Values->OnCanSortColumn = [](const TColumn& AColumn, bool& ACanSortColumn) {
        ACanSortColumn = AColumn.FieldName.compare(WartoscKolumna, Qt::CaseInsensitive) != 0;
    };
    ukladPrawej->addWidget(DBG_Values);

    P_Memo_Background = new QScrollArea(prawa);
    P_Memo_Background->setObjectName(QStringLiteral("P_Memo_Background"));
    P_Memo_Background->setMinimumHeight(30);
    // The scrolled widget follows the width of the box, so the memos widen with the window.
    P_Memo_Background->setWidgetResizable(true);
    P_Memo_Background->setFrameShape(QFrame::NoFrame);
    auto* panele = new QWidget();
    auto* ukladPaneli = new QVBoxLayout(panele);
    ukladPaneli->setContentsMargins(0, 2, 10, 10);
    ukladPaneli->setSpacing(0);
    // This stretch has to stay the last item: it holds the panels at the top, and TPanelMemo
    // inserts just before it.
    ukladPaneli->addStretch();
    P_Memo_Background->setWidget(panele);
    Pokoloruj(panele, QColor(255, 251, 240));
    P_Memo_Background->hide();
    ukladPrawej->addWidget(P_Memo_Background);
    SPmain->setSizes({100, 939});
    uklad->addWidget(Pedycja, 1);

    P_Bottom = new QFrame(this);
    P_Bottom->setObjectName(QStringLiteral("P_Bottom"));
    P_Bottom->setFixedHeight(34);
    BBzapisz = new TvhBitBtn(QStringLiteral("&Zapisz"), P_Bottom);
    BBzapisz->setObjectName(QStringLiteral("BBzapisz"));
    BBanuluj = new TvhBitBtn(QStringLiteral("&Anuluj"), P_Bottom);
    BBanuluj->setObjectName(QStringLiteral("BBanuluj"));
    for (TvhBitBtn* przycisk : {BBzapisz, BBanuluj})
        przycisk->setFixedSize(75, 25);
    connect(BBzapisz, &QPushButton::clicked, this, [this] { BBzapiszClick(); });
    connect(BBanuluj, &QPushButton::clicked, this, [this] { done(mrCancel); });
    uklad->addWidget(P_Bottom);

    TReloadValues = new QTimer(this);
    TReloadValues->setObjectName(QStringLiteral("TReloadValues"));
    // The timer repeats, so TReloadValuesTimer stops it itself.
    TReloadValues->setSingleShot(false);
    TReloadValues->setInterval(ReloadIntervalMs);
    connect(TReloadValues, &QTimer::timeout, this, [this] { TReloadValuesTimer(); });
}

void TFTranslationMgrEd::SetupQueries()
{
    QFields = new TvhQuery(this);
    QFields->setObjectName(QStringLiteral("QFields"));
    QFields->SetBufferChunks(1000);
    // The outer joins keep every TRANSLDEF row; MEMO is null where the column's field does not
    // meet the type conditions. Those conditions belong in the join, because in a WHERE they would
    // drop the rows. ShowGridOrMemos chooses the view by this null.
    QFields->SqlSet(QStringLiteral("TD.ID_TRANSLDEF, TD.TABLENAME, TD.FIELDNAME, TD.OPIS, F.RDB$FIELD_NAME as MEMO"),
                    QStringLiteral("TRANSLDEF TD  LEFT OUTER JOIN RDB$RELATION_FIELDS RF ON (RF.RDB$FIELD_NAME = "
                                   "TD.FIELDNAME) AND (RF.RDB$RELATION_NAME = TD.TABLENAME)  LEFT OUTER JOIN RDB$FIELDS "
                                   "F ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) AND (F.RDB$FIELD_TYPE = 261) AND "
                                   "(F.RDB$FIELD_SUB_TYPE = 1)"),
                    QString());
    // MEMO exists only as an alias in the SQL, so its field is made from the definition of
    // FIELDNAME and renamed. The renaming comes before the real FIELDNAME is added, or two fields
    // would share the name.
    TField* memo = QFields->AddField(tables::DefId_T_TRANSLDEF, QStringLiteral("FIELDNAME"));
    memo->SetFieldName(QStringLiteral("MEMO"));
    memo->SetVisible(false);
    QFields->AddFields(tables::DefId_T_TRANSLDEF, QStringLiteral("ID_TRANSLDEF;TABLENAME;FIELDNAME;OPIS"));
    QFields->FieldByName(QStringLiteral("OPIS"))->SetDisplayLabel(QStringLiteral("Kolumna"));
    QFields->FieldByName(QStringLiteral("TABLENAME"))->SetVisible(false);
    QFields->FieldByName(QStringLiteral("FIELDNAME"))->SetVisible(false);
    QFields->SetIdColumns(QStringLiteral("ID_TRANSLDEF"));
    DS_Fields = new TDataSource(this);
    DS_Fields->SetDataSet(QFields);
    DS_Fields->OnDataChange = [this](TDataSource*, TField*) { DS_FieldsDataChange(); };
    DBG_Fields->SetDataSource(DS_Fields);

    // Supplies the field definitions: QValues copies its fields from here, joined from the
    // language and value tables.
    QDBValues = new TvhQuery(this);
    QDBValues->setObjectName(QStringLiteral("QDBValues"));
    QDBValues->AddFields(tables::DefId_T_TRANSLLANG, QStringLiteral("ID_TRANSLLANG;NAZWA;SKROT"));
    QDBValues->FieldByName(QStringLiteral("NAZWA"))->SetDisplayLabel(QStringLiteral("Język"));
    QDBValues->AddFields(tables::DefId_T_TRANSLVALUE, QStringLiteral("ID_TRANSLVALUE;WARTOSC"));
    QDBValues->SetIdColumns(QStringLiteral("ID_TRANSLVALUE"));

    QValues = new TvhRamQuery(this);
    QValues->setObjectName(QStringLiteral("QValues"));
    QValues->CreateFieldsFromDataSet(QDBValues);
    // A translation keeps its apostrophes on its way to the manager.
    static_cast<TmyWSF*>(QValues->FieldByName(WartoscKolumna))->SetNieZmieniajApostrofu(true);
    QValues->SetIdColumns(QStringLiteral("ID_TRANSLVALUE"));
    // Post is called both for the user's edits and for the rows LoadValues appends; the handler
    // tells them apart by FLoadDaneInProgress.
    QValues->AfterPost = [this](TDataSet*) { QValuesAfterPost(); };
    QValues->Open();
    DS_Values = new TDataSource(this);
    DS_Values->SetDataSet(QValues);
    DBG_Values->SetDataSource(DS_Values);
}

// Returns true only when the window was closed by saving; without a manager it returns false and
// shows nothing.
bool TFTranslationMgrEd::Run(bool AReadOnly)
{
    if (!FMgr)
        return false;
    FReadOnly = AReadOnly;
    BeforeRun();
    const int wynik = ShowModal();
    // A reload still waiting must not run once the queries are closed.
    TReloadValues->stop();
    QFields->vhClose(QStringLiteral("-a-e"));
    QDBValues->vhClose(QStringLiteral("-a-e"));
    QValues->Close();
    return wynik == mrOk;
}

// The order matters. The settings bring the remembered ids that LoadFields and LoadValues look up,
// the panels must exist before LoadValues fills them, and the values depend on the row LoadFields
// selects. Colouring comes last because it searches for the finished panels and also passes
// FReadOnly on to the memos.
void TFTranslationMgrEd::BeforeRun()
{
    FBeforeRunInProgress = true;
    // Clears the flag on every way out, an exception included.
    const TFinally koniec([this] { FBeforeRunInProgress = false; });
    TReloadValues->stop();
    LoadWindowSettings();
    PreparePanels();
    LoadFields();
    ShowGridOrMemos();
    LoadValues();
    KolorujPanele();
}

void TFTranslationMgrEd::PreparePanels()
{
    // One panel for each language the manager counts, with the tags LoadValues uses to address
    // them.
    FEdycjaPanelMemo->PreparePanele(FMgr->LiczbaTranslLang(), [this](TTranslMemo* m) { MemoEnter(m); },
                                    [this](TTranslMemo* m) { MemoExit(m); });
    // The memos take no more than the column of the translations holds.
    const int32_t szerokosc = QValues->FieldByName(WartoscKolumna)->Size();
    for (int32_t i = 0; i < FEdycjaPanelMemo->Count(); ++i)
        FEdycjaPanelMemo->Panel(i).Memo()->SetMaxLength(szerokosc);
}

void TFTranslationMgrEd::LoadFields()
{
    // Without the global transaction the list stays closed; BiezacaDefinicja then gives 0 and
    // LoadValues leaves early.
    QFields->vhClose(QStringLiteral("-a-e"));
    if (!GlobalFirmaTransaction)
        return;
    QFields->SetDatabase(GlobalFirmaTransaction->DefaultDatabase());
    QFields->SetTransaction(GlobalFirmaTransaction);
    // Without prepared rows the condition is empty and would list every column: the grid stays empty.
    const QString warunek = FMgr->ListaTableNameRow().GetTextSqlWhere(QStringLiteral("TD.TABLENAME"));
    QFields->SetSqlWhereProg(warunek.isEmpty() ? QStringLiteral("1 = 0") : warunek);
    QFields->vhOpen(QString());
    // Only an id above TranslGranicaId counts as a remembered row; otherwise the first row is
    // chosen. The id is cleared after one use, and LoadWindowSettings can set it again.
    if (FLastID_TranslDefUsed <= TranslGranicaId) {
        QFields->First();
        return;
    }
    QFields->Locate(QStringLiteral("ID_TRANSLDEF"), FLastID_TranslDefUsed);
    FLastID_TranslDefUsed = 0;
}

int32_t TFTranslationMgrEd::BiezacaDefinicja() const
{
    if (!QFields->Active() || QFields->IsEmpty())
        return 0;
    return QFields->FieldByName(QStringLiteral("ID_TRANSLDEF"))->AsInteger();
}

// Rebuilds the rows and the memo texts of the current column from the manager's list, with no
// query to the database.
void TFTranslationMgrEd::LoadValues()
{
    FLoadDaneInProgress = true;
    // Declared before the scope that disables the controls, so it is destroyed after it: the guard
    // still holds while the controls wake up.
    const TFinally koniec([this] { FLoadDaneInProgress = false; });
    const int32_t definicja = BiezacaDefinicja();
    if (definicja <= 0)
        return;
    TDataSet::TControlsDisabledScope wstrzymane(*QValues);
    // The language of the current row is read before Close drops the rows, so the same language
    // can be selected again afterwards. With no rows it is 0.
    const int32_t jezyk = QValues->IsEmpty() ? 0 : QValues->FieldByName(QStringLiteral("ID_TRANSLLANG"))->AsInteger();
    QValues->Close();
    QValues->Open();
    TListaFieldLangValue& lista = FMgr->ListaDanych();
    for (int32_t k = 0; k < lista.Count(); ++k) {
        const TFieldLangValue& kolumna = *lista.Get(k, QString());
        if (kolumna.ID_TransDef() != definicja)
            continue;
        for (int32_t d = 0; d < kolumna.Count(); ++d) {
            const TLangValue& wartosc = *kolumna.Get(d, QString());
            QValues->Append();
            QValues->FieldByName(QStringLiteral("ID_TRANSLVALUE"))->SetAsInteger(wartosc.ID_TranslValue());
            QValues->FieldByName(QStringLiteral("ID_TRANSLLANG"))->SetAsInteger(wartosc.ID_TranslLang());
            QValues->FieldByName(QStringLiteral("NAZWA"))->SetAsString(wartosc.JezykNazwa());
            QValues->FieldByName(QStringLiteral("SKROT"))->SetAsString(wartosc.JezykSkrot());
            QValues->FieldByName(WartoscKolumna)->SetAsString(wartosc.Wartosc());
            QValues->Post();
            // The position within the column's values is also the panel's tag: the third language,
            // d = 2, fills panel 2.
            FEdycjaPanelMemo->PrepareDane(d, wartosc);
        }
    }
    QValues->Locate(QStringLiteral("ID_TRANSLLANG"), jezyk);
    // On opening, the language remembered in the settings takes the place of the one just
    // restored.
    if (FBeforeRunInProgress)
        QValues->Locate(QStringLiteral("ID_TRANSLLANG"), FLastID_TranslLangUsed);
}

void TFTranslationMgrEd::ShowGridOrMemos()
{
    // With no current column the grid is shown, not the memos.
    const bool memo = QFields->Active() && !QFields->IsEmpty() && !QFields->FieldByName(QStringLiteral("MEMO"))->IsNull();
    DBG_Values->setVisible(!memo);
    P_Memo_Background->setVisible(memo);
}

// Starts the wait again at each change, so running through the list reloads once, after the last
// move. Changes at 0, 200 and 400 ms give a single reload at 900 ms.
void TFTranslationMgrEd::DS_FieldsDataChange()
{
    TReloadValues->stop();
    TReloadValues->start();
}

void TFTranslationMgrEd::TReloadValuesTimer()
{
    TReloadValues->stop();
    // While the window is opening, BeforeRun loads the values itself.
    if (FBeforeRunInProgress)
        return;
    LoadValues();
    ShowGridOrMemos();
}

// Needs a current cell in the translation column. The range is checked before Columns is indexed.
bool TFTranslationMgrEd::CanShowEdit() const
{
    const QModelIndex biezaca = DBG_Values->currentIndex();
    return !FReadOnly && biezaca.isValid() && biezaca.column() >= 0 && biezaca.column() < DBG_Values->ColumnCount() &&
           DBG_Values->Columns(biezaca.column()).FieldName.compare(WartoscKolumna, Qt::CaseInsensitive) == 0;
}

void TFTranslationMgrEd::QValuesAfterPost()
{
    // Rows being loaded came from the manager and must not be written back to it.
    if (FLoadDaneInProgress || !DBG_Values->currentIndex().isValid())
        return;
    FMgr->ListaDanych().UstawWartosc(BiezacaDefinicja(),
                                     QValues->FieldByName(QStringLiteral("ID_TRANSLLANG"))->AsInteger(),
                                     QValues->FieldByName(WartoscKolumna)->AsString());
}

void TFTranslationMgrEd::MemoEnter(TTranslMemo* AMemo)
{
    if (FLoadDaneInProgress)
        return;
    Pokoloruj(AMemo, Kolor(&TInterfaceProperties::KolorEditActiv, QColor(255, 255, 225)));
}

// The text is stored under the definition that is current at this moment and the memo's own
// language. BBzapiszClick calls this directly too.
void TFTranslationMgrEd::MemoExit(TTranslMemo* AMemo)
{
    if (FLoadDaneInProgress)
        return;
    FMgr->ListaDanych().UstawWartosc(BiezacaDefinicja(), AMemo->ID_TranslLang, AMemo->toPlainText());
    Pokoloruj(AMemo, Kolor(&TInterfaceProperties::KolorEditInActiv, Qt::white));
}

// A click that moves the focus to the button has already run MemoExit. A keyboard shortcut can
// leave the focus in the memo, and then the text is taken over here.
void TFTranslationMgrEd::BBzapiszClick()
{
    // A memo being edited hands its text over before the window closes.
    if (auto* memo = qobject_cast<TTranslMemo*>(focusWidget()))
        MemoExit(memo);
    done(mrOk);
}

// Places the buttons from the right edge: on a bar 1039 wide the second starts at 1039 - 2 - 75 =
// 962 and the first at 962 - 2 - 75 = 885. In read-only mode saving is hidden and the other button
// reads as close.
void TFTranslationMgrEd::LayoutButtons()
{
    BBanuluj->move(P_Bottom->width() - 2 - BBanuluj->width(), (P_Bottom->height() - BBanuluj->height()) / 2);
    BBzapisz->move(BBanuluj->x() - 2 - BBzapisz->width(), BBanuluj->y());
    BBzapisz->setVisible(!FReadOnly);
    BBanuluj->setText(FReadOnly ? QStringLiteral("&Zamknij") : QStringLiteral("&Anuluj"));
}

// Keeps the current row, or takes row 0 without one, and moves to the translation column, since
// CanShowEdit refuses the others.
void TFTranslationMgrEd::SelectValueColumn()
{
    const int kolumna = DBG_Values->FindColumnIndex(WartoscKolumna);
    if (kolumna < 0)
        return;
    const QModelIndex biezaca = DBG_Values->currentIndex();
    DBG_Values->setCurrentIndex(DBG_Values->model()->index(biezaca.isValid() ? biezaca.row() : 0, kolumna));
}

void TFTranslationMgrEd::FormActivate()
{
    TfRE_formaPozycjaRozmiary::FormActivate();
    LayoutButtons();
    // Only one of the two views is visible, by the choice of ShowGridOrMemos, and that one gets
    // the focus.
    if (DBG_Values->isVisible())
        DBG_Values->setFocus();
    else if (P_Memo_Background->isVisible())
        P_Memo_Background->setFocus();
    SelectValueColumn();
}

void TFTranslationMgrEd::KolorujPanele()
{
    const QColor tlo = Kolor(&TInterfaceProperties::vhCxGrid_DataColor1, QColor(255, 251, 240));
    const QColor nieaktywny = Kolor(&TInterfaceProperties::KolorEditInActiv, Qt::white);
    for (QWidget* kontrolka : findChildren<QWidget*>()) {
        // Controls are picked by object name, and "P_Memo_Background" matches as well, so renaming
        // one would leave it out.
        if (!kontrolka->objectName().contains(QStringLiteral("Memo_")))
            continue;
        // The order of the tests matters: in Qt the memo, the scroll area and the label all derive
        // from QFrame, so the plain frame test comes last and excludes labels.
        if (auto* memo = qobject_cast<TTranslMemo*>(kontrolka)) {
            Pokoloruj(memo, nieaktywny);
            memo->setReadOnly(FReadOnly);
        } else if (auto* przewijany = qobject_cast<QScrollArea*>(kontrolka)) {
            // The scroll box shows its colour through the widget it scrolls.
            Pokoloruj(przewijany, tlo);
            Pokoloruj(przewijany->widget(), tlo);
        } else if (qobject_cast<QFrame*>(kontrolka) && !qobject_cast<QLabel*>(kontrolka)) {
            Pokoloruj(kontrolka, tlo);
        }
    }
}

bool TFTranslationMgrEd::event(QEvent* event)
{
    const bool wynik = TfRE_formaPozycjaRozmiary::event(event);
    // A change of the grid look brings new colours, so the panels are painted again.
    if (event->type() == WMRefreshGridLookType)
        KolorujPanele();
    return wynik;
}

void ZainstalujEdytorTlumaczen()
{
    // The caller owns the returned window, which has no parent. It keeps a pointer to the manager,
    // so the manager must outlive it.
    TranslationEditorFactory = [](TTranslationMgr& AMgr) -> std::unique_ptr<ITranslationEditor> {
        return std::make_unique<TFTranslationMgrEd>(nullptr, &AMgr);
    };
}

namespace {

// The manager as the edit windows reach it.
class TTranslationMgrOkien : public ITranslationMgr {
public:
    explicit TTranslationMgrOkien(TTranslationMgr& AMgr) : FMgr(AMgr) {}

    bool MoznaTlumaczycDlaTabeli(const QString& TableNames) override { return FMgr.MoznaTlumaczycDlaTabeli(TableNames); }
    void Prepare(const QString& TableName, int RowId, int Mode, const QVariant& SecondKey) override
    {
        // A null second key becomes 0. Mode 0 is the standard preparation and any other number
        // copies from the source.
        FMgr.Prepare(TableName, RowId, SecondKey.isNull() ? 0 : SecondKey.toInt(),
                     Mode == 0 ? TTranslationPrepareMode::tpmStandard : TTranslationPrepareMode::tpmCopySource);
    }
    bool GetPrepared() override { return FMgr.GetPrepared(); }
    bool Run(bool ReadOnly) override
    {
        return FMgr.Run(ReadOnly ? TTranslationMode::tmStandardReadOnly : TTranslationMode::tmStandard);
    }
    bool CzyOdwrocicKolejnoscColumn(const QString& IdColumns) override
    {
        return FMgr.CzyOdwrocicKolejnoscColumn(IdColumns);
    }

private:
    TTranslationMgr& FMgr;
};

// Owns the adapter; the global TranslationMgr only points to it.
std::unique_ptr<TTranslationMgrOkien> MgrOkien;

} // namespace

void ZainstalujTlumaczenia(TTranslationMgr* AMgr)
{
    // Cleared first, so that the global pointer never refers to the old adapter while that one is
    // being replaced.
    TranslationMgr = nullptr;
    MgrOkien = AMgr ? std::make_unique<TTranslationMgrOkien>(*AMgr) : nullptr;
    TranslationMgr = MgrOkien.get();
}
