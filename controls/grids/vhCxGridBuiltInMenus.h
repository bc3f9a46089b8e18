#pragma once

#include <QObject>
#include <QPoint>
#include <memory>

class QMenu;
class TvhCxGrid;

// The grid's own menus under the right button: a title's menu (sort, group, the group-by box and the
// footer), a footer cell's and a group footer cell's menu (the summary kind) and the group-by box's menu.
class TvhCxGridBuiltInMenus : public QObject {
    Q_OBJECT

public:
    explicit TvhCxGridBuiltInMenus(TvhCxGrid& AGrid);

    // The menus as they stand for a column; the caller owns them.
    std::unique_ptr<QMenu> HeaderMenu(int column) const;
    std::unique_ptr<QMenu> FooterMenu(int column) const;
    std::unique_ptr<QMenu> GroupFooterMenu(int column) const;
    std::unique_ptr<QMenu> GroupByBoxMenu() const;

    // Shows a menu at a screen point; it goes once hidden.
    static void Popup(std::unique_ptr<QMenu> AMenu, const QPoint& AGlobalPos);

private:
    TvhCxGrid& FGrid;
};
