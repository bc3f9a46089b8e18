/*
 * Keeps a details panel in step with the current row of a list. A row change hides the shown
 * values and restarts a timer; when it fires, a second query takes the main query's parameter
 * values and the row's id, opens, and the values appear again. SetJoinTable has to build that
 * query first, and it also makes AW_KolumnySzczeg visible, without which row changes are ignored.
 * FInTimer and FWindowInCloseProcess hold back changes caused by the row's own refresh or by
 * closing. The captions of tabs the user hides pass through FTabsInSzczeg to the settings.
 */
#include "windows/info/fRE_FORMABAZYINFOSZCZEG.h"

#include "controls/buttons/vhStyle.h"
#include "controls/buttons/xptheme.h"
#include "controls/grids/KrDBGrid.h"
#include "controls/pages/vhXPageControl.h"
#include "database/joinMaker.h"
#include "database/vhQuery.h"
#include "foundation/forms/WindowRights.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/DataSource.h"
#include "platform/data/Params.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"
#include "windows/dialogs/CzytajCos.h"
#include "windows/grids/vhCxGridWindowMenager.h"
#include "windows/info/DBfieldsInfo.h"
#include "windows/info/QueryFieldsWnd.h"
#include "windows/info/propSaverFBPInfoScz.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>

TfRE_FORMABAZYINFOSZCZEG::TfRE_FORMABAZYINFOSZCZEG(QWidget* AOwner)
    : TfRE_FORMABAZYINFO(AOwner), FQDetails(std::make_unique<TvhQuery>())
{
    FPC_dodinfo = new TvhXPageControl(P_dodInfo());
    FPC_dodinfo->setObjectName(QStringLiteral("PC_dodinfo"));
    FPC_dodinfo->setTabPosition(Txptheme::ThemesEnabled() ? QTabWidget::North : QTabWidget::South);
    P_dodInfo()->layout()->addWidget(FPC_dodinfo);
    FTS_details = new QWidget;
    FTS_details->setObjectName(QStringLiteral("TS_details"));
    auto* layout = new QVBoxLayout(FTS_details);
    layout->setContentsMargins(0, 0, 0, 3);
    FDBFI_details = new TDBfieldsInfo(FTS_details);
    FDBFI_details->setObjectName(QStringLiteral("DBFI_details"));
    layout->addWidget(FDBFI_details);
    FPC_dodinfo->addTab(FTS_details, QStringLiteral("Szczegóły"));
    FDS_details = new TDataSource(this);
    FDS_details->SetDataSet(FQDetails.get());
    FDBFI_details->SetDataSource(FDS_details);
    FDBFI_details->OnAcceptField = [this](const QString& FieldName, bool& Accept) {
        Accept = AkceptujKolumne(FDBFI_details, FieldName);
    };
    FDBFI_details->SetDisplayQueryFieldsBtn(false);
    // AW_KolumnySzczeg is the gate: while it is hidden, as before SetJoinTable, a double click
    // does nothing.
    FDBFI_details->OnDblClick = [this] {
        if (AW_KolumnySzczeg->isVisible() && AW_KolumnySzczeg->isEnabled())
            KolumnySzczeg();
    };
    FTdetails = new QTimer(this);
    FTdetails->setObjectName(QStringLiteral("Tdetails"));
    FTdetails->setInterval(500);
    FTdetails->setSingleShot(true);
    connect(FTdetails, &QTimer::timeout, this, [this] { TdetailsTimer(); });
    DS_main()->OnDataChange = [this](TDataSource*, TField*) { DS_mainDataChange(); };
    AW_KolumnyDisp->setText(QStringLiteral("Kolumny w tabeli"));
    AW_KolumnySzczeg = new QAction(QStringLiteral("Kolumny w szczegółach"), this);
    AW_KolumnySzczeg->setObjectName(QStringLiteral("AW_KolumnySzczeg"));
    AW_KolumnySzczeg->setVisible(false);
    connect(AW_KolumnySzczeg, &QAction::triggered, this, [this] { KolumnySzczeg(); });
    AW_ZakladkiSzczeg = new QAction(QStringLiteral("Zakładki w szczegółach"), this);
    AW_ZakladkiSzczeg->setObjectName(QStringLiteral("AW_ZakladkiSzczeg"));
    connect(AW_ZakladkiSzczeg, &QAction::triggered, this, [this] { ZakladkiSzczeg(); });
    AW_DopasujSzczegoly = new QAction(QStringLiteral("Dopasuj szczegóły"), this);
    AW_DopasujSzczegoly->setObjectName(QStringLiteral("AW_DopasujSzczegoly"));
    connect(AW_DopasujSzczegoly, &QAction::triggered, this, [this] { FitDetails(); });
    // insertAction puts the new item before AW_KolumnyDisp, or at the end when that action is not
    // in the submenu.
    for (QMenu* menu : {PM_main(), MM_Okno()})
        for (QAction* action : menu->actions())
            if (action->menu() != nullptr && action->text() == QStringLiteral("Widok"))
                action->menu()->insertAction(AW_KolumnyDisp, AW_KolumnySzczeg);
    PM_dodInfo()->addSeparator()->setObjectName(QStringLiteral("N1"));
    PM_dodInfo()->addActions({AW_KolumnySzczeg, AW_DopasujSzczegoly, AW_ZakladkiSzczeg});
    // TdetailsTimer loads nothing while the panel is hidden, so bringing it back at either place
    // has to ask for the current row.
    connect(AW_SzczLewa, &QAction::triggered, this, [this] { StartDetailsTimer(); });
    connect(AW_SzczDol, &QAction::triggered, this, [this] { StartDetailsTimer(); });
    // Details load only while their tab is the current one, so returning to it needs a new load.
    connect(FPC_dodinfo, &QTabWidget::currentChanged, this, [this] {
        if (QueryMain()->Active())
            StartDetailsTimer();
    });
}

