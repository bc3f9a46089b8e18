/*
 * Carries settings between the saver's properties and the list window that is being saved or
 * restored. Each accessor finds the window through Lista(); when there is none, a getter returns a
 * fixed default and a setter does nothing. Values live in the window, its actions, its grid or the
 * advanced grid's manager, so nothing is cached here and a setter takes effect on the window at
 * once.
 */
#include "windows/browse/propSaverFBP.h"

#include "controls/grids/KrDBGrid.h"
#include "database/vhQuery.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/grids/vhCxGridWindowMenager.h"

#include <QAction>

// Gives null when SavedClass is unset or is some other kind of window, which is why the accessors
// test it before use.
TfRE_formaBazyProsta* TpropSaverFBP::Lista() const { return qobject_cast<TfRE_formaBazyProsta*>(SavedClass); }

namespace {

// A bar switched off in the settings is hidden by running its action once, as the user would.
void UstawPasek(QAction* AAction, bool Value)
{
    // Works one way only: true never brings a hidden bar back. The isChecked() test matters
    // because trigger() flips a checkable action, so running it on a bar already off would switch
    // it on.
    if (!Value && AAction->isChecked())
        AAction->trigger();
}

} // namespace

// Without a list the bar counts as shown, the same as for the status bar in WidStan.
bool TpropSaverFBP::WidIkon() const { return Lista() == nullptr || Lista()->AW_IkonyVisible->isChecked(); }

void TpropSaverFBP::SetWidIkon(bool Value)
{
    if (Lista() != nullptr)
        UstawPasek(Lista()->AW_IkonyVisible, Value);
}

bool TpropSaverFBP::WidPodsumowanie() const { return Lista() != nullptr && Lista()->AW_PokazPodsumowanie->isChecked(); }

// Unlike the two bars above and below, this one is set in both directions. setChecked() signals a
// change of state but does not emit triggered().
void TpropSaverFBP::SetWidPodsumowanie(bool Value)
{
    if (Lista() != nullptr)
        Lista()->AW_PokazPodsumowanie->setChecked(Value);
}

bool TpropSaverFBP::WidStan() const { return Lista() == nullptr || Lista()->AW_PasekStanu->isChecked(); }

void TpropSaverFBP::SetWidStan(bool Value)
{
    if (Lista() != nullptr)
        UstawPasek(Lista()->AW_PasekStanu, Value);
}

QString TpropSaverFBP::DBGmainCol() const { return Lista() != nullptr ? Lista()->DBGrid()->ColumnsStr() : QString(); }

// Columns travel as one string that the grid itself writes and reads, so its format is the grid's
// concern.
void TpropSaverFBP::SetDBGmainCol(const QString& Value)
{
    if (Lista() != nullptr)
        Lista()->DBGrid()->SetColumnsStr(Value);
}

// The order is read from the main query, not from the grid, and only if the grid shows a TvhQuery;
// otherwise the saved text is empty.
QString TpropSaverFBP::DBGmainSort() const
{
    return Lista() != nullptr && TfRE_formaBazyProsta::SaveDBGridSortPossible(Lista()->DBGrid())
               ? Lista()->QueryMain()->SqlOrderBy()
               : QString();
}

// Goes the other way from the getter: the text is left in the grid's SortStr and the query is not
// touched here. The check is also looser, asking for the grid type but not for a query behind it.
void TpropSaverFBP::SetDBGmainSort(const QString& Value)
{
    if (Lista() != nullptr && TfRE_formaBazyProsta::LoadDBGridSortPossible(Lista()->DBGrid()))
        Lista()->DBGrid()->SortStr = Value;
}

QString TpropSaverFBP::DBGmainSortType() const
{
    return Lista() != nullptr && TfRE_formaBazyProsta::SaveDBGridSortPossible(Lista()->DBGrid())
               ? Lista()->QueryMain()->SqlOrderType()
               : QString();
}

// Completes SetDBGmainSort under the same check, so the order and its type are either both taken
// or both ignored.
void TpropSaverFBP::SetDBGmainSortType(const QString& Value)
{
    if (Lista() != nullptr && TfRE_formaBazyProsta::LoadDBGridSortPossible(Lista()->DBGrid()))
        Lista()->DBGrid()->SortTypeStr = Value;
}

// The default is 1 here, not 0 or the -1 used by the column choices further down.
int TpropSaverFBP::DBGmainFindColNo() const { return Lista() != nullptr ? Lista()->DBGrid()->FingerSearchColNo : 1; }

