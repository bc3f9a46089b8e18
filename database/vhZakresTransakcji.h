#pragma once

#include <QString>
#include <cstdint>

class TvhTransaction;

// How a scope takes its transaction.
enum class TvhRodzajZakresu : uint8_t {
    // A counted level (vhBeginTrans): starts an inactive transaction or adds a level to an active one, whose
    // commit and rollback are then retaining and leave the outer levels to their owners.
    Poziom,
    // Starts the transaction only when it is inactive and ends only what it started; an active transaction
    // is left to its owner untouched.
    GdyNieaktywna,
};

// The work of one operation in a transaction: begun by the constructor, kept by an explicit Commit, rolled
// back by the destructor when the operation leaves without committing (an exception on its way out).
class TvhZakresTransakcji {
public:
    // AOpcjeWycofania: the options of the rollback by the destructor; the error handler must not abort it.
    explicit TvhZakresTransakcji(TvhTransaction& ATransaction, TvhRodzajZakresu ARodzaj = TvhRodzajZakresu::Poziom,
                                 const QString& AOpcjeWycofania = QStringLiteral("-a-e"));
    ~TvhZakresTransakcji();
    TvhZakresTransakcji(const TvhZakresTransakcji&) = delete;
    TvhZakresTransakcji& operator=(const TvhZakresTransakcji&) = delete;

    // Whether the scope began anything: false when the start failed and the error handler returned, and
    // for GdyNieaktywna when the transaction was already active.
    bool Rozpoczety() const { return FRozpoczety; }
    // Commits what the scope began (nothing otherwise); the result of vhCommit. After a failed commit the
    // destructor still rolls back.
    bool Commit(const QString& AOpcje = QString());

private:
    TvhTransaction& FTransaction;
    QString FOpcjeWycofania;
    bool FRozpoczety = false;
    bool FZakonczony = false;
};
