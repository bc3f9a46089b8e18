#include "system/session/DM_Date.h"

#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/toolbox/GlobalDates.h"
#include "platform/rtl/Exception.h"
#include "system/tables/QROKMIES.h"
#include "system/tables/QROKOBR.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/generated/system-database.h"

#include <QStringList>
#include <memory>

namespace {

TQROKMIES& Miesiace() { return *GetQROKMIES(0); }

QDate OstatniDzien(int rok, int mies)
{
    const QDate pierwszy(rok, mies, 1);
    return QDate(rok, mies, pierwszy.daysInMonth());
}

// The first row of a statement on the company database, its "?" parameters bound to the values in order;
// empty when there is none.
QVariantList PierwszyWiersz(const QString& aSQL, const QVariantList& aWartosci = {})
{
    if (!GlobalFirmaTransaction)
        throw Exception(QStringLiteral("Brak połączenia z bazą firmy"));
    TvhTransaction& transakcja = *GlobalFirmaTransaction;
    TvhSQL sql;
    sql.SetDatabase(transakcja.DefaultDatabase());
    sql.SetTransaction(&transakcja);
    sql.SetSQL(aSQL);
    if (!transakcja.Active())
        transakcja.vhBeginTrans(QStringLiteral("-c"));
    for (int i = 0; i < aWartosci.size(); ++i)
        sql.Param(i).SetValue(aWartosci.at(i));
    sql.vhExecQuery(QString());
    QVariantList wiersz;
    if (!sql.Eof() && !sql.Field(0).IsNull()) {
        for (int i = 0; i < sql.FieldCount(); ++i)
            wiersz << (sql.Field(i).IsNull() ? QVariant() : sql.Field(i).Value());
    }
    sql.vhClose(QString());
    return wiersz;
}

QDate PozniejszaData(const QDate& a, const QDate& b)
{
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return a > b ? a : b;
}

} // namespace

void TDMDate::UstawProperty(int32_t AID_MiesiacFk, int32_t AMiesiacStartowy, int32_t AId_RokObr, int32_t AId_Rok,
                            bool AOtwartyMiesFK, bool AOtwartyRokFK, const QString& ARokCaption, uint16_t AMinRok,
                            uint16_t ARokKDPL, uint16_t ARokStartowy, uint16_t AIleMiesiecy, uint16_t AMiesiacFk,
                            uint16_t ARokFk)
{
    FOtwartyMiesFK = AOtwartyMiesFK;
    FOtwartyRokFK = AOtwartyRokFK;
    FID_MiesiacFk = AID_MiesiacFk;
    fMiesiacStartowy = AMiesiacStartowy;
    fId_RokObr = AId_RokObr;
    fId_Rok = AId_Rok;
    FRokCaption = ARokCaption;
    fMinRok = AMinRok;
    FRokKDPL = ARokKDPL;
    fRokStartowy = ARokStartowy;
    fIleMiesiecy = AIleMiesiecy;
    FMiesiacFk = AMiesiacFk;
    FRokFk = ARokFk;
}

QString TDMDate::GetCiagRokuObrNpId(int32_t Id_RokObr) { return Miesiace().GetStrRok(Id_RokObr); }

QString TDMDate::GetCiagRokuObrNpDaty(const QDate& Data) { return Miesiace().GetStrRok(GetId_RokObrNpDaty(Data)); }

QDate TDMDate::GetDateKoniecRokObr(int32_t AID_ROKOBR) { return Miesiace().GetDateEndRokObr(AID_ROKOBR); }

QDate TDMDate::GetDateKoniecRokObr() { return GetDateKoniecRokObr(fId_RokObr); }

QDate TDMDate::GetDateStartRokObr(int32_t AID_ROKOBR) { return Miesiace().GetDateStartRokObr(AID_ROKOBR); }

QDate TDMDate::GetDateStartRokObr() { return GetDateStartRokObr(fId_RokObr); }

