/*
 * Runs a list window whose query is built from a join tree and whose grid shares a splitter with
 * an information panel. Choosing a column set changes the selected columns in FSets, prepares the
 * main query from them through the join maker, opens it and applies the set's layout to the grid.
 * Filters and the branch manager go the same way: close the query, prepare it, open it again.
 * SetJoinTable has to supply the tree before column sets can be switched. Panel positions are
 * handled apart from this, with one remembered list size for each orientation.
 */
#include "windows/info/fRE_FORMABAZYINFO.h"

#include "controls/buttons/vhMenuPanel.h"
#include "controls/grids/KrDBGrid.h"
#include "database/DefFields.h"
#include "database/joinMaker.h"
#include "database/vhQuery.h"
#include "foundation/forms/WindowRights.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "windows/browse/BrowseHooks.h"
#include "windows/filters/FilterWindow.h"
#include "windows/grids/vhCxGridWindowMenager.h"
#include "windows/info/CechyZarzadca.h"
#include "windows/info/QueryFieldsWnd.h"
#include "windows/info/SelectedColumnsNames.h"
#include "windows/info/propSaverFBPInfo.h"
#include "windows/lists/uDefOdzialMgrAbstract.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDockWidget>
#include <QMenu>
#include <QResizeEvent>
#include <QSplitter>
#include <QStyle>

TfRE_FORMABAZYINFO::TfRE_FORMABAZYINFO(QWidget* AOwner) : TfRE_formaBazyProsta(AOwner)
{
    PCloseStdWidth = 76;
    PCloseDictWidth = 110;
    UstawKolumnyDomyslne();
    FSets.CurrentLayout = [this] { return DBGrid()->ColumnsStr(); };
    FSPmain = new QSplitter(Qt::Horizontal, this);
    FSPmain->setObjectName(QStringLiteral("SPmain"));
    FSPmain->setChildrenCollapsible(false);
    // replaceWidget hands back the old layout item, which the caller must delete; the list panel
    // itself survives and moves into the splitter.
    delete layout()->replaceWidget(P_Browse(), FSPmain);
    FSPmain->addWidget(P_Browse());
    FP_dodInfo = new QWidget(FSPmain);
    FP_dodInfo->setObjectName(QStringLiteral("P_dodInfo"));
    new QVBoxLayout(FP_dodInfo);
    FP_dodInfo->layout()->setContentsMargins(0, 0, 0, 0);
    FSPmain->addWidget(FP_dodInfo);
    FSPmain->setStretchFactor(1, 1);
    connect(FSPmain, &QSplitter::splitterMoved, this, [this] { RememberBrowseSize(); });
    // The actions come first because both menus are filled with these same objects, so a tick or a
    // caption changed once shows in both.
    UtworzAkcjeInfo();
    UtworzMenuInfo(PM_main());
    UtworzMenuInfo(MM_Okno());
    // The inherited handler is kept and called from QueryMainBeforeOpen; plain assignment would
    // lose it.
    FBrowseQueryMainBeforeOpen = QueryMain()->BeforeOpen;
    QueryMain()->BeforeOpen = [this](TDataSet* DataSet) { QueryMainBeforeOpen(DataSet); };
    // For an empty menu value(0) gives a null pointer, and insertAction then appends instead of
    // putting the action on top.
    PM_main()->insertAction(PM_main()->actions().value(0), AS_FiltrDefOddzial);
    if (auto* zamknij = P_przyciski()->findChild<TvhMenuPanel*>(QStringLiteral("P_Zamnkij"))) {
        auto* przycisk = new TvhMenuFlatButton(zamknij);
        przycisk->setObjectName(QStringLiteral("SB_DodInfo1"));
        przycisk->resize(32, 30);
        przycisk->setDefaultAction(AW_DodInfo);
        przycisk->setToolButtonStyle(Qt::ToolButtonIconOnly);
        przycisk->setText(QStringLiteral(" "));
        przycisk->SetMenuOrder(2);
        FSB_DodInfo1 = przycisk;
        FSB_Zamknij = zamknij->findChild<QToolButton*>(QStringLiteral("SB_Zamknij"));
        // The button can be displaced by a resize of the group, by a move of its own or by a move
        // of the close button, so eventFilter watches all three widgets.
        zamknij->installEventFilter(this);
        przycisk->installEventFilter(this);
        if (FSB_Zamknij != nullptr)
            FSB_Zamknij->installEventFilter(this);
        connect(AW_DodInfo, &QAction::changed, przycisk, [przycisk, this] { przycisk->setVisible(AW_DodInfo->isVisible()); });
    }
}

