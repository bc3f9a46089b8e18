#pragma once

#include <functional>

class QWidget;

// The form a control belongs to: a form (dialog) or window around it. A form placed inside another (a
// docked window) normally answers for the outer one; while NearestFormIsParent says so, it answers for its
// own controls. A form in an MDI sub-window is a form of its own either way.
namespace ParentForm {

// Filled by the docking: true while docking is on. Empty: the outermost form is the parent.
extern std::function<bool()> NearestFormIsParent;

// The control's parent form (the control itself when it is a form); null for null.
QWidget* Of(const QWidget* aControl);

} // namespace ParentForm
