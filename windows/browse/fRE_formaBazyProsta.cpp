/*
 * Base window that lists the rows of one query in a grid. The constructor builds and wires the
 * widgets; afterwards one of the Mcreate variants checks the right, loads the settings and fixes
 * the window's state. Rows go from the query through the data source to the grid and its model, so
 * code here that opens, closes or moves the query follows up with a model reset, SyncGridRow or
 * both. Keys, marks, printing, editing, settings, tools, sums and dictionary use belong to parts
 * that hold their own logic, and the window forwards to them. FStanOkna (dictionary, normal,
 * filter) steers the buttons, the frame and whether closing deletes the window.
 */
#include "windows/browse/fRE_formaBazyProsta.h"

#include "controls/buttons/vhMenuPanel.h"
#include "controls/buttons/vhStyleQOR.h"
#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "database/uFIBControler.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/config/Konfiguracja.h"
#include "windows/browse/BrowseDrukowanie.h"
#include "windows/browse/BrowseEdycja.h"
#include "windows/browse/BrowseHooks.h"
#include "windows/browse/BrowseKlawisze.h"
#include "windows/browse/BrowseNarzedzia.h"
#include "windows/browse/BrowsePodsumowanie.h"
#include "windows/browse/BrowseSlownik.h"
#include "windows/browse/BrowseUstawienia.h"
#include "windows/browse/BrowseZaznaczanie.h"
#include "windows/forms/OknaHooks.h"
#include "windows/grids/vhCxGridWindowMenager.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// With the Windows-10 look: the button bar at its default height, the grid's panel flat without its border
// and the first spacer of the buttons hidden.
void UstawWygladWin10(TvhMenuPanel& APrzyciski, QWidget& ABrowse)
{
    if (!IsWin10Look())
        return;
    APrzyciski.setFixedHeight(APrzyciski.DefaultHeight());
    ABrowse.layout()->setContentsMargins(0, 0, 0, 0);
    if (auto* edycja = APrzyciski.findChild<TvhMenuPanel*>(QStringLiteral("P_edycja"))) {
        // Searched among direct children, so a spacer inside a nested panel is never taken for the
        // bar's own first one.
        if (auto* odstep = edycja->findChild<TvhSpaceBar*>(QString(), Qt::FindDirectChildrenOnly))
            odstep->hide();
    }
}

} // namespace