bool TDMDate::GetRokMiesKal(int32_t AID_RokObr, int ANrKolwRokuObr, uint16_t& ARok, uint16_t& AMies)
{
    return Miesiace().GetRokMiesKal(AID_RokObr, ANrKolwRokuObr, ARok, AMies);
}

int32_t TDMDate::GetFirstIDMiesObr() { return GetFirstIDMiesObrDlaRok(fId_RokObr); }

int32_t TDMDate::GetFirstIDMiesObrDlaRok(int32_t aId_RokObr) { return Miesiace().GetFirstID_MiesObrInYear(aId_RokObr); }

int32_t TDMDate::GetId_RokObr(int32_t aId_MiesObr) { return Miesiace().GetId_RokObr(aId_MiesObr); }

int32_t TDMDate::GetId_RokObrNpDaty(const QDate& Data) { return Miesiace().GetId_RokObrFromDate(Data); }

int32_t TDMDate::GetIDMiesObr(int Rok, int Mies) { return Miesiace().GetID_MiesObr(Rok, Mies); }

int32_t TDMDate::GetIDMiesObrData(const QDate& Data) { return Miesiace().GetID_MiesObr(Data); }

void TDMDate::GetRokMiesKalNpId_MiesObr(int32_t AId_MiesObr, int& RokKal, int& MiesKal)
{
    Miesiace().GetRokMiesFromId_MiesObr(AId_MiesObr, RokKal, MiesKal);
}

bool TDMDate::JestFk(int rok, int miesiac) { return Miesiace().JestFk(rok, miesiac); }

bool TDMDate::JestGm(int rok, int miesiac) { return Miesiace().JestGm(rok, miesiac); }

QDate TDMDate::GetMaxDateInFirma() { return Miesiace().GetMaxDateInFirmaForRokObr(); }

QDate TDMDate::GetMinDateInFirma() { return Miesiace().GetMinDateInFirmaForRokObr(); }

QString TDMDate::GetFirstOpenMiesST(int32_t& ID_MiesObr, int& Miesiac_kal, int32_t ID_RokObr)
{
    return Miesiace().GetFirstMies(rmST, 1, ID_RokObr, ID_MiesObr, Miesiac_kal);
}

QString TDMDate::GetFirstOpenMiesWP(int32_t& ID_MiesObr, int& Miesiac_kal, int32_t ID_RokObr)
{
    return Miesiace().GetFirstMies(rmWP, 1, ID_RokObr, ID_MiesObr, Miesiac_kal);
}

QString TDMDate::GetOstZamknietyMiesST(int32_t& ID_MiesObr, int& Miesiac_kal, int& KolMies, int32_t ID_RokObr)
{
    return Miesiace().GetLastMies(rmST, 2, ID_RokObr, ID_MiesObr, Miesiac_kal, KolMies);
}

QString TDMDate::GetOstMiesFK(int32_t& ID_MiesObr, int& Miesiac_kal, int& KolMies, int32_t& ID_RokObr, int aStatus)
{
    return Miesiace().GetLastMiesBezRokObr(rmKKH, aStatus, ID_MiesObr, Miesiac_kal, KolMies, ID_RokObr);
}

QString TDMDate::GetOstMiesKpir(int32_t& ID_MiesObr, int& Miesiac_kal, int& KolMies, int32_t& ID_RokObr,
                                int aStatus)
{
    return Miesiace().GetLastMiesBezRokObr(rmKPIR, aStatus, ID_MiesObr, Miesiac_kal, KolMies, ID_RokObr);
}

void TDMDate::WywolajStoredProcDlaMinMaxMies(TRodzMod weDlaProg, int weStatus, int32_t weId_RokObr, QDate& DtOd,
                                             QDate& DtDo)
{
    if (weDlaProg == rmKKH)
        Miesiace().GetMinMaxDateStatusForYear(weDlaProg, weStatus, weId_RokObr, DtOd, DtDo);
    else
        Miesiace().GetMinMaxDateStatus(weDlaProg, weStatus, DtOd, DtDo);
}

