#pragma once

#include "windows/filters/FilterConditions.h"

#include <QVariant>
#include <memory>
#include <vector>

// Conditions on calculated columns. The filter offers no calculated column, as the server cannot evaluate
// their conditions, so a list of them stays empty.
namespace UserFilter {

struct TparPolaCalc {
    TFilterColumn pole;
    QString warunek;
    QVariant Fwartosc1;
    QVariant Fwartosc2;
};

class TListaPolCalc {
public:
    void AddParPola(std::unique_ptr<TparPolaCalc> parPola);
    TparPolaCalc* GetParPola(int index) const { return FItems.at(size_t(index)).get(); }
    int Count() const { return int(FItems.size()); }

private:
    std::vector<std::unique_ptr<TparPolaCalc>> FItems;
};

// The condition of a row on a calculated column with its values (text values upper-cased for filter
// type 1); null for any other row.
std::unique_ptr<TparPolaCalc> WarDlaCalc(const TFilterCondition& condition);
// The calculated-column conditions of the rows; null when there are none.
std::unique_ptr<TListaPolCalc> WhereCalc(const QList<TFilterCondition>& conditions);

} // namespace UserFilter
