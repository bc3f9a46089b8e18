/*
 * Builds the menus of a title, a footer cell, a group footer cell and the group-by box. Each call
 * makes a new menu, so ticks and enabled states are those of the grid at that moment and a menu
 * kept for later would show stale ones. The items change nothing themselves: their handlers hold
 * the grid's pointer and, where needed, a column index, and call the grid's own methods through
 * OnChosen. The builders return a menu the caller owns, while Popup takes that ownership over and
 * leaves the menu to delete itself.
 */
#include "controls/grids/vhCxGridBuiltInMenus.h"

#include "controls/grids/vhCxGrid.h"
#include "foundation/messages/WykonajPokazujacBlad.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

// A chosen item's failure (a sort or a grouping that reads the data again) is shown where its work ends.
template <typename Handler>
void OnChosen(QAction* action, QMenu& menu, Handler handler)
{
    // The menu is the connection's context, so the handler can't run once the menu is gone. The
    // handler is copied in, because the caller's lambda is a temporary that ends long before a
    // click.
    QObject::connect(action, &QAction::triggered, &menu, [handler] { WykonajPokazujacBlad(handler); });
}

struct TKindItem {
    TcxSummaryKind Kind;
    const char16_t* Caption;
};

// The table's order is the order of the items. skNone has its own entry, which is how a summary is
// taken off; a kind left out here would open the menu with nothing ticked.
constexpr TKindItem KindItems[] = {{skNone, u"Brak"},     {skSum, u"Suma"},    {skMin, u"Minimum"},
                                   {skMax, u"Maksimum"}, {skCount, u"Ilość"}, {skAverage, u"Średnia"}};

// One exclusive item per summary kind, the column's own ticked; choosing one hands it to apply.
template <typename Apply>
void AddKindItems(QMenu& menu, TcxSummaryKind current, Apply apply)
{
    // A QActionGroup is exclusive by default, so ticking "Suma" unticks "Minimum". Choosing the
    // item already ticked still triggers it, and apply then gets the same kind again.
    auto* group = new QActionGroup(&menu);
    for (const TKindItem& item : KindItems) {
        QAction* action = menu.addAction(QString::fromUtf16(item.Caption));
        action->setCheckable(true);
        action->setChecked(item.Kind == current);
        group->addAction(action);
        const TcxSummaryKind kind = item.Kind;
        OnChosen(action, menu, [apply, kind] { apply(kind); });
    }
}

// The menu owns the returned action; callers may use the pointer only while the menu lives.
QAction* AddItem(QMenu& menu, const QString& caption, bool checkable = false, bool checked = false)
{
    QAction* action = menu.addAction(caption);
    action->setCheckable(checkable);
    action->setChecked(checked);
    return action;
}

} // namespace

TvhCxGridBuiltInMenus::TvhCxGridBuiltInMenus(TvhCxGrid& AGrid) : QObject(&AGrid), FGrid(AGrid) {}