void TDMDate::GetDataOdDo_StatusFK(int weStatus, int32_t weId_RokObr, QDate& DtOd, QDate& DtDo)
{
    WywolajStoredProcDlaMinMaxMies(rmKKH, weStatus, weId_RokObr, DtOd, DtDo);
}

void TDMDate::GetDataOdDo_StatusGM(int weStatus, QDate& DtOd, QDate& DtDo)
{
    WywolajStoredProcDlaMinMaxMies(rmGM, weStatus, 0, DtOd, DtDo);
}

void TDMDate::GetDataOdDo_StatusRR(int weStatus, QDate& DtOd, QDate& DtDo)
{
    WywolajStoredProcDlaMinMaxMies(rmRR, weStatus, 0, DtOd, DtDo);
}

void TDMDate::GetDataOdDo_StatusZP(int weStatus, QDate& DtOd, QDate& DtDo)
{
    WywolajStoredProcDlaMinMaxMies(rmZP, weStatus, 0, DtOd, DtDo);
}

bool TDMDate::StatusJest(TRodzMod aMod, int Rok, int Mies, int aStatus)
{
    return Miesiace().GetStatus(aMod, Rok, Mies) == aStatus;
}

bool TDMDate::StatusJest(TRodzMod aMod, int32_t aID_MiesObr, int aStatus)
{
    return Miesiace().GetStatus(aMod, aID_MiesObr) == aStatus;
}

bool TDMDate::MiesiacOtwarty(int Rok, int Mies) { return StatusJest(rmKdpl, Rok, Mies, 1); }

bool TDMDate::MiesiacOtwartyFK(int Rok, int Mies) { return StatusJest(rmKKH, Rok, Mies, 1); }

bool TDMDate::OtwartyFK(int32_t ID_MiesObr) { return StatusJest(rmKKH, ID_MiesObr, 1); }

bool TDMDate::MiesiacOtwartyGM(int Rok, int Mies) { return StatusJest(rmGM, Rok, Mies, 1); }

bool TDMDate::MiesiacOtwartyKpir(int Rok, int Mies) { return StatusJest(rmKPIR, Rok, Mies, 1); }

bool TDMDate::OtwartyKpir(int32_t ID_MiesObr) { return StatusJest(rmKPIR, ID_MiesObr, 1); }

bool TDMDate::OtwartyMiesST(int32_t ID_MiesObr) { return StatusJest(rmST, ID_MiesObr, 1); }

bool TDMDate::MiesiacKpir(int32_t Id_Miesobr)
{
    const int32_t status = Miesiace().GetStatus(rmKPIR, Id_Miesobr);
    return status == 1 || status == 2;
}

bool TDMDate::MiesiacKpir(int Rok, int Mies)
{
    const int32_t status = Miesiace().GetStatus(rmKPIR, Rok, Mies);
    return status == 1 || status == 2;
}

bool TDMDate::MiesiacZamkietyFK(const QDate& aData) { return StatusJest(rmKKH, aData.year(), aData.month(), 2); }

bool TDMDate::MiesiacZamkietyKpir(const QDate& aData) { return MiesiacZamkietyKpir(aData.year(), aData.month()); }

bool TDMDate::MiesiacZamkietyKpir(int Rok, int Mies) { return StatusJest(rmKPIR, Rok, Mies, 2); }

bool TDMDate::MiesiacZamkietyZP(const QDate& aData) { return StatusJest(rmZP, aData.year(), aData.month(), 2); }

bool TDMDate::MiesiacZamknietyRR(const QDate& aData) { return StatusJest(rmRR, aData.year(), aData.month(), 2); }

void TDMDate::GetMIEROK(int KolMies, int& Year, int& Month) const
{
    Year = fRokStartowy;
    Month = KolMies + fMiesiacStartowy - 1;
    while (Month > 12) {
        Month -= 12;
        ++Year;
    }
}

QString TDMDate::GetNazMIEROK(int KolMies) const
{
    int rok = 0;
    int mies = 0;
    GetMIEROK(KolMies, rok, mies);
    return Global::MonthNameText(mies, QStringLiteral("u3")) + QLatin1Char('.')
        + QStringLiteral("%1").arg(rok % 100, 2, 10, QLatin1Char('0'));
}

