#pragma once

#include <QString>
#include <cstdint>

// The lookups' view of the rights module, through its hooks: the report server has none, and then every
// action is allowed.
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
