/*
 * Connects the marking actions of a list window with the query that holds the marks, and walks the
 * rows chosen for an operation. PrepareMark sets the query and the control that the actions depend
 * on, and UnPrepareMark ends this. For the walk, the window's FSelectFromListType decides the
 * count, the first row and the next row, so it must not change between those calls. Walking moves
 * the current row of the main query.
 */
#include "windows/browse/BrowseZaznaczanie.h"

#include "controls/grids/KrDBGrid.h"
#include "database/vhBitSet.h"
#include "database/vhQuery.h"
#include "platform/rtl/Finally.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/grids/vhCxGridWindowMenager.h"

#include <QAbstractItemView>
#include <QAction>

TBrowseZaznaczanie::TBrowseZaznaczanie(TfRE_formaBazyProsta& AOkno) : FOkno(AOkno) {}

void TBrowseZaznaczanie::PrepareMark(TvhQuery* AQuery, QWidget* AFocusControlActive, const QString& MarkColumnName)
{
    if (AQuery == nullptr)
        return;
    FMarkQuery = AQuery;
    FFocusControlActive = AFocusControlActive;
    AQuery->PrepareMark(MarkColumnName);
    UstawAkcje(true);
}

void TBrowseZaznaczanie::UnPrepareMark()
{
    if (FMarkQuery != nullptr)
        FMarkQuery->UnPrepareMark();
    // The null query is what stops Zaznaczanie; the remembered control may stay.
    FMarkQuery = nullptr;
    UstawAkcje(false);
}

void TBrowseZaznaczanie::UstawAkcje(bool AOn)
{
    for (QAction* action : {FOkno.AM_ZaznOdzn, FOkno.AM_ZaznAll, FOkno.AM_OdznAll, FOkno.AM_OdwrocZazn}) {
        action->setVisible(AOn);
        action->setEnabled(AOn);
    }
}

void TBrowseZaznaczanie::SetMultiSelectDictionary(bool Value)
{
    FMultiSelectDictionary = Value;
    TvhQuery* query = FOkno.QueryMain();
    // The query's own state is compared with the switch, so setting the same value twice does not
    // prepare marking again.
    const bool marking = query->MarkEnabled();
    if (Value && !marking)
        PrepareMark(query, FOkno.DBGrid(), QString());
    else if (!Value && marking)
        UnPrepareMark();
}

void TBrowseZaznaczanie::Zaznaczanie(QAction* AAction)
{
    // The keys belong to the marking control, or to the advanced grid when it is the main one.
    const bool zaawansowana = FOkno.CxGridWinMgr()->IsDBcxGridMain();
    if (FMarkQuery == nullptr
        || (!zaawansowana && (FFocusControlActive == nullptr || !FFocusControlActive->hasFocus())))
        return;
    if (AAction == FOkno.AM_ZaznOdzn) {
        if (!FMarkQuery->Active() || FMarkQuery->IsEmpty())
            return;
        FMarkQuery->ReverseMarkRow();
        // Stepping on after the toggle lets a repeated key mark successive rows.
        FMarkQuery->vhNext(QString());
    } else {
        const auto refreshOff = ValueForScope(FOkno.FRefreshDisabled, true, FOkno.FRefreshDisabled);
        if (AAction == FOkno.AM_ZaznAll)
            FMarkQuery->MarkAllRows();
        else if (AAction == FOkno.AM_OdznAll) {
            // With the advanced grid as the main one, clearing the marks is followed by a refresh
            // of the main query.
            FMarkQuery->UnMarkAllRows(false);
            if (zaawansowana)
                FOkno.QueryMain()->vhRefresh(QString());
        } else
            FMarkQuery->ReverseMarkAllRows();
    }
    // Marks may belong to another query, which has no part in the main grid's current row.
    if (FMarkQuery == FOkno.QueryMain())
        FOkno.SyncGridRow();
    // The advanced grid takes the keys also when marking was prepared with no control.
    if (FFocusControlActive)
        FFocusControlActive->update();
    // An item view paints its rows on the viewport, so updating the view alone would leave old
    // marks on screen.
    if (auto* view = qobject_cast<QAbstractItemView*>(FFocusControlActive))
        view->viewport()->update();
    FOkno.AfterMarkChange(AAction);
}

biblStr::TSelectFromListType TBrowseZaznaczanie::QMainGetDefSelection() const
{
    // Any mark outweighs the current row as the default scope.
    return FOkno.QueryMain()->AnyRowMarked() ? biblStr::sftMarked : biblStr::sftOneSelected;
}

int32_t TBrowseZaznaczanie::QMainIloscDoPentli() const
{
    switch (FOkno.FSelectFromListType) {
    case biblStr::sftOneSelected:
    case biblStr::sftUserDef:
        return 1;
    case biblStr::sftMarked:
        return FOkno.QueryMain()->MarkCount();
    case biblStr::sftAll:
        return FOkno.QueryMain()->vhRecordCount(QString());
    default:
        // An unknown scope counts zero rows, in step with QMainPierwszyPentla, which answers false
        // for it.
        return 0;
    }
}

bool TBrowseZaznaczanie::IdzDoId(int64_t AId)
{
    TvhQuery& query = *FOkno.QueryMain();
    return query.Locate(query.IdColumns(), QVariant::fromValue(AId));
}

bool TBrowseZaznaczanie::QMainPierwszyPentla(bool aWgKolZaz)
{
    TvhQuery& query = *FOkno.QueryMain();
    switch (FOkno.FSelectFromListType) {
    case biblStr::sftOneSelected:
    case biblStr::sftUserDef:
        // The current row is taken without moving; QMainNastepnyPentla then answers false, so a
        // loop runs once.
        return true;
    case biblStr::sftAll:
        return query.vhFirst(QString()) && !query.IsEmpty();
    case biblStr::sftMarked:
        if (aWgKolZaz && query.MarkedRows() != nullptr) {
            // The next call starts one past this index, so -1 makes it try item 0. Pass the same
            // aWgKolZaz to both walk methods, since only this branch resets the index.
            FIndexQueryMainMarked = -1;
            return QMainNastepnyPentla(true);
        }
        if (!query.vhFirst(QString()) || query.IsEmpty())
            return false;
        // The next-row method moves before it tests, so the first row has to be tested here or its
        // mark would be missed.
        return query.RowMarked() || QMainNastepnyPentla(false);
    default:
        return false;
    }
}

bool TBrowseZaznaczanie::QMainNastepnyPentla(bool aWgKolZaz)
{
    TvhQuery& query = *FOkno.QueryMain();
    switch (FOkno.FSelectFromListType) {
    case biblStr::sftAll:
        query.vhNext(QString());
        return !query.Eof();
    case biblStr::sftMarked:
        if (aWgKolZaz && query.MarkedRows() != nullptr) {
            // With marks 7, 3, 9 and row 3 filtered out, the walk gives 7 (index 0), fails on 3,
            // gives 9 (index 2), then ends.
            const TvhBitSet& marks = *query.MarkedRows();
            // Ids the list no longer holds (a filter, a delete) are passed over.
            for (int i = FIndexQueryMainMarked + 1; i < marks.IloscZaznaczonych(); ++i) {
                if (IdzDoId(marks.GetItem(i))) {
                    FIndexQueryMainMarked = i;
                    return true;
                }
            }
            // Parked past the last item, so further calls keep answering false.
            FIndexQueryMainMarked = marks.IloscZaznaczonych();
            return false;
        }
        for (;;) {
            query.vhNext(QString());
            if (query.Eof())
                return false;
            if (query.RowMarked())
                return true;
        }
    default:
        return false;
    }
}
