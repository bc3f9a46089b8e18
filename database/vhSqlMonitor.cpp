/*
 * Passes the text of a statement being prepared or executed to one shared hook, when the hook has
 * a receiver and wants that kind.
 */
#include "database/vhSqlMonitor.h"

#include "platform/rtl/Exception.h"

#include <QCoreApplication>
#include <QDebug>

namespace vhSqlMonitor {

THook& Hook()
{
    static THook hook;
    return hook;
}

void Statement(TRodzaj kind, const QString& source, const QString& sql)
{
    const THook& hook = Hook();
    if (!hook.Zdarzenie || !hook.Chce || !hook.Chce(kind))
        return;
    const QString text = QStringLiteral("\r\n[Application: ") + QCoreApplication::applicationName()
                         + QStringLiteral("]\r\n") + source
                         + (kind == rPrepare ? QStringLiteral(": [Prepare] ") : QStringLiteral(": [Execute] ")) + sql;
    // A receiver's std::exception is only logged, so the statement it was told of can still run.
    try {
        hook.Zdarzenie(kind, text);
    } catch (const std::exception& e) {
        qWarning().noquote() << "The SQL monitor could not take a statement:" << ExceptionMessage(e);
    }
}

} // namespace vhSqlMonitor
