#pragma once

#include "foundation/forms/XPForm.h"
#include "foundation/settings/propSaver.h"
#include "windows/main/MainHooks.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class IDockFacade;
class QFrame;
class QLabel;
class QMdiArea;
class QMenuBar;
class QTabBar;
class QTimer;
class QToolButton;
class TActionList;
class TLMKMonitor;
class TMdiSeriesFormControl;
class TPodtrzymanieSesjiSoap;
class TDMsystem;
class TfRE_MNU;

// The application's handler of errors that reach the event loop; the main window installs itself.
extern std::function<void(const std::exception*)> ObslugaWyjatkuAplikacji;

// The application object of the programs: an error that leaves an event handler goes to
// ObslugaWyjatkuAplikacji instead of ending the program.
class TAplikacja : public QApplication {
    Q_OBJECT

public:
    TAplikacja(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

enum TRodzajPanelu : uint8_t { rpPanelPP, rpPanelSprzedazy, rpPanelServer };

// The main window's saved settings: the program's colours and fonts and the window's bars. A font is stored
// with its colour, as {"Font": the font's description, "Color": the colour}; a bare description, as earlier
// settings hold it, takes the font's default colour.
class TmainPropertySaver : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(int KolorTabel READ KolorTabel WRITE SetKolorTabel)
    Q_PROPERTY(int KolorParzystyTabel READ KolorParzystyTabel WRITE SetKolorParzystyTabel)
    Q_PROPERTY(int KolorEditActiv READ KolorEditActiv WRITE SetKolorEditActiv)
    Q_PROPERTY(int KolorEditInActiv READ KolorEditInActiv WRITE SetKolorEditInActiv)
    Q_PROPERTY(QVariant GridTitleFont READ GridTitleFont WRITE SetGridTitleFont)
    Q_PROPERTY(QVariant GridFont READ GridFont WRITE SetGridFont)
    Q_PROPERTY(QString UstawienieIkon READ UstawienieIkon WRITE SetUstawienieIkon)
    Q_PROPERTY(bool VisiblePasekIkon READ VisiblePasekIkon WRITE SetVisiblePasekIkon)
    Q_PROPERTY(bool VisiblePasekZListaOkien READ VisiblePasekZListaOkien WRITE SetVisiblePasekZListaOkien)
    Q_PROPERTY(bool AutoSaveOnExit READ AutoSaveOnExit WRITE SetAutoSaveOnExit)
    Q_PROPERTY(bool ChangeColorsOnceOnXp MEMBER ChangeColorsOnceOnXp)
    Q_PROPERTY(bool MultiLinesInPC READ MultiLinesInPC WRITE SetMultiLinesInPC)
    Q_PROPERTY(int GridDrawingStyle READ GridDrawingStyle WRITE SetGridDrawingStyle)
    Q_PROPERTY(bool MarkBitmapDarkStyle READ MarkBitmapDarkStyle WRITE SetMarkBitmapDarkStyle)
    Q_PROPERTY(int vhCxGrid_DataColor1 READ vhCxGrid_DataColor1 WRITE SetvhCxGrid_DataColor1)
    Q_PROPERTY(int vhCxGrid_DataColor2 READ vhCxGrid_DataColor2 WRITE SetvhCxGrid_DataColor2)
    Q_PROPERTY(int vhCxGrid_HeaderColor READ vhCxGrid_HeaderColor WRITE SetvhCxGrid_HeaderColor)
    Q_PROPERTY(int vhCxGrid_FooterColor READ vhCxGrid_FooterColor WRITE SetvhCxGrid_FooterColor)
    Q_PROPERTY(int vhCxGrid_GroupByBoxColor READ vhCxGrid_GroupByBoxColor WRITE SetvhCxGrid_GroupByBoxColor)
    Q_PROPERTY(int vhCxGrid_SelectionColor READ vhCxGrid_SelectionColor WRITE SetvhCxGrid_SelectionColor)
    Q_PROPERTY(QVariant vhCxGrid_DataFont READ vhCxGrid_DataFont WRITE SetvhCxGrid_DataFont)
    Q_PROPERTY(QVariant vhCxGrid_HeaderFont READ vhCxGrid_HeaderFont WRITE SetvhCxGrid_HeaderFont)
    Q_PROPERTY(int vhCxChart_BackgroundColor READ vhCxChart_BackgroundColor WRITE SetvhCxChart_BackgroundColor)
    Q_PROPERTY(QVariant vhCxChart_DataFont READ vhCxChart_DataFont WRITE SetvhCxChart_DataFont)
    Q_PROPERTY(QVariant vhCxChart_HeaderFont READ vhCxChart_HeaderFont WRITE SetvhCxChart_HeaderFont)
    Q_PROPERTY(bool vhCxGrid_ShowRecordHorizontalLines READ vhCxGrid_ShowRecordHorizontalLines WRITE
                   SetvhCxGrid_ShowRecordHorizontalLines)
    Q_PROPERTY(QVariant AlertWindowTitleFont READ AlertWindowTitleFont WRITE SetAlertWindowTitleFont)
    Q_PROPERTY(int AlertWindowTitleBackground READ AlertWindowTitleBackground WRITE SetAlertWindowTitleBackground)
    Q_PROPERTY(QVariant AlertTitleFont READ AlertTitleFont WRITE SetAlertTitleFont)
    Q_PROPERTY(QVariant AlertTextFont READ AlertTextFont WRITE SetAlertTextFont)
    Q_PROPERTY(int AlertBackground READ AlertBackground WRITE SetAlertBackground)
    Q_PROPERTY(int AlertWindowBackground READ AlertWindowBackground WRITE SetAlertWindowBackground)
    Q_PROPERTY(double AlertBalloonHintHideAfter READ AlertBalloonHintHideAfter WRITE SetAlertBalloonHintHideAfter)
    Q_PROPERTY(bool AlertGlyphFlashing READ AlertGlyphFlashing WRITE SetAlertGlyphFlashing)

public:
    explicit TmainPropertySaver(TfRE_MNU* AOwner);

    bool ChangeColorsOnceOnXp = false;

#define VH_MAIN_PROP(Type, Name)                                                                                      \
    Type Name() const;                                                                                                 \
    void Set##Name(const Type& Value);
    VH_MAIN_PROP(int, KolorTabel)
    VH_MAIN_PROP(int, KolorParzystyTabel)
    VH_MAIN_PROP(int, KolorEditActiv)
    VH_MAIN_PROP(int, KolorEditInActiv)
    VH_MAIN_PROP(QVariant, GridTitleFont)
    VH_MAIN_PROP(QVariant, GridFont)
    VH_MAIN_PROP(QString, UstawienieIkon)
    VH_MAIN_PROP(bool, VisiblePasekIkon)
    VH_MAIN_PROP(bool, VisiblePasekZListaOkien)
    VH_MAIN_PROP(bool, AutoSaveOnExit)
    VH_MAIN_PROP(bool, MultiLinesInPC)
    VH_MAIN_PROP(int, GridDrawingStyle)
    VH_MAIN_PROP(bool, MarkBitmapDarkStyle)
    VH_MAIN_PROP(int, vhCxGrid_DataColor1)
    VH_MAIN_PROP(int, vhCxGrid_DataColor2)
    VH_MAIN_PROP(int, vhCxGrid_HeaderColor)
    VH_MAIN_PROP(int, vhCxGrid_FooterColor)
    VH_MAIN_PROP(int, vhCxGrid_GroupByBoxColor)
    VH_MAIN_PROP(int, vhCxGrid_SelectionColor)
    VH_MAIN_PROP(QVariant, vhCxGrid_DataFont)
    VH_MAIN_PROP(QVariant, vhCxGrid_HeaderFont)
    VH_MAIN_PROP(int, vhCxChart_BackgroundColor)
    VH_MAIN_PROP(QVariant, vhCxChart_DataFont)
    VH_MAIN_PROP(QVariant, vhCxChart_HeaderFont)
    VH_MAIN_PROP(bool, vhCxGrid_ShowRecordHorizontalLines)
    VH_MAIN_PROP(QVariant, AlertWindowTitleFont)
    VH_MAIN_PROP(int, AlertWindowTitleBackground)
    VH_MAIN_PROP(QVariant, AlertTitleFont)
    VH_MAIN_PROP(QVariant, AlertTextFont)
    VH_MAIN_PROP(int, AlertBackground)
    VH_MAIN_PROP(int, AlertWindowBackground)
    VH_MAIN_PROP(double, AlertBalloonHintHideAfter)
    VH_MAIN_PROP(bool, AlertGlyphFlashing)
#undef VH_MAIN_PROP

private:
    TfRE_MNU* FMnu;
};

// The ERP's MDI main window. Each program derives its own, supplies PrzygotujProgram and TworzKonfiguracje
// and calls Uruchom after construction: it starts the program (checks, connection, configuration, login)
// and tells by StartOk whether to go on. While docking is on its child windows are the docked ones,
// reached through the docking front.
class TfRE_MNU : public TXPForm {
    Q_OBJECT

public:
    explicit TfRE_MNU(QWidget* AOwner = nullptr);
    ~TfRE_MNU() override;

