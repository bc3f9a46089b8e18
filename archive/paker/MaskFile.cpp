/*
 * Turns a file mask into an anchored regular expression and tests whole names against it.
 * MatchesFileMask upper-cases both mask and name and hands the mask to MCreate, which shortens a
 * trailing ".*"; the constructor then compiles what MaskToPattern builds.
 */
#include "archive/paker/MaskFile.h"

namespace {

QString MaskToPattern(const QString& mask)
{
    QString pattern;
    pattern.reserve(mask.size() * 2 + 8);
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'*') {
            pattern += QStringLiteral(".*");
        } else if (c == u'?') {
            pattern += u'.';
        } else if (c == u'[') {
            const qsizetype end = mask.indexOf(u']', i + 1);
            // Without a closing bracket the rest is literal text, so "A[B" matches just the name
            // "A[B".
            if (end < 0) {
                pattern += QRegularExpression::escape(mask.mid(i));
                break;
            }
            QString set = mask.mid(i + 1, end - i - 1);
            bool negated = set.startsWith(u'!');
            if (negated)
                set.remove(0, 1);
            QString body;
            // A hyphen between two characters stays a range, as in "[A-C]"; at either edge, as in
            // "[-A]", it is escaped and stands for itself.
            for (qsizetype k = 0; k < set.size(); ++k) {
                if (set[k] == u'-' && k > 0 && k + 1 < set.size())
                    body += u'-';
                else
                    body += QRegularExpression::escape(QString(set[k]));
            }
            pattern += (negated ? QStringLiteral("[^") : QStringLiteral("[")) + body + u']';
            i = end;
        } else {
            pattern += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression::anchoredPattern(pattern);
}

} // namespace

TMaskFile::TMaskFile(const QString& mask)
    : FExpression(MaskToPattern(mask), QRegularExpression::DotMatchesEverythingOption)
{
}

TMaskFile TMaskFile::MCreate(const QString& AMaskValue)
{
    QString mask = AMaskValue;
    // "A*.*" becomes "A*", so names without a dot match too; a bare ".*" stays as it is.
    if (mask.endsWith(QStringLiteral(".*")) && mask.size() > 2)
        mask.remove(mask.size() - 3, 2);
    return TMaskFile(mask);
}

bool TMaskFile::Matches(const QString& name) const { return FExpression.match(name).hasMatch(); }

bool MatchesFileMask(const QString& name, const QString& mask)
{
    return TMaskFile::MCreate(mask.toUpper()).Matches(name.toUpper());
}
