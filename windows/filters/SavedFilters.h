#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class TFbDatabase;
class TFbStatement;
class TFbTransaction;

// A saved filter as one user sees it: the definition in FILTRDEF and the user's copy in FILTRDEF_USER.
struct TSavedFilter {
    int32_t Id = 0;
    int32_t Owner = 0;
    QString Nazwa;
    QString Opis;
    QString DefFiltru;
    QString DefFiltruUser;
    uint16_t SkrotKlawisz = 0;
    bool Wywolaj = false;
    bool PozwolWylaczyc = false;
    bool WywolajDlaMnie = false;
    int32_t Lp = 0;
};

// What the save dialog hands over.
struct TSavedFilterInput {
    QString Nazwa;
    QString Opis;
    QString Ustawienia;
    uint16_t SkrotKlawisz = 0;
    bool Wywolaj = false;
    bool PozwolWylaczyc = false;
    bool DlaMnie = false;
};

// The saved filters of one list window (its id rounded down to a multiple of 10) for one user. Every
// change runs in a transaction of its own, rolled back when a step fails.
class TSavedFilters {
public:
    TSavedFilters(TFbDatabase* database, int32_t windowId, int32_t userId);

    static int32_t WindowKey(int32_t windowId) { return windowId / 10 * 10; }
    int32_t WindowId() const { return FWindowId; }

    // The filters with a copy of the user, in the user's order.
    QList<TSavedFilter> Load() const;
    // One filter with the user's copy when there is one (else empty user fields); Id 0 when it is gone.
    TSavedFilter Read(int32_t id) const;
    // A new filter with a copy for every user, last in each user's order; the run-for-me flag only for
    // the saver, whose other filters of the window then lose it. Gives the new id.
    int32_t Add(const TSavedFilterInput& input) const;
    // Changes a filter: its owner or an administrator rewrites the definition and every user's copy;
    // another user stores only the run-for-me flag of the own copy.
    void Change(int32_t id, const TSavedFilterInput& input, bool administrator) const;
    // The user's copy takes the settings (inserted when missing).
    void StoreUserSettings(int32_t id, const QString& settings) const;
    // Deletes a filter with the messages of the window; false when refused or not confirmed.
    bool Delete(int32_t id, int32_t appliedId, bool administrator) const;
    // Swap the order numbers of a filter and its neighbour in the user's order.
    void MoveDown(int32_t aktId, int32_t nastId, int32_t aktLp) const;
    void MoveUp(int32_t aktId, int32_t poprzId, int32_t aktLp) const;

private:
    void InTransaction(const std::function<void(TFbTransaction&)>& work) const;
    int32_t NextLp(TFbTransaction& transaction, int32_t userId) const;
    void SetLp(TFbTransaction& transaction, int32_t id, int32_t userId, int32_t lp) const;
    void ClearOtherRunForMe(TFbTransaction& transaction, int32_t keptId) const;
    void Renumber(TFbTransaction& transaction, int32_t skippedId) const;

    TFbDatabase* FDatabase;
    int32_t FWindowId;
    int32_t FUserId;
};

// The items of the filter menu: at most 13 filters; with a 14th, "Więcej ..." follows them.
struct TFilterMenuPlan {
    QList<TSavedFilter> Items;
    bool More = false;
};
inline constexpr int FilterMenuSize = 13;
TFilterMenuPlan PlanFilterMenu(const QList<TSavedFilter>& filters);

// The filter applied automatically: at start the first with the user's run-for-me flag, else the first
// for everybody; when switching off only those that may not be switched off. Null for none.
const TSavedFilter* AutomaticFilter(const QList<TSavedFilter>& filters, bool atStart);
