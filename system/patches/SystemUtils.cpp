/*
 * Brings the databases up to date through a numbered series of patches. A hook finds or creates a
 * TSystemUtils under the data module and calls Run, which binds the four queries and walks the
 * numbers in ascending order, asking PatchApplies before RunPatch dispatches to a method. Apart
 * from number 17, the patches first test for a trace of their own work, so a repeated run skips
 * what is done. Wykonaj executes their statements in a transaction of its own. The order matters:
 * number 18, for example, copies field rows that number 5 inserts.
 */
#include "system/patches/SystemUtils.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/system/biblStr.h"
#include "platform/rtl/Finally.h"
#include "system/config/Konfiguracja.h"
#include "system/session/DM_system.h"

#include <array>

namespace {

// Poprawka9 uses this text as select list and insert list and, split at the comma and space, as
// parameter names. A new column therefore has to be added with exactly that separator.
const QString Kolumny = QStringLiteral(
    "ID_GRUPAUZYT, ID_O1, ID_WO1, ID_O2, ID_WO2, ID_O3, ID_WO3, ID_O4, ID_WO4, ID_O5, ID_WO5, ID_OKNA, ID_AKCJI, "
    "POZWOLENIE");

// Builds an insert that gives id a row in UDZIALSKLADNIKA for each ID_ALGORYTM row that 117 has
// there. ID_POZODCIN starts as null and WZORA as an empty text; without rows for 117 nothing is
// inserted.
QString DodajSkladnikDoUdzialu(int32_t id)
{
    return QStringLiteral("INSERT into UDZIALSKLADNIKA (ID_ALGORYTM, ID_SKLADNIK, ID_POZODCIN, WZORA) select "
                          "u1.ID_ALGORYTM, %1, null, '' from UDZIALSKLADNIKA u1 where u1.ID_SKLADNIK = 117")
        .arg(id);
}

// Builds an insert that puts id on the same ID_ZAKLADEDY and KOLUMNA as 117, in the first free
// WIERSZ after an occupied one. The subselect takes the lowest row number that has no direct
// successor and adds 1: with rows 1, 2, 3 and 5 taken, 3 and 5 have no successor, the minimum is 3
// and the new row is 4. A second id inserted afterwards sees 1 to 5 taken and gets 6.
QString DodajSkladnikNaZakladke(int32_t id)
{
    return QStringLiteral(
               "INSERT into POLOZNAZAKLAD (ID_ALGORYTM,ID_SKLADNIK,ID_ZAKLADEDY,WIERSZ,KOLUMNA) select p1.ID_ALGORYTM, "
               "%1, p1.ID_ZAKLADEDY, (select min(p2.wiersz) + 1 from POLOZNAZAKLAD p2 where p2.ID_ZAKLADEDY = "
               "p1.ID_ZAKLADEDY and p2.KOLUMNA = p1.KOLUMNA and not EXISTS(select p3.wiersz from POLOZNAZAKLAD p3 "
               "where p3.ID_ZAKLADEDY = p2.ID_ZAKLADEDY and p3.KOLUMNA = p2.KOLUMNA and p3.WIERSZ = p2.WIERSZ+1) ), "
               "p1.KOLUMNA from POLOZNAZAKLAD P1 where p1.ID_SKLADNIK = 117")
        .arg(id);
}

// The hours of an absence from the employment's working-time pattern; RODZAJ 12 leaves out the hours
// worked that day.
QString ObliczGodzinyAbsencji()
{
    // Becomes %1: the ZASZEREG rows of the same ID_ANGAZ whose period covers new.DATA. A null
    // DATAZAKONCZENIA counts as a period without an end.
    const QString zaszereg = QStringLiteral(
        "z.ID_ANGAZ = new.ID_ANGAZ and z.DATAROZPOCZECIA <= new.DATA and (z.DATAZAKONCZENIA is null or "
        "z.DATAZAKONCZENIA >= new.DATA)");
    // Becomes %2: the ABSENCJAWZORZEC rows for that ID_ANGAZ and day. When there is one, it
    // replaces the pattern reached through ZASZEREG.
    const QString wzorzec = QStringLiteral("aw.ID_ANGAZ = new.ID_ANGAZ and aw.DATA = new.DATA");
    // ILOSC_UZUP_URLOPU wins when it is not null, and nothing is deducted from it. Otherwise
    // TYPWZORCA 1 yields ETAT * WYMIARPRACY and other types yield their ILOSCGODZIN. Through
    // ZASZEREG the second kind is tried when the first gives 0; through ABSENCJAWZORZEC type 1 is
    // computed last and overrides. ETAT 0.5 with WYMIARPRACY 8 gives 4; with RODZAJ 12 and 5 hours
    // in DZIENPRACY the result of -1 is raised to 0. The surrounding trigger must declare RODZAJ
    // and ILG.
    return QStringLiteral(
               "  if (new.ILOSC_UZUP_URLOPU is not null) then new.ILOSCGODZINABSENCJI = new.ILOSC_UZUP_URLOPU; "
               "  else begin "
               "    new.ILOSCGODZINABSENCJI = 0; "
               "    if (not exists(select aw.DATA from ABSENCJAWZORZEC aw where %2)) then begin "
               "      ILG = null; "
               "      select ZAOKR(sum(z.ETAT * z.WYMIARPRACY), 4) from ZASZEREG z join POZWZDNIPRAC p on "
               "(p.ID_WZORDNIPRAC = z.ID_WZORDNIPRAC and p.DATA = new.DATA) join SYMBDNIAWZORCA s on "
               "(s.ID_SYMBDNIAWZORCA = p.ID_SYMBDNIAWZORCA and s.TYPWZORCA = 1) where %1 into :ILG; "
               "      new.ILOSCGODZINABSENCJI = coalesce(:ILG, 0); "
               "      if (new.ILOSCGODZINABSENCJI = 0) then begin "
               "        ILG = null; "
               "        select ZAOKR(sum(s.ILOSCGODZIN), 4) from ZASZEREG z join POZWZDNIPRAC p on "
               "(p.ID_WZORDNIPRAC = z.ID_WZORDNIPRAC and p.DATA = new.DATA) join SYMBDNIAWZORCA s on "
               "(s.ID_SYMBDNIAWZORCA = p.ID_SYMBDNIAWZORCA and s.TYPWZORCA <> 1) where %1 into :ILG; "
               "        new.ILOSCGODZINABSENCJI = coalesce(:ILG, 0); "
               "      end "
               "    end "
               "    if (exists(select aw.DATA from ABSENCJAWZORZEC aw join SYMBDNIAWZORCA s on "
               "(s.ID_SYMBDNIAWZORCA = aw.ID_SYMBDNIAWZORCA and s.TYPWZORCA <> 1) where %2)) then begin "
               "      select ZAOKR(sum(s.ILOSCGODZIN), 4) from ABSENCJAWZORZEC aw join SYMBDNIAWZORCA s on "
               "(s.ID_SYMBDNIAWZORCA = aw.ID_SYMBDNIAWZORCA and s.TYPWZORCA <> 1) where %2 into :ILG; "
               "      new.ILOSCGODZINABSENCJI = coalesce(:ILG, 0); "
               "    end "
               "    if (exists(select aw.DATA from ABSENCJAWZORZEC aw join SYMBDNIAWZORCA s on "
               "(s.ID_SYMBDNIAWZORCA = aw.ID_SYMBDNIAWZORCA and s.TYPWZORCA = 1) where %2)) then begin "
               "      select ZAOKR(sum(z.ETAT * z.WYMIARPRACY), 4) from ABSENCJAWZORZEC aw join SYMBDNIAWZORCA s on "
               "(s.ID_SYMBDNIAWZORCA = aw.ID_SYMBDNIAWZORCA and s.TYPWZORCA = 1) join ZASZEREG z on (%1) where %2 "
               "into :ILG; "
               "      new.ILOSCGODZINABSENCJI = coalesce(:ILG, 0); "
               "    end "
               "    RODZAJ = null; "
               "    select s.RODZAJ from SYMEWIDCP s where s.ID_SYMEWIDCP = new.ID_SYMEWIDCP into :RODZAJ; "
               "    if (RODZAJ = 12) then begin "
               "      ILG = 0; "
               "      select coalesce(sum(d.ILOSCGODZIN), 0) from DZIENPRACY d where d.ID_ANGAZ = new.ID_ANGAZ and "
               "d.DATA = new.DATA into :ILG; "
               "      new.ILOSCGODZINABSENCJI = new.ILOSCGODZINABSENCJI - ILG; "
               "      if (new.ILOSCGODZINABSENCJI < 0) then new.ILOSCGODZINABSENCJI = 0; "
               "    end "
               "  end ")
        .arg(zaszereg, wzorzec);
}

// Builds the trigger that computes the hours of a new ABSENCJA row. Before that it demands a
// MIESOBR row for the month of new.DATA: a day in March needs MIESKAL 3 under the matching ROKKAL,
// otherwise ABSENCJA_MIESIAC is raised and the insert fails. That exception must exist in the
// database for the trigger to compile.
QString TriggerAbsencjaBI()
{
    return QStringLiteral("CREATE OR ALTER TRIGGER ABSENCJA_BI FOR ABSENCJA ACTIVE BEFORE INSERT POSITION 0 AS "
                          "DECLARE VARIABLE MID INTEGER; DECLARE VARIABLE RODZAJ SMALLINT; "
                          "DECLARE VARIABLE ILG NUMERIC(18,4); "
                          "begin "
                          "  MID = null; "
                          "  select first 1 m.ID_MIESOBR from MIESOBR m join ROKKAL r on (r.ID_ROKKAL = m.ID_ROKKAL) "
                          "where r.ROKKAL = extract(year from new.DATA) and m.MIESKAL = extract(month from new.DATA) "
                          "into :MID; "
                          "  if (MID is null) then exception ABSENCJA_MIESIAC; ")
        + ObliczGodzinyAbsencji() + QStringLiteral("end");
}

// Builds the trigger that recomputes the hours when ILOSC_UZUP_URLOPU or the day has changed, or
// when RODZAJ is 12. The last condition is what the DZIENPRACY triggers of Poprawka19 depend on:
// their update changes no value, yet the hours worked have to be deducted afresh. Null and 0 in
// ILOSC_UZUP_URLOPU compare as equal here, so a change from one to the other does not start a
// recalculation by itself.
QString TriggerAbsencjaBU()
{
    return QStringLiteral("CREATE OR ALTER TRIGGER ABSENCJA_BU FOR ABSENCJA ACTIVE BEFORE UPDATE POSITION 0 AS "
                          "DECLARE VARIABLE RODZAJ SMALLINT; DECLARE VARIABLE ILG NUMERIC(18,4); "
                          "begin "
                          "  RODZAJ = null; "
                          "  select s.RODZAJ from SYMEWIDCP s where s.ID_SYMEWIDCP = new.ID_SYMEWIDCP into :RODZAJ; "
                          "  if (coalesce(new.ILOSC_UZUP_URLOPU, 0) <> coalesce(old.ILOSC_UZUP_URLOPU, 0) or "
                          "new.DATA is distinct from old.DATA or RODZAJ = 12) then begin ")
        + ObliczGodzinyAbsencji() + QStringLiteral("  end end");
}

} // namespace

