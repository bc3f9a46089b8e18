#include "archive/ui/ArchiwizacjaPrzyWyjsciu.h"
#include "foundation/forms/oKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "print/dbjobs/PMIBTableDef.h"
#include "print/devices/drukarz/FiltrListyDruk.h"
#include "shell/alerts/OknoGlowneWyglad.h"
#include "shell/desktop/ListaOkienMDI.h"
#include "shell/desktop/OknoGlowneShell.h"
#include "shell/docking/vhDockFacade.h"
#include "shell/program/OdpowiedziZPliku.h"
#include "shell/program/fProgramMNU.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "system/ui/SystemUi.h"
#include "tables/generated/Registry.h"
#include "windows/forms/ResourceRedirect.h"
#include "windows/menus/vhPopupMenuReorder.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <csignal>
#include <memory>

namespace {

// "--tabela <table>" opens, once the main window has started, the browse window of that table class; only
// the dated parameters' values (PARAMNADATEWART) have one that the framework itself owns.
bool TabelaDoOtwarcia(const QStringList& AArgumenty, QString& ATabela)
{
    const qsizetype i = AArgumenty.indexOf(QStringLiteral("--tabela"));
    if (i < 0)
        return true;
    ATabela = AArgumenty.value(i + 1).toUpper();
    return ATabela == QStringLiteral("PARAMNADATEWART");
}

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
    QString tabela;
    if (!TabelaDoOtwarcia(QCoreApplication::arguments(), tabela)) {
        qCritical().noquote() << QStringLiteral("Nieznana tabela \"%1\": okno przeglądania ma tylko PARAMNADATEWART.")
                                     .arg(tabela);
        return 2;
    }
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
    ZainstalujListeOkienWOknach();
    ZainstalujDokowanieWOknach();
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
            // From the main window's event loop: the browse first (modal), then the answers' last steps.
            QTimer::singleShot(0, &okno, [&okno, &odpowiedzi, tabela] {
                if (!tabela.isEmpty() && ParamNaDateOkna::PokazParametry)
                    ParamNaDateOkna::PokazParametry();
                if (odpowiedzi)
                    odpowiedzi->PoStarcie(&okno);
            });
            wynik = QApplication::exec();
        }
    }
    RemoveResourceRedirect(true);
    return wynik;
}