// The parts receive the window before the body below has made a single widget, so a part's
// constructor may keep the reference but must not reach for the grid, panels or actions.
TfRE_formaBazyProsta::TfRE_formaBazyProsta(QWidget* AOwner)
    : TfRE_formaPozycjaRozmiary(AOwner), FQueryMain(std::make_unique<TvhQuery>()),
      FKlawisze(std::make_unique<TBrowseKlawisze>(*this)), FZaznaczanie(std::make_unique<TBrowseZaznaczanie>(*this)),
      FDrukowanie(std::make_unique<TBrowseDrukowanie>(*this)), FEdycja(std::make_unique<TBrowseEdycja>(*this)),
      FUstawienia(std::make_unique<TBrowseUstawienia>(*this)),
      FNarzedzia(std::make_unique<TBrowseNarzedzia>(*this)), FPodsumowanie(std::make_unique<TBrowsePodsumowanie>(*this)),
      FSlownik(std::make_unique<TBrowseSlownik>(*this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FP_przyciski = new TvhMenuPanel(this);
    FP_przyciski->setObjectName(QStringLiteral("P_przyciski"));
    // Starting height; UstawWygladWin10 replaces it during Mcreate when that look is on.
    FP_przyciski->setFixedHeight(36);
    layout->addWidget(FP_przyciski);
    FP_Browse = new QWidget(this);
    FP_Browse->setObjectName(QStringLiteral("P_Browse"));
    auto* browse = new QVBoxLayout(FP_Browse);
    browse->setContentsMargins(2, 2, 2, 2);
    browse->setSpacing(0);
    layout->addWidget(FP_Browse, 1);
    FDS_main = new TDataSource(this);
    FDS_main->SetDataSet(FQueryMain.get());
    FDBGrid = new TKrDBGrid(FP_Browse);
    FDBGrid->setObjectName(QStringLiteral("DBGmain"));
    // The flags are added to the grid's defaults, not put in their place, so options already set
    // stay on.
    FDBGrid->SetOptions(FDBGrid->Options() | dgRowSelect | dgAlwaysShowSelection | dgTitleClick | dgTitleHotTrack
                        | dgColumnResize);
    FDBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDBGrid->SetDataSource(FDS_main);
    FDBGrid->TitleClickSortEnabled = true;
    FModel = FDBGrid->GridModel();
    FDBGrid->installEventFilter(this);
    browse->addWidget(FDBGrid);
    FSBmain = new QStatusBar(this);
    FSBmain->setObjectName(QStringLiteral("SBmain"));
    FSBmain->setSizeGripEnabled(false);
    // The filter's panel is 250 wide and grows with a longer filter name: no text is cut.
    FSBpanel0 = new QLabel(FSBmain);
    FSBpanel0->setMinimumWidth(250);
    FSBpanel1 = new QLabel(FSBmain);
    FSBpanel1->setMinimumWidth(50);
    FSBmain->addWidget(FSBpanel0);
    FSBmain->addWidget(FSBpanel1, 1);
    layout->addWidget(FSBmain);
    connect(FDBGrid, &QTableView::doubleClicked, this, [this] { GridDblClick(); });
    // Runs at the start of an opening, while the statement can still change. The automatic filter
    // is set here as long as FUstawionoPrzyStarcie is false, so it already applies to the rows
    // being fetched.
    FQueryMain->BeforeOpen = [this](TDataSet*) {
        FPodsumowanie->PrzedOtwarciem();
        FNarzedzia->PrzedPierwszymOtwarciem();
        if (!FUstawionoPrzyStarcie)
            UstawFiltrAutomatyczny(true);
    };
    FTimerShowMdiChild = new QTimer(this);
    FTimerShowMdiChild->setInterval(100);
    FTimerShowMdiChild->setSingleShot(true);
    connect(FTimerShowMdiChild, &QTimer::timeout, this, [this] { TimerShowMdiChildTimer(); });
    FDBGrid->OnAcceptColumn = [this](const QString& FieldName, bool& Accept) {
        Accept = AkceptujKolumne(FDBGrid, FieldName);
    };
    // Started by ShowMdiWindow. The delay lets the showing finish before the window state is
    // corrected.
    FTimerWndState = new QTimer(this);
    FTimerWndState->setInterval(50);
    FTimerWndState->setSingleShot(true);
    connect(FTimerWndState, &QTimer::timeout, this, [this] { TimerWndStateTimer(); });
    // A modal run ("Wybierz i zamknij", Esc, Enter) ends in done() without a close event.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
    UtworzAkcje();
    UtworzPanele();
    UtworzMenu();
    FCxGridWinMgr = std::make_unique<TvhCxGridWindowMenager>();
    FCxGridWinMgr->OnEnableDBcxGridMain = [this](QObject* Sender, bool& AEnable) {
        WlaczTabeleZaawansowana(Sender, AEnable);
    };
    FDBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports the position in viewport coordinates, so the viewport does the
    // mapping; mapping from the grid would shift the menu by the headers.
    connect(FDBGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { FPM_main->popup(FDBGrid->viewport()->mapToGlobal(pos)); });
}

// An open query without rows has no current row either, so both tests are needed before an id is
// read.
bool TfRE_formaBazyProsta::JestAktualnyWiersz() const { return FQueryMain->Active() && !FQueryMain->IsEmpty(); }

// Gives -1 when the list is closed or empty. GetAktId64 differs: it gives 0 for a closed query and
// does not test for an empty one.
int64_t TfRE_formaBazyProsta::AktId() const
{
    return JestAktualnyWiersz() ? FQueryMain->IdValue().toLongLong() : -1;
}

// Takes back the outside references first, then drops parts in a fixed order while the query still
// exists. The remaining members go after this body, and Qt deletes the child widgets last.
TfRE_formaBazyProsta::~TfRE_formaBazyProsta()
{
    // Cleared only while it still points here: if the variable already holds another window, that
    // one must stay.
    if (POknoMDI != nullptr && *POknoMDI == this)
        *POknoMDI = nullptr;
    if (FWndControlObject != nullptr)
        FWndControlObject->Zniszczenie(this);
    FPopupMenuReorder.reset();
    if (FStanOkna != soSlownik && OperationStats != nullptr) {
        // A destructor must not throw: a log that cannot be written is left out.
        try {
            vhQuery::SaveOperationStatsLog(fStanowisko, fUserName);
        } catch (const std::exception&) {
        }
    }
    // The modules' queries work in the window's transaction; the modules go first.
    FNarzedzia.reset();
    FCxGridWinMgr.reset();
    // The sum bar and the grid hold the query, which goes before the child widgets.
    FPodsumowanie.reset();
    FDBGrid->SetDataSource(nullptr);
    FEdycja.reset();
}

// Common set-up behind all the creating variants. What they choose (FStanOkna, FTypOkna,
// FNotOpenQuery, a condition) must be set before the call. A state already chosen is kept:
// Dictionary decides between soSlownik and soNormal only when it is still soNone.
void TfRE_formaBazyProsta::Mcreate(bool Dictionary)
{
    if (FRodzajBazyOkna == rboNone)
        FRodzajBazyOkna = rboFirma;
    FCreationTime = TDateTime::Now();
    // The test looks at PCloseStdWidth alone, so a descendant with widths of its own has to set
    // that one; a PCloseDictWidth given without it is overwritten with 76.
    if (PCloseStdWidth == 0) {
        PCloseStdWidth = 44;
        PCloseDictWidth = 76;
    }
    // Without the right to open the window (action 0) nothing more happens after the no-access notice.
    if (!MaPrawo(0, true))
        Abort();
    if (Dictionary) {
        FTylkoAktywne = true;
        if (FStanOkna == soNone)
            FStanOkna = soSlownik;
    } else if (FStanOkna == soNone) {
        FStanOkna = soNormal;
    }
    // Tests the state, not the parameter, because CreateDictionary arrives here with Dictionary
    // false. Changing window flags hides a visible window in Qt, so this belongs before the
    // showing.
    if (FStanOkna == soSlownik)
        setWindowFlags((windowFlags() & ~(Qt::WindowMinMaxButtonsHint)) | Qt::WindowSystemMenuHint);
    // A list that may be sorted opens unsorted when its remembered order fails; it never reads a cache.
    FQueryMain->SetCheckSortOnOpen(AS_Sort->isEnabled());
    FQueryMain->IgnoreCache();
    PlikDoDruku = QueryMain();
    LoadWindowSettings();
    // Type 1 leaves the sum bar to the user through the checkable action; type 2 shows it
    // regardless and hides the action; other values give no bar.
    const int typ = GetTypPodsumowania();
    AW_PokazPodsumowanie->setEnabled(typ == 1);
    AW_PokazPodsumowanie->setVisible(typ == 1);
    if ((typ == 1 && AW_PokazPodsumowanie->isChecked()) || typ == 2) {
        CreatePodsumowanie();
        FPodsumowanie->Pokaz(true);
    }
    // Copied now because the destructor writes the statistics log with these names and then need
    // not ask Konfig.
    if (OperationStats != nullptr && Konfig != nullptr) {
        fUserName = Konfig->AktUserName();
        fStanowisko = Konfig->AktStanowisko();
    }
    FRejOperGdzie = -1;
    FSprawdzPrawoDoAktualnegoWiersza = true;
    UstawPrzyciski();
    UstawWygladWin10(*FP_przyciski, *FP_Browse);
    InitCxGridWinMgr();
    // Assigns the state to itself for the sake of the side effects: the dictionary actions, the
    // close button's width and the active-only setting of a dictionary.
    SetStanOkna(FStanOkna);
    ZaladujMenuFiltrow();
    // The hook may return null. InitMenuReorder is called even then, so code placed there must
    // test FPopupMenuReorder first.
    if (UseMenuReorder() && BrowseHooks.UtworzMenuReorder) {
        FPopupMenuReorder = BrowseHooks.UtworzMenuReorder(this);
        InitMenuReorder();
        if (FPopupMenuReorder)
            FPopupMenuReorder->PrzygotujEdycjeMenu();
    }
}

void TfRE_formaBazyProsta::InitMenuReorder() {}

void TfRE_formaBazyProsta::InitCxGridWinMgr()
{
    // The manager gets bare pointers to the query, grid, panel and menus; the destructor therefore
    // drops it while these still exist.
    FCxGridWinMgr->SetObjects(this, FP_Browse, FDBGrid, FQueryMain.get(), this, FP_przyciski, FPM_main, FMM_Okno,
                              nullptr);
    // A double click in the manager's grid takes the same path as one in the ordinary grid.
    FCxGridWinMgr->OnDBcxGridMainDblClick = [this](QObject*) { GridDblClick(); };
    FCxGridWinMgr->OnDBcxGridInsertClick = [this](QObject* Sender) { AfterMarkChange(Sender); };
}

// May be called again after creation to change the state. With the default widths the close panel
// becomes 76 wide for a dictionary and 44 otherwise. The menu has to be arranged after the width
// changes, and only then is the close button laid out.
void TfRE_formaBazyProsta::SetStanOkna(TStanOkna Value)
{
    FStanOkna = Value;
    AktualizujAkcjeSlownika();
    if (auto* zamknij = FP_przyciski->findChild<TvhMenuPanel*>(QStringLiteral("P_Zamnkij"))) {
        zamknij->SetFixedMenuWidth(Value == soSlownik ? PCloseDictWidth : PCloseStdWidth);
        FP_przyciski->ArrangeMenu();
        UlozSB_Zamknij();
    }
    if (Value == soSlownik)
        FNarzedzia->WlaczTylkoAktywneSlownika();
}

// Both flags are stored negated and before Mcreate, so they are already in force during the whole
// set-up.
void TfRE_formaBazyProsta::McreateEx(bool Dictionary, bool AutoFiltr, bool OpenQuery)
{
    FNotOpenQuery = !OpenQuery;
    FAutoFiltrDisabled = !AutoFiltr;
    Mcreate(Dictionary);
}

// Mcreate gets false, so FTylkoAktywne is not switched on as it would be with true; the dictionary
// state comes from the line before. A caller that has already chosen another state keeps it, and
// then the window is neither hidden nor stripped of its list actions.
void TfRE_formaBazyProsta::CreateDictionary()
{
    if (FStanOkna == soNone)
        FStanOkna = soSlownik;
    Mcreate(false);
    if (FStanOkna == soSlownik) {
        hide();
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        if (fCacheDictionary)
            WylaczAkcjeListy();
    }
}

// Carries 32 bits only; lists with larger ids need GetAktId64.
int32_t TfRE_formaBazyProsta::GetAktId() const { return FQueryMain->IdValue().toInt(); }

int64_t TfRE_formaBazyProsta::GetAktId64() const
{
    return FQueryMain->Active() ? FQueryMain->IdValue().toLongLong() : 0;
}

// Works on an open query only and returns false for a closed one, where GoToId would open it. Ids
// of 0 or less are never searched for.
bool TfRE_formaBazyProsta::GoToId64(int64_t AId)
{
    const QString& fields = FSlownik->QueryFields();
    if (AId <= 0 || fields.isEmpty() || !FQueryMain->Active())
        return false;
    const bool found = FQueryMain->Locate(fields, QVariant::fromValue(AId));
    // Done for a failed search too, so that the grid shows the record the query really stands on.
    SyncGridRow();
    return found;
}

// A null or empty value returns false before the query is touched, so the current row stays.
bool TfRE_formaBazyProsta::LocateByFields(const QString& AFields, const QVariant& AValues)
{
    if (AValues.isNull() || AValues.toString().isEmpty() || !FQueryMain->Active())
        return false;
    const bool found = FQueryMain->Locate(AFields, AValues);
    SyncGridRow();
    return found;
}

TvhTransaction* TfRE_formaBazyProsta::GetTransakcja() const
{
    // Null when the query has no transaction or one of another class; callers have to check.
    return dynamic_cast<TvhTransaction*>(FQueryMain->Transaction());
}

// The grid asks this through OnAcceptColumn; as it stands here, no column is refused.
bool TfRE_formaBazyProsta::AkceptujKolumne(QObject*, const QString&) { return true; }

void TfRE_formaBazyProsta::ZmienMiesiac(int32_t, int32_t, int32_t) {}

void TfRE_formaBazyProsta::ZmienRok(int32_t, const QString&) {}

void TfRE_formaBazyProsta::FormularzClick() {}

void TfRE_formaBazyProsta::PodajFlageOpcji(bool& AFlaga) { AFlaga = true; }

// Leaves AEnable as the manager passed it, so the manager's own default decides.
void TfRE_formaBazyProsta::WlaczTabeleZaawansowana(QObject*, bool&) {}

void TfRE_formaBazyProsta::FiltrAnulowany() {}

// Prepared but kept off the screen; ShowModalWindow can run it later.
void TfRE_formaBazyProsta::McreateModal(bool Dictionary)
{
    Mcreate(Dictionary);
    hide();
}

void TfRE_formaBazyProsta::mCreateWhereSlownik(bool Dictionary, const QString& aWhere)
{
    SetWhereSlownik(aWhere);
    Mcreate(Dictionary);
}

// The type and the closed-query flag go in before Mcreate. The button changes come last, on top of
// what UstawPrzyciski arranged during the set-up.
void TfRE_formaBazyProsta::CreateBrowseSearch(bool Dictionary)
{
    FTypOkna = toBrowseSearch;
    FNotOpenQuery = true;
    Mcreate(Dictionary);
    setWindowFlags((windowFlags() & ~(Qt::WindowMinMaxButtonsHint)) | Qt::WindowSystemMenuHint);
    hide();
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    UstawTrybBrowseSearch();
}

// Adding is switched off in either case. A dictionary keeps its own choose and cancel buttons, so
// only other windows get the plain "Zamknij".
void TfRE_formaBazyProsta::UstawTrybBrowseSearch()
{
    AD_Dodaj->setEnabled(false);
    if (FStanOkna == soSlownik)
        return;
    AZ_ZamknijRezygnuj->setText(QStringLiteral("Zamknij"));
    AZ_ZamknijRezygnuj->setVisible(true);
    AZ_ZamknijRezygnuj->setEnabled(true);
    // An empty key sequence takes the shortcut away, so no key triggers this action.
    AZ_ZamknijRezygnuj->setShortcut(QKeySequence());
    AZ_Zamknij->setVisible(false);
    AZ_Zamknij->setEnabled(false);
    UstawSB_Zamknij(AZ_ZamknijRezygnuj);
}

// Pairs with OpenData. The id has to be read before the query closes: standing on id 57,
// CloseData(true) keeps 57 and OpenData(true) looks it up again. With no current row an empty
// value is kept and nothing is restored. CloseData(false) leaves the previously kept value alone.
void TfRE_formaBazyProsta::CloseData(bool AStorePosition)
{
    if (AStorePosition)
        FParmBeforeClosePos = JestAktualnyWiersz() ? FQueryMain->IdValue() : QVariant();
    FQueryMain->vhClose(QString());
    FModel->Reset();
}

void TfRE_formaBazyProsta::OpenData(bool ARestorePosition)
{
    {
        Global::TKlepsydraScope klepsydra;
        FQueryMain->vhOpen(QString());
    }
    const bool restore = ARestorePosition && !FParmBeforeClosePos.isNull()
                         && !FParmBeforeClosePos.toString().isEmpty();
    if (restore) {
        // Linked controls stay still during the search. The guard switches them on again when this
        // block ends, also when Locate throws, and so before the model is reset.
        FQueryMain->DisableControls();
        const TFinally enable([this] { FQueryMain->EnableControls(); });
        // The result is not needed: if the row has gone, SyncGridRow below selects whatever record
        // the query is on.
        FQueryMain->Locate(FQueryMain->IdColumns(), FParmBeforeClosePos);
    }
    FModel->Reset();
    SyncGridRow();
}

// Shows the list in one of three ways: by a plain Show when IgnoreShow says so, docked, or in an
// MDI frame. The frame is made on the first showing; later calls reuse it and bring it to the
// front.
void TfRE_formaBazyProsta::ShowMdiWindow()
{
    if (IgnoreShow()) {
        Show();
        return;
    }
    QMdiArea* area = Okna::ObszarMDI();
    // A docked list is no window of its own: shown again, it stays where it is docked.
    const bool nowaRamka = area != nullptr && MdiSubWindow() == nullptr && isWindow();
    if (nowaRamka) {
        QMdiSubWindow* sub = area->addSubWindow(this);
        // Only a normal list goes with its closing; the sub-window lets go of any other one.
        sub->setAttribute(Qt::WA_DeleteOnClose, FStanOkna == soNormal);
        // The list's own endings (its "Zamknij", Esc, a close of the form itself) end in done(), which hides only
        // the form: its frame goes with it, or it would stay on screen grey and empty.
        connect(this, &QDialog::finished, sub, [sub] { sub->close(); });
        // Watches for the active bit going from set to unset, so other state changes, such as
        // maximizing an active frame, do not count as leaving the window. FormActivate undoes the
        // pause made here.
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                    if (oldState.testFlag(Qt::WindowActive) && !newState.testFlag(Qt::WindowActive))
                        FormDeactivate();
                });
    }
    // Docked, the window goes with its closing as the sub-window would have made it; a list that may not dock
    // stays an MDI child.
    if (Okna::DockingOn() && CanDock() && Okna::PokazDokowane(this)) {
        setAttribute(Qt::WA_DeleteOnClose, FStanOkna == soNormal);
        return;
    }
    // Fires about 50 ms later from the event loop, normally when the showing below is over, and
    // clears a minimized or maximized state.
    FTimerWndState->start();
    // Asked for again, since a window shown a second time already has its frame and skipped the
    // block above.
    QMdiSubWindow* sub = MdiSubWindow();
    if (sub)
        sub->show();
    // Needed besides the frame: done() hides the form itself, and showing only the frame would
    // bring it back empty.
    show();
    // Comes after the showing because both methods give up while the grid is invisible. Only a new
    // frame is sized, so a list shown again keeps the size it has.
    if (sub && nowaRamka && MaZapisanyRozmiar())
        UlozZapisanaRamke(sub);
    else if (sub && nowaRamka)
        DopasujRamkeDoKolumn(sub);
    // Showing an open window brings it to the front as the active one.
    if (sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
}