    // The start-up: panel option, the program's preparation, the start-up window, then FormCreate.
    void Uruchom();

    int32_t WindowId = 0;
    int32_t UserId = 0;
    QString StoreDirectory;
    bool SkipCheckVersion = false;
    // Archiving at exit: 0 none, 1 archive.
    uint8_t FCopyEnabled = 0;
    bool FLoginAfterAppStart = false;
    bool FZmianaUzytkownika = false;
    bool FOpcjaPanelowa = false;
    TRodzajPanelu FRodzajPanelu = rpPanelPP;
    // Closing without a question (panel mode and unattended ends).
    bool fBezPytania = false;
    bool StartOk = false;
    // Ask before closing; true after creation.
    bool DisplayCloseQuery = true;
    // The icon chooser's default item.
    QString FDomyslnaIkona;

    // The form's parts.
    QMenuBar* M_main;
    QMenu* MIG_Okno;
    QFrame* P_ikony;
    QFrame* P_StatusBar;
    QLabel* P_firma;
    QLabel* P_user;
    QLabel* P_status;
    QFrame* P_ListaOkien;
    QToolButton* SB_ListaOkien;
    QLabel* P_InfoWersja;
    QFrame* P_MgrOkienMDI;
    QTabBar* TC_MgrOkienMDI;
    QLabel* I_MainWndLogo;
    QMdiArea* MdiArea;
    QMenu* PM_ListaOkien;
    QMenu* PM_PanelIkony;
    QMenu* PM_MgrOkienMDI;
    QAction* MI_ZamknijWszystkieOprocz;
    QAction* MI_ZamknijOkno;
    QTimer* T_Relogin;
    QTimer* T_FirmaChange;
    QTimer* TimerPanel;
    QTimer* T_SoapPing;
    // The main actions; each run is reported to the docking front first while docking is on.
    TActionList* AL_Main;

