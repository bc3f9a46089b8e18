/*
 * Runs the sort and count dialogs over the window's main query and narrows that query to active
 * rows. Both dialogs are made at first use and kept, so later runs only reload their fields. The
 * active-rows switch works once EnableFiltrColActive has stored its column; FiltrColActiveExecute
 * then builds the condition from it and reopens the query. Two flags limit the start-up steps to
 * one time per window.
 */
#include "windows/browse/BrowseNarzedzia.h"

#include "controls/buttons/vhMenuPanel.h"
#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "database/vhQuery.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "windows/browse/fRE_Zlicz.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/dialogs/fRE_sort.h"
#include "windows/grids/vhCxGridWindowMenager.h"

#include <QAction>

TBrowseNarzedzia::TBrowseNarzedzia(TfRE_formaBazyProsta& AOkno) : FOkno(AOkno) {}

// Defined here, where both dialog types are complete, as the unique_ptr members need to delete
// them.
TBrowseNarzedzia::~TBrowseNarzedzia() = default;

void TBrowseNarzedzia::RunSort()
{
    TvhQuery* query = FOkno.QueryMain();
    if (!query->Active())
        return;
    if (!fRE_sort)
        fRE_sort = std::make_unique<TfRE_sort>(nullptr, FOkno.DBGrid(), query);
    // Fields are loaded before every run, also for a dialog kept from an earlier one.
    fRE_sort->LoadFields();
    fRE_sort->RunSortWnd();
    FOkno.RefreshGrid();
}

void TBrowseNarzedzia::RunZlicz()
{
    TvhQuery* query = FOkno.QueryMain();
    if (!query->Active())
        return;
    // Counting is refused while the advanced grid filters its rows.
    if (FOkno.CxGridWinMgr()->IsDBcxGridMainAndFiltering()) {
        Inf(QStringLiteral("Opcja niedostępna przy włączonym filtrze w tabeli zaawansowanej."), 100);
        return;
    }
    if (!fRE_Zlicz) {
        fRE_Zlicz = std::make_unique<TfRE_Zlicz>();
        fRE_Zlicz->Mcreate(query, FOkno.DBGrid());
        fRE_Zlicz->Load_Fields();
        fRE_Zlicz->SetPropRB_Licz(FOkno.FRB_Licz);
        fRE_Zlicz->SetPropRB_Group(FOkno.FRB_Group);
        fRE_Zlicz->SetPropRB_Zaznacz(FOkno.FRB_Zaznacz);
        fRE_Zlicz->SetPropCB_Oper(FOkno.FCB_Oper);
        fRE_Zlicz->SetPropCB_KolOper(FOkno.FCB_KolOper);
        fRE_Zlicz->SetPropCB_KolOper2(FOkno.FCB_KolOper2);
        fRE_Zlicz->SetPropCB_KolGrup(FOkno.FCB_KolGrup);
        fRE_Zlicz->SetPropCB_Sort(FOkno.FCB_Sort);
    } else {
        // A kept dialog is not given the window's options again; it goes on with what it held
        // after its last run.
        fRE_Zlicz->Load_Fields();
    }
    fRE_Zlicz->FParentWindowCaption = FOkno.windowTitle();
    fRE_Zlicz->RUN();
    // The options are copied back however the dialog was ended.
    FOkno.FRB_Licz = fRE_Zlicz->PropRB_Licz();
    FOkno.FRB_Group = fRE_Zlicz->PropRB_Group();
    FOkno.FRB_Zaznacz = fRE_Zlicz->PropRB_Zaznacz();
    FOkno.FCB_Oper = fRE_Zlicz->PropCB_Oper();
    FOkno.FCB_KolOper = fRE_Zlicz->PropCB_KolOper();
    FOkno.FCB_KolOper2 = fRE_Zlicz->PropCB_KolOper2();
    FOkno.FCB_KolGrup = fRE_Zlicz->PropCB_KolGrup();
    FOkno.FCB_Sort = fRE_Zlicz->PropCB_Sort();
}

void TBrowseNarzedzia::PrzedPierwszymOtwarciem()
{
    if (FStartUstawionoSort)
        return;
    // Set whether or not the sort is cleared, so disabling AS_Sort after the first opening no
    // longer touches the remembered order.
    FStartUstawionoSort = true;
    if (!FOkno.AS_Sort->isEnabled()) {
        FOkno.DBGrid()->SortStr.clear();
        FOkno.DBGrid()->SortTypeStr.clear();
    }
}

void TBrowseNarzedzia::EnableFiltrColActive(const QString& AColActivePrefix, const QString& AColActiveName)
{
    // Stored as given and put into the SQL condition later, so both must fit the main query: the
    // prefix is the alias, the name its column.
    FColActivePrefix = AColActivePrefix;
    FColActiveName = AColActiveName;
    FOkno.AS_FiltrColActive->setVisible(true);
    FOkno.AS_FiltrColActive->setEnabled(true);
    TvhMenuPanel* przyciski = FOkno.P_przyciski();
    if (auto* find = przyciski->findChild<TvhMenuPanel*>(QStringLiteral("P_find"))) {
        find->SetFixedMenuWidth(138);
        // The buttons are laid out again because the P_find panel has just changed its width.
        przyciski->ArrangeMenu();
    }
}

void TBrowseNarzedzia::FiltrColActiveExecute()
{
    QAction* tylkoAktywne = FOkno.AS_FiltrColActive;
    if (!tylkoAktywne->isEnabled()) {
        Inf(QStringLiteral("Nie można ustawić filtru ponieważ funkcja jest nieaktywna."), 100);
        return;
    }
    TvhQuery& query = *FOkno.QueryMain();
    const bool checked = tylkoAktywne->isChecked();
    // Kept for the way back if the query does not open with the new condition.
    const QString previous = query.SqlWhereProgColActive();
    Global::TKlepsydraScope klepsydra;
    try {
        query.Close();
        // Prefix k and column aktywny give "(k.aktywny = 1)"; with the switch off the condition is
        // empty and every row may show.
        query.SetSqlWhereProgColActive(
            checked ? QStringLiteral("(%1.%2 = 1)").arg(FColActivePrefix, FColActiveName) : QString());
        query.Open();
    } catch (const std::exception& e) {
        // The list goes back to the condition it had, and the switch shows that condition.
        BladOk(ExceptionMessage(e), 100);
        query.SetSqlWhereProgColActive(previous);
        // setChecked does not emit triggered, so putting the switch back does not start this
        // method again.
        tylkoAktywne->setChecked(!previous.isEmpty());
        if (!query.Active())
            query.vhOpen(QString());
    }
    // The query was closed and reopened beneath the grid, so the model is rebuilt first and the
    // current row matched to it afterwards.
    FOkno.GridModel()->Reset();
    FOkno.SyncGridRow();
}

void TBrowseNarzedzia::WlaczTylkoAktywneSlownika()
{
    // Only over open data: during the set-up the descendant has not given the query its parts yet.
    QAction* tylkoAktywne = FOkno.AS_FiltrColActive;
    if (FTylkoAktywneWlaczone || !tylkoAktywne->isEnabled() || !FOkno.QueryMain()->Active())
        return;
    // Set before the run, so there is one attempt and a user who later shows all rows is not
    // overruled. A call that comes before the data is open leaves it unset, and a later call can
    // still do the work.
    FTylkoAktywneWlaczone = true;
    if (!tylkoAktywne->isChecked())
        FOkno.UruchomAkcje(tylkoAktywne);
}
