/*
 * Loads the company's months with their calendar and fiscal years in one joined query and answers
 * questions about them by walking its rows. The constructor binds the field pointers and sets the
 * SQL. Znajdz stops on the first matching row, whose fields the caller then reads, while
 * Przegladaj visits every row to collect lists and extremes. Both move the query's one cursor, so
 * field values must be read before the next look-up, and a callback must not start another
 * look-up.
 */
#include "system/tables/TQROKMIES.h"

#include "database/vhFields.h"
#include "foundation/toolbox/GlobalDates.h"
#include "platform/rtl/Exception.h"
#include "system/tables/TQROKOBR.h"
#include "tables/TableObject.h"
#include "tables/generated/Registry.h"

#include <cstdint>
#include <iterator>

namespace {

// The order is binding, because the constructor picks the created fields by index. ZAMKNIETY
// exists in both year tables, so each gets its own field name, which must match the alias in the
// SQL.
const tables::TFieldSpec kRokKal[] = {
    {"ID_ROKKAL", nullptr, "RK", nullptr, nullptr, false},
    {"ROKKAL", nullptr, "RK", nullptr, nullptr, false},
    {"ZAMKNIETY", "ROKKALZAMKNIETY", "RK", nullptr, nullptr, false},
    {"BEZZASILKOW", nullptr, "RK", nullptr, nullptr, false},
};
const tables::TFieldSpec kRokObr[] = {
    {"ID_ROKOBR", nullptr, "RO", nullptr, nullptr, false},
    {"ROKOBR", nullptr, "RO", nullptr, nullptr, false},
    {"ZAMKNIETY", "ROKOBRZAMKNIETY", "RO", nullptr, nullptr, false},
    {"MIESSTART", nullptr, "RO", nullptr, nullptr, false},
    {"ILEMIES", nullptr, "RO", nullptr, nullptr, false},
};
// Entry 0 is the id; the other eleven line up with the statusy array in the constructor. A column
// added or moved here must be added or moved there too, and a new one also belongs in the SELECT
// list.
const tables::TFieldSpec kMiesObr[] = {
    {"ID_MIESOBR", nullptr, "M", nullptr, nullptr, false},
    {"STATUSFK", nullptr, "M", nullptr, nullptr, false},
    {"STATUSGM", nullptr, "M", nullptr, nullptr, false},
    {"STATUSKDPL", nullptr, "M", nullptr, nullptr, false},
    {"MIESKAL", nullptr, "M", nullptr, nullptr, false},
    {"NRKOLWROKUOBR", nullptr, "M", nullptr, nullptr, false},
    {"STATUSST", nullptr, "M", nullptr, nullptr, false},
    {"STATUSWP", nullptr, "M", nullptr, nullptr, false},
    {"STATUSRR", nullptr, "M", nullptr, nullptr, false},
    {"STATUSVAT", nullptr, "M", nullptr, nullptr, false},
    {"STATUSKPIR", nullptr, "M", nullptr, nullptr, false},
    {"STATUSZP", nullptr, "M", nullptr, nullptr, false},
};

} // namespace

