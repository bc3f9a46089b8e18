/*
 * Brings a company database, and the filters in the system database, up to the state the session
 * expects: it copies the user, deactivates users, numbers filters and creates or corrects tables,
 * views and procedures. ZainstalujUtrzymanieFirmy puts these functions into the HakiSesji hooks,
 * which take the databases from the TDMsystem they are given and the user from Konfig. Writing to
 * the databases goes through TWlasnaTransakcja, so an exception before Commit takes the unfinished
 * work back. The last functions read dates from three system tables.
 */
#include "system/session/UtrzymanieFirmy.h"

#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhStoredProc.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/messages/komunikaty.h"
#include "system/config/Konfiguracja.h"
#include "system/patches/PoprawkaPolPitu.h"
#include "system/session/DM_system.h"
#include "system/tables/obiektyTabelSystem.h"
#include "tables/generated/system-database.h"

#include <memory>
#include <optional>

namespace UtrzymanieFirmy {

namespace {

// A transaction of its own on the database, rolled back when it is left uncommitted.
class TWlasnaTransakcja {
public:
    explicit TWlasnaTransakcja(TvhDatabase& database)
    {
        Transaction.SetDefaultDatabase(&database);
        Sql.SetDatabase(&database);
        Sql.SetTransaction(&Transaction);
        Rozpocznij();
    }
    TWlasnaTransakcja(const TWlasnaTransakcja&) = delete;
    TWlasnaTransakcja& operator=(const TWlasnaTransakcja&) = delete;

    void Commit(const QString& opcje = QString()) { FZakres->Commit(opcje); }
    // Keeps the work so far, so that a later failure takes back only what follows.
    void CommitIDalej()
    {
        // After Commit the old scope is spent; Rozpocznij replaces it in the optional, so the next
        // statements are covered again.
        Commit();
        Rozpocznij();
    }

    // Values reach the statement bound to its named parameters.
    TvhSQL& Wykonaj(const QStringList& lines, const QList<std::pair<QString, QVariant>>& values = {},
                    const QString& param = QString())
    {
        // One statement object serves all calls, so each call closes the cursor of the one before.
        // The returned reference shows the new result, and callers must take out the rows they
        // need before calling again.
        Sql.vhClose(QStringLiteral("-a-e"));
        Sql.SQL() = lines;
        for (const auto& [name, value] : values)
            Sql.ParamByName(name).SetValue(value);
        Sql.vhExecQuery(param);
        return Sql;
    }

    // Public so that further statements, such as numer or parametr, can join the same transaction.
    TvhTransaction Transaction;
    TvhSQL Sql;

private:
    void Rozpocznij() { FZakres.emplace(Transaction, TvhRodzajZakresu::Poziom, QStringLiteral("-a -e")); }

