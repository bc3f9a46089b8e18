#include "windows/forms/GridLook.h"

#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"

#include <QHeaderView>
#include <QTableView>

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

} // namespace GridLook
