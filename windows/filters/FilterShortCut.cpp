/*
 * Converts a key sequence to a 16-bit shortcut number and back. The low byte holds the key and
 * three high bits hold the modifiers. VirtualKey and QtKey are mirror images that share the
 * SpecialKeys table, so a key added there works in both directions. A key unknown to them gives 0,
 * which the public functions turn into "no shortcut".
 */
#include "windows/filters/FilterShortCut.h"

#include <array>
#include <utility>

namespace UserFilter {

namespace {

constexpr uint16_t ScShift = 0x2000;
constexpr uint16_t ScCtrl = 0x4000;
constexpr uint16_t ScAlt = 0x8000;
// Cuts off the modifier bits: 0x4053 & 0x00FF leaves 0x53, the letter S.
constexpr uint16_t KeyMask = 0x00FF;

// Keys whose virtual-key number differs from their Qt code.
constexpr std::array<std::pair<int, uint16_t>, 15> SpecialKeys{{{Qt::Key_Backspace, 0x08},
                                                                {Qt::Key_Tab, 0x09},
                                                                {Qt::Key_Return, 0x0D},
                                                                {Qt::Key_Escape, 0x1B},
                                                                {Qt::Key_Space, 0x20},
                                                                {Qt::Key_PageUp, 0x21},
                                                                {Qt::Key_PageDown, 0x22},
                                                                {Qt::Key_End, 0x23},
                                                                {Qt::Key_Home, 0x24},
                                                                {Qt::Key_Left, 0x25},
                                                                {Qt::Key_Up, 0x26},
                                                                {Qt::Key_Right, 0x27},
                                                                {Qt::Key_Down, 0x28},
                                                                {Qt::Key_Insert, 0x2D},
                                                                {Qt::Key_Delete, 0x2E}}};

uint16_t VirtualKey(int key)
{
    // Qt codes of capital letters and digits equal their ASCII codes, which are also the
    // virtual-key numbers.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return uint16_t(key);
    // Function keys are consecutive in both numberings: F5 is four past F1, so 0x70 + 4 gives
    // 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return uint16_t(0x70 + (key - Qt::Key_F1));
    for (const auto& [qtKey, vk] : SpecialKeys)
        if (qtKey == key)
            return vk;
    return 0;
}

int QtKey(uint16_t vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;
    // 0x87 is 0x70 + 23, that is F24, matching the upper limit in VirtualKey.
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    for (const auto& [qtKey, code] : SpecialKeys)
        if (code == vk)
            return qtKey;
    return 0;
}

} // namespace

uint16_t ShortCutFromKeys(const QKeySequence& keys)
{
    if (keys.isEmpty())
        return 0;
    // A sequence can hold several key combinations; just the first is stored.
    const QKeyCombination combination = keys[0];
    const uint16_t vk = VirtualKey(combination.key());
    // Without a known key the modifiers are dropped too, so no number with modifier bits alone is
    // produced.
    if (vk == 0)
        return 0;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    // Ctrl+Shift+F5 becomes 0x74 | 0x2000 | 0x4000 = 0x6074. Other modifiers, such as Meta, are
    // not kept.
    return uint16_t(vk | (modifiers & Qt::ShiftModifier ? ScShift : 0) | (modifiers & Qt::ControlModifier ? ScCtrl : 0)
                    | (modifiers & Qt::AltModifier ? ScAlt : 0));
}

QKeySequence KeysFromShortCut(uint16_t shortCut)
{
    const int key = QtKey(shortCut & KeyMask);
    // Modifier bits without a known key also give an empty sequence.
    if (key == 0)
        return {};
    Qt::KeyboardModifiers modifiers;
    if (shortCut & ScShift)
        modifiers |= Qt::ShiftModifier;
    if (shortCut & ScCtrl)
        modifiers |= Qt::ControlModifier;
    if (shortCut & ScAlt)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

} // namespace UserFilter
