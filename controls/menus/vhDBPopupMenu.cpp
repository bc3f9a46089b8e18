/*
 * Builds a popup menu of data-set commands and keeps its items enabled to match the state of the
 * linked data set. The data link reports changes to the menu, which recomputes the row-dependent
 * or the edit-dependent items; RefreshItems does both. A chosen item goes through ItemClick, which
 * runs the command between the BeforeAction and AfterAction handlers. FPopupItems decides which
 * items are shown and FDisabledItems which ones a refresh keeps disabled; BuildItems must fill
 * FItems before any refresh.
 */
#include "controls/menus/vhDBPopupMenu.h"

#include "foundation/messages/WykonajPokazujacBlad.h"
#include "platform/data/DataSet.h"

#include <QAction>
#include <QKeySequence>

namespace {

struct TItemInfo {
    const char16_t* Caption;
    const char* ShortCut;
};

// Indexed by TPopupItem, so the rows must keep the enum's order: row 7, "Usuń" with F8, is
// piDelete.
constexpr std::array<TItemInfo, PopupItemCount> ItemInfo{{
    {u"Pierwszy", ""},
    {u"Poprzedni", ""},
    {u"Następny", ""},
    {u"Ostatni", ""},
    {u"Pokaż", "F2"},
    {u"Dodaj", "F3"},
    {u"Kopiuj", "Ctrl+F3"},
    {u"Usuń", "F8"},
    {u"Popraw", "F5"},
    {u"Zapisz zmiany", "Ctrl+Z"},
    {u"Anuluj zmiany", "Ctrl+A"},
    {u"Odswież", ""},
    {u"Przesuń w górę", "Ctrl+G"},
    {u"Przesuń w dół", "Ctrl+D"},
}};

const char* const TagProperty = "Tag";

} // namespace

void TvhDBPopupMenuDataLink::ActiveChanged() { FMenu->RefreshItems(); }
void TvhDBPopupMenuDataLink::DataSetChanged() { FMenu->RefreshDataPart(); }
void TvhDBPopupMenuDataLink::EditingChanged() { FMenu->RefreshEditingPart(); }

TvhDBPopupMenu::TvhDBPopupMenu(QWidget* parent)
    : QMenu(parent), FDataLink(std::make_unique<TvhDBPopupMenuDataLink>(this))
{
    BuildItems();
    RefreshItems();
}

TvhDBPopupMenu::~TvhDBPopupMenu()
{
    // Dropping the link first keeps its notifications from reaching a menu whose other members are
    // being destroyed.
    FDataLink.reset();
}

// An action without the property reads as 0, so a form's item survives BuildItems only once it is
// tagged 100 or more.
int TvhDBPopupMenu::ItemTag(const QAction* action) { return action->property(TagProperty).toInt(); }

void TvhDBPopupMenu::SetItemTag(QAction* action, int tag) { action->setProperty(TagProperty, tag); }

void TvhDBPopupMenu::BuildItems()
{
    // Form items are set aside and put back after the built-in ones; separators and the other
    // items go. Only actions the menu owns are deleted, as others may still be in use elsewhere.
    // actions() returns a copy, so removing inside the loop does not disturb it.
    QList<QAction*> kept;
    for (QAction* action : actions()) {
        if (!action->isSeparator() && ItemTag(action) >= FormItemTag) {
            kept << action;
            removeAction(action);
        } else {
            removeAction(action);
            if (action->parent() == this)
                delete action;
        }
    }
    for (int i = 0; i < PopupItemCount; ++i) {
        QAction* action = addAction(QString::fromUtf16(ItemInfo.at(i).Caption));
        SetItemTag(action, i);
        action->setShortcut(QKeySequence(QString::fromLatin1(ItemInfo.at(i).ShortCut)));
        // A refused post or delete (a constraint, a lost connection) is shown here, never thrown through Qt.
        connect(action, &QAction::triggered, this,
                [this, i] { WykonajPokazujacBlad([this, i] { ItemClick(TPopupItem(i)); }); });
        FItems.at(i) = action;
        if (i == piLast || i == piCancel)
            addSeparator();
    }
    addActions(kept);
    ApplyPopupItems();
}

void TvhDBPopupMenu::ApplyPopupItems()
{
    // Bit i stands for item i: the default set has bits 5, 7, 8, 9 and 10, which shows insert,
    // delete, edit, post and cancel.
    for (int i = 0; i < PopupItemCount; ++i) {
        const bool in = (FPopupItems & (1u << i)) != 0;
        FItems.at(i)->setVisible(in);
        FItems.at(i)->setEnabled(in);
    }
}

void TvhDBPopupMenu::SetDataSource(TDataSource* source)
{
    FDataLink->SetDataSource(source);
    // Without this, the destruction of a former source would still clear the link to the new one.
    disconnect(FSourceDestroyed);
    if (source != nullptr)
        FSourceDestroyed = connect(source, &QObject::destroyed, this, [this] { FDataLink->SetDataSource(nullptr); });
    RefreshItems();
}

void TvhDBPopupMenu::SetPopupItems(TPopupSet value)
{
    FPopupItems = value;
    ApplyPopupItems();
}

void TvhDBPopupMenu::SetEnabled(bool value)
{
    FEnabled = value;
    RefreshItems();
}

