#pragma once

#include "foundation/system/uGlobalInterface.h"

// The host object of the desktop program: it never runs unattended, so the framework's desktop parts (docking,
// the alert polling) work, and its log lines go to the program's standard error.
class TSerwerProgramu : public IServerHelper {
public:
    TSerwerProgramu();
    ~TSerwerProgramu() override;

    void DoLog(const QString& aText, int32_t aLogLevel) override;
    void SetSysPass() override {}
    QString GetSysPass() override { return QString(); }
    void ShowTrayIcon() override {}
    void ServerLoop() override {}
    void ExecutePlugin(const QString&) override {}
    void ExecuteWebService() override {}
    void ExecuteGoogleCalSynch() override {}
    void ExecuteRozliczMeld() override {}
    void SetLogNamePrefix(const QString&) override {}
    void AddToLogFile(const QString& aText, int32_t aLogLevel) override { DoLog(aText, aLogLevel); }
};
