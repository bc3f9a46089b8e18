/*
 * Holds the two register hooks and writes a change entry to the register kept for the query's
 * database.
 */
#include "windows/edit/RegisterHooks.h"

#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "system/register/RejestrOper.h"

namespace EditRegister {

std::function<void(biblStr::TRodzajBazyOkna ARodzajBazy, int32_t AWindowId, int32_t ARowId)> PokazRejestrOper;
std::function<TRejestrOper*(const TFbDatabase* ADatabase)> RejestrDlaBazy;

bool ZapiszZmiane(TvhQuery& AQuery, Global::Tklawisz AKey, int64_t AIdGdzie)
{
    auto* transaction = qobject_cast<TvhTransaction*>(AQuery.Transaction());
    const TFbDatabase* database = AQuery.Database();
    // A query without a database of its own borrows its transaction's default one; with neither,
    // nothing is written.
    if (database == nullptr && transaction != nullptr)
        database = transaction->DefaultDatabase();
    // The hook is tested first, since calling an empty std::function throws.
    TRejestrOper* rejestr = RejestrDlaBazy && database != nullptr ? RejestrDlaBazy(database) : nullptr;
    if (rejestr == nullptr)
        return false;
    const QString text = HotKeyHint(AKey, AQuery.GetCiagLastZmian(AKey, false));
    return rejestr->AddOper(transaction, AQuery.IdZmian(), AIdGdzie, text, QStringLiteral("-a"));
}

} // namespace EditRegister
