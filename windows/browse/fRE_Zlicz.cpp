/*
 * Runs the count dialog of a list and the window that shows its results. Mcreate binds the list's
 * query, Load_Fields fills the column choices, and RUN shows the dialog and, on Ok, calls Policz.
 * Policz turns the choices into one TZliczWybor, opens a totals statement and, when grouping, a
 * second one for the lines, then hands both to the result window. That window reads the open
 * queries while it is modal, so they are closed after it returns. The enabled state of the
 * controls is part of the logic, because Wlaczanie decides through it what Wybor reads.
 */
#include "windows/browse/fRE_Zlicz.h"

#include "windows/browse/ZliczPola.h"

#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "database/DefFields.h"
#include "database/vhQuery.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/Field.h"
#include "platform/data/StdFields.h"
#include "platform/firebird/EFbError.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "windows/edit/HelpHooks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace ZliczHooks {
// While this is empty the result window keeps its print button hidden, and a click would do
// nothing.
std::function<void(const TZliczWydruk& AWydruk)> DrukujWyniki;
// Called by Policz once the aggregate text is made and before either statement is prepared.
std::function<void(TfRE_Zlicz& ADialog)> ZmienPolaOper;
} // namespace ZliczHooks

namespace {

// A count's total beyond 64 bits: the server's integer overflow or numeric value out of range.
bool PozaZakresem(const EFbError& AError)
{
    // One matching code anywhere in the error's list is enough; its position does not matter.
    constexpr int32_t IntegerOverflow = 335544779;
    constexpr int32_t NumericOutOfRange = 335544916;
    return AError.GDSCodes().contains(IntegerOverflow) || AError.GDSCodes().contains(NumericOutOfRange);
}

using TZmianaZapytania = std::function<void(TvhQuery& AQuery)>;

// The operand whose total leaves the range: the first when counted alone it does, else the second. Counted
// over the rows of the count itself, the list's changes of its statements included.
const TField* KolumnaPozaZakresem(const TvhQuery& AList, TZliczWybor AWybor, bool AGrupy,
                                  const TZmianaZapytania& AZmiana)
{
    // With fewer than two operands there is nothing to tell apart, so no statement is run. The
    // result is null when neither is chosen, and the caller has to allow for that.
    if (AWybor.KolOper == nullptr || AWybor.KolOper2 == nullptr)
        return AWybor.KolOper != nullptr ? AWybor.KolOper : AWybor.KolOper2;
    // AWybor is this function's own copy, so dropping the second operand leaves the caller's
    // choices as they were. The pointer is kept first because it is the answer when the first
    // operand counts without an error.
    const TField* druga = AWybor.KolOper2;
    AWybor.KolOper2 = nullptr;
    // The order has to go together with the second operand: Sort 4 means the second aggregate, and
    // ORDER BY 4 would name a column that the shortened select no longer has.
    AWybor.Sort = 0;
    TvhQuery proba;
    if (AGrupy) {
        ZliczZapytania::PrzygotujGrupy(proba, AList, AWybor, ZliczZapytania::Agregaty(AWybor));
    } else {
        ZliczZapytania::PrzygotujSume(proba, AList, AWybor, ZliczZapytania::Agregaty(AWybor));
        ZliczPola::UtworzPolaSumy(proba, AWybor);
    }
    // The same change the real statement got, made at the same point, before opening. Without it
    // the trial could run over other rows and blame the wrong column.
    if (AZmiana)
        AZmiana(proba);
    try {
        proba.Open();
    } catch (const EFbError& error) {
        // Out of range with the first operand alone means the first is to blame. Another error
        // says nothing about either column and goes on to the caller.
        if (PozaZakresem(error))
            return AWybor.KolOper;
        throw;
    }
    // The first operand opened without an error, so the second is named.
    return druga;
}

// Opens a count's statement; a total beyond the range of amounts is refused in words naming its column, as the
// sum bar and the printouts refuse it.
void OtworzLiczenie(TvhQuery& AQuery, const TvhQuery& AList, const TZliczWybor& AWybor, bool AGrupy,
                    const TZmianaZapytania& AZmiana)
{
    // The trial count in KolumnaPozaZakresem runs just on this failure path, so a count that
    // succeeds costs a single statement. Errors other than the two range codes pass through
    // unchanged.
    try {
        AQuery.Open();
    } catch (const EFbError& error) {
        if (!PozaZakresem(error))
            throw;
        const TField* kolumna = KolumnaPozaZakresem(AList, AWybor, AGrupy, AZmiana);
        // A null column gives an empty name in the message instead of a null dereference.
        throw EOverflow(QStringLiteral("Suma kolumny \"%1\" przekracza zakres kwot")
                            .arg(kolumna != nullptr ? kolumna->DisplayLabel().trimmed() : QString()));
    }
}

// The hook is tested at the click, not when the button is made, so it may be set after the dialog
// is built. The parent is also the connection's context, which ends the connection when the parent
// is destroyed.
QPushButton* PrzyciskPomocy(QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("Pomoc"), parent);
    QObject::connect(button, &QPushButton::clicked, parent, [] {
        if (EditHelp::PokazPomoc)
            EditHelp::PokazPomoc(ZliczHelpContext, QString());
    });
    return button;
}

// The integer types Load_Fields offers as operands, and there just when the field is also of the
// kind rpData, so that a whole number with another role is not summed by default.
bool LiczbaCalkowita(const TField* field)
{
    const TFieldType type = field->DataType();
    return type == ftSmallint || type == ftInteger || type == ftLargeint;
}

} // namespace

