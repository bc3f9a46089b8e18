#pragma once

#include <QString>
#include <cstdint>

// Which sale price definitions the user may use (or, with the modification flag, modify).
class TPrawaDoCenSprz {
public:
    explicit TPrawaDoCenSprz(bool APrawoDoModyfikacji);

    bool JestPrawoDoCeny(int32_t AId_DefCeny);
    bool JestPrawoDoCenyWithOkno(int32_t AId_DefCeny);
    bool PrawoDoEdycjiCenyOknoPotw(int32_t aId_DefCeny);
    bool JestPrawoDoCenMarzyMinNaOknieZmianyCeny(int32_t AID_DefCeny);
    // Over the active price definitions; both True when there is none.
    bool JestPrawoDoWszystkich();
    bool NieMaPrawaDoZadnej();
    // A condition on ID_DEFCENY ("alias.ID_DEFCENY" with an alias) keeping the allowed definitions.
    QString GetDefCenWhere(const QString& AAliasTab);

private:
    bool FPrawoDoModyfikacji;
};
