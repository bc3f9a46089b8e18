#pragma once

#include "foundation/toolbox/GlobalContainers.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace prawa {

// The check of one row: the row becomes the object's current value; a refusal or an error puts the
// value before it back.
bool SprawdzWiersz(int32_t AIdO, int32_t AId, bool WithWindow);

// Whether the check holds for every id of the list (True for none), or fails for every id (True for none).
bool DlaWszystkich(const Global::TIntList& AIds, const std::function<bool(int32_t)>& ACheck);
bool DlaZadnego(const Global::TIntList& AIds, const std::function<bool(int32_t)>& ACheck);

// "(column = -1)" when no id is allowed, else "(column in (ids))"; column with the alias when given.
QString WarunekIn(const QString& AAliasTab, const QString& AColumn, const Global::TIntList& AIds,
                  const std::function<bool(int32_t)>& ACheck);

} // namespace prawa