TQROKMIES::TQROKMIES(QObject* AOwner) : TvhQuery(AOwner)
{
    SetPrimaryTableName(QStringLiteral("MIESOBR"));
    SetIdColumns(QStringLiteral("ID_MIESOBR"));
    // The casts below are unchecked, so each index must point at a field of the member's type.
    TField* rokKal[std::size(kRokKal)];
    tables::AddFields(*this, tables::DefId_T_systemdb_ROKKAL, kRokKal, rokKal);
    ID_ROKKAL = static_cast<TmyIF*>(rokKal[0]);
    ROKKAL = static_cast<TmyIF*>(rokKal[1]);
    ROKKALZAMKNIETY = static_cast<TmySIF*>(rokKal[2]);
    BEZZASILKOW = static_cast<TmySIF*>(rokKal[3]);
    TField* rokObr[std::size(kRokObr)];
    tables::AddFields(*this, tables::DefId_T_systemdb_ROKOBR, kRokObr, rokObr);
    ID_ROKOBR = static_cast<TmyIF*>(rokObr[0]);
    ROKOBR = static_cast<TmyIF*>(rokObr[1]);
    ROKOBRZAMKNIETY = static_cast<TmySIF*>(rokObr[2]);
    MIESSTART = static_cast<TmyIF*>(rokObr[3]);
    ILEMIES = static_cast<TmyIF*>(rokObr[4]);
    TField* mies[std::size(kMiesObr)];
    tables::AddFields(*this, tables::DefId_T_systemdb_MIESOBR, kMiesObr, mies);
    // Holds the addresses of the members so that the loop can assign them. The index is shifted by
    // one for the id: statusy[3] is MIESKAL and takes mies[4].
    TmySIF** statusy[] = {&STATUSFK, &STATUSGM, &STATUSKDPL, &MIESKAL, &NRKOLWROKUOBR, &STATUSST,
                          &STATUSWP, &STATUSRR, &STATUSVAT, &STATUSKPIR, &STATUSZP};
    ID_MIESOBR = static_cast<TmyIF*>(mies[0]);
    for (std::size_t i = 0; i < std::size(statusy); ++i)
        *statusy[i] = static_cast<TmySIF*>(mies[i + 1]);
    // The inner join requires a calendar year for each month, while the outer join keeps months
    // that have no fiscal year. Sorting by calendar year and month makes the first match of a
    // search the earliest month.
    SqlSet(QStringLiteral("RK.ID_ROKKAL, RK.ROKKAL, RK.ZAMKNIETY as ROKKALZAMKNIETY, RK.BEZZASILKOW, RO.ID_ROKOBR, "
                          "RO.ZAMKNIETY AS ROKOBRZAMKNIETY, RO.ROKOBR, RO.MIESSTART, RO.ILEMIES, M.ID_MIESOBR, "
                          "M.STATUSFK, M.STATUSGM, M.STATUSKDPL, M.STATUSST, M.STATUSWP, M.STATUSRR, M.MIESKAL, "
                          "M.NRKOLWROKUOBR, M.STATUSVAT, M.STATUSKPIR, M.STATUSZP "),
           QStringLiteral("MIESOBR M JOIN ROKKAL RK ON RK.ID_ROKKAL = M.ID_ROKKAL "
                          "LEFT OUTER JOIN ROKOBR RO ON M.id_ROKOBR = RO.ID_ROKOBR "),
           QString(), QString(), QString(), QStringLiteral("RK.ROKKAL, M.MIESKAL"));
}

bool TQROKMIES::Znajdz(const std::function<bool()>& warunek)
{
    // Rows already open are searched as they are, without reading the database again. A failed
    // opening raises an exception, so it cannot be mistaken for "not found".
    if (!Active() && !vhOpen(QString()))
        throw Exception(QStringLiteral("Nie można odczytać miesięcy obrachunkowych."));
    // Starts from the first row whatever an earlier search left behind, and returning early keeps
    // the cursor on the match.
    for (vhFirst(QString()); !Eof(); vhNext(QString()))
        if (warunek())
            return true;
    return false;
}

bool TQROKMIES::ZnajdzMiesiac(int aRok, int aMies)
{
    return Znajdz([&] { return ROKKAL->AsInteger() == aRok && MIESKAL->AsInteger() == aMies; });
}

bool TQROKMIES::ZnajdzId(int32_t aId_MiesObr)
{
    return Znajdz([&] { return ID_MIESOBR->AsInteger() == aId_MiesObr; });
}

// Many months share a fiscal year and the earliest one is found. That is enough for ROKOBR,
// MIESSTART and ILEMIES, which are the same on each of its rows.
bool TQROKMIES::ZnajdzRokObr(int32_t aID_RokObr)
{
    return Znajdz([&] { return ID_ROKOBR->AsInteger() == aID_RokObr; });
}

// Returning false for each row makes Znajdz run to the end, with its opening and error handling
// included. The cursor is then past the last row, so the fields no longer describe a month.
void TQROKMIES::Przegladaj(const std::function<void()>& wiersz)
{
    Znajdz([&] {
        wiersz();
        return false;
    });
}

TmySIF* TQROKMIES::StatusField(TRodzMod aMod) const
{
    switch (aMod) {
    case rmKdpl: return STATUSKDPL;
    case rmGM: return STATUSGM;
    // The one module whose status column bears a different name.
    case rmKKH: return STATUSFK;
    case rmST: return STATUSST;
    case rmWP: return STATUSWP;
    case rmRR: return STATUSRR;
    case rmVAT: return STATUSVAT;
    case rmKPIR: return STATUSKPIR;
    case rmZP: return STATUSZP;
    }
    // Reached only by a value outside the cases above; a new module needs its own case and column.
    throw Exception(QStringLiteral("Nieznany moduł."));
}

