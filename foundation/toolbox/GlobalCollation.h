#pragma once

#include <QString>

#include <cstdint>

// A fixed Central European collation (each lower-case letter directly before its capital, accented
// letters after their base letter) that does not depend on the machine's locale. The result's size is
// the 1-based position where the texts differ (the shorter length + 1 when one begins the other);
// with signOnly it is -1, 0 or 1.
namespace Global {

int32_t vhAnsiCompareStr(const QString& first, const QString& second, bool signOnly = false);
int32_t vhAnsiCompareTxt(const QString& first, const QString& second, bool signOnly = false);

} // namespace Global
