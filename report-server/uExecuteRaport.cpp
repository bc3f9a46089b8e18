/*
 * Runs the due report jobs of one company database: walks the queue of active jobs by due date,
 * locks a job's row, runs its optional procedure, exports the report, mails the files and records
 * the execution. RUN drives the pass. FTransactionEdit holds the row lock from ZajmijZadanie until
 * ZapiszDateWykonania commits or RUN rolls back, while the queue, report and recipient queries
 * read through FTransactionBrowse, which must be set before RUN. Steps log their failures and note
 * an exit code instead of letting exceptions out, and a job that fails before its recording stays
 * due.
 */
#include "report-server/uExecuteRaport.h"

#include "database/vhDatabase.h"
#include "database/vhDataSetTool.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/mail/WyslijEmail.h"
#include "foundation/toolbox/GlobalDates.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "platform/data/Field.h"
#include "platform/data/Params.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/SysUtils.h"
#include "report-server/engine/DM_FormularzCustom.h"
#include "report-server/engine/RBMgr.h"
#include "report-server/procedures/uProcDefRB.h"
#include "report-server/uLogRaport.h"
#include "report-server/uOdczytajBazaSet.h"
#include "report-server/uServerFiles.h"
#include "report-server/uStopSignals.h"
#include "tables/generated/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// 15 July 2410: no job due.
constexpr double NoDueDate = 186471.0;
// The engine takes this as the database version, so that every definition loads.
constexpr int32_t EngineDatabaseVersion = 999;

const QString RaportyFolder = QStringLiteral("Raporty");
const QString NoEngineReport = QStringLiteral("Brak raportu biblioteki raportów.");
const QString Quote = QStringLiteral("\"");
// What a multi-line error entry puts before the message.
const QString MessageBreak = QStringLiteral("\n\r    ");

// The constructor logs an exception and carries on, which leaves the members after the failing
// step null. Methods reach such members through this check, so a missing object becomes a logged
// error that names it, not a null dereference.
template <typename T>
T& Created(const std::unique_ptr<T>& object, const char* name)
{
    if (!object)
        throw Exception(QStringLiteral("Obiekt %1 nie został utworzony.").arg(QLatin1String(name)));
    return *object;
}

// The Polish text of a database failure that an operation with "-a" reported as false.
QString PolMessageOf(const std::optional<EFbError>& ibError, const QString& lastErrorStr, TvhDatabase* database)
{
    // A Firebird error is translated with the help of the database; without one, the text the
    // query or update kept is all there is.
    return ibError ? TranslateFibError(*ibError, database) : lastErrorStr;
}

// Report files are for the people of the installation's group, not for every local user.
constexpr QFileDevice::Permissions ReportFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
// Like the file permissions above, but with the execute bit, which a folder needs for its files to
// be reached.
constexpr QFileDevice::Permissions ReportFolderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup;

// Firebird's answers to a row that another transaction holds.
bool IsLockConflict(const std::optional<EFbError>& error)
{
    constexpr int32_t LockConflict = 335544345;
    constexpr int32_t Deadlock = 335544336;
    constexpr int32_t UpdateConflict = 335544451;
    if (!error)
        return false;
    // One error can carry several codes, so a match at any position counts.
    for (const int32_t code : error->GDSCodes())
        if (code == LockConflict || code == Deadlock || code == UpdateConflict)
            return true;
    return false;
}

// Other kinds give an empty string, and the report file is then named without an extension.
QString ExtensionOf(TExportType kind)
{
    switch (kind) {
    case etPDF:
        return QStringLiteral(".pdf");
    case etExcel:
        return QStringLiteral(".xls");
    case etGIF:
        return QStringLiteral(".gif");
    default:
        return QString();
    }
}

// The one walk over the files the engine reports having written: each must be a complete file (unless
// the report has no pages, which is an empty report, not a failed export); it is closed to other users
// and taken once. A report with pages of which the engine reports no file lacks the file it was asked
// for. The reason the files are not complete; empty when they are.
QString PrzyjmijPliki(const QStringList& Zapisane, bool Sprawdzaj, const QString& Plik, QStringList& Pliki)
{
    // On an early return the list holds just the files accepted so far, so the caller must look at
    // the reason before it uses the list.
    Pliki.clear();
    if (Sprawdzaj && Zapisane.isEmpty())
        return QStringLiteral("Brak pliku %1.").arg(Plik);
    for (const QString& plik : Zapisane) {
        const QFileInfo info(plik);
        if (!info.isFile()) {
            if (Sprawdzaj)
                return QStringLiteral("Brak pliku %1.").arg(plik);
            // Reached for a report without pages: a missing file is left out of the list and is no
            // error.
            continue;
        }
        if (Sprawdzaj && info.size() == 0)
            return QStringLiteral("Plik %1 jest pusty.").arg(plik);
        QFile::setPermissions(plik, ReportFilePermissions);
        // The engine may name a file twice; mailing and deleting need it once.
        if (!Pliki.contains(plik))
            Pliki << plik;
    }
    return QString();
}

} // namespace