    // Last, so that it ends before the statement and the transaction are destroyed.
    std::optional<TvhZakresTransakcji> FZakres;
};

// The session's company user query, opened when the session left it closed.
TvhQuery& Otwarte(TvhQuery& query)
{
    if (!query.Active())
        query.vhOpen(QString());
    return query;
}

QList<int32_t> Identyfikatory(TWlasnaTransakcja& t, const QStringList& select)
{
    QList<int32_t> ids;
    TvhSQL& sql = t.Wykonaj(select);
    for (; !sql.Eof(); sql.Next())
        ids << sql.Field(0).AsInteger();
    sql.vhClose(QString());
    return ids;
}

} // namespace

// Compares the name and activity of user U with the company's copy and then inserts, updates or
// leaves it alone. The stored row comes from the session's query when there is one, otherwise from
// a select. For example, a stored AKTYWNY of 1 against A = 0 sets inny even when the names match,
// and the UPDATE rewrites both columns.
void SynchronizujUzytkownikaFirmy(TvhDatabase& firma, int32_t U, const QString& N, int32_t A,
                                  TvhQuery* uzytkownicyFirmy)
{
    // Databases without the AKTYWNY column are still accepted: the column then drops out of the
    // INSERT and the UPDATE.
    const bool maAktywny = firma.FieldExists(QStringLiteral("UZYTKOWNIK"), QStringLiteral("AKTYWNY"));
    TWlasnaTransakcja t(firma);
    bool jest = false;
    bool inny = false;
    if (uzytkownicyFirmy) {
        jest = Otwarte(*uzytkownicyFirmy).vhLocate(QStringLiteral("ID_UZYTKOWNIK"), U, {}, QString());
        const TField* aktywny = uzytkownicyFirmy->FindField(QStringLiteral("AKTYWNY"));
        inny = jest
            && (uzytkownicyFirmy->FieldByName(QStringLiteral("NAZWISKOIMIE"))->AsString() != N
                || (aktywny && aktywny->AsInteger() != A));
    } else {
        TvhSQL& sql = t.Wykonaj({QStringLiteral("select * from UZYTKOWNIK WHERE ID_UZYTKOWNIK = :ID_UZYTKOWNIK")},
                                {{QStringLiteral("ID_UZYTKOWNIK"), U}});
        jest = !sql.Eof();
        inny = jest
            && (sql.FieldByName(QStringLiteral("NAZWISKOIMIE")).AsString() != N
                || (maAktywny && sql.FieldByName(QStringLiteral("AKTYWNY")).AsInteger() != A));
        sql.vhClose(QString());
    }
    QList<std::pair<QString, QVariant>> values{{QStringLiteral("ID_UZYTKOWNIK"), U},
                                               {QStringLiteral("NAZWISKOIMIE"), N}};
    if (!jest) {
        // The copy gets its activity at once, or the next connection would have to correct it.
        if (maAktywny) {
            values.append({QStringLiteral("AKTYWNY"), A});
            t.Wykonaj({QStringLiteral("INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, NAZWISKOIMIE, AKTYWNY)"),
                       QStringLiteral("VALUES(:ID_UZYTKOWNIK, :NAZWISKOIMIE, :AKTYWNY)")},
                      values);
        } else {
            t.Wykonaj({QStringLiteral("INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, NAZWISKOIMIE)"),
                       QStringLiteral("VALUES(:ID_UZYTKOWNIK, :NAZWISKOIMIE)")},
                      values);
        }
    } else if (inny) {
        QStringList lines{QStringLiteral("UPDATE UZYTKOWNIK SET NAZWISKOIMIE = :NAZWISKOIMIE")};
        if (maAktywny) {
            lines << QStringLiteral(" , AKTYWNY = :AKTYWNY");
            values.append({QStringLiteral("AKTYWNY"), A});
        }
        lines << QStringLiteral("WHERE ID_UZYTKOWNIK = :ID_UZYTKOWNIK");
        t.Wykonaj(lines, values);
    }
    t.Commit();
}

// Works in two separate transactions, because the ZMIANA_UZYT mark is in the system database and
// the user rows are in the company's. An idFirmy of 0 skips the first, an empty nieaktywni the
// second. Exceptions derived from std::exception end here and are not passed on.
void DeaktywujUzytkownikowFirmy(TvhDatabase& system, TvhDatabase& firma, int32_t idFirmy,
                                const QList<int32_t>& nieaktywni, TvhQuery* uzytkownicyFirmy)
{
    try {
        if (idFirmy != 0) {
            TWlasnaTransakcja t(system);
            t.Wykonaj({QStringLiteral("Update FIRMA "), QStringLiteral("SET ZMIANA_UZYT = 0 "),
                       QStringLiteral("Where ID_FIRMA = :ID_FIRMA")},
                      {{QStringLiteral("ID_FIRMA"), idFirmy}});
            t.Commit();
        }
        if (nieaktywni.isEmpty())
            return;
        TWlasnaTransakcja t(firma);
        QList<int32_t> aktywni;
        if (uzytkownicyFirmy) {
            const auto lista = Otwarte(*uzytkownicyFirmy)
                                   .GetFiltrBoolean(uzytkownicyFirmy->FieldByName(QStringLiteral("AKTYWNY")), true);
            for (int i = 0; i < lista->Count(); ++i)
                aktywni << lista->GetValue(i);
        } else {
            aktywni = Identyfikatory(t, {QStringLiteral("SELECT ID_UZYTKOWNIK, AKTYWNY FROM UZYTKOWNIK"),
                                         QStringLiteral("WHERE AKTYWNY = 1")});
        }
        // Only ids active in the company get an UPDATE: with nieaktywni 3 and 7 and aktywni 1 and
        // 3, one statement runs, for 3.
        for (const int32_t id : nieaktywni) {
            if (!aktywni.contains(id))
                continue;
            t.Wykonaj({QStringLiteral("UPDATE UZYTKOWNIK"), QStringLiteral("SET AKTYWNY = 0"),
                       QStringLiteral("WHERE (AKTYWNY = 1) AND (ID_UZYTKOWNIK = :ID_UZYTKOWNIK)")},
                      {{QStringLiteral("ID_UZYTKOWNIK"), id}}, QStringLiteral("-e"));
        }
        t.Commit();
    } catch (const std::exception&) {
        // The next connection tries again; the company stays usable meanwhile.
        return;
    }
}

// Gives user U a filtrdef_user row with LP 0 for each filter that has none, then replaces LP 0 or
// NULL by the next position within the filter's window. In a window with positions 1 and 2, two
// new filters get 3 and 4; in a window without positions the first gets 0 + 1 = 1.
void UzupelnijFiltryUzytkownika(TvhDatabase& database, int32_t U)
{
    if (database.IsFieldFILTRDEF_USER_WYWOLAJ_DLA_MNIE() != Global::nbTrue)
        return;
    const QList<std::pair<QString, QVariant>> u{{QStringLiteral("U"), U}};
    TWlasnaTransakcja t(database);
    // The cast gives the parameter a type, which Firebird cannot infer for a bare parameter in a
    // select list. The not exists test keeps later runs from doubling rows.
    t.Wykonaj({QStringLiteral("insert into filtrdef_user (ID_FILTRDEF,ID_UZYTKOWNIK,DEFFILTRU,WYWOLAJ_DLA_MNIE,LP)  "
                              "select D.ID_FILTRDEF, cast(:U as integer), D.DEFFILTRU,0 ,0  from FILTRDEF D where not "
                              "exists(select U.ID_FILTRDEF from filtrdef_user U where U.ID_FILTRDEF = D.ID_FILTRDEF  and "
                              "U.ID_UZYTKOWNIK = :U)")},
              u);
    // Collected before numbering starts, because the updates change the very lp values this select
    // filters on.
    QList<std::pair<int32_t, int32_t>> filtry;
    {
        TvhSQL& sql = t.Wykonaj({QStringLiteral("select F.idokna, F.id_filtrdef from filtrdef F join filtrdef_user U "
                                                "on U.id_filtrdef = F.id_filtrdef where (U.lp = 0 or u.lp is null) "
                                                "and U.ID_UZYTKOWNIK = :U")},
                                u);
        for (; !sql.Eof(); sql.Next())
            filtry.append({sql.Field(0).AsInteger(), sql.Field(1).AsInteger()});
        sql.vhClose(QString());
    }
    // Prepared once and run for each filter. It works in t's transaction, so it sees the rows just
    // inserted and the positions given in earlier rounds, which is what makes the maximum grow.
    // Declared after t, it is destroyed before the transaction.
    TvhSQL numer;
    numer.SetDatabase(&database);
    numer.SetTransaction(&t.Transaction);
    numer.SQL() = QStringList{
        QStringLiteral("update filtrdef_user U set U.lp = coalesce((select max(K.lp) from filtrdef F join filtrdef_user "
                       "K on k.ID_FILTRDEF = F.ID_FILTRDEF where F.idOkna = :idok and K.ID_UZYTKOWNIK = :U),0)+1 where "
                       "ID_FILTRDEF = :idfiltr and ID_UZYTKOWNIK = :U")};
    numer.vhPrepare(QString());
    numer.ParamByName(QStringLiteral("U")).SetAsInteger(U);
    for (const auto& [okno, filtr] : filtry) {
        numer.ParamByName(QStringLiteral("IDOK")).SetAsInteger(okno);
        numer.ParamByName(QStringLiteral("IDFILTR")).SetAsInteger(filtr);
        numer.vhExecQuery(QString());
    }
    t.Commit();
}

// Creates KODSTAWKIVATWIRT and fills it from kodstawkivat, translating each rate to its version
// from the end of 2010. Without STAWKAVATWIRT the foreign key would have nothing to refer to, so
// nothing is created.
void UtworzKodStawkiVatWirt(TvhDatabase& firma)
{
    if (firma.TableExists(QStringLiteral("KODSTAWKIVATWIRT")) || !firma.TableExists(QStringLiteral("STAWKAVATWIRT")))
        return;
    TWlasnaTransakcja t(firma);
    for (const char* ddl :
         {"CREATE TABLE KODSTAWKIVATWIRT ( ID_DRUKARKAFISK   T_ID NOT NULL /* T_ID = INTEGER */, ID_STAWKAVATWIRT  T_ID "
          "NOT NULL /* T_ID = INTEGER */, KOD               T_STRING2 NOT NULL /* T_STRING2 = VARCHAR(2) */)",
          "ALTER TABLE KODSTAWKIVATWIRT ADD CONSTRAINT PK_KODSTAWKIVATWIRT PRIMARY KEY (ID_DRUKARKAFISK, "
          "ID_STAWKAVATWIRT)",
          "ALTER TABLE KODSTAWKIVATWIRT ADD CONSTRAINT FK_KODSTAWKW_KODSTDRF_DRUKARKA FOREIGN KEY (ID_DRUKARKAFISK) "
          "REFERENCES DRUKARKAFISK (ID_DRUKARKAFISK) ON DELETE CASCADE ON UPDATE NO ACTION",
          "ALTER TABLE KODSTAWKIVATWIRT ADD CONSTRAINT FK_KODSTAWKW_KSW_STAWKAVAW FOREIGN KEY (ID_STAWKAVATWIRT) "
          "REFERENCES STAWKAVATWIRT (ID_STAWKAVATWIRT) ON DELETE NO ACTION ON UPDATE NO ACTION"}) {
        // In Firebird a new table becomes usable for later statements once its DDL is committed,
        // so each step is committed before the constraints and inserts that build on it.
        t.Wykonaj({QString::fromUtf8(ddl)});
        t.CommitIDalej();
    }
    struct TKod {
        int32_t Drukarka;
        int32_t Stawka;
        QString Kod;
    };
    // Read completely first: the loop below runs its statements on the same Sql object and would
    // close this cursor.
    QList<TKod> kody;
    {
        TvhSQL& sql = t.Wykonaj({QStringLiteral("select ks.ID_DRUKARKAFISK, ks.ID_STAWKAVAT, ks.kod from kodstawkivat ks")});
        for (; !sql.Eof(); sql.Next())
            kody.append({sql.Field(0).AsInteger(), sql.Field(1).AsInteger(), sql.Field(2).AsString()});
        sql.vhClose(QString());
    }
    for (const TKod& kod : kody) {
        // max picks the highest id when several versions match and returns one NULL row when none
        // does, so the IsNull test below is the one that catches a missing version. A version from
        // 2009-01-01 with no end date qualifies; one starting on 2011-01-01 does not.
        TvhSQL& wersja = t.Wykonaj({QStringLiteral("select max(wsv.id_stawkavatwirt) from wyststawkavat wsv where "
                                                   "(wsv.dataod <= '2010-12-31') and ((wsv.datado > '2010-12-31') or "
                                                   "(wsv.datado is null) )  and wsv.id_stawkavat = :STAWKA")},
                                   {{QStringLiteral("STAWKA"), kod.Stawka}});
        // A rate without a version on the last day of 2010 has no code to carry over; rate id 0 would
        // break the foreign key and with it the company connection.
        if (wersja.Eof() || wersja.Field(0).IsNull())
            continue;
        // Taken out before the INSERT, since wersja refers to the statement that Wykonaj is about
        // to reuse.
        const int32_t w = wersja.Field(0).AsInteger();
        t.Wykonaj({QStringLiteral("INSERT INTO KODSTAWKIVATWIRT (ID_DRUKARKAFISK, ID_STAWKAVATWIRT, KOD) "
                                  "VALUES (:DRUKARKA,:STAWKA,:KOD)")},
                  {{QStringLiteral("DRUKARKA"), kod.Drukarka}, {QStringLiteral("STAWKA"), w},
                   {QStringLiteral("KOD"), kod.Kod}});
    }
    t.Commit();
}

namespace {

// The source of a stored procedure; empty when there is none.
QString ZrodloProcedury(TvhTransaction& transaction, const QString& nazwa)
{
    TvhSQL sql;
    sql.SetDatabase(transaction.DefaultDatabase());
    sql.SetTransaction(&transaction);
    sql.SQL() = QStringList{QStringLiteral("select RDB$PROCEDURE_SOURCE from RDB$PROCEDURES"),
                            QStringLiteral("where RDB$PROCEDURE_NAME = :NAZWA")};
    sql.ParamByName(QStringLiteral("NAZWA")).SetAsString(nazwa);
    sql.vhExecQuery(QString());
    const QString zrodlo = sql.Eof() || sql.Field(0).IsNull() ? QString() : sql.Field(0).AsString();
    sql.vhClose(QString());
    return zrodlo;
}

// The date part of the one value of a statement, bound parameters given in order; 0 without a value.
TDateTime DataZapytania(TvhTransaction& transaction, const QStringList& lines, const QList<TDateTime>& params = {})
{
    TvhSQL sql;
    sql.SetDatabase(transaction.DefaultDatabase());
    sql.SetTransaction(&transaction);
    sql.SQL() = lines;
    // Starts the transaction only when the caller has none running and leaves it open; ending it
    // stays with the caller.
    if (!transaction.Active())
        transaction.vhBeginTrans(QStringLiteral("-c"));
    for (int i = 0; i < params.size(); ++i)
        sql.Param(i).SetAsDateTime(params.at(i));
    sql.vhExecQuery(QString());
    // MAX over no rows gives a NULL row, a plain select gives none; both end as a zero date.
    const TDateTime data = sql.Eof() || sql.Field(0).IsNull() ? TDateTime() : sql.Field(0).AsDateTime().DatePart();
    sql.vhClose(QString());
    return data;
}

// Joins the OPIS texts of one ID_ROZLICZENIE with ', ' up to 500 characters. With 490 characters
// collected and 30 to add, 490 + 2 + 30 = 522 is too long, so ile = 500 - 492 = 8 characters are
// taken and the loop ends. At 499, ile is -1 and nothing is added. The text 'ile = 0' is also the
// marker PoprawPodajOpisPozPK looks for, so it must stay in the body.
const char* const kPodajOpisPozPK =
    "CREATE OR ALTER procedure PODAJ_OPIS_POZPK ( \r\n    ID_ROZLICZENIE integer) \r\n returns ( \r\n"
    "    AOPIS varchar(500)) \r\nas \r\n"
    "declare variable OPISPK varchar(160);\r\n"
    "declare variable ILE integer;\r\n"
    "begin\r\n"
    "  aopis = '';\r\n"
    "  ile = 0;\r\n"
    "  for select OPIS from POZPK where ID_ROZLICZENIE = :ID_ROZLICZENIE into :opispk do\r\n"
    "  begin\r\n"
    "    if (coalesce(opispk, '') <> '') then\r\n"
    "    begin\r\n"
    "      if (aopis = '') then\r\n"
    "        aopis = opispk;\r\n"
    "      else if (strlen(aopis || ', ' || opispk) > 500) then\r\n"
    "      begin\r\n"
    // With no room left even for the separator the text stays as it is instead of overflowing.
    "        ile = 500 - strlen(aopis || ', ');\r\n"
    "        if (ile >= 0) then\r\n"
    "          aopis = aopis || ', ' || substr(opispk, 1, ile);\r\n"
    "        leave;\r\n"
    "      end\r\n"
    "      else\r\n"
    "        aopis = aopis || ', ' || opispk;\r\n"
    "    end\r\n"
    "  end\r\n"
    "  suspend;\r\n"
    "end";

} // namespace

// The configuration flag is set only when no document matches. While one does, the message appears
// on each call and the check repeats.
void SprawdzCenyDostawyWDT(TvhDatabase& firma, TKonfig& konfig)
{
    if (konfig.PoprawionoFaVatUeOdWalutyBrakCenyDostawy())
        return;
    int32_t ile = 0;
    {
        TWlasnaTransakcja t(firma);
        ile = t.Transaction
                  .PodajzQuery(QStringLiteral("count(n.ID_NAGL)"),
                               QStringLiteral("NAGL n join defdok dd on dd.id_defdok = n.id_defdok"),
                               QStringLiteral("n.PODSUMOWZWAL = 1 and dd.id_rodzajdok in (240, 271, 340, 371)"))
                  .AsInteger();
        t.Transaction.vhRollback(QString());
    }
    if (ile == 0)
        konfig.SetPoprawionoFaVatUeOdWalutyBrakCenyDostawy(true);
    else
        Inf(QStringLiteral("Wykryto dokumenty wewnątrzwspólnotowe, które mogą mieć nieprawidłową cenę dostawy.\r\n"
                           "Proszę o kontakt z firmą Varnholt w celu naprawy danych."),
            100);
}

// Adds the row for ID_DEFKBI 1, taking ZMIENIONO from parameter 1062 as KONFFIRMY_GET_PARAM
// reports it. Once the row exists, further runs do nothing.
void UzupelnijNumeracjeDefKBI(TvhDatabase& firma)
{
    if (!firma.TableExists(QStringLiteral("NUMERACJADEFKBI"))
        || firma.RowExists(QStringLiteral("NUMERACJADEFKBI"), QStringLiteral("ID_DEFKBI = 1")))
        return;
    TWlasnaTransakcja t(firma);
    TvhStoredProc parametr;
    parametr.SetDatabase(&firma);
    parametr.SetTransaction(&t.Transaction);
    parametr.SetStoredProcName(QStringLiteral("KONFFIRMY_GET_PARAM"));
    parametr.vhPrepare(QString());
    parametr.Params().ByName(QStringLiteral("ANUMERPARAM"), "parameter").SetAsInteger(1062);
    parametr.Params().ByName(QStringLiteral("ADEFAUL_WARTOSC"), "parameter").SetAsString(QStringLiteral("1"));
    parametr.vhExecProc(QString());
    const QString wartosc = parametr.FieldByName(QStringLiteral("AWARTOSC")).AsString();
    t.Wykonaj({QStringLiteral("Insert into NUMERACJADEFKBI (ID_DEFKBI, ZMIENIONO) values (1, :ZMIENIONO)")},
              {{QStringLiteral("ZMIENIONO"), wartosc}});
    t.Commit();
}

void UtworzWidokWystGrKtrUzyt(TvhDatabase& firma)
{
    if (firma.RelactionExists(QStringLiteral("WYSTGRKTR_UZYT_VIEW")))
        return;
    TWlasnaTransakcja t(firma);
    // The left joins keep a settlement whose contractor belongs to no group, with a NULL user;
    // distinct folds the repeats that arise when several groups lead to the same user.
    t.Wykonaj({QStringLiteral(
        "CREATE VIEW WYSTGRKTR_UZYT_VIEW ( ID_ROZLICZENIE, ID_UZYTKOWNIK)  AS select distinct r.id_rozliczenie, "
        "GKF.ID_UZYTKOWNIK from rozliczenie r     LEFT OUTER JOIN WYSTGRKTR WGKF ON (R.Id_Kontrah = WGKF.Id_Kontrah)     "
        "LEFT OUTER JOIN ZEST_GRUPAKONTRAH_LISTA ZGKL ON (WGKF.id_grupakontrah = ZGKL.id_grupakontrahnal)     LEFT "
        "OUTER JOIN GRUPAKONTRAHUZYT GKF ON (ZGKL.ID_GRUPAKONTRAH = GKF.ID_GRUPAKONTRAH)")});
    t.Commit();
}

void PoprawPodajOpisPozPK(TvhDatabase& firma)
{
    TWlasnaTransakcja t(firma);
    // A missing procedure yields an empty source and is created as well; one that already carries
    // the marker is left alone.
    if (!ZrodloProcedury(t.Transaction, QStringLiteral("PODAJ_OPIS_POZPK")).contains(QLatin1String("ile = 0")))
        t.Wykonaj({QString::fromUtf8(kPodajOpisPozPK)});
    t.Commit();
}

// Corrects one join condition in the stored PRZEPISZ_LISTE and recreates the procedure around it.
// Once the searched text is gone from the source, further runs change nothing.
void PoprawPrzepiszListe(TvhDatabase& firma)
{
    const TDbErrorHandlingTypeScope bezOkna(htBezOkna);
    TWlasnaTransakcja t(firma);
    QString zrodlo = ZrodloProcedury(t.Transaction, QStringLiteral("PRZEPISZ_LISTE"));
    if (zrodlo.contains(QLatin1String("and s.Id_Skladnik = w.Id_Listaplac AND s.Przepisywac = 1"))) {
        const QString bledny = QStringLiteral("s.Id_Skladnik = w.Id_Listaplac");
        zrodlo.replace(zrodlo.indexOf(bledny, 0, Qt::CaseInsensitive), bledny.size(),
                       QStringLiteral("s.Id_Skladnik = w.Id_Skladnik"));
        // RDB$PROCEDURE_SOURCE holds only the part after AS, so the name and parameters are
        // written anew here and have to match what callers pass.
        t.Wykonaj({QStringLiteral("create or alter procedure PRZEPISZ_LISTE (\n\r    ID_ANGAZ integer,\n\r    "
                                  "ID_LISTAPLAC integer,\n\r    ID_ZASZ integer)\n\ras\n\r")
                   + zrodlo});
    }
    t.Commit(QStringLiteral("-a"));
}

// The last four repairs each commit on their own, so an exception in one keeps the earlier ones
// and leaves out those after it. Without konfig the delivery price check is skipped, as it has
// nowhere to keep its flag.
void NaprawyJednorazowe(TvhDatabase& firma, TKonfig* konfig)
{
    if (konfig)
        SprawdzCenyDostawyWDT(firma, *konfig);
    PoprawPolaPitu10043();
    UzupelnijNumeracjeDefKBI(firma);
    UtworzWidokWystGrKtrUzyt(firma);
    PoprawPodajOpisPozPK(firma);
    PoprawPrzepiszListe(firma);
}

TDateTime DataUtwBazyPierw(TvhTransaction& system)
{
    // TDateTime counts days, so the bound is thirty days back: with today at 45000 only entries
    // after 44970 count. Without such an entry the result is 0.
    return DataZapytania(system, {QStringLiteral("select MAX(DATAGODZ) from HISTORIA"), QStringLiteral("WHERE DATAGODZ > ?")},
                         {TDateTime(TDateTime::Today().Value() - 30)});
}

TDateTime DataUtwBazyDrug(TvhTransaction& system)
{
    return DataZapytania(system, {QStringLiteral("select MAX(DATACZAS) from BLOKADA")});
}

TDateTime DataUtwBazyTrz(TvhTransaction& system)
{
    return DataZapytania(system, {QStringLiteral("select DATAOSTARCHIW from WERSJA")});
}

} // namespace UtrzymanieFirmy