int32_t TQROKMIES::GetID_MiesObr(int aRok, int aMies)
{
    return ZnajdzMiesiac(aRok, aMies) ? ID_MIESOBR->AsInteger() : 0;
}

int32_t TQROKMIES::GetID_MiesObr(const QDate& aDate) { return GetID_MiesObr(aDate.year(), aDate.month()); }

int32_t TQROKMIES::GetId_RokObrFromDate(const QDate& aDate)
{
    return ZnajdzMiesiac(aDate.year(), aDate.month()) ? ID_ROKOBR->AsInteger() : 0;
}

int32_t TQROKMIES::GetId_RokKal(int32_t aId_MiesObr) { return ZnajdzId(aId_MiesObr) ? ID_ROKKAL->AsInteger() : 0; }

// 0 is ambiguous here: the month may be unknown, or known but without a fiscal year.
int32_t TQROKMIES::GetId_RokObr(int32_t aId_MiesObr) { return ZnajdzId(aId_MiesObr) ? ID_ROKOBR->AsInteger() : 0; }

void TQROKMIES::GetRokMiesFromId_MiesObr(int32_t aId_MiesObr, int& aRokKal, int& aMiesKal)
{
    const bool found = ZnajdzId(aId_MiesObr);
    aRokKal = found ? ROKKAL->AsInteger() : 0;
    aMiesKal = found ? MIESKAL->AsInteger() : 0;
}

int32_t TQROKMIES::GetStatus(TRodzMod aMod, int32_t aID_MiesObr)
{
    // 0 may be a stored status or a missing month. StatusField runs only after a match, so an
    // unknown module raises its exception only when the month exists.
    return ZnajdzId(aID_MiesObr) ? StatusField(aMod)->AsInteger() : 0;
}

int32_t TQROKMIES::GetStatus(TRodzMod aMod, int aRok, int aMies)
{
    return ZnajdzMiesiac(aRok, aMies) ? StatusField(aMod)->AsInteger() : 0;
}

// Any status other than 3 counts, including 0, but the month must exist. JestGm below tests
// against 0 instead.
bool TQROKMIES::JestFk(int aRok, int aMiesiac) { return ZnajdzMiesiac(aRok, aMiesiac) && STATUSFK->AsInteger() != 3; }

bool TQROKMIES::JestGm(int aRok, int aMiesiac) { return ZnajdzMiesiac(aRok, aMiesiac) && STATUSGM->AsInteger() != 0; }

QString TQROKMIES::GetStrRok(int32_t aID_RokObr)
{
    if (!ZnajdzRokObr(aID_RokObr))
        return QString();
    return NazwaRokuObr(ROKOBR->AsInteger(), MIESSTART->AsInteger(), ILEMIES->AsInteger());
}

QDate TQROKMIES::GetDateStartRokObr(int32_t aID_RokObr)
{
    return ZnajdzRokObr(aID_RokObr) ? QDate(ROKOBR->AsInteger(), MIESSTART->AsInteger(), 1) : QDate();
}

QDate TQROKMIES::GetDateEndRokObr(int32_t aID_RokObr)
{
    if (!ZnajdzRokObr(aID_RokObr))
        return QDate();
    // Counting from the first day avoids clamping in shorter months. A year starting in April 2024
    // with 12 months gives 2024-04-01 plus 11 months, 2025-03-01, and the next line turns that
    // into 2025-03-31.
    const QDate last = QDate(ROKOBR->AsInteger(), MIESSTART->AsInteger(), 1).addMonths(ILEMIES->AsInteger() - 1);
    return QDate(last.year(), last.month(), last.daysInMonth());
}

bool TQROKMIES::GetRokMiesKal(int32_t AID_RokObr, int ANrKolwRokuObr, uint16_t& ARok, uint16_t& AMies)
{
    if (!Znajdz([&] {
            return ID_ROKOBR->AsInteger() == AID_RokObr && NRKOLWROKUOBR->AsInteger() == ANrKolwRokuObr;
        }))
        return false;
    ARok = uint16_t(ROKKAL->AsInteger());
    AMies = uint16_t(MIESKAL->AsInteger());
    return true;
}