namespace ExecuteRaport {

QString FileNameRap(const QString& raport)
{
    // The dots go before the decoding and the other forbidden characters after it, so a slash that
    // the decoding brings in is replaced as well. Where the decoding changes nothing, "A/B.x"
    // becomes "A_B_x".
    QString name = DekodujZnakiHex(QString(raport).replace(u'.', u'_'));
    for (QChar& c : name)
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    // True for an empty name too, as 0 equals 0. An empty name becomes "_" and ".." becomes "__";
    // left as they were, and with no extension added, they would mean the folder itself or its
    // parent.
    if (name.count(u'.') == name.size())
        name.fill(u'_', qMax<qsizetype>(name.size(), 1));
    return name;
}

bool JedenAdres(const QString& Adres)
{
    static const QRegularExpression address(
        QStringLiteral(R"(^[^\s@<>,;:"()\[\]\\]+@[\p{L}\p{M}\p{N}-]+(\.[\p{L}\p{M}\p{N}-]+)*$)"));
    // The pattern alone is not enough: its $ also matches before a final line feed, so an address
    // ending in one would pass.
    for (const QChar c : Adres)
        if (c.category() == QChar::Other_Control)
            return false;
    return address.match(Adres).hasMatch();
}

} // namespace ExecuteRaport

// Builds the queries and their transactions in the order they depend on each other. The database
// component exists before the try block, so later code may use FFirmaDatabase without a check,
// unlike the members created inside it.
TExecuteRaport::TExecuteRaport(QObject* AOwner)
    : QObject(AOwner), FFirmaDatabase(new TvhDatabase(this)),
      FSendEMailLibrary(std::make_unique<TSendEMailLibrary>(ServerFiles::ExecutableDir()))
{
    FFirmaDatabase->setObjectName(QStringLiteral("FirmaDatabase"));
    FFirmaDatabase->SetLoginPrompt(false);
    try {
        GlobalFirmaDatabase = FFirmaDatabase;
        FTransactionEdit = std::make_unique<TvhTransaction>();
        FTransactionEdit->SetDefaultDatabase(FFirmaDatabase);
        // Read committed without waiting: a job another server holds is reported at once, not waited for.
        FTransactionEdit->SetTransIsolation(tiReadCommitted);
        // The lock query and the update of FQSerwerRB share FTransactionEdit, so the job's row is
        // updated by the very transaction that locked it.
        FQZajecie = std::make_unique<TvhQuery>();
        FQZajecie->SetDatabase(FFirmaDatabase);
        FQZajecie->SetTransaction(FTransactionEdit.get());
        // Procedures get a transaction of their own: RunProcDef can roll it back between jobs
        // without giving up the lock that FTransactionEdit holds.
        FTransactionBrowseProcDef = std::make_unique<TvhTransaction>();
        FTransactionBrowseProcDef->SetDefaultDatabase(FFirmaDatabase);
        // These two, and FQEmail below, get their transaction in CreateOpenSql, since the browse
        // transaction comes from outside.
        FQRaportBrows = std::make_unique<TvhQuery>();
        FQRaport = std::make_unique<TvhQuery>();
        tables::AssignTableDefinitionIds();
        FQEmail = std::make_unique<TvhQuery>();

        FDMFormularzCustom = std::make_unique<TDMFormularzCustom>();
        FDMFormularzCustom->SetDataSetRaport(FQRaport.get());
        if (!FDMFormularzCustom->Report())
            throw Exception(NoEngineReport);
        FDMFormularzCustom->Report()->SetVersion(EngineDatabaseVersion);

        FQSerwerRB = std::make_unique<TvhSQL>();
        FQSerwerRB->SetDatabase(FFirmaDatabase);
        FQSerwerRB->SetTransaction(FTransactionEdit.get());
        // Until SetDataNastWyk finds a later job, the next due date says that there is none.
        FDataNastWyk = NoDueDate;

        fQDane = std::make_unique<TvhQuery>();
        fQDane->SetDatabase(FFirmaDatabase);
        fQDane->SetTransaction(FTransactionBrowseProcDef.get());
    } catch (const std::exception& e) {
        AddLog(QStringLiteral("Błąd (mcreate) ") + ExceptionMessage(e));
    }
}

// The order matters: the row lock is given up first, then the report lets go of its data sets,
// then the queries are closed and freed, and their own transactions go after them.
TExecuteRaport::~TExecuteRaport()
{
    try {
        RollbackTransaction();
        // The report must not keep the data sets freed below.
        if (FDMFormularzCustom) {
            FDMFormularzCustom->SetDataSetDane(nullptr);
            FDMFormularzCustom->SetDataSetRaport(nullptr);
        }
        if (FQSerwerRB)
            FQSerwerRB->Close();
        FQSerwerRB.reset();
        for (std::unique_ptr<TvhQuery>* query : {&FQRaportBrows, &FQRaport, &FQEmail, &fQDane, &FQZajecie}) {
            if (*query)
                (*query)->Close();
            query->reset();
        }
        FTransactionEdit.reset();
        FDMFormularzCustom.reset();
        FTransactionBrowseProcDef.reset();
    } catch (const std::exception& e) {
        AddLog(QStringLiteral("Błąd (destroy) ") + ExceptionMessage(e));
    }
    // Compared first, so that a database which another object has since put there stays in place.
    if (GlobalFirmaDatabase == FFirmaDatabase)
        GlobalFirmaDatabase = nullptr;
}

