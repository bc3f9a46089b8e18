/*
 * Works on names as plain text, with "/" and "\" both taken as delimiters on every platform.
 */
#include "report-server/uServerFiles.h"

#include <QCoreApplication>
#include <algorithm>

namespace ServerFiles {

QString ExecutableDir()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString ChangeFileExt(const QString& FileName, const QString& Ext)
{
    // A delimiter met before a dot ends the search: "a.b/c" with ".txt" gives "a.b/c.txt".
    for (qsizetype i = FileName.size() - 1; i >= 0; --i) {
        const QChar c = FileName.at(i);
        if (c == u'.')
            return FileName.left(i) + Ext;
        if (c == u'/' || c == u'\\' || c == u':')
            break;
    }
    return FileName + Ext;
}

QString DatabaseFilePart(const QString& DatabaseName)
{
    const qsizetype delimiter = std::max(DatabaseName.lastIndexOf(u'\\'), DatabaseName.lastIndexOf(u'/'));
    // Without a delimiter the index is -1, so mid(0) returns the whole name.
    return DatabaseName.mid(delimiter + 1);
}

} // namespace ServerFiles
