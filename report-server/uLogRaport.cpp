#include "report-server/uLogRaport.h"

#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/WholeFile.h"

#include <QFile>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// The runtime's standard date-time text: short date, a blank and the long time, no time at midnight.
QString DateTimeText(TDateTime value) { return FormatDateTime(QStringLiteral("c"), value); }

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
    Global::ShowKlepsydra(false, Global::rklZwykla);
    // A new log is made readable by its owner and group only; the line is then appended whole or not at all,
    // so that a full disk leaves no cut line for the next run's line to go on.
    const int fd = ::open(QFile::encodeName(FFileName).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
    if (fd >= 0)
        ::close(fd);
    std::unique_ptr<TWholeFile> file;
    if (fd >= 0) {
        try {
            file = std::make_unique<TWholeFile>(FFileName, TWholeFile::TAccess::Usual, TWholeFile::TMode::Append);
        } catch (const EInOutError&) {
        }
    }
    Global::HideKlepsydra(false);
    if (!file)
        return;

    QString line = Stamp() + QStringLiteral(" : ") + Clean(aText);
    if (!aBreak.isEmpty())
        line += aBreak + Clean(aDetail);
    file->Write((line + QStringLiteral("\r\n")).toUtf8());
    file->Commit();
}
