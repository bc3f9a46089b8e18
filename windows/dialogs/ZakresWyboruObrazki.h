#pragma once

#include <QList>
#include <QPixmap>

// The 24 x 24 pictures of the scope dialog's buttons, in button order: all rows (two blue ticks), the
// selected row (a hand on a document), the marked rows (a blue tick), the positions of an invoice, cancel.
namespace ZakresWyboruObrazki {

inline constexpr int Size = 24;

QList<QPixmap> PngIL();

} // namespace ZakresWyboruObrazki
