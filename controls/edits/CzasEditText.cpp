/*
 * Recognises keypad plus and minus as step keys; the same characters on the main keys remain
 * ordinary typing.
 */
#include "controls/edits/CzasEditText.h"

#include <QKeyEvent>

namespace CzasEditText {

int StepDirection(const QKeyEvent& event)
{
    if (!(event.modifiers() & Qt::KeypadModifier))
        return 0;
    if (event.key() == Qt::Key_Plus)
        return 1;
    if (event.key() == Qt::Key_Minus)
        return -1;
    return 0;
}

} // namespace CzasEditText
