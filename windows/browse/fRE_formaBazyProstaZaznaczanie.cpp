/*
 * Handles row marking in the list window and the loop over the rows a user chose. PrepareMark ties
 * a query and a control to the marking actions, and Zaznaczanie then carries those actions out on
 * that query. The loop methods work on FQueryMain and follow FSelectFromListType:
 * QMainPierwszyPentla goes to the first row, QMainNastepnyPentla to the next, until one returns
 * false. Both must get the same aWgKolZaz, since the walk by marks keeps its place in
 * FIndexQueryMainMarked.
 */
#include "windows/browse/fRE_formaBazyProsta.h"

#include "controls/grids/KrDBGrid.h"
#include "database/vhBitSet.h"
#include "database/vhQuery.h"
#include "platform/rtl/Finally.h"
#include "windows/grids/vhCxGridWindowMenager.h"

#include <QAbstractItemView>
#include <QAction>

void TfRE_formaBazyProsta::PrepareMark(TvhQuery* AQuery, const QString& MarkColumnName)
{
    PrepareMarkFocus(AQuery, FDBGrid, MarkColumnName);
}

// Marking may run on a query other than the main one, with its own control for the keyboard focus.
// A null query leaves the present marking as it is.
void TfRE_formaBazyProsta::PrepareMarkFocus(TvhQuery* AQuery, QWidget* AFocusControlActive,
                                            const QString& MarkColumnName)
{
    if (AQuery == nullptr)
        return;
    FMarkQuery = AQuery;
    FFocusControlActive = AFocusControlActive;
    AQuery->PrepareMark(MarkColumnName);
    UstawAkcjeZaznaczania(true);
}

// The actions are hidden even if no query was prepared, so a repeated call does no harm.
void TfRE_formaBazyProsta::UnPrepareMark()
{
    if (FMarkQuery != nullptr)
        FMarkQuery->UnPrepareMark();
    FMarkQuery = nullptr;
    UstawAkcjeZaznaczania(false);
}

void TfRE_formaBazyProsta::UstawAkcjeZaznaczania(bool AOn)
{
    for (QAction* action : {AM_ZaznOdzn, AM_ZaznAll, AM_OdznAll, AM_OdwrocZazn}) {
        action->setVisible(AOn);
        action->setEnabled(AOn);
    }
}

void TfRE_formaBazyProsta::SetMultiSelectDictionary(bool Value)
{
    FMultiSelectDictionary = Value;
    // Compared with the query's present state, so setting the same value twice does not prepare
    // the marks again.
    const bool marking = FQueryMain->MarkEnabled();
    if (Value && !marking)
        PrepareMark(FQueryMain.get());
    else if (!Value && marking)
        UnPrepareMark();
}

void TfRE_formaBazyProsta::AfterMarkChange(QObject*) {}

void TfRE_formaBazyProsta::Zaznaczanie(QAction* AAction)
{
    // The keys belong to the marking control, or to the advanced grid when it is the main one.
    const bool zaawansowana = FCxGridWinMgr->IsDBcxGridMain();
    if (FMarkQuery == nullptr
        || (!zaawansowana && (FFocusControlActive == nullptr || !FFocusControlActive->hasFocus())))
        return;
    if (AAction == AM_ZaznOdzn) {
        // Reversing one mark needs a current row, so a closed or empty query ends here.
        if (!FMarkQuery->Active() || FMarkQuery->IsEmpty())
            return;
        FMarkQuery->ReverseMarkRow();
        // Moves on after the change, so repeating the action marks rows one after another.
        FMarkQuery->vhNext(QString());
    } else {
        // FRefreshDisabled is held on while the whole list is changed and gets its earlier value
        // back at the end of this block.
        const auto refreshOff = ValueForScope(FRefreshDisabled, true, FRefreshDisabled);
        if (AAction == AM_ZaznAll)
            FMarkQuery->MarkAllRows();
        else if (AAction == AM_OdznAll) {
            FMarkQuery->UnMarkAllRows(false);
            if (zaawansowana)
                FQueryMain->vhRefresh(QString());
        } else
            FMarkQuery->ReverseMarkAllRows();
    }
    // Only the main query is shown by the window's own grid, so another marked query needs no row
    // sync.
    if (FMarkQuery == FQueryMain.get())
        SyncGridRow();
    FFocusControlActive->update();
    // An item view paints its rows on the viewport, so updating the view alone would not redraw
    // the marks.
    if (auto* view = qobject_cast<QAbstractItemView*>(FFocusControlActive))
        view->viewport()->update();
    AfterMarkChange(AAction);
}

