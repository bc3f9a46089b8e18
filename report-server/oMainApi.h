#pragma once

#include "report-server/uPassResult.h"

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QTimer;
class TConnectToDataBase;
class TExecuteRaport;
class TLogRaport;
class TOdczytajBazaSet;

// The only window of the report server. It logs the start, waits 2.5 seconds, makes one pass over the
// company databases and closes, which ends the program.
class TfMainApi : public QDialog {
    Q_OBJECT

public:
    explicit TfMainApi(QWidget* parent = nullptr);
    ~TfMainApi() override;

    // The start-up work of the job runner's module and of this window's module, after the report engine
    // library is bound and before the window is created: each puts the engine into report-server mode.
    static void InitializeModules();

    // The handler of the report engine's warnings: they become log lines, never dialogs.
    void LogWarning(const QString& Text);
    // One pass over the databases.
    void RunAllDatabases();
    // The exit code of the program: 0 after a complete pass, else what failed (TExitCode).
    int ExitCode() const { return static_cast<int>(FPassResult.Code()); }

    QLabel* Label1 = nullptr;
    QLabel* L_Wersja = nullptr;
    QTimer* Timer = nullptr;

private:
    void FormCreate();
    void FormDestroy();
    void TimerTimer();
    void CreateObjects();
    void FreeObjects();
    void Polacz(const QString& FileName);
    // The company identifiers; a failure is logged and ends the pass with its exit code.
    bool PobierzListeBaz();

    QString FListaBaz;
    std::unique_ptr<TConnectToDataBase> FConnectToDataBase;
    std::unique_ptr<TExecuteRaport> FExecuteRaport;
    std::unique_ptr<TLogRaport> FLogRaport;
    std::unique_ptr<TOdczytajBazaSet> FOdczytajBazaSet;
    TPassResult FPassResult;
};