// Widens the frame by what the grid lacks, within the MDI area, and moves it so that it fits. A
// 600x400 frame at x = 100 lacking 250 in width wants 850x400; in an 800x600 area it gets 800x400
// and moves to x = 0.
void TfRE_formaBazyProsta::DopasujRamkeDoKolumn(QMdiSubWindow* ASub)
{
    QMdiArea* area = ASub->mdiArea();
    // A list showing another grid in its place sizes itself.
    if (area == nullptr || !FDBGrid->isVisible())
        return;
    // The frame's layout places the grids now, so that what lies around them is known.
    ASub->layout()->activate();
    layout()->activate();
    const QSize miejsce = area->viewport()->size();
    // The area's limit is applied last, so it wins even over the present size. This keeps the
    // upper bounds of the clamps below at 0 or more, which std::clamp requires.
    const QSize rozmiar = (ASub->size() + BrakMiejscaKolumn()).expandedTo(ASub->size()).boundedTo(miejsce);
    const QPoint polozenie(std::clamp(ASub->x(), 0, miejsce.width() - rozmiar.width()),
                           std::clamp(ASub->y(), 0, miejsce.height() - rozmiar.height()));
    ASub->setGeometry(QRect(polozenie, rozmiar));
    // Both layouts run again so that PoDopasowaniuRamki sees the final sizes.
    ASub->layout()->activate();
    layout()->activate();
    PoDopasowaniuRamki();
    // Records which of the two sizing rules applied, so DopasujRamkePoWczytaniu can repeat the
    // same one.
    FRamkaDopasowana = true;
}