int32_t TQROKMIES::GetFirstID_MiesObrInYear(int32_t aID_RokObr)
{
    // Goes by the sequence number within the fiscal year, not the calendar month, so a year
    // starting in April yields its April row.
    const bool found =
        Znajdz([&] { return ID_ROKOBR->AsInteger() == aID_RokObr && NRKOLWROKUOBR->AsInteger() == 1; });
    return found ? ID_MIESOBR->AsInteger() : 0;
}

// Both fields must belong to this query, since their values are read while its cursor moves. The
// ids come out in calendar order.
QList<int32_t> TQROKMIES::GetFiltrRokStatus(TField* aFieldRok, TField* aFieldStatus, int aValueRok,
                                            int aValueStatus)
{
    OpenCached();
    QList<int32_t> wynik;
    Przegladaj([&] {
        if (aFieldRok->AsInteger() == aValueRok && aFieldStatus->AsInteger() == aValueStatus)
            wynik.append(ID_MIESOBR->AsInteger());
    });
    return wynik;
}

QString TQROKMIES::SkrajnyMiesiac(TRodzMod aMod, int aStatus, int32_t aID_RokObr, bool aPierwszy,
                                  int32_t& aID_MiesObr, int& aMiesKal, int& aNrKolejny, int32_t* aID_RokObrWybrany)
{
    // Cleared before the scan, so that a search without a match leaves zeros.
    aID_MiesObr = 0;
    aMiesKal = 0;
    aNrKolejny = 0;
    QString wynik;
    // Starting bounds that any sequence number from 1 to 99 beats, so the first matching row is
    // taken.
    int nr = aPierwszy ? 100 : 0;
    // Over all fiscal years the positions of different years do not compare: the calendar month does.
    const bool wszystkieLata = aID_RokObr < 0;
    int64_t najKalendarz = aPierwszy ? INT64_MAX : -1;
    TmySIF* status = StatusField(aMod);
    Przegladaj([&] {
        if ((!wszystkieLata && ID_ROKOBR->AsInteger() != aID_RokObr) || status->AsInteger() != aStatus)
            return;
        const int biezacy = NRKOLWROKUOBR->AsInteger();
        const int mies = MIESKAL->AsInteger();
        if (wszystkieLata) {
            // Year and month become one sortable number: December 2024 is 202412 and January 2025
            // is 202501, so the later month wins although its month number is smaller.
            const int64_t kalendarz = int64_t(ROKKAL->AsInteger()) * 100 + mies;
            if (aPierwszy ? kalendarz >= najKalendarz : kalendarz <= najKalendarz)
                return;
            najKalendarz = kalendarz;
        } else if (aPierwszy ? biezacy >= nr : biezacy <= nr) {
            // Within one fiscal year the sequence number decides; an equal number does not replace
            // the row already chosen.
            return;
        }
        // Checked only for a row about to be chosen, and before the outputs take its values.
        if (mies < 0 || mies > 255)
            throw ERangeError(QStringLiteral("Miesiąc poza zakresem."));
        nr = biezacy;
        aID_MiesObr = ID_MIESOBR->AsInteger();
        aMiesKal = mies;
        aNrKolejny = biezacy;
        // Optional output, written only on a match, so the caller's value survives an empty
        // search.
        if (aID_RokObrWybrany)
            *aID_RokObrWybrany = ID_ROKOBR->AsInteger();
        wynik = Global::MonthNameText(mies, QStringLiteral("p")) + QLatin1Char(' ') + QString::number(ROKKAL->AsInteger());
    });
    return wynik;
}

QString TQROKMIES::GetFirstMies(TRodzMod aMod, int aStatus, int32_t aID_RokObr, int32_t& aID_MiesObr,
                                int& aMiesKal)
{
    int nr = 0;
    // The sequence number is required by SkrajnyMiesiac but not offered to this caller, so it is
    // dropped.
    return SkrajnyMiesiac(aMod, aStatus, aID_RokObr, true, aID_MiesObr, aMiesKal, nr, nullptr);
}

