/*
 * Adds a "Narzędzia" menu to the main window and fills it with the program's commands.
 * ZbudujMenuProgramu drives a short-lived TBudowaMenu in display order: Polecenie ties an action
 * to a function, and Lista ties one to a series that makes its windows through a factory. Both
 * take their action from Akcja, which registers it in AL_Main. Work is put off until a command is
 * triggered, so Konfig, DMsystem and the alert button are tested for null at that moment and not
 * while the menu is built.
 */
#include "shell/program/MenuProgramu.h"

#include "archive/ui/ArchiwizacjaPrzyWyjsciu.h"
#include "archive/ui/fArchiw.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "fiscal/drivers/TworzDrukFisk.h"
#include "foundation/messages/komunikaty.h"
#include "print/devices/ui/oKodyDruk.h"
#include "shell/alerts/AlertButton.h"
#include "shell/alerts/uAlerts.h"
#include "shell/alerts/uTransSpy.h"
#include "shell/calculators/oKalk.h"
#include "shell/program/OknoUzytkownikow.h"
#include "shell/program/WydrukiProgramu.h"
#include "system/config/Konfiguracja.h"
#include "system/documents/ui/fDefDok.h"
#include "system/documents/ui/fDefDokIParametryNaDate.h"
#include "system/documents/ui/fParamNaDateWart.h"
#include "system/session/DM_system.h"
#include "system/session/ui/oUzytkownicyEd.h"
#include "windows/forms/ActionList.h"
#include "windows/lists/oBankiFirmy.h"
#include "windows/main/fRE_MNU.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

TSeriaOkienProgramu::TSeriaOkienProgramu(QAction* AMenuItem, QAction* AAction,
                                         std::function<TfRE_formaBazyProsta*()> AUtworz)
    : TMdiSeriesFormControl(AMenuItem, AAction, DefaultMaxWindow), FUtworz(std::move(AUtworz))
{
}

// The factories used here return a window made with new and already prepared by MyCreate or
// Mcreate.
TfRE_formaBazyProsta* TSeriaOkienProgramu::UtworzOkno() { return FUtworz(); }

namespace {

// Keeps only a reference to the window and a plain pointer to the menu. M_main is the menu's Qt
// parent and owns it, so the builder can be a local that ends before the menu is used.
class TBudowaMenu {
public:
    explicit TBudowaMenu(TfRE_MNU& AOkno) : FOkno(AOkno), FMenu(new QMenu(QStringLiteral("&Narzędzia"), AOkno.M_main))
    {
        FMenu->setObjectName(QStringLiteral("MI_Narzedzia"));
        // Before the window's "Okno" and "Pomoc" menus.
        AOkno.M_main->insertMenu(AOkno.MIG_Okno->menuAction(), FMenu);
    }

    QAction* Akcja(const char* ANazwa, const QString& ATytul, QStyle::StandardPixmap AObraz)
    {
        QAction* akcja = FOkno.AL_Main->Add(QLatin1String(ANazwa), ATytul);
        akcja->setIcon(QApplication::style()->standardIcon(AObraz));
        // Every module has these commands.
        akcja->setProperty("tag", -1);
        akcja->setProperty("category", QStringLiteral("Narzędzia"));
        // Lista puts a separate item in the menu instead of this action, so this call is what
        // attaches the action to the window; Qt fires a shortcut only for an action that belongs
        // to a widget.
        FOkno.addAction(akcja);
        return akcja;
    }

    void Polecenie(const char* ANazwa, const QString& ATytul, QStyle::StandardPixmap AObraz,
                   const std::function<void()>& AWykonaj)
    {
        QAction* akcja = Akcja(ANazwa, ATytul, AObraz);
        // The action is also the context object, so the connection and the stored function go away
        // with it.
        QObject::connect(akcja, &QAction::triggered, akcja, AWykonaj);
        FMenu->addAction(akcja);
    }