void TfRE_FORMABAZYINFO::QueryMainBeforeOpen(TDataSet* DataSet)
{
    if (FBrowseQueryMainBeforeOpen)
        FBrowseQueryMainBeforeOpen(DataSet);
    // The manager exists only if a descendant made one. It is given the main query before the data
    // is read, whichever data set was passed in.
    if (fCechyZarzadca) {
        fCechyZarzadca->WartosciDlaCechaDokk(*QueryMain());
        fCechyZarzadca->WartosciDlaCecha(*QueryMain());
        fCechyZarzadca->WartosciDlaCechaCrm(*QueryMain());
    }
}

TfRE_FORMABAZYINFO::~TfRE_FORMABAZYINFO()
{
    // FQAllFields is a plain pointer to the query owned by FQAllFieldsQuery. That query is
    // destroyed before the base class destructor runs, so the pointer is cleared to keep it from
    // dangling there.
    FQAllFields = nullptr;
}

std::unique_ptr<TDefOdzialMgrAbstract> TfRE_FORMABAZYINFO::CreateDefOdzialMgr() { return nullptr; }

bool TfRE_FORMABAZYINFO::GetOdzialFiltr() const
{
    return FDefOdzialMgr && FDefOdzialMgr->SlownikiDefiniowaneDostepne();
}

// FDefOdzialMgr must not be null here; both callers check it. The condition has to reach the join
// tree before PrepareQuery, which builds the query from that tree. Without a tree the manager gets
// null and the query is just reopened.
void TfRE_FORMABAZYINFO::RebuildWithBranchFilter(bool AReopen)
{
    Global::TKlepsydraScope klepsydra;
    TvhQuery& query = *QueryMain();
    if (AReopen)
        query.Close();
    FDefOdzialMgr->SetSqlWhereDefAnalForJoinTable(FWndJoinMaker ? FWndJoinMaker->MasterJoinTable() : nullptr);
    if (FWndJoinMaker)
        GetWndJoinMaker()->PrepareQuery(FSets.SelectedColumns, query, true, false, QString());
    if (AReopen) {
        query.vhOpen(QString());
        RefreshGrid();
    }
}

bool TfRE_FORMABAZYINFO::event(QEvent* event)
{
    if (event->type() == WMZmianaKontekstuOddzialuType) {
        if (FDefOdzialMgr) {
            FDefOdzialMgr->GetNewFiltrDefAfterChangeContext();
            RebuildWithBranchFilter(true);
        }
        // The event counts as handled even without a manager, so the base class does not see it.
        return true;
    }
    return TfRE_formaBazyProsta::event(event);
}

void TfRE_FORMABAZYINFO::WylaczAkcjeListy()
{
    TfRE_formaBazyProsta::WylaczAkcjeListy();
    AW_KolumnyDisp->setEnabled(false);
}

void TfRE_FORMABAZYINFO::CreatePMFiltr()
{
    if (FQAllFields != nullptr && FWndJoinMaker && BrowseHooks.DrukDefJoinMaker)
        BrowseHooks.DrukDefJoinMaker(this, GetWndJoinMaker(), QueryMain());
    else
        TfRE_formaBazyProsta::CreatePMFiltr();
}