void TpropSaverFBP::SetDBGmainFindColNo(int Value)
{
    if (Lista() != nullptr)
        Lista()->DBGrid()->FingerSearchColNo = Value;
}

bool TpropSaverFBP::FilterAll() const { return Lista() != nullptr && Lista()->FWszystkiKolumnyWFiltrze; }

void TpropSaverFBP::SetFilterAll(bool Value)
{
    if (Lista() != nullptr)
        Lista()->FWszystkiKolumnyWFiltrze = Value;
}

// Of the three RB_ switches this is the one that is on by default; RB_Group and RB_Zaznacz are
// off.
bool TpropSaverFBP::RB_Licz() const { return Lista() == nullptr || Lista()->FRB_Licz; }

void TpropSaverFBP::SetRB_Licz(bool Value)
{
    if (Lista() != nullptr)
        Lista()->FRB_Licz = Value;
}

bool TpropSaverFBP::RB_Group() const { return Lista() != nullptr && Lista()->FRB_Group; }

void TpropSaverFBP::SetRB_Group(bool Value)
{
    if (Lista() != nullptr)
        Lista()->FRB_Group = Value;
}

bool TpropSaverFBP::RB_Zaznacz() const { return Lista() != nullptr && Lista()->FRB_Zaznacz; }

void TpropSaverFBP::SetRB_Zaznacz(bool Value)
{
    if (Lista() != nullptr)
        Lista()->FRB_Zaznacz = Value;
}

// The default is 0, whereas the CB_ column and sort numbers fall back to -1.
int TpropSaverFBP::CB_Oper() const { return Lista() != nullptr ? Lista()->FCB_Oper : 0; }

void TpropSaverFBP::SetCB_Oper(int Value)
{
    if (Lista() != nullptr)
        Lista()->FCB_Oper = Value;
}

int TpropSaverFBP::CB_KolOper() const { return Lista() != nullptr ? Lista()->FCB_KolOper : -1; }

// Stored as given, with no check against the number of columns.
void TpropSaverFBP::SetCB_KolOper(int Value)
{
    if (Lista() != nullptr)
        Lista()->FCB_KolOper = Value;
}

int TpropSaverFBP::CB_KolOper2() const { return Lista() != nullptr ? Lista()->FCB_KolOper2 : -1; }

void TpropSaverFBP::SetCB_KolOper2(int Value)
{
    if (Lista() != nullptr)
        Lista()->FCB_KolOper2 = Value;
}

int TpropSaverFBP::CB_KolGrup() const { return Lista() != nullptr ? Lista()->FCB_KolGrup : -1; }

void TpropSaverFBP::SetCB_KolGrup(int Value)
{
    if (Lista() != nullptr)
        Lista()->FCB_KolGrup = Value;
}

int TpropSaverFBP::CB_Sort() const { return Lista() != nullptr ? Lista()->FCB_Sort : -1; }

void TpropSaverFBP::SetCB_Sort(int Value)
{
    if (Lista() != nullptr)
        Lista()->FCB_Sort = Value;
}

QString TpropSaverFBP::DBcxGridMainPropSaverParams() const
{
    return Lista() != nullptr ? Lista()->CxGridWinMgr()->GetDBcxGridMainPropSaverParams() : QString();
}

// The manager's parameter object is changed in place: it parses the string that the getter's
// counterpart produced.
void TpropSaverFBP::SetDBcxGridMainPropSaverParams(const QString& Value)
{
    if (Lista() != nullptr)
        Lista()->CxGridWinMgr()->DBcxGridMainPropSaverParams().SetAsString(Value);
}

bool TpropSaverFBP::ShowDBcxGridMainOnActivate() const
{
    return Lista() != nullptr && Lista()->CxGridWinMgr()->ShowDBcxGridMainOnActivate();
}

// Only the flag is stored through the manager; the method itself opens no grid.
void TpropSaverFBP::SetShowDBcxGridMainOnActivate(bool Value)
{
    if (Lista() != nullptr)
        Lista()->CxGridWinMgr()->SetShowDBcxGridMainOnActivate(Value);
}

bool TpropSaverFBP::JestFilterWhereStrInny() const { return Lista() != nullptr && Lista()->FJestFilterWhereStrInny; }

void TpropSaverFBP::SetJestFilterWhereStrInny(bool Value)
{
    if (Lista() != nullptr)
        Lista()->FJestFilterWhereStrInny = Value;
}
