/*
 * Routes a record's kind and id to the window that the installed service supplies, and translates
 * between kinds and id-field names. Both show methods ask a virtual getter for the window and do
 * nothing on null. Both translations read one table, so they cannot drift apart.
 */
#include "shell/alerts/GoToFromId.h"

#include "windows/browse/fRE_formaBazyProsta.h"

#include <array>
#include <memory>

TGoToFromId* GoToService = nullptr;

void TGoToFromId::GotoFromId(Global::TTypeGoTO typeGoTo, int32_t ID)
{
    // The window is not freed here, unlike in the modal case.
    if (TfRE_formaBazyProsta* window = GetGotoWindow(typeGoTo, ID))
        window->ShowMdiWindow();
}

void TGoToFromId::GotoModalFromId(Global::TTypeGoTO typeGoTo, int32_t ID)
{
    const std::unique_ptr<TfRE_formaBazyProsta> window(GetGotoModalWindow(typeGoTo, ID));
    if (window)
        window->ShowModalWindow(true);
}

namespace {

// The id-field names of the kinds: the position of a name is its kind, so "id_mscskladowania" falls on
// gtTechnologiaZP.
const std::array<QString, 21>& NazwyPolId()
{
    static const std::array<QString, 21> names = {
        QString(),
        QStringLiteral("id_pracownik"),
        QStringLiteral("id_kontrah"),
        QStringLiteral("id_rozliczenie"),
        QStringLiteral("id_zdarzeniecrm"),
        QStringLiteral("id_zasob"),
        QStringLiteral("id_osobakontrah"),
        QStringLiteral("id_zlecrekl"),
        QStringLiteral("id_kbidok"),
        QStringLiteral("id_zlecpr"),
        QStringLiteral("id_zlecenie"),
        QStringLiteral("id_zlser_zlecenie"),
        QStringLiteral("id_zlser_umowyserwis"),
        QStringLiteral("uki.id_promtow"),
        QStringLiteral("id_promtow"),
        QStringLiteral("id_nagl"),
        QStringLiteral("id_kartoteka"),
        QStringLiteral("id_listprzewoznagl"),
        QStringLiteral("id_dysp"),
        QStringLiteral("id_sekdok"),
        QStringLiteral("id_mscskladowania"),
    };
    return names;
}

} // namespace

Global::TTypeGoTO TGoToFromId::StringToTypeGoto(const QString& aIdName)
{
    const std::array<QString, 21>& names = NazwyPolId();
    // Only the input is lowered, so the names in the table must stay lower-case; "ID_Nagl" becomes
    // "id_nagl" and matches position 15.
    const QString name = aIdName.toLower();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<Global::TTypeGoTO>(i);
    return Global::gtNone;
}

QString TGoToFromId::TypeGotoToString(Global::TTypeGoTO typeGoTo)
{
    const std::array<QString, 21>& names = NazwyPolId();
    // The cast to an unsigned type turns a negative kind into a huge index, so one comparison
    // covers both ends: 20 is the last name, 21 gives an empty string.
    const auto index = static_cast<size_t>(typeGoTo);
    return index < names.size() ? names[index] : QString();
}
