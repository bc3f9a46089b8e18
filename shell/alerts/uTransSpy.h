#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;
class TFbTransaction;
class TvhDatabase;

// Watches the transactions this program has open on the company database (kind 0) or the system database
// (kind 1) and reports the suspicious ones: read-write transactions open too long and transactions with
// unusual parameters, with their statements and the windows that own them.
class TTransSpy {
public:
    explicit TTransSpy(int32_t ADataBaseInit);
    ~TTransSpy();
    TTransSpy(const TTransSpy&) = delete;
    TTransSpy& operator=(const TTransSpy&) = delete;

    void Start();
    // The check on demand: a message and, when something was found, a dump in the profile folder.
    void CheckForActiveTransactions_NEW();
    // The older check on demand: one file beside the executable.
    void CheckForActiveTransactions_OLD();
    // One tick of the periodic check.
    void TimerTick();

    QTimer* Timer() const { return FTimer.get(); }
    const QString& FileName() const { return FFileName; }
    // The clock of the checks; the local time unless replaced.
    std::function<TDateTime()> Now = [] { return TDateTime::Now(); };

    // The dump block of one transaction.
    static QString TransactionBlock(TFbTransaction& aTr, TDateTime aNow);
    static bool IsReported(TFbTransaction& aTr, TDateTime aThreshold);

private:
    QString MakeFileName(bool aWithTime) const;
    QString MeasureLine() const;
    void WriteLines(const QString& aDir);
    void SendReport(const QString& aText);

    QStringList FLogList;
    std::unique_ptr<QTimer> FTimer;
    QString FFileName;
    QString FMailData;
    int32_t FTransTimeActive = 5;
    int32_t KonfOxu_TransTestowac = 0;
    QString FTransLogDir;
    TvhDatabase* FDataBase = nullptr;
    int32_t FDataBaseInit = 0;
};

// Asks which database to check and runs the check on demand on it.
void CheckActiveTransactions();