QString TDMDate::GetNazMIESIACROK(int KolMies) const
{
    int rok = 0;
    int mies = 0;
    GetMIEROK(KolMies, rok, mies);
    return Global::MonthNameText(mies, QStringLiteral("p")) + QLatin1Char(' ')
        + QStringLiteral("%1").arg(rok, 4, 10, QLatin1Char('0'));
}

uint16_t TDMDate::GetNrMies(const QDate& Data, int aRokStartowy, int aMcStartowy)
{
    if (!Data.isValid())
        return 0;
    const int nr = (Data.year() - aRokStartowy) * 12 + (Data.month() - aMcStartowy) + 1;
    return nr < 1 || nr > 65535 ? 0 : uint16_t(nr);
}

uint16_t TDMDate::GetNrMies(const QDate& Data) const { return GetNrMies(Data, fRokStartowy, fMiesiacStartowy); }

QDate TDMDate::GetMaxDateInYear() const
{
    int rok = fRokStartowy;
    int mies = fMiesiacStartowy + fIleMiesiecy - 1;
    while (mies > 12) {
        mies -= 12;
        ++rok;
    }
    return OstatniDzien(rok, mies);
}

QDate TDMDate::GetMinDateInYear() const { return QDate(fRokStartowy, fMiesiacStartowy, 1); }

QDate TDMDate::DataOdMiesFk() const { return QDate(FRokFk, FMiesiacFk, 1); }

QDate TDMDate::DataDoMiesFk() const { return OstatniDzien(FRokFk, FMiesiacFk); }

uint16_t TDMDate::GetLastNrMiesKKH()
{
    QDate od;
    QDate doOtwartych;
    QDate doZamknietych;
    GetDataOdDo_StatusFK(1, fId_RokObr, od, doOtwartych);
    GetDataOdDo_StatusFK(2, fId_RokObr, od, doZamknietych);
    return GetNrMies(PozniejszaData(doOtwartych, doZamknietych));
}

int TDMDate::GetFirstMiesDlaRok(int32_t aId_RokObr)
{
    TQROKOBR* lata = GetQROKOBR();
    return lata->vhLookup(int64_t(aId_RokObr), lata->MIESSTART)->AsInteger();
}

int TDMDate::GetFirstRokDlaRok(int32_t aId_RokObbr)
{
    TQROKOBR* lata = GetQROKOBR();
    return lata->vhLookup(int64_t(aId_RokObbr), lata->ROKOBR)->AsInteger();
}

uint8_t TDMDate::LastMonthInActYear()
{
    const QVariantList wiersz =
        PierwszyWiersz(QStringLiteral("Select MiesKal from MiesObr where Id_RokKal= (Select Id_RokKal from MiesObr "
                                      "where (Id_MiesObr = ?)) order by MiesKal desc"),
                       {FID_MiesiacFk});
    return wiersz.isEmpty() ? 0 : uint8_t(wiersz.first().toInt());
}

void TDMDate::GetPierwszyOtwartyRokMiesKal(bool Gm, bool Fk, bool kdpl, int& RokKal, int& MiesKal)
{
    RokKal = 0;
    MiesKal = 0;
    QStringList czesci;
    if (Gm)
        czesci << QStringLiteral("(STATUSGM = 1)");
    if (Fk)
        czesci << QStringLiteral("(STATUSFK = 1)");
    if (kdpl)
        czesci << QStringLiteral("(STATUSKDPL = 1)");
    if (czesci.isEmpty())
        throw Exception(QStringLiteral("Nie wskazano modułu."));
    const QVariantList wiersz = PierwszyWiersz(QStringLiteral("SELECT RK.ROKKAL, MO.MIESKAL\nFROM MIESOBR MO\n"
                                                              "JOIN ROKKAL RK ON (MO.ID_ROKKAL = RK.ID_ROKKAL)\n"
                                                              "WHERE (%1)\nORDER BY  RK.ROKKAL, MO.MIESKAL")
                                                   .arg(czesci.join(QStringLiteral(" or "))));
    if (wiersz.size() < 2)
        return;
    RokKal = wiersz[0].toInt();
    MiesKal = wiersz[1].toInt();
}