// Tells whether the filter's fields are available in the data set, and for the main query of a
// join tree makes them available where it can. A query prepared again here is left closed, so the
// caller opens it, as OtworzZestaw does.
bool TfRE_FORMABAZYINFO::FiltrZgodnyZWidokiem(const QString& Ustawienia, const TDataSet* DataSet)
{
    if (fCacheDictionary)
        return true;
    const QStringList pola = Global::FilterFieldNames(Ustawienia).split(u';', Qt::SkipEmptyParts);
    if (FWndJoinMaker && DataSet == QueryMain()) {
        const QStringList wybrane = FSets.SelectedColumns.split(u';', Qt::SkipEmptyParts);
        // With "ID;NAZWA" selected, a filter on "nazwa" needs no change, while one on "ID;MIASTO"
        // lacks a column and has the query prepared again. Empty settings also take that second
        // way.
        bool brak = Ustawienia.isEmpty();
        for (const QString& pole : pola)
            brak = brak || !wybrane.contains(pole, Qt::CaseInsensitive);
        if (!brak)
            return true;
        TvhQuery& query = *QueryMain();
        const bool distinct = FWndJoinMaker->DistinctQuery;
        try {
            query.Close();
            // A DISTINCT found on either the join maker or the query is carried into the new
            // preparation. The flag is changed for that one call and put back on success and on
            // failure alike.
            FWndJoinMaker->DistinctQuery = distinct || query.SqlDistinct();
            GetWndJoinMaker()->PrepareQuery(FSets.SelectedColumns, query, true, false, pola.join(u';'));
            FWndJoinMaker->DistinctQuery = distinct;
        } catch (...) {
            // The list keeps its own columns; the filter cannot be applied to it.
            FWndJoinMaker->DistinctQuery = distinct;
            GetWndJoinMaker()->PrepareQuery(FSets.SelectedColumns, query, true, false, QString());
            return false;
        }
        return true;
    }
    // Other data sets cannot be prepared again, so they must already hold each filter field,
    // compared by SQL name without regard to case. One without fields fits no filter.
    if (DataSet == nullptr || DataSet->FieldCount() == 0)
        return false;
    for (const QString& pole : pola) {
        bool jest = false;
        for (const auto& field : DataSet->Fields())
            jest = jest || GetFieldSqlName(field.get()).compare(pole, Qt::CaseInsensitive) == 0;
        if (!jest)
            return false;
    }
    return true;
}

bool TfRE_FORMABAZYINFO::UruchomFiltr(QString& Ustawienia, bool Pokaz, TformaParPol& AForma)
{
    if (!FWndJoinMaker)
        return TfRE_formaBazyProsta::UruchomFiltr(Ustawienia, Pokaz, AForma);
    TvhQuery& query = *QueryMain();
    query.Close();
    // The form has to find the full set of columns when it receives its settings, so the query is
    // prepared with "*" first. After acceptance, or at once when the form is not shown, it is
    // prepared again with the columns the form chose. No vhOpen follows here.
    GetWndJoinMaker()->PrepareQuery(QStringLiteral("*"), query, true, false, QString());
    AForma.SetUstawienia(Ustawienia);
    if (Pokaz) {
        if (AForma.exec() != QDialog::Accepted)
            return false;
        FWszystkiKolumnyWFiltrze = AForma.CB_Pola()->isChecked();
    }
    Ustawienia = AForma.Ustawienia();
    GetWndJoinMaker()->PrepareQuery(AForma.WybraneKolumny(), query, true, false, QString());
    fActFilterWhereStr = AForma.Sql();
    return !GetActFilterWhere().isEmpty();
}

