/*
 * Keeps the saved filters of one window in a Firebird database, as seen by one user. FILTRDEF
 * holds the shared definition, and FILTRDEF_USER holds each user's own copy of the settings,
 * position in the list (LP) and "run for me" flag. Public database methods do their work inside
 * InTransaction, so a change that touches both tables is stored whole or not at all; helpers that
 * take a transaction join the caller's. The two free functions at the end work on a loaded list
 * only and choose what the menu shows and which filter starts by itself.
 */
#include "windows/filters/SavedFilters.h"

#include "database/vhGetGenerator.h"
#include "foundation/messages/komunikaty.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbSQLDA.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

namespace {

// One statement on the transaction with its parameters bound by name.
class TBound {
public:
    // The database comes from the transaction, so its DefaultDatabase must be set first, as
    // InTransaction does.
    TBound(TFbTransaction& transaction, const QString& sql)
    {
        FStatement.SetDatabase(transaction.DefaultDatabase());
        FStatement.SetTransaction(&transaction);
        FStatement.SetSQL(sql);
    }
    // Returns the object itself, so that parameters and Run can be chained.
    TBound& Set(const QString& name, const QVariant& value)
    {
        FStatement.ParamByName(name).SetValue(value);
        return *this;
    }
    // The result refers to the statement inside this object. A chained temporary lives only to the
    // end of its full expression, which is enough to read one field; a loop over rows needs a
    // named TBound.
    TFbStatement& Run()
    {
        FStatement.ExecQuery();
        return FStatement;
    }

private:
    TFbStatement FStatement;
};

// Expects the current row to carry the FILTRDEF columns along with LP, WYWOLAJ_DLA_MNIE and the
// user's settings under the alias DEFFILTRU_USER, because both tables have a DEFFILTRU.
TSavedFilter ReadFilter(TFbStatement& row)
{
    TSavedFilter filter;
    filter.Id = row.FieldByName("ID_FILTRDEF").AsInteger();
    filter.Owner = row.FieldByName("ID_UZYTKOWNIK").AsInteger();
    filter.Nazwa = row.FieldByName("NAZWA").AsString();
    filter.Opis = row.FieldByName("OPIS").AsString();
    filter.DefFiltru = row.FieldByName("DEFFILTRU").AsString();
    filter.DefFiltruUser = row.FieldByName("DEFFILTRU_USER").AsString();
    // The cast keeps the low 16 bits, so a shortcut stored as -32768 would come back as 32768.
    filter.SkrotKlawisz = uint16_t(row.FieldByName("SKROTKLAWISZ").AsInteger());
    filter.Wywolaj = row.FieldByName("WYWOLAJ").AsInteger() == 1;
    filter.PozwolWylaczyc = row.FieldByName("POZWOL_WYLACZYC").AsInteger() == 1;
    filter.WywolajDlaMnie = row.FieldByName("WYWOLAJ_DLA_MNIE").AsInteger() == 1;
    filter.Lp = row.FieldByName("LP").AsInteger();
    return filter;
}

} // namespace

TSavedFilters::TSavedFilters(TFbDatabase* database, int32_t windowId, int32_t userId)
    : FDatabase(database), FWindowId(WindowKey(windowId)), FUserId(userId)
{
}

// Commits when work returns, also when it returns early. An exception from work or from the commit
// rolls back whatever is still active and goes on to the caller.
void TSavedFilters::InTransaction(const std::function<void(TFbTransaction&)>& work) const
{
    TFbTransaction transaction;
    transaction.SetDefaultDatabase(FDatabase);
    transaction.StartTransaction();
    try {
        work(transaction);
        transaction.Commit();
    } catch (...) {
        if (transaction.Active())
            transaction.Rollback();
        throw;
    }
}

