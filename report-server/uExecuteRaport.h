#pragma once

#include "platform/rtl/DateTime.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>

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
    // The due time of the first job not yet due, found after the run.
    TDateTime DataNastWyk() const { return FDataNastWyk; }

    // Whether the loaded report's send condition holds; true when it cannot be asked.
    bool SprawdzWarunekWy();
    // The files of the current job's export that exist, by their exact names.
    const QStringList& PlikiRaportu() const { return FPlikiRaportu; }

private:
    void AddLog(const QString& Text);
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
    bool RunProcDef();
    bool LoadRaport(const QString& Name);
    void SetFileNameRap();
    void SetWarunkiWe();
    bool PrintRaport();
    bool JestRaport();
    bool WyslijRaporty();
    void DeleteFileRaport();
    void ZapiszDateWykonania(int32_t Id);
    void SetDataNastWyk();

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
    TvhTransaction* FTransactionBrowse = nullptr;
    TLogRaport* FLogRaport = nullptr;
    TOdczytajBazaSet* FOdczytajBazaSet = nullptr;
    QString FFileNameRap;
    QString FFileDirRap;
    QString FFullFileNameRap;
    QStringList FListExportFiles;
    QStringList FPlikiRaportu;
    TDateTime FDateTimeStart;
    TDateTime FDataNastWyk;
};
