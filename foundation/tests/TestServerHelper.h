#pragma once

#include "foundation/system/uGlobalInterface.h"

#include <QStringList>

// The host of a test: a server or a desktop process, keeping the log lines it is given as "level|text".
class TTestServerHelper : public IServerHelper {
public:
    explicit TTestServerHelper(bool aServer = false) { FServer = aServer; }
    void DoLog(const QString& aText, int32_t aLogLevel) override { Lines << QString::number(aLogLevel) + u'|' + aText; }
    void SetSysPass() override {}
    QString GetSysPass() override { return {}; }
    void ShowTrayIcon() override {}
    void ServerLoop() override {}
    void ExecutePlugin(const QString&) override {}
    void ExecuteWebService() override {}
    void ExecuteGoogleCalSynch() override {}
    void ExecuteRozliczMeld() override {}
    void SetLogNamePrefix(const QString&) override {}
    void AddToLogFile(const QString&, int32_t) override {}

    QStringList Lines;
};
