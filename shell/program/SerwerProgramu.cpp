/*
 * Publishes this object as the global ServerHelper while it lives and sends its log lines through
 * Qt's logging.
 */
#include "shell/program/SerwerProgramu.h"

#include <QDebug>

TSerwerProgramu::TSerwerProgramu()
{
    FServer = false;
    ServerHelper = this;
}

TSerwerProgramu::~TSerwerProgramu()
{
    if (ServerHelper == this)
        ServerHelper = nullptr;
}

void TSerwerProgramu::DoLog(const QString& aText, int32_t aLogLevel)
{
    qInfo().noquote() << QStringLiteral("[%1] %2").arg(aLogLevel).arg(aText);
}
