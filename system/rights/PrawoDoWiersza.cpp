#include "system/rights/PrawoDoWiersza.h"

#include "platform/rtl/Finally.h"
#include "system/rights/DM_prawa.h"

#include <QStringList>

namespace prawa {

bool SprawdzWiersz(int32_t AIdO, int32_t AId, bool WithWindow)
{
    if (!DMprawa)
        return true;
    const int32_t remembered = DMprawa->GetStanObjPraw(AIdO);
    DMprawa->SetStanObjPraw(AIdO, AId);
    bool allowed = false;
    // A row that is not allowed, or whose check fails, leaves the object's remembered row as it was.
    const TFinally przywroc([AIdO, remembered, &allowed] {
        if (!allowed)
            DMprawa->SetStanObjPraw(AIdO, remembered);
    });
    allowed = JestPrawoDoAkcji(AIdO, 0, WithWindow, -1, QString());
    return allowed;
}

bool DlaWszystkich(const Global::TIntList& AIds, const std::function<bool(int32_t)>& ACheck)
{
    for (int i = 0; i < AIds.Count(); ++i)
        if (!ACheck(AIds.GetValue(i)))
            return false;
    return true;
}

bool DlaZadnego(const Global::TIntList& AIds, const std::function<bool(int32_t)>& ACheck)
{
    for (int i = 0; i < AIds.Count(); ++i)
        if (ACheck(AIds.GetValue(i)))
            return false;
    return true;
}

QString WarunekIn(const QString& AAliasTab, const QString& AColumn, const Global::TIntList& AIds,
                  const std::function<bool(int32_t)>& ACheck)
{
    const QString column = AAliasTab.isEmpty() ? AColumn : AAliasTab + u'.' + AColumn;
    if (DlaZadnego(AIds, ACheck))
        return u'(' + column + QStringLiteral(" = -1)");
    QStringList allowed;
    for (int i = 0; i < AIds.Count(); ++i)
        if (ACheck(AIds.GetValue(i)))
            allowed << QString::number(AIds.GetValue(i));
    return u'(' + column + QStringLiteral(" in (") + allowed.join(u',') + QStringLiteral("))");
}

} // namespace prawa
