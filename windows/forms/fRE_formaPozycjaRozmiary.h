#pragma once

#include "controls/grids/KrDBGridHooks.h"
#include "foundation/settings/propSaver.h"
#include "windows/forms/fRE_formaPODSTAWA.h"

#include <QPointer>
#include <cstdint>

class QAction;
class QMdiSubWindow;

// The window state a settings image keeps: normal, minimised or maximised.
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };

class IListaOkienMDI;

class TfRE_formaPozycjaRozmiary;

// The saver of a window's place: its left, top, width, height and maximised state. Loading does not move
// the window at once: the values become the bounds it takes when shown, fitted to the present screen.
class TpropSaverPR : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int WindowState READ WindowState WRITE SetWindowState)

public:
    using TpropSaver::TpropSaver;

    int Left() const;
    void SetLeft(int Value);
    int Top() const;
    void SetTop(int Value);
    int Width() const;
    void SetWidth(int Value);
    int Height() const;
    void SetHeight(int Value);
    int WindowState() const;
    void SetWindowState(int Value);

private:
    TfRE_formaPozycjaRozmiary* Window() const;
};

// The window that remembers where it was, per user and window id: its bounds and maximised state are
// read when it is made and written when it closes. An MDI child is not maximised the platform's way: it
// fills the MDI area instead and keeps that state, also for its next opening.
class TfRE_formaPozycjaRozmiary : public TfRE_formaPODSTAWA, public IKrDBGridOwnerWindow {
    Q_OBJECT

public:
    // The settings owner and folder are the program's (zg_UstawieniaUserId, zg_UstawieniaKatalog) unless
    // given; the settings are read at once.
    explicit TfRE_formaPozycjaRozmiary(QWidget* AOwner = nullptr, int32_t AWindowId = 0);
    TfRE_formaPozycjaRozmiary(QWidget* AOwner, int32_t AWindowId, int32_t AUserId, const QString& AStoreDirectory);

    int32_t WindowId() const override { return FWindowId; }
    void SetWindowId(int32_t id) { FWindowId = id; }
    int32_t UserId() const { return FUserId; }
    void SetUserId(int32_t id) { FUserId = id; }
    const QString& StoreDirectory() const { return FStoreDirectory; }
    void SetStoreDirectory(const QString& directory) { FStoreDirectory = directory; }
    Q_INVOKABLE QAction* ActionFromMenu() const { return FAkcjaZMenu; }
    void SetActionFromMenu(QAction* action) { FAkcjaZMenu = action; }
    bool Maksymalizuj() const { return FMaksymalizuj; }
    TpropSaver* PropSaver() const { return FPropSaver; }

    // Reads the settings (the saver is made once); "Błąd odczytu ustawień okna" when that fails.
    virtual void LoadWindowSettings();
    // Takes the present bounds and writes the settings; "Błąd zapisu ustawień okna" when that fails.
    virtual void SaveWindowSettings();
    virtual void SetMaksymalizuj(bool Value);
    virtual void ShowMdiWindow();
    void SaveWindowInWebMode() { SaveWindowSettings(); }
    // The window's plain settings file; empty without a saver.
    QString PropSaverProfileFile() const override;
    // The program's list of open MDI windows; null without a desktop shell.
    static IListaOkienMDI* GetFromListaOkienMDI();

    void FormShow() override;
    void FormActivate() override;
    // Saves the settings when FSaveWndOnExit.
    virtual void FormClose();

    friend class TpropSaverPR;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // The sub-window that holds the form in an MDI area; null for a top-level window.
    QMdiSubWindow* MdiSubWindow() const;
    // Fills the MDI area with this window, leaving the other windows where they are.
    void WypelnijMDI();
    // Whether the settings gave the window its size.
    bool MaZapisanyRozmiar() const { return FOdczytWidth >= 0 && FOdczytHeight >= 0; }

    bool FMaksymalizuj = false;
    bool FMaksymalizowanoStart = false;
    TpropSaver* FPropSaver = nullptr;
    bool FSaveWndOnExit = true;

private:
    // The widget whose bounds are the window's: the MDI sub-window or the form itself.
    QWidget* BoundsWidget() const;
    bool HasSettingsKey() const;
    void FollowSubWindow();
    void SubWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);

    int32_t FUserId = 0;
    int32_t FWindowId = 0;
    QString FStoreDirectory;
    QAction* FAkcjaZMenu = nullptr;
    int FOdczytTop = 0;
    int FOdczytLeft = 0;
    int FOdczytHeight = -1;
    int FOdczytWidth = -1;
    QPointer<QMdiSubWindow> FFollowed;
};