// Respects a remembered size: the frame grows only by the space reported as indispensable and
// never shrinks, even if it is larger than the area.
void TfRE_formaBazyProsta::UlozZapisanaRamke(QMdiSubWindow* ASub)
{
    QMdiArea* area = ASub->mdiArea();
    if (area == nullptr || !FDBGrid->isVisible())
        return;
    ASub->layout()->activate();
    layout()->activate();
    // Negative values mean spare room and become 0: (-30, 12) turns into (0, 12). When both are 0
    // the remembered geometry is not touched.
    const QSize brak = BrakMiejscaNiezbednego().expandedTo(QSize(0, 0));
    if (!brak.isNull()) {
        const QSize miejsce = area->viewport()->size();
        // A 900x500 frame lacking 150 in height, in an 800x600 area, would be 900x650; the limit
        // makes it 800x600 and the outer expandedTo restores the width, giving 900x600.
        const QSize rozmiar = ASub->size().expandedTo((ASub->size() + brak).boundedTo(miejsce));
        // The frame may be wider than the area here, which makes the upper bound negative (800 -
        // 900 = -100). std::clamp must not be given such bounds; min followed by max yields 0.
        const QPoint polozenie(std::max(0, std::min(ASub->x(), miejsce.width() - rozmiar.width())),
                               std::max(0, std::min(ASub->y(), miejsce.height() - rozmiar.height())));
        ASub->setGeometry(QRect(polozenie, rozmiar));
        ASub->layout()->activate();
        layout()->activate();
    }
    PoDopasowaniuRamki();
    FRamkaZapisana = true;
}

