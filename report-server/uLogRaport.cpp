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

constexpr QFileDevice::Permissions OwnerAndGroup =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;

} // namespace

TLogRaport::TLogRaport(const QString& aFileName) : FFileName(aFileName) {}

QString TLogRaport::Clean(const QString& aText)
{
    QString text = aText;
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return text;
}

QString TLogRaport::Stamp() const
{
    // The log must not depend on the connection it reports about: a server that does not answer
    // gives the local time.
    if (FTransaction && FTransaction->InTransaction()) {
        try {
            return DateTimeText(FTransaction->GetTimeFromServer());
        } catch (const std::exception&) {
        }
    }
    return u'.' + DateTimeText(TDateTime::Now());
}

void TLogRaport::Write(const QString& aText) { Write(aText, QString(), QString()); }

void TLogRaport::Write(const QString& aText, const QString& aBreak, const QString& aDetail)
{
    QFile file(FFileName);
    Global::ShowKlepsydra(false, Global::rklZwykla);
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Append, OwnerAndGroup);
    Global::HideKlepsydra(false);
    if (!opened)
        return;

    QString line = Stamp() + QStringLiteral(" : ") + Clean(aText);
    if (!aBreak.isEmpty())
        line += aBreak + Clean(aDetail);
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    const QString error = file.errorString();
    file.close();
    if (!written)
        throw EInOutError(QStringLiteral("Nie można zapisać dziennika %1: %2").arg(FFileName, error));
}
