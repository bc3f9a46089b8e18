/*
 * Turns a wanted file name into a reserved path in the settings' output folder, preparing that
 * folder first, and records the path in the settings.
 */
#include "print/devices/text/PlikWydruku.h"

#include "foundation/messages/komunikaty.h"
#include "print/engine/KatalogWydrukow.h"
#include "print/engine/settings/PrintParamList.h"
#include "platform/rtl/Exception.h"

namespace PlikWydruku {

namespace {

constexpr int WariantyNazwyPliku = 25;

} // namespace

QString Zarezerwuj(TPrintParamList* aParamList, const QString& aNazwa)
{
    const QString katalog = aParamList->DirectoryName();
    KatalogWydrukow::Przygotuj(katalog);
    QString sciezka;
    QString opis;
    if (!KatalogWydrukow::WolnaNazwa(katalog, aNazwa, WariantyNazwyPliku, sciezka, opis)) {
        // Abort leaves the function here, so the settings receive a path only when one was
        // reserved.
        BladOk(QStringLiteral("Nie można utworzyć pliku: ^") + opis, 100);
        Abort();
    }
    aParamList->SetGeneratedFile(sciezka);
    return sciezka;
}

} // namespace PlikWydruku
