#include "print/engine/KatalogWydrukow.h"

#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/KatalogUzytkownika.h"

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

} // namespace KatalogWydrukow