void TExecuteRaport::AddLog(const QString& Text)
{
    if (!FLogRaport || Text.isEmpty())
        return;
    try {
        FLogRaport->Write(Text);
    } catch (const std::exception& e) {
        // A second attempt with the error's own text: the message itself may be what the log could
        // not write. If this fails as well, the run goes on.
        try {
            FLogRaport->Write(QStringLiteral("Błąd (addlog) ") + ExceptionMessage(e));
        } catch (const std::exception&) {
            // A broken log must not stop the run; the line is lost.
        }
    }
}

void TExecuteRaport::AddLog(const QString& Text, const QString& Detail)
{
    if (!FLogRaport)
        return;
    try {
        FLogRaport->Write(Text, MessageBreak, Detail);
    } catch (const std::exception& e) {
        try {
            FLogRaport->Write(QStringLiteral("Błąd (addlog) ") + ExceptionMessage(e));
        } catch (const std::exception&) {
            // A broken log must not stop the run; the line is lost.
        }
    }
}

// Marks the current job as failed and passes the code to the pass result, if one is set. RUN
// clears the flag before a job and reads it afterwards to decide whether the connection needs
// testing.
void TExecuteRaport::Zanotuj(TExitCode Code)
{
    FZadanieNieudane = true;
    if (FPassResult)
        FPassResult->Note(Code);
}

void TExecuteRaport::AddDebug(const QString& Text)
{
    if (FOdczytajBazaSet && FOdczytajBazaSet->DebugLevel() >= 1)
        AddLog(QStringLiteral("DEBUG : ") + Text);
}

void TExecuteRaport::LogError(const QString& Step, const std::exception& E)
{
    AddLog(QStringLiteral("Błąd (") + Step + QStringLiteral(") ") + ExceptionMessage(E));
}

// One pass over the queue. aDateTimeStart is the single point in time for the whole pass: it
// decides which jobs are due, is written as their execution date, and is where the search for the
// next due date begins.
void TExecuteRaport::RUN(TDateTime aDateTimeStart)
{
    FPolaczenieUtracone = false;
    try {
        // Comes before any job is read, so a database older than the program needs is left
        // untouched.
        if (!SprawdzNrWersjiBazy()) {
            Zanotuj(TExitCode::Database);
            return;
        }
        FDateTimeStart = aDateTimeStart;
        CreateOpenSql();
        TvhQuery& queue = Created(FQRaportBrows, "QRaportBrows");
        // CreateOpenSql logs a failed opening but does not raise it; the inactive queue is how the
        // failure shows here.
        if (!queue.Active())
            Zanotuj(TExitCode::Database);
        while (queue.Active() && !queue.Eof()) {
            // A safe point: a stop asked for now leaves no job half done.
            if (StopSignals::Requested())
                return;
            const TZadanieRB zadanie = TZadanieRB::Z(queue);
            AddDebug(QStringLiteral("Raport dla : ") + Quote + zadanie.Raport + Quote + QStringLiteral(" ;")
                     + QStringLiteral("ID_SERWERRB =") + QString::number(zadanie.Id));
            // The queue is sorted by due date, so the first job that is not yet due ends the walk.
            // With a start at 10:00 and jobs due at 9:00, 10:00 and 11:00, the first two run.
            if (!SprawdzDateWykonania(zadanie))
                break;
            FZadanieNieudane = false;
            if (ZajmijZadanie(zadanie) == TZajecie::Zajete) {
                OpenRaport(zadanie);
                // Recipients are read before the report runs. If that read fails, RunZestawienie
                // still gets the job, with an empty optional in place of a list.
                RunZestawienie(zadanie, OpenUzytkownicy(zadanie));
            }
            // Frees the job's row when the job ended without recording its execution.
            RollbackTransaction();
            // A failed job may be the first sign of a lost connection: then the remaining jobs of this
            // database end with one line instead of one failure each.
            if (FZadanieNieudane && !PolaczenieDziala()) {
                FPolaczenieUtracone = true;
                Zanotuj(TExitCode::Database);
                AddLog(QStringLiteral("Błąd (run) Utracono połączenie z bazą danych; pozostałe zadania tej bazy nie zostały wykonane."));
                return;
            }
            queue.Next();
        }
        // Reached when the walk ended normally; a requested stop or a lost connection returns
        // earlier and leaves the next due date as it was.
        queue.Close();
        SetDataNastWyk();
    } catch (const std::exception& e) {
        Zanotuj(TExitCode::Database);
        LogError(QStringLiteral("run"), e);
    }
}

