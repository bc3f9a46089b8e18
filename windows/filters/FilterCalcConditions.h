#pragma once

#include "windows/filters/FilterConditions.h"

#include <QVariant>
#include <memory>
#include <vector>

class TDataSet;

// Conditions on calculated columns: the server cannot evaluate them, so they are checked on the rows
// the query returned.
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
    // Whether the current row of the data set meets every condition. A condition whose column the data
    // set lacks, or a comparison with an empty column, is not met.
    bool Spelnia(const TDataSet& dataSet) const;

private:
    std::vector<std::unique_ptr<TparPolaCalc>> FItems;
};

// The condition of a row on a calculated column with its values (text values upper-cased for filter
// type 1); null for any other row.
std::unique_ptr<TparPolaCalc> WarDlaCalc(const TFilterCondition& condition);
// The calculated-column conditions of the rows; null when there are none.
std::unique_ptr<TListaPolCalc> WhereCalc(const QList<TFilterCondition>& conditions);
// Lets through only the rows of the data set that meet the conditions; null shows every row again.
void FiltrujWarunkamiCalc(TDataSet& dataSet, std::shared_ptr<const TListaPolCalc> lista);

} // namespace UserFilter
