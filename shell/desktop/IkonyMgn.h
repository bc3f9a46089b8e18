#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolButton;
class QWidget;
class TEllipsisButton;
class TPngSpeedButtonRD;

// Builds the main window's bar of icon buttons from the icon setting of the active module: ordinary buttons
// from the left, the search and exit buttons at the bar's right edge; narrowed when they do not fit the screen.
class TfIkonyMgn {
public:
    static constexpr int MaxPrzyciskow = 51;

    // AActionList: the main menu's actions; APanel: the icon panel the buttons go on.
    TfIkonyMgn(QWidget* AMainForm, const QList<QAction*>& AActionList, QWidget* APanel);
    TfIkonyMgn(const TfIkonyMgn&) = delete;
    TfIkonyMgn& operator=(const TfIkonyMgn&) = delete;

    std::function<void()> fAfterUstawIkony;
    // The drop-down menu of an arrow button (the buttons of actions whose name contains "ArrowBtn"): its actions
    // fill the button's arrow menu each time it opens.
    std::function<QMenu*(QAction* AAction)> FOnGetDropDownMenu;

    // The active module and its bit: taken from the configuration at each rebuild and before the chooser
    // when there is one, so that each module keeps its own segment of the setting.
    int64_t BitModulu = 0;
    int32_t NrModulu = 0;
    // The workstation has the active module for registering only: module 6 then shows no icons of its own.
    bool ModulEwidencji = false;
    // The buttons' look and the search icon, read from the configuration at each rebuild when there is one.
    bool ButtonsDisableThema = true;
    bool ButtonsDisableHot = false;
    bool ButtonsDisableFrame = false;
    bool PokazIkoneSearchTree = true;
    // The screen the bar is laid out for; the primary screen's at creation.
    int SzerokoscEkranu = 0;
    int WysokoscEkranu = 0;
    QString FUstawienieIkon;
    // The active module's setting while the bar is built.
    QString Ustawienie;
    QList<QAction*> ListaIkon;
    std::array<TPngSpeedButtonRD*, MaxPrzyciskow> ikona{};
    int64_t MaxSzer = 0;
    bool czyWyj = false;
    int fRepoImageSize = 32;

    // The choosable actions: visible, with an icon, not quick actions, search or alerts, and of a module the
    // workstation has. Returns the names of actions that belong to no module.
    QStringList ZaladujAkcje();
    void UstawIkony();
    void UsunIkony();
    // Only with the Windows-10 look: switches colouring; switched on, every action's image takes its module's
    // colour. On from the start with that look.
    void SetColorizedIcons(bool AValue);
    bool ColorizedIcons() const { return fColorizedIcons; }
    // Opens the chooser; true when its new setting was saved.
    bool OknoIkon(const QString& ADefaulSelectItem);
    QWidget* Panel() const { return FPanel; }
    // With the Windows-10 look: the right-aligned panel of the system buttons (ellipsis, alerts, search, exit).
    QWidget* SystemPanel() const { return FSystemPanel; }
    TEllipsisButton* EB_Ellipsis() const { return FEllipsis; }

private:
    void CzytajModul();
    // ABar: the colour bar along the bottom (the Windows-10 look, normal icons).
    TPngSpeedButtonRD* NowyPrzycisk(int ASlot, QAction* AAction, bool ABar);
    QAction* Akcja(const QString& AName) const;
    // The system buttons on the system panel, in order, right-aligned in the icon panel.
    void UlozSystemPanel(const QList<QToolButton*>& AButtons);
    void Zwez(int ALiczba);
    // What stands at the bar's right edge, above the ordinary buttons: the system panel with the Windows-10 look,
    // else the exit button with the search button just left of it.
    void UlozKrawedz();

    QWidget* FMainForm;
    QList<QAction*> FActionList;
    QWidget* FPanel;
    QWidget* FSystemPanel = nullptr;
    TEllipsisButton* FEllipsis = nullptr;
    QPointer<TPngSpeedButtonRD> FWyjscie;
    QPointer<TPngSpeedButtonRD> FSzukaj;
    // Keeps the right-edge buttons at the bar's edge when the bar is resized (without the Windows-10 look).
    std::unique_ptr<QObject> FKrawedz;
    bool fColorizedIcons = false;
};
