#include "declarations/edeklaracje/DostepDeklaracji.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

TWholeFile::TAccess DostepDeklaracji(const QString& aPlik)
{
    const QFileInfo info(aPlik);
    struct stat katalog {};
    const bool wlasny = ::stat(QFile::encodeName(info.absolutePath()).constData(), &katalog) == 0
                        && katalog.st_uid == ::geteuid() && (katalog.st_mode & 077) == 0;
    return wlasny && !info.exists() ? TWholeFile::TAccess::Private : TWholeFile::TAccess::Usual;
}
