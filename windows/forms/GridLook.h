#pragma once

class QWidget;

// The user's grid look (colours, fonts with their colours, drawing style, mark picture) for the data grids of a
// window.
namespace GridLook {

void Apply(QWidget& owner);
// The edit windows' look: data grids take the table and fixed colours and the colours of the grid and title
// fonts, string grids the table colour and the grid font's colour, both the drawing style; the fonts themselves
// stay.
void ApplyToEditWindow(QWidget& owner);
// The first-version edit windows give their own grid type the whole grid and title fonts and both colours.
void ApplyToKrGrids(QWidget& owner);

} // namespace GridLook