// The inner join lists only filters for which the user has a FILTRDEF_USER row, in the user's own
// order.
QList<TSavedFilter> TSavedFilters::Load() const
{
    QList<TSavedFilter> result;
    InTransaction([&](TFbTransaction& transaction) {
        TBound query(transaction,
                     "SELECT F.*, FU.LP, FU.DEFFILTRU AS DEFFILTRU_USER, FU.WYWOLAJ_DLA_MNIE FROM FILTRDEF F "
                     "JOIN FILTRDEF_USER FU ON (FU.ID_FILTRDEF = F.ID_FILTRDEF) "
                     "WHERE F.IDOKNA = :IDOKNA AND FU.ID_UZYTKOWNIK = :USER ORDER BY FU.LP");
        TFbStatement& rows = query.Set("IDOKNA", FWindowId).Set("USER", FUserId).Run();
        for (; !rows.Eof(); rows.Next())
            result << ReadFilter(rows);
    });
    return result;
}

// Also finds a filter of which the user has no copy: the user test sits in the ON clause, since in
// WHERE it would drop such a filter. An unknown id gives a default TSavedFilter.
TSavedFilter TSavedFilters::Read(int32_t id) const
{
    TSavedFilter result;
    InTransaction([&](TFbTransaction& transaction) {
        TBound query(transaction,
                     "SELECT F.*, FU.LP, FU.DEFFILTRU AS DEFFILTRU_USER, FU.WYWOLAJ_DLA_MNIE FROM FILTRDEF F "
                     "LEFT JOIN FILTRDEF_USER FU ON (FU.ID_FILTRDEF = F.ID_FILTRDEF AND FU.ID_UZYTKOWNIK = :USER) "
                     "WHERE F.ID_FILTRDEF = :ID");
        TFbStatement& row = query.Set("USER", FUserId).Set("ID", id).Run();
        if (!row.Eof())
            result = ReadFilter(row);
    });
    return result;
}

// The free position at the end of one user's list for this window. It runs in the caller's
// transaction and so counts rows written there earlier.
int32_t TSavedFilters::NextLp(TFbTransaction& transaction, int32_t userId) const
{
    TBound query(transaction, "SELECT MAX(FU.LP) FROM FILTRDEF_USER FU JOIN FILTRDEF F ON (F.ID_FILTRDEF = "
                              "FU.ID_FILTRDEF) WHERE F.IDOKNA = :IDOKNA AND FU.ID_UZYTKOWNIK = :USER");
    TFbStatement& row = query.Set("IDOKNA", FWindowId).Set("USER", userId).Run();
    // MAX over no rows still returns one row, holding null, so the first filter gets 1. With
    // positions 1, 2 and 5 the next is 6.
    return row.Field(0).IsNull() ? 1 : row.Field(0).AsInteger() + 1;
}

// Keeps at most one "run for me" filter per user and window; other users' flags and other windows
// are left alone.
void TSavedFilters::ClearOtherRunForMe(TFbTransaction& transaction, int32_t keptId) const
{
    TBound(transaction, "UPDATE FILTRDEF_USER U SET U.WYWOLAJ_DLA_MNIE = 0 WHERE U.ID_UZYTKOWNIK = :USER AND "
                        "U.ID_FILTRDEF <> :KEPT AND U.ID_FILTRDEF IN (SELECT F.ID_FILTRDEF FROM FILTRDEF F WHERE "
                        "F.IDOKNA = :IDOKNA)")
        .Set("USER", FUserId)
        .Set("KEPT", keptId)
        .Set("IDOKNA", FWindowId)
        .Run();
}