// The column is an index into Columns() and isn't checked here, so it must be in range. The
// handlers capture that index and not the reference c, which serves only while the menu is built.
std::unique_ptr<QMenu> TvhCxGridBuiltInMenus::HeaderMenu(int column) const
{
    auto menu = std::make_unique<QMenu>();
    TvhCxGrid* grid = &FGrid;
    const TvhCxGridColumn& c = FGrid.Columns()[column];
    using enum TcxSortOrder;
    // The two sort items are ticked from SortOrder and stand in no exclusive group: with soNone
    // neither is ticked. Choosing a ticked one sorts that way again; only the clearing item passes
    // soNone.
    OnChosen(AddItem(*menu, QStringLiteral("Sortuj rosnąco"), true, c.SortOrder == soAscending), *menu,
             [grid, column] { grid->SortByColumn(column, soAscending); });
    OnChosen(AddItem(*menu, QStringLiteral("Sortuj malejąco"), true, c.SortOrder == soDescending), *menu,
             [grid, column] { grid->SortByColumn(column, soDescending); });
    QAction* clear = AddItem(*menu, QStringLiteral("Usuń sortowanie"));
    clear->setEnabled(c.SortOrder != soNone);
    OnChosen(clear, *menu, [grid, column] { grid->SortByColumn(column, soNone); });
    menu->addSeparator();
    // A negative GroupIndex means the column isn't grouped. The new place is counted when the item
    // is chosen: with two columns grouped at places 0 and 1, this one goes to 2, the innermost
    // level.
    if (c.GroupIndex < 0)
        OnChosen(AddItem(*menu, QStringLiteral("Grupuj według tej kolumny")), *menu,
                 [grid, column] { grid->GroupByColumn(column, grid->GroupedColumnCount()); });
    else
        OnChosen(AddItem(*menu, QStringLiteral("Usuń z grupowania")), *menu,
                 [grid, column] { grid->UngroupColumn(column); });
    OnChosen(AddItem(*menu, QStringLiteral("Pole grupowania"), true, FGrid.GroupByBox()), *menu,
             [grid] { grid->SetGroupByBox(!grid->GroupByBox()); });
    OnChosen(AddItem(*menu, QStringLiteral("Podsumowanie ogólne"), true, FGrid.Footer()), *menu,
             [grid] { grid->SetFooter(!grid->Footer()); });
    menu->addSeparator();
    OnChosen(AddItem(*menu, QStringLiteral("Dopasuj szerokość")), *menu,
             [grid, column] { grid->BestFitColumn(column); });
    return menu;
}

std::unique_ptr<QMenu> TvhCxGridBuiltInMenus::FooterMenu(int column) const
{
    auto menu = std::make_unique<QMenu>();
    TvhCxGrid* grid = &FGrid;
    AddKindItems(*menu, FGrid.Columns()[column].FooterKind,
                 [grid, column](TcxSummaryKind kind) { grid->SetColumnFooterKind(column, kind); });
    return menu;
}

std::unique_ptr<QMenu> TvhCxGridBuiltInMenus::GroupFooterMenu(int column) const
{
    auto menu = std::make_unique<QMenu>();
    TvhCxGrid* grid = &FGrid;
    // Reads and sets GroupFooterKind, apart from FooterKind, so one column can show a sum in the
    // footer and an average under its groups.
    AddKindItems(*menu, FGrid.Columns()[column].GroupFooterKind,
                 [grid, column](TcxSummaryKind kind) { grid->SetColumnGroupFooterKind(column, kind); });
    return menu;
}

std::unique_ptr<QMenu> TvhCxGridBuiltInMenus::GroupByBoxMenu() const
{
    auto menu = std::make_unique<QMenu>();
    TvhCxGrid* grid = &FGrid;
    const bool grouped = FGrid.GroupedColumnCount() > 0;
    QAction* expand = AddItem(*menu, QStringLiteral("Rozwiń wszystko"));
    QAction* contract = AddItem(*menu, QStringLiteral("Zwiń wszystko"));
    QAction* clear = AddItem(*menu, QStringLiteral("Usuń grupowanie"));
    for (QAction* action : {expand, contract, clear})
        action->setEnabled(grouped);
    OnChosen(expand, *menu, [grid] { grid->OnExpandRows(); });
    OnChosen(contract, *menu, [grid] { grid->OnContractRows(); });
    OnChosen(clear, *menu, [grid] { grid->ClearGrouping(); });
    menu->addSeparator();
    OnChosen(AddItem(*menu, QStringLiteral("Ukryj pole grupowania")), *menu,
             [grid] { grid->SetGroupByBox(false); });
    return menu;
}

void TvhCxGridBuiltInMenus::Popup(std::unique_ptr<QMenu> AMenu, const QPoint& AGlobalPos)
{
    // popup() returns at once, without waiting for a choice, so a menu still held by the
    // unique_ptr would be destroyed as soon as it was shown.
    QMenu* menu = AMenu.release();
    // A chosen item hides the menu before it runs: the menu goes after that.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(AGlobalPos);
}
