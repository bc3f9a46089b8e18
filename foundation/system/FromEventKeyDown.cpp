#include "foundation/system/FromEventKeyDown.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace FromEventKeyDown {

namespace {

// The id of the platform family that every caller's comparison is written for.
constexpr int PlatformId = 2;

QString ThreeDigits(int value) { return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0')); }

} // namespace

QString GetWindowsVersionText()
{
    static const QRegularExpression version(QStringLiteral("^(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch match = version.match(QSysInfo::kernelVersion());
    if (!match.hasMatch())
        return {};
    return ThreeDigits(PlatformId) + u'.' + ThreeDigits(match.captured(1).toInt()) + u'.'
           + ThreeDigits(match.captured(2).toInt());
}

} // namespace FromEventKeyDown