void TfRE_FORMABAZYINFO::UtworzAkcjeInfo()
{
    const auto akcja = [this](const QString& name, const QString& caption) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        action->setProperty("Category", QStringLiteral("Widok"));
        return action;
    };
    auto* pozycje = new QActionGroup(this);
    const auto pozycja = [&](const QString& name, const QString& caption, TDodInfoPosition position) {
        QAction* action = akcja(name, caption);
        action->setCheckable(true);
        pozycje->addAction(action);
        // triggered comes from the user's choice and not from setChecked, so the ticks set in
        // ApplyDodInfoPosition do not lead back into SetDodInfoPosition.
        connect(action, &QAction::triggered, this, [this, position] { SetDodInfoPosition(position); });
        return action;
    };
    // The position names the side of the list: the list is first in the splitter, so with dipLeft
    // the panel stands to its right, as the caption says.
    AW_SzczLewa = pozycja(QStringLiteral("AW_SzczLewa"), QStringLiteral("Szczegóły z prawej"), dipLeft);
    AW_SzczLewa->setChecked(true);
    AW_SzczDol = pozycja(QStringLiteral("AW_SzczDol"), QStringLiteral("Szczegóły u dołu"), dipDown);
    AW_SzczHide = pozycja(QStringLiteral("AW_SzczHide"), QStringLiteral("Bez szczegółów"), dipNone);
    AW_KolumnyDisp = akcja(QStringLiteral("AW_KolumnyDisp"), QStringLiteral("Wyświetlane kolumny"));
    // Choosing columns needs a join tree, so the action stays hidden until SetJoinTable shows it.
    AW_KolumnyDisp->setVisible(false);
    connect(AW_KolumnyDisp, &QAction::triggered, this, [this] { KolumnyDisp(); });
    AW_DodInfo = akcja(QStringLiteral("AW_DodInfo"), QStringLiteral("Wyświetlanie szczegółów"));
    AW_DodInfo->setToolTip(AW_DodInfo->text());
    AW_DodInfo->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    AW_NazwyUstawien = akcja(QStringLiteral("AW_NazwyUstawien"), QStringLiteral("Definiuj nazwy ustawien"));
    AW_NazwyUstawien->setToolTip(AW_NazwyUstawien->text());
    connect(AW_NazwyUstawien, &QAction::triggered, this, [this] { NazwyUstawien(); });
    AS_FiltrDefOddzial = akcja(QStringLiteral("AS_FiltrDefOddzial"), QStringLiteral("Pokaż dla słowników"));
    AS_FiltrDefOddzial->setToolTip(AS_FiltrDefOddzial->text());
    AS_FiltrDefOddzial->setProperty("Category", QStringLiteral("Szukanie"));
    AS_FiltrDefOddzial->setProperty("GroupIndex", 95);
    connect(AS_FiltrDefOddzial, &QAction::triggered, this, [this] {
        if (FDefOdzialMgr && FDefOdzialMgr->PokazOkienkoSlownikow())
            RebuildWithBranchFilter(true);
    });
    for (int n = 1; n <= TColumnSets::IloscZestawow; ++n) {
        QAction* action = akcja(QStringLiteral("AW_Ustawienia%1").arg(n), ColumnSetName(QString(), n));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, n] {
            // The set being left is stored before the switch, because WybierzZestawKolumn replaces
            // both NrUstawien and SelectedColumns.
            FSets.StoreColumnsOfSet();
            FSets.StoreColumnWidthsOfSet(QString());
            WybierzZestawKolumn(n);
        });
        AW_Ustawienia[n - 1] = action;
    }
    FPM_dodInfo = new QMenu(this);
    FPM_dodInfo->setObjectName(QStringLiteral("PM_dodInfo"));
    FPM_dodInfo->addActions({AW_SzczLewa, AW_SzczDol, AW_SzczHide});
    FP_dodInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FP_dodInfo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { FPM_dodInfo->popup(FP_dodInfo->mapToGlobal(pos)); });
    connect(AW_DodInfo, &QAction::triggered, this, [this] {
        // Without the button the menu opens over the information panel instead.
        QWidget* przycisk = FSB_DodInfo1 != nullptr ? static_cast<QWidget*>(FSB_DodInfo1) : FP_dodInfo;
        FPM_dodInfo->popup(przycisk->mapToGlobal(QPoint(10, 10)));
    });
}

void TfRE_FORMABAZYINFO::UtworzMenuInfo(QMenu* AMenu)
{
    QMenu* widok = nullptr;
    // The submenu is recognised by its text, so renaming "Widok" in a menu would leave that menu
    // without these entries.
    for (QAction* action : AMenu->actions())
        if (action->menu() != nullptr && action->text() == QStringLiteral("Widok"))
            widok = action->menu();
    if (widok == nullptr)
        return;
    // The popup menu's items form group 102, the "Okno" menu's group 101.
    const bool popup = AMenu == PM_main();
    const int grupa = popup ? 102 : 101;
    widok->addSeparator()->setProperty("GroupIndex", grupa);
    widok->addActions({AW_SzczLewa, AW_SzczDol, AW_SzczHide});
    QAction* separator = widok->addSeparator();
    separator->setObjectName(popup ? QStringLiteral("Nrfbi2") : QStringLiteral("Nrfbi1"));
    separator->setProperty("GroupIndex", grupa);
    // SetJoinTable shows the separator together with AW_KolumnyDisp, which follows it in the menu.
    separator->setVisible(false);
    FSeparatoryKolumn << separator;
    widok->addAction(AW_KolumnyDisp);
    QMenu* zestawy = widok->addMenu(QStringLiteral("Zestawy kolumn w tabeli"));
    zestawy->setObjectName(popup ? QStringLiteral("MI_ZestawykolumnwtabeliPpUp")
                                 : QStringLiteral("MI_ZestawykolumnwtabeliMainMenu"));
    zestawy->menuAction()->setProperty("GroupIndex", grupa);
    for (QAction* action : AW_Ustawienia)
        zestawy->addAction(action);
    FMenuZestawow << zestawy->menuAction();
}

