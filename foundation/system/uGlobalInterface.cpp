/*
 * Holds two globals, null at start; without a ServerHelper, log lines are dropped and
 * IsServerProcess() answers false.
 */
#include "foundation/system/uGlobalInterface.h"

IServerHelper* ServerHelper = nullptr;
IKonfig* GlobalKonfig = nullptr;

void ServerHelperDoLog(const QString& aText, int32_t aLogLevel)
{
    if (ServerHelper != nullptr)
        ServerHelper->DoLog(aText, aLogLevel);
}

bool IsServerProcess()
{
    return ServerHelper != nullptr && ServerHelper->Server();
}