// Repeats the sizing used at the showing. Without an MDI frame, or before either rule has run,
// nothing happens.
void TfRE_formaBazyProsta::DopasujRamkePoWczytaniu()
{
    if (MdiSubWindow() == nullptr)
        return;
    if (FRamkaDopasowana)
        DopasujRamkeDoKolumn(MdiSubWindow());
    else if (FRamkaZapisana)
        UlozZapisanaRamke(MdiSubWindow());
}

QSize TfRE_formaBazyProsta::BrakMiejscaKolumn() const { return BrakMiejscaSiatki(*FDBGrid); }

// Each direction is taken by itself: a grid of 500x400 that needs 700x300 lacks 200x0, so spare
// height never makes up for missing width.
QSize TfRE_formaBazyProsta::BrakMiejscaSiatki(const QTableView& AGrid)
{
    return (RozmiarSiatki(AGrid) - AGrid.size()).expandedTo(QSize(0, 0));
}

// The size at which the columns and up to 20 rows fit without scrolling. With 50 rows of 20, a
// title row of 24, a border of 1 and a scroll bar of 17 the height is 24 + 400 + 2 + 17 = 443.
// Room for a scroll bar is reserved in both directions, whether or not one is showing.
QSize TfRE_formaBazyProsta::RozmiarSiatki(const QTableView& AGrid)
{
    constexpr int Wiersze = 20;
    const QHeaderView* tytuly = AGrid.horizontalHeader();
    const QHeaderView* wskaznik = AGrid.verticalHeader();
    const int ramkaSiatki = 2 * AGrid.frameWidth();
    const int pasek = AGrid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &AGrid);
    // A grid without a model counts as having no rows.
    const int wiersze = std::min(AGrid.model() != nullptr ? AGrid.model()->rowCount() : 0, Wiersze);
    return {(wskaznik->isVisible() ? wskaznik->width() : 0) + tytuly->length() + ramkaSiatki + pasek,
            tytuly->height() + wiersze * wskaznik->defaultSectionSize() + ramkaSiatki + pasek};
}