    void Lista(const char* ANazwa, const QString& ATytul, const std::function<TfRE_formaBazyProsta*()>& AUtworz)
    {
        QAction* akcja = Akcja(ANazwa, ATytul, QStyle::SP_FileDialogDetailedView);
        // A second action, named for example "AN_DefDok_MI", stands in the menu. The series
        // receives both, while only the main action is connected to Run here.
        QAction* pozycja = FMenu->addAction(akcja->icon(), ATytul);
        pozycja->setObjectName(QLatin1String(ANazwa) + QStringLiteral("_MI"));
        // The series is moved into the window and comes back as a plain pointer, which the lambda
        // below keeps; it has to live as long as the action can be triggered.
        TMdiSeriesFormControl* seria =
            FOkno.DodajSerie(std::make_unique<TSeriaOkienProgramu>(pozycja, akcja, AUtworz));
        QObject::connect(akcja, &QAction::triggered, akcja, [seria] { seria->Run(); });
    }

    void Separator() { FMenu->addSeparator(); }

private:
    TfRE_MNU& FOkno;
    QMenu* FMenu;
};

// "Archiwizacja": the companies of the system database the user may work in, with the copy folder and the
// settings of the copy the configuration names. Administrators work in every company.
void OknoArchiwizacji(QWidget* AOwner)
{
    QList<TArchiwFirma> firmy;
    TvhQuery firma;
    firma.SetDatabase(GlobalSystemDatabase);
    firma.SetTransaction(GlobalSystemTransaction);
    // An empty condition leaves the list unfiltered. For user 7 the condition ends in
    // "ID_UZYTKOWNIK = 7". A missing Konfig counts as a user without administrator rights, so the
    // filter then applies.
    const QString prawo =
        Konfig && Konfig->AktUserAdmin()
            ? QString()
            : QStringLiteral("ID_FIRMA IN (SELECT ID_FIRMA FROM PRAWODOFIRMY WHERE ID_UZYTKOWNIK = %1)").arg(GlobalIdUzytkownik);
    firma.SqlSet(QStringLiteral("IDENTYFIKATOR, OPIS"), QStringLiteral("FIRMA"), prawo);
    firma.SetSqlOrderBy(QStringLiteral("IDENTYFIKATOR"));
    firma.vhOpen(QString());
    for (; !firma.Eof(); firma.Next())
        firmy.append({firma.FieldByName(QStringLiteral("IDENTYFIKATOR"))->AsString(),
                      firma.FieldByName(QStringLiteral("OPIS"))->AsString(), {}, false, {}, {}});
    // The rows are already copied into firmy, so the query need not stay open while the modal
    // dialog runs.
    firma.Close();
    TfArchiw okno(AOwner);
    okno.UstawFirmy(firmy);
    okno.Parametry = ParametryArchiwizacji();
    // The controls are filled from okno.Parametry, so the assignment above has to come first. The
    // edit field shows the first of the configured folders.
    okno.edArch->setText(okno.Parametry.ArchiwKat[0]);
    // A user who is not an administrator copies no system data.
    okno.CBSystem->setChecked(okno.Parametry.ArchiwizujSystem);
    okno.CBSystem->setEnabled(okno.Parametry.ArchiwizujSystem);
    okno.exec();
}

// The current user's account in its editor: administrators change it, others only see it.
void DaneUzytkownika()
{
    // Without a configuration there is no current user to look up, so the command does nothing.
    if (!Konfig)
        return;
    TDMuzytkownikEd modul;
    int32_t id = Konfig->AktUser();
    modul.ObsKl(Konfig->AktUserAdmin() ? Global::F5 : Global::F2, id);
}

void StatusDrukarkiFiskalnej()
{
    const TrodzajDrukFisk rodzaj = Konfig ? Konfig->RodzajDrukFisk() : drfNone;
    // The driver object belongs to this call alone and is destroyed on return. A null result, for
    // whatever kind, leads to the message instead of a status query.
    std::unique_ptr<TdrukFisk> drukarka = UtworzDrukFisk(rodzaj);
    if (!drukarka) {
        Inf(QStringLiteral("Na tym stanowisku nie ustawiono drukarki fiskalnej."), 100);
        return;
    }
    drukarka->StatusDrFisk();
}

} // namespace

