#include "report-server/uLogRaport.h"

#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>

namespace {

// The runtime's standard date-time text: short date, a blank and the long time, no time at midnight.
QString DateTimeText(TDateTime value) { return FormatDateTime(QStringLiteral("c"), value); }

} // namespace

TLogRaport::TLogRaport(const QString& aFileName) : FFileName(aFileName) {}

void TLogRaport::Write(const QString& aText)
{
    QFile file(FFileName);
    Global::ShowKlepsydra(false, Global::rklZwykla);
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Append);
    Global::HideKlepsydra(false);
    if (!opened)
        return;

    QString line;
    if (FTransaction && FTransaction->InTransaction())
        line = DateTimeText(FTransaction->GetTimeFromServer()) + QStringLiteral(" : ") + aText;
    else
        line = u'.' + DateTimeText(TDateTime::Now()) + QStringLiteral(" : ") + aText;
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    const QString error = file.errorString();
    file.close();
    if (!written)
        throw EInOutError(QStringLiteral("Nie można zapisać dziennika %1: %2").arg(FFileName, error));
}