void TfRE_FORMABAZYINFO::UstawKolumnyDomyslne()
{
    const QString def = GetDefaultSelectedColumns();
    FSets.SelectedColumns = def == QStringLiteral("@EMPTY") ? QStringLiteral("&") : def;
}

void TfRE_FORMABAZYINFO::Mcreate(bool Dictionary)
{
    // The constructor could reach only this class's default; a descendant's one is taken now.
    if (FKolumnyDomyslne)
        UstawKolumnyDomyslne();
    // The flag is cleared before the base class's Mcreate and read after it. If no position has
    // been loaded by then, the panel is hidden.
    FDodInfoPositionLoaded = false;
    FDodInfoPosition = dipLeft;
    FBrowseWidth = 300;
    FBrowseHeigth = 300;
    // The position was written straight to its field, past ApplyDodInfoPosition, so the splitter
    // is brought into line by hand.
    UstawRozmiarBrowse(Qt::Horizontal, FBrowseWidth);
    TfRE_formaBazyProsta::Mcreate(Dictionary);
    if (!FDodInfoPositionLoaded || HideDetails)
        SetDodInfoPosition(dipNone);
    FSets.InitColumnSetsOnCreate();
    UpdateColumnSetActions();
    RememberBrowseSize();
}

void TfRE_FORMABAZYINFO::LoadWindowSettings()
{
    if (!FDefOdzialMgr) {
        // CreateDefOdzialMgr is virtual, and a call from the constructor would not reach a
        // descendant's override. A manager once made is kept when settings are loaded again.
        FDefOdzialMgr = CreateDefOdzialMgr();
        AS_FiltrDefOddzial->setVisible(FDefOdzialMgr != nullptr);
        AS_FiltrDefOddzial->setEnabled(GetOdzialFiltr());
        if (FDefOdzialMgr) {
            AS_FiltrDefOddzial->setText(FDefOdzialMgr->GetCaptionForFiltrAction());
            AS_FiltrDefOddzial->setToolTip(AS_FiltrDefOddzial->text());
        }
    }
    // The window's own saver has to be in place before the base class loads the settings. With no
    // saver yet the cast gives null and the delete does nothing.
    if (qobject_cast<TpropSaverFBPInfo*>(FPropSaver) == nullptr) {
        delete FPropSaver;
        FPropSaver = new TpropSaverFBPInfo(this);
        FPropSaver->SavedClass = this;
    }
    TfRE_formaBazyProsta::LoadWindowSettings();
}

void TfRE_FORMABAZYINFO::SetDodInfoPosition(TDodInfoPosition Value)
{
    // Repeating the current position must not touch FOldDodInfoPosition, which
    // ApplyDodInfoPosition uses to know whose size to save.
    if (Value == FDodInfoPosition)
        return;
    FOldDodInfoPosition = FDodInfoPosition;
    FDodInfoPosition = Value;
    ApplyDodInfoPosition();
}

int TfRE_FORMABAZYINFO::RozmiarBrowse(Qt::Orientation AOrientation) const
{
    return AOrientation == Qt::Horizontal ? P_Browse()->width() : P_Browse()->height();
}

void TfRE_FORMABAZYINFO::UstawRozmiarBrowse(Qt::Orientation AOrientation, int ASize)
{
    FSPmain->setOrientation(AOrientation);
    const int total = AOrientation == Qt::Horizontal ? FSPmain->width() : FSPmain->height();
    // In a splitter 1000 wide with a handle of 5, a size of 300 leaves 695 for the panel. The
    // lower bound of 1 covers a splitter still smaller than the requested size.
    FSPmain->setSizes({ASize, std::max(total - ASize - FSPmain->handleWidth(), 1)});
    if (AOrientation == Qt::Horizontal)
        P_Browse()->resize(ASize, P_Browse()->height());
    else
        P_Browse()->resize(P_Browse()->width(), ASize);
}

