#pragma once

#include <QString>
#include <cstdint>

// What the lookups ask of the rights module of the desktop programs. The desktop's system services
// install their module here; the report server installs none, and then every action is allowed.
class IDMprawa {
public:
    virtual ~IDMprawa() = default;
    // The value remembered as the current row of the rights object IdO.
    virtual int32_t GetStanObjPraw(int32_t IdO) const = 0;
    virtual void SetStanObjPraw(int32_t IdO, int32_t IdWO) = 0;
    virtual bool JestPrawoDoAkcji(int32_t AIdOkna, int32_t AIdAkcji, bool APokazBrakPrawa, const QString& ADodatkowyTekst,
                                  int32_t AIdGrupyUzytkownika) = 0;
};

// Not owned; null unless a rights module was installed.
extern IDMprawa* DMprawa;

namespace Prawa {

bool JestPrawoDoAkcji(int32_t AIdOkna, int32_t AIdAkcji, bool APokazBrakPrawa, const QString& ADodatkowyTekst,
                      int32_t AIdGrupyUzytkownika);

// The rights object of a dictionary table for the check of one chosen row, 0 when its rows are not
// checked (names compared without regard to case; DefKBI by its parameter).
int32_t ObiektPrawWiersza(const QString& ATableName, const QString& AParam);

// The row check: the id becomes the rights object's current row; a refusal (or an error) puts the
// remembered row back.
bool SprawdzPrawoDoWiersza(int32_t AIdO, int32_t AId, bool APokazBrakPrawa);

} // namespace Prawa