// Claims the job by locking its row, so that two servers working on one database do not both run
// it. With Zajete the transaction stays open and holds the lock for the rest of the job; the paths
// below that give another result after an answered or refused query roll it back first.
TExecuteRaport::TZajecie TExecuteRaport::ZajmijZadanie(const TZadanieRB& Zadanie)
{
    try {
        TvhQuery& zajecie = Created(FQZajecie, "QZajecie");
        StartTransaction();
        zajecie.Close();
        // The queue was read at the start of the pass, so activity and due date are asked again
        // together with the lock. A job that another server has finished or someone has switched
        // off meanwhile returns no row.
        zajecie.SetSQL({QStringLiteral("SELECT ID_SERWERRB FROM SERWERRB WHERE ID_SERWERRB = :id AND AKTYWNY = 1 "
                                      "AND DATANASTWYK <= :start WITH LOCK")});
        zajecie.ParamByName(QStringLiteral("id")).SetAsInteger(Zadanie.Id);
        zajecie.ParamByName(QStringLiteral("start")).SetAsDateTime(FDateTimeStart);
        bool zajete = false;
        bool nadalDoWykonania = false;
        std::optional<EFbError> blad;
        try {
            // A failure can arrive as false or as an exception. Both end in blad, which the code
            // below uses to tell a lock held elsewhere from a real error.
            zajete = zajecie.vhOpen(QStringLiteral("-a-e"));
            nadalDoWykonania = zajete && !zajecie.Eof();
            blad = zajecie.DataSetTool().LastIbError();
        } catch (const EFbError& e) {
            blad = e;
        }
        // Closing the query does not free the row; the lock lasts as long as the transaction.
        zajecie.Close();
        if (nadalDoWykonania)
            return TZajecie::Zajete;
        RollbackTransaction();
        // The query worked but found no row, so there is nothing to run and nothing to report as
        // an error.
        if (zajete) {
            AddLog(QStringLiteral("Zadanie ") + Quote + Zadanie.Nazwa + Quote + QStringLiteral(" nie jest już do wykonania - pominięte."));
            return TZajecie::Nieaktualne;
        }
        // Another server holding the row is normal operation, so no exit code is noted.
        if (IsLockConflict(blad)) {
            AddLog(QStringLiteral("Zadanie ") + Quote + Zadanie.Nazwa + Quote + QStringLiteral(" wykonuje inny serwer raportów - pominięte."));
            return TZajecie::InnySerwer;
        }
        Zanotuj(TExitCode::Job);
        AddLog(QStringLiteral("Błąd zajęcia zadania ") + Quote + Zadanie.Nazwa + Quote + QStringLiteral(": ")
               + PolMessageOf(blad, zajecie.LastErrorStr(), FFirmaDatabase));
    } catch (const std::exception& e) {
        Zanotuj(TExitCode::Job);
        LogError(QStringLiteral("zajmijzadanie"), e);
    }
    return TZajecie::Blad;
}

// The component's own connected state is not enough, so the server is also asked for its time. RUN
// calls this after a failed job, which spares successful jobs the extra query.
bool TExecuteRaport::PolaczenieDziala()
{
    try {
        if (!FTransactionBrowse || !FFirmaDatabase->Connected())
            return false;
        FTransactionBrowse->GetTimeFromServer();
        return true;
    } catch (const std::exception&) {
        // A server that does not answer is the answer here; the caller logs the lost connection.
        return false;
    }
}

bool TExecuteRaport::SprawdzNrWersjiBazy()
{
    try {
        AddDebug(QStringLiteral("Sprawdzanie nr wersji bazy"));
        // A program without this parameter requires version 0.
        const int32_t wymagana = StrToIntDef(Global::GetFileVersionInfoParam(QStringLiteral("VerBF")), 0);
        if (!FTransactionBrowse)
            throw Exception(QStringLiteral("Brak transakcji odczytu."));
        const int32_t bazy = FTransactionBrowse->PodajzQuery(QStringLiteral("NRWERSJI"), QStringLiteral("WERSJA"), QString()).AsInteger();
        // An equal or newer database passes: with 120 required, 120 and 125 are accepted, while
        // 119 is refused and both numbers are logged.
        if (bazy >= wymagana)
            return true;
        AddLog(QStringLiteral("Błędna wersja bazy danych. Wersja wymagana: %1, wersja bazy: %2").arg(wymagana).arg(bazy));
    } catch (const std::exception& e) {
        LogError(QStringLiteral("sprawdznrwersjibazy"), e);
    }
    return false;
}

// Opens the queue with the SQL that CreateOpenSql has set. SetDataNastWyk uses it again at the end
// of the pass, and both rely on a failure being logged here and returned as false.
bool TExecuteRaport::OpenQueue()
{
    TvhQuery& queue = *FQRaportBrows;
    bool opened = false;
    try {
        opened = queue.vhOpen(QStringLiteral("-a"));
    } catch (const std::exception&) {
        // The open's handler keeps a raised error's text: the log line below names it.
        opened = false;
    }
    if (!opened)
        AddLog(QStringLiteral("Błąd otwarcia QRaportBrows: ")
               + PolMessageOf(queue.DataSetTool().LastIbError(), queue.LastErrorStr(), FFirmaDatabase));
    return opened;
}

