#pragma once

#include "platform/rtl/DateTime.h"

#include <QObject>

class TLogRaport;
class TOdczytajBazaSet;
class TvhDatabase;
class TvhTransaction;

// The work of the report server inside one connected company database. Its database component is
// the one the pass connects; creating the runner makes it the default database of the process.
class TExecuteRaport : public QObject {
    Q_OBJECT

public:
    explicit TExecuteRaport(QObject* AOwner = nullptr);
    ~TExecuteRaport() override;

    // Runs the due report jobs of the connected database; serverTime is the database server's time at
    // the start. This build of the server carries no job runner yet, so no job is run.
    void RUN(TDateTime serverTime);

    TvhDatabase* FirmaDatabase() const { return FFirmaDatabase; }
    TvhTransaction* TransactionBrowse() const { return FTransactionBrowse; }
    void SetTransactionBrowse(TvhTransaction* value) { FTransactionBrowse = value; }
    TLogRaport* LogRaport() const { return FLogRaport; }
    void SetLogRaport(TLogRaport* value) { FLogRaport = value; }
    TOdczytajBazaSet* OdczytajBazaSet() const { return FOdczytajBazaSet; }
    void SetOdczytajBazaSet(TOdczytajBazaSet* value) { FOdczytajBazaSet = value; }

private:
    TvhDatabase* FFirmaDatabase = nullptr;
    TvhTransaction* FTransactionBrowse = nullptr;
    TLogRaport* FLogRaport = nullptr;
    TOdczytajBazaSet* FOdczytajBazaSet = nullptr;
};