void TfRE_FORMABAZYINFOSZCZEG::LoadWindowSettings()
{
    // The saver is exchanged before the base loads the settings, so that the details columns, tab
    // index and hidden tabs are read too. A later call finds the right type and keeps it.
    if (qobject_cast<TpropSaverFBPInfoScz*>(FPropSaver) == nullptr) {
        delete FPropSaver;
        FPropSaver = new TpropSaverFBPInfoScz(this);
        FPropSaver->SavedClass = this;
    }
    TfRE_FORMABAZYINFO::LoadWindowSettings();
    // Hiding AW_KolumnySzczeg does more than clear a menu item: DS_mainDataChange tests its
    // visibility and then leaves the timer alone.
    if (HideDetails) {
        for (QAction* action : {AW_SzczLewa, AW_SzczDol, AW_SzczHide, AW_DodInfo, AW_KolumnySzczeg})
            action->setVisible(false);
    }
}

TfRE_FORMABAZYINFOSZCZEG::~TfRE_FORMABAZYINFOSZCZEG()
{
    // The handler captures this, so it is dropped before the members it uses are destroyed.
    DS_main()->OnDataChange = nullptr;
    FQDetails->Close();
}

// Each condition gets its own brackets and the whole another pair, so an "or" inside cannot reach
// the condition added after it. With "a = 1" and "b = 2" the result is "((a = 1) and (b = 2)) and
// "; with only the second, "((b = 2)) and "; with neither, an empty string.
QString TfRE_FORMABAZYINFOSZCZEG::DetailsWherePrefix() const
{
    const TvhQuery& query = *QueryMain();
    QString result;
    if (!query.SqlWhereProg().isEmpty())
        result = u'(' + query.SqlWhereProg() + u')';
    if (!query.SqlWhereUser().isEmpty())
        result += (result.isEmpty() ? QStringLiteral("(") : QStringLiteral(" and (")) + query.SqlWhereUser() + u')';
    return result.isEmpty() ? result : u'(' + result + QStringLiteral(") and ");
}

