#pragma once

class QWidget;

// The side of its parent a control keeps itself to. Qt widgets carry no such setting, so the desktop keeps
// it on the widget; layouts that honour it read it from there.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

namespace ControlAlign {

// alNone for a control that was never aligned.
TAlign GetAlign(const QWidget* control);
void SetAlign(QWidget* control, TAlign align);

} // namespace ControlAlign
