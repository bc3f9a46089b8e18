#pragma once

#include <QString>
#include <memory>

class TLogRaport;
class TOdczytajBazaSet;
class TvhDatabase;
class TvhTransaction;

// Connects the report server to one database at a time, by the rules of the settings file, and keeps
// one read-only transaction open for as long as the connection lasts. Each connection also prepares
// the process-wide UTF-8 second connection to the same database.
class TConnectToDataBase {
public:
    // Without aDataBase the connector makes a database component of its own and frees it.
    explicit TConnectToDataBase(TvhDatabase* aDataBase = nullptr);
    ~TConnectToDataBase();
    TConnectToDataBase(const TConnectToDataBase&) = delete;
    TConnectToDataBase& operator=(const TConnectToDataBase&) = delete;

    // True when connected (also when the database was already connected: it is kept as it is).
    bool Connect(const QString& aNazwaPliku);
    // Ends the transaction and closes the connection. The connection is closed even when the rollback
    // fails; that failure is then raised.
    bool Disconnect();

    TvhDatabase* DataBase() const { return FDatabase; }
    TvhTransaction* TransactionBrowse() const { return FTransactionBrowse.get(); }
    TOdczytajBazaSet* OdczytajBazaSet() const { return FOdczytajBazaSet; }
    void SetOdczytajBazaSet(TOdczytajBazaSet* value) { FOdczytajBazaSet = value; }
    TLogRaport* LogRaport() const { return FLogRaport; }
    void SetLogRaport(TLogRaport* value) { FLogRaport = value; }

private:
    void AddLog(const QString& aText);
    void PrepareConnection(const QString& aNazwaPliku);
    void CloseConnection();

    std::unique_ptr<TvhDatabase> FOwnDatabase;
    TvhDatabase* FDatabase = nullptr;
    std::unique_ptr<TvhTransaction> FTransactionBrowse;
    bool FWlDatabase = false;
    TOdczytajBazaSet* FOdczytajBazaSet = nullptr;
    TLogRaport* FLogRaport = nullptr;
};