TJoinMaker* TfRE_FORMABAZYINFOSZCZEG::GetDetailsJoinMaker()
{
    // Null when the window has no join maker. PrzygotujSzczegoly uses the result directly, so the
    // join tree must be set before it runs.
    TJoinMaker* maker = WndJoinMaker();
    if (maker != nullptr)
        maker->IsDetails = true;
    return maker;
}

void TfRE_FORMABAZYINFOSZCZEG::PrzygotujSzczegoly()
{
    // Closed first, because the database, transaction and columns are all set anew below. Nothing
    // here opens it again; that is left to the timer.
    FQDetails->Close();
    // The details read where the list reads: a list of the system database keeps its transaction there.
    FQDetails->SetDatabase(QueryMain()->Database());
    FQDetails->SetTransaction(QueryMain()->Transaction());
    GetDetailsJoinMaker()->PrepareQuery(FSzczegColumns, *FQDetails, true, false, QString());
    FDBFI_details->SetVisibleFields(GetDetailsJoinMaker()->SelectedToFields(FSzczegColumns));
}

// The base call comes first because the steps below need the join maker and its master table.
// AMaster is moved into it and must not be used afterwards.
void TfRE_FORMABAZYINFOSZCZEG::SetJoinTable(std::unique_ptr<TJoinTable> AMaster)
{
    TfRE_FORMABAZYINFO::SetJoinTable(std::move(AMaster));
    // Set before the query is prepared, so that the preparation below already works with this
    // value.
    WndJoinMaker()->UzywajNazwytabeli = FJoinMakerZNaglowkamiTabel;
    PrzygotujSzczegoly();
    const QString id = QueryMain()->IdColumns();
    // With id column "ID" and table prefix "T" the added condition is "(T.ID = :ID)";
    // TdetailsTimer looks the parameter up by that column name. The main conditions are copied as
    // they stand at this call, and later loads renew only parameter values.
    FQDetails->SetSqlWhereProg(DetailsWherePrefix() + u'(' + GetDetailsJoinMaker()->MasterJoinTable()->TablePrefix
                               + u'.' + id + QStringLiteral(" = :") + id + u')');
    AW_KolumnySzczeg->setVisible(true);
}

// Restarting the timer merges quick row changes into one load: changes at 0, 200 and 400 ms lead
// to a single load at about 900 ms. The FInTimer test matters because the timer's own row refresh
// may change the data, and without it that would start the timer again.
void TfRE_FORMABAZYINFOSZCZEG::DS_mainDataChange()
{
    if (AW_SzczHide->isChecked() || EditWindowActive() || !AW_KolumnySzczeg->isVisible() || FInTimer
        || FWindowInCloseProcess)
        return;
    FTdetails->stop();
    FTdetails->start();
    FDBFI_details->SetVisibleDataControls(false);
}

// Starts without any test, since TdetailsTimer checks the conditions when it fires. A running
// timer begins its interval again.
void TfRE_FORMABAZYINFOSZCZEG::StartDetailsTimer() { FTdetails->start(); }

bool TfRE_FORMABAZYINFOSZCZEG::CanShowDetails() const { return QueryMain()->Active(); }

// Gives 0 when the main query is not active or its id does not convert to a number. TdetailsTimer
// uses the 64-bit twin instead when fID64 is set.
int32_t TfRE_FORMABAZYINFOSZCZEG::GetDetailsId() const
{
    return CanShowDetails() ? QueryMain()->IdValue().toInt() : 0;
}

int64_t TfRE_FORMABAZYINFOSZCZEG::GetDetailsId64() const
{
    return CanShowDetails() ? QueryMain()->IdValue().toLongLong() : 0;
}

