/*
 * Connects the main window to the shell by filling its hooks with functions that make the shell's
 * windows and managers. Two adapters put the start-up window and the icon bar behind the
 * interfaces the main window knows and pass calls straight on. MenedzerPaskaIkon goes the other
 * way and gets from such an interface back to the manager inside it.
 */
#include "shell/desktop/OknoGlowneShell.h"

#include "database/vhGlobals.h"
#include "shell/desktop/AboutProg.h"
#include "shell/desktop/IkonyMgn.h"
#include "shell/desktop/ListaOkienMDI.h"
#include "shell/desktop/RE_InterfaceStart.h"
#include "shell/desktop/ZmianaFirmy.h"
#include "shell/desktop/vhErrorDialog.h"
#include "system/config/Konfiguracja.h"
#include "system/session/DM_system.h"
#include "windows/main/MainHooks.h"

#include <QPointer>

namespace {

// The adapter deletes its window, but AOwner may delete it first as its parent; the QPointer is
// then null and the destructor's delete does nothing. The forwarding calls do not check the
// pointer, so they need the window alive.
class TOknoStartuPowloki : public IOknoStartu {
public:
    explicit TOknoStartuPowloki(QWidget* AOwner) : FOkno(new TfStart(AOwner)) {}
    ~TOknoStartuPowloki() override { delete FOkno.data(); }
    void SetNazwaProgramu(const QString& AName) override { FOkno->SetNazwaProgramu(AName); }
    void SetWersjaProgramu(const QString& AText) override { FOkno->SetWersjaProgramu(AText); }
    void SetPostepUruchomienia(int32_t AValue) override { FOkno->SetPostepUruchomienia(AValue); }
    void Czynnosc(const QString& ATekst) override { FOkno->Czynnosc(ATekst); }
    void Pokaz() override
    {
        FOkno->show();
        // Paints at once instead of waiting for the event loop, which may not get a turn during
        // the start.
        FOkno->repaint();
    }
    void Ukryj() override { FOkno->hide(); }

private:
    QPointer<TfStart> FOkno;
};

// Holds the manager by value, so a pointer obtained through Mgn is valid only as long as this bar.
class TPasekIkonPowloki : public IPasekIkon {
public:
    TPasekIkonPowloki(QWidget* AMainForm, const QList<QAction*>& AActions, QWidget* APanel)
        : FMgn(AMainForm, AActions, APanel)
    {
    }
    void UstawIkony() override { FMgn.UstawIkony(); }
    bool OknoIkon(const QString& ADefaulSelectItem) override { return FMgn.OknoIkon(ADefaulSelectItem); }
    QString UstawienieIkon() const override { return FMgn.FUstawienieIkon; }
    void SetUstawienieIkon(const QString& AValue) override { FMgn.FUstawienieIkon = AValue; }
    void SetOnGetDropDownMenu(const std::function<QMenu*(QAction* AAction)>& AProc) override
    {
        FMgn.FOnGetDropDownMenu = AProc;
    }
    TfIkonyMgn& Mgn() { return FMgn; }

private:
    TfIkonyMgn FMgn;
};

} // namespace

void ZainstalujPowlokeOknaGlownego()
{
    MainHooks.UtworzOknoStartu = [](QWidget* AOwner) { return std::make_unique<TOknoStartuPowloki>(AOwner); };
    MainHooks.UtworzPasekIkon = [](QWidget* AMainForm, const QList<QAction*>& AActions, QWidget* APanel) {
        return std::make_unique<TPasekIkonPowloki>(AMainForm, AActions, APanel);
    };
    MainHooks.UtworzMenedzerOkienMDI = [](QTabBar* ATabs, TObrazOkna AObrazOkna) {
        // A shared_ptr<void> keeps the deleter of the real type, so releasing it still runs
        // ~TMenedzerOkienMDI, which takes its handlers off the shared list.
        return std::static_pointer_cast<void>(
            std::make_shared<TMenedzerOkienMDI>(TvhFormListaOkienMDI::Shared(), ATabs, std::move(AObrazOkna)));
    };
    MainHooks.PokazOProgramie = [] { ShowAboutProg(); };
    // Made at each opening: the company and user in use change between openings, and a cancel goes back to
    // the company of this one.
    MainHooks.ZmienFirme = [](QWidget* AOwner) {
        // Without a configuration the chooser gets company 0.
        TfZmianaFirmy okno(AOwner, GlobalSystemTransaction, GlobalIdUzytkownik, Konfig ? Konfig->AktFirma() : 0);
        return okno.RUN();
    };
    MainHooks.PokazBlad = [](const QString& AText, const QString& ACaption) { ShowErrorDialog(AText, ACaption); };
}

TfIkonyMgn* MenedzerPaskaIkon(IPasekIkon* APasek)
{
    // The cast also gives null for a null APasek.
    auto* pasek = dynamic_cast<TPasekIkonPowloki*>(APasek);
    return pasek ? &pasek->Mgn() : nullptr;
}
