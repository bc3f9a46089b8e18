#pragma once

class QMdiArea;

// Lays the area's shown windows out from its top left, each a caption's height lower and further right than the
// one before, the active one last and on top, so that every window's caption shows. Each keeps its size as far as
// the area's room goes; a series that would pass the area's middle starts again at the top left.
void UlozKaskadowo(QMdiArea& AArea);
