/*
 * Climbs a control's parent chain to find the form it answers to, stopping at MDI sub-windows and
 * top-level windows.
 */
#include "foundation/forms/ParentForm.h"

#include <QDialog>
#include <QMdiSubWindow>

namespace ParentForm {

std::function<bool()> NearestFormIsParent;

QWidget* Of(const QWidget* aControl)
{
    const bool nearest = NearestFormIsParent && NearestFormIsParent();
    QWidget* form = nullptr;
    for (QWidget* widget = const_cast<QWidget*>(aControl); widget != nullptr; widget = widget->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(widget) != nullptr)
            break;
        if (widget->isWindow())
            return widget;
        if (qobject_cast<QDialog*>(widget) != nullptr) {
            // Overwritten at each dialog passed, so the outermost wins unless nearest ends the
            // climb.
            form = widget;
            if (nearest)
                break;
        }
    }
    return form;
}

} // namespace ParentForm
