#include "print/engine/KatalogWydrukow.h"

#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/KatalogUzytkownika.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace KatalogWydrukow {

namespace {

// Drive-letter and UNC paths name nothing here; ForceDirectory answers them as it does everywhere.
bool SciezkaWindows(const QString& AKatalog)
{
    static const QRegularExpression windows(QStringLiteral("^([A-Za-z]:|\\\\)"));
    return windows.match(AKatalog).hasMatch();
}

const QString Nazwa = QStringLiteral("Katalog wydruków");
const QString Rada = QStringLiteral("wydruk nie został zapisany. Wskaż własny katalog wydruków w ustawieniach wydruku.");

QString BezKoncowegoUkosnika(const QString& AKatalog)
{
    QString katalog = QDir::cleanPath(AKatalog);
    while (katalog.size() > 1 && katalog.endsWith(u'/'))
        katalog.chop(1);
    return katalog;
}

// A link another user left in a folder all may write that keeps each one's files (as /tmp) leads where he chose,
// not the user: it is not followed, as the system's own open would not follow it there.
bool ObceDowiazanie(const QByteArray& ASciezka, const struct stat& ALink)
{
    const QString rodzic = Global::ExtractFilePathAny(QFile::decodeName(ASciezka));
    struct stat st {};
    if (::stat(QFile::encodeName(rodzic.isEmpty() ? QStringLiteral(".") : rodzic).constData(), &st) != 0)
        return false;
    return (st.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH) && ALink.st_uid != ::geteuid()
           && ALink.st_uid != st.st_uid;
}

} // namespace

QString Domyslny() { return Global::JoinPath(KatalogUzytkownika::Sciezka(), QStringLiteral("Wydruki")); }

void Przygotuj(const QString& AKatalog)
{
    if (AKatalog.isEmpty() || SciezkaWindows(AKatalog)) {
        Global::ForceDirectory(AKatalog);
        return;
    }
    if (BezKoncowegoUkosnika(AKatalog) == BezKoncowegoUkosnika(Domyslny())) {
        KatalogUzytkownika::Przygotuj(AKatalog, Nazwa, Rada);
        return;
    }
    // A folder the user named is his choice: it keeps its mode and owner, and takes printouts wherever he may
    // write, each file made by the whole-file unit's rule. A missing one is made as any folder of his.
    const QByteArray sciezka = QFile::encodeName(AKatalog);
    struct stat st {};
    if (::lstat(sciezka.constData(), &st) != 0) {
        const QString rodzic = Global::ExtractFilePathAny(BezKoncowegoUkosnika(AKatalog));
        if (!rodzic.isEmpty())
            Global::ForceDirectory(rodzic);
        if (::mkdir(sciezka.constData(), 0777) != 0 && errno != EEXIST)
            throw EInOutError(QStringLiteral("Nie można utworzyć katalogu: %1: %2.").arg(AKatalog, TWholeFile::ErrorText(errno)));
        if (::lstat(sciezka.constData(), &st) != 0)
            throw EInOutError(QStringLiteral("Nie można utworzyć katalogu: %1: %2.").arg(AKatalog, TWholeFile::ErrorText(errno)));
    }
    if (S_ISLNK(st.st_mode)) {
        if (ObceDowiazanie(sciezka, st))
            throw EInOutError(QStringLiteral("%1 %2 jest dowiązaniem do innego miejsca: %3").arg(Nazwa, AKatalog, Rada));
        if (::stat(sciezka.constData(), &st) != 0)
            throw EInOutError(QStringLiteral("Nie można utworzyć katalogu: %1: %2.").arg(AKatalog, TWholeFile::ErrorText(errno)));
    }
    if (!S_ISDIR(st.st_mode))
        throw EInOutError(QStringLiteral("Nie można utworzyć katalogu: %1: %2.").arg(AKatalog, TWholeFile::ErrorText(ENOTDIR)));
}

bool WolnaNazwa(const QString& AKatalog, const QString& ANazwa, int AIleWariantow, QString& AWynik, QString& AOpis)
{
    int blad = 0;
    if (Global::UniqueFileNameNumber(AKatalog, ANazwa, AIleWariantow, AWynik, blad))
        return true;
    // With no folder set the file goes to the current one: its path names it all the same.
    const QString plik = AKatalog.isEmpty() ? QFileInfo(ANazwa).absoluteFilePath() : Global::JoinPath(AKatalog, ANazwa);
    AOpis = plik + QStringLiteral(": ") + TWholeFile::ErrorText(blad) + u'.';
    return false;
}

} // namespace KatalogWydrukow
