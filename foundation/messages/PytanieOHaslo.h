#pragma once

#include <QString>
#include <functional>

// The password question of the message API. The window framework fills the hook with its value dialog
// masking every typed character; true when the user confirmed, the typed text in AValue.
using TPytanieOHaslo = std::function<bool(const QString& ALabel, QString& AValue, int AMaxLength)>;
extern TPytanieOHaslo PytanieOHasloHook;

// Asks for a password of at most AMaxLength characters. False without asking when no window can answer:
// the hook is empty, or an unattended hook (preset or automatic answers, an active redirect) stands in
// for the windows. A password is never made up here.
bool PytanieOHaslo(const QString& ALabel, QString& AValue, int AMaxLength);