// The four queries are created unbound; Run gives them their database and transaction, and the
// destructor closes and deletes them.
TSystemUtils::TSystemUtils(QObject* AOwner)
    : QObject(AOwner)
    , FQrFirma1(new TvhQuery())
    , FQrFirma2(new TvhQuery())
    , FQrSystem1(new TvhQuery())
    , FQrSystem2(new TvhQuery())
{
}

TSystemUtils::~TSystemUtils()
{
    for (TvhQuery* query : {FQrFirma1, FQrFirma2, FQrSystem1, FQrSystem2}) {
        query->vhClose(QStringLiteral("-a-e"));
        delete query;
    }
}

// May be called again on the same object, as the startup hook does when it finds one. The binding
// must come before RunPatches, because BrakWierszy and Poprawka9 read through these queries.
void TSystemUtils::Run(bool ACheckVersion)
{
    FCheckVersion = ACheckVersion;
    // An open query still belongs to its earlier database and transaction, so all four are closed
    // before they are bound anew.
    for (TvhQuery* query : {FQrFirma1, FQrFirma2, FQrSystem1, FQrSystem2})
        query->vhClose(QString());
    for (TvhQuery* query : {FQrFirma1, FQrFirma2}) {
        query->SetDatabase(GlobalFirmaDatabase);
        query->SetTransaction(GlobalFirmaTransaction);
    }
    for (TvhQuery* query : {FQrSystem1, FQrSystem2}) {
        query->SetDatabase(GlobalSystemDatabase);
        query->SetTransaction(GlobalSystemTransaction);
    }
    RunPatches();
}