void TfRE_FORMABAZYINFOSZCZEG::TdetailsTimer()
{
    // Matters when the method is called directly: a pending start would otherwise load the same
    // row a second time.
    FTdetails->stop();
    if (AW_SzczHide->isChecked() || EditWindowActive())
        return;
    // Done before the tab test below, so the list's row is refreshed even while another tab is in
    // front.
    if (QueryMain()->NullUpdatableQuery())
        OdswiezWierszNullUpdate();
    // Leaving here keeps the values hidden if a row change hid them; a later tab change or row
    // change asks again.
    if (FPC_dodinfo->currentWidget() != FTS_details || !FPC_dodinfo->isTabVisible(FPC_dodinfo->indexOf(FTS_details))
        || !CanShowDetails() || FQDetails->SqlSelect().isEmpty())
        return;
    try {
        FQDetails->Close();
        // The repeated conditions take the main query's values; the row id goes into its own parameter.
        FQDetails->Params().AssignValues(QueryMain()->Params());
        // The id is written after AssignValues, so a main query parameter of the same name cannot
        // overwrite it. If no parameter bears the id column's name, the first one takes the id;
        // with no parameters nothing is set.
        TParam* id = FQDetails->Params().FindParam(QueryMain()->IdColumns());
        if (id == nullptr && FQDetails->Params().Count() > 0)
            id = &FQDetails->Params().Items(0);
        if (id != nullptr) {
            if (fID64)
                id->SetAsLargeInt(GetDetailsId64());
            else
                id->SetAsInteger(GetDetailsId());
        }
        // Lives until the end of the try block, so it is released also when vhOpen throws.
        Global::TKlepsydraScope klepsydra;
        if (!FQDetails->SqlSelect().isEmpty() && !FQDetails->SqlFrom().isEmpty()) {
            FQDetails->vhOpen(QString());
            FDBFI_details->SetVisibleDataControls(true);
        }
    } catch (...) {
        // The details stay hidden; the list itself is not disturbed.
    }
}

void TfRE_FORMABAZYINFOSZCZEG::OdswiezWierszNullUpdate()
{
    // Keeps DS_mainDataChange quiet while the row is read again and the grid refreshed.
    FInTimer = true;
    // The position must be stored before the refresh, for SetHorScrollPos to bring back at the
    // end.
    DBGrid()->OldHorScrollPos = DBGrid()->horizontalScrollBar()->value();
    try {
        if (!CxGridWinMgr()->IsSearchOnDBcxGridMain()) {
            QueryMain()->ReQueryNullUpdate(Global::F5, 0, QStringLiteral("-m"));
            RefreshGrid();
        }
    } catch (...) {
        // The row keeps what it showed; the details below still follow it.
    }
    // Reached on every path, because the handler above swallows all exceptions; a flag left set
    // would stop the details from following the rows.
    FInTimer = false;
    DBGrid()->SetHorScrollPos();
}

// Without the right the method ends before anything changes. An accepted choice rebuilds the query
// at once, while its rows come later through the timer.
void TfRE_FORMABAZYINFOSZCZEG::KolumnySzczeg()
{
    if (!WindowRights::JestPrawo(PrawoKolumnSzczegolow, 0, true))
        return;
    TfQueryFieldsWnd wybor(this);
    wybor.WndJoinMaker = GetDetailsJoinMaker();
    wybor.SetSelectedColumns(FSzczegColumns);
    wybor.CB_DopasujSzczegoly()->show();
    if (wybor.RunColumnsJoin(nullptr, false, true)) {
        // Kept because PrzygotujSzczegoly reads FSzczegColumns itself, so the new list has to be
        // in place before it is known to work.
        const QString old = FSzczegColumns;
        FSzczegColumns = wybor.FSelectedColumns;
        try {
            PrzygotujSzczegoly();
        } catch (const std::exception& e) {
            // The previous columns come back, and the user learns why the chosen ones did not.
            FSzczegColumns = old;
            PrzygotujSzczegoly();
            BladOk(ExceptionMessage(e), 100);
        }
    }
    // The check box counts even when the column choice was cancelled.
    if (wybor.CB_DopasujSzczegoly()->isChecked())
        FitDetails();
    // The values hide until the timer shows them again, also after a cancelled choice.
    FDBFI_details->SetVisibleDataControls(false);
    StartDetailsTimer();
}

