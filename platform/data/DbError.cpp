/*
 * Builds the message and throws it, so control never comes back to the caller.
 */
#include "platform/data/DbError.h"

#include <QObject>

void DatabaseError(const QString& message, const QObject* component)
{
    if (component && !component->objectName().isEmpty())
        throw EDatabaseError(component->objectName() + QStringLiteral(": ") + message);
    throw EDatabaseError(message);
}
