#include "system/tables/TQROKMIES.h"

#include "database/vhFields.h"
#include "platform/rtl/Exception.h"
#include "tables/TableObject.h"
#include "tables/generated/Registry.h"

#include <iterator>

namespace {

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
    TmySIF** statusy[] = {&STATUSFK, &STATUSGM, &STATUSKDPL, &MIESKAL, &NRKOLWROKUOBR, &STATUSST,
                          &STATUSWP, &STATUSRR, &STATUSVAT, &STATUSKPIR, &STATUSZP};
    ID_MIESOBR = static_cast<TmyIF*>(mies[0]);
    for (std::size_t i = 0; i < std::size(statusy); ++i)
        *statusy[i] = static_cast<TmySIF*>(mies[i + 1]);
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
    if (!Active() && !vhOpen(QString()))
        throw Exception(QStringLiteral("Nie można odczytać miesięcy obrachunkowych."));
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

bool TQROKMIES::ZnajdzRokObr(int32_t aID_RokObr)
{
    return Znajdz([&] { return ID_ROKOBR->AsInteger() == aID_RokObr; });
}

TmySIF* TQROKMIES::StatusField(TRodzMod aMod) const
{
    switch (aMod) {
    case rmKdpl: return STATUSKDPL;
    case rmGM: return STATUSGM;
    case rmKKH: return STATUSFK;
    case rmST: return STATUSST;
    case rmWP: return STATUSWP;
    case rmRR: return STATUSRR;
    case rmVAT: return STATUSVAT;
    case rmKPIR: return STATUSKPIR;
    case rmZP: return STATUSZP;
    }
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

int32_t TQROKMIES::GetId_RokObr(int32_t aId_MiesObr) { return ZnajdzId(aId_MiesObr) ? ID_ROKOBR->AsInteger() : 0; }

void TQROKMIES::GetRokMiesFromId_MiesObr(int32_t aId_MiesObr, int& aRokKal, int& aMiesKal)
{
    const bool found = ZnajdzId(aId_MiesObr);
    aRokKal = found ? ROKKAL->AsInteger() : 0;
    aMiesKal = found ? MIESKAL->AsInteger() : 0;
}

int32_t TQROKMIES::GetStatus(TRodzMod aMod, int32_t aID_MiesObr)
{
    return ZnajdzId(aID_MiesObr) ? StatusField(aMod)->AsInteger() : 0;
}

int32_t TQROKMIES::GetStatus(TRodzMod aMod, int aRok, int aMies)
{
    return ZnajdzMiesiac(aRok, aMies) ? StatusField(aMod)->AsInteger() : 0;
}

bool TQROKMIES::JestFk(int aRok, int aMiesiac) { return ZnajdzMiesiac(aRok, aMiesiac) && STATUSFK->AsInteger() != 3; }

bool TQROKMIES::JestGm(int aRok, int aMiesiac) { return ZnajdzMiesiac(aRok, aMiesiac) && STATUSGM->AsInteger() != 0; }

QString TQROKMIES::GetStrRok(int32_t aID_RokObr)
{
    if (!ZnajdzRokObr(aID_RokObr))
        return QString();
    const int y = ROKOBR->AsInteger();
    const int miesiace = MIESSTART->AsInteger() + ILEMIES->AsInteger();
    if (y < 0 || y > 65535 || miesiace < 1 || miesiace > 65536)
        throw ERangeError(QStringLiteral("Rok obrachunkowy poza zakresem."));
    int n = miesiace - 1;
    int e = y;
    while (n > 12) {
        ++e;
        n -= 12;
    }
    if (e == y)
        return QString::number(y);
    return QString::number(y) + (e == y + 1 ? QStringLiteral("/") : QStringLiteral("-")) + QString::number(e);
}

QDate TQROKMIES::GetDateStartRokObr(int32_t aID_RokObr)
{
    return ZnajdzRokObr(aID_RokObr) ? QDate(ROKOBR->AsInteger(), MIESSTART->AsInteger(), 1) : QDate();
}

QDate TQROKMIES::GetDateEndRokObr(int32_t aID_RokObr)
{
    if (!ZnajdzRokObr(aID_RokObr))
        return QDate();
    const QDate last = QDate(ROKOBR->AsInteger(), MIESSTART->AsInteger(), 1).addMonths(ILEMIES->AsInteger() - 1);
    return QDate(last.year(), last.month(), last.daysInMonth());
}