// The grid gets what the details leave over, never less than 1 pixel. With the panel below, a
// splitter 600 high, content 200, surrounding parts 40 and handle 5 give the grid 600 - (200 + 40
// + 5 + 1) = 354. With both bars shown and the last edge at 150, the content counts as 300 and the
// grid gets 254. The other branch does the same with widths.
void TfRE_FORMABAZYINFOSZCZEG::FitDetails()
{
    if (!SPmain()->isVisible() || !P_dodInfo()->isVisible())
        return;
    // With both bars shown the rows cut off at the panel's edge; twice the last edge gives them room.
    const bool obaPaski = FDBFI_details->horizontalScrollBar()->isVisible()
                          && FDBFI_details->verticalScrollBar()->isVisible();
    // The page control's own parts (tab bar, frame, the strip under the details) around the details.
    const QSize obramowanie = FPC_dodinfo->size() - FDBFI_details->size();
    const int uchwyt = SPmain()->handleWidth();
    if (AW_SzczDol->isChecked()) {
        const int tresc = obaPaski ? 2 * FDBFI_details->ContentBottom() : FDBFI_details->widget()->height();
        UstawRozmiarBrowse(Qt::Vertical, std::max(SPmain()->height() - (tresc + obramowanie.height() + uchwyt + 1), 1));
    } else {
        const int tresc = obaPaski ? 2 * FDBFI_details->ContentRight() : FDBFI_details->widget()->width();
        UstawRozmiarBrowse(Qt::Horizontal, std::max(SPmain()->width() - (tresc + obramowanie.width() + uchwyt + 1), 1));
    }
}

// Also records visible pages in FInitVisibleTabs, even when both lists are null, as FormShow uses
// it. With A visible, B recorded but now hidden and C never seen visible, AAll gets A and B, while
// AShown gets A for true and B for false.
void TfRE_FORMABAZYINFOSZCZEG::ListDetailTabs(QStringList* AAll, QStringList* AShown, bool AVisible)
{
    for (int i = 0; i < FPC_dodinfo->count(); ++i) {
        QWidget* page = FPC_dodinfo->widget(i);
        const bool visible = FPC_dodinfo->isTabVisible(i);
        if (!visible && !FInitVisibleTabs.contains(page))
            continue;
        if (!FInitVisibleTabs.contains(page))
            FInitVisibleTabs << page;
        if (AAll != nullptr)
            *AAll << FPC_dodinfo->tabText(i);
        if (AShown != nullptr && visible == AVisible)
            *AShown << FPC_dodinfo->tabText(i);
    }
}

// With recorded tabs A, B and C and captions holding just A, true leaves only A visible, while
// false hides A and leaves B and C as they were. Tabs are matched by caption, so two with the same
// text change together.
void TfRE_FORMABAZYINFOSZCZEG::ShowDetailTabs(const QStringList& ACaptions, bool AShow)
{
    for (QWidget* page : FInitVisibleTabs) {
        const int index = FPC_dodinfo->indexOf(page);
        // A recorded page may no longer be in the page control; indexOf then gives -1.
        if (index < 0)
            continue;
        if (ACaptions.contains(FPC_dodinfo->tabText(index)))
            FPC_dodinfo->setTabVisible(index, AShow);
        else if (AShow)
            FPC_dodinfo->setTabVisible(index, false);
    }
    const int current = FPC_dodinfo->currentIndex();
    if (current >= 0 && FPC_dodinfo->isTabVisible(current))
        return;
    // FInitVisibleTabs follows the order in which pages were first recorded, which can differ from
    // the tab order, so the leftmost visible tab is found by comparing indexes. If none is
    // visible, the current index stays.
    int lowest = -1;
    for (QWidget* page : FInitVisibleTabs) {
        const int index = FPC_dodinfo->indexOf(page);
        if (index >= 0 && FPC_dodinfo->isTabVisible(index) && (lowest < 0 || index < lowest))
            lowest = index;
    }
    if (lowest >= 0)
        FPC_dodinfo->setCurrentIndex(lowest);
}