void TfRE_FORMABAZYINFO::ApplyDodInfoPosition()
{
    AW_SzczLewa->setChecked(FDodInfoPosition == dipLeft);
    AW_SzczDol->setChecked(FDodInfoPosition == dipDown);
    AW_SzczHide->setChecked(FDodInfoPosition == dipNone);
    // The size of the position being left is read before the switch below turns the splitter. A
    // list 420 wide is remembered as FBrowseWidth when the panel is hidden and gets 420 again when
    // dipLeft returns. Leaving dipNone saves nothing, since the list then had the splitter to
    // itself.
    if (FOldDodInfoPosition == dipLeft)
        FBrowseWidth = RozmiarBrowse(Qt::Horizontal);
    else if (FOldDodInfoPosition == dipDown)
        FBrowseHeigth = RozmiarBrowse(Qt::Vertical);
    switch (FDodInfoPosition) {
    case dipLeft:
        FP_dodInfo->show();
        UstawRozmiarBrowse(Qt::Horizontal, FBrowseWidth);
        break;
    case dipDown:
        FP_dodInfo->show();
        UstawRozmiarBrowse(Qt::Vertical, FBrowseHeigth);
        break;
    case dipNone:
        FP_dodInfo->hide();
        break;
    }
    if (fLockSizing)
        RememberBrowseSize();
}

void TfRE_FORMABAZYINFO::RememberBrowseSize()
{
    switch (FDodInfoPosition) {
    case dipLeft:
        fBrowseBufSize = RozmiarBrowse(Qt::Horizontal);
        break;
    case dipDown:
        fBrowseBufSize = RozmiarBrowse(Qt::Vertical);
        break;
    case dipNone:
        // Zero means there is no size to restore; resizeEvent asks for at least 1.
        fBrowseBufSize = 0;
        break;
    }
}

bool TfRE_FORMABAZYINFO::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = TfRE_formaBazyProsta::eventFilter(watched, event);
    // The button stands just left of the close button, which keeps to the group's right edge; the group's
    // own arrangement by menu order would put it over the close button, so it is put back after every move.
    if (FSB_DodInfo1 == nullptr)
        return handled;
    QWidget* grupa = FSB_DodInfo1->parentWidget();
    const bool przesuniety = (watched == FSB_DodInfo1 || watched == FSB_Zamknij) && event->type() == QEvent::Move;
    if (przesuniety || (watched == grupa && event->type() == QEvent::Resize)) {
        // isHidden is true for a button hidden on purpose, not for one whose window has yet to be
        // shown, so the place is right before the first display too.
        const bool zamknij = FSB_Zamknij != nullptr && !FSB_Zamknij->isHidden();
        // With the close button at x = 80, a button 32 wide goes to 48. Without it, in a group 110
        // wide, it goes to 110 - 2 - 32 = 76.
        const int prawa = zamknij ? FSB_Zamknij->x() : grupa->width() - 2;
        // The move sends a Move event back through this filter; by then the position fits, and
        // this test ends the chain.
        if (FSB_DodInfo1->x() != prawa - FSB_DodInfo1->width())
            FSB_DodInfo1->move(prawa - FSB_DodInfo1->width(), 0);
    }
    return handled;
}

bool TfRE_FORMABAZYINFO::Zadokowane() const
{
    for (QWidget* rodzic = parentWidget(); rodzic != nullptr; rodzic = rodzic->parentWidget())
        if (qobject_cast<QDockWidget*>(rodzic) != nullptr)
            return true;
    return false;
}

void TfRE_FORMABAZYINFO::resizeEvent(QResizeEvent* event)
{
    TfRE_formaBazyProsta::resizeEvent(event);
    if (fLockSizing || FDodInfoPosition == dipNone || !Zadokowane())
        return;
    const Qt::Orientation orientation = FDodInfoPosition == dipLeft ? Qt::Horizontal : Qt::Vertical;
    const int size = orientation == Qt::Horizontal ? width() : height();
    // A docked window shrunk to 305 with a list of 300 falls under 310, so the list gets 305 / 2 =
    // 152. UstawRozmiarBrowse leaves fBrowseBufSize alone, so once the window grows to 800 the
    // next branch brings the remembered 300 back.
    if (size < RozmiarBrowse(orientation) + 10)
        UstawRozmiarBrowse(orientation, orientation == Qt::Horizontal ? size / 2 : size / 3);
    else if (fBrowseBufSize >= 1 && fBrowseBufSize < size)
        UstawRozmiarBrowse(orientation, fBrowseBufSize);
}

void TfRE_FORMABAZYINFO::UstawBrowseWidth(int Value)
{
    int width = Value;
    if (FMaksymalizuj && FPropSaver != nullptr)
        width = FPropSaver->ScaleW(width, 2);
    // In a window 800 wide, 900 is cut to 700 to leave the panel 100, and 20 is raised to 60.
    width = std::min(std::max(width, 60), this->width() - 100);
    if (FDodInfoPosition == dipLeft)
        UstawRozmiarBrowse(Qt::Horizontal, width);
    else
        FBrowseWidth = width;
}

