/*
 * A list of pixmaps that emits Changed after each edit; Replace ignores an index outside the list
 * and emits nothing.
 */
#include "controls/images/vhPngImageList.h"

int TvhPngImageList::Add(const QPixmap& image)
{
    FImages.append(image);
    emit Changed();
    return Count() - 1;
}

void TvhPngImageList::Replace(int index, const QPixmap& image)
{
    if (index < 0 || index >= Count())
        return;
    FImages[index] = image;
    emit Changed();
}

void TvhPngImageList::Clear()
{
    FImages.clear();
    emit Changed();
}