// Stores the definition and then a copy for every user, so that the new filter appears in
// everyone's list. Returns the new id.
int32_t TSavedFilters::Add(const TSavedFilterInput& input) const
{
    int32_t id = 0;
    InTransaction([&](TFbTransaction& transaction) {
        // The id is taken first because both tables need it. Firebird generators stand outside
        // transactions, so a rollback leaves a gap in the ids.
        id = TBound(transaction, "SELECT GEN_ID(" + vhGetGenerator::GeneratorName("FILTRDEF") + ", 1) FROM RDB$DATABASE")
                 .Run()
                 .Field(0)
                 .AsInteger();
        TBound(transaction, "INSERT INTO FILTRDEF (ID_FILTRDEF, ID_UZYTKOWNIK, IDOKNA, NAZWA, OPIS, DEFFILTRU, "
                            "PRYWATNY, SKROTKLAWISZ, WYWOLAJ, POZWOL_WYLACZYC) VALUES (:ID, :USER, :IDOKNA, :NAZWA, "
                            ":OPIS, :DEF, 0, :KLAWISZ, :WYWOLAJ, :POZWOL)")
            .Set("ID", id)
            .Set("USER", FUserId)
            .Set("IDOKNA", FWindowId)
            .Set("NAZWA", input.Nazwa)
            .Set("OPIS", input.Opis)
            .Set("DEF", input.Ustawienia)
            .Set("KLAWISZ", int(input.SkrotKlawisz))
            .Set("WYWOLAJ", input.Wywolaj ? 1 : 0)
            .Set("POZWOL", input.PozwolWylaczyc ? 1 : 0)
            .Run();
        QList<int32_t> users;
        TBound query(transaction, "SELECT ID_UZYTKOWNIK FROM UZYTKOWNIK");
        for (TFbStatement& rows = query.Run(); !rows.Eof(); rows.Next())
            users << rows.Field(0).AsInteger();
        // Each copy goes to the end of that user's own list: someone whose last position is 3 gets
        // 4, someone without filters gets 1. Only the current user's copy can carry the "run for
        // me" flag.
        for (int32_t user : users)
            TBound(transaction, "INSERT INTO FILTRDEF_USER (ID_FILTRDEF, ID_UZYTKOWNIK, DEFFILTRU, WYWOLAJ_DLA_MNIE, "
                                "LP) VALUES (:ID, :USER, :DEF, :MNIE, :LP)")
                .Set("ID", id)
                .Set("USER", user)
                .Set("DEF", input.Ustawienia)
                .Set("MNIE", user == FUserId && input.DlaMnie ? 1 : 0)
                .Set("LP", NextLp(transaction, user))
                .Run();
        if (input.DlaMnie)
            ClearOtherRunForMe(transaction, id);
    });
    return id;
}

// The owner and an administrator rewrite the filter itself. For anyone else only their own "run
// for me" flag changes, and the rest of the input is ignored without a message.
void TSavedFilters::Change(int32_t id, const TSavedFilterInput& input, bool administrator) const
{
    InTransaction([&](TFbTransaction& transaction) {
        const int32_t owner = TBound(transaction, "SELECT ID_UZYTKOWNIK FROM FILTRDEF WHERE ID_FILTRDEF = :ID")
                                  .Set("ID", id)
                                  .Run()
                                  .Field(0)
                                  .AsInteger();
        const bool mayRewrite = administrator || owner == FUserId;
        if (mayRewrite) {
            TBound(transaction, "UPDATE FILTRDEF SET NAZWA = :NAZWA, OPIS = :OPIS, SKROTKLAWISZ = :KLAWISZ, "
                                "DEFFILTRU = :DEF, WYWOLAJ = :WYWOLAJ, POZWOL_WYLACZYC = :POZWOL WHERE ID_FILTRDEF = :ID")
                .Set("NAZWA", input.Nazwa)
                .Set("OPIS", input.Opis)
                .Set("KLAWISZ", int(input.SkrotKlawisz))
                .Set("DEF", input.Ustawienia)
                .Set("WYWOLAJ", input.Wywolaj ? 1 : 0)
                .Set("POZWOL", input.PozwolWylaczyc ? 1 : 0)
                .Set("ID", id)
                .Run();
            // Replaces the settings in every user's copy, including those a user stored with
            // StoreUserSettings.
            TBound(transaction, "UPDATE FILTRDEF_USER SET DEFFILTRU = :DEF WHERE ID_FILTRDEF = :ID")
                .Set("DEF", input.Ustawienia)
                .Set("ID", id)
                .Run();
        }
        // Asked up front, since a filter may lack a copy for this user, and then a plain UPDATE
        // would change nothing.
        const bool hasCopy = !TBound(transaction, "SELECT 1 FROM FILTRDEF_USER WHERE ID_FILTRDEF = :ID AND "
                                                  "ID_UZYTKOWNIK = :USER")
                                  .Set("ID", id)
                                  .Set("USER", FUserId)
                                  .Run()
                                  .Eof();
        // A missing copy is made from FILTRDEF, which already holds the new settings if they were
        // rewritten above, and is placed at the end of the user's list.
        if (hasCopy)
            TBound(transaction, "UPDATE FILTRDEF_USER SET WYWOLAJ_DLA_MNIE = :MNIE WHERE ID_FILTRDEF = :ID AND "
                                "ID_UZYTKOWNIK = :USER")
                .Set("MNIE", input.DlaMnie ? 1 : 0)
                .Set("ID", id)
                .Set("USER", FUserId)
                .Run();
        else
            TBound(transaction, "INSERT INTO FILTRDEF_USER (ID_FILTRDEF, ID_UZYTKOWNIK, DEFFILTRU, WYWOLAJ_DLA_MNIE, LP) "
                                "SELECT ID_FILTRDEF, :USER, DEFFILTRU, :MNIE, :LP FROM FILTRDEF WHERE ID_FILTRDEF = :ID")
                .Set("USER", FUserId)
                .Set("MNIE", input.DlaMnie ? 1 : 0)
                .Set("LP", NextLp(transaction, FUserId))
                .Set("ID", id)
                .Run();
        // Only ticking the flag affects other filters; unticking it changes this one alone.
        if (input.DlaMnie)
            ClearOtherRunForMe(transaction, id);
    });
}

