#pragma once

#include <QString>

class TDataSet;

// One table of the image repository kept in a SQLite file of its own: the table's columns and rows under
// the table's name. Names are checked identifiers and every value is bound.
namespace RepoTableFile {
// Writes the table to the file, replacing it only once the new file is complete.
void Save(TDataSet& table, const QString& tableName, const QString& fileName);
// Appends the file's rows to the open table, columns matched by name.
void Load(TDataSet& table, const QString& tableName, const QString& fileName);
} // namespace RepoTableFile
