/*
 * Looks up version values of an executable by key. Control runs from the outer call, which picks
 * the running program's file and trims the result, through the file reader to the lookup in a
 * parsed block. A missing file, block or value turns into an empty string on the way, so callers
 * have no error to handle.
 */
#include "foundation/mail/VersionInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Global {

namespace {

// Blanks are every character up to the space, as the toolbox's trimming counts them.
QString TrimBlanks(const QString& s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s[first].unicode() <= u' ')
        ++first;
    while (last > first && s[last - 1].unicode() <= u' ')
        --last;
    return s.mid(first, last - first);
}

constexpr qsizetype kMaxValueLength = 1024;

} // namespace

QString QueryVersionInfoValue(const TVersionBlock& block, const QString& key)
{
    if (key == u"FileVersion")
        return block.Fixed ? block.Fixed->FileVersionText() : QString();
    if (key == u"ProductVersion")
        return block.Fixed ? block.Fixed->ProductVersionText() : QString();
    QString languageCodePage = QStringLiteral("040904E4");
    if (block.Translations.size() == 1) {
        const TVersionTranslation& only = block.Translations.front();
        // Each number becomes four hexadecimal digits padded with zeros: language 0x415 with code
        // page 1250 (0x4E2) gives "041504E2".
        languageCodePage = QStringLiteral("%1%2")
                               .arg(only.Language, 4, 16, QChar(u'0'))
                               .arg(only.CodePage, 4, 16, QChar(u'0'))
                               .toUpper();
    }
    const std::optional<QString> value =
        block.StringValue(languageCodePage, key == u"FileVer" ? QStringLiteral("FileVersion") : key);
    // A value over the limit is dropped whole, not cut: 1024 characters pass, 1025 come back
    // empty.
    if (!value || value->isEmpty() || value->size() > kMaxValueLength)
        return QString();
    return *value;
}

QString GetFileVersionInfoParamOf(const QString& fileName, const QString& key)
{
    if (!QFileInfo::exists(fileName))
        return QString();
    const std::optional<TVersionBlock> block = TVersionBlock::ReadFromFile(fileName);
    return block ? QueryVersionInfoValue(*block, key) : QString();
}

QString GetFileVersionInfoParam(const QString& key)
{
    // applicationFilePath needs the application object; without one, the Linux link to the running
    // process's file serves.
    const QString executable = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                            : QStringLiteral("/proc/self/exe");
    return TrimBlanks(GetFileVersionInfoParamOf(executable, key));
}

} // namespace Global
