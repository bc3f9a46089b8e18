/*
 * Runs the list's tools: sorting, counting and the switch that limits the rows to active ones. All
 * three work on FQueryMain. The sort and count windows are made at first use and kept, so their
 * state lasts between runs. The active-only switch must first be given its column through
 * EnableFiltrColActive.
 */
#include "windows/browse/fRE_formaBazyProsta.h"

#include "controls/buttons/vhMenuPanel.h"
#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "database/vhQuery.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "windows/browse/fRE_Zlicz.h"
#include "windows/dialogs/fRE_sort.h"
#include "windows/grids/vhCxGridWindowMenager.h"

#include <QAction>

// Sorting by a click on a column title does not go through AS_Sort, so it has to be turned off
// separately. The actions stay visible but grey.
void TfRE_formaBazyProsta::WylaczAkcjeListy()
{
    for (QAction* action : {AS_Sort, AS_UstalFiltr, AS_Zlicz, AD_DrukDef})
        action->setEnabled(false);
    FDBGrid->TitleClickSortEnabled = false;
}

void TfRE_formaBazyProsta::RunSort()
{
    if (!FQueryMain->Active())
        return;
    if (!fRE_sort) {
        fRE_sort = std::make_unique<TfRE_sort>(nullptr, FDBGrid, FQueryMain.get());
    }
    // The window is reused, so its fields are loaded anew at each run to match the query as it is
    // now.
    fRE_sort->LoadFields();
    fRE_sort->RunSortWnd();
    RefreshGrid();
}

void TfRE_formaBazyProsta::RunZlicz()
{
    if (!FQueryMain->Active())
        return;
    // Counting works on the query, which does not reflect a filter set in the grid, so the two
    // could disagree.
    if (FCxGridWinMgr->IsDBcxGridMainAndFiltering()) {
        Inf(QStringLiteral("Opcja niedostępna przy włączonym filtrze w tabeli zaawansowanej."), 100);
        return;
    }
    // The remembered choices are handed over only when the window is first made. On later runs it
    // still holds its own, and just the field list is loaded again.
    if (!fRE_Zlicz) {
        fRE_Zlicz = std::make_unique<TfRE_Zlicz>();
        fRE_Zlicz->Mcreate(FQueryMain.get());
        fRE_Zlicz->Load_Fields();
        fRE_Zlicz->SetPropRB_Licz(FRB_Licz);
        fRE_Zlicz->SetPropRB_Group(FRB_Group);
        fRE_Zlicz->SetPropRB_Zaznacz(FRB_Zaznacz);
        fRE_Zlicz->SetPropCB_Oper(FCB_Oper);
        fRE_Zlicz->SetPropCB_KolOper(FCB_KolOper);
        fRE_Zlicz->SetPropCB_KolOper2(FCB_KolOper2);
        fRE_Zlicz->SetPropCB_KolGrup(FCB_KolGrup);
        fRE_Zlicz->SetPropCB_Sort(FCB_Sort);
    } else {
        fRE_Zlicz->Load_Fields();
    }
    fRE_Zlicz->FParentWindowCaption = windowTitle();
    fRE_Zlicz->RUN();
    // Copied back after each run, so the form's fields hold the latest choices.
    FRB_Licz = fRE_Zlicz->PropRB_Licz();
    FRB_Group = fRE_Zlicz->PropRB_Group();
    FRB_Zaznacz = fRE_Zlicz->PropRB_Zaznacz();
    FCB_Oper = fRE_Zlicz->PropCB_Oper();
    FCB_KolOper = fRE_Zlicz->PropCB_KolOper();
    FCB_KolOper2 = fRE_Zlicz->PropCB_KolOper2();
    FCB_KolGrup = fRE_Zlicz->PropCB_KolGrup();
    FCB_Sort = fRE_Zlicz->PropCB_Sort();
}

void TfRE_formaBazyProsta::EnableFiltrColActive(const QString& AColActivePrefix, const QString& AColActiveName)
{
    FColActivePrefix = AColActivePrefix;
    FColActiveName = AColActiveName;
    AS_FiltrColActive->setVisible(true);
    AS_FiltrColActive->setEnabled(true);
    if (auto* find = FP_przyciski->findChild<TvhMenuPanel*>(QStringLiteral("P_find"))) {
        // The group's spacer and four buttons take 8 + 4 * 32 = 136, so 138 leaves room for the
        // button that has just appeared. If the panel has not been built yet, this step is
        // skipped.
        find->SetFixedMenuWidth(138);
        FP_przyciski->ArrangeMenu();
    }
}

void TfRE_formaBazyProsta::FiltrColActiveExecute()
{
    if (!AS_FiltrColActive->isEnabled()) {
        Inf(QStringLiteral("Nie można ustawić filtru ponieważ funkcja jest nieaktywna."), 100);
        return;
    }
    const bool checked = AS_FiltrColActive->isChecked();
    // Read before anything changes, as it is the only way back if the query fails to open.
    const QString previous = FQueryMain->SqlWhereProgColActive();
    Global::TKlepsydraScope klepsydra;
    try {
        FQueryMain->Close();
        // With prefix k and column aktywny the condition is (k.aktywny = 1). Switching off passes
        // an empty string, which takes the condition away.
        FQueryMain->SetSqlWhereProgColActive(
            checked ? QStringLiteral("(%1.%2 = 1)").arg(FColActivePrefix, FColActiveName) : QString());
        FQueryMain->Open();
    } catch (const std::exception& e) {
        // The list goes back to the condition it had, and the switch shows that condition.
        BladOk(ExceptionMessage(e), 100);
        FQueryMain->SetSqlWhereProgColActive(previous);
        AS_FiltrColActive->setChecked(!previous.isEmpty());
        if (!FQueryMain->Active())
            FQueryMain->vhOpen(QString());
    }
    // Reached after success and after a restored condition alike, because the query has been
    // closed and reopened in both cases and the grid's model must start afresh.
    FModel->Reset();
    SyncGridRow();
}