QString TQROKMIES::GetLastMies(TRodzMod aMod, int aStatus, int32_t aID_RokObr, int32_t& aID_MiesObr,
                               int& aMiesKal, int& aNrKolejny)
{
    return SkrajnyMiesiac(aMod, aStatus, aID_RokObr, false, aID_MiesObr, aMiesKal, aNrKolejny, nullptr);
}

QString TQROKMIES::GetLastMiesBezRokObr(TRodzMod aMod, int aStatus, int32_t& aID_MiesObr, int& aMiesKal,
                                        int& aNrKolejny, int32_t& aID_RokObr)
{
    // -1 lifts the fiscal-year filter and switches the comparison to the calendar month; the year
    // of the chosen row comes back through the last argument.
    return SkrajnyMiesiac(aMod, aStatus, -1, false, aID_MiesObr, aMiesKal, aNrKolejny, &aID_RokObr);
}

void TQROKMIES::MinMaxDate(TRodzMod aMod, int aStatus, const std::function<bool()>& warunek, QDate& aDateMin,
                           QDate& aDateMax)
{
    // Later than any month a company keeps.
    const QDate poza(2410, 7, 15);
    // The marker falls on the 15th while candidates are always first days, so no real month can
    // equal it in the test at the end.
    aDateMin = poza;
    aDateMax = QDate();
    TmySIF* status = StatusField(aMod);
    Przegladaj([&] {
        if (status->AsInteger() != aStatus || !warunek())
            return;
        const QDate pierwszy(ROKKAL->AsInteger(), MIESKAL->AsInteger(), 1);
        if (pierwszy < aDateMin)
            aDateMin = pierwszy;
        // Holds the first day of the latest month during the scan and is stretched to the month's
        // end only afterwards. Matching months January and March 2024 give 2024-01-01 and
        // 2024-03-31; the gap between them is not reported.
        if (!aDateMax.isValid() || pierwszy > aDateMax)
            aDateMax = pierwszy;
    });
    if (aDateMax.isValid())
        aDateMax = QDate(aDateMax.year(), aDateMax.month(), aDateMax.daysInMonth());
    if (aDateMin == poza)
        aDateMin = QDate();
}

void TQROKMIES::GetMinMaxDateStatus(TRodzMod aMod, int aStatus, QDate& aDateMin, QDate& aDateMax)
{
    MinMaxDate(aMod, aStatus, [] { return true; }, aDateMin, aDateMax);
}

void TQROKMIES::GetMinMaxDateStatusForYear(TRodzMod aMod, int aStatus, int32_t aID_RokObr, QDate& aDateMin,
                                           QDate& aDateMax)
{
    // The extra condition is evaluated on the current row, after its status has matched.
    MinMaxDate(aMod, aStatus, [&] { return ID_ROKOBR->AsInteger() == aID_RokObr; }, aDateMin, aDateMax);
}

QDate TQROKMIES::GetMinDateInFirmaForRokObr()
{
    // Starting values above any expected year; 3000 left unchanged means that no month qualified.
    int rok = 3000;
    int mies = 100;
    Przegladaj([&] {
        // Months outside a fiscal year must not widen the span.
        if (ID_ROKOBR->AsInteger() == 0)
            return;
        const int r = ROKKAL->AsInteger();
        const int m = MIESKAL->AsInteger();
        // An earlier year replaces the month too, even by a greater one: after January 2025,
        // December 2024 gives 2024 and 12. Months are compared only within the same year.
        if (r < rok) {
            rok = r;
            mies = m;
        } else if (r == rok && m < mies) {
            mies = m;
        }
    });
    return rok == 3000 ? QDate() : QDate(rok, mies, 1);
}

QDate TQROKMIES::GetMaxDateInFirmaForRokObr()
{
    int rok = 0;
    int mies = 0;
    Przegladaj([&] {
        if (ID_ROKOBR->AsInteger() == 0)
            return;
        const int r = ROKKAL->AsInteger();
        const int m = MIESKAL->AsInteger();
        if (r > rok) {
            rok = r;
            mies = m;
        } else if (r == rok && m > mies) {
            mies = m;
        }
    });
    // Year 0 means nothing was found, and leaving here avoids building a date from zeros.
    if (rok == 0)
        return QDate();
    const QDate pierwszy(rok, mies, 1);
    // The day comes from the month itself, so February 2024 ends on the 29th.
    return QDate(rok, mies, pierwszy.daysInMonth());
}