void TExecuteRaport::CreateOpenSql()
{
    try {
        AddDebug(QStringLiteral("Otwarcie QRaportBrows"));
        TvhQuery& queue = Created(FQRaportBrows, "QRaportBrows");
        TvhQuery& raport = Created(FQRaport, "QRaport");
        TvhQuery& email = Created(FQEmail, "QEmail");
        // One transaction for the three, taken from outside at the start of the pass, so
        // FTransactionBrowse must be set by then.
        for (TvhQuery* query : {&queue, &raport, &email})
            query->SetTransaction(FTransactionBrowse);
        const QString from = QStringLiteral("SERWERRB S join RAPORTRB R on(R.ID_RAPORTRB = S.ID_RAPORTRB)");
        queue.Close();
        // The filter leaves the due date open on purpose: RUN stops at the first job that is not
        // due, and SetDataNastWyk needs the later ones. The sort order serves both.
        queue.SqlSet(QStringLiteral("R.Nazwa as Raport, R.TEMPLATE, S.ID_SERWERRB, S.ID_PROCDEF, S.WARUNKIWE, S.WARUNKIWEPROCDEF, "
                                    "S.DATANASTWYK, S.POLAEDYTOWALNE, S.Nazwa, S.WYSLIJUWAGI, S.UWAGI"),
                     from, QStringLiteral("(S.AKTYWNY = 1) AND (S.DATANASTWYK IS NOT NULL)"), QString(), QString(),
                     QStringLiteral("S.DATANASTWYK"));
        OpenQueue();

        AddDebug(QStringLiteral("Otwarcie QRaport"));
        raport.Close();
        // The old statement is released before the SQL changes. The new one is prepared once and
        // then opened for one job after another with a different :id.
        raport.UnPrepare();
        raport.SqlSet(QStringLiteral("R.Nazwa, R.TEMPLATE"), from, QStringLiteral("S.ID_SERWERRB = :id"));
        raport.Prepare();

        AddDebug(QStringLiteral("Otwarcie QEmail"));
        email.Close();
        email.UnPrepare();
        // Only the columns the mail needs, so that a recipients table without the others still works.
        email.SqlSet(QStringLiteral("S.ID_SERWERRB, S.EMAIL, S.WARUNKOWY"), QStringLiteral("SERWERRBUZYT S"),
                     QStringLiteral("S.ID_SERWERRB = :id"));
        email.Prepare();
    } catch (const std::exception& e) {
        LogError(QStringLiteral("createopensql"), e);
    }
}

bool TExecuteRaport::SprawdzDateWykonania(const TZadanieRB& Zadanie)
{
    AddDebug(QStringLiteral("    Sprawdzenie daty wykonania : ") + FormatDateTime(QStringLiteral("c"), Zadanie.DataNastWyk)
             + QStringLiteral("<=") + DateToStr(FDateTimeStart));
    // A job due exactly at the start counts as due. One that falls due while the pass is running
    // waits for the next pass, because the start time does not move.
    return TDateTime::Compare(Zadanie.DataNastWyk, FDateTimeStart) <= 0;
}

// Shared by the report and recipient queries. It needs SQL with an :id parameter, as CreateOpenSql
// sets it, and closes the rows of the previous job before the new value goes in.
bool TExecuteRaport::OtworzDlaZadania(TvhQuery& Query, int32_t Id, const QString& Nazwa)
{
    Query.Close();
    Query.ParamByName(QStringLiteral("id")).SetAsInteger(Id);
    bool opened = false;
    try {
        opened = Query.vhOpen(QStringLiteral("-a"));
    } catch (const std::exception&) {
        // The open's handler keeps a raised error's text: the log line below names it.
        opened = false;
    }
    if (!opened) {
        Zanotuj(TExitCode::Job);
        AddLog(QStringLiteral("Błąd otwarcia ") + Nazwa + QStringLiteral(": ")
               + PolMessageOf(Query.DataSetTool().LastIbError(), Query.LastErrorStr(), FFirmaDatabase));
    }
    return opened;
}

void TExecuteRaport::OpenRaport(const TZadanieRB& Zadanie)
{
    try {
        const int32_t id = Zadanie.Id;
        AddDebug(QStringLiteral("    Otwarcie QRaport dla parametru Id_SerwerRB = ") + QString::number(id));
        OtworzDlaZadania(Created(FQRaport, "QRaport"), id, QStringLiteral("QRaport"));
    } catch (const std::exception& e) {
        Zanotuj(TExitCode::Job);
        LogError(QStringLiteral("openraport"), e);
    }
}

// An empty list means that the job has no recipients, while nullopt means that they could not be
// read; the mailing step gets this difference through Odbiorcy.
TOdbiorcyRB TExecuteRaport::OpenUzytkownicy(const TZadanieRB& Zadanie)
{
    try {
        AddDebug(QStringLiteral("    Otwarcie FQEmail dla parametru Id_SerwerRB = ") + QString::number(Zadanie.Id));
        TvhQuery& email = Created(FQEmail, "QEmail");
        if (!OtworzDlaZadania(email, Zadanie.Id, QStringLiteral("QEmail")))
            return std::nullopt;
        // The rows are copied out and the query is closed, so the mailing does not depend on an
        // open cursor while the report runs.
        QList<TOdbiorcaRB> odbiorcy;
        for (; !email.Eof(); email.Next())
            odbiorcy.append({email.FieldByName(QStringLiteral("EMAIL"))->AsString(),
                             email.FieldByName(QStringLiteral("WARUNKOWY"))->AsInteger()});
        email.Close();
        return odbiorcy;
    } catch (const std::exception& e) {
        Zanotuj(TExitCode::Job);
        LogError(QStringLiteral("openuzytkownicy"), e);
        return std::nullopt;
    }
}

