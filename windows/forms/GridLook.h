#pragma once

class QWidget;

// The user's grid look (colours, fonts, drawing style, mark picture) for the data grids of a window.
namespace GridLook {

void Apply(QWidget& owner);

} // namespace GridLook
