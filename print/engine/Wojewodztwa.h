#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The 16 Polish voivodeships, each "number - name", in the order of their numbers.
const QStringList& Wojewodztwa();

// A list of 16 variants (indexes 0 to 15): the numbers as integers.
QVariant KodyWojewodztw();
// A list of 16 variants (indexes 0 to 15): the names.
QVariant NazwyWojewodztw();

// The two lists as the program offers them to scripts and reports.
const QVariant& WojewodztwaKody();
const QVariant& WojewodztwaNazwy();
