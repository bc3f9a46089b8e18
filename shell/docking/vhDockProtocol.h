#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QAction;
class QObject;

// The methods a docked window may publish, found by name on its class at run time. Each answers none
// when the window has no such method.
namespace DockProtocol {

std::optional<QAction*> ActionFromMenu(QObject* aForm);
std::optional<int32_t> LastId_Miejsce(QObject* aForm);
std::optional<bool> CanDock(QObject* aForm);
std::optional<int> GetLastCloseAction(QObject* aForm);
// False when the window has no SetLockSizing.
bool SetLockSizing(QObject* aForm, bool aValue);

} // namespace DockProtocol
