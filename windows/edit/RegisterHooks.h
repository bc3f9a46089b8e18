#pragma once

#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalEnums.h"

#include <cstdint>
#include <functional>

class TFbDatabase;
class TRejestrOper;
class TvhQuery;

// The operation register of the system's windows, reached by edit windows and edit data modules.
namespace EditRegister {

// Shows the register entries of one row of a window, modally, from the register of the window's database (the
// company's or the system's). Empty: the program keeps no register window, and asking for it does nothing.
extern std::function<void(biblStr::TRodzajBazyOkna ARodzajBazy, int32_t AWindowId, int32_t ARowId)> PokazRejestrOper;

// The register that takes the changes made in a database (the system or the company one). Empty, or
// null for the database: no register, changes are not written.
extern std::function<TRejestrOper*(const TFbDatabase* ADatabase)> RejestrDlaBazy;

// Writes the tracked change of the query's current row under the key ("F3: ...", "F5: ...", "F8: ...")
// for the record id, in the query's transaction. False when there is no register for its database.
bool ZapiszZmiane(TvhQuery& AQuery, Global::Tklawisz AKey, int64_t AIdGdzie);

} // namespace EditRegister
