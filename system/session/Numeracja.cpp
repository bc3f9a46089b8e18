/*
 * Hands out consecutive numbers per series, where a series is one row of the numbering table
 * identified by a fifteen-value key. A caller first finds, creates or locks the series row through
 * TSerieNumeracji, then passes the row's id to a query that reads the highest number already used
 * in the target table and adds 1. Reading a number locks nothing, so two workstations are kept
 * from getting the same one only if the series row is locked first and stays locked until the
 * number is stored. TSerieNumeracji works on two queries owned by its creator and rebuilds the
 * text of the number query on each call. TNumeracja instead keeps its own prepared queries for one
 * table and column, changing just the parameters between calls.
 */
#include "system/session/Numeracja.h"

#include "database/vhDataSetTool.h"
#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "tables/generated/system-database.h"

#include <QRegularExpression>

// Hooks shared by the whole program. NastepnyNumer tests CzytajInteger before calling it, so where
// that hook is not set an empty series simply starts at 1.
THakiNumeracji HakiNumeracji;

// Internal to this file; named so that a unity build does not mix it with its neighbours' helpers.
namespace numeracja {

// A unique key taken by a row of another transaction that has not committed it yet.
constexpr int32_t CodeDuplicateUncommitted = 335544349;
// The pause between attempts on a held series, as the lock's own loop makes.
constexpr int SeriaRetryWaitMs = 500;

// Names spliced into a statement: only plain identifiers, so no outside text changes what it does.
const QString& NazwaSql(const QString& AName)
{
    // The first character must be a letter, so an empty name is refused too: "ID_NUMERACJA"
    // passes, while "NR DESC" or "1NR" raises.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!plain.match(AName).hasMatch())
        throw Exception(QStringLiteral("Niedozwolona nazwa tabeli lub kolumny w numeracji: \"%1\".").arg(AName));
    // The result refers to the caller's own string. Use it within the same expression or copy it,
    // as the TNumeracja constructor does, since a temporary argument is gone after the statement.
    return AName;
}

// A failed open or post has been handled and reported already; the operation stops here.
void Wymagaj(bool AOk)
{
    // Abort leaves by an exception, so code after a Wymagaj call may count on the step having
    // succeeded.
    if (!AOk)
        Abort();
}

// Marks are compared as bound values, so an apostrophe in a mark still matches its stored value.
const QString ParamOzn1 = QStringLiteral("DODOZNNR");
const QString ParamOzn2 = QStringLiteral("DODOZNNR2");

// A mark as the string fields store it (an apostrophe becomes a double quote), so that a series whose
// mark holds an apostrophe is found again.
QString OznaczenieZapisane(QString AMark)
{
    // The mark comes by value, so the replacement changes a copy and the caller's key keeps its
    // apostrophe: O'K is searched for as O"K.
    return AMark.replace(u'\'', u'"');
}

// The series key of all fifteen values.
QString WarunekSerii(const TKluczNumeracji& k)
{
    // Numbers go straight into the text, but the two marks become named parameters. Whoever opens
    // a query with this condition must therefore also hand the key to OtworzSerie, which fills
    // them.
    const auto part = [](const char* AText, int32_t AValue) { return QLatin1String(AText) + QString::number(AValue); };
    const QString text = part(" and ID_Tabeli1=", k.Id_Tabeli1) + part(" and ID_Tabeli2=", k.Id_Tabeli2)
                         + part(" and ID_Tabeli3=", k.Id_Tabeli3) + part(" and Id_RokObr=", k.Id_RokObr)
                         + part(" and Id_MiesObr=", k.ID_MiesObr) + part(" and Id_GrupaDok=", k.ID_GrupaDok)
                         + part(" and Id_SpisDok=", k.Id_SpisDok) + part(" and Id_Uzytkownik=", k.Id_Uzytkownik)
                         + QStringLiteral(" and DodOznNr=:") + ParamOzn1 + QStringLiteral(" and DodOznNr2=:")
                         + ParamOzn2 + part(" and Id_Akwizytor=", k.Id_Akwizytor)
                         + part(" and Id_RAPORTKBI=", k.ID_RaportKBI) + part(" and ID_MSCWYSTDOK=", k.Id_MscWystDok)
                         + part(" and ROKKAL=", k.RokKal) + part(" and NREWIDENCJI=", k.NrEwi);
    // Drops the leading " and ", which is five characters long: " and ID_Tabeli1=7 and
    // ID_Tabeli2=0..." becomes "ID_Tabeli1=7 and ID_Tabeli2=0...".
    return text.mid(5);
}

// Opens the series rows matching the condition. AKlucz must be given when the condition names the
// mark parameters and must be null when it does not, as for the opening-balance series.
void OtworzSerie(systemdb::TQNUMERACJA& query, const QString& ACondition, const TKluczNumeracji* AKlucz)
{
    // The condition comes first because the mark parameters set below exist only in its text.
    query.SetSqlWhereProg(ACondition);
    if (AKlucz) {
        query.ParamByName(ParamOzn1).SetAsString(OznaczenieZapisane(AKlucz->DodOznNr));
        query.ParamByName(ParamOzn2).SetAsString(OznaczenieZapisane(AKlucz->DodOznNr2));
    }
    Wymagaj(query.vhOpen(QStringLiteral("+t")));
}

// Fills a freshly appended row with the same fifteen values that WarunekSerii compares. The two
// lists have to change together: a column written here but not compared there, or the reverse,
// would let a search miss the series just created or pick a different one.
void UstawWiersz(systemdb::TQNUMERACJA& query, const TKluczNumeracji& k)
{
    const auto set = [&query](const char* AName, int32_t AValue) {
        query.FieldByName(QLatin1String(AName))->SetAsInteger(AValue);
    };
    set("ID_TABELI1", k.Id_Tabeli1);
    set("ID_TABELI2", k.Id_Tabeli2);
    set("ID_TABELI3", k.Id_Tabeli3);
    set("ID_ROKOBR", k.Id_RokObr);
    set("ID_MIESOBR", k.ID_MiesObr);
    set("ID_GRUPADOK", k.ID_GrupaDok);
    set("ID_SPISDOK", k.Id_SpisDok);
    set("ID_UZYTKOWNIK", k.Id_Uzytkownik);
    // The marks are written as they are, because the string field itself stores an apostrophe as a
    // double quote; only the search has to convert them beforehand.
    query.FieldByName(QStringLiteral("DODOZNNR"))->SetAsString(k.DodOznNr);
    query.FieldByName(QStringLiteral("DODOZNNR2"))->SetAsString(k.DodOznNr2);
    set("ID_AKWIZYTOR", k.Id_Akwizytor);
    set("ID_RAPORTKBI", k.ID_RaportKBI);
    set("ID_MSCWYSTDOK", k.Id_MscWystDok);
    set("ROKKAL", k.RokKal);
    set("NREWIDENCJI", k.NrEwi);
}

// The firm's database as a reference. Without a connection it raises a readable message instead of
// letting the caller dereference null.
TvhDatabase& FirmaDatabase()
{
    if (!GlobalFirmaDatabase)
        throw Exception(QStringLiteral("Brak połączenia z bazą firmy"));
    return *GlobalFirmaDatabase;
}

// The same guard for the firm's shared transaction, used for reading the earliest year of a new
// opening-balance series.
TvhTransaction& FirmaTransaction()
{
    if (!GlobalFirmaTransaction)
        throw Exception(QStringLiteral("Brak połączenia z bazą firmy"));
    return *GlobalFirmaTransaction;
}

// Reads the id from the current row, so the query must be open and not empty.
int32_t IdSerii(const systemdb::TQNUMERACJA& query)
{
    return query.FieldByName(QStringLiteral("ID_NUMERACJA"))->AsInteger();
}

// Appends the series row and posts it without a message or an abort; the row's id once posted.
bool DodajSerie(systemdb::TQNUMERACJA& query, const TKluczNumeracji& k, int32_t& ID_Numeracja)
{
    Wymagaj(query.vhAppendNextRow(QString()));
    UstawWiersz(query, k);
    // A refused post is an expected outcome here, since the unique key may already be taken. It
    // comes back as false and the caller decides whether to try again.
    if (!query.vhPost(QStringLiteral("-e-a"))) {
        // Drops the pending row, so that the query is not left in the middle of an append when the
        // caller closes it.
        query.vhCancel(QString());
        return false;
    }
    // UstawWiersz does not set the id, so it is read back from the row after the post.
    ID_Numeracja = query.FieldByName(QStringLiteral("ID_NUMERACJA"))->AsInteger();
    return true;
}

// Finds the series ACondition selects (AMarks fills the marks' parameters when it names them), or creates
// it from AKlucz in a transaction of its own committed at once, so that another workstation sees it. The series
// key is unique: while another workstation holds the same new series uncommitted, the post retries it for a few
// seconds as any held row, then asks whether to go on where a person can answer; a workstation that committed it
// meanwhile makes the next attempt find it. False when neither happened.
bool UtworzSerie(TFbDatabase& ADatabase, const QString& ACondition, const TKluczNumeracji* AMarks,
                 const TKluczNumeracji& AKlucz, int32_t& ID_Numeracja)
{
    // The same limit on attempts as for a held row, so a series being created elsewhere is waited
    // for as long as a locked one.
    const int limit = vhDataSetTool::LockSleepCount(QString());
    int held = 0;
    // An ordinary failure gets one more attempt: if another workstation commits the series between
    // the search and the post, proba goes from 0 to 1 and the second search finds it. A held key
    // does not use up these two attempts, because proba is set back below.
    for (int proba = 0; proba < 2; ++proba) {
        if (held > 0)
            Global::WaitMs(SeriaRetryWaitMs);
        // Each attempt runs in a new transaction, so a failed post leaves nothing behind for the
        // next one.
        TvhTransaction own;
        own.SetDefaultDatabase(&ADatabase);
        // With read_committed the search sees what others have committed up to now. With nowait a
        // conflict is reported at once rather than blocking inside the server, which leaves the
        // waiting and the question to this loop.
        own.Params() = {QStringLiteral("write"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                        QStringLiteral("nowait")};
        std::unique_ptr<systemdb::TQNUMERACJA> ownQuery(
            TvhQuery::NewEditable<systemdb::TQNUMERACJA>(nullptr, &own, true, true, false));
        // Declared after the transaction and the query, so it is destroyed before them however the
        // attempt ends.
        TvhZakresTransakcji zakres(own, TvhRodzajZakresu::Poziom, QStringLiteral("-e-a"));
        Wymagaj(zakres.Rozpoczety());
        // The search is repeated on every attempt, because a series committed by another
        // workstation in the meantime should be taken over and not inserted again.
        OtworzSerie(*ownQuery, ACondition, AMarks);
        const bool found = !ownQuery->IsEmpty();
        if (found)
            ID_Numeracja = IdSerii(*ownQuery);
        // The insert is tried only when the search found nothing; in both cases ID_Numeracja is
        // set once ready is true.
        const bool ready = found || DodajSerie(*ownQuery, AKlucz, ID_Numeracja);
        ownQuery->vhClose(QString());
        if (ready) {
            // The commit is what makes the row visible to other workstations, so success is
            // reported only after it. A failed commit aborts.
            Wymagaj(zakres.Commit());
            return true;
        }
        // The key is taken by a row this transaction cannot see: another workstation's new series, not yet
        // committed. It is waited for as a held row is: a few seconds, then the question or the refusal.
        if (LastDbErrorCode != CodeDuplicateUncommitted)
            continue;
        // With a limit of 3, the first three refusals each lead to a 500 ms pause and another
        // attempt, and the fourth leads to the question.
        if (++held > limit) {
            // The tests run from left to right, so the question appears only when the current
            // error handling uses a window and someone can answer. Otherwise, or when the answer
            // is no, the series is given up.
            if (TopDbErrorHandlingType() != htOknoIAbort || !MoznaZapytac()
                || !PytanieDomTak(QString::fromUtf8(SeriaZakladanaPytanie), 100))
                return false;
            // Agreeing starts a full new round of waiting, and its first attempt follows without a
            // pause.
            held = 0;
        }
        // The loop's increment turns this into 0, so both ordinary attempts are available again
        // after a wait.
        proba = -1;
    }
    return false;
}

// Whether the transaction sees only what was committed before it began (a snapshot, the server's
// default without read_committed): a series another transaction commits later stays out of its sight.
bool CzytaMigawke(const TvhTransaction& ATransaction)
{
    // An explicit mode decides by itself; only the default mode depends on the parameter lines.
    // ZablokujSerie uses the answer to choose where a new series is created.
    switch (ATransaction.TPBMode()) {
    case TTPBMode::tpbReadCommitted:
        return false;
    case TTPBMode::tpbRepeatableRead:
        return true;
    case TTPBMode::tpbDefault:
        break;
    }
    // Each line is copied before trimming and lowering, so the transaction's own parameters stay
    // unchanged while " Read_Committed " still matches.
    for (QString line : ATransaction.TRParams()) {
        line = line.trimmed().toLower();
        if (line == QLatin1String("read_committed") || line == QLatin1String("isc_tpb_read_committed"))
            return false;
    }
    // Default mode with no read-committed line, which includes an empty parameter list, counts as
    // a snapshot.
    return true;
}

// The highest number read by an open next-number query plus 1; for an empty series 1, or the first
// number the user confirms (Cancel asks again).
int32_t NastepnyNumer(TvhQuery& query, const QString& AOpis, bool AWithFirstAsk)
{
    // The query returns at most one row, the one with the highest number, so 17 gives 18. Gaps are
    // not filled: after 1, 2 and 5 comes 6.
    if (!query.IsEmpty())
        return query.Fields()[0]->AsInteger() + 1;
    int32_t value = 1;
    // The question needs both the caller's wish and an installed hook. The loop ends only when the
    // hook returns true, so this method always yields a number.
    if (AWithFirstAsk && HakiNumeracji.CzytajInteger) {
        const QString label = QStringLiteral("Pierwszy numer ") + AOpis;
        while (!HakiNumeracji.CzytajInteger(label, value, PierwszyNumerMin, PierwszyNumerMax, false)) {
        }
    }
    return value;
}

// Unlike NastepnyNumer it adds nothing and never asks. An empty result gives 0, which means "no
// number yet" where the query admits only numbers above 0.
int32_t PierwszaWartosc(TvhQuery& query)
{
    return query.IsEmpty() ? 0 : query.Fields()[0]->AsInteger();
}

} // namespace numeracja

// ---- TSerieNumeracji

TSerieNumeracji::TSerieNumeracji(std::unique_ptr<systemdb::TQNUMERACJA>& AQNumeracja, TvhQuery& AQPodajNumer)
    : FQNumeracja(AQNumeracja), FQPodajNumer(AQPodajNumer)
{
}

// Returns the series query bound to the given transaction. It is reused while the transaction is
// the same object; for another one the old query is closed and destroyed before a new one is
// built, so a reference obtained earlier must not be kept across calls.
systemdb::TQNUMERACJA& TSerieNumeracji::Zwiaz(TvhTransaction* Transaction)
{
    if (!FQNumeracja || FQNumeracja->Transaction() != Transaction) {
        if (FQNumeracja)
            FQNumeracja->vhClose(QString());
        FQNumeracja.reset();
        FQNumeracja.reset(TvhQuery::NewEditable<systemdb::TQNUMERACJA>(nullptr, Transaction, true, true, false));
    }
    return *FQNumeracja;
}

// Expects the query to stand on the series row. The id is set even when the lock is refused, so
// callers must go by the result and not by a nonzero id.
bool TSerieNumeracji::ZablokujWiersz(systemdb::TQNUMERACJA& query, int32_t& ID_Numeracja)
{
    // "-a": a refused lock comes back as False, so that the caller's message follows.
    const bool locked = query.vhLockRow(QStringLiteral("-a"), true, QString());
    ID_Numeracja = numeracja::IdSerii(query);
    return locked;
}

// Locks the series of the full key, creating it if needed. The lambda holds the key by reference,
// which is enough because ZablokujSerie calls it before returning.
bool TSerieNumeracji::ZablokujNumeracjeDef(TvhTransaction* Transaction, const TKluczNumeracji& AKlucz,
                                           int32_t& ID_Numeracja)
{
    return ZablokujSerie(Transaction, numeracja::WarunekSerii(AKlucz), &AKlucz, [&AKlucz] { return AKlucz; },
                         ID_Numeracja);
}

// Common path of both locking methods: an existing row is locked; a missing one is either inserted
// in the caller's transaction or committed separately and then locked. ANowa is called only when
// no row was found, so preparing a new key costs nothing otherwise. A false result has already
// been reported to the user, so callers need no message of their own.
bool TSerieNumeracji::ZablokujSerie(TvhTransaction* Transaction, const QString& ACondition,
                                    const TKluczNumeracji* AMarks,
                                    const std::function<TKluczNumeracji()>& ANowa, int32_t& ID_Numeracja)
{
    systemdb::TQNUMERACJA& query = Zwiaz(Transaction);
    numeracja::OtworzSerie(query, ACondition, AMarks);
    bool result = false;
    if (!query.IsEmpty()) {
        result = ZablokujWiersz(query, ID_Numeracja);
    } else if (numeracja::CzytaMigawke(*Transaction)) {
        // A snapshot would not see a series committed apart from it: the row is made in the caller's
        // transaction, which holds it until the end; the unique series key refuses a second one.
        result = numeracja::DodajSerie(query, ANowa(), ID_Numeracja);
    } else {
        // A new series is committed before it is locked, so that a workstation creating the same series
        // at the same moment waits for it under the unique series key instead of giving number 1 again.
        query.vhClose(QString());
        // The separate transaction must work on the caller's own database, or the row created
        // there would not be found by the second search below.
        TFbDatabase* database = Transaction->DefaultDatabase();
        if (!database)
            throw Exception(QStringLiteral("Brak połączenia z bazą firmy"));
        if (numeracja::UtworzSerie(*database, ACondition, AMarks, ANowa(), ID_Numeracja)) {
            // Opened again because the new row was committed by another transaction. The caller's
            // transaction reads committed data, so it can now see the row and lock it like an
            // existing one.
            numeracja::OtworzSerie(query, ACondition, AMarks);
            result = !query.IsEmpty() && ZablokujWiersz(query, ID_Numeracja);
        }
    }
    // Closed before the message, so no query stays open while the user reads it. In Firebird a
    // record lock belongs to the transaction, not to the cursor, and outlasts this.
    query.vhClose(QString());
    if (!result)
        Inf(QString::fromUtf8(NumeracjaZablokowanaText), 100);
    return result;
}

// Locks the opening-balance series of three table ids. The search uses only five values and leaves
// out the year and the marks, so one series continues across years.
bool TSerieNumeracji::ZablokujNumeracjeBORozrach(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2,
                                                 int32_t Id_Tabeli3, int32_t& ID_Numeracja)
{
    constexpr int32_t GrupaBO = 110;
    constexpr int32_t SpisDokBO = 540;
    const QString condition = QStringLiteral("ID_Tabeli1=%1 and ID_Tabeli2=%2 and ID_Tabeli3=%3 and Id_GrupaDok=%4"
                                             " and Id_SpisDok=%5")
                                  .arg(Id_Tabeli1)
                                  .arg(Id_Tabeli2)
                                  .arg(Id_Tabeli3)
                                  .arg(GrupaBO)
                                  .arg(SpisDokBO);
    // Runs only when the series does not exist yet. The new row takes the lowest ID_RokObr, read
    // through the firm's shared transaction and not the caller's; fields not set here keep the
    // defaults of TKluczNumeracji.
    const auto nowa = [&] {
        TvhTransaction& firma = numeracja::FirmaTransaction();
        TKluczNumeracji klucz;
        klucz.Id_Tabeli1 = Id_Tabeli1;
        klucz.Id_Tabeli2 = Id_Tabeli2;
        klucz.Id_Tabeli3 = Id_Tabeli3;
        klucz.Id_RokObr = firma.PodajzQuery(QStringLiteral("Min(ID_RokObr)"), QStringLiteral("RokObr"), QString())
                              .AsInteger();
        klucz.ID_GrupaDok = GrupaBO;
        klucz.Id_SpisDok = SpisDokBO;
        return klucz;
    };
    // No marks are passed, because this condition contains no mark parameters.
    return ZablokujSerie(Transaction, condition, nullptr, nowa, ID_Numeracja);
}

// Only looks: it neither creates nor locks, and shows no message when there is nothing.
// ID_Numeracja becomes 0 when the series is absent, so an old value cannot be mistaken for a find.
bool TSerieNumeracji::JestNumeracja(TvhTransaction* Transaction, const TKluczNumeracji& AKlucz,
                                    int32_t& ID_Numeracja)
{
    systemdb::TQNUMERACJA& query = Zwiaz(Transaction);
    numeracja::OtworzSerie(query, numeracja::WarunekSerii(AKlucz), &AKlucz);
    const bool found = !query.IsEmpty();
    ID_Numeracja = found ? numeracja::IdSerii(query) : 0;
    query.vhClose(QString());
    return found;
}

// Returns the id of the series, creating it when missing, but without locking it. A new row is
// committed in the firm's database on its own, so it remains even if the caller's transaction is
// rolled back. On false ID_Numeracja keeps its previous value.
bool TSerieNumeracji::PobierzNumeracje(TvhTransaction* Transaction, const TKluczNumeracji& AKlucz,
                                       int32_t& ID_Numeracja)
{
    const QString condition = numeracja::WarunekSerii(AKlucz);
    systemdb::TQNUMERACJA& query = Zwiaz(Transaction);
    numeracja::OtworzSerie(query, condition, &AKlucz);
    const bool found = !query.IsEmpty();
    if (found)
        ID_Numeracja = numeracja::IdSerii(query);
    // The caller's query is closed before the creation, which works with a query and a transaction
    // of its own and may wait for a long time.
    query.vhClose(QString());
    if (found)
        return true;
    // A new series is committed at once, apart from the caller's transaction.
    if (!numeracja::UtworzSerie(numeracja::FirmaDatabase(), condition, &AKlucz, AKlucz, ID_Numeracja)) {
        Inf(QString::fromUtf8(NumeracjaZablokowanaText), 100);
        return false;
    }
    return true;
}

// Locks a series already known by its id. A missing row and a refused lock both give false, and
// unlike ZablokujSerie no message is shown, so reporting is left to the caller.
bool TSerieNumeracji::BlokadaNumeracjiF8(TvhTransaction* aTransaction, int32_t aID_Numeracja)
{
    systemdb::TQNUMERACJA& query = Zwiaz(aTransaction);
    query.SetSqlWhereProg(QStringLiteral("ID_NUMERACJA = ") + QString::number(aID_Numeracja));
    numeracja::Wymagaj(query.vhOpen(QStringLiteral("+t")));
    // The test for an empty result comes first, because there must be a row to lock.
    const bool locked = !query.IsEmpty() && query.vhLockRow(QStringLiteral("-a"), true, QString());
    query.vhClose(QString());
    return locked;
}

// Prepares the shared number query without opening it. For table DOK, column NR and series 5 it
// selects the first NR where ID_NUMERACJA = 5 and NR > 0, in descending order. Zero, negative and
// null numbers are left out, so unnumbered documents do not count.
void TSerieNumeracji::SetGetNrQuery(TvhTransaction* Transaction, const QString& TableName, const QString& FieldName,
                                    int32_t id_muneracja, const QString& aNumeracjaFieldName)
{
    FQPodajNumer.vhClose(QString());
    FQPodajNumer.SetTransaction(Transaction);
    FQPodajNumer.SetDatabase(Transaction->DefaultDatabase());
    // All arguments are evaluated before SqlSet runs, so the plain repeats of the names further on
    // reach the statement only after NazwaSql has accepted them.
    FQPodajNumer.SqlSet(QStringLiteral("first 1 ") + numeracja::NazwaSql(FieldName), numeracja::NazwaSql(TableName),
                        numeracja::NazwaSql(aNumeracjaFieldName) + QStringLiteral(" = ") + QString::number(id_muneracja)
                            + QStringLiteral(" and ") + FieldName + QStringLiteral(" > 0"),
                        QString(), QString(), aNumeracjaFieldName + QStringLiteral(", ") + FieldName,
                        QStringLiteral("DESC"));
}

// The highest number used in the series, or 0 when none is. The value has to be read before the
// query is closed.
int32_t TSerieNumeracji::GetMaxNr(TvhTransaction* Transaction, const QString& TableName, const QString& FieldName,
                                  int32_t id_muneracja, const QString& aNumeracjaFieldName)
{
    SetGetNrQuery(Transaction, TableName, FieldName, id_muneracja, aNumeracjaFieldName);
    numeracja::Wymagaj(FQPodajNumer.vhOpen(QString()));
    const int32_t result = numeracja::PierwszaWartosc(FQPodajNumer);
    FQPodajNumer.vhClose(QString());
    return result;
}

// The next number of the series. It reserves nothing, so the series row should be locked
// beforehand and stay locked until the number is stored.
int32_t TSerieNumeracji::GetNextNr(TvhTransaction* Transaction, const QString& TableName, const QString& FieldName,
                                   const QString& opisNumeracji, int32_t id_muneracja, bool withFirstAsk,
                                   const QString& aNumeracjaFieldName)
{
    SetGetNrQuery(Transaction, TableName, FieldName, id_muneracja, aNumeracjaFieldName);
    numeracja::Wymagaj(FQPodajNumer.vhOpen(QString()));
    const int32_t result = numeracja::NastepnyNumer(FQPodajNumer, opisNumeracji, withFirstAsk);
    FQPodajNumer.vhClose(QString());
    return result;
}

// Numbers separately for each value of one more column within a series. Here the series column is
// fixed as ID_NUMERACJA, while GetNextNr takes its name from the caller.
int32_t TSerieNumeracji::GetNextNrExtraField(TvhTransaction* aTransaction, const QString& aTableName,
                                             const QString& aFieldName, const QString& aOpisNumeracji,
                                             const QString& aExtraFieldName, int32_t aID_NUMERACJA,
                                             int32_t aID_ExtraField, bool aWithFirstAsk)
{
    FQPodajNumer.vhClose(QString());
    FQPodajNumer.SetTransaction(aTransaction);
    FQPodajNumer.SetDatabase(aTransaction->DefaultDatabase());
    // With series 12, extra column ID_X equal to 3 and number column NR the condition reads
    // "ID_NUMERACJA = 12 and ID_X = 3 and NR > 0".
    FQPodajNumer.SqlSet(QStringLiteral("first 1 ") + numeracja::NazwaSql(aFieldName), numeracja::NazwaSql(aTableName),
                        QStringLiteral("ID_NUMERACJA = %1 and %2 = %3 and %4 > 0")
                            .arg(aID_NUMERACJA)
                            .arg(numeracja::NazwaSql(aExtraFieldName))
                            .arg(aID_ExtraField)
                            .arg(aFieldName),
                        QString(), QString(),
                        QStringLiteral("ID_NUMERACJA, ") + aExtraFieldName + QStringLiteral(", ") + aFieldName,
                        QStringLiteral("DESC"));
    numeracja::Wymagaj(FQPodajNumer.vhOpen(QString()));
    const int32_t result = numeracja::NastepnyNumer(FQPodajNumer, aOpisNumeracji, aWithFirstAsk);
    FQPodajNumer.vhClose(QString());
    return result;
}

// ---- TNumeracja

TNumeracja::TNumeracja(QObject* AOwner, const QString& aTableName, const QString& aFieldNoName,
                       const QString& aNumeracjaFieldName)
    : QObject(AOwner), FTableName(numeracja::NazwaSql(aTableName)), FFieldNoName(numeracja::NazwaSql(aFieldNoName)),
      FNumeracjaFieldName(numeracja::NazwaSql(aNumeracjaFieldName))
{
}

// Defined here, where vhQuery.h is included, so that the unique_ptr members delete a complete
// TvhQuery.
TNumeracja::~TNumeracja() = default;

// Builds the query on first use and afterwards only rebinds it. The condition and order are read
// just that first time, so every call with the same AQuery must pass the same text and vary
// nothing but parameter values.
TvhQuery& TNumeracja::Przygotuj(std::unique_ptr<TvhQuery>& AQuery, TvhTransaction* aTransaction,
                                const QString& ACondition, const QString& AOrderBy, const QString& AOrderType)
{
    TFbDatabase* database = aTransaction->DefaultDatabase();
    if (!AQuery) {
        AQuery = std::make_unique<TvhQuery>();
        AQuery->SetTransaction(aTransaction);
        AQuery->SetDatabase(database);
        AQuery->SqlSet(QStringLiteral("first 1 ") + FFieldNoName, FTableName, ACondition, QString(), QString(),
                       AOrderBy, AOrderType);
        numeracja::Wymagaj(AQuery->vhPrepare(QString()));
    } else if (AQuery->Database() != database) {
        AQuery->SetTransaction(aTransaction);
        AQuery->SetDatabase(database);
        numeracja::Wymagaj(AQuery->vhPrepare(QString()));
    } else if (AQuery->Transaction() != aTransaction) {
        AQuery->SetTransaction(aTransaction);
    }
    return *AQuery;
}

// The first name given is checked and kept; later ones are ignored, in step with the cached query
// text. One object therefore has to be used with the same extra columns throughout its life.
void TNumeracja::UstalExtraField(QString& AField, const QString& AName)
{
    if (AField.isEmpty())
        AField = numeracja::NazwaSql(AName);
}

int32_t TNumeracja::GetNextNr(TvhTransaction* aTransaction, int32_t aId_Numeracja, const QString& aOpisNumeracji,
                              bool withFirstAsk)
{
    TvhQuery& query = Przygotuj(FQPodajNumer, aTransaction,
                                FNumeracjaFieldName + QStringLiteral(" = :id_numer and ") + FFieldNoName
                                    + QStringLiteral(" > 0 "),
                                FNumeracjaFieldName + QStringLiteral(", ") + FFieldNoName, QStringLiteral("DESC"));
    // Parameters are set on every call, because the query returned may still hold the values of
    // the previous one.
    query.ParamByName(QStringLiteral("id_numer")).SetAsInteger(aId_Numeracja);
    numeracja::Wymagaj(query.vhOpen(QString()));
    const int32_t result = numeracja::NastepnyNumer(query, aOpisNumeracji, withFirstAsk);
    query.vhClose(QString());
    return result;
}

int32_t TNumeracja::GetNextNrExtraField(TvhTransaction* aTransaction, const QString& aExtraFieldName,
                                        int32_t aID_NUMERACJA, const QVariant& aID_ExtraField,
                                        const QString& aOpisNumeracji, bool WithFirstAsk)
{
    UstalExtraField(FExtraFieldName, aExtraFieldName);
    TvhQuery& query = Przygotuj(FQPodajNumerExtraField, aTransaction,
                                FNumeracjaFieldName + QStringLiteral(" = :id_numer and ") + FExtraFieldName
                                    + QStringLiteral(" = :extra and ") + FFieldNoName + QStringLiteral(" > 0 "),
                                FNumeracjaFieldName + QStringLiteral(", ") + FExtraFieldName + QStringLiteral(", ")
                                    + FFieldNoName,
                                QStringLiteral("DESC"));
    query.ParamByName(QStringLiteral("id_numer")).SetAsInteger(aID_NUMERACJA);
    // The extra value is bound as a variant, so the column need not be an integer, unlike in the
    // TSerieNumeracji method of the same name.
    query.ParamByName(QStringLiteral("extra")).SetValue(aID_ExtraField);
    numeracja::Wymagaj(query.vhOpen(QString()));
    const int32_t result = numeracja::NastepnyNumer(query, aOpisNumeracji, WithFirstAsk);
    query.vhClose(QString());
    return result;
}

// Shared by the maximum and minimum searches, which differ in comparison and order. There is no ">
// 0" condition here, so a result of 0 may mean either no row or a stored 0.
int32_t TNumeracja::NrExtra2Fields(std::unique_ptr<TvhQuery>& AQuery, TvhTransaction* aTransaction,
                                   const QString& aExtraFieldName1, const QString& aExtraFieldName2,
                                   int32_t aID_NUMERACJA, const QVariant& aID_ExtraField1,
                                   const QVariant& aID_ExtraField2, const QString& AComparison,
                                   const QString& AOrderType)
{
    UstalExtraField(FExtraFieldName, aExtraFieldName1);
    UstalExtraField(FExtraFieldName2, aExtraFieldName2);
    TvhQuery& query =
        Przygotuj(AQuery, aTransaction,
                  FNumeracjaFieldName + QStringLiteral(" = :id_numer and ") + FExtraFieldName
                      + QStringLiteral(" = :extra and ") + FExtraFieldName2 + u' ' + AComparison
                      + QStringLiteral(" :extra2"),
                  FNumeracjaFieldName + QStringLiteral(", ") + FExtraFieldName + QStringLiteral(", ") + FExtraFieldName2
                      + QStringLiteral(", ") + FFieldNoName,
                  AOrderType);
    query.ParamByName(QStringLiteral("id_numer")).SetAsInteger(aID_NUMERACJA);
    query.ParamByName(QStringLiteral("extra")).SetValue(aID_ExtraField1);
    query.ParamByName(QStringLiteral("extra2")).SetValue(aID_ExtraField2);
    numeracja::Wymagaj(query.vhOpen(QString()));
    const int32_t result = numeracja::PierwszaWartosc(query);
    query.vhClose(QString());
    return result;
}

// Considers rows whose second extra value is at most the given one: for 5, rows with 3 and 5
// qualify and a row with 7 does not.
int32_t TNumeracja::GetMaxNrExtra2Fields(TvhTransaction* aTransaction, const QString& aExtraFieldName1,
                                         const QString& aExtraFieldName2, int32_t aID_NUMERACJA,
                                         const QVariant& aID_ExtraField1, const QVariant& aID_ExtraField2)
{
    return NrExtra2Fields(FQPodajMaxNumerExtra2Fields, aTransaction, aExtraFieldName1, aExtraFieldName2,
                          aID_NUMERACJA, aID_ExtraField1, aID_ExtraField2, QStringLiteral("<="),
                          QStringLiteral("DESC"));
}

// The mirror case: for 5, rows with 5 and 7 qualify and a row with 3 does not. It needs a query
// object separate from the maximum's, because the comparison and order are fixed in the cached
// text.
int32_t TNumeracja::GetMinNrExtra2Fields(TvhTransaction* aTransaction, const QString& aExtraFieldName1,
                                         const QString& aExtraFieldName2, int32_t aID_NUMERACJA,
                                         const QVariant& aID_ExtraField1, const QVariant& aID_ExtraField2)
{
    return NrExtra2Fields(FQPodajNumerExtra2Fields, aTransaction, aExtraFieldName1, aExtraFieldName2, aID_NUMERACJA,
                          aID_ExtraField1, aID_ExtraField2, QStringLiteral(">="), QStringLiteral("ASC"));
}
