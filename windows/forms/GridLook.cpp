/*
 * Pushes the user's look settings from the global zg_InterfaceProp into the grids that exist under
 * a window at the time of the call. Each public function walks the owner's descendants, picks the
 * grids it is meant for and hands them to the small palette setters. The setters copy the widget's
 * current palette, change their own roles and write it back, so they can run one after another
 * without undoing each other. While the global settings are null, nothing is changed.
 */
#include "windows/forms/GridLook.h"

#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"

#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

namespace GridLook {

namespace {

void SetBase(QTableView& grid, const QColor& colour)
{
    QPalette palette = grid.palette();
    palette.setColor(QPalette::Base, colour);
    grid.setPalette(palette);
}

void SetFixed(QTableView& grid, const QColor& colour)
{
    // Button and Window are both background roles, so setting both gives the header one colour
    // whichever of them a style paints from.
    for (QHeaderView* header : {grid.horizontalHeader(), grid.verticalHeader()}) {
        QPalette fixed = header->palette();
        fixed.setColor(QPalette::Button, colour);
        fixed.setColor(QPalette::Window, colour);
        header->setPalette(fixed);
    }
}

// The cells' text in the colour of the grid font.
void SetTextColour(QTableView& grid, Global::TColor colour)
{
    QPalette palette = grid.palette();
    palette.setColor(QPalette::Text, Global::ColorToQColor(colour));
    grid.setPalette(palette);
}

// The titles in the colour of the title font: the maker's grid draws them in its own window text, a plain
// header in its button text.
void SetTitleColour(QTableView& grid, Global::TColor colour)
{
    const QColor titles = Global::ColorToQColor(colour);
    QPalette palette = grid.palette();
    palette.setColor(QPalette::WindowText, titles);
    grid.setPalette(palette);
    QHeaderView* header = grid.horizontalHeader();
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::ButtonText, titles);
    header->setPalette(headerPalette);
}

} // namespace

// Touches only grids over a TDataSetTableModel; a null or foreign model fails the cast and the
// grid is skipped. KolorTabel goes to both the cells and the headers here, unlike in the two
// functions below.
void Apply(QWidget& owner)
{
    if (!zg_InterfaceProp)
        return;
    const TInterfaceProperties& look = *zg_InterfaceProp;
    const QColor colour = Global::ColorToQColor(look.KolorTabel);
    for (QTableView* grid : owner.findChildren<QTableView*>()) {
        if (qobject_cast<TDataSetTableModel*>(grid->model()) == nullptr)
            continue;
        SetBase(*grid, colour);
        grid->setFont(look.GridFont);
        // A QFont carries no colour, so the colour held with the font setting has to go through
        // the palette.
        SetTextColour(*grid, look.GridFont.Color);
        SetFixed(*grid, colour);
        grid->horizontalHeader()->setFont(look.GridTitleFont);
        SetTitleColour(*grid, look.GridTitleFont.Color);
        // Read by the grid's drawing: the header style and whether the row mark is the dark picture.
        grid->setProperty("DrawingStyle", static_cast<int>(look.GridDrawingStyle));
        grid->setProperty("MarkBitmapDarkStyle", look.MarkBitmapDarkStyle);
        if (auto* krGrid = qobject_cast<TKrDBGrid*>(grid))
            krGrid->MarkBitmapDarkStyle = look.MarkBitmapDarkStyle;
        grid->viewport()->update();
    }
}

void ApplyToEditWindow(QWidget& owner)
{
    if (!zg_InterfaceProp)
        return;
    const TInterfaceProperties& look = *zg_InterfaceProp;
    const QColor colour = Global::ColorToQColor(look.KolorTabel);
    for (QTableView* grid : owner.findChildren<QTableView*>()) {
        const bool dataGrid = qobject_cast<TDataSetTableModel*>(grid->model()) != nullptr;
        // A string grid is recognised as a QTableWidget, which brings its own model and so fails
        // the test for a data grid.
        if (!dataGrid && qobject_cast<QTableWidget*>(grid) == nullptr)
            continue;
        SetBase(*grid, colour);
        SetTextColour(*grid, look.GridFont.Color);
        if (dataGrid) {
            SetFixed(*grid, Global::ColorToQColor(look.FixedKolorTabel));
            SetTitleColour(*grid, look.GridTitleFont.Color);
        }
        grid->setProperty("DrawingStyle", static_cast<int>(look.GridDrawingStyle));
        grid->viewport()->update();
    }
}

// The grid's type alone decides here, so one without a model is styled too; the drawing style and
// mark picture are not set.
void ApplyToKrGrids(QWidget& owner)
{
    if (!zg_InterfaceProp)
        return;
    const TInterfaceProperties& look = *zg_InterfaceProp;
    for (TKrDBGrid* grid : owner.findChildren<TKrDBGrid*>()) {
        grid->setFont(look.GridFont);
        SetTextColour(*grid, look.GridFont.Color);
        grid->horizontalHeader()->setFont(look.GridTitleFont);
        SetTitleColour(*grid, look.GridTitleFont.Color);
        SetBase(*grid, Global::ColorToQColor(look.KolorTabel));
        SetFixed(*grid, Global::ColorToQColor(look.FixedKolorTabel));
    }
}

} // namespace GridLook
