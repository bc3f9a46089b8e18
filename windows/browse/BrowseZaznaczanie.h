#pragma once

#include "foundation/system/biblStr.h"

#include <QString>
#include <cstdint>

class QAction;
class QWidget;
class TfRE_formaBazyProsta;
class TvhQuery;

// The row marks of a list window and the walk over the rows a user chose. The marks are kept by the
// query; this gives them their actions and keys and walks the chosen rows of the main query.
class TBrowseZaznaczanie {
public:
    explicit TBrowseZaznaczanie(TfRE_formaBazyProsta& AOkno);

    // Starts row marking on the query by the column (empty: its id column); the marking keys work while
    // AFocusControlActive is active. Nothing for a null query.
    void PrepareMark(TvhQuery* AQuery, QWidget* AFocusControlActive, const QString& MarkColumnName);
    void UnPrepareMark();
    TvhQuery* MarkQuery() const { return FMarkQuery; }
    // A dictionary that returns several rows: marking of the main query follows the switch.
    void SetMultiSelectDictionary(bool Value);
    bool MultiSelectDictionary() const { return FMultiSelectDictionary; }
    // Shows and enables the four marking actions, or hides and disables them.
    void UstawAkcje(bool AOn);
    // A marking action on the marked query when its control is active; the whole-set ones hold refreshing off.
    void Zaznaczanie(QAction* AAction);

    // The rows chosen for an operation, by the window's FSelectFromListType: how many, the first and the
    // next (in marking order with aWgKolZaz, skipping marked ids the list no longer holds; else in list order).
    biblStr::TSelectFromListType QMainGetDefSelection() const;
    int32_t QMainIloscDoPentli() const;
    bool QMainPierwszyPentla(bool aWgKolZaz);
    bool QMainNastepnyPentla(bool aWgKolZaz);

private:
    // Moves to the row of the id; false when the list does not hold it.
    bool IdzDoId(int64_t AId);

    TfRE_formaBazyProsta& FOkno;
    TvhQuery* FMarkQuery = nullptr;
    QWidget* FFocusControlActive = nullptr;
    bool FMultiSelectDictionary = false;
    // The position in the mark set while walking the marked rows in marking order.
    int FIndexQueryMainMarked = -1;
};
