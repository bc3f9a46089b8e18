#pragma once

#include "database/joinMaker.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace tables {

// One entry of a join node's column list: the column, its alias and its label joined by ">". The list
// separates entries by ";" and parts by ">", so a name holding either would make other columns of it:
// such a name is refused with an Exception that names it.
QString KolumnaZlacza(const QString& aColumn, const QString& aAlias, const QString& aLabel);

// A node of one feature value: with typed feature columns off the base column + "_S"; with them on the
// column of the feature's type (1 and 4 "_S", 2 "_N" with aDecimals as its decimals, 3 "_D", 5 "_DC",
// any other "_S"), named aColumnName and labelled aLabel.
std::unique_ptr<TJoinTable> UtworzJoinTableCechy(int32_t ATableDefId, const QString& aCaption, const QString& aPrefix,
                                                 const QString& aBaseColumn, const QString& aColumnName,
                                                 const QString& aLabel, const QString& aJoinColumn,
                                                 const QString& aOwnerJoinColumn, TJoinType AJoinType, int aTyp,
                                                 int aDecimals);

} // namespace tables
