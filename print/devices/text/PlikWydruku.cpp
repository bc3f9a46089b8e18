#include "print/devices/text/PlikWydruku.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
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
    if (!Global::UniqueFileNameNumber(katalog, aNazwa, WariantyNazwyPliku, sciezka)) {
        BladOk(QStringLiteral("Nie można utworzyć pliku: ^") + aNazwa, 100);
        Abort();
    }
    aParamList->SetGeneratedFile(sciezka);
    return sciezka;
}

} // namespace PlikWydruku