TDateTime TDMsystem::GetDataUtwBazyPierw() { return UtrzymanieFirmy::DataUtwBazyPierw(*GlobalSystemTransaction); }

TDateTime TDMsystem::GetDataUtwBazyDrug() { return UtrzymanieFirmy::DataUtwBazyDrug(*GlobalSystemTransaction); }

TDateTime TDMsystem::GetDataUtwBazyTrz() { return UtrzymanieFirmy::DataUtwBazyTrz(*GlobalSystemTransaction); }

// The lambdas capture nothing and read Konfig when they are called, so the configuration may be
// created after this installation.
void ZainstalujUtrzymanieFirmy()
{
    HakiSesji.UzytkownicyFirmy = [](TDMsystem& dm) {
        if (!Konfig)
            return;
        const int32_t U = Konfig->AktUser();
        // Without the activity column in the system every user is active and nobody is deactivated.
        TQUzytkownik* uzytkownicy = dm.ZG_Quzytkownik();
        const bool maAktywny = uzytkownicy && uzytkownicy->AKTYWNY;
        const int32_t A = maAktywny ? uzytkownicy->vhLookup(U, uzytkownicy->AKTYWNY)->AsInteger() : 1;
        // Runs before the ZMIANA_UZYT test, so the current user is copied even when no user change
        // is marked.
        UtrzymanieFirmy::SynchronizujUzytkownikaFirmy(*dm.FirmaDatabase(), U, Konfig->AktUserName(), A,
                                                      dm.QUzytkownikFirma());
        systemdb::TQfirma* firmy = dm.ZG_QFirmy();
        // A closed company list cannot show the mark, so deactivation goes ahead with idFirmy 0,
        // which leaves FIRMA untouched.
        const bool otwarta = firmy && firmy->Active();
        if (otwarta && firmy->FieldByName(QStringLiteral("ZMIANA_UZYT"))->AsInteger() == 0)
            return;
        QList<int32_t> nieaktywni;
        if (maAktywny) {
            const auto lista = uzytkownicy->GetFiltrBoolean(uzytkownicy->AKTYWNY, false);
            for (int i = 0; i < lista->Count(); ++i)
                nieaktywni << lista->GetValue(i);
        }
        UtrzymanieFirmy::DeaktywujUzytkownikowFirmy(
            *dm.SystemDatabase(), *dm.FirmaDatabase(),
            otwarta ? firmy->FieldByName(QStringLiteral("ID_FIRMA"))->AsInteger() : 0, nieaktywni,
            dm.QUzytkownikFirma());
    };
    HakiSesji.FiltryIDrukarkiFiskalne = [](TDMsystem& dm) {
        // Without the configuration there is no user to copy the filters for.
        if (Konfig) {
            // Filters are completed in both databases; a call returns at once where the
            // FILTRDEF_USER field check does not give nbTrue.
            UtrzymanieFirmy::UzupelnijFiltryUzytkownika(*dm.SystemDatabase(), Konfig->AktUser());
            UtrzymanieFirmy::UzupelnijFiltryUzytkownika(*dm.FirmaDatabase(), Konfig->AktUser());
        }
        UtrzymanieFirmy::UtworzKodStawkiVatWirt(*dm.FirmaDatabase());
    };
    HakiSesji.NaprawyJednorazowe = [](TDMsystem& dm) { UtrzymanieFirmy::NaprawyJednorazowe(*dm.FirmaDatabase(), Konfig); };
}
