/*
 * Keeps one shared set of service factories, created on first call, and checks lookup names
 * against a pattern.
 */
#include "controls/lists/SlownikServices.h"

#include "platform/data/DbError.h"

#include <QRegularExpression>

TGlobalEvent& GlobalEventInstance()
{
    static TGlobalEvent instance;
    return instance;
}

void CheckLookupName(const QString& name)
{
    // Each part holds at most 63 characters, not counting quotes.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([A-Za-z][A-Za-z0-9_$]{0,62}|"[^"]{1,63}")(\.([A-Za-z][A-Za-z0-9_$]{0,62}|"[^"]{1,63}"))?$)"));
    if (!pattern.match(name).hasMatch())
        throw EDatabaseError(QStringLiteral("Niepoprawna nazwa w zapytaniu słownika: \"%1\"").arg(name));
}
