#pragma once

#include <QString>

class TPrintParamList;

// The output files of the file-writing canvases.
namespace PlikWydruku {

// Reserves a free name for aNazwa in the settings' output folder (the user's own, made when missing): the
// name itself or the next one numbered "_1", "_2" ... before the extension, created empty for the user alone;
// a file that is there is never replaced. When none can be created the message "Nie można utworzyć pliku: ^" +
// the path and the cause is shown and the printout stops silently. The path found is recorded as the printout's generated file.
QString Zarezerwuj(TPrintParamList* aParamList, const QString& aNazwa);

} // namespace PlikWydruku