// Takes a claimed job through procedure, loading, export, mail and recording. Returning early
// leaves the execution unrecorded, and RUN then rolls back and frees the row, so the job stays
// due. The execution is recorded when the mail was sent and also when there was nothing to send.
void TExecuteRaport::RunZestawienie(const TZadanieRB& Zadanie, const TOdbiorcyRB& Odbiorcy)
{
    try {
        AddDebug(QStringLiteral("    Run zestawienia ... "));
        if (Zadanie.IdProcDef > 0) {
            if (!RunProcDef(Zadanie)) {
                Zanotuj(TExitCode::Job);
                AddLog(QStringLiteral("Błąd wykonania procedury definiowanej dla zestawienia: ") + Quote + Zadanie.Raport + Quote);
                return;
            }
        } else if (FDMFormularzCustom) {
            // A job without a procedure reads its report's own data, not the rows of an earlier job's procedure.
            FDMFormularzCustom->SetDataSetDane(nullptr);
        }
        const std::optional<QString> plik = LoadRaport(Zadanie);
        if (!plik) {
            Zanotuj(TExitCode::Job);
            return;
        }
        QStringList pliki;
        if (!PrintRaport(Zadanie, *plik, pliki)) {
            Zanotuj(TExitCode::Job);
            // Files of a failed export are removed, so that a half-written report is not left
            // among the finished ones.
            UsunPlikiEksportu(*plik, pliki);
            return;
        }
        // A safe point: a stop asked for during the export ends the job before its mail; the job runs
        // again at the next start.
        if (StopSignals::Requested()) {
            UsunPlikiEksportu(*plik, pliki);
            return;
        }
        // A report without files skips the mailing but is still recorded below; otherwise an empty
        // report would run again at each start.
        const TWysylka wysylka = JestRaport(Zadanie, pliki) ? WyslijRaporty(Zadanie, Odbiorcy, pliki) : TWysylka::NieWyslano;
        // The files stay on disk and the job stays due, as with a mail error, but without the
        // message about a failed sending.
        if (wysylka == TWysylka::Wstrzymano) {
            Zanotuj(TExitCode::Mail);
            return;
        }
        if (wysylka == TWysylka::Blad) {
            // Recorded as done, the job would wait for its next due date: it must run again instead.
            Zanotuj(TExitCode::Mail);
            AddLog(QStringLiteral("Zestawienie ") + Quote + Zadanie.Nazwa + Quote
                   + QStringLiteral(" nie zostało wysłane; zadanie zostanie wykonane ponownie przy następnym uruchomieniu."));
            return;
        }
        // The files go once they are sent. A report that was not mailed keeps its files, since
        // they are its only result.
        if (wysylka == TWysylka::Wyslano)
            DeleteFileRaport(Zadanie, pliki);
        ZapiszDateWykonania(Zadanie.Id);
    } catch (const std::exception& e) {
        Zanotuj(TExitCode::Job);
        LogError(QStringLiteral("runzestawienie"), e);
    }
}

bool TExecuteRaport::RunProcDef(const TZadanieRB& Zadanie)
{
    try {
        AddDebug(QStringLiteral("        Run procedury definiowanej ID_PROCDEF = ") + QString::number(Zadanie.IdProcDef)
                 + QStringLiteral(" warunki : ") + Zadanie.WarunkiWeProcDef);
        TvhTransaction& transaction = Created(FTransactionBrowseProcDef, "TransactionBrowseProcDef");
        TvhQuery& dane = Created(fQDane, "QDane");
        TDMFormularzCustom& dm = Created(FDMFormularzCustom, "DMFormularzCustom");
        // Ends the transaction of an earlier job's procedure, so this one begins with fresh data.
        if (transaction.Active())
            transaction.vhRollback(QString());
        transaction.vhBeginTrans(QString());
        QString errorText;
        if (!WykonajProcDefRF(dane, Zadanie.IdProcDef, Zadanie.WarunkiWeProcDef, errorText, &transaction)) {
            AddLog(errorText);
            return false;
        }
        // Left open on success: the report still reads the procedure's rows from fQDane during the
        // export. The next procedure job or the destruction of this object ends it.
        dm.SetTransactionReport(&transaction);
        dm.SetDataSetDane(&dane);
        return true;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("runprocdef"), e);
        return false;
    }
}

std::optional<QString> TExecuteRaport::LoadRaport(const TZadanieRB& Zadanie)
{
    try {
        AddDebug(QStringLiteral("        Load raport/odczyt zestawienia ") + Quote + Zadanie.Raport + Quote);
        TDMFormularzCustom& dm = Created(FDMFormularzCustom, "DMFormularzCustom");
        if (!dm.Report())
            throw Exception(NoEngineReport);
        // A report deleted or renamed since the queue was read: nothing is loaded, so nothing is exported.
        if (!dm.LoadFromDataBase(Zadanie.Raport)) {
            AddLog(QStringLiteral("Zestawienie ") + Quote + Zadanie.Raport + Quote + QStringLiteral(" nie istnieje w bazie danych."));
            return std::nullopt;
        }
        // The job runs unattended, so a dialog would wait for an answer that nobody gives.
        dm.SetShowAutoSearchDialog(false);
        dm.SetShowAutoMemoDlg(false);
        dm.SetCanShowWindows(false);
        return SetFileNameRap(Zadanie);
    } catch (const std::exception& e) {
        AddLog(QStringLiteral("Błąd odczytu zestawienie ") + Quote + Zadanie.Raport + Quote + QStringLiteral(": "),
               ExceptionMessage(e));
        return std::nullopt;
    }
}

// Raises when no settings are set; the callers' handlers turn that into a log line.
const TOdczytajBazaSet& TExecuteRaport::Ustawienia() const
{
    if (!FOdczytajBazaSet)
        throw Exception(QStringLiteral("Brak ustawień serwera raportów."));
    return *FOdczytajBazaSet;
}