// An exception from a patch leaves the loop, so the later numbers and the FOnUserChange handler
// are not reached.
void TSystemUtils::RunPatches()
{
    for (int32_t n = 1; n <= LiczbaPoprawek; ++n)
        if (PatchApplies(n))
            RunPatch(n);
    // Called after the last number even when no patch applied.
    if (FOnUserChange)
        FOnUserChange(this);
}

// Number 17 depends on the program alone and ignores FCheckVersion; the others need FCheckVersion
// and program -2. Program -13 thus gets number 17 and nothing else, whatever FCheckVersion says.
bool TSystemUtils::PatchApplies(int32_t n) const
{
    const int32_t program = biblStr::IdentyfikatorProgramu;
    if (n == 17)
        return program == -13 || program == -2;
    // Number 10 lies outside the ranges, and 17 has been decided above.
    const bool wSerii = (n >= 1 && n <= 9) || (n >= 11 && n <= 16) || (n >= 18 && n <= 22);
    return wSerii && FCheckVersion && program == -2;
}

// A new patch needs a case here, a number accepted by PatchApplies and a LiczbaPoprawek that
// reaches it; if one of the three is left out, it does not run.
void TSystemUtils::RunPatch(int32_t n)
{
    switch (n) {
    case 3: Poprawka3(); break;
    case 5: Poprawka5(); break;
    case 7: Poprawka7(); break;
    case 9: Poprawka9(); break;
    case 11: Poprawka11(); break;
    case 12: Poprawka12(); break;
    case 13: Poprawka13(); break;
    case 14: Poprawka14(); break;
    case 15: Poprawka15(); break;
    case 16: Poprawka16(); break;
    case 17: Poprawka17(); break;
    case 18: Poprawka18(); break;
    case 19: Poprawka19(); break;
    case 21: Poprawka21(); break;
    case 22: Poprawka22(); break;
    // Reached for 1, 2, 4, 6, 8 and 20, which PatchApplies can accept although they have no case;
    // they do nothing.
    default: break;
    }
}

// Tells whether the select returns no row in GlobalFirmaDatabase. The patches use it as their
// guard, usually with a select that finds what they would add. It occupies FQrFirma2, so a caller
// cannot keep a result open in that query across the call.
bool TSystemUtils::BrakWierszy(const QString& test)
{
    FQrFirma2->vhClose(QString());
    FQrFirma2->SetSQL(QStringList{test});
    FQrFirma2->vhOpen(QString());
    // Read before the close, while the result is still open.
    const bool brak = FQrFirma2->IsEmpty();
    FQrFirma2->vhClose(QString());
    return brak;
}

// Runs the statements in their order in a new transaction on GlobalFirmaDatabase. With retaining
// false they share one commit at the end. With retaining true each is committed before the next
// one starts, which Firebird needs when a statement uses a table that an earlier one created; a
// failure halfway then leaves the earlier statements in force.
void TSystemUtils::Wykonaj(const QStringList& statements, bool retaining)
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(GlobalFirmaDatabase);
    TvhSQL sql;
    sql.SetDatabase(GlobalFirmaDatabase);
    sql.SetTransaction(&transaction);
    // Declared after transaction and sql, so it is destroyed before them when a statement throws.
    TvhZakresTransakcji zakres(transaction, TvhRodzajZakresu::Poziom, QStringLiteral("-a -e"));
    for (qsizetype i = 0; i < statements.size(); ++i) {
        sql.SQL() = QStringList{statements.at(i)};
        sql.vhExecQuery(QString());
        sql.vhClose(QString());
        // The last statement is left to zakres.Commit: three statements give two retaining commits
        // here and the final one below.
        if (retaining && i + 1 < statements.size())
            transaction.vhCommitRetaining(QString());
    }
    zakres.Commit();
}

