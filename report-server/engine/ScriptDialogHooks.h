#pragma once

#include <QString>

#include <functional>

class iTvhReport;

// The dialogs report scripts open in an interactive program. The report server installs none: its
// scripts get the unattended answers instead.
namespace ScriptDialogHooks {

// The report's filter dialog: true when the user confirmed the conditions or nothing needed asking.
extern std::function<bool(iTvhReport& report)> SearchExpressionRun;
// The one-line text question: Value is the starting text and, on OK, the answer cut to Capacity.
extern std::function<void(QString& Value, int Capacity, const QString& Prompt)> PodajTekstAsk;

} // namespace ScriptDialogHooks