    QAction* Akcja(const char* AName) const;

    void FormCreate();
    bool SprawdzSrodowisko();
    bool SprawdzUstawieniaRegionalne();
    bool SprawdzGds32();
    bool SprawdzWersjeWindows();
    bool SprawdzCiagPolaczenia();
    // Reads the installation's database-location file (the default one beside the executable when
    // AIniFile is empty), sets GlobalSharedFolder to its shared folder and the settings folder of the
    // windows to "PROFILE" and the executable's name under its profile folder.
    virtual void UstawKatalogi(const QString& AIniFile = QString());
    virtual void UstawOpcjePanelowa() { FOpcjaPanelowa = false; }
    virtual void PrzygotujProgram() = 0;
    virtual void TworzKonfiguracje() = 0;
    virtual void PokazLogo();
    virtual void PolaczZBaza();
    // The id the installation gives the administrator's account of a new system database: the program's
    // settings key ID_ADMINISTRATORA; 0 (none) leaves the system database as it is.
    virtual int32_t IdAdministratora() const;
    // Makes the window's style object of the Windows-10 look.
    virtual void UtworzStyl();
    virtual void PoUtworzeniuIkon() {}
    // The drop-down menu of the icon bar's arrow button of AAction; none in the base.
    virtual QMenu* PodajMenuIkony(QAction* AAction);
    // The icon bar on P_ikony with the window's actions, asking PodajMenuIkony for drop-down menus.
    void UtworzPasekIkon();
    // The manager that keeps TC_MgrOkienMDI in step with the list of open MDI windows.
    void UtworzMenedzerOkienMDI();
    virtual void Zaloguj();
    virtual void InicjalizacjaProgramu() {}
    virtual void InicjalizacjaBazy() {}
    virtual void SprawdzPolaczenie();
    virtual void PokazPanelPP() {}
    virtual void PokazPanelSprzedazy() {}
    virtual void PokazPanelSerwer() {}
    virtual void PoZmianieWygladu() {}
    // After the user changed the company; nothing in the base.
    virtual void PoZmianieFirmy() {}
    virtual void WczytajUstawienia();
    virtual void ZapiszUstawienia();

    // The application's handler of errors that reach the event loop.
    void ObslugaWyjatku(const std::exception* E);

    // Decides whether the window may close; when it may, the docking front saves the window sets.
    virtual void FormCloseQuery(QObject* Sender, bool& CanClose);
    // True without a question in fBezPytania or panel mode, else the user's answer.
    bool PotwierdzWyjscie();
    // Closes the window after its close query agreed outside its own closing (a cancelled login): that answer,
    // and the copy of the databases it granted, stand.
    void ZamknijPoZgodzie();
    void FormClose();
    void FormDestroy();
    // The end of the start-up, whether it succeeded or not: the docking front hides the parts only MDI
    // windows use and loads the user's window sets.
    void PoStarcie();
    // Closes the docked windows, or the MDI children from the last to the first.
    void ZamknijWszystkieOkna();
    int MDIChildCount() const;
    // Null for an index outside 0 .. MDIChildCount() - 1.
    QWidget* MDIChildren(int I) const;
    QWidget* ActiveMDIChild() const;
    // The docking front; null while docking is off.
    IDockFacade* DockFacade() const { return fDockFacade.get(); }
    IPasekIkon* IkonyMgn() const { return fIkonyMgn.get(); }
    TmainPropertySaver* PropSaver() const { return FPropSaver; }

