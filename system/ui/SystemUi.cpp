#include "system/ui/SystemUi.h"

#include "database/BibIB.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "shell/touch/PanelHooks.h"
#include "system/config/Konfiguracja.h"
#include "system/config/KonfiguracjaOxu.h"
#include "system/config/ui/OknaEdytorow.h"
#include "system/documents/ui/OknaParamNaDate.h"
#include "system/locks/ui/vhDbLocksWnd.h"
#include "system/register/ui/RE_RejestrOper.h"
#include "system/rights/ui/BrakPrawaWnd.h"
#include "system/session/DM_system.h"
#include "system/session/ui/NumeracjaWOknach.h"
#include "system/session/ui/oLogin.h"
#include "system/session/ui/oUzytkownicyEd.h"
#include "windows/edit/RegisterHooks.h"

#include <QApplication>
#include <QFileDialog>

namespace system_ui {

void Zainstaluj()
{
    ZainstalujOknaEdytorow();
    ZainstalujOknaParamNaDate();
    ZainstalujOknoBrakuPrawa();
    ZainstalujOknaBlokad();
    ZainstalujOknaLogowania();
    ZainstalujZmianeHasla();
    ZainstalujNumeracjeWOknach();
    ZainstalujRejestrOper();
    EditRegister::RejestrDlaBazy = [](const TFbDatabase* ADatabase) -> TRejestrOper* {
        if (DMsystem == nullptr)
            return nullptr;
        if (ADatabase == GlobalSystemDatabase)
            return DMsystem->RejSystemOp();
        if (ADatabase == GlobalFirmaDatabase)
            return DMsystem->RejFirmaOp();
        return nullptr;
    };
    PanelHooks.AktStanowiskoId = [] { return Konfig ? Konfig->AktStanowiskoId() : 0; };
    PanelHooks.PanelKlawiszFunkcyjny = [] { return KonfOxu ? KonfOxu->GetPanelKlawiszFunkcyjny() : 0; };
    WybierzKatalogSerwera = [](const QString& ATytul) {
        return qobject_cast<QApplication*>(QCoreApplication::instance())
                   ? QFileDialog::getExistingDirectory(nullptr, ATytul)
                   : QString();
    };
}

} // namespace system_ui
