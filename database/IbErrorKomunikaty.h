#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The ERP schema's own words for the database objects that refuse a change: foreign keys, primary and
// unique keys, unique indexes and the exceptions of triggers and procedures. Lookups compare exactly and
// give an empty text for a name they do not know.
namespace IbErrorKomunikaty {

QString ForeignKeyMessage(const QString& AName);
// The second half of the foreign keys; ForeignKeyMessage falls back to it.
QString ForeignKeyMessage2(const QString& AName);
QString UniqueKeyMessage(const QString& AName);
QString ExceptionNameMessage(const QString& AName);

// Names cut out of the server's whole message (all lines), upper-cased.
// The constraint of "violation of FOREIGN KEY constraint "FK_..." on table "...""; without a quoted
// FK_ name the text from the start of the message, which is in no table.
QString ForeignKeyName(const QString& AMessage);
// The same for "violation of PRIMARY or UNIQUE KEY constraint "PK_..." on table "..."".
QString PrimaryKeyName(const QString& AMessage);
// The index of "... in unique index "<name>""; empty without the closing quote.
QString UniqueIndexName(const QString& AMessage);
// The number of a user exception from its "exception <n>" line; 0 when no line gives one above 0, and
// always 0 for fewer than three lines.
int32_t ExceptionNumber(const QStringList& ALines);

} // namespace IbErrorKomunikaty
