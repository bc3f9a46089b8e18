#pragma once

#include <QKeySequence>
#include <cstdint>

// The stored shortcut of a saved filter: a 16-bit key code (Windows virtual-key number) with the shift
// state in its high bits (0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt); 0 for none.
namespace UserFilter {

uint16_t ShortCutFromKeys(const QKeySequence& keys);
QKeySequence KeysFromShortCut(uint16_t shortCut);

} // namespace UserFilter