void TfRE_formaBazyProsta::TimerWndStateTimer()
{
    FTimerWndState->stop();
    // Inside an MDI area the frame carries the window state, so it is changed there and not on the
    // form.
    QWidget* window = MdiSubWindow() != nullptr ? static_cast<QWidget*>(MdiSubWindow()) : this;
    window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void TfRE_formaBazyProsta::FormShow()
{
    TfRE_formaPozycjaRozmiary::FormShow();
    // A window can be shown and closed repeatedly; without this reset FormClose would skip the
    // second closing.
    FZamknieciePrzetworzone = false;
    ClearFingerSearch();
}

void TfRE_formaBazyProsta::ClearFingerSearch() { FDBGrid->ClearFingerSearchBuffer(); }

void TfRE_formaBazyProsta::FormDeactivate()
{
    // Only an MDI child is paused; a docked or separate window keeps its actions when it loses
    // focus.
    if (MdiSubWindow() != nullptr)
        FKlawisze->WstrzymajAkcje(true);
}

void TfRE_formaBazyProsta::changeEvent(QEvent* event)
{
    // The title is already the new one when this event arrives, so windowTitle() can be passed on
    // directly.
    TfRE_formaPozycjaRozmiary::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && FWndControlObject != nullptr)
        FWndControlObject->ZmianaTytulu(this, windowTitle());
}

void TfRE_formaBazyProsta::McreateGoTo(const QString& goto_ID_where, int32_t goto_ID, bool Dictionary)
{
    UtworzGoTo(goto_ID_where, goto_ID, Dictionary, false);
}

void TfRE_formaBazyProsta::McreateModalGoTo(const QString& goto_ID_where, int32_t goto_ID, bool Dictionary)
{
    // Set before the shared method, because Mcreate runs inside it.
    FTypOkna = toBrowseSearch;
    UtworzGoTo(goto_ID_where, goto_ID, Dictionary, true);
}

// Opens the list on a chosen row. goto_ID_where does the selecting; goto_ID is only handed to
// BeforeGoToOpen. FGoToIDInProgress is true through the set-up and the opening, so code called in
// between can tell this case apart.
void TfRE_formaBazyProsta::UtworzGoTo(const QString& goto_ID_where, int32_t goto_ID, bool Dictionary, bool Modal)
{
    FGoToIDWhere = goto_ID_where;
    FGoToIDInProgress = true;
    FNotOpenQuery = true;
    if (Modal)
        McreateModal(Dictionary);
    else
        Mcreate(Dictionary);
    TvhQuery& query = *FQueryMain;
    query.vhClose(QString());
    // The other conditions are emptied so that no filter, month or active-only setting can hide
    // the wanted row.
    query.SetSqlWhereProg2(QString());
    query.SetSqlWhereProg3(QString());
    query.SetSqlWhereMscWystDok(QString());
    query.SetSqlWhereJoinMaker(QString());
    query.SetSqlWhereProgColActive(QString());
    query.SetSqlWhereUser(QString());
    query.SetSqlWhereFilter(QString());
    query.SetSqlWhereProg(goto_ID_where);
    BeforeGoToOpen(goto_ID);
    query.vhOpen(QString());
    FGoToIDInProgress = false;
}

// Called with the conditions in place and the query still closed, which makes it the last point at
// which the statement can be changed.
void TfRE_formaBazyProsta::BeforeGoToOpen(int32_t) {}

void TfRE_formaBazyProsta::FormActivate()
{
    TfRE_formaPozycjaRozmiary::FormActivate();
    FKlawisze->WstrzymajAkcje(false);
    if (FWndControlObject != nullptr)
        FWndControlObject->Aktywacja(this);
    if (!FKorektaKomp) {
        // One layout pass of the grid's panel once the window is on screen.
        FKorektaKomp = true;
        FP_Browse->resize(FP_Browse->width() + 1, FP_Browse->height());
        FP_Browse->resize(FP_Browse->width() - 1, FP_Browse->height());
    }
    FP_przyciski->ArrangeMenu();
    // The first activation only sets the flag, so a list that has just been created is not
    // refreshed at once. Later ones refresh unless FWylaczRefreshOnActivate or the configuration
    // forbids it; without a configuration they do refresh.
    if (!FPominietoRefreshOnStart)
        FPominietoRefreshOnStart = true;
    else if (!FWylaczRefreshOnActivate && (Konfig == nullptr || Konfig->OdswiezajPrzyPrzalaczaniuOkienka()))
        UruchomAkcje(AS_Refresh);
    // Can only switch the action off. One disabled elsewhere, as by WylaczAkcjeListy, is not
    // brought back by having the right.
    if (AS_UstalFiltr->isEnabled())
        AS_UstalFiltr->setEnabled(SprawdzPrawo(60850, 0, false));
    if (BrowseHooks.ScalMenuOkna)
        BrowseHooks.ScalMenuOkna(this, FMM_Okno);
    FEdycja->Aktywacja();
    if (FCxGridWinMgr->ShowDBcxGridMainOnActivate())
        FCxGridWinMgr->MakeShowDBcxGridMainOnActivate();
    if (FPopupMenuReorder)
        FPopupMenuReorder->UstawMenu(FPM_main, FMM_Okno, WindowId());
}

