#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QIcon;
class QMenu;
class QTabBar;
class QWidget;
class TDMsystem;

// The start-up window the main window tells about its progress.
class IOknoStartu {
public:
    virtual ~IOknoStartu() = default;
    virtual void SetNazwaProgramu(const QString& AName) = 0;
    virtual void SetWersjaProgramu(const QString& AText) = 0;
    virtual void SetPostepUruchomienia(int32_t AValue) = 0;
    virtual void Czynnosc(const QString& ATekst) = 0;
    virtual void Pokaz() = 0;
    virtual void Ukryj() = 0;
};

// The main window's bar of quick-action icons.
class IPasekIkon {
public:
    virtual ~IPasekIkon() = default;
    virtual void UstawIkony() = 0;
    // Opens the icon chooser; true when a new setting was chosen.
    virtual bool OknoIkon(const QString& ADefaulSelectItem) = 0;
    virtual QString UstawienieIkon() const = 0;
    virtual void SetUstawienieIkon(const QString& AValue) = 0;
    // Gives the drop-down menu of an arrow button's action; null for none.
    virtual void SetOnGetDropDownMenu(const std::function<QMenu*(QAction* AAction)>& AProc) = 0;
};

// What the main window reaches of the desktop shell, the login windows and archiving above it. An empty hook
// is a service the program does not have: no start-up window, no icon bar, no tab manager, no docked tab
// strip, no about box, no appearance window, no company chooser, plain error messages, no archiving at exit,
// and the ordinary login also in touch-panel mode.
struct TMainHooks {
    std::function<std::unique_ptr<IOknoStartu>(QWidget* AOwner)> UtworzOknoStartu;
    std::function<std::unique_ptr<IPasekIkon>(QWidget* AMainForm, const QList<QAction*>& AActions, QWidget* APanel)>
        UtworzPasekIkon;
    // Keeps the tab strip in step with the program's list of open MDI windows while the object lives; a tab
    // shows AObrazOkna of its window.
    std::function<std::shared_ptr<void>(QTabBar* ATabs, std::function<QIcon(QWidget* AOkno)> AObrazOkna)>
        UtworzMenedzerOkienMDI;
    // The main tab strip of the docked windows; null without one.
    std::function<QWidget*()> GetMainDockTabSet;
    // The touch-panel login, the sales panel's (its cursor forced on) or the plain one, marked as the login
    // at program start or not; true when the user logged in.
    std::function<bool(TDMsystem& ADM, bool APanelSprzedazy, bool AThisIsProgramStart)> ZalogujPanelem;
    std::function<void()> PokazOProgramie;
    // The appearance window; true when confirmed.
    std::function<bool()> PokazKonfiguracjeWygladu;
    // The company chooser owned by AOwner, made once; true when the company was changed.
    std::function<bool(QWidget* AOwner)> ZmienFirme;
    std::function<void(const QString& AText, const QString& ACaption)> PokazBlad;
    // Reads the archiving settings of the configuration now and returns the run that archives with them
    // once the databases are disconnected.
    std::function<std::function<void()>()> PrzygotujArchiwizacje;
};

extern TMainHooks MainHooks;