// Marked rows take precedence over the current one when the default range is picked.
biblStr::TSelectFromListType TfRE_formaBazyProsta::QMainGetDefSelection() const
{
    return FQueryMain->AnyRowMarked() ? biblStr::sftMarked : biblStr::sftOneSelected;
}

// The number of passes expected for the chosen range; an unknown range gives 0, matching the false
// from QMainPierwszyPentla.
int32_t TfRE_formaBazyProsta::QMainIloscDoPentli()
{
    switch (FSelectFromListType) {
    case biblStr::sftOneSelected:
    case biblStr::sftUserDef:
        return 1;
    case biblStr::sftMarked:
        return FQueryMain->MarkCount();
    case biblStr::sftAll:
        return FQueryMain->vhRecordCount(QString());
    default:
        return 0;
    }
}

bool TfRE_formaBazyProsta::IdzDoId(int64_t AId)
{
    return FQueryMain->Locate(FQueryMain->IdColumns(), QVariant::fromValue(AId));
}

bool TfRE_formaBazyProsta::QMainPierwszyPentla(bool aWgKolZaz)
{
    switch (FSelectFromListType) {
    // One row means the current row: no move is made, and QMainNastepnyPentla then ends the loop
    // through its default branch.
    case biblStr::sftOneSelected:
    case biblStr::sftUserDef:
        return true;
    case biblStr::sftAll:
        return FQueryMain->vhFirst(QString()) && !FQueryMain->IsEmpty();
    case biblStr::sftMarked:
        if (aWgKolZaz && FQueryMain->MarkedRows() != nullptr) {
            // The search starts at index + 1, so -1 makes the first mark tried number 0.
            FIndexQueryMainMarked = -1;
            return QMainNastepnyPentla(true);
        }
        if (!FQueryMain->vhFirst(QString()) || FQueryMain->IsEmpty())
            return false;
        // The first row may itself be marked; without this test it would be skipped, because the
        // next step moves before it looks.
        return FQueryMain->RowMarked() || QMainNastepnyPentla(false);
    default:
        return false;
    }
}

bool TfRE_formaBazyProsta::QMainNastepnyPentla(bool aWgKolZaz)
{
    switch (FSelectFromListType) {
    case biblStr::sftAll:
        FQueryMain->vhNext(QString());
        return !FQueryMain->Eof();
    case biblStr::sftMarked:
        if (aWgKolZaz && FQueryMain->MarkedRows() != nullptr) {
            const TvhBitSet& marks = *FQueryMain->MarkedRows();
            // Ids the list no longer holds (a filter, a delete) are passed over.
            for (int i = FIndexQueryMainMarked + 1; i < marks.IloscZaznaczonych(); ++i) {
                // With marks 5, 9 and 12 and row 9 filtered out, the calls stop at 5 (index 0),
                // then at 12 (index 2), then return false with the index at 3.
                if (IdzDoId(marks.GetItem(i))) {
                    FIndexQueryMainMarked = i;
                    return true;
                }
            }
            FIndexQueryMainMarked = marks.IloscZaznaczonych();
            return false;
        }
        for (;;) {
            FQueryMain->vhNext(QString());
            if (FQueryMain->Eof())
                return false;
            if (FQueryMain->RowMarked())
                return true;
        }
    default:
        return false;
    }
}