void TfRE_formaBazyProsta::UruchomHook(const std::function<void(TfRE_formaBazyProsta*)>& AHook)
{
    // Calling an empty std::function throws, so a hook nobody has set is passed over.
    if (AHook)
        AHook(this);
}

// The state is set first, so Mcreate(false) does not turn it into soNormal, and the query is
// marked to stay closed.
void TfRE_formaBazyProsta::CreateFilter()
{
    FStanOkna = soFiltr;
    FNotOpenQuery = true;
    Mcreate(false);
    hide();
}

// Keeps the record number across the model reset and returns to it. 0 stands for no record and is
// not restored.
void TfRE_formaBazyProsta::RefreshGrid()
{
    const int row = FQueryMain->Active() ? FQueryMain->RecNo() : 0;
    FModel->Reset();
    if (FQueryMain->Active() && row > 0)
        FQueryMain->SetRecNo(row);
    SyncGridRow();
}

void TfRE_formaBazyProsta::SyncGridRow()
{
    if (!FQueryMain->Active() || FQueryMain->IsEmpty())
        return;
    // Locating a row may have fetched rows the list does not show yet.
    FModel->FollowFetched();
    // Record numbers start at 1 and model rows at 0: record 5 is row 4.
    const QModelIndex index = FModel->index(FQueryMain->RecNo() - 1, 0);
    // The query already stands on this record, so the selection model's listeners are not told of
    // a change that would send them back to it.
    const QSignalBlocker blocker(FDBGrid->selectionModel());
    FDBGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                          | QItemSelectionModel::Rows);
}

int TfRE_formaBazyProsta::ShowModalWindow(bool CloseWithEsc)
{
    hide();
    // The close button becomes a plain close, with Esc when asked.
    AZ_ZamknijRezygnuj->setText(QStringLiteral("Zamknij"));
    AZ_ZamknijRezygnuj->setVisible(true);
    AZ_ZamknijRezygnuj->setEnabled(true);
    AZ_ZamknijRezygnuj->setShortcut(CloseWithEsc ? QKeySequence(Qt::Key_Escape) : QKeySequence());
    AZ_Zamknij->setVisible(false);
    AZ_Zamknij->setEnabled(false);
    UstawSB_Zamknij(AZ_ZamknijRezygnuj);
    // Only the minimized state is removed; a maximized window runs maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    // Esc closes the window for this one run; the setting is taken back as soon as the run ends.
    FKlawisze->SetEscZamyka(CloseWithEsc);
    const int result = ShowModal();
    FKlawisze->SetEscZamyka(false);
    AktualizujAkcjeSlownika();
    return result;
}

bool TfRE_formaBazyProsta::GoToId(int32_t AId)
{
    const QString& fields = FSlownik->QueryFields();
    if (AId <= 0 || fields.isEmpty())
        return false;
    // A closed query is opened here, and the model has to be reset before the search so that the
    // grid knows the new rows.
    if (!FQueryMain->Active()) {
        FQueryMain->vhOpen(QString());
        FModel->Reset();
    }
    const bool found = FQueryMain->Locate(fields, AId);
    SyncGridRow();
    return found;
}

void TfRE_formaBazyProsta::closeEvent(QCloseEvent* event)
{
    // The edit window is asked first: if it does not close, the list stays open as well and
    // FLastCloseAction says caNone.
    if (!FEdycja->ZamknijOknaEd()) {
        FLastCloseAction = caNone;
        event->ignore();
        return;
    }
    if (FPopupMenuReorder)
        FPopupMenuReorder->ZwolnijZapytania();
    TfRE_formaPozycjaRozmiary::closeEvent(event);
    // FLastCloseAction tells callers what became of the window. In an MDI area the delete-on-close
    // attribute sits on the frame, so it is read from there.
    if (!event->isAccepted())
        FLastCloseAction = caNone;
    else if ((MdiSubWindow() != nullptr ? static_cast<QWidget*>(MdiSubWindow()) : this)->testAttribute(Qt::WA_DeleteOnClose))
        FLastCloseAction = caFree;
    else
        FLastCloseAction = caHide;
}

// One ending may arrive here by more than one route, such as the finished signal and a close
// event. The flag lets the first through and blocks the rest until FormShow clears it.
void TfRE_formaBazyProsta::FormClose()
{
    if (FZamknieciePrzetworzone)
        return;
    FZamknieciePrzetworzone = true;
    TfRE_formaPozycjaRozmiary::FormClose();
}

void TfRE_formaBazyProsta::reject()
{
    // An ending without a choice counts as a cancel, while a result already set is kept. It has to
    // be set before done(), whose finished signal runs the closing code.
    if (FSlownik->DictionaryResult() == drNone)
        FSlownik->SetDictionaryResult(drCancel);
    done(mrCancel);
}

void TfRE_formaBazyProsta::Odswiez()
{
    // No refresh while an edit window is active or refreshing is disabled; a query that is closed
    // or has no id columns is left alone too.
    if (FRefreshDisabled || EditWindowActive() || FQueryMain->IdColumns().isEmpty() || !FQueryMain->Active())
        return;
    FQueryMain->vhRefresh(QString());
    RefreshGrid();
}

// The settings, marks, printing and list tools are the parts' work; the window keeps the names its descendants
// and callers use.

bool TfRE_formaBazyProsta::event(QEvent* event)
{
    // The base class handles the event first and its answer is returned unchanged; the settings
    // part only reacts afterwards.
    const bool handled = TfRE_formaPozycjaRozmiary::event(event);
    if (event->type() == WMRefreshGridLookType)
        FUstawienia->OdswiezZapisPrzyWyjsciu();
    return handled;
}