void TfRE_FORMABAZYINFO::UstawBrowseHeigth(int Value)
{
    // The lower bound of 60 is applied before scaling, so the scaled height may differ from it.
    int height = FPropSaver != nullptr ? FPropSaver->ScaleH(std::max(Value, 60), 1) : std::max(Value, 60);
    if (height > this->height())
        height = this->height() / 3 * 2;
    if (FDodInfoPosition == dipDown)
        UstawRozmiarBrowse(Qt::Vertical, height);
    else
        FBrowseHeigth = height;
}

// Takes ownership of the master node and replaces any earlier tree. The branch condition and the
// corrected column list have to be settled before the main query is prepared, since both shape it.
void TfRE_FORMABAZYINFO::SetJoinTable(std::unique_ptr<TJoinTable> AMaster)
{
    FWndJoinMaker.reset();
    if (!FQAllFieldsQuery) {
        FQAllFieldsQuery = std::make_unique<TvhQuery>();
        FQAllFields = FQAllFieldsQuery.get();
    }
    FWndJoinMaker = std::make_unique<TJoinMaker>();
    FWndJoinMaker->SetMasterJoinTable(std::move(AMaster));
    FWndJoinMaker->DistinctQuery = DistinctQuery;
    if (FDefOdzialMgr && GetOdzialFiltr())
        FDefOdzialMgr->SetSqlWhereDefAnalForJoinTable(FWndJoinMaker->MasterJoinTable());
    FSets.SelectedColumns = FWndJoinMaker->GetCorrectSelectedColumns(FSets.SelectedColumns);
    // A window with a cached dictionary does not prepare its main query here but leaves the
    // columns to the virtual method.
    if (fCacheDictionary)
        ApplyColumnsCacheDictionary();
    else
        GetWndJoinMaker()->PrepareQuery(FSets.SelectedColumns, *QueryMain(), true, false, QString());
    AW_KolumnyDisp->setVisible(true);
    for (QAction* separator : FSeparatoryKolumn)
        separator->setVisible(true);
    // The second query holds the full set of columns, so the list's own query can stay with the
    // selected ones. It shares the database and transaction of the main query, which must be set
    // before it is prepared.
    FQAllFieldsQuery->SetDatabase(QueryMain()->Database());
    FQAllFieldsQuery->SetTransaction(QueryMain()->Transaction());
    GetWndJoinMaker()->PrepareQuery(QStringLiteral("*"), *FQAllFieldsQuery, true, true, QString());
}

TJoinMaker* TfRE_FORMABAZYINFO::GetWndJoinMaker()
{
    if (FWndJoinMaker)
        FWndJoinMaker->IsDetails = false;
    return FWndJoinMaker.get();
}

void TfRE_FORMABAZYINFO::SetZestawyKolumnEnable(bool Value)
{
    FSets.ZestawyKolumnEnable = Value;
    UpdateColumnSetActions();
}

void TfRE_FORMABAZYINFO::StoreSelectedColumns(const QString& AColumns, const QString& ALayout)
{
    FSets.SelectedColumns = AColumns;
    // From now on Mcreate must not put a descendant's default columns over these.
    FKolumnyDomyslne = false;
    FWEBGmainColWidths = ALayout;
    FSets.StoreColumnWidthsOfSet(ALayout);
    // StoreColumnsOfSet has no argument, so SelectedColumns must already hold the new value.
    FSets.StoreColumnsOfSet();
}

void TfRE_FORMABAZYINFO::UpdateColumnSetActions()
{
    if (!FSets.ZestawyKolumnEnable) {
        for (QAction* action : AW_Ustawienia)
            action->setVisible(false);
        for (QAction* menu : FMenuZestawow)
            menu->setVisible(false);
        return;
    }
    for (int n = 1; n <= TColumnSets::IloscZestawow; ++n)
        AW_Ustawienia[n - 1]->setChecked(n == FSets.NrUstawien);
    UpdateColumnSetCaptions();
}

void TfRE_FORMABAZYINFO::UpdateColumnSetCaptions()
{
    for (int n = 1; n <= TColumnSets::IloscZestawow; ++n)
        AW_Ustawienia[n - 1]->setText(FSets.Caption(n));
}