// Keeps the hidden captions rather than the shown ones, so a tab the saved text does not know
// stays visible when the text is applied.
QString TfRE_FORMABAZYINFOSZCZEG::GetTabsInSzczeg()
{
    QStringList hidden;
    ListDetailTabs(nullptr, &hidden, false);
    TStringList list;
    for (const QString& caption : hidden)
        list.Add(caption);
    FTabsInSzczeg = list.DelimitedText();
    return FTabsInSzczeg;
}

void TfRE_FORMABAZYINFOSZCZEG::ApplyTabsInSzczeg(const QString& AValue)
{
    // The text is kept even if no tabs are recorded yet and ShowDetailTabs has nothing to change;
    // FormShow applies it again after recording them.
    FTabsInSzczeg = AValue;
    TStringList list;
    list.SetDelimitedText(AValue);
    QStringList captions;
    for (int i = 0; i < list.Count(); ++i)
        captions << list.Strings(i);
    ShowDetailTabs(captions, false);
}

void TfRE_FORMABAZYINFOSZCZEG::ZakladkiSzczeg()
{
    QStringList all;
    QStringList shown;
    ListDetailTabs(&all, &shown, true);
    // The list goes in with the tabs now visible and comes back as the choice; a false result
    // leaves the tabs alone.
    if (CzytajListe(QStringLiteral("Wybór zakładek w szczegółach."), all, shown))
        ShowDetailTabs(shown, true);
}

void TfRE_FORMABAZYINFOSZCZEG::InitCxGridWinMgr()
{
    // Done without calling the base method, so the objects and both handlers are all given here.
    CxGridWinMgr()->SetObjects(this, P_Browse(), DBGrid(), QueryMain(), this, P_przyciski(), PM_main(), MM_Okno(),
                               PM_dodInfo());
    CxGridWinMgr()->OnDBcxGridMainDblClick = [this](QObject*) { GridDblClick(); };
    CxGridWinMgr()->OnDBcxGridInsertClick = [this](QObject* Sender) { AfterMarkChange(Sender); };
}

void TfRE_FORMABAZYINFOSZCZEG::Odswiez()
{
    // A refresh asked for during closing is dropped; FormShow lifts the block.
    if (!FWindowInCloseProcess)
        TfRE_FORMABAZYINFO::Odswiez();
}

bool TfRE_FORMABAZYINFOSZCZEG::event(QEvent* event)
{
    const bool handled = TfRE_FORMABAZYINFO::event(event);
    if (event->type() == WMRefreshGridLookType) {
        // The details get an event of their own. sendEvent delivers it before returning, so a
        // local object is enough, and its result does not alter what this method returns.
        QEvent look(WMRefreshGridLookType);
        QCoreApplication::sendEvent(FDBFI_details, &look);
    }
    return handled;
}

void TfRE_FORMABAZYINFOSZCZEG::FormShow()
{
    // Cleared first, since DS_mainDataChange returns at once while it is set, as it is after an
    // earlier FormClose.
    FWindowInCloseProcess = false;
    DS_mainDataChange();
    TfRE_FORMABAZYINFO::FormShow();
    // Pages must be recorded before the saved text hides some of them, or those could not be
    // offered to the user again.
    if (FInitVisibleTabs.isEmpty())
        ListDetailTabs(nullptr, nullptr, true);
    ApplyTabsInSzczeg(FTabsInSzczeg);
    if (StyleIsWin10Look()) {
        // The splitter paints its own Window colour only when it fills its background itself.
        SPmain()->setAutoFillBackground(true);
        QPalette palette = SPmain()->palette();
        palette.setColor(QPalette::Window, QColor(0xE5, 0xE5, 0xE5));
        SPmain()->setPalette(palette);
    }
}

void TfRE_FORMABAZYINFOSZCZEG::FormClose()
{
    // Set before the timer stops and the base closes, so a data change on the way cannot start the
    // timer again.
    FWindowInCloseProcess = true;
    FTdetails->stop();
    TfRE_FORMABAZYINFO::FormClose();
}