void TSystemUtils::Poprawka3()
{
    // Either id is enough to skip the patch, since 306 and 307 are added in one commit. Both then
    // get a UDZIALSKLADNIKA row wherever 9 has one.
    if (!BrakWierszy(QStringLiteral("SELECT * from SKLADNIK WHERE ID_SKLADNIK in (306, 307)")))
        return;
    Wykonaj({QStringLiteral("EXECUTE procedure DODAJ_SKLADNIK(306, 'DNIMA8', 'Dni macierzyńskiego/rodzicielskiego "
                            "80%', 0, 1, '', '+', 0, 0, 0, 0, 0, 0, 0, 1, 0.0000, 999999999.0000, 0, 0, 0, 0, 1, 0, "
                            "0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
             QStringLiteral("EXECUTE procedure DODAJ_SKLADNIK(307, 'DNIMA6', 'Dni rodzicielskiego 60%', 0, 1, '', '+', "
                            "0, 0, 0, 0, 0, 0, 0, 1, 0.0000, 999999999.0000, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, "
                            "0, 0, 0)"),
             QStringLiteral("insert into UDZIALSKLADNIKA (Id_algorytm, id_skladnik) select u.ID_ALGORYTM, 306 from "
                            "UDZIALSKLADNIKA u where u.ID_SKLADNIK = 9"),
             QStringLiteral("insert into UDZIALSKLADNIKA (Id_algorytm, id_skladnik) select u.ID_ALGORYTM, 307 from "
                            "UDZIALSKLADNIKA u where u.ID_SKLADNIK = 9")},
            false);
}

// Creates version 10051 from the fields of version 10038, with new numbers and one added field.
void TSystemUtils::Poprawka5()
{
    if (!BrakWierszy(QStringLiteral("SELECT * from WERSJAPITU WHERE ID_WERSJAPITU = 10051")))
        return;
    // Fields up to 53 move down by 10, so 53 becomes 43; 44 is new and empty; 56 and 57 become 45
    // and 46; 54 and 55 become 47 and 48; from 58 on they move down by 9, so 58 becomes 49. The
    // pieces join without a clash. The id offset grows from 380 to 381 after the new field to make
    // room for its id 11380. The inserts name no columns, so they rely on the order ID_POLAPITU,
    // ID_WERSJAPITU, NRPOLA, SKLADNIKI in the table.
    Wykonaj({QStringLiteral("INSERT INTO WERSJAPITU (ID_WERSJAPITU, ID_DEFPITU, WERSJA, NRWERSJI) VALUES (10051, "
                            "10005, 'Wersja nr 19', 19)"),
             QStringLiteral("insert into POLAPITU select ID_POLAPITU + 380, 10051, NRPOLA - 10, SKLADNIKI from "
                            "POLAPITU where id_wersjapitu = 10038 and nrpola < 54"),
             QStringLiteral("insert into POLAPITU values (11380, 10051, 44, '')"),
             QStringLiteral("insert into POLAPITU select ID_POLAPITU + 381, 10051, NRPOLA - 11, SKLADNIKI from "
                            "POLAPITU where id_wersjapitu = 10038 and nrpola in (56, 57)"),
             QStringLiteral("insert into POLAPITU select ID_POLAPITU + 381, 10051, NRPOLA - 7, SKLADNIKI from "
                            "POLAPITU where id_wersjapitu = 10038 and nrpola in (54, 55)"),
             QStringLiteral("insert into POLAPITU select ID_POLAPITU + 381, 10051, NRPOLA - 9, SKLADNIKI from "
                            "POLAPITU where id_wersjapitu = 10038 and nrpola > 57")},
            false);
}

void TSystemUtils::Poprawka7()
{
    if (!BrakWierszy(QStringLiteral("SELECT WARTOSC FROM KONFFIRMY WHERE NUMERPARAM = 2273")))
        return;
    // Parameter 2273 is the mark that the patch has run. It is committed together with the update,
    // so a POZYCJALOGO chosen later is not set back to 0 by the next run.
    Wykonaj({QStringLiteral("UPDATE LOGOFIRMY SET POZYCJALOGO = 0"),
             QStringLiteral("INSERT INTO KONFFIRMY (NUMERPARAM, WARTOSC) VALUES (2273, 1)")},
            false);
}

// Rights for new windows: every right of a source window is given to its new windows as well.
void TSystemUtils::Poprawka9()
{
    // The mark 2285 is kept in GlobalFirmaDatabase, while the rights are in GlobalSystemDatabase.
    // The two cannot share one commit here, so the rows are also compared one by one below, and a
    // run that stopped before the mark was set can be repeated without duplicates.
    if (!BrakWierszy(QStringLiteral("SELECT WARTOSC FROM KONFFIRMY WHERE NUMERPARAM = ") + QString::number(2285)))
        return;
    const QStringList kolumny = Kolumny.split(QStringLiteral(", "));
    // Null columns are compared as equal, so a copy holding nulls is found the next time.
    QStringList warunek;
    // Yields 14 conditions such as ID_OKNA IS NOT DISTINCT FROM :ID_OKNA; the column name doubles
    // as the parameter name.
    for (const QString& kolumna : kolumny)
        warunek << kolumna + QStringLiteral(" IS NOT DISTINCT FROM :") + kolumna;
    // The text is set once; the loops below reopen the query with new parameter values for each
    // candidate row.
    FQrSystem2->vhClose(QString());
    FQrSystem2->SetSQL(QStringList{QStringLiteral("SELECT ID_GRUPAUZYT FROM PRAWODOOPCJI WHERE ")
                                   + warunek.join(QStringLiteral(" AND "))});
    // Position 11 counted from 0, looked up by name so that it follows a change in Kolumny.
    const int32_t indeksOkna = static_cast<int32_t>(kolumny.indexOf(QStringLiteral("ID_OKNA")));
    struct TOkno {
        int32_t Zrodlo;
        std::array<int32_t, 2> Nowe;
    };
    // A source window with 5 rights leads to at most 10 new rows, one for each right and new
    // window.
    for (const TOkno& okno : {TOkno{6960, {63660, 63670}}, TOkno{60930, {63680, 63690}}}) {
        FQrSystem1->vhClose(QString());
        FQrSystem1->SetSQL(QStringList{QStringLiteral("SELECT ") + Kolumny + QStringLiteral(" FROM PRAWODOOPCJI WHERE (ID_OKNA = ")
                                       + QString::number(okno.Zrodlo) + QStringLiteral(")")});
        FQrSystem1->vhOpen(QString());
        // The source rows are read into memory and the query is closed before the first insert,
        // because the inserts go into the same table.
        QList<QVariantList> wiersze;
        for (FQrSystem1->First(); !FQrSystem1->Eof(); FQrSystem1->Next()) {
            QVariantList wiersz;
            // The values are stored in the order of kolumny, so the same index later selects the
            // name and its value.
            for (const QString& kolumna : kolumny)
                wiersz << FQrSystem1->FieldByName(kolumna)->AsVariant();
            wiersze << wiersz;
        }
        FQrSystem1->vhClose(QString());
        // Taken as a copy because ID_OKNA is overwritten for each target; the other 13 values stay
        // those of the source right.
        for (QVariantList wiersz : wiersze) {
            for (const int32_t nowe : okno.Nowe) {
                wiersz[indeksOkna] = nowe;
                FQrSystem2->vhClose(QString());
                for (qsizetype i = 0; i < kolumny.size(); ++i) {
                    TParam& parametr = FQrSystem2->ParamByName(kolumny.at(i));
                    // Clear hands over a null, which the IS NOT DISTINCT FROM conditions match
                    // with a null in the column.
                    if (wiersz.at(i).isNull())
                        parametr.Clear();
                    else
                        parametr.SetAsVariant(wiersz.at(i));
                }
                FQrSystem2->vhOpen(QString());
                const bool brak = FQrSystem2->IsEmpty();
                FQrSystem2->vhClose(QString());
                // The new window already has this right, so the next target is tried.
                if (!brak)
                    continue;
                // Each new right gets a transaction and a commit of its own. If a later one fails,
                // those before it stay, and the next run recognises them through FQrSystem2.
                TvhTransaction transaction;
                transaction.SetDefaultDatabase(GlobalSystemDatabase);
                TvhSQL sql;
                sql.SetDatabase(GlobalSystemDatabase);
                sql.SetTransaction(&transaction);
                TvhZakresTransakcji zakres(transaction, TvhRodzajZakresu::Poziom, QStringLiteral("-a -e"));
                // Gives :ID_GRUPAUZYT, :ID_O1 and so on, in the order of the column list, as the
                // VALUES list pairs them by position.
                QStringList parametry;
                for (const QString& kolumna : kolumny)
                    parametry << QStringLiteral(":") + kolumna;
                sql.SQL() = QStringList{QStringLiteral("INSERT INTO PRAWODOOPCJI(") + Kolumny + QStringLiteral(") VALUES (")
                                        + parametry.join(QStringLiteral(", ")) + QStringLiteral(")")};
                for (qsizetype i = 0; i < kolumny.size(); ++i) {
                    TFbSQLVar& parametr = sql.ParamByName(kolumny.at(i));
                    if (wiersz.at(i).isNull())
                        parametr.SetNull();
                    else
                        parametr.SetValue(wiersz.at(i));
                }
                sql.vhExecQuery(QString());
                zakres.Commit();
            }
        }
    }
    // The mark comes last: an exception while the rights are copied leaves it unset, and the patch
    // runs again.
    Wykonaj({QStringLiteral("INSERT INTO KONFFIRMY (NUMERPARAM, WARTOSC) VALUES (") + QString::number(2285)
             + QStringLiteral(", 1)")},
            false);
}

void TSystemUtils::Poprawka11()
{
    if (!BrakWierszy(QStringLiteral("SELECT ID_WERSJAPITU FROM WERSJAPITU WHERE ID_WERSJAPITU = 10052")))
        return;
    // Version 10052 receives the fields of version 10050 with their numbers kept and their ids
    // raised by 36, plus the empty fields 25, 27 and 29 under ids 11396 to 11398. The last
    // statement names no target columns and so depends on their order in the table.
    Wykonaj({QStringLiteral("INSERT INTO WERSJAPITU (ID_WERSJAPITU, ID_DEFPITU, WERSJA, NRWERSJI) VALUES (10052, "
                            "10016, 'Wersja nr 7', 7)"),
             QStringLiteral("INSERT INTO POLAPITU (ID_POLAPITU, ID_WERSJAPITU, NRPOLA, SKLADNIKI) VALUES (11396, "
                            "10052, 25, '')"),
             QStringLiteral("INSERT INTO POLAPITU (ID_POLAPITU, ID_WERSJAPITU, NRPOLA, SKLADNIKI) VALUES (11397, "
                            "10052, 27, '')"),
             QStringLiteral("INSERT INTO POLAPITU (ID_POLAPITU, ID_WERSJAPITU, NRPOLA, SKLADNIKI) VALUES (11398, "
                            "10052, 29, '')"),
             QStringLiteral("insert into POLAPITU select p.ID_POLAPITU+36, 10052, p.NRPOLA, p.SKLADNIKI from "
                            "POLAPITU p where p.ID_WERSJAPITU = 10050")},
            false);
}

void TSystemUtils::Poprawka12()
{
    // The guard looks for the new text and not just for the row, because the patch changes
    // existing rows. In a database without row 10047 it finds nothing, and the updates are
    // repeated at each run with the same outcome.
    if (!BrakWierszy(QStringLiteral(
            "SELECT * from WERSJAPITU WHERE WERSJA = 'Wersja nr 20 i 21' AND  ID_WERSJAPITU = 10047")))
        return;
    // Changes the WERSJA texts and leaves NRWERSJI as it is.
    Wykonaj({QStringLiteral("Update  WERSJAPITU  SET WERSJA = 'Wersja nr 20 i 21' where  ID_WERSJAPITU = 10047"),
             QStringLiteral("Update  WERSJAPITU  SET WERSJA = 'Wersja nr 16 i 17' where  ID_WERSJAPITU = 10046"),
             QStringLiteral("Update  WERSJAPITU SET WERSJA = 'Wersja nr 4 i 5' where  ID_WERSJAPITU = 10048"),
             QStringLiteral("Update  WERSJAPITU SET WERSJA = 'Wersja nr 3 i 4' where  ID_WERSJAPITU = 10049"),
             QStringLiteral("Update  WERSJAPITU SET WERSJA = 'Wersja nr 8, 9, 10 i 11' where  ID_WERSJAPITU = 10040"),
             QStringLiteral("Update  WERSJAPITU SET WERSJA = 'Rok 2011/2012/2013/2014' where  ID_WERSJAPITU = 10042")},
            false);
}

void TSystemUtils::Poprawka13()
{
    // 313 stands for the whole group of 313 to 317, which is added in one commit.
    if (!BrakWierszy(QStringLiteral("SELECT * from SKLADNIK WHERE ID_SKLADNIK = 313")))
        return;
    QStringList statements{
        QStringLiteral("EXECUTE procedure DODAJ_SKLADNIK  (313, 'PODX1_RN', 'Podstawa f. emeryt.-rentow. - Rada "
                       "nadzorcza', 0, 1, '',   '+', 0, 0, 0, 0, 0, 0, 0, 1, -999999999.0000, 999999999.0000, 0, 1, "
                       "0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
        QStringLiteral("EXECUTE procedure DODAJ_SKLADNIK  (314, 'FEMER_RN', 'Fundusz emerytalny pracownika - Rada "
                       "nadzorcza', 0, 1, '', '+', 0, 1, 0, 0, 0, 0, 0, 1, -999999999.0000, 999999999.0000, 0, 1, 0, "
                       "2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
        QStringLiteral("EXECUTE procedure DODAJ_SKLADNIK  (315, 'FRENT_RN', 'Fundusz rentowy pracownika - Rada "
                       "nadzorcza', 0, 1, '',    '+', 0, 1, 0, 0, 0, 0, 0, 1, -999999999.0000, 999999999.0000, 0, 1, "
                       "0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
        QStringLiteral("EXECUTE procedure DODAJ_SKLADNIK  (316, 'FEMPL_RN', 'Fundusz emerytalny płatnika - Rada "
                       "nadzorcza', 0, 1, '',   '+', 0, 0, 0, 0, 0, 0, 0, 1, -999999999.0000, 999999999.0000, 0, 0, "
                       "0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
        QStringLiteral("EXECUTE procedure DODAJ_SKLADNIK  (317, 'FREPL_RN', 'Fundusz rentowy płatnika - Rada "
                       "nadzorcza', 0, 1, '',      '+', 0, 0, 0, 0, 0, 0, 0, 1, -999999999.0000, 999999999.0000, 0, "
                       "0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)")};
    // With the five procedure calls above, the two loops make 15 statements. The calls come first,
    // so the rows that refer to these ids follow the ids themselves.
    for (int32_t id = 313; id <= 317; ++id)
        statements << DodajSkladnikDoUdzialu(id);
    // The ascending order decides the layout: each insert looks for a free WIERSZ after the
    // previous ones have taken theirs, so 313 is placed before 314.
    for (int32_t id = 313; id <= 317; ++id)
        statements << DodajSkladnikNaZakladke(id);
    Wykonaj(statements, false);
}

void TSystemUtils::Poprawka14()
{
    if (!BrakWierszy(QStringLiteral("SELECT * from SKLADNIK WHERE ID_SKLADNIK = 318")))
        return;
    // The same three steps as in Poprawka13 for a single id. It runs after that patch, so the
    // search for a free WIERSZ counts the places of 313 to 317 as taken.
    Wykonaj({QStringLiteral("EXECUTE procedure DODAJ_SKLADNIK  (318, 'FPRAC_RN', 'Fundusz pracy - Rada nadzorcza', "
                            "0, 1, '',      '+', 0, 0, 0, 0, 0, 0, 0, 1, -999999999.0000, 999999999.0000, 0, 0, 0, 2, "
                            "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
             DodajSkladnikDoUdzialu(318), DodajSkladnikNaZakladke(318)},
            false);
}

// Firebird 3 keeps its system tables read-only, so the not-null marks are changed by ALTER TABLE. That also
// checks the rows: declarations without a status refuse the second mark, so the freed date is committed
// first and such a database is not stopped at every connect.
void TSystemUtils::Poprawka15()
{
    // RDB$RELATION_FIELDS holds a row for each column of a table, so an empty result means that
    // DEKLARACJE_UBD does not exist yet.
    if (BrakWierszy(QStringLiteral(
            "select * from RDB$RELATION_FIELDS r where r.RDB$RELATION_NAME = 'DEKLARACJE_UBD'"))) {
        // The foreign key and the triggers refer to tables created earlier in the list, hence the
        // commit after each statement. The insert trigger numbers LP within a declaration,
        // starting at 1; the delete trigger closes the gap, so with LP 1, 2 and 3, deleting 2
        // turns 3 into 2.
        Wykonaj({QStringLiteral("CREATE TABLE DEKLARACJE_UBD (ID_DEKLARACJE_UBD T_ID NOT NULL, OPIS T_STRING255 NOT "
                                "NULL, STATUS_EDYCJI SMALLINT NOT NULL, DATA_WYSLANIA TIMESTAMP, WERSJA_TYPU INTEGER, "
                                "NUMER_REJESTRACJI_DOK T_MEMO, UPO T_MEMO, DATA_OTRZYMANIA_UPO TIMESTAMP, "
                                "DOKUMENT_POTW_PRAWIDLOWO SMALLINT, ID_MIESOBR T_ID NOT NULL, CONSTRAINT "
                                "PK_DEKLARACJE_UBD PRIMARY KEY (ID_DEKLARACJE_UBD))"),
                 QStringLiteral("CREATE TABLE DEKLARACJE_UBD_EL (ID_DEKLARACJE_UBD_EL T_ID NOT NULL, "
                                "ID_DEKLARACJE_UBD T_ID NOT NULL, ID_PRACOWNIK T_ID NOT NULL, OPIS T_STRING255 NOT "
                                "NULL, DOKUMENT_XML T_MEMO, LP INTEGER NOT NULL, CONSTRAINT PK_DEKLARACJE_UBD_EL "
                                "PRIMARY KEY (ID_DEKLARACJE_UBD_EL))"),
                 QStringLiteral("ALTER TABLE DEKLARACJE_UBD_EL ADD CONSTRAINT FK_DEKLARACJE_UBD_EL_UBD FOREIGN KEY "
                                "(ID_DEKLARACJE_UBD) REFERENCES DEKLARACJE_UBD (ID_DEKLARACJE_UBD) ON DELETE NO "
                                "ACTION ON UPDATE NO ACTION;"),
                 QStringLiteral("CREATE SEQUENCE GEN_DEKLARACJE_UBD;"),
                 QStringLiteral("ALTER SEQUENCE GEN_DEKLARACJE_UBD RESTART WITH 10000;"),
                 QStringLiteral("CREATE SEQUENCE GEN_DEKLARACJE_UBD_EL;"),
                 QStringLiteral("ALTER SEQUENCE GEN_DEKLARACJE_UBD_EL RESTART WITH 10000;"),
                 QStringLiteral("CREATE OR ALTER TRIGGER DEKLARACJE_UBD_EL_BI FOR DEKLARACJE_UBD_EL ACTIVE BEFORE "
                                "INSERT POSITION 0 AS DECLARE VARIABLE ilp integer; begin   SELECT max(l.lp)+1 from "
                                "DEKLARACJE_UBD_EL l where l.ID_DEKLARACJE_UBD = new.ID_DEKLARACJE_UBD into :ilp;   "
                                "if (:ilp is null) then ilp=1;   NEW.LP = :ilp; end; "),
                 QStringLiteral("CREATE OR ALTER TRIGGER DEKLARACJE_UBD_EL_AD FOR DEKLARACJE_UBD_EL ACTIVE AFTER "
                                "DELETE POSITION 0 AS begin   update DEKLARACJE_UBD_EL set lp = lp-1 where "
                                "ID_DEKLARACJE_UBD = OLD.ID_DEKLARACJE_UBD and LP > OLD.LP ; end; ")},
                true);
        // The table just created already has a nullable DATA_WYSLANIA and a mandatory
        // STATUS_EDYCJI, so the change below concerns tables that existed before.
        return;
    }
    // A nullable column carries null or 0 in RDB$NULL_FLAG, which coalesce brings together. No row
    // found means that DATA_WYSLANIA is still marked NOT NULL.
    if (BrakWierszy(QStringLiteral("select * from RDB$RELATION_FIELDS where coalesce(RDB$NULL_FLAG, 0) = 0  and "
                                   "(RDB$FIELD_NAME = 'DATA_WYSLANIA') and (RDB$RELATION_NAME = 'DEKLARACJE_UBD')")))
        Wykonaj({QStringLiteral("ALTER TABLE DEKLARACJE_UBD ALTER DATA_WYSLANIA DROP NOT NULL"),
                 QStringLiteral("ALTER TABLE DEKLARACJE_UBD ALTER STATUS_EDYCJI SET NOT NULL")},
                true);
}

void TSystemUtils::Poprawka16()
{
    // The two versions have separate guards, so a database that holds one of them still receives
    // the other. Field 10 of version 10047 becomes field 14 of version 10053, with its id raised
    // by 261.
    if (BrakWierszy(QStringLiteral("SELECT * from WERSJAPITU WHERE ID_WERSJAPITU = 10053")))
        Wykonaj({QStringLiteral("INSERT INTO WERSJAPITU (ID_WERSJAPITU, ID_DEFPITU, WERSJA, NRWERSJI) VALUES (10053, "
                                "10004, 'Wersja nr 22', 22);"),
                 QStringLiteral("insert into POLAPITU select p.ID_POLAPITU+261, 10053, p.NRPOLA+4, p.SKLADNIKI from "
                                "POLAPITU p where p.ID_WERSJAPITU = 10047;")},
                true);
    // Here the fields of version 10040 move up by one: field 10 becomes 11, with its id raised by
    // 410.
    if (BrakWierszy(QStringLiteral("SELECT * from WERSJAPITU WHERE ID_WERSJAPITU = 10054")))
        Wykonaj({QStringLiteral("INSERT INTO WERSJAPITU (ID_WERSJAPITU, ID_DEFPITU, WERSJA, NRWERSJI) VALUES (10054, "
                                "10007, 'Wersja nr 12', 12);"),
                 QStringLiteral("insert into POLAPITU select p.ID_POLAPITU+410, 10054, p.NRPOLA+1, p.SKLADNIKI from "
                                "POLAPITU p where p.ID_WERSJAPITU = 10040;")},
                true);
}

// Has no guard, because it records a connection: each run adds one row. CURRENT_CONNECTION is
// filled in by the server with the identifier of the attachment that executes the insert.
void TSystemUtils::Poprawka17()
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(GlobalFirmaDatabase);
    TvhZakresTransakcji zakres(transaction, TvhRodzajZakresu::Poziom, QStringLiteral("-a -e"));
    // Without a Konfig object, both ids are written as 0.
    transaction.WykonajSQL(QStringLiteral("INSERT INTO SOLVANE_CONNECTION(ID_UZYTKOWNIK, ID_STANOW, LASTCONNECTION) "
                                          "VALUES (%1, %2, CURRENT_CONNECTION)")
                               .arg(Konfig ? Konfig->AktUser() : 0)
                               .arg(Konfig ? Konfig->AktStanowiskoId() : 0));
    zakres.Commit();
}

void TSystemUtils::Poprawka18()
{
    // Builds on version 10051, so Poprawka5 has to come first. Its field 44 with id 11380 becomes
    // field 48 with id 11491 here.
    if (BrakWierszy(QStringLiteral("SELECT * from WERSJAPITU WHERE ID_WERSJAPITU = 10055")))
        Wykonaj({QStringLiteral("INSERT INTO WERSJAPITU (ID_WERSJAPITU, ID_DEFPITU, WERSJA, NRWERSJI) VALUES (10055, "
                                "10005, 'Wersja nr 21 i 22', 21);"),
                 QStringLiteral("insert INTO POLAPITU (ID_POLAPITU, ID_WERSJAPITU, NRPOLA, SKLADNIKI) SELECT "
                                "p.ID_POLAPITU+111, 10055, p.NRPOLA+4, p.SKLADNIKI from POLAPITU p where "
                                "p.ID_WERSJAPITU = 10051;")},
                true);
    // Fields of version 10049 below 57 keep their numbers, a new empty 57 is added, and the old 57
    // and those after it move up by 12, so 57 becomes 69. Numbers 58 to 68 are not filled. The id
    // offset rises from 157 to 158 to make room for the new id 11511.
    if (BrakWierszy(QStringLiteral("SELECT * from WERSJAPITU WHERE ID_WERSJAPITU = 10056")))
        Wykonaj({QStringLiteral("INSERT INTO WERSJAPITU (ID_WERSJAPITU, ID_DEFPITU, WERSJA, NRWERSJI) VALUES (10056, "
                                "10010, 'Wersja nr 5 i 6', 5);"),
                 QStringLiteral("insert INTO POLAPITU (ID_POLAPITU, ID_WERSJAPITU, NRPOLA, SKLADNIKI) SELECT "
                                "p.ID_POLAPITU+157, 10056, p.NRPOLA, p.SKLADNIKI from POLAPITU p where "
                                "p.ID_WERSJAPITU = 10049 and p.NRPOLA <57;"),
                 QStringLiteral("insert INTO POLAPITU (ID_POLAPITU, ID_WERSJAPITU, NRPOLA, SKLADNIKI) values(11511, "
                                "10056, 57,'');"),
                 QStringLiteral("insert INTO POLAPITU (ID_POLAPITU, ID_WERSJAPITU, NRPOLA, SKLADNIKI) SELECT "
                                "p.ID_POLAPITU+158, 10056, p.NRPOLA+12, p.SKLADNIKI from POLAPITU p where "
                                "p.ID_WERSJAPITU = 10049 and p.NRPOLA >=57;")},
                true);
}

void TSystemUtils::Poprawka19()
{
    // A MINW other than 0 is kept; 0 or null is replaced. Without a row 305 the update affects
    // nothing.
    if (BrakWierszy(QStringLiteral("select MINW from SKLADNIK  where ID_SKLADNIK = 305 and MINW <> 0 ")))
        Wykonaj({QStringLiteral("update SKLADNIK  set MINW = -99999999 where ID_SKLADNIK = 305")}, false);
    // DZIENPRACY_AI stands for the whole set of five triggers. Those on DZIENPRACY write id_angaz
    // of the matching ABSENCJA rows back unchanged, which is enough to fire ABSENCJA_BU; for
    // RODZAJ 12 it then deducts the hours now recorded for that day.
    if (BrakWierszy(QStringLiteral(
            "select RDB$TRIGGER_NAME from RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'DZIENPRACY_AI'")))
        Wykonaj({QStringLiteral("CREATE OR ALTER TRIGGER DZIENPRACY_AI FOR DZIENPRACY ACTIVE AFTER INSERT POSITION 0 "
                                "AS begin   update absencja set id_angaz = id_angaz where  id_angaz = new.ID_ANGAZ "
                                "and Data = new.DATA; end "),
                 QStringLiteral("CREATE OR ALTER TRIGGER DZIENPRACY_AU FOR DZIENPRACY ACTIVE AFTER UPDATE POSITION 0 "
                                "AS begin   update absencja set id_angaz = id_angaz where  id_angaz = new.ID_ANGAZ "
                                "and Data = new.DATA; end "),
                 QStringLiteral("CREATE OR ALTER TRIGGER DZIENPRACY_AD FOR DZIENPRACY ACTIVE AFTER DELETE POSITION 0 "
                                "AS begin   update absencja set id_angaz = id_angaz where  id_angaz = old.ID_ANGAZ "
                                "and Data = old.DATA; end"),
                 TriggerAbsencjaBI(), TriggerAbsencjaBU()},
                true);
}

void TSystemUtils::Poprawka21()
{
    // Id serves the lookup and Tekst the VALUES list, so Id must equal the first number in Tekst.
    struct TFormularz {
        int32_t Id;
        const char* Tekst;
    };
    static const TFormularz formularze[] = {
        {91, "(91, 'CIT-8', 0, 24, 1, 13)"},   {92, "(92, 'PIT-36', 1, 23, 1, 15)"},
        {93, "(93, 'PIT-36L', 1, 12, 1, 16)"}, {94, "(94, 'VAT-UE', 0, 4, 1, 14)"},
        {96, "(96, 'VAT-27', 1, 2, 1, 19)"},   {97, "(97, 'VAT-14', 1, 2, 1, 21)"},
        {98, "(98, 'Formularz F - 01/I-01', 1, 10, 1, 4)"}};
    // Serves the lookups alone; the inserts go through Wykonaj, which commits in a transaction of
    // its own.
    TvhTransaction test;
    test.SetDefaultDatabase(GlobalFirmaDatabase);
    // Ends the lookup transaction when the method is left, also by an exception. It is declared
    // after test, so it runs while test still exists.
    const TFinally rollback([&test] {
        if (test.Active())
            test.vhRollback(QStringLiteral("-a -e"));
    });
    for (const TFormularz& formularz : formularze) {
        // A form already in FORMSPIS is left as it is, including values changed since it was
        // added.
        if (!test.PodajzQuery(QStringLiteral("ID_FORMSPIS"), QStringLiteral("FORMSPIS"),
                              QStringLiteral("ID_FORMSPIS = ") + QString::number(formularz.Id))
                 .IsNull())
            continue;
        // Each form is committed separately, so a failure at one keeps those before it, and the
        // next run continues with the rest.
        Wykonaj({QStringLiteral("UPDATE OR INSERT INTO FORMSPIS (ID_FORMSPIS, NAZWA, VAT7ZREJESTRU, NRDEKL, "
                                "NOWEWZORY, ID_FORMSPISGRUPA) VALUES ")
                 + QString::fromUtf8(formularz.Tekst)},
                false);
    }
}

void TSystemUtils::Poprawka22()
{
    // Tests the first of the six ids, 11521 to 11526.
    if (!BrakWierszy(QStringLiteral("SELECT * from POLAPITU WHERE ID_POLAPITU=11521")))
        return;
    QStringList statements;
    // i = 0 gives id 11521 for field 416 and i = 5 gives id 11526 for field 421, all empty fields
    // of version 10042.
    for (int32_t i = 0; i < 6; ++i)
        statements << QStringLiteral("INSERT INTO POLAPITU (ID_POLAPITU, ID_WERSJAPITU, NRPOLA, SKLADNIKI) VALUES "
                                     "(%1, 10042, %2, '');")
                          .arg(11521 + i)
                          .arg(416 + i);
    Wykonaj(statements, true);
}

// Stores the hook and runs nothing itself; the patches start when HakiSesji.PoprawkiStartowe is
// called.
void ZainstalujPoprawkiStartowe()
{
    HakiSesji.PoprawkiStartowe = [](TDMsystem& dm, bool CheckVersion) {
        // Looks among the direct children of dm, so a repeated call reuses the object created by
        // the first. A new one gets dm as its parent, and Qt deletes it together with dm.
        auto* utils = dm.findChild<TSystemUtils*>(QString(), Qt::FindDirectChildrenOnly);
        if (!utils)
            utils = new TSystemUtils(&dm);
        utils->Run(CheckVersion);
    };
}
