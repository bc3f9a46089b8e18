#pragma once

#include <QStringList>

class QObject;
class TvhPngImageList;

namespace vhCxGridButtonImages {

// The names of the 24 x 24 button pictures, in their order in the list.
QStringList Names();
// A list holding the four pictures: the grid, collapse, expand and export.
TvhPngImageList* Create(QObject* AOwner);

} // namespace vhCxGridButtonImages