QString TExecuteRaport::SetFileNameRap(const TZadanieRB& Zadanie)
{
    try {
        const TOdczytajBazaSet& ustawienia = Ustawienia();
        const QString extension = ExtensionOf(ustawienia.RodzajPliku());
        const QString folder = Global::JoinPath(ustawienia.Dir(), RaportyFolder);
        // Permissions are set when the folder is created here; an existing one keeps what the
        // installation gave it.
        if (!QFileInfo(folder).isDir()) {
            Global::ForceDirectory(folder);
            QFile::setPermissions(folder, ReportFolderPermissions);
        }
        // A report named "Sprzedaz.2024" exported as PDF becomes "Sprzedaz_2024.pdf", provided the
        // decoding leaves the name alone. The dot is replaced so that the extension is the one
        // added here.
        return Global::JoinPath(folder, ExecuteRaport::FileNameRap(Zadanie.Raport) + extension);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("setfilenamerap"), e);
        return QString();
    }
}

void TExecuteRaport::SetWarunkiWe(const TZadanieRB& Zadanie) { FDMFormularzCustom->SetFilterStr(Zadanie.WarunkiWe); }

// Exports the loaded report to Plik and fills Pliki with the files to mail. False means that the
// job must not go on; Pliki then serves to clean up. The filter and the editable fields have to be
// in place before the export.
bool TExecuteRaport::PrintRaport(const TZadanieRB& Zadanie, const QString& Plik, QStringList& Pliki)
{
    try {
        AddDebug(QStringLiteral("        Print raport/wykonanie zestawienia ") + QStringLiteral(" : ") + Quote + Zadanie.Nazwa + Quote);
        TDMFormularzCustom& dm = Created(FDMFormularzCustom, "DMFormularzCustom");
        SetWarunkiWe(Zadanie);
        QString memoResult;
        RBMgr::RunAutoMemoDlg(nullptr, dm.Report().Get(), Zadanie.PolaEdytowalne, false, memoResult);
        QString rodzaj;
        bool result = false;
        try {
            QStringList zapisane;
            {
                // Whatever the engine creates is closed to other users from the start.
                const mode_t oldMask = ::umask(027);
                // The mask turns 0666 into 0640 and 0777 into 0750, the same rights the constants
                // above grant. It applies to the whole process, so the block holds nothing but the
                // export, and the guard puts the old mask back after an exception too.
                const TFinally restoreMask([oldMask] { ::umask(oldMask); });
                result = dm.Eksport(Ustawienia().RodzajPliku(), Plik, false, &zapisane, seRB);
            }
            if (Zadanie.IdProcDef > 0)
                rodzaj = QStringLiteral("proceduralne");
            // An export reported as done is still checked. With a page count of 0, missing files
            // are accepted, which leaves Pliki empty and lets JestRaport call the report empty.
            const QString brak = result ? PrzyjmijPliki(zapisane, dm.Report()->PageCount() > 0, Plik, Pliki)
                                        : QStringLiteral("Biblioteka raportów nie wykonała eksportu.");
            if (!brak.isEmpty()) {
                result = false;
                // The caller deletes what is listed here, so the engine's full list replaces the
                // shorter one of accepted files.
                Pliki = zapisane;
                AddLog(QStringLiteral("Błąd wykonania zestawienia ") + rodzaj + QStringLiteral(" : ") + Quote + Zadanie.Nazwa + Quote
                           + QStringLiteral(" "),
                       brak);
            }
        } catch (const std::exception& e) {
            AddLog(QStringLiteral("Błąd wykonania zestawienia ") + rodzaj + QStringLiteral(" : ") + Quote + Zadanie.Nazwa + Quote
                       + QStringLiteral(" "),
                   ExceptionMessage(e));
            result = false;
        }
        if (result)
            AddLog(QStringLiteral("Wykonano zestawienie ") + rodzaj + QStringLiteral(" : ") + Quote + Zadanie.Nazwa + Quote + u'.');
        else
            AddLog(QStringLiteral("Nie wykonano zestawienia ") + rodzaj + QStringLiteral(" (Result=false) : ") + Quote
                   + Zadanie.Nazwa + Quote + u'.');
        return result;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("printraport"), e);
        return false;
    }
}

void TExecuteRaport::UsunPlikiEksportu(const QString& Plik, QStringList Pliki)
{
    // The planned path is added because a failed export may have written it without listing it. An
    // empty path names no file and is skipped; the list is a copy, so the caller's stays
    // unchanged.
    if (!Plik.isEmpty() && !Pliki.contains(Plik))
        Pliki << Plik;
    for (const QString& plik : std::as_const(Pliki)) {
        QFile::remove(plik);
        // A temporary file of the export that was never put in place: "<name>.<suffix>", hidden or not.
        const QFileInfo info(plik);
        const QDir folder = info.absoluteDir();
        // For "Utf8.pdf" these match names such as "Utf8.pdf.tmp" and ".Utf8.pdf.tmp". Hidden
        // files must be asked for explicitly, or the second pattern would find nothing.
        const QStringList wzorce{info.fileName() + QStringLiteral(".*"), u'.' + info.fileName() + QStringLiteral(".*")};
        for (const QString& tymczasowy : folder.entryList(wzorce, QDir::Files | QDir::Hidden))
            QFile::remove(folder.filePath(tymczasowy));
    }
}

