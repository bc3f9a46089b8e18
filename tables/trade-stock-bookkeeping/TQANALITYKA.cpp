/*
 * Reads single attributes of an analytic by its id, builds a filter on one of its flags, and tells
 * the user when a number has no match in the dictionary that the analytic stands for. The getters
 * look their row up by id, while the message is worded from the current row.
 */
#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"
#include "foundation/messages/komunikaty.h"

QString TQANALITYKA::GetNazwa(int wID_Analityka)
{
    return vhLookup(wID_Analityka, NAZWA)->AsString();
}

int TQANALITYKA::GetID_DlaTabeli(int wID_Analityka)
{
    return vhLookup(wID_Analityka, ID_DLATABELI)->AsInteger();
}

int TQANALITYKA::GetID_SlownikRodzaj(int wID_Analityka)
{
    return vhLookup(wID_Analityka, ID_SLOWNIKRODZAJ)->AsInteger();
}

std::unique_ptr<Global::TIntList> TQANALITYKA::GetFiltrDOLACZ_ROZRACH_NAGLPK(bool aDolacz)
{
    return GetFiltrBoolean(DOLACZ_ROZRACH_NAGLPK, aDolacz);
}

void TQANALITYKA::WyswietlNiepoprawny()
{
    const int sposob = SPOSTWANALITYKI->AsInteger();
    // Only tables 3 and 10 can be searched by NIP as well as by number. For table 3, a
    // SPOSTWANALITYKI of 0 gives the text about the number and 1 the one about the NIP; a value
    // such as 2 gives an empty text.
    const auto wgSposobu = [sposob](const char* wgNumeru, const char* wgNip) -> QString {
        if (sposob == 0)
            return QString::fromUtf8(wgNumeru);
        if (sposob == 1)
            return QString::fromUtf8(wgNip);
        return QString();
    };
    QString komunikat;
    switch (ID_DLATABELI->AsInteger()) {
    case 2: komunikat = QStringLiteral("Nie ma magazynu o takim numerze."); break;
    case 3:
        komunikat = wgSposobu("Nie ma kontrahenta o takim numerze.", "Nie ma kontrahenta o takim numerze NIP.");
        break;
    case 4: komunikat = QStringLiteral("Nie ma stawki VAT o takim numerze."); break;
    case 5: komunikat = QStringLiteral("Nie ma jednostki organizacyjnej o takim numerze."); break;
    case 6: komunikat = QStringLiteral("Nie ma kasy o takim numerze."); break;
    case 7: komunikat = QStringLiteral("Nie ma banku o takim numerze."); break;
    case 8: komunikat = QStringLiteral("Nie ma innych rozrachunków o takim numerze."); break;
    case 9: komunikat = QStringLiteral("Nie ma zlecenia o takim numerze."); break;
    case 10:
        komunikat = wgSposobu("Nie ma pracownika o takim numerze.", "Nie ma pracownika o takim numerze NIP.");
        break;
    default: break;
    }
    // Empty for an unlisted table or way of searching, and then nothing is shown.
    if (!komunikat.isEmpty())
        Inf(komunikat, 100);
}