// Changes the user's copy and leaves the shared definition as it is. MATCHING finds an existing
// row by filter and user, and such a row keeps its LP and flag because only the listed columns are
// written.
void TSavedFilters::StoreUserSettings(int32_t id, const QString& settings) const
{
    InTransaction([&](TFbTransaction& transaction) {
        TBound(transaction, "UPDATE OR INSERT INTO FILTRDEF_USER (ID_FILTRDEF, ID_UZYTKOWNIK, DEFFILTRU) "
                            "VALUES (:ID, :USER, :DEF) MATCHING (ID_FILTRDEF, ID_UZYTKOWNIK)")
            .Set("ID", id)
            .Set("USER", FUserId)
            .Set("DEF", settings)
            .Run();
    });
}

// Writes the position without looking for duplicates, so callers must keep the positions of a user
// distinct.
void TSavedFilters::SetLp(TFbTransaction& transaction, int32_t id, int32_t userId, int32_t lp) const
{
    TBound(transaction, "UPDATE FILTRDEF_USER SET LP = :LP WHERE ID_FILTRDEF = :ID AND ID_UZYTKOWNIK = :USER")
        .Set("LP", lp)
        .Set("ID", id)
        .Set("USER", userId)
        .Run();
}

// Closes the gaps in each user's list for this window, leaving out skippedId. Positions 1, 2, 3
// with the second filter skipped become 1, 2; MoveUp and MoveDown step by one and count on such an
// unbroken run.
void TSavedFilters::Renumber(TFbTransaction& transaction, int32_t skippedId) const
{
    QList<int32_t> users;
    TBound userQuery(transaction, "SELECT ID_UZYTKOWNIK FROM UZYTKOWNIK");
    for (TFbStatement& rows = userQuery.Run(); !rows.Eof(); rows.Next())
        users << rows.Field(0).AsInteger();
    for (int32_t user : users) {
        QList<int32_t> ids;
        TBound query(transaction, "SELECT F.ID_FILTRDEF FROM FILTRDEF_USER FU JOIN FILTRDEF F ON (F.ID_FILTRDEF = "
                                  "FU.ID_FILTRDEF) WHERE F.IDOKNA = :IDOKNA AND FU.ID_UZYTKOWNIK = :USER ORDER BY FU.LP");
        // The ids are read to the end before any update, because the query is ordered by the very
        // LP that SetLp changes.
        for (TFbStatement& rows = query.Set("IDOKNA", FWindowId).Set("USER", user).Run(); !rows.Eof(); rows.Next())
            if (rows.Field(0).AsInteger() != skippedId)
                ids << rows.Field(0).AsInteger();
        for (qsizetype i = 0; i < ids.size(); ++i)
            SetLp(transaction, ids[i], user, int32_t(i + 1));
    }
}

