/*
 * Runs the library installers in one fixed sequence, then sets the server check and installs the
 * program's own services last.
 */
#include "shell/program/Biblioteki.h"

#include "archive/Instalacja.h"
#include "archive/ui/Instalacja.h"
#include "database/vhDbError.h"
#include "exchange/ui/Instalacja.h"
#include "fiscal/ui/Instalacja.h"
#include "foundation/system/uGlobalInterface.h"
#include "print/dbjobs/Instalacja.h"
#include "print/devices/Instalacja.h"
#include "print/devices/ui/Instalacja.h"
#include "print/engine/ui/Instalacja.h"
#include "print/tables/Instalacja.h"
#include "print/tables/ui/Instalacja.h"
#include "shell/Instalacja.h"
#include "shell/alerts/Instalacja.h"
#include "shell/program/PocztaProgramu.h"
#include "shell/program/PomocProgramu.h"
#include "shell/program/SkokiDoRekordow.h"
#include "system/ui/SystemUi.h"
#include "windows/Instalacja.h"

void ZainstalujBiblioteki()
{
    windows::Zainstaluj();
    shell::Zainstaluj();
    shell_alerts::Zainstaluj();
    system_ui::Zainstaluj();
    // Where a library and its ui part both have an installer here, the library's goes first, as
    // archive before archive_ui.
    archive::Zainstaluj();
    archive_ui::Zainstaluj();
    exchange_ui::Zainstaluj();
    fiscal_ui::Zainstaluj();
    printengine_ui::Zainstaluj();
    printdevices::Zainstaluj();
    printdevices_ui::Zainstaluj();
    printtables::Zainstaluj();
    printtables_ui::Zainstaluj();
    printdbjobs::Zainstaluj();
    // ServerHelper is read at each call of the lambda, not now, so a helper set after start still
    // counts; a null one means that no server is running.
    IsServerHostRunning = [] { return ServerHelper != nullptr && ServerHelper->Server(); };
    ZainstalujPomocProgramu();
    ZainstalujPocztaProgramu();
    ZainstalujSkokiDoRekordow();
}
