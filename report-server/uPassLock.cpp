/*
 * Tries once, without waiting, to lock a file, and keeps either the success or the reason for the
 * failure for the caller to ask.
 */
#include "report-server/uPassLock.h"

#include "platform/rtl/WholeFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TPassLock::TPassLock(const QString& aFileName)
{
    FHandle = ::open(QFile::encodeName(aFileName).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0640);
    if (FHandle < 0) {
        FWhyNot = QStringLiteral("Nie można otworzyć pliku blokady %1: %2").arg(aFileName, TWholeFile::ErrorText(errno));
        return;
    }
    if (::flock(FHandle, LOCK_EX | LOCK_NB) == 0) {
        FAcquired = true;
        return;
    }
    FWhyNot = errno == EWOULDBLOCK
                  ? QStringLiteral("Poprzednie uruchomienie serwera raportów jeszcze trwa (blokada %1).").arg(aFileName)
                  : QStringLiteral("Nie można zablokować pliku %1: %2").arg(aFileName, TWholeFile::ErrorText(errno));
}

TPassLock::~TPassLock()
{
    // Closing gives up the lock. The file stays: if it were deleted, a second process could lock a
    // new one of the same name while the first is still held.
    if (FHandle >= 0)
        ::close(FHandle);
}
