#include "print/engine/KatalogWydrukow.h"

#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/KatalogUzytkownika.h"
#include "platform/rtl/WholeFile.h"

#include <QFileInfo>

#include <QRegularExpression>

namespace KatalogWydrukow {

namespace {

// Drive-letter and UNC paths name nothing here; ForceDirectory answers them as it does everywhere.
bool SciezkaWindows(const QString& AKatalog)
{
    static const QRegularExpression windows(QStringLiteral("^([A-Za-z]:|\\\\)"));
    return windows.match(AKatalog).hasMatch();
}

} // namespace

QString Domyslny() { return Global::JoinPath(KatalogUzytkownika::Sciezka(), QStringLiteral("Wydruki")); }

void Przygotuj(const QString& AKatalog)
{
    if (AKatalog.isEmpty() || SciezkaWindows(AKatalog)) {
        Global::ForceDirectory(AKatalog);
        return;
    }
    KatalogUzytkownika::Przygotuj(
        AKatalog, QStringLiteral("Katalog wydruków"),
        QStringLiteral("wydruk nie został zapisany. Wskaż własny katalog wydruków w ustawieniach wydruku."));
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
