/*
 * Joins the framework's main window to the program's menu, alerts, transaction monitor and data
 * translations. The constructor builds the menu and a stopped alert timer; InicjalizacjaBazy then
 * starts what needs a database, and PoZmianieFirmy rebuilds the translations alone. The
 * translations rest on a chain of the UTF-8 connection, the manager working over it and the
 * installed pointer to that manager, built in this order and released in reverse. The destructor
 * takes these links apart while the window's members and child widgets still exist.
 */
#include "shell/program/fProgramMNU.h"

#include "database/uDatabaseConnect.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "exchange/translation/TranslationMgr.h"
#include "exchange/ui/FTranslationMgrEd.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "platform/rtl/Exception.h"
#include "print/engine/settings/UstawieniaWydrukowINI.h"
#include "shell/alerts/AlertButton.h"
#include "shell/alerts/uAlerts.h"
#include "shell/alerts/uTransSpy.h"
#include "shell/desktop/OknoGlowneShell.h"
#include "shell/desktop/UstawienieIkon.h"
#include "shell/program/KalkulatorProgramu.h"
#include "shell/program/MenuProgramu.h"
#include "shell/program/PomocProgramu.h"
#include "shell/program/fDaneFirmy.h"
#include "system/config/Konfiguracja.h"
#include "system/config/KonfiguracjaOxu.h"
#include "system/session/ProgramInfo.h"
#include "windows/forms/ActionList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>

namespace {

// The account the framework's own installation gives its administrator unless its settings name another.
constexpr int32_t DomyslneIdAdministratora = 1;

} // namespace

const QStringList TfProgramMNU::DomyslneIkony = {
    QStringLiteral("AN_ParamNaDate"), QStringLiteral("AN_BankiFirmy"), QStringLiteral("AN_Kalkulator"),
    QStringLiteral("AS_ZmianaFirmy"), QStringLiteral("AO_Exit")};

// Constructor and destructor are defined here because the header only declares TKonfig, and a
// unique_ptr needs the complete type to delete it.
TKonfiguracjaProgramu::TKonfiguracjaProgramu() = default;
TKonfiguracjaProgramu::~TKonfiguracjaProgramu() = default;

TfProgramMNU::TfProgramMNU(TKonfiguracjaProgramu& AKonfig, QWidget* AOwner) : TfRE_MNU(AOwner), FKonfig(AKonfig)
{
    // The one calculator of the program, for its menu and for the windows' calculator key.
    new TKalkulatorProgramu(this);
    // The menu is built first, since the loop below searches its finished entries. Only a top menu
    // whose action carries the data value 1 gets the configuration link and the company data
    // entry.
    ZbudujMenuProgramu(*this);
    for (QAction* pozycja : M_main->actions()) {
        QMenu* menu = pozycja->menu();
        if (menu == nullptr || menu->menuAction()->data().toInt() != 1)
            continue;
        for (QAction* konfiguracja : menu->actions())
            if (konfiguracja->text() == QStringLiteral("Konfiguracja programu")) {
                konfiguracja->setObjectName(QStringLiteral("MI_KonfiguracjaProgramu"));
                // The entry forwards to the existing action instead of opening a window itself, so
                // both ways run the same handlers; a disabled AN_DefDokParam makes this entry do
                // nothing.
                connect(konfiguracja, &QAction::triggered, this, [this] { Akcja("AN_DefDokParam")->trigger(); });
            }
        menu->addAction(Akcja("AS_DaneFirmy"));
    }
    connect(Akcja("AO_ListaOkienMI"), &QAction::triggered, this, &TfRE_MNU::PokazListeOkien);
    connect(Akcja("AP_Pomoc"), &QAction::triggered, this, &TfProgramMNU::PomocNaTemat);
    connect(Akcja("AS_DaneFirmy"), &QAction::triggered, this, &TfProgramMNU::DaneFirmy);
    UstawAkcjePaska();

    FAlertButton = new TAlertButton(P_StatusBar);
    FAlertButton->setObjectName(QStringLiteral("SB_Alerty"));
    P_StatusBar->layout()->addWidget(FAlertButton);
    T_Alerty = new QTimer(this);
    T_Alerty->setObjectName(QStringLiteral("T_Alerty"));
    T_Alerty->setInterval(InterwalAlertow);
    // The timer is only wired here; it starts in InicjalizacjaBazy, once the alert engine reports
    // a successful start.
    connect(T_Alerty, &QTimer::timeout, this, [this] { AlertEngine.OnAlertTimer(T_Alerty); });
}

TfProgramMNU::~TfProgramMNU()
{
    // Polling stops first, so no tick reaches the engine during the teardown. The engine then
    // drops the button and the icon bar before the base classes delete the window's children, and
    // the translations are uninstalled before their owner goes.
    T_Alerty->stop();
    FMonitorTransakcji.reset();
    AlertEngine.PrepareButton(nullptr, {});
    AlertEngine.SetIkonyMgn(nullptr);
    ZwolnijTlumaczenia();
}

void TfProgramMNU::UstawAkcjePaska()
{
    const struct {
        const char* Nazwa;
        QStyle::StandardPixmap Obraz;
    } obrazy[] = {{"AO_Exit", QStyle::SP_DialogCloseButton},       {"AO_CloseAll", QStyle::SP_DialogDiscardButton},
                  {"AS_ZmianaUzyt", QStyle::SP_DirHomeIcon},       {"AS_ZmianaFirmy", QStyle::SP_DirIcon},
                  {"AS_DaneFirmy", QStyle::SP_FileDialogInfoView}, {"AP_Pomoc", QStyle::SP_DialogHelpButton}};
    for (const auto& obraz : obrazy) {
        QAction* akcja = Akcja(obraz.Nazwa);
        akcja->setIcon(QApplication::style()->standardIcon(obraz.Obraz));
        akcja->setProperty("tag", -1);
    }
}

