/*
 * Looks up calendar and fiscal years, their ids and extremes, and builds a fiscal year's display
 * name. The free functions do the shared work on a query and fields passed in, so both table
 * classes only name their own columns. They open the query when it is closed and then move its
 * cursor, so a caller must not count on its current row afterwards. GetStrRok, by contrast, reads
 * the current row and leaves it in place.
 */
#include "system/tables/TQROKOBR.h"

#include "database/vhFields.h"
#include "platform/rtl/Exception.h"

#include <functional>

namespace {

void OtworzLata(TvhQuery& query)
{
    // An open query is not read again; a failed open raises, so callers cannot mistake it for a
    // table without years.
    if (!query.Active() && !query.vhOpen(QString()))
        throw Exception(QStringLiteral("Nie można odczytać lat obrachunkowych."));
}

// Visits every row from the first.
void PrzegladajLata(TvhQuery& query, const std::function<void()>& wiersz)
{
    OtworzLata(query);
    for (query.vhFirst(QString()); !query.Eof(); query.vhNext(QString()))
        wiersz();
}

int32_t IdRokuWgWartosci(TvhQuery& query, const QString& kolumna, TField* klucz, TField* id, int wartosc)
{
    OtworzLata(query);
    if (!query.vhLocate(kolumna, QVariant(wartosc), {}, QString()))
        return 0;
    // The located row counts only if its key equals the number asked for; otherwise the result is
    // 0, as for no row.
    return klucz->AsInteger() == wartosc ? id->AsInteger() : 0;
}

int NajwiekszyRok(TvhQuery& query, TField* pole)
{
    int wynik = 0;
    // Lets the first row set the result even when its year is below the starting 0.
    bool jest = false;
    PrzegladajLata(query, [&] {
        if (!jest || pole->AsInteger() > wynik)
            wynik = pole->AsInteger();
        jest = true;
    });
    return wynik;
}

int NajmniejszyRok(TvhQuery& query, TField* pole)
{
    // The starting value is also the limit: rows 10000 and 2023 give 2023, while 10000 alone gives
    // 0, as does an empty table.
    int wynik = 10000;
    PrzegladajLata(query, [&] {
        if (pole->AsInteger() < wynik)
            wynik = pole->AsInteger();
    });
    return wynik == 10000 ? 0 : wynik;
}

} // namespace

QString NazwaRokuObr(int aRokObr, int aMiesStart, int aIleMies)
{
    const int miesiace = aMiesStart + aIleMies;
    if (aRokObr < 0 || aRokObr > 65535 || miesiace < 1 || miesiace > 65536)
        throw ERangeError(QStringLiteral("Rok obrachunkowy poza zakresem."));
    // Last month counted from January of the first year. Start 10 with 12 months gives 21, one
    // year is taken off and 2023 becomes "2023/2024"; start 1 with 12 months gives 12 and stays
    // "2023".
    int n = miesiace - 1;
    int e = aRokObr;
    while (n > 12) {
        ++e;
        n -= 12;
    }
    if (e == aRokObr)
        return QString::number(aRokObr);
    return QString::number(aRokObr) + (e == aRokObr + 1 ? QStringLiteral("/") : QStringLiteral("-"))
        + QString::number(e);
}

TQROKKAL::TQROKKAL(QObject* AOwner) : systemdb::TQROKKAL(AOwner)
{
    SqlSet(QStringLiteral("*"), QStringLiteral("ROKKAL"), QString());
}

int32_t TQROKKAL::getID_RokKal(int aRokKal)
{
    return IdRokuWgWartosci(*this, QStringLiteral("ROKKAL"), ROKKAL, ID_ROKKAL, aRokKal);
}

int TQROKKAL::GetMaxRokKal() { return NajwiekszyRok(*this, ROKKAL); }

int TQROKKAL::GetMinRokKal() { return NajmniejszyRok(*this, ROKKAL); }

TQROKOBR::TQROKOBR(QObject* AOwner) : systemdb::TQROKOBR(AOwner)
{
    SqlSet(QStringLiteral("*"), QStringLiteral("ROKOBR"), QString(), QString(), QString(), QStringLiteral("ROKOBR"));
    // Only the displayed text changes: GetStrRok still reads the number through AsInteger. Without
    // rows the text is empty.
    ROKOBR->OnGetText = [this](TField*, QString& text, bool) { text = IsEmpty() ? QString() : GetStrRok(); };
}

int32_t TQROKOBR::getID_RokObr(int aRokObr)
{
    return IdRokuWgWartosci(*this, QStringLiteral("ROKOBR"), ROKOBR, ID_ROKOBR, aRokObr);
}

int TQROKOBR::GetMaxRokObr() { return NajwiekszyRok(*this, ROKOBR); }

int TQROKOBR::GetMinRokObr() { return NajmniejszyRok(*this, ROKOBR); }

QString TQROKOBR::GetStrRok() { return NazwaRokuObr(ROKOBR->AsInteger(), MIESSTART->AsInteger(), ILEMIES->AsInteger()); }

int32_t TQROKOBR::GetId_RokObrMaxClose()
{
    int32_t id = 0;
    int rok = 0;
    int start = 0;
    PrzegladajLata(*this, [&] {
        if (ZAMKNIETY->AsInteger() == 0 || ID_ROKOBR->AsInteger() == 0)
            return;
        const int r = ROKOBR->AsInteger();
        const int s = MIESSTART->AsInteger();
        // An id of 0 means nothing found yet, which is why rows with that id are skipped above. Of
        // two closed years 2024 starting in months 1 and 7, the second wins.
        if (id == 0 || r > rok || (r == rok && s > start)) {
            id = ID_ROKOBR->AsInteger();
            rok = r;
            start = s;
        }
    });
    return id;
}

int32_t TQROKOBR::GetId_RokObrMinOpen()
{
    int32_t id = 0;
    int rok = 0;
    int start = 0;
    PrzegladajLata(*this, [&] {
        if (ZAMKNIETY->AsInteger() != 0 || ID_ROKOBR->AsInteger() == 0)
            return;
        const int r = ROKOBR->AsInteger();
        const int s = MIESSTART->AsInteger();
        // The mirror of GetId_RokObrMaxClose: the lowest year wins, then the earlier starting
        // month; 0 when no year is open.
        if (id == 0 || r < rok || (r == rok && s < start)) {
            id = ID_ROKOBR->AsInteger();
            rok = r;
            start = s;
        }
    });
    return id;
}
