#pragma once

#include <QString>
#include <cstdint>

// Which warehouses the user may use.
class TPrawaDoMagazynow {
public:
    bool JestPrawoDoMag(int32_t AId_Magazyn);
    // Over the active warehouses; both True when there is none.
    bool JestPrawoDoWszystkich();
    bool NieMaPrawaDoZadnego();
    // A condition on ID_MAGAZYN ("alias.ID_MAGAZYN" with an alias) keeping the allowed warehouses.
    QString GetMagWhere(const QString& AAliasTab);
};
