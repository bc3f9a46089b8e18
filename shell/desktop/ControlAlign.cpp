/*
 * Keeps the alignment as an integer in a dynamic property, so a plain QWidget can carry it without
 * a subclass of its own.
 */
#include "shell/desktop/ControlAlign.h"

#include <QVariant>
#include <QWidget>

namespace ControlAlign {

namespace {
constexpr char AlignProperty[] = "vhAlign";
}

TAlign GetAlign(const QWidget* control)
{
    const QVariant value = control->property(AlignProperty);
    return value.isValid() ? static_cast<TAlign>(value.toInt()) : TAlign::alNone;
}

void SetAlign(QWidget* control, TAlign align)
{
    control->setProperty(AlignProperty, static_cast<int>(align));
}

} // namespace ControlAlign
