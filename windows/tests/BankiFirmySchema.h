#pragma once

#include <QString>

namespace wintest {

// The company tables of "Rachunki bankowe firmy" with the given INSERT statements as their rows.
inline QString BankiFirmySchema(const QString& AWiersze)
{
    return QStringLiteral(R"(
CREATE TABLE BANK (ID_BANK INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(60));
CREATE TABLE DEFKBI (ID_DEFKBI INTEGER NOT NULL PRIMARY KEY, ID_BANK INTEGER, TYPKBI SMALLINT, AKTYWNY SMALLINT,
  NAZWA VARCHAR(60), KONTOBANKOWE VARCHAR(40));
)") + AWiersze + QStringLiteral(R"(
GRANT ALL ON BANK TO PUBLIC;
GRANT ALL ON DEFKBI TO PUBLIC;
)");
}

} // namespace wintest