// Builds the controls once; texts, visibility and positions are set anew by each RUN, since the
// same window serves count after count.
tfRE_ZliczSpis::tfRE_ZliczSpis(QWidget* AOwner) : TfRE_formaPODSTAWA(AOwner)
{
    setWindowTitle(QStringLiteral("Zlicz"));
    setWindowFlag(Qt::Tool);
    L_Lp = new QLabel(QStringLiteral("Lp"), this);
    L_nazwaPola = new QLabel(QStringLiteral("Typ"), this);
    L_ilosc = new QLabel(QStringLiteral("Ilość"), this);
    L_kwota = new QLabel(QString(), this);
    L_Kwota2 = new QLabel(QString(), this);
    DBCtrlGrid1 = new QTableView(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    // The labels above are the columns' headers: the lines alone fill the grid, one per 20 pixels.
    DBCtrlGrid1->horizontalHeader()->hide();
    DBCtrlGrid1->verticalHeader()->hide();
    // Uloz sizes the grid as 20 pixels a line and RUN adds 20 a line to FPanelHeight, so a change
    // here has to be made in those places too.
    DBCtrlGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBCtrlGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBCtrlGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    L_Ogolem = new QLabel(QStringLiteral("Ogółem"), this);
    DBText4 = new QLabel(QString(), this);
    DBT_kwotaS = new QLabel(QString(), this);
    DBT_KwotaS2 = new QLabel(QString(), this);
    BBanuluj = new QPushButton(QStringLiteral("&Zamknij"), this);
    BB_Druk = new QPushButton(QStringLiteral("Wydruk"), this);
    BB_Druk->setObjectName(QStringLiteral("BB_Druk"));
    BBpomoc = PrzyciskPomocy(this);
    connect(BBanuluj, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // FGrupQuery is set just while RUN is showing a grouped count, so this test also keeps Wydruk
    // from being called without lines.
    connect(BB_Druk, &QPushButton::clicked, this, [this] {
        if (ZliczHooks::DrukujWyniki && FGrupQuery != nullptr)
            ZliczHooks::DrukujWyniki(Wydruk());
    });
}

tfRE_ZliczSpis::~tfRE_ZliczSpis() = default;

// Describes the printout of the count now shown: titles, columns with their widths, and the totals
// line. It reads the live queries and the header labels, so it gives a full result just between
// RUN's start and its end. Without group lines it returns the titles and settings alone, before
// FSumQuery is touched.
TZliczWydruk tfRE_ZliczSpis::Wydruk() const
{
    TZliczWydruk wydruk;
    wydruk.Grupy = FGrupQuery;
    wydruk.Tytul = QStringLiteral("Wyniki zliczania");
    wydruk.Ustawienia = 1980;
    wydruk.GestoscWierszy = 4;
    wydruk.Podtytul =
        FParentWindowCaption.isEmpty() ? QString()
                                       : FParentWindowCaption
                                             + (fZaznaczone ? QStringLiteral("; tylko zaznaczone pozycje") : QString());
    if (FGrupQuery == nullptr)
        return wydruk;
    const QString ilosc = QStringLiteral("XYZilosc");
    // The group column is the field PokazanaGrupa picks, the same one the grid shows, so paper and
    // screen agree on the group's text.
    wydruk.Kolumny = {{QStringLiteral("Lp"), QStringLiteral("Lp"), 5},
                      {ZliczPola::PokazanaGrupa(*FGrupQuery).FieldName(), L_nazwaPola->text(), 50},
                      {ilosc, QStringLiteral("Ilość"), 16}};
    // The first entry names no field: it carries just the caption that stands before the totals.
    wydruk.Razem = {{QString(), QStringLiteral("RAZEM: "), 51},
                    {ilosc, FSumQuery->FieldByName(ilosc)->DisplayText(), 17}};
    const QList<std::pair<QString, QLabel*>> kwoty{{QStringLiteral("STR$Kwota"), L_kwota},
                                                    {QStringLiteral("STR$Kwota2"), L_Kwota2}};
    // An aggregate gets a column when the group statement has its field. Its total is looked up
    // separately in the totals query and stays empty if that query lacks it, so columns and totals
    // keep the same order.
    for (const auto& [pole, naglowek] : kwoty) {
        if (FGrupQuery->FindField(pole) == nullptr)
            continue;
        wydruk.Kolumny.append({pole, naglowek->text(), 16});
        const TField* suma = FSumQuery->FindField(pole);
        wydruk.Razem.append({pole, suma != nullptr ? suma->DisplayText() : QString(), 17});
    }
    return wydruk;
}

// Shows one finished count and returns when the window is closed. ASumQuery must be open and not
// null; a null AGrupQuery means no group lines, and an empty caption hides that operand's column.
// The queries are borrowed: they must stay open through the call and are let go at its end.
void tfRE_ZliczSpis::RUN(TvhQuery* ASumQuery, TvhQuery* AGrupQuery, const QString& AKwotaCaption,
                         const QString& AKwota2Caption, const QString& ANazwaPola)
{
    FSumQuery = ASumQuery;
    FGrupQuery = AGrupQuery;
    const bool grouped = AGrupQuery != nullptr;
    const bool kwota = !AKwotaCaption.isEmpty();
    const bool kwota2 = !AKwota2Caption.isEmpty();
    int lines = 0;
    if (grouped) {
        // Going to the last line and back comes before RecordCount, as a query that fetches on
        // demand may count just the rows read so far. The number decides the height and the scroll
        // bar.
        AGrupQuery->Last();
        AGrupQuery->First();
        lines = AGrupQuery->RecordCount();
        // Both branches meet at ten lines: 115 + 20 * 10 = 315. Three lines give 175, and with
        // more than ten the height stays and the grid scrolls.
        FPanelHeight = lines > 10 ? 315 : 115 + 20 * lines;
        FModel = std::make_unique<TDataSetTableModel>(AGrupQuery);
        // The number of the line first, then the group, its count and the aggregates.
        FModel->SetColumns({});
        // The empty name stands for the group's field, which is known just at run time. A name the
        // query lacks is skipped, so a count without operands gets three columns. The order fixes
        // the column numbers 0 to 4 that Uloz uses.
        for (const char* name : {"Lp", "", "XYZilosc", "STR$Kwota", "STR$Kwota2"}) {
            const QString fieldName =
                *name != 0 ? QString::fromLatin1(name) : ZliczPola::PokazanaGrupa(*AGrupQuery).FieldName();
            if (AGrupQuery->FindField(fieldName) != nullptr)
                FModel->AddColumn(fieldName);
        }
        DBCtrlGrid1->setModel(FModel.get());
        DBCtrlGrid1->horizontalHeader()->setStretchLastSection(true);
    } else {
        FPanelHeight = 103;
    }
    DBCtrlGrid1->setVisible(grouped);
    DBCtrlGrid1->setVerticalScrollBarPolicy(lines > 10 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    L_Lp->setVisible(grouped);
    L_nazwaPola->setText(grouped ? ANazwaPola : QString());
    L_kwota->setVisible(kwota);
    L_kwota->setText(AKwotaCaption);
    L_Kwota2->setVisible(kwota2);
    L_Kwota2->setText(AKwota2Caption);
    L_ilosc->setVisible(kwota || grouped);
    // In a plain count L_ilosc is hidden, so this label takes over as the caption of the single
    // number.
    L_Ogolem->setText(kwota || grouped ? QStringLiteral("Ogółem") : QStringLiteral("Ilość"));
    L_Ogolem->setAlignment(kwota || grouped ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
    // The count is part of the statement whatever was chosen, so it is fetched by FieldByName; the
    // aggregates are optional and go through FindField, with null allowed.
    DBText4->setText(ASumQuery->FieldByName(QStringLiteral("XYZilosc"))->DisplayText());
    const TField* sum1 = ASumQuery->FindField(QStringLiteral("STR$Kwota"));
    const TField* sum2 = ASumQuery->FindField(QStringLiteral("STR$Kwota2"));
    DBT_kwotaS->setVisible(kwota);
    DBT_kwotaS->setText(kwota && sum1 != nullptr ? sum1->DisplayText() : QString());
    DBT_KwotaS2->setVisible(kwota2);
    DBT_KwotaS2->setText(kwota2 && sum2 != nullptr ? sum2->DisplayText() : QString());
    BB_Druk->setVisible(grouped && static_cast<bool>(ZliczHooks::DrukujWyniki));
    // Called last before showing, as it measures the labels' texts and the model's columns set
    // above. At most ten lines are given room.
    Uloz(grouped, kwota, kwota2, std::min(lines, 10));
    ShowModal();
    // The view lets go of the model before it is destroyed, and the query pointers are cleared
    // because Policz closes both queries soon after this returns.
    DBCtrlGrid1->setModel(nullptr);
    FModel.reset();
    FSumQuery = nullptr;
    FGrupQuery = nullptr;
}

// Places the controls by hand, working from left to right: each column's width gives the next
// one's start. With the smallest widths and one operand the count starts at 7 + 203 = 210, the
// amount at 340 and ends at 490, so the window is 495 wide. Longer texts push the later columns
// and the window's edge to the right.
void tfRE_ZliczSpis::Uloz(bool AGrouped, bool AKwota, bool AKwota2, int AWidoczneLinie)
{
    // A column is as wide as designed, or as its header, its total and its lines need.
    const auto tekst = [](const QLabel* label) { return label->sizeHint().width() + 6; };
    // FModel exists just for a grouped count, so AGrouped is tested before it is used. A column
    // the model lacks asks for no width.
    const auto linie = [this, AGrouped](int column) {
        if (!AGrouped || column >= FModel->columnCount(QModelIndex()))
            return 0;
        DBCtrlGrid1->resizeColumnToContents(column);
        return DBCtrlGrid1->columnWidth(column);
    };
    // Without groups the number column takes no width at all, and the name column alone makes up
    // the space before the count.
    const int lp = AGrouped ? std::max({48, tekst(L_Lp), linie(0)}) : 0;
    int nazwa = AGrouped ? std::max({155, tekst(L_nazwaPola), linie(1)}) : 0;
    // "Ogółem" stands right-aligned before the count, over the number and group columns.
    const int przedIloscia = std::max(203, tekst(L_Ogolem) + 7);
    if (AGrouped)
        nazwa = std::max(nazwa, przedIloscia - lp);
    else
        nazwa = przedIloscia;
    const int ilosc = std::max({130, tekst(L_ilosc), tekst(DBText4), linie(2)});
    const int kwota = AKwota ? std::max({150, tekst(L_kwota), tekst(DBT_kwotaS), linie(3)}) : 0;
    // Column 4 is the second aggregate just because a second operand is not taken without a first;
    // Wlaczanie keeps CB_KolOper2 disabled until CB_KolOper has a choice.
    const int kwota2 = AKwota2 ? std::max({140, tekst(L_Kwota2), tekst(DBT_KwotaS2), linie(4)}) : 0;
    const int xIlosc = 7 + lp + nazwa;
    const int xKwota = xIlosc + ilosc;
    const int xKwota2 = xKwota + kwota;
    const int koniec = xKwota2 + kwota2;
    // The fixed minimum holds for short texts: two operands at their smallest end at 630, and 635
    // is less than 643.
    const int width = std::max(AKwota2 ? 643 : AKwota ? 495 : 348, koniec + 5);

    int naglowek = 16;
    for (const QLabel* label : {L_Lp, L_nazwaPola, L_ilosc, L_kwota, L_Kwota2})
        naglowek = std::max(naglowek, label->sizeHint().height());
    L_Lp->setGeometry(7, 8, std::max(0, lp - 6), naglowek);
    L_nazwaPola->setGeometry(7 + lp, 8, std::max(0, nazwa - 6), naglowek);
    L_ilosc->setGeometry(xIlosc, 8, ilosc - 6, naglowek);
    L_kwota->setGeometry(xKwota, 8, std::max(0, kwota - 6), naglowek);
    L_Kwota2->setGeometry(xKwota2, 8, std::max(0, kwota2 - 6), naglowek);

    // The lines sit under the headers, each column under its label; ten fit, more scroll. Without an operand
    // they are one narrower.
    const int gridTop = 8 + naglowek + 4;
    // Three lines take 64 pixels: 20 for each and 4 over.
    const int gridHeight = AWidoczneLinie * 20 + 4;
    DBCtrlGrid1->setGeometry(7, gridTop, width - 34 - (AKwota ? 0 : 1), gridHeight);
    const int kolumny[] = {lp, nazwa, ilosc, kwota, kwota2};
    // The last column is left out, since it stretches over what remains. AGrouped stands before
    // the use of FModel, which is null without groups.
    for (int i = 0; AGrouped && i + 1 < FModel->columnCount(QModelIndex()) && i < 4; ++i)
        DBCtrlGrid1->setColumnWidth(i, kolumny[i]);

    int razem = 18;
    for (const QLabel* label : {L_Ogolem, DBText4, DBT_kwotaS, DBT_KwotaS2})
        razem = std::max(razem, label->sizeHint().height());
    // The totals normally hang on FPanelHeight: three lines give 175 - 24 = 151. The second value
    // wins when the headers are taller than 71 pixels and push the grid down, and then keeps the
    // totals from covering the lines.
    const int totals = std::max(FPanelHeight - 24, AGrouped ? gridTop + gridHeight + 4 : 0);
    L_Ogolem->setGeometry(7, totals, xIlosc - 7 - 13, razem);
    DBText4->setGeometry(xIlosc, totals, ilosc - 6, razem);
    DBT_kwotaS->setGeometry(xKwota, totals, std::max(0, kwota - 6), razem);
    DBT_KwotaS2->setGeometry(xKwota2, totals, std::max(0, kwota2 - 6), razem);

    // The buttons at the bottom right, each as wide as its caption needs.
    int wysokoscPrzycisku = 25;
    for (QPushButton* button : {BBanuluj, BBpomoc, BB_Druk}) {
        // The height here is provisional. The common height is known after this loop, and the one
        // below applies it.
        button->resize(std::max(75, button->sizeHint().width()), 25);
        wysokoscPrzycisku = std::max(wysokoscPrzycisku, button->sizeHint().height());
    }
    const int height = totals + 24 + 10 + wysokoscPrzycisku;
    setFixedSize(width, height);
    const int top = height - wysokoscPrzycisku - 4;
    int right = width - 6;
    // Laid from the right edge to the left. At a width of 348 and 75 for each button, Pomoc starts
    // at 267, Zamknij at 189 and Wydruk at 108. Wydruk comes last, so it leaves no gap when it is
    // hidden.
    for (QPushButton* button : {BBpomoc, BBanuluj, BB_Druk}) {
        button->setGeometry(right - button->width(), top, button->width(), wysokoscPrzycisku);
        right = button->x() - (button == BBpomoc ? 3 : 6);
    }
}

// Builds the controls and their connections; the column lists stay empty until Mcreate and
// Load_Fields have been called.
TfRE_Zlicz::TfRE_Zlicz(QWidget* AOwner) : TfRE_formaPODSTAWA(AOwner)
{
    setWindowTitle(QStringLiteral("Zlicz"));
    RB_Licz = new QRadioButton(QStringLiteral("Zlicz ilość wierszy w tabeli"), this);
    RB_Licz->setChecked(true);
    RB_LiczOraz = new QRadioButton(QStringLiteral("Zlicz ilość wierszy w tabeli oraz oblicz"), this);
    CB_Oper = new QComboBox(this);
    // The position of an entry is the Oper number, an index into SUM, AVG, MIN, MAX in
    // ZliczZapytania. Reordering the entries would change the operation counted under each
    // caption.
    CB_Oper->addItems({QStringLiteral("Sumę"), QStringLiteral("Średnią"), QStringLiteral("Minimum"),
                       QStringLiteral("Maksimum")});
    Label1 = new QLabel(QStringLiteral("dla kolumny"), this);
    CB_KolOper = new QComboBox(this);
    Label2 = new QLabel(QStringLiteral("oraz dla kolumny"), this);
    CB_KolOper2 = new QComboBox(this);
    RB_NieGrup = new QRadioButton(QStringLiteral("Nie grupuj"), this);
    RB_NieGrup->setChecked(true);
    RB_Grup = new QRadioButton(QStringLiteral("Grupuj według kolumny"), this);
    CB_KolGrup = new QComboBox(this);
    L_Sort = new QLabel(QStringLiteral("Sortuj po"), this);
    CB_Sort = new QComboBox(this);
    RB_Zaznacz = new QRadioButton(QStringLiteral("Dla zaznaczonych"), this);
    RB_Wszystkie = new QRadioButton(QStringLiteral("Dla wszystkich"), this);
    BBzapisz = new QPushButton(QStringLiteral("&Ok"), this);
    BBanuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    BBpomoc = PrzyciskPomocy(this);

    // The column choices stand indented under their radios, the combo boxes in one column.
    auto* wybory = new QGridLayout;
    wybory->setColumnMinimumWidth(0, 12);
    wybory->setColumnStretch(2, 1);
    wybory->addWidget(RB_Licz, 0, 0, 1, 3);
    wybory->addWidget(RB_LiczOraz, 1, 0, 1, 2);
    wybory->addWidget(CB_Oper, 1, 2);
    wybory->addWidget(Label1, 2, 1);
    wybory->addWidget(CB_KolOper, 2, 2);
    wybory->addWidget(Label2, 3, 1);
    wybory->addWidget(CB_KolOper2, 3, 2);
    wybory->setRowMinimumHeight(4, 12);
    wybory->addWidget(RB_NieGrup, 5, 0, 1, 3);
    wybory->addWidget(RB_Grup, 6, 0, 1, 2);
    wybory->addWidget(CB_KolGrup, 6, 2);
    wybory->addWidget(L_Sort, 7, 1);
    wybory->addWidget(CB_Sort, 7, 2);
    for (QComboBox* combo : {CB_Oper, CB_KolOper, CB_KolOper2, CB_KolGrup, CB_Sort})
        combo->setMinimumWidth(118);
    auto* zakres = new QHBoxLayout;
    zakres->addWidget(RB_Zaznacz);
    zakres->addWidget(RB_Wszystkie);
    zakres->addStretch();
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    for (QPushButton* button : {BBzapisz, BBanuluj, BBpomoc})
        przyciski->addWidget(button);
    auto* uklad = new QVBoxLayout(this);
    // The window keeps the size its choices need; the marked rows' radios add their line when shown.
    uklad->setSizeConstraint(QLayout::SetFixedSize);
    uklad->addLayout(wybory);
    uklad->addSpacing(24);
    uklad->addLayout(zakres);
    uklad->addLayout(przyciski);
    // Named as their members, so that the choices can be found by name.
    const std::pair<QWidget*, const char*> nazwy[] = {
        {RB_Licz, "RB_Licz"},       {RB_LiczOraz, "RB_LiczOraz"}, {CB_Oper, "CB_Oper"},
        {CB_KolOper, "CB_KolOper"}, {CB_KolOper2, "CB_KolOper2"}, {RB_NieGrup, "RB_NieGrup"},
        {RB_Grup, "RB_Grup"},       {CB_KolGrup, "CB_KolGrup"},   {CB_Sort, "CB_Sort"},
        {RB_Zaznacz, "RB_Zaznacz"}, {RB_Wszystkie, "RB_Wszystkie"}};
    for (const auto& [kontrolka, nazwa] : nazwy)
        kontrolka->setObjectName(QLatin1String(nazwa));
    // The two groups of radios are exclusive among themselves only.
    for (QRadioButton* radio : {RB_Licz, RB_LiczOraz, RB_NieGrup, RB_Grup, RB_Zaznacz, RB_Wszystkie})
        radio->setAutoExclusive(false);
    // Does by hand what Qt's exclusivity no longer does. A click on a checked radio would now
    // uncheck it, so a is set again and its partner cleared. The signal is clicked, which
    // setChecked does not send, so the setters below have to update both radios themselves.
    const auto pair = [this](QRadioButton* a, QRadioButton* b) {
        connect(a, &QRadioButton::clicked, this, [this, a, b] {
            a->setChecked(true);
            b->setChecked(false);
            Wlaczanie();
        });
    };
    pair(RB_Licz, RB_LiczOraz);
    pair(RB_LiczOraz, RB_Licz);
    pair(RB_NieGrup, RB_Grup);
    pair(RB_Grup, RB_NieGrup);
    pair(RB_Zaznacz, RB_Wszystkie);
    pair(RB_Wszystkie, RB_Zaznacz);
    // What may be chosen next depends on these choices. CB_Sort is left out, as no other control
    // depends on it.
    for (QComboBox* combo : {CB_Oper, CB_KolOper, CB_KolOper2, CB_KolGrup})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { Wlaczanie(); });
    // Made here and kept for the dialog's life, so the handler is attached once; the totals query
    // is made at the first count.
    FGrupQuery = std::make_unique<TvhQuery>();
    FGrupQuery->SetBufferChunks(1000);
    FGrupQuery->OnCalcFields = [this](TDataSet* ADataSet) { FGRUPQueryCalcFields(ADataSet); };
    connect(BBzapisz, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BBanuluj, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Wlaczanie();
}

TfRE_Zlicz::~TfRE_Zlicz() = default;

// Fills the fields the server does not send: the line's number and the group's text as the list
// shows it. Policz sets the pointers to null before it makes the fields again, hence the tests.
void TfRE_Zlicz::FGRUPQueryCalcFields(TDataSet* ADataSet)
{
    if (FFieldLp != nullptr)
        FFieldLp->SetAsInteger(ADataSet->RecNo());
    if (FFieldTekstGrupy != nullptr && FFieldGrupy != nullptr && FTekstGrupy)
        FFieldTekstGrupy->SetAsString(FTekstGrupy(FFieldGrupy->DisplayText()));
}

// Gives the function that turns a group's value into the text its column has in the list, taken
// from the column's delegate. The first column with the field's name decides, whatever the letter
// case. The result is empty without a grid, such a column or a delegate of this type, and Policz
// then adds no text field.
std::function<QString(const QString&)> TfRE_Zlicz::TekstListy(const TField& AField) const
{
    if (FSiatka == nullptr)
        return {};
    for (int i = 0; i < FSiatka->ColumnCount(); ++i) {
        if (FSiatka->Columns(i).FieldName.compare(AField.FieldName(), Qt::CaseInsensitive) != 0)
            continue;
        const QPointer<QStyledItemDelegate> delegat =
            qobject_cast<QStyledItemDelegate*>(FSiatka->itemDelegateForColumn(i));
        if (delegat == nullptr)
            return {};
        // The function is kept in FTekstGrupy and may outlast the delegate; the QPointer then
        // turns null and the text comes back unchanged.
        return [delegat, locale = FSiatka->locale()](const QString& tekst) {
            return delegat != nullptr ? delegat->displayText(tekst, locale) : tekst;
        };
    }
    return {};
}

// Binds the dialog to a list. It has to come before Load_Fields and RUN, which use FvhQuery
// without a test. The grid may be null, in which case groups keep their own text.
void TfRE_Zlicz::Mcreate(TvhQuery* AQuery, TKrDBGrid* AGrid)
{
    FvhQuery = AQuery;
    FSiatka = AGrid;
    CB_Oper->setCurrentIndex(0);
    FLicznik = 0;
}

// An entry's position in the combo is its field's position in the list. With nothing chosen the
// index is -1 and the result null.
const TField* TfRE_Zlicz::Wybrany(const QComboBox* ACombo, const QList<const TField*>& AFields)
{
    const int index = ACombo->currentIndex();
    return index >= 0 && index < AFields.size() ? AFields.at(index) : nullptr;
}

// Replaces a combo's entries and keeps the chosen column if it is still offered. The old choice is
// read before the list is replaced and is just compared as a pointer, not dereferenced. If it is
// gone, or there was none, indexOf gives -1 and nothing is chosen.
void TfRE_Zlicz::Wypelnij(QComboBox* ACombo, QList<const TField*>& AFields, QList<const TField*> ANew)
{
    const TField* previous = Wybrany(ACombo, AFields);
    std::sort(ANew.begin(), ANew.end(), [](const TField* a, const TField* b) {
        return QString::localeAwareCompare(a->DisplayLabel(), b->DisplayLabel()) < 0;
    });
    // Clearing and refilling would otherwise run Wlaczanie while combo and list disagree;
    // Load_Fields calls it once at the end.
    const QSignalBlocker blocker(ACombo);
    ACombo->clear();
    AFields = ANew;
    for (const TField* field : std::as_const(AFields))
        ACombo->addItem(field->DisplayLabel());
    ACombo->setCurrentIndex(static_cast<int>(AFields.indexOf(previous)));
}

// Sorts the query's visible fields into possible groups and possible operands. A field may be in
// both lists, for example a small integer of the kind rpData.
void TfRE_Zlicz::Load_Fields()
{
    QList<const TField*> groups;
    QList<const TField*> operands;
    for (const auto& owned : FvhQuery->Fields()) {
        const TField* field = owned.get();
        if (!field->Visible())
            continue;
        const TFieldType type = field->DataType();
        bool canGroup = type == ftString || type == ftWideString || type == ftSmallint || type == ftInteger
                        || type == ftDateTime;
        // The callback gets the default decision, and the flag is read after the call, so the type
        // rule above is just the starting point.
        if (fOnCanGroupField)
            fOnCanGroupField(field, canGroup);
        if (canGroup)
            groups << field;
        // A calculated field is made on the client, so the server has no column of it to
        // aggregate. Currency and BCD fields need no further test, while integers must also be of
        // the kind rpData.
        bool canSum = !field->Calculated()
                      && ((LiczbaCalkowita(field) && GetFieldRodzajPola(field) == rpData) || type == ftCurrency
                          || type == ftBCD || type == ftFMTBcd);
        if (fOnCanSumField)
            fOnCanSumField(field, canSum);
        if (canSum)
            operands << field;
    }
    Wypelnij(CB_KolGrup, FKolGrup, groups);
    // Both combos get the same columns in the same order, so equal indexes mean the same column.
    // RUN counts on this when it copies and compares their indexes.
    Wypelnij(CB_KolOper, FKolOper, operands);
    Wypelnij(CB_KolOper2, FKolOper2, operands);
    RB_Grup->setEnabled(!FKolGrup.isEmpty());
    // A DISTINCT list offers no aggregates, just the count of its distinct ids.
    RB_LiczOraz->setEnabled(!FKolOper.isEmpty() && !FvhQuery->SqlDistinct());
    Wlaczanie();
}

// Brings the enabled state in line with the choices. This is more than looks: Wybor and
// OdbudujSort ignore the second operand when its combo is disabled, so this must run after any
// change of the radios.
void TfRE_Zlicz::Wlaczanie()
{
    const bool oraz = RB_LiczOraz->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(CB_Oper), static_cast<QWidget*>(Label1),
                            static_cast<QWidget*>(CB_KolOper)})
        widget->setEnabled(oraz);
    // The size is tested first, so with the empty lists of the constructor the query is not looked
    // at.
    const bool second = FKolOper.size() > 1 && FvhQuery != nullptr && !FvhQuery->SqlDistinct()
                        && CB_KolOper->currentIndex() >= 0 && oraz;
    Label2->setEnabled(second);
    CB_KolOper2->setEnabled(second);
    const bool grup = RB_Grup->isChecked();
    CB_KolGrup->setEnabled(grup);
    CB_Sort->setEnabled(grup);
    L_Sort->setEnabled(grup);
    // Comes after CB_KolOper2 is enabled or disabled, because the rebuilt list reads that state.
    if (grup)
        OdbudujSort();
}

// The entries follow the select list of the group statement: group, count, first and second
// aggregate. Index 2 is thus ORDER BY 3 once Wybor has added one, and a new entry must keep to
// that order.
void TfRE_Zlicz::OdbudujSort()
{
    const int previous = CB_Sort->currentIndex();
    QStringList items{QStringLiteral("Kolumnie grupowanej"), QStringLiteral("Kolumnie ilości")};
    if (RB_LiczOraz->isChecked() && CB_KolOper->currentIndex() >= 0) {
        items << QStringLiteral("Pierwszej kolumnie operacji");
        if (CB_KolOper2->isEnabled() && CB_KolOper2->currentIndex() >= 0)
            items << QStringLiteral("Drugiej kolumnie operacji");
    }
    const QSignalBlocker blocker(CB_Sort);
    CB_Sort->clear();
    CB_Sort->addItems(items);
    // Keeps the position if it still exists. With index 3 chosen and the second operand gone there
    // are three entries, so it falls back to 0, the group column; no choice stays no choice.
    CB_Sort->setCurrentIndex(previous < 0 ? -1 : previous < items.size() ? previous : 0);
}

bool TfRE_Zlicz::PropRB_Licz() const { return RB_Licz->isChecked(); }

// A request for aggregates is granted just when RB_LiczOraz is enabled, otherwise the plain count
// stays chosen. Load_Fields sets that state, so it should be called before this.
void TfRE_Zlicz::SetPropRB_Licz(bool Value)
{
    RB_Licz->setChecked(Value || !RB_LiczOraz->isEnabled());
    RB_LiczOraz->setChecked(!RB_Licz->isChecked());
    Wlaczanie();
}

bool TfRE_Zlicz::PropRB_Group() const { return RB_Grup->isChecked(); }

void TfRE_Zlicz::SetPropRB_Group(bool Value)
{
    RB_Grup->setChecked(Value);
    RB_NieGrup->setChecked(!Value);
    Wlaczanie();
}

bool TfRE_Zlicz::PropRB_Zaznacz() const { return RB_Zaznacz->isChecked(); }

// RUN sets both radios again from the marks in the list before it shows the dialog.
void TfRE_Zlicz::SetPropRB_Zaznacz(bool Value)
{
    RB_Zaznacz->setChecked(Value);
    RB_Wszystkie->setChecked(!Value);
}

int TfRE_Zlicz::PropCB_Oper() const { return CB_Oper->currentIndex(); }
void TfRE_Zlicz::SetPropCB_Oper(int Value) { CB_Oper->setCurrentIndex(Value); }
int TfRE_Zlicz::PropCB_KolOper() const { return CB_KolOper->currentIndex(); }
// The number is a position among the labels sorted by Load_Fields, not a field's number in the
// query, so the lists have to be filled first. A change of index also runs Wlaczanie through the
// constructor's connection.
void TfRE_Zlicz::SetPropCB_KolOper(int Value) { CB_KolOper->setCurrentIndex(Value); }
int TfRE_Zlicz::PropCB_KolOper2() const { return CB_KolOper2->currentIndex(); }
void TfRE_Zlicz::SetPropCB_KolOper2(int Value) { CB_KolOper2->setCurrentIndex(Value); }
int TfRE_Zlicz::PropCB_KolGrup() const { return CB_KolGrup->currentIndex(); }
void TfRE_Zlicz::SetPropCB_KolGrup(int Value) { CB_KolGrup->setCurrentIndex(Value); }
int TfRE_Zlicz::PropCB_Sort() const { return CB_Sort->currentIndex(); }

// The list is rebuilt first so that the index meets current entries. Set the operation and its
// columns before this: indexes 2 and 3 exist just when the matching operand is chosen.
void TfRE_Zlicz::SetPropCB_Sort(int Value)
{
    OdbudujSort();
    CB_Sort->setCurrentIndex(Value);
}

// Takes the choices as they stand. KolOper may be set although LiczOraz is false, so users of the
// result must test LiczOraz first, as Agregaty does.
TZliczWybor TfRE_Zlicz::Wybor() const
{
    TZliczWybor wybor;
    wybor.LiczOraz = RB_LiczOraz->isChecked();
    wybor.Oper = CB_Oper->currentIndex();
    wybor.KolOper = Wybrany(CB_KolOper, FKolOper);
    wybor.KolOper2 = CB_KolOper2->isEnabled() ? Wybrany(CB_KolOper2, FKolOper2) : nullptr;
    wybor.Grup = RB_Grup->isChecked();
    wybor.KolGrup = Wybrany(CB_KolGrup, FKolGrup);
    // The combo counts from 0 and SQL columns from 1; no choice, -1, becomes 0 and leaves the
    // lines unordered.
    wybor.Sort = CB_Sort->currentIndex() + 1;
    wybor.Zaznacz = RB_Zaznacz->isChecked();
    return wybor;
}

// Shows the dialog and counts after Ok, returning the dialog's result. A failed count leaves as an
// exception, not as a result value.
int TfRE_Zlicz::RUN()
{
    const bool marked = FvhQuery->AnyRowMarked();
    // Marked rows are the default when there are some; without them the count can just be over the
    // whole list, so the choice is hidden.
    RB_Zaznacz->setChecked(marked);
    RB_Wszystkie->setChecked(!marked);
    RB_Zaznacz->setEnabled(marked);
    RB_Wszystkie->setEnabled(marked);
    RB_Zaznacz->setVisible(marked);
    RB_Wszystkie->setVisible(marked);
    // No first operand takes the second's place; the same column twice is counted once.
    if (CB_KolOper->currentIndex() < 0 && CB_KolOper2->currentIndex() >= 0)
        CB_KolOper->setCurrentIndex(CB_KolOper2->currentIndex());
    // This must follow the copy above: with no first operand and 2 as the second, both become 2
    // here and the second is cleared, leaving one operand.
    if (CB_KolOper2->currentIndex() >= 0 && CB_KolOper2->currentIndex() == CB_KolOper->currentIndex())
        CB_KolOper2->setCurrentIndex(-1);
    Wlaczanie();
    const int result = ShowModal();
    if (result == mrOk)
        Policz();
    return result;
}

// Makes the count from the choices: totals first, then the group lines, then the result window.
// Each statement goes through the same order: text and parameters, fields, the list's own change,
// opening.
void TfRE_Zlicz::Policz()
{
    const TZliczWybor wybor = Wybor();
    FCiagPolaOper = ZliczZapytania::Agregaty(wybor);
    if (ZliczHooks::ZmienPolaOper)
        ZliczHooks::ZmienPolaOper(*this);
    // Grouping chosen without a column counts as no grouping, so KolGrup is not null wherever
    // grouped holds.
    const bool grouped = wybor.Grup && wybor.KolGrup != nullptr;
    // Closed also after a failed count; the count's error is then the one reported, not the closing's.
    const TFinally close([this] {
        FPokazano = false;
        if (FSUMQuery && FSUMQuery->Active())
            FSUMQuery->Close();
        if (FGrupQuery && FGrupQuery->Active())
            FGrupQuery->Close();
    });
    {
        // This scope ends before the result window opens, so klepsydra covers the statements and
        // not the time the user spends reading.
        Global::TKlepsydraScope klepsydra;
        if (!FSUMQuery)
            FSUMQuery = std::make_unique<TvhQuery>();
        ZliczZapytania::PrzygotujSume(*FSUMQuery, *FvhQuery, wybor, FCiagPolaOper);
        ZliczPola::UtworzPolaSumy(*FSUMQuery, wybor);
        if (FModifyQueryProc)
            FModifyQueryProc(*FSUMQuery);
        OtworzLiczenie(*FSUMQuery, *FvhQuery, wybor, false, FModifyQueryProc);
        FPokazano = false;
        if (grouped) {
            ZliczZapytania::PrzygotujGrupy(*FGrupQuery, *FvhQuery, wybor, FCiagPolaOper);
            // The pointers belong to the previous count's fields and are cleared before new ones
            // are made, so that FGRUPQueryCalcFields cannot write through an old one.
            FFieldLp = nullptr;
            FFieldGrupy = nullptr;
            FFieldTekstGrupy = nullptr;
            FTekstGrupy = TekstListy(*wybor.KolGrup);
            FFieldLp = ZliczPola::UtworzPolaGrup(*FGrupQuery, wybor, OnSetOperField, AfterSetOperField);
            // Taken by position: the group's column leads the select that PrzygotujGrupy writes.
            FFieldGrupy = FGrupQuery->Fields()[0];
            if (FTekstGrupy)
                FFieldTekstGrupy = ZliczPola::DodajTekstGrupy(*FGrupQuery, *wybor.KolGrup);
            if (FModifyQueryProc)
                FModifyQueryProc(*FGrupQuery);
            OtworzLiczenie(*FGrupQuery, *FvhQuery, wybor, true, FModifyQueryProc);
        }
    }
    FPokazano = true;
    // Made at the first count and used again later, so its caption and marked-rows flag are set
    // anew each time.
    if (!fRE_ZliczSpis)
        fRE_ZliczSpis = std::make_unique<tfRE_ZliczSpis>();
    fRE_ZliczSpis->FParentWindowCaption = FParentWindowCaption;
    fRE_ZliczSpis->fZaznaczone = wybor.Zaznacz;
    const QString operation = CB_Oper->currentText();
    hide();
    // Returns when the result window is closed; the queries are closed after that, as this method
    // ends. The empty captions and the null query tell the window which parts to hide.
    fRE_ZliczSpis->RUN(FSUMQuery.get(), grouped ? FGrupQuery.get() : nullptr,
                       wybor.LiczOraz && wybor.KolOper != nullptr
                           ? operation + QStringLiteral(": ") + wybor.KolOper->DisplayLabel()
                           : QString(),
                       wybor.LiczOraz && wybor.KolOper2 != nullptr
                           ? operation + QStringLiteral(": ") + wybor.KolOper2->DisplayLabel()
                           : QString(),
                       grouped ? CB_KolGrup->currentText() : QString());
}