// Opens the query once, at a moment that depends on the filter. Without an active filter it opens
// before the layout is applied. With one it opens last, because FiltrZgodnyZWidokiem may first
// prepare it again with the filter's fields. Exceptions are left to WybierzZestawKolumn.
void TfRE_FORMABAZYINFO::OtworzZestaw(const QString& AColumns)
{
    TvhQuery& query = *QueryMain();
    query.Close();
    Global::TKlepsydraScope klepsydra;
    GetWndJoinMaker()->PrepareQuery(AColumns, query, true, false, QString());
    if (!AS_FiltrAktywny->isChecked())
        query.vhOpen(QString());
    ApplyColumnWidthsSet();
    AfterColumnSetApplied();
    if (AS_FiltrAktywny->isChecked()) {
        FiltrZgodnyZWidokiem(pUstawienia, &query);
        query.vhOpen(QString());
    }
    RefreshGrid();
    CxGridWinMgr()->RefreshDBcxGrid();
}

void TfRE_FORMABAZYINFO::WybierzZestawKolumn(int n)
{
    if (!FWndJoinMaker || FWndJoinMaker->MasterJoinTable() == nullptr
        || !WindowRights::JestPrawo(PrawoZestawowKolumn, 0, true))
        return;
    const QString old = FSets.SelectedColumns;
    FSets.NrUstawien = n;
    // GetColumnsOfSet takes no number, so NrUstawien has to be set before it is called.
    FSets.SelectedColumns = FSets.GetColumnsOfSet();
    try {
        OtworzZestaw(FSets.SelectedColumns);
    } catch (...) {
        // The previous columns come back; the query layer has told the user what failed.
        FSets.NrUstawien = 0;
        FSets.SelectedColumns = old;
        TvhQuery& query = *QueryMain();
        query.Close();
        GetWndJoinMaker()->PrepareQuery(old, query, true, false, QString());
        query.vhOpen(QString());
        RefreshGrid();
    }
    UpdateColumnSetActions();
}

void TfRE_FORMABAZYINFO::ApplyColumnWidthsSet()
{
    const QString layout = FSets.LayoutOfSet();
    // A set without a stored layout leaves the grid's columns as they are.
    if (layout.isEmpty())
        return;
    const QString built = BuildLayoutForSelectedColumns(FSets.SelectedColumns, *QueryMain(), layout);
    DBGrid()->SetColumnsStr(QString());
    DBGrid()->SetColumnsStrAfterOpen(built);
}

void TfRE_FORMABAZYINFO::KolumnyDisp()
{
    if (!WindowRights::JestPrawo(PrawoZestawowKolumn, 0, true))
        return;
    FSets.StoreColumnWidthsOfSet(QString());
    FSets.StoreColumnsOfSet();
    TfQueryFieldsWnd wybor(this);
    wybor.WndJoinMaker = GetWndJoinMaker();
    wybor.SetSelectedColumns(FSets.SelectedColumns);
    wybor.PrepareZestawKolumn2(FSets.ZestawyKolumnEnable, FSets.NrUstawien, FSets.SelectedColumnsZest,
                               FSets.SelectedColumnsNames);
    if (!wybor.RunColumnsJoin(DBGrid(), true, true))
        return;
    const QString old = FSets.SelectedColumns;
    FSets.SelectedColumns = wybor.FSelectedColumns;
    if (FSets.ZestawyKolumnEnable) {
        wybor.StoreZestawKolumn2(FSets.NrUstawien, FSets.SelectedColumnsZest, FSets.SelectedColumnsNames);
        FSets.StoreColumnsOfSet();
        // The choice is already stored in the set, and WybierzZestawKolumn reads it from there.
        // SelectedColumns goes back to the old value because that method takes it as the fallback
        // when the new columns cannot be opened.
        FSets.SelectedColumns = old;
    }
    WybierzZestawKolumn(FSets.NrUstawien);
}

void TfRE_FORMABAZYINFO::NazwyUstawien()
{
    TfSelectedColumnsNames okno(this);
    okno.SetSelectedColumnsNames(FSets.SelectedColumnsNames);
    if (okno.exec() != mrOk)
        return;
    FSets.SelectedColumnsNames = okno.GetSelectedColumnsNames();
    // New names change the captions alone, so the query and the grid are left as they are.
    UpdateColumnSetCaptions();
}
