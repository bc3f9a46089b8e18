#pragma once

#include "platform/rtl/DateTime.h"
#include "report-server/uPassResult.h"
#include "report-server/uPocztaRB.h"
#include "report-server/uZadanieRB.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

class TDMFormularzCustom;
class TLogRaport;
class TOdczytajBazaSet;
class TvhDatabase;
class TvhQuery;
class TvhSQL;
class TvhTransaction;

namespace ExecuteRaport {

// The file name of a report's export, without folder and extension: every "." of the report's name
// becomes "_", hexadecimal escapes are decoded, and the result stays one plain file name: path
// delimiters and characters a file name cannot hold become "_", and a name of dots only cannot name
// a folder.
QString FileNameRap(const QString& raport);
// Whether a recipient's address is exactly one plain address: local part, "@" and a domain of letters,
// digits and hyphens between dots; no blanks, lists, names, angle brackets or control characters.
bool JedenAdres(const QString& Adres);

} // namespace ExecuteRaport

// The work of the report server inside one connected company database: the version check, the queue of
// active jobs, and for every due job its defined procedure, the report's export into "Raporty", the mail
// and the execution time. Every step logs its own failure and lets the run go on. Creating the runner
// makes its database component the default database of the process.
class TExecuteRaport : public QObject {
    Q_OBJECT

public:
    explicit TExecuteRaport(QObject* AOwner = nullptr);
    ~TExecuteRaport() override;

    // Runs the due jobs of the connected database; aDateTimeStart is the database server's time taken
    // right after connecting.
    void RUN(TDateTime aDateTimeStart);

    TvhDatabase* FirmaDatabase() const { return FFirmaDatabase; }
    TvhTransaction* TransactionBrowse() const { return FTransactionBrowse; }
    void SetTransactionBrowse(TvhTransaction* value) { FTransactionBrowse = value; }
    TLogRaport* LogRaport() const { return FLogRaport; }
    void SetLogRaport(TLogRaport* value) { FLogRaport = value; }
    TOdczytajBazaSet* OdczytajBazaSet() const { return FOdczytajBazaSet; }
    void SetOdczytajBazaSet(TOdczytajBazaSet* value) { FOdczytajBazaSet = value; }
    // Where the failures of the pass are noted for the exit code; may be unset.
    void SetPassResult(TPassResult* value) { FPassResult = value; }
    // Whether the last RUN ended because the connection to the database was lost.
    bool PolaczenieUtracone() const { return FPolaczenieUtracone; }
    // The due time of the first job not yet due, found after the run.
    TDateTime DataNastWyk() const { return FDataNastWyk; }

    // Whether the loaded report's send condition holds; true when it cannot be asked.
    bool SprawdzWarunekWy();

private:
    // The outcome of a claim on a job's row; Nieaktualne: since the queue was read, the job was
    // switched off or its due date moved (another server ran it), so it is not run again.
    enum class TZajecie { Zajete, InnySerwer, Nieaktualne, Blad };
    // The outcome of a job's mail: sent (or nothing to send, which deletes the files), nothing sent
    // and nothing to retry (the files stay), failed (the job runs again at the next start), or held back
    // because the mail server did not answer earlier in the pass (logged already; runs again as well).
    enum class TWysylka { Wyslano, NieWyslano, Blad, Wstrzymano };

    void AddLog(const QString& Text);
    // An entry whose detail follows after the error-entry break.
    void AddLog(const QString& Text, const QString& Detail);
    void AddDebug(const QString& Text);
    void LogError(const QString& Step, const std::exception& E);

    void StartTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    void CreateOpenSql();
    bool OpenQueue();
    bool SprawdzNrWersjiBazy();
    bool SprawdzDateWykonania(const TZadanieRB& Zadanie);
    // Opens a query of the job's rows; a failure is logged under the query's name and fails the job.
    bool OtworzDlaZadania(TvhQuery& Query, int32_t Id, const QString& Nazwa);
    void OpenRaport(const TZadanieRB& Zadanie);
    TOdbiorcyRB OpenUzytkownicy(const TZadanieRB& Zadanie);
    void RunZestawienie(const TZadanieRB& Zadanie, const TOdbiorcyRB& Odbiorcy);
    // Locks the job's row in the write transaction for as long as the job runs, so that no other
    // server runs it at the same time, and reads it again under the lock: only a job still due is run.
    TZajecie ZajmijZadanie(const TZadanieRB& Zadanie);
    bool PolaczenieDziala();
    // Removes what a failed export left: its files and their temporary files.
    void UsunPlikiEksportu(const QString& Plik, QStringList Pliki);
    // Notes a failure of the current job for the exit code.
    void Zanotuj(TExitCode Code);
    bool RunProcDef(const TZadanieRB& Zadanie);
    // The full name of the export's file; none when the report could not be loaded.
    std::optional<QString> LoadRaport(const TZadanieRB& Zadanie);
    QString SetFileNameRap(const TZadanieRB& Zadanie);
    void SetWarunkiWe(const TZadanieRB& Zadanie);
    // Exports into Plik; Pliki: the complete files the export wrote, each once; after a failed export the
    // files the engine reported (none when the export raised).
    bool PrintRaport(const TZadanieRB& Zadanie, const QString& Plik, QStringList& Pliki);
    bool JestRaport(const TZadanieRB& Zadanie, const QStringList& Pliki);
    void DeleteFileRaport(const TZadanieRB& Zadanie, const QStringList& Pliki);
    void ZapiszDateWykonania(int32_t Id);
    void SetDataNastWyk();

    // The mail of a job's files.
    TWysylka WyslijRaporty(const TZadanieRB& Zadanie, const TOdbiorcyRB& Odbiorcy, const QStringList& Pliki);
    // The addresses, as the way of Zasady sends them, of the job's qualifying recipients; none when they
    // could not be read.
    std::optional<TAdresaciRB> GetUzytkownicy(const TOdbiorcyRB& Odbiorcy, bool Warunek, const TZasadyPoczty& Zasady);

    const TOdczytajBazaSet& Ustawienia() const;

    TvhDatabase* FFirmaDatabase = nullptr;
    std::unique_ptr<TvhTransaction> FTransactionEdit;
    std::unique_ptr<TvhTransaction> FTransactionBrowseProcDef;
    std::unique_ptr<TvhQuery> FQRaportBrows;
    std::unique_ptr<TvhQuery> FQRaport;
    std::unique_ptr<TvhQuery> FQEmail;
    std::unique_ptr<TDMFormularzCustom> FDMFormularzCustom;
    std::unique_ptr<TvhSQL> FQSerwerRB;
    std::unique_ptr<TvhQuery> fQDane;
    std::unique_ptr<TvhQuery> FQZajecie;
    std::unique_ptr<TSendEMailLibrary> FSendEMailLibrary;
    TvhTransaction* FTransactionBrowse = nullptr;
    TLogRaport* FLogRaport = nullptr;
    TOdczytajBazaSet* FOdczytajBazaSet = nullptr;
    TPassResult* FPassResult = nullptr;
    // Set when the mail server did not answer in time: the rest of the pass does not wait for it again.
    bool FSerwerPocztyNieOdpowiada = false;
    bool FPolaczenieUtracone = false;
    // Set by Zanotuj while a job runs: a failed job may be the first sign of a lost connection.
    bool FZadanieNieudane = false;
    TDateTime FDateTimeStart;
    TDateTime FDataNastWyk;
};