void TfProgramMNU::PrzygotujProgram()
{
    ProgramInfo::UstawIdentyfikatorProgramu(ProgramInfo::CzytajIdentyfikatorProgramu());
    biblStr::NazwaProgramu = QStringLiteral("Lumerak QOR");
    biblStr::NazwaWOknieLogowania = biblStr::NazwaProgramu;
}

// With the folders known, every print job keeps its settings: the shared ones among the installation's shared
// files, the workstation's among the program's settings.
void TfProgramMNU::UstawKatalogi(const QString& AIniFile)
{
    TfRE_MNU::UstawKatalogi(AIniFile);
    UstawieniaWydrukowINI::Zainstaluj(biblStr::GlobalSharedFolder, zg_UstawieniaKatalog);
}

int32_t TfProgramMNU::IdAdministratora() const
{
    // Zero or a negative number from the base counts as no setting: 0 gives 1, while 7 stays 7.
    const int32_t id = TfRE_MNU::IdAdministratora();
    return id > 0 ? id : DomyslneIdAdministratora;
}

// The configuration with the company's switches that the tables, the reports, the alerts' transaction check and
// the data translations read.
void TfProgramMNU::TworzKonfiguracje() { FKonfig.Konfig = std::make_unique<TkonfOxu>(); }

void TfProgramMNU::WczytajUstawienia()
{
    TfRE_MNU::WczytajUstawienia();
    IPasekIkon* pasek = IkonyMgn();
    if (pasek == nullptr)
        return;
    // The bar shows the segment of the active module: the default icons go there.
    const int64_t bit = Konfig ? TKonfig::NrModToBt(Konfig->AktywnyModul()) : 0;
    const QString ustawienie = pasek->UstawienieIkon();
    // Only a module still on the default setting receives the program's icons, so a choice the
    // user has saved for it is kept.
    if (UstawienieIkon::UstawienieModulu(ustawienie, bit) == UstawienieIkon::DomyslneUstawienie)
        pasek->SetUstawienieIkon(UstawienieIkon::ZapiszModul(ustawienie, bit, false, true, 0, DomyslneIkony));
}

void TfProgramMNU::InicjalizacjaBazy()
{
    QList<QAction*> akcje;
    // The engine gets its button and icon bar before Start. The empty list means that no further
    // actions are tied to the alerts.
    AlertEngine.PrepareButton(FAlertButton, akcje);
    // The bar's rebuilds put the alerts' picture on its alert button again.
    AlertEngine.SetIkonyMgn(MenedzerPaskaIkon(IkonyMgn()));
    // A company without the alert tables runs without alerts: Start logs why.
    if (AlertEngine.Start())
        T_Alerty->start();
    else
        T_Alerty->stop();
    // On a repeated call the new monitor is constructed before the assignment destroys the
    // previous one.
    FMonitorTransakcji = std::make_unique<TTransSpy>(0);
    FMonitorTransakcji->Start();
    PrzygotujTlumaczenia();
}

void TfProgramMNU::PoZmianieFirmy() { PrzygotujTlumaczenia(); }

void TfProgramMNU::ZwolnijTlumaczenia()
{
    // The order matters: the installed pointer is cleared before the manager it points to is
    // deleted, and the connection goes last because the manager works through it. Calling this
    // with nothing prepared is allowed, as PrzygotujTlumaczenia does the first time.
    ZainstalujTlumaczenia(nullptr);
    FTlumaczenia.reset();
    zg_UTF8ConnectionManager.reset();
}

void TfProgramMNU::PrzygotujTlumaczenia()
{
    // The translations go through the second connection, in UTF-8, to the company now connected.
    ZwolnijTlumaczenia();
    // Without a connected company the old translations are already released, so the program goes
    // on with none rather than with those of the previous company.
    if (GlobalFirmaDatabase == nullptr || !GlobalFirmaDatabase->Connected())
        return;
    zg_UTF8ConnectionManager = std::make_unique<TvhUTF8ConnectionManager>();
    zg_UTF8ConnectionManager->InitConnection(GlobalFirmaDatabase->DatabaseFileName());
    if (!zg_UTF8ConnectionManager->ConnectionInitialized())
        return;
    FTlumaczenia = std::make_unique<TTranslationMgr>();
    FTlumaczenia->Init();
    // The manager is installed only after Init, and as a bare pointer; FTlumaczenia remains its
    // owner.
    ZainstalujTlumaczenia(FTlumaczenia.get());
}

void TfProgramMNU::PomocNaTemat()
{
    const QWidget* okno = ActiveMDIChild();
    // A missing window, or one without the property, gives 0 and so the program's own page. A
    // window with context 12 asks for 12 with an empty page name.
    const int32_t kontekst = okno ? okno->property("HelpContext").toInt() : 0;
    PokazPomocProgramu(kontekst, kontekst != 0 ? QString() : QStringLiteral("1_oProgramie"));
}

void TfProgramMNU::DaneFirmy()
{
    if (!Konfig)
        return;
    // The dialog lives on the stack and exec blocks until it is closed, so each opening reads the
    // company's data anew.
    TfDaneFirmy okno(*Konfig, this);
    okno.exec();
}

void TfProgramMNU::closeEvent(QCloseEvent* event)
{
    // The base class decides first whether the window may close. A refused close leaves the event
    // ignored, and the alerts keep polling.
    TfRE_MNU::closeEvent(event);
    if (event->isAccepted())
        T_Alerty->stop();
}
