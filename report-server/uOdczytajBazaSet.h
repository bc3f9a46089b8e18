#pragma once

#include "foundation/mail/LokalizacjaBazyFile.h"
#include "report-server/engine/BiblRF.h"

#include <QString>
#include <cstdint>
#include <memory>

class TIniFile;
class TLogRaport;

// The settings of the report server: section "MAIN" of an INI file beside the executable. Load reads
// every key with its default and writes a complete file when there is none; a file the server writes
// is readable by its owner only, because it holds the mail password.
class TOdczytajBazaSet : public TDatabaseLocationKeys {
public:
    explicit TOdczytajBazaSet(const QString& AIniFile);
    ~TOdczytajBazaSet();
    TOdczytajBazaSet(const TOdczytajBazaSet&) = delete;
    TOdczytajBazaSet& operator=(const TOdczytajBazaSet&) = delete;

    // An unreadable value logs "Błąd czytania pliku ustawień." with the cause and ends with the silent abort.
    void Load();
    void Save();

    // The executable's folder with its trailing delimiter; created when missing.
    QString Dir() const;
    // The file-name part of the settings file's path.
    QString FileName() const;
    const QString& FilePath() const { return FFilePath; }

    TLogRaport* LogRaport() const { return FLogRaport; }
    void SetLogRaport(TLogRaport* value) { FLogRaport = value; }

    const QString& DatabaseFileName() const { return FDatabaseFileName; }
    const QString& MailHost() const { return FMailHost; }
    const QString& MailLogin() const { return FMailLogin; }
    const QString& MailPassword() const { return FMailPassword; }
    const QString& MailFromAdres() const { return FMailFromAdres; }
    const QString& IntervalTime() const { return FIntervalTime; }
    const QString& TypEksportu() const { return FTypEksportu; }
    const QString& MailPort() const { return FMailPort; }
    bool UseDllSendEMail() const { return FUseDllSendEMail; }
    TExportType RodzajPliku() const { return FRodzajPliku; }
    bool Autoryzacja() const { return FAutoryzacja; }
    bool UseSSL() const { return FUseSSL; }
    int32_t DebugLevel() const { return FDebugLevel; }
    // How long a mail server may take to accept the connection ("MAIL_CONNECT_TIMEOUT") and to answer
    // each command, the end of the message included ("MAIL_RESPONSE_TIMEOUT"), in seconds; a value
    // that is not a positive number gives the default.
    int32_t MailConnectTimeout() const { return FMailConnectTimeout; }
    int32_t MailResponseTimeout() const { return FMailResponseTimeout; }

    static constexpr int32_t DefaultMailConnectTimeout = 30;
    static constexpr int32_t DefaultMailResponseTimeout = 60;

private:
    void ReadKeys();

    QString FFilePath;
    std::unique_ptr<TIniFile> FIniFile;
    TLogRaport* FLogRaport = nullptr;
    QString FDatabaseFileName;
    QString FMailHost;
    QString FMailLogin;
    QString FMailPassword;
    QString FMailFromAdres;
    QString FIntervalTime;
    QString FTypEksportu;
    QString FMailPort;
    bool FUseDllSendEMail = true;
    TExportType FRodzajPliku = etPDF;
    bool FAutoryzacja = true;
    bool FUseSSL = false;
    int32_t FDebugLevel = 0;
    int32_t FMailConnectTimeout = DefaultMailConnectTimeout;
    int32_t FMailResponseTimeout = DefaultMailResponseTimeout;
};
