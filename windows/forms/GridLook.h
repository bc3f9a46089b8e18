#pragma once

class QWidget;

// The user's grid look (colours, fonts, drawing style, mark picture) for the data grids of a window.
namespace GridLook {

void Apply(QWidget& owner);
// The edit windows' look: data grids take the table and fixed colours, string grids the table colour, both
// the drawing style; the fonts stay, the stored fonts carry no colour of their own.
void ApplyToEditWindow(QWidget& owner);
// The first-version edit windows give their own grid type the whole grid and title fonts and both colours.
void ApplyToKrGrids(QWidget& owner);

} // namespace GridLook
