#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class TvhDatabase;
class TvhSQL;
class TvhTransaction;
namespace systemdb {
class TQHISTORIA;
}

// The operation register writer: one entry per change a user makes, through REJESTROPER_ADD where the
// database has REJESTROPER, as a HISTORIA row (through the table's class) in older databases.
class TRejestrOper {
public:
    TRejestrOper();
    ~TRejestrOper();
    TRejestrOper(const TRejestrOper&) = delete;
    TRejestrOper& operator=(const TRejestrOper&) = delete;

    int32_t Id_Uzytkownik() const { return FId_Uzytkownik; }
    void SetId_Uzytkownik(int32_t value) { FId_Uzytkownik = value; }
    TvhDatabase* Database() const { return FDatabase; }
    // Chooses the entry format of the database and builds its statement.
    void SetDatabase(TvhDatabase* value);
    bool NewStyle() const { return FNewStyle; }

    // aTransaction may be null: the entry then commits at once in a transaction of its own. Only "-a"
    // of param is read: a failed write is reported and returns false instead of aborting silently.
    bool AddOper(TvhTransaction* aTransaction, int32_t Gdzie, int64_t id_Gdzie, const QString& Co,
                 const QString& param);

private:
    bool Execute(TvhTransaction& aTransaction, int32_t Gdzie, int64_t id_Gdzie, const QString& Co);
    void Fill(int32_t Gdzie, int64_t id_Gdzie, const QString& Co);
    void AddHistoria(TvhTransaction& aTransaction, int32_t Gdzie, int64_t id_Gdzie, const QString& Co);
    // The HISTORIA columns written: the running number only where the table has it.
    void PrepareHistoria(bool withNrKolWpis);

    bool FNewStyle = false;
    std::unique_ptr<TvhSQL> fQuery;
    std::unique_ptr<systemdb::TQHISTORIA> fHistoria;
    bool fHistoriaNrKolWpis = false;
    int32_t FId_Uzytkownik = 0;
    TvhDatabase* FDatabase = nullptr;
    int32_t FNrKolWpis = 0;
    QString FLastError;
};
