#pragma once

#include <QString>

// File names of the report server's installation.
namespace ServerFiles {

// The folder of the running executable with its trailing "/".
QString ExecutableDir();
// The extension of the file name (from its last "." after the last path delimiter) replaced by Ext,
// or Ext appended when the name has none.
QString ChangeFileExt(const QString& FileName, const QString& Ext);
// The part of a database name after its last "\" or "/"; the whole name when it has neither.
QString DatabaseFilePart(const QString& DatabaseName);

} // namespace ServerFiles