// Answers true when the check is off or there is no data set. The flag is read at each refresh, so
// a new value shows from the next one.
bool TvhDBPopupMenu::CanModify() const
{
    const TDataSet* dataSet = FDataLink->DataSet();
    return !FCheckDataSetCanModify || dataSet == nullptr || dataSet->CanModify();
}

void TvhDBPopupMenu::DisableAll()
{
    for (QAction* action : FItems)
        action->setEnabled(false);
}

// Bof and Eof are both true on an empty set, which turns off all four items; with only Bof true,
// First and Prior go off while Next and Last may stay on.
void TvhDBPopupMenu::SetNavigation(bool extraCondition)
{
    const TDataSet* dataSet = FDataLink->DataSet();
    const bool active = FDataLink->Active() && dataSet != nullptr;
    const bool bof = active && dataSet->Bof();
    const bool eof = active && dataSet->Eof();
    const bool base = FEnabled && active && extraCondition;
    FItems.at(piFirst)->setEnabled(Allowed(piFirst) && base && !bof);
    FItems.at(piPrior)->setEnabled(Allowed(piPrior) && base && !bof);
    FItems.at(piNext)->setEnabled(Allowed(piNext) && base && !eof);
    FItems.at(piLast)->setEnabled(Allowed(piLast) && base && !eof);
}

void TvhDBPopupMenu::RefreshItems()
{
    if (!FDataLink->Active()) {
        DisableAll();
        return;
    }
    // The editing part runs last because both parts set the navigation items, and its rule, no
    // moving while editing, must win here.
    RefreshDataPart();
    RefreshEditingPart();
}

void TvhDBPopupMenu::RefreshDataPart()
{
    const TDataSet* dataSet = FDataLink->DataSet();
    if (!FDataLink->Active() || dataSet == nullptr) {
        DisableAll();
        return;
    }
    SetNavigation(true);
    const bool editing = FDataLink->Editing();
    const bool empty = dataSet->Bof() && dataSet->Eof();
    // Showing a row does not depend on FEnabled or CanModify, unlike the items below.
    FItems.at(piPokaz)->setEnabled(Allowed(piPokaz) && !empty && !editing);
    const bool rows = FEnabled && CanModify() && !empty && !editing;
    for (TPopupItem item : {piDelete, piEdit, piKopiuj, piUp, piDown})
        FItems.at(item)->setEnabled(Allowed(item) && rows);
}

void TvhDBPopupMenu::RefreshEditingPart()
{
    const TDataSet* dataSet = FDataLink->DataSet();
    if (!FDataLink->Active() || dataSet == nullptr) {
        DisableAll();
        return;
    }
    // While editing, only Post and Cancel can be on. Outside editing those two are off, and Insert
    // and Refresh, unlike the row commands, also work on an empty set.
    const bool editing = FDataLink->Editing();
    const bool empty = dataSet->Bof() && dataSet->Eof();
    const bool m = FEnabled && CanModify();
    SetNavigation(!editing);
    FItems.at(piInsert)->setEnabled(Allowed(piInsert) && m && !editing);
    for (TPopupItem item : {piKopiuj, piEdit, piDelete, piUp, piDown})
        FItems.at(item)->setEnabled(Allowed(item) && m && !editing && !empty);
    FItems.at(piPokaz)->setEnabled(Allowed(piPokaz) && !editing && !empty);
    FItems.at(piPost)->setEnabled(Allowed(piPost) && m && editing);
    FItems.at(piCancel)->setEnabled(Allowed(piCancel) && m && editing);
    FItems.at(piRefresh)->setEnabled(Allowed(piRefresh) && m && !editing);
}

void TvhDBPopupMenu::FocusAfter(QWidget* control)
{
    if (control != nullptr && control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus(Qt::OtherFocusReason);
}

void TvhDBPopupMenu::ItemClick(TPopupItem item)
{
    QAction* action = FItems.at(item);
    TDataSource* source = FDataLink->DataSource();
    if (!action->isEnabled() || !action->isVisible() || source == nullptr || source->State() == dsInactive)
        return;
    // The source and its data set are used after this handler, so it must leave them alive.
    if (BeforeAction)
        BeforeAction(this, item);
    TDataSet& dataSet = *source->DataSet();
    switch (item) {
    case piFirst: dataSet.First(); break;
    case piPrior: dataSet.Prior(); break;
    case piNext: dataSet.Next(); break;
    case piLast: dataSet.Last(); break;
    case piInsert:
        dataSet.Insert();
        FocusAfter(FFocusControlInsert);
        break;
    case piDelete: dataSet.Delete(); break;
    case piEdit:
        dataSet.Edit();
        FocusAfter(FFocusControlEdit);
        break;
    case piPost:
        dataSet.Post();
        FocusAfter(FFocusControlPost);
        break;
    case piCancel:
        dataSet.Cancel();
        FocusAfter(FFocusControlPost);
        break;
    case piRefresh: dataSet.Refresh(); break;
    // These have no data-set call here; their work is left to the two handlers.
    case piPokaz:
    case piKopiuj:
    case piUp:
    case piDown: break;
    }
    // Skipped when the data-set call throws; the error goes to the caller, which for a menu click
    // is WykonajPokazujacBlad.
    if (AfterAction)
        AfterAction(this, item);
}