// Returns true only if the filter was deleted. A filter now in use is refused before a transaction
// starts; an appliedId of 0 or less skips that check.
bool TSavedFilters::Delete(int32_t id, int32_t appliedId, bool administrator) const
{
    if (appliedId > 0 && id == appliedId) {
        Inf(QStringLiteral("Nie można usunąć aktualnie ustawionego filtru."), 100);
        return false;
    }
    bool deleted = false;
    InTransaction([&](TFbTransaction& transaction) {
        const int32_t owner = TBound(transaction, "SELECT ID_UZYTKOWNIK FROM FILTRDEF WHERE ID_FILTRDEF = :ID")
                                  .Set("ID", id)
                                  .Run()
                                  .Field(0)
                                  .AsInteger();
        // Leaving here, or after a "no" to the question below, commits a transaction without
        // changes, and the result stays false.
        if (!administrator && owner != FUserId) {
            Inf(QStringLiteral("Filtr założony przez Użytkownika może być usunięty tylko przez tego samego "
                               "Użytkownika, albo przez Administratora"),
                100);
            return;
        }
        if (!PytanieDomTak(QStringLiteral("Czy napewno skasować zdefiniowany filtr"), 100))
            return;
        // The filter's rows still exist at this point, which is why Renumber has to be told to
        // skip them.
        Renumber(transaction, id);
        // The users' copies go first, as they refer to the filter by its id.
        TBound(transaction, "DELETE FROM FILTRDEF_USER WHERE ID_FILTRDEF = :ID").Set("ID", id).Run();
        TBound(transaction, "DELETE FROM FILTRDEF WHERE ID_FILTRDEF = :ID").Set("ID", id).Run();
        deleted = true;
    });
    return deleted;
}

// Swaps two neighbours in the current user's list only. With aktLp 2 the filter moves to 3 and
// nastId takes 2, so nastId must be the filter that stood at aktLp + 1.
void TSavedFilters::MoveDown(int32_t aktId, int32_t nastId, int32_t aktLp) const
{
    InTransaction([&](TFbTransaction& transaction) {
        SetLp(transaction, aktId, FUserId, aktLp + 1);
        SetLp(transaction, nastId, FUserId, aktLp);
    });
}

void TSavedFilters::MoveUp(int32_t aktId, int32_t poprzId, int32_t aktLp) const
{
    // The first filter has nothing above it, and moving it would give position 0.
    if (aktLp == 1)
        return;
    InTransaction([&](TFbTransaction& transaction) {
        SetLp(transaction, aktId, FUserId, aktLp - 1);
        SetLp(transaction, poprzId, FUserId, aktLp);
    });
}

TFilterMenuPlan PlanFilterMenu(const QList<TSavedFilter>& filters)
{
    TFilterMenuPlan plan;
    // mid returns the whole list when it is shorter than the menu. With exactly FilterMenuSize
    // filters all of them fit and More stays false.
    plan.Items = filters.mid(0, FilterMenuSize);
    plan.More = filters.size() > FilterMenuSize;
    return plan;
}

// Returns a pointer into the given list, valid only while that list lives unchanged, or null when
// no filter qualifies.
const TSavedFilter* AutomaticFilter(const QList<TSavedFilter>& filters, bool atStart)
{
    // The user's own choice is searched through the whole list before the filters set for
    // everyone, so it wins even from a later position. Within each pass the first match in list
    // order is taken.
    for (bool forMe : {true, false})
        for (const TSavedFilter& filter : filters) {
            const bool flagged = forMe ? filter.WywolajDlaMnie : filter.Wywolaj;
            // At the start every flagged filter counts; otherwise only one that may not be
            // switched off. If the user's own filter may be switched off, the second pass can then
            // still find one set for everyone.
            if (flagged && (atStart || !filter.PozwolWylaczyc))
                return &filter;
        }
    return nullptr;
}
