#include "archive/ui/ArchiwizacjaPrzyWyjsciu.h"
#include "foundation/forms/oKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "print/dbjobs/PMIBTableDef.h"
#include "print/devices/drukarz/FiltrListyDruk.h"
#include "shell/alerts/OknoGlowneWyglad.h"
#include "shell/desktop/OknoGlowneShell.h"
#include "shell/program/OdpowiedziZPliku.h"
#include "shell/program/fProgramMNU.h"
#include "system/ui/SystemUi.h"
#include "tables/generated/Registry.h"
#include "windows/forms/ResourceRedirect.h"
#include "windows/menus/vhPopupMenuReorder.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <memory>

int main(int argc, char** argv)
{
    TAplikacja app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Lumerak QOR"));
    std::unique_ptr<TOdpowiedziZPliku> odpowiedzi;
    try {
        // Runs without a person name their answers' file.
        const QString plikOdpowiedzi = qEnvironmentVariable("VH_ODPOWIEDZI");
        if (!plikOdpowiedzi.isEmpty())
            odpowiedzi = std::make_unique<TOdpowiedziZPliku>(plikOdpowiedzi);
    } catch (const std::exception& e) {
        qCritical().noquote() << ExceptionMessage(e);
        return 2;
    }
    tables::AssignTableDefinitionIds();
    RegisterTfKomunikat();
    system_ui::Zainstaluj();
    ZainstalujPowlokeOknaGlownego();
    ZainstalujWygladOknaGlownego();
    ZainstalujArchiwizacjePrzyWyjsciu();
    InstallBrowseFilterPrint();
    InstallBrowseDefinedPrint();
    InstallPopupMenuReorder();
    // The product package's forms, when it lies beside the program.
    const QString pakiet = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vhSolvane.rcc"));
    if (QFileInfo::exists(pakiet))
        LoadResourceModule(pakiet);
    InstallResourceRedirect();
    int wynik = 1;
    {
        TKonfiguracjaProgramu konfiguracja;
        TfProgramMNU okno(konfiguracja);
        okno.Uruchom();
        if (okno.StartOk) {
            okno.show();
            if (odpowiedzi)
                odpowiedzi->PoStarcie(&okno);
            wynik = QApplication::exec();
        }
    }
    RemoveResourceRedirect(true);
    return wynik;
}
