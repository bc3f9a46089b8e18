#include "print/engine/KatalogWydrukow.h"

#include "foundation/toolbox/GlobalFiles.h"
#include "platform/rtl/Exception.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KatalogWydrukow {

namespace {

// The refusal of a folder: why, and what the user can do.
QString Odmowa(const QString& APowod)
{
    return APowod
           + QStringLiteral(": wydruk nie został zapisany. Wskaż własny katalog wydruków w ustawieniach wydruku.");
}

// Drive-letter and UNC paths name nothing here; ForceDirectory answers them as it does everywhere.
bool SciezkaWindows(const QString& AKatalog)
{
    static const QRegularExpression windows(QStringLiteral("^([A-Za-z]:|\\\\)"));
    return windows.match(AKatalog).hasMatch();
}

// The owner's login name, else the number.
QString Uzytkownik(uid_t AUid)
{
    const passwd* konto = ::getpwuid(AUid);
    return konto != nullptr ? QString::fromLocal8Bit(konto->pw_name) : QString::number(AUid);
}

// Whether every user may write the folder that holds the path (the temporary folder, say).
bool WRodzicuWspolnym(const QString& AKatalog)
{
    const QString rodzic = Global::ExtractFilePathAny(AKatalog);
    struct stat st {};
    return ::stat(QFile::encodeName(rodzic.isEmpty() ? QStringLiteral(".") : rodzic).constData(), &st) == 0
           && (st.st_mode & S_IWOTH) != 0;
}

} // namespace

QString Domyslny() { return Global::JoinPath(Global::GetTempDir(), QStringLiteral("Wydruki")); }

void Przygotuj(const QString& AKatalog)
{
    if (AKatalog.isEmpty() || SciezkaWindows(AKatalog)) {
        Global::ForceDirectory(AKatalog);
        return;
    }
    QString katalog = AKatalog;
    while (katalog.size() > 1 && katalog.endsWith(u'/'))
        katalog.chop(1);
    const QByteArray sciezka = QFile::encodeName(katalog);
    struct stat st {};
    if (::lstat(sciezka.constData(), &st) != 0) {
        const QString rodzic = Global::ExtractFilePathAny(katalog);
        if (!rodzic.isEmpty())
            Global::ForceDirectory(rodzic);
        const bool zrobiony = ::mkdir(sciezka.constData(), 0700) == 0 || errno == EEXIST;
        if (!zrobiony || ::lstat(sciezka.constData(), &st) != 0)
            throw EInOutError(QStringLiteral("Nie można utworzyć katalogu: ") + AKatalog);
    }
    if (S_ISLNK(st.st_mode)) {
        if (WRodzicuWspolnym(katalog))
            throw EInOutError(
                Odmowa(QStringLiteral("Katalog wydruków %1 jest dowiązaniem do innego miejsca").arg(AKatalog)));
        // Where no other user may write, the link leads to the folder the user chose, checked as any other.
        if (::stat(sciezka.constData(), &st) != 0)
            throw EInOutError(QStringLiteral("Nie można utworzyć katalogu: ") + AKatalog);
    }
    if (!S_ISDIR(st.st_mode))
        throw EInOutError(QStringLiteral("Nie można utworzyć katalogu: ") + AKatalog);
    if (st.st_uid != ::geteuid())
        throw EInOutError(Odmowa(QStringLiteral("Katalog wydruków %1 należy do innego użytkownika (%2)")
                                     .arg(AKatalog, Uzytkownik(st.st_uid))));
    if ((st.st_mode & 077) != 0 && WRodzicuWspolnym(katalog) && ::chmod(sciezka.constData(), 0700) != 0)
        throw EInOutError(
            QStringLiteral("Nie można odebrać innym użytkownikom dostępu do katalogu wydruków %1.").arg(AKatalog));
}

} // namespace KatalogWydrukow