void TfRE_formaBazyProsta::LoadWindowSettings()
{
    // The base class's loading is passed in as a function, so the settings part can place it
    // within its own steps. Saving works the same way.
    FUstawienia->Wczytaj([this] { TfRE_formaPozycjaRozmiary::LoadWindowSettings(); });
}

void TfRE_formaBazyProsta::SaveWindowSettings()
{
    FUstawienia->Zapisz([this] { TfRE_formaPozycjaRozmiary::SaveWindowSettings(); });
}

void TfRE_formaBazyProsta::SetMaksymalizuj(bool Value)
{
    TfRE_formaPozycjaRozmiary::SetMaksymalizuj(Value);
    // The menu's check mark follows the value, also when code and not the user changes it.
    AW_ShowNaMaksa->setChecked(Value);
}

bool TfRE_formaBazyProsta::SaveDBGridSortPossible(const QTableView* ADBGrid)
{
    return TBrowseUstawienia::SaveDBGridSortPossible(ADBGrid);
}

bool TfRE_formaBazyProsta::LoadDBGridSortPossible(const QTableView* ADBGrid)
{
    return TBrowseUstawienia::LoadDBGridSortPossible(ADBGrid);
}

void TfRE_formaBazyProsta::PrepareMark(TvhQuery* AQuery, const QString& MarkColumnName)
{
    // The grid serves as the focus control here; PrepareMarkFocus lets the caller name another.
    FZaznaczanie->PrepareMark(AQuery, FDBGrid, MarkColumnName);
}

void TfRE_formaBazyProsta::PrepareMarkFocus(TvhQuery* AQuery, QWidget* AFocusControlActive,
                                            const QString& MarkColumnName)
{
    FZaznaczanie->PrepareMark(AQuery, AFocusControlActive, MarkColumnName);
}

void TfRE_formaBazyProsta::UnPrepareMark() { FZaznaczanie->UnPrepareMark(); }

TvhQuery* TfRE_formaBazyProsta::MarkQuery() const { return FZaznaczanie->MarkQuery(); }

void TfRE_formaBazyProsta::SetMultiSelectDictionary(bool Value) { FZaznaczanie->SetMultiSelectDictionary(Value); }

bool TfRE_formaBazyProsta::MultiSelectDictionary() const { return FZaznaczanie->MultiSelectDictionary(); }

void TfRE_formaBazyProsta::AfterMarkChange(QObject*) {}

biblStr::TSelectFromListType TfRE_formaBazyProsta::QMainGetDefSelection() const
{
    return FZaznaczanie->QMainGetDefSelection();
}

int32_t TfRE_formaBazyProsta::QMainIloscDoPentli() { return FZaznaczanie->QMainIloscDoPentli(); }

bool TfRE_formaBazyProsta::QMainPierwszyPentla(bool aWgKolZaz)
{
    return FZaznaczanie->QMainPierwszyPentla(aWgKolZaz);
}

bool TfRE_formaBazyProsta::QMainNastepnyPentla(bool aWgKolZaz)
{
    return FZaznaczanie->QMainNastepnyPentla(aWgKolZaz);
}

QMenu* TfRE_formaBazyProsta::DR_main() const { return FDrukowanie->Menu(); }

void TfRE_formaBazyProsta::DrukujExecute() { FDrukowanie->Drukuj(); }

// Goes by the DrukDef hook, whatever the name suggests, and does nothing while that hook is unset.
void TfRE_formaBazyProsta::CreatePMFiltr() { UruchomHook(BrowseHooks.DrukDef); }

void TfRE_formaBazyProsta::PrintRBReportsF3F5F8(Global::Tklawisz) {}

void TfRE_formaBazyProsta::SetForceNotPrintRBReportsF3F5F8(bool Value)
{
    FDrukowanie->SetForceNotPrintRBReportsF3F5F8(Value);
}

bool TfRE_formaBazyProsta::DrukujFormularzeAutomatycznie() const { return FDrukowanie->DrukujFormularzeAutomatycznie(); }

// Used by CreateDictionary for a cached dictionary. Sorting by a title click bypasses the AS_Sort
// action, so it has to be switched off separately.
void TfRE_formaBazyProsta::WylaczAkcjeListy()
{
    for (QAction* action : {AS_Sort, AS_UstalFiltr, AS_Zlicz, AD_DrukDef})
        action->setEnabled(false);
    FDBGrid->TitleClickSortEnabled = false;
}

void TfRE_formaBazyProsta::RunSort() { FNarzedzia->RunSort(); }

TfRE_sort* TfRE_formaBazyProsta::SortDialog() const { return FNarzedzia->SortDialog(); }

void TfRE_formaBazyProsta::RunZlicz() { FNarzedzia->RunZlicz(); }

TfRE_Zlicz* TfRE_formaBazyProsta::ZliczDialog() const { return FNarzedzia->ZliczDialog(); }

void TfRE_formaBazyProsta::EnableFiltrColActive(const QString& AColActivePrefix, const QString& AColActiveName)
{
    FNarzedzia->EnableFiltrColActive(AColActivePrefix, AColActiveName);
}

// Only creates the sum bar; Mcreate makes it visible with a separate call to Pokaz(true).
void TfRE_formaBazyProsta::CreatePodsumowanie() { FPodsumowanie->Utworz(); }

TSummary* TfRE_formaBazyProsta::Summary() const { return FPodsumowanie->Summary(); }
