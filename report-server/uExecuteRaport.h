#pragma once

#include "platform/rtl/DateTime.h"
#include "report-server/uPassResult.h"

#include <QByteArray>
#include <QLibrary>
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
class TTalvoWyslijeMail;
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
// The port the mail library gets for the setting "MAIL_PORT": the number, 25 when it is 0, blank or
// not a number.
int32_t PortDLL(const QString& MailPort);
// Whether the mail library's answer means sent: "OK" in any letter case.
bool WyslanoDLL(const QString& Wynik);
// Whether a recipient cell holds exactly one plain address (local part, "@", domain; no blanks, lists,
// names or angle brackets).
bool JedenAdres(const QString& Adres);
// Seconds of a time-out setting in the milliseconds the mail paths take.
int32_t Milliseconds(int32_t Seconds);

} // namespace ExecuteRaport

// One message for the mail library; the texts are in the Windows code page the library reads.
struct TDaneSendEmailDLL {
    QByteArray Host;
    QByteArray Login;
    QByteArray Haslo;
    QByteArray Data;
    QByteArray OdNazwa;
    QByteArray OdAdres;
    QByteArray DoAdres;
    QByteArray ReplyTo;
    QByteArray DW;
    QByteArray UDW;
    QByteArray Temat;
    QByteArray Wiadomosc;
    // Full paths, each followed by CR LF.
    QByteArray Zalacznik;
    bool AutoryzacjaWymagana = false;
    bool UseSLL = false;
    int32_t Port = 0;
    // The library's answer to the last call.
    bool VhSendEmailResult = false;
    const char* Output = nullptr;
};

// The one-function mail library "libvhSendEMail.so" in the executable's folder, loaded once when the
// runner is created. Without it only the sends through it fail; the program runs on.
class TSendEMailLibrary {
public:
    explicit TSendEMailLibrary(const QString& Folder);
    TSendEMailLibrary(const TSendEMailLibrary&) = delete;
    TSendEMailLibrary& operator=(const TSendEMailLibrary&) = delete;

    // Hands the message to the library and returns its answer; raises EInOutError naming the library
    // file when it could not be loaded. The time-outs (milliseconds) reach a library that accepts them.
    QString SendEMail(TDaneSendEmailDLL& Dane, int32_t ConnectTimeoutMs, int32_t ReadTimeoutMs) const;
    // Whether the last send failed because the mail server did not answer in time.
    bool TimedOut() const;

private:
    QLibrary FLibrary;
    QFunctionPointer FSendEMail = nullptr;
    QFunctionPointer FSetTimeouts = nullptr;
    QFunctionPointer FTimedOut = nullptr;
};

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
    // The files of the current job's export that exist, by their exact names.
    const QStringList& PlikiRaportu() const { return FPlikiRaportu; }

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
    bool SprawdzDateWykonania();
    void OpenRaport();
    void OpenUzytkownicy();
    void RunZestawienie();
    // Locks the job's row in the write transaction for as long as the job runs, so that no other
    // server runs it at the same time, and reads it again under the lock: only a job still due is run.
    TZajecie ZajmijZadanie(int32_t Id);
    bool PolaczenieDziala();
    // Removes what the current job's export left under its file names.
    void UsunPlikiEksportu();
    // The reason the export's files are not complete; empty when they are.
    QString BrakPlikowEksportu() const;
    // Notes a failure of the current job for the exit code.
    void Zanotuj(TExitCode Code);
    bool RunProcDef();
    bool LoadRaport(const QString& Name);
    void SetFileNameRap();
    void SetWarunkiWe();
    bool PrintRaport();
    bool JestRaport();
    void DeleteFileRaport();
    void ZapiszDateWykonania(int32_t Id);
    void SetDataNastWyk();

    // The mail steps. A send is successful when the report files may be deleted.
    enum class TDaneHosta { Gotowe, BrakOdbiorcow, Blad };
    TWysylka WyslijRaporty();
    TWysylka WyslijRaportyDLL();
    bool BudujWiadomoscDLL(TDaneSendEmailDLL& Dane);
    void AddWiadomoscDLL(TDaneSendEmailDLL& Dane);
    bool AddZalacznikDLL(TDaneSendEmailDLL& Dane);
    TDaneHosta SetDaneHosta();
    void AddWiadomosc();
    bool AddZalacznik();
    // The addresses of the current job's recipients, comma-separated; none when they could not be read.
    std::optional<QString> GetUzytkownicy(bool Warunek);

    const TOdczytajBazaSet& Ustawienia() const;

    // Current queue row.
    QString Raport() const;
    QString Nazwa() const;
    int32_t IdSerwerRB() const;
    int32_t IdProcDef() const;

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
    std::unique_ptr<TTalvoWyslijeMail> FWyslijeMail;
    TvhTransaction* FTransactionBrowse = nullptr;
    TLogRaport* FLogRaport = nullptr;
    TOdczytajBazaSet* FOdczytajBazaSet = nullptr;
    TPassResult* FPassResult = nullptr;
    // Set when the mail server did not answer in time: the rest of the pass does not wait for it again.
    bool FSerwerPocztyNieOdpowiada = false;
    bool FPolaczenieUtracone = false;
    bool FZadanieNieudane = false;
    QString FFileNameRap;
    QString FFileDirRap;
    QString FFullFileNameRap;
    QStringList FListExportFiles;
    QStringList FPlikiRaportu;
    TDateTime FDateTimeStart;
    TDateTime FDataNastWyk;
};
