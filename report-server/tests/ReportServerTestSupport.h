#pragma once

#include "testing/EnvGuard.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace rstest {

// A local stamp: ".", the date, the time unless it is midnight, " : ".
inline const QRegularExpression& LocalStamp()
{
    static const QRegularExpression re(QStringLiteral(R"(^\.\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2})? : )"));
    return re;
}

// A stamp of the database server's clock: no leading ".".
inline const QRegularExpression& ServerStamp()
{
    static const QRegularExpression re(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2})? : )"));
    return re;
}

// The log's entries: a physical line that starts with no stamp continues the entry before it (server
// messages may span lines).
inline QStringList LogEntries(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList entries;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (entries.isEmpty() || LocalStamp().match(line).hasMatch() || ServerStamp().match(line).hasMatch())
            entries << line;
        else
            entries.last() += QStringLiteral("\r\n") + line;
    }
    return entries;
}

// The text of an entry after its stamp.
inline QString EntryText(const QString& entry)
{
    const qsizetype at = entry.indexOf(QStringLiteral(" : "));
    return at < 0 ? entry : entry.mid(at + 3);
}

using vhtest::TEnvGuard;

} // namespace rstest