// Meant for one call per window, as each call inserts another menu and adds the actions again.
// M_main, MIG_Okno and AL_Main must exist by then. Some commands capture AOkno by reference, so
// the window must outlive their actions.
void ZbudujMenuProgramu(TfRE_MNU& AOkno)
{
    TBudowaMenu menu(AOkno);
    // The lambda runs when the series asks for a window, so filling the menu creates no list
    // window.
    menu.Lista("AN_ParamNaDate", QStringLiteral("Parametry na datę"), [] {
        auto* okno = new TfParamNaDateWart();
        okno->MyCreate(false, 0, 0, 0, nullptr);
        return okno;
    });
    menu.Lista("AN_DefDok", QStringLiteral("Definicje dokumentów"), [] {
        auto* okno = new TfDefDok();
        okno->Mcreate(false);
        return okno;
    });
    menu.Polecenie("AN_DefDokParam", QStringLiteral("Definicje dokumentów i parametry na datę"),
                   QStyle::SP_FileDialogInfoView, [&AOkno] {
                       // A local window, destroyed as soon as Run returns; unlike the lists it
                       // belongs to no series.
                       TfDefDokIParametryNaDate okno(&AOkno);
                       okno.Run();
                   });
    menu.Lista("AN_BankiFirmy", QStringLiteral("Rachunki bankowe firmy"), [] {
        auto* okno = new TfBankiFirmy();
        okno->Mcreate(false);
        return okno;
    });
    menu.Separator();
    menu.Lista("AN_Uzytkownicy", QStringLiteral("Użytkownicy"), [] {
        auto* okno = new TfUzytkownicy();
        okno->Mcreate(false);
        return okno;
    });
    menu.Polecenie("AN_DaneUzytkownika", QStringLiteral("Dane użytkownika"), QStyle::SP_FileDialogInfoView,
                   &DaneUzytkownika);
    menu.Polecenie("AN_ZmianaHasla", QStringLiteral("Zmiana hasła"), QStyle::SP_DialogResetButton, [] {
        if (DMsystem)
            DMsystem->ZmienHaslo();
    });
    menu.Separator();
    menu.Polecenie("AO_Alerts", QStringLiteral("Alerty"), QStyle::SP_MessageBoxInformation, [] {
        if (AlertEngine.AlertButton())
            AlertEngine.AlertButton()->ShowAlertForm();
    });
    menu.Polecenie("AN_MonitorTransakcji", QStringLiteral("Monitor transakcji"), QStyle::SP_BrowserReload,
                   &CheckActiveTransactions);
    menu.Polecenie("AN_Kalkulator", QStringLiteral("Kalkulator"), QStyle::SP_ComputerIcon, [] { PokazKalkulator(); });
    menu.Separator();
    menu.Polecenie("AN_UstawieniaWydruku", QStringLiteral("Ustawienia wydruku"), QStyle::SP_FileDialogListView,
                   &UstawieniaWydrukuProgramu);
    menu.Polecenie("AN_KodyDruk", QStringLiteral("Kody sterujące drukarek"), QStyle::SP_FileDialogContentsView,
                   [&AOkno] {
                       TfKodyDruk okno(&AOkno);
                       okno.RunWindow();
                   });
    menu.Polecenie("AN_PodpisPDF", QStringLiteral("Ustawienia podpisu PDF"), QStyle::SP_DialogApplyButton,
                   &UstawieniaPodpisuPdfProgramu);
    menu.Separator();
    menu.Polecenie("AN_Archiwizacja", QStringLiteral("Archiwizacja"), QStyle::SP_DriveFDIcon,
                   [&AOkno] { OknoArchiwizacji(&AOkno); });
    menu.Separator();
    // The printer kind is read from Konfig at each trigger, so a kind changed there applies
    // without rebuilding the menu.
    menu.Polecenie("AN_DrukFiskStatus", QStringLiteral("Status drukarki fiskalnej"), QStyle::SP_DriveHDIcon,
                   &StatusDrukarkiFiskalnej);
}