    // The work of the user and company change timers.
    void ZmianaUzytkownika();
    void ZmianaFirmy();

    void PokazFirme();
    void PokazUzytkownika();
    void PokazWersje();
    // "dodatkowe_logo.png" of the shared folder at the lower right, at most a third of the screen each way.
    void PokazDodatkoweLogo();
    // The window-list popup; nothing without child windows.
    void PokazListeOkien();
    void BudujListeOkien();
    void AktywujOknoZListy(int AIndex);
    // The tab strip of open windows: a click or the user's change of tab shows the listed window of the tab
    // (the tab manager changes the strip without telling); the right mouse button opens
    // PM_MgrOkienMDI remembering the tab under the mouse (-1 over no tab).
    void ZmianaZakladki(int AIndex);
    void PokazMenuZakladek(const QPoint& AGlobalPos, int AIndex);
    // Closes the window of the remembered tab, or of the selected one when the menu was not opened over a tab.
    void ZamknijOknoZakladki();
    // With a remembered tab, closes every other listed window, the last first.
    void ZamknijWszystkieOproczZakladki();
    // The image of a listed window's tab: its menu action's.
    static QIcon ObrazOkna(QWidget* AOkno);
    // The open children at the end of MIG_Okno, the active one checked; rebuilt each time the menu opens.
    void BudujMenuOkien();
    // Takes a series control of one of the window's menu commands; it is freed before the window's menus and
    // actions it points at.
    TMdiSeriesFormControl* DodajSerie(std::unique_ptr<TMdiSeriesFormControl> ASeria);
    // The active child fills the area the others leave free.
    void WypelnijWolnyObszar();
    // The active list window's "Okno" items head MIG_Okno, instead of those of the list active before; they go
    // with their window.
    void ScalMenuOkna(QMenu* AMenu);
    QMenu* ScaloneMenuOkna() const { return FScaloneMenuOkna; }
    void ZmianaWygladu();
    void UstawIkonyPaska();
    void UstawCzcionkePaska();
    void KolorySystemoweXP();

    // The version of the executable; the program's version block by default.
    virtual QString WersjaPliku() const;
    // The screen the extra logo is fitted to.
    virtual QSize RozmiarEkranu() const;

protected:
    // Makes the window's own system data module the program's one.
    void UtworzDMsystem();
    // The live SQL monitor of the session, when the program's settings switch it on.
    void UruchomMonitorSQL();
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ZrobFormularz();
    void ZrobAkcje();
    void ZrobMenu();
    void Krok(const QString& ACzynnosc, int32_t APostep, bool ARepaint = false);
    void PokazPanel();
    void UlozLoga();
    // One tick of the lock server's keep-alive (T_SoapPing).
    void PodtrzymajSesjeSoap();

    void WybierzOknoZMenu(int AIndex);
    // Closes a listed window with its MDI frame.
    static void ZamknijOknoListy(QWidget* AOkno);

    std::unique_ptr<IDockFacade> fDockFacade;
    std::unique_ptr<TPodtrzymanieSesjiSoap> FPodtrzymanieSesji;
    std::unique_ptr<IPasekIkon> fIkonyMgn;
    std::unique_ptr<IOknoStartu> FOknoStartu;
    std::shared_ptr<void> FMenedzerOkienMDI;
    TmainPropertySaver* FPropSaver = nullptr;
    QLabel* I_Custom_Logo = nullptr;
    std::function<void()> FArchiwizacja;
    // The close query has already agreed to this closing.
    bool FZgodaNaZamkniecie = false;
    bool FDodatkoweLogoPokazane = false;
    // The extra logo's distances from the window's right and bottom edges.
    int FLogoPrawo = 0;
    int FLogoDol = 0;
    std::unique_ptr<TDMsystem> FDMsystem;
    std::unique_ptr<TLMKMonitor> FMonitorSQL;
    bool FUruchomiony = false;
    // The tab the strip's menu was opened over; -1 for none.
    int FZakladkaMenu = -1;
    // The window items MIG_Okno got at its last opening, with their separator.
    QList<QAction*> FPozycjeOkien;
    std::vector<std::unique_ptr<TMdiSeriesFormControl>> FSerie;
    QPointer<QMenu> FScaloneMenuOkna;
    // The list's items MIG_Okno got at its last opening, and the separator under them.
    QList<QPointer<QAction>> FPozycjeScalone;
    QPointer<QAction> FSeparatorScalonych;
};