QDate TDMDate::MiesiacPierwszyOtwarty(const QString& aKolumna, const QDate& aData)
{
    const QVariantList wiersz = PierwszyWiersz(
        QStringLiteral("select R.ROKKAL, M.MIESKAL from MIESOBR M JOIN ROKKAL R ON M.ID_ROKKAL = R.ID_ROKKAL where "
                       "M.%1 <> 2 and ((R.ROKKAL = ? and M.MIESKAL >= ?) or (R.ROKKAL > ?)) order by R.ROKKAL, M.MIESKAL")
            .arg(aKolumna),
        {aData.year(), aData.month(), aData.year()});
    if (wiersz.size() < 2)
        return aData;
    const QDate poczatek(wiersz[0].toInt(), wiersz[1].toInt(), 1);
    return aData < poczatek ? poczatek : aData;
}

QDate TDMDate::MiesiacPierwszyOtwartyFK(const QDate& aData)
{
    return MiesiacPierwszyOtwarty(QStringLiteral("STATUSFK"), aData);
}

QDate TDMDate::MiesiacPierwszyOtwartyRR(const QDate& aData)
{
    return MiesiacPierwszyOtwarty(QStringLiteral("STATUSRR"), aData);
}

QDate TDMDate::SetDateBO_WP()
{
    QDate od;
    QDate doOtwartych;
    GetDataOdDo_StatusFK(1, fId_RokObr, od, doOtwartych);
    const QVariantList wiersz = PierwszyWiersz(QStringLiteral("SELECT D.DATADOK FROM DOKUMENT D JOIN DEFDOK U "
                                                              "on(U.Id_DefDok = D.Id_DefDok)\nWHERE U.Id_RodzajDok = "
                                                              "1400\nORDER BY D.DATADOK"));
    return wiersz.isEmpty() ? od : wiersz.first().value<TDateTime>().ToQDate();
}

int32_t TDMDate::SetFirstMiesSt_WP(bool aST, int& aMiesKal)
{
    if (!GlobalFirmaDatabase)
        throw Exception(QStringLiteral("Brak połączenia z bazą firmy"));
    std::unique_ptr<TvhTransaction> transakcja(TvhTransaction::CreateTransaction(nullptr));
    {
        TvhZakresTransakcji zakres(*transakcja, TvhRodzajZakresu::Poziom, QStringLiteral("-a -e"));
        // Each module opens the month for itself: the other module's status does not stop it.
        const QString kolumna = aST ? QStringLiteral("STATUSST") : QStringLiteral("STATUSWP");
        TvhSQL otworz;
        otworz.SetDatabase(GlobalFirmaDatabase);
        otworz.SetTransaction(transakcja.get());
        otworz.SQL() = QStringList{QStringLiteral("UPDATE MIESOBR SET"), kolumna + QStringLiteral(" = 1"),
                                   QStringLiteral("WHERE ID_ROKOBR = :ID_ROKOBR"),
                                   QStringLiteral("AND NRKOLWROKUOBR = 1 AND ") + kolumna + QStringLiteral(" = 0")};
        otworz.ParamByName(QStringLiteral("ID_ROKOBR")).SetAsInteger(fId_RokObr);
        otworz.vhExecQuery(QString());
        zakres.Commit();
    }
    const QVariantList wiersz = PierwszyWiersz(
        QStringLiteral("select ID_MIESOBR,MIESKAL from MIESOBR where NRKOLWROKUOBR = 1 AND ID_ROKOBR = ?"), {fId_RokObr});
    aMiesKal = wiersz.size() < 2 ? 0 : wiersz[1].toInt();
    return wiersz.isEmpty() ? 0 : wiersz[0].toInt();
}
