#include "windows/forms/GridLook.h"

#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"

#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

namespace GridLook {

void Apply(QWidget& owner)
{
    if (!zg_InterfaceProp)
        return;
    const TInterfaceProperties& look = *zg_InterfaceProp;
    const QColor colour = Global::ColorToQColor(look.KolorTabel);
    for (QTableView* grid : owner.findChildren<QTableView*>()) {
        if (qobject_cast<TDataSetTableModel*>(grid->model()) == nullptr)
            continue;
        QPalette palette = grid->palette();
        palette.setColor(QPalette::Base, colour);
        grid->setPalette(palette);
        grid->setFont(look.GridFont);
        for (QHeaderView* header : {grid->horizontalHeader(), grid->verticalHeader()}) {
            QPalette fixed = header->palette();
            fixed.setColor(QPalette::Button, colour);
            fixed.setColor(QPalette::Window, colour);
            header->setPalette(fixed);
        }
        grid->horizontalHeader()->setFont(look.GridTitleFont);
        // Read by the grid's drawing: the header style and whether the row mark is the dark picture.
        grid->setProperty("DrawingStyle", static_cast<int>(look.GridDrawingStyle));
        grid->setProperty("MarkBitmapDarkStyle", look.MarkBitmapDarkStyle);
        if (auto* krGrid = qobject_cast<TKrDBGrid*>(grid))
            krGrid->MarkBitmapDarkStyle = look.MarkBitmapDarkStyle;
        grid->viewport()->update();
    }
}

namespace {

void SetBase(QTableView& grid, const QColor& colour)
{
    QPalette palette = grid.palette();
    palette.setColor(QPalette::Base, colour);
    grid.setPalette(palette);
}

void SetFixed(QTableView& grid, const QColor& colour)
{
    for (QHeaderView* header : {grid.horizontalHeader(), grid.verticalHeader()}) {
        QPalette fixed = header->palette();
        fixed.setColor(QPalette::Button, colour);
        fixed.setColor(QPalette::Window, colour);
        header->setPalette(fixed);
    }
}

} // namespace

void ApplyToEditWindow(QWidget& owner)
{
    if (!zg_InterfaceProp)
        return;
    const TInterfaceProperties& look = *zg_InterfaceProp;
    const QColor colour = Global::ColorToQColor(look.KolorTabel);
    for (QTableView* grid : owner.findChildren<QTableView*>()) {
        const bool dataGrid = qobject_cast<TDataSetTableModel*>(grid->model()) != nullptr;
        if (!dataGrid && qobject_cast<QTableWidget*>(grid) == nullptr)
            continue;
        SetBase(*grid, colour);
        if (dataGrid)
            SetFixed(*grid, Global::ColorToQColor(look.FixedKolorTabel));
        grid->setProperty("DrawingStyle", static_cast<int>(look.GridDrawingStyle));
        grid->viewport()->update();
    }
}

void ApplyToKrGrids(QWidget& owner)
{
    if (!zg_InterfaceProp)
        return;
    const TInterfaceProperties& look = *zg_InterfaceProp;
    for (TKrDBGrid* grid : owner.findChildren<TKrDBGrid*>()) {
        grid->setFont(look.GridFont);
        grid->horizontalHeader()->setFont(look.GridTitleFont);
        SetBase(*grid, Global::ColorToQColor(look.KolorTabel));
        SetFixed(*grid, Global::ColorToQColor(look.FixedKolorTabel));
    }
}

} // namespace GridLook
