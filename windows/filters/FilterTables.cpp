/*
 * Describes the two tables of saved filters and hands out their registration numbers. Each
 * register function fills a field list through Pole and passes it to RegisterDefTabeli. The public
 * functions run that once, on first request, and then return the remembered id.
 */
#include "windows/filters/FilterTables.h"

#include "database/DefFields.h"

#include <memory>

namespace UserFilter {

namespace {

// Fixes the DodajPoleDef arguments that all fields here share, so a caller passes just what
// differs. The size matters to the string field; the other types pass 0.
void Pole(TdefPol& pol, const QString& name, TFieldType type, int32_t size, bool required, const QString& label,
          TrodzajWysw wysw = rwInne, const QString& defaultExpression = QString())
{
    pol.DodajPoleDef(name, type, size, required, true, label, defaultExpression, QString(), rpData, wysw, false, false);
}

int32_t RegisterFiltrDef()
{
    auto pol = std::make_shared<TdefPol>();
    Pole(*pol, QStringLiteral("ID_FILTRDEF"), ftInteger, 0, false, QString());
    Pole(*pol, QStringLiteral("ID_UZYTKOWNIK"), ftInteger, 0, false, QString());
    Pole(*pol, QStringLiteral("IDOKNA"), ftInteger, 0, false, QString());
    // The one field with a size: a string of 80.
    Pole(*pol, QStringLiteral("NAZWA"), ftString, 80, false, QStringLiteral("Nazwa filtru"));
    Pole(*pol, QStringLiteral("OPIS"), ftMemo, 0, false, QStringLiteral("Opis"));
    Pole(*pol, QStringLiteral("DEFFILTRU"), ftMemo, 0, false, QString());
    Pole(*pol, QStringLiteral("LP_ODW"), ftInteger, 0, false, QString());
    Pole(*pol, QStringLiteral("PRYWATNY"), ftSmallint, 0, true, QString());
    Pole(*pol, QStringLiteral("WERSJA"), ftInteger, 0, false, QString());
    Pole(*pol, QStringLiteral("SKROTKLAWISZ"), ftInteger, 0, true, QString());
    // This field and the next are required, labelled small integers marked rwTak; fields that
    // leave the display kind out get rwInne.
    Pole(*pol, QStringLiteral("WYWOLAJ"), ftSmallint, 0, true, QStringLiteral("Wywołaj dla wszystkich"), rwTak);
    Pole(*pol, QStringLiteral("POZWOL_WYLACZYC"), ftSmallint, 0, true, QStringLiteral("Pozwól wyłączyć"), rwTak);
    return RegisterDefTabeli(QStringLiteral("FILTRDEF"), QString(), pol);
}

int32_t RegisterFiltrDefUser()
{
    auto pol = std::make_shared<TdefPol>();
    // The two ID fields repeat names and types from FILTRDEF, so a rename or type change belongs
    // in both lists.
    Pole(*pol, QStringLiteral("ID_FILTRDEF"), ftInteger, 0, false, QString());
    Pole(*pol, QStringLiteral("ID_UZYTKOWNIK"), ftInteger, 0, false, QString());
    Pole(*pol, QStringLiteral("DEFFILTRU"), ftMemo, 0, false, QStringLiteral("Definicja filtru"));
    // The one field with a default expression, "0". The display kind has to be spelled out before
    // it, as default arguments can be omitted just from the end.
    Pole(*pol, QStringLiteral("WYWOLAJ_DLA_MNIE"), ftSmallint, 0, true,
         QStringLiteral("Wywołaj dla aktualnego Użytkownika"), rwTak, QStringLiteral("0"));
    Pole(*pol, QStringLiteral("LP"), ftInteger, 0, false, QStringLiteral("Lp."));
    return RegisterDefTabeli(QStringLiteral("FILTRDEF_USER"), QString(), pol);
}

} // namespace

int32_t DefId_FILTRDEF()
{
    // A function-local static is initialised once, even with several threads calling. If the
    // registration throws, the next call tries it again.
    static const int32_t id = RegisterFiltrDef();
    return id;
}

int32_t DefId_FILTRDEF_USER()
{
    static const int32_t id = RegisterFiltrDefUser();
    return id;
}

} // namespace UserFilter
