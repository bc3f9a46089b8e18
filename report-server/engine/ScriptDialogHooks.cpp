/*
 * Defines the two dialog hooks, which start empty until a program installs them.
 */
#include "report-server/engine/ScriptDialogHooks.h"

namespace ScriptDialogHooks {

std::function<bool(iTvhReport& report)> SearchExpressionRun;
std::function<void(QString& Value, int Capacity, const QString& Prompt)> PodajTekstAsk;

} // namespace ScriptDialogHooks
