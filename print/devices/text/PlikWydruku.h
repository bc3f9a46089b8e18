#pragma once

#include <QString>

class TPrintParamList;

// The output files of the file-writing canvases.
namespace PlikWydruku {

// Reserves a free name for aNazwa in the settings' output folder (made when missing): the name itself or
// one numbered "_1" to "_26" before the extension. When none can be created the message
// "Nie można utworzyć pliku: ^" + name is shown and the printout stops silently. The path found is
// recorded as the printout's generated file.
QString Zarezerwuj(TPrintParamList* aParamList, const QString& aNazwa);

} // namespace PlikWydruku
