#pragma once

#include <QString>
#include <functional>

// What follows the open company in the layers above (the attached-documents store): told after a company
// was set, with its identifier, and before its connection closes. Filled by the program.
extern std::function<void(const QString& AIdent)> PoUstawieniuFirmyHandler;
extern std::function<void()> PrzedRozlaczeniemFirmyHandler;
