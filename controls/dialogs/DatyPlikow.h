#pragma once

// Qt's own file dialog writes the files' dates and sizes in the system's locale, which on a machine set to "C"
// is English whatever language the program speaks. Installed once, every such dialog shown afterwards writes
// them in the program's language (the default locale), leaving the C library's number formats as they are.
void ZainstalujDatyPlikowWDialogach();
