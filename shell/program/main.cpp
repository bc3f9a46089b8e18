#include "foundation/forms/oKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "shell/desktop/DysData.h"
#include "shell/desktop/IkonaProgramu.h"
#include "shell/desktop/ResolutionChg.h"
#include "shell/desktop/TlumaczeniaQt.h"
#include "shell/docking/vhDockFacade.h"
#include "shell/program/Biblioteki.h"
#include "shell/program/OdpowiedziZPliku.h"
#include "shell/program/SerwerProgramu.h"
#include "shell/program/SlotyHakow.h"
#include "shell/program/fProgramMNU.h"
#include "tables/generated/Registry.h"
#include "windows/forms/ResourceRedirect.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <csignal>
#include <memory>

namespace {

// The Firebird client library takes SIGTERM and SIGINT for itself when they have no handler, and the program
// then no longer ends on them; this handler, set first, ends it as the default action would.
void KoniecNaSygnal(int ASygnal)
{
    std::signal(ASygnal, SIG_DFL);
    std::raise(ASygnal);
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGTERM, &KoniecNaSygnal);
    std::signal(SIGINT, &KoniecNaSygnal);
    TAplikacja app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Lumerak QOR"));
    QApplication::setWindowIcon(IkonaProgramu());
    // Qt's own dialogs and buttons speak the program's language.
    const TTlumaczeniaQt tlumaczeniaQt;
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
    // The host object, before anything asks whether the program runs unattended.
    TSerwerProgramu serwer;
    // The executable's ".ini" file: docking ("[Docking] Active=1") and the forced screen resolution.
    const QFileInfo plikProgramu(QCoreApplication::applicationFilePath());
    const QString ini = plikProgramu.dir().filePath(plikProgramu.completeBaseName() + QStringLiteral(".ini"));
    InitDockingActive(ini);
    const std::unique_ptr<IDisplayModes> ekran = DisplayModesPlatformy();
    TResolutionChg rozdzielczosc(*ekran, ini, QCoreApplication::arguments().join(u' '));
    tables::AssignTableDefinitionIds();
    RegisterTfKomunikat();
    ZainstalujBiblioteki();
    // The distributor data beside the program, unpacked from its archive when it comes packed.
    TNazProg nazwaProgramu;
    zg_NazProg = &nazwaProgramu;
    // The product package's forms, when it lies beside the program.
    const QString pakiet = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vhSolvane.rcc"));
    if (QFileInfo::exists(pakiet))
        LoadResourceModule(pakiet);
    InstallResourceRedirect();
    int wynik = 1;
    {
        TKonfiguracjaProgramu konfiguracja;
        TfProgramMNU okno(konfiguracja);
        rozdzielczosc.JestMainForm = [&okno] { return okno.StartOk; };
        okno.Uruchom();
        if (okno.StartOk) {
            okno.show();
            // From the main window's event loop: the answers' last steps.
            QTimer::singleShot(0, &okno, [&okno, &odpowiedzi] {
                // The state of every hook slot once started, for the check that the program fills them.
                // A file that cannot be written is said where the check reads, and the program goes on.
                const QString sloty = qEnvironmentVariable("VH_SLOTY_HAKOW");
                try {
                    if (!sloty.isEmpty())
                        ZapiszSlotyHakow(sloty);
                } catch (const std::exception& e) {
                    qCritical().noquote() << ExceptionMessage(e);
                }
                if (odpowiedzi)
                    odpowiedzi->PoStarcie(&okno);
            });
            wynik = QApplication::exec();
        }
        rozdzielczosc.JestMainForm = {};
    }
    zg_NazProg = nullptr;
    rozdzielczosc.Zakoncz();
    RemoveResourceRedirect(true);
    return wynik;
}
