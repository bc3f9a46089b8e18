/*
 * Prepares folders that belong to the current user. Sciezka names the user's folder within the
 * temporary one, and Przygotuj creates or checks a folder step by step: existence, link, type,
 * owner, then permissions. Each check relies on the file status read before it, so their order
 * matters. Refusals are raised as EInOutError.
 */
#include "foundation/toolbox/KatalogUzytkownika.h"

#include "foundation/toolbox/GlobalFiles.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KatalogUzytkownika {

namespace {

const QString NazwaWlasnego = QStringLiteral("Katalog użytkownika");

// The owner's login name, else the number.
QString Uzytkownik(uid_t AUid)
{
    const passwd* konto = ::getpwuid(AUid);
    const QString nazwa = konto != nullptr ? QString::fromLocal8Bit(konto->pw_name) : QString();
    // The name becomes a single path component, so one that would lead to another folder gives way
    // to the number.
    const bool uzyteczna = !nazwa.isEmpty() && !nazwa.contains(u'/') && nazwa != QStringLiteral(".")
                           && nazwa != QStringLiteral("..");
    return uzyteczna ? nazwa : QString::number(AUid);
}

// Whether every user may write the folder that holds the path (the temporary folder, say).
bool WRodzicuWspolnym(const QString& AKatalog)
{
    const QString rodzic = Global::ExtractFilePathAny(AKatalog);
    struct stat st {};
    // A parent that cannot be examined counts as not shared.
    return ::stat(QFile::encodeName(rodzic.isEmpty() ? QStringLiteral(".") : rodzic).constData(), &st) == 0
           && (st.st_mode & S_IWOTH) != 0;
}

// With a trailing slash lstat would follow a link instead of reporting it. The root "/" stays
// whole.
QString BezKoncowegoUkosnika(const QString& AKatalog)
{
    QString katalog = AKatalog;
    while (katalog.size() > 1 && katalog.endsWith(u'/'))
        katalog.chop(1);
    return katalog;
}

} // namespace

QString Sciezka()
{
    return BezKoncowegoUkosnika(Global::JoinPath(Global::GetTempDir(), Login()));
}

// The effective user, the same one the owner check in Przygotuj compares with.
QString Login() { return Uzytkownik(::geteuid()); }

QString Wlasny(const QString& ARada)
{
    const QString katalog = Sciezka();
    Przygotuj(katalog, NazwaWlasnego, ARada);
    return katalog;
}

void Przygotuj(const QString& AKatalog, const QString& ANazwa, const QString& ARada)
{
    const QString katalog = BezKoncowegoUkosnika(AKatalog);
    const QString wlasny = Sciezka();
    // The slash keeps the user's folder itself from matching, which ends the recursion after one
    // step.
    if (katalog.startsWith(wlasny + u'/'))
        Przygotuj(wlasny, NazwaWlasnego, ARada);
    const auto odmowa = [&ARada](const QString& APowod) { return APowod + QStringLiteral(": ") + ARada; };
    const QByteArray sciezka = QFile::encodeName(katalog);
    struct stat st {};
    if (::lstat(sciezka.constData(), &st) != 0) {
        const QString rodzic = Global::ExtractFilePathAny(katalog);
        if (!rodzic.isEmpty())
            Global::ForceDirectory(rodzic);
        // EEXIST means that something appeared there since the first lstat; the second one reads
        // what it is, and the checks below judge it like any existing entry.
        const bool zrobiony = ::mkdir(sciezka.constData(), 0700) == 0 || errno == EEXIST;
        if (!zrobiony || ::lstat(sciezka.constData(), &st) != 0)
            throw EInOutError(QStringLiteral("Nie można utworzyć katalogu: ") + AKatalog);
    }
    if (S_ISLNK(st.st_mode)) {
        if (WRodzicuWspolnym(katalog))
            throw EInOutError(odmowa(QStringLiteral("%1 %2 jest dowiązaniem do innego miejsca").arg(ANazwa, AKatalog)));
        // Where no other user may write, the link leads to the folder the user chose, checked as any other.
        if (::stat(sciezka.constData(), &st) != 0)
            throw EInOutError(QStringLiteral("Nie można utworzyć katalogu: ") + AKatalog);
    }
    if (!S_ISDIR(st.st_mode))
        throw EInOutError(QStringLiteral("Nie można utworzyć katalogu: ") + AKatalog);
    // Must come after the link is resolved, so that the owner is that of the target folder.
    if (st.st_uid != ::geteuid())
        throw EInOutError(odmowa(
            QStringLiteral("%1 %2 należy do innego użytkownika (%3)").arg(ANazwa, AKatalog, Uzytkownik(st.st_uid))));
    // Mode 0755 in a shared parent becomes 0700; elsewhere the permissions the folder already has
    // are kept.
    if ((st.st_mode & 077) != 0 && WRodzicuWspolnym(katalog) && ::chmod(sciezka.constData(), 0700) != 0)
        throw EInOutError(
            QStringLiteral("%1 %2: nie można odebrać innym użytkownikom dostępu: %3.").arg(ANazwa, AKatalog, TWholeFile::ErrorText(errno)));
}

} // namespace KatalogUzytkownika