// Called after a successful export, where an empty list means a report without pages: with pages,
// PrzyjmijPliki would have failed the export.
bool TExecuteRaport::JestRaport(const TZadanieRB& Zadanie, const QStringList& Pliki)
{
    AddDebug(QStringLiteral("        Czy jest raport") + Quote + Zadanie.Nazwa + Quote);
    if (!Pliki.isEmpty())
        return true;
    AddLog(QStringLiteral("Zestawienie puste - ") + Quote + Zadanie.Nazwa + Quote);
    return false;
}

void TExecuteRaport::DeleteFileRaport(const TZadanieRB& Zadanie, const QStringList& Pliki)
{
    AddDebug(QStringLiteral("        Kasowanie plików po wysłaniu ...") + Zadanie.Nazwa + Quote);
    for (const QString& file : Pliki) {
        AddDebug(QStringLiteral("            ") + file);
        QFile::remove(file);
    }
}

// Records the execution under the start time of the pass, not the time the job ended. The update
// uses the transaction that already holds the row, so no other server can take the job between the
// export and this record.
void TExecuteRaport::ZapiszDateWykonania(int32_t Id)
{
    const QString data = Global::DateTimeToSQL(FDateTimeStart);
    try {
        AddDebug(QStringLiteral("    Zapisanie DATYWYKONANIA do bazy : ID_SERWERRB = ") + QString::number(Id)
                 + QStringLiteral("; DATAWYKONANIA = ") + data);
        TvhSQL& update = Created(FQSerwerRB, "QSerwerRB");
        // Does nothing when the job's transaction is still open, which is the normal case here.
        StartTransaction();
        update.Close();
        update.SQL().clear();
        update.SQL() << QStringLiteral("UPDATE SERWERRB SET") << QStringLiteral("DATAWYKONANIA = ") + data
                     << QStringLiteral("WHERE ID_SERWERRB = :id");
        update.ParamByName(QStringLiteral("id")).SetAsInteger(Id);
        if (update.vhExecQuery(QStringLiteral("-a-e"))) {
            // Makes the record permanent and frees the row at the same moment.
            CommitTransaction();
        } else {
            Zanotuj(TExitCode::Job);
            RollbackTransaction();
            AddLog(QStringLiteral("Błąd zapisu do tabeli SERWERRB: ")
                   + PolMessageOf(update.LastIbError(), update.LastErrorStr(), FFirmaDatabase));
        }
    } catch (const std::exception& e) {
        Zanotuj(TExitCode::Job);
        RollbackTransaction();
        AddLog(QStringLiteral("Błąd zapisu do tabeli SERWERRB: "), ExceptionMessage(e));
    }
}

// Begins a transaction when none is active and keeps a running one, whose lock would otherwise be
// lost. An error is logged and not passed on; the caller finds out when its own statement fails.
void TExecuteRaport::StartTransaction()
{
    try {
        TvhTransaction& transaction = Created(FTransactionEdit, "TransactionEdit");
        if (!transaction.Active())
            transaction.vhBeginTrans(QString());
    } catch (const std::exception& e) {
        LogError(QStringLiteral("starttransaction"), e);
    }
}

void TExecuteRaport::CommitTransaction()
{
    try {
        // A commit that returns false marks the job as failed just as an exception does.
        if (!Created(FTransactionEdit, "TransactionEdit").vhCommit(QString()))
            Zanotuj(TExitCode::Job);
    } catch (const std::exception& e) {
        Zanotuj(TExitCode::Job);
        LogError(QStringLiteral("committransaction"), e);
    }
}

// With no active transaction it does nothing, so RUN can call it after a job that has committed as
// well as after one that has not.
void TExecuteRaport::RollbackTransaction()
{
    try {
        TvhTransaction& transaction = Created(FTransactionEdit, "TransactionEdit");
        if (transaction.Active())
            transaction.vhRollback(QString());
    } catch (const std::exception& e) {
        LogError(QStringLiteral("rollbacktransaction"), e);
    }
}

bool TExecuteRaport::SprawdzWarunekWy()
{
    try {
        return Created(FDMFormularzCustom, "DMFormularzCustom").Report()->SendCondition();
    } catch (const std::exception& e) {
        LogError(QStringLiteral("sprawdzwarunekwy"), e);
        // A condition that cannot be worked out counts as met, so an error here does not hold back
        // a report.
        return true;
    }
}

// Reads the queue again, because the jobs just run may have new due dates, and takes the first one
// after the start of the pass.
void TExecuteRaport::SetDataNastWyk()
{
    try {
        AddDebug(QStringLiteral("Ustawienie daty nastepnego wykonania."));
        TvhQuery& queue = Created(FQRaportBrows, "QRaportBrows");
        queue.Close();
        FDataNastWyk = NoDueDate;
        if (OpenQueue()) {
            for (; !queue.Eof(); queue.Next()) {
                const TDateTime due = queue.FieldByName(QStringLiteral("DATANASTWYK"))->AsDateTime();
                // Jobs due at or before the start are passed over: they are those that failed or
                // were skipped. With a start at 10:00 and rows at 9:00, 12:00 and 15:00 the result
                // is 12:00; with no later row NoDueDate remains.
                if (TDateTime::Compare(due, FDateTimeStart) > 0) {
                    FDataNastWyk = due;
                    break;
                }
            }
        }
        queue.Close();
    } catch (const std::exception& e) {
        LogError(QStringLiteral("setdatanastwyk"), e);
    }
}
