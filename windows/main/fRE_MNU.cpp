/*
 * Builds and runs the program's main window with its menus, icon bar, MDI area, tab strip and
 * status bar. The constructor only makes the widgets; Uruchom installs the session hooks, and
 * FormCreate then goes through checks, connection, configuration, login and initialisation. A
 * change of user or company goes through a short timer, so the work begins after the triggering
 * action has returned. Child windows are reached through the dock facade when there is one,
 * otherwise through the MDI area. Closing saves the settings first; FormDestroy later disconnects
 * the databases, runs a prepared archiving and frees the shared objects.
 */
#include "windows/main/fRE_MNU.h"

#include "controls/buttons/vhSpeedButton.h"
#include "controls/buttons/vhStyleQOR.h"
#include "controls/dialogs/DatyPlikow.h"
#include "controls/edits/DateEdit.h"
#include "database/IbErrorWnd.h"
#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "foundation/mail/LokalizacjaBazyFile.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/messages/WykonajPokazujacBlad.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/FromEventKeyDown.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/FormatSettings.h"
#include "report-server/engine/DesktopGlobals.h"
#include "system/config/Konfiguracja.h"
#include "system/locks/KonfiguracjaSoap.h"
#include "system/locks/PodtrzymanieSesjiSoap.h"
#include "system/monitor/LMKMonitor.h"
#include "system/session/DM_system.h"
#include "tables/cache/SharedDictionaries.h"
#include "windows/dialogs/oKrDBGridSchowek.h"
#include "windows/forms/ActionList.h"
#include "windows/forms/OknaHooks.h"
#include "windows/forms/fRE_formaPODSTAWA.h"
#include "windows/forms/fRE_formaPozycjaRozmiary.h"
#include "windows/menus/MdiSeriesFormControl.h"
#include "windows/main/KaskadaOkien.h"
#include "windows/main/ProgramMainWndLogo.h"
#include "windows/main/SesjaOknaGlownego.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QDir>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

// Calling an empty std::function throws std::bad_function_call, so each use in this code tests its
// hook first.
TMainHooks MainHooks;

namespace {

// Gives an empty list while no MDI area is registered, so that loops over it simply do nothing.
// The windows come in order of creation, QMdiArea's default.
QList<QMdiSubWindow*> SubWindows()
{
    QMdiArea* area = Okna::ObszarMDI();
    return area != nullptr ? area->subWindowList() : QList<QMdiSubWindow*>();
}

// A child window closes with its MDI frame when it has one.
void CloseChild(QWidget* AChild)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(AChild->parentWidget()))
        frame->close();
    else
        AChild->close();
}

QFrame* Panel(QWidget* AParent, const char* AName)
{
    auto* panel = new QFrame(AParent);
    panel->setObjectName(QLatin1String(AName));
    return panel;
}

QLabel* PanelTekstu(QWidget* AParent, const char* AName, int AWidth, const QString& AHint)
{
    auto* label = new QLabel(AParent);
    label->setObjectName(QLatin1String(AName));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // A width of zero leaves the label free to stretch; P_status uses this to take the room
    // between its neighbours.
    if (AWidth > 0)
        label->setFixedWidth(AWidth);
    label->setToolTip(AHint);
    return label;
}

// A question of the regional check, unless the user silenced it with "N"; the answer is stored.
void Zapytaj(const char* AKlucz, const QString& APytanie)
{
    const QString klucz = QLatin1String(AKlucz);
    if (biblStr::ReadSetString(klucz) == QStringLiteral("N"))
        return;
    // The questions end by asking whether to inform at start-up, so a refusal is stored as "N" and
    // silences that question from the next start on. A missing entry or any other value asks
    // again.
    biblStr::WriteSetString(klucz, Pytanie(APytanie) ? QStringLiteral("T") : QStringLiteral("N"));
}

// A label whose double click runs an action.
class TPanelDwuklik : public QObject {
public:
    // The label is the parent, so the filter object goes with it and nobody has to keep the
    // pointer.
    TPanelDwuklik(QLabel* ALabel, QAction* AAction) : QObject(ALabel), FAction(AAction) { ALabel->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            FAction->trigger();
            // True consumes the double click, so the label itself does not receive it.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAction* FAction;
};

// Runs a function after each resize of a widget.
class TPoZmianieRozmiaru : public QObject {
public:
    TPoZmianieRozmiaru(QWidget* AWidget, std::function<void()> AOnResize) : QObject(AWidget), FOnResize(std::move(AOnResize))
    {
        AWidget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The widget already has its new geometry when the event reaches the filter, so FOnResize
        // may read it. The event is then passed on as usual.
        if (event->type() == QEvent::Resize)
            FOnResize();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FOnResize;
};

// Left presses on the selected tab, which change no tab; the right button is the strip's menu.
class TKlikZakladki : public QObject {
public:
    TKlikZakladki(QTabBar* ATabs, std::function<void(int)> AOnClick)
        : QObject(ATabs), FTabs(ATabs), FOnClick(std::move(AOnClick))
    {
        ATabs->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<const QMouseEvent*>(event);
            const int tab = FTabs->tabAt(mouse->position().toPoint());
            // The filter runs before the tab bar handles the press, so currentIndex is still the
            // old selection. With tab 1 selected, a press on tab 2 does not match here and arrives
            // through currentChanged instead, while a press on tab 1 is reported only here.
            if (mouse->button() == Qt::LeftButton && tab >= 0 && tab == FTabs->currentIndex())
                FOnClick(tab);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTabBar* FTabs;
    std::function<void(int)> FOnClick;
};

// The number of characters the version panel takes at its own width; PokazWersje adds room for
// each one beyond it.
constexpr int SzerokoscTekstuWersji = 17;
// The status panels' own widths: the company's and the user's, the version's.
constexpr int SzerokoscPanelu = 185;
constexpr int SzerokoscWersji = 85;

// A status panel widens to show its whole text, never narrower than its own width.
void DopasujDoTekstu(QLabel* APanel, int ASzerokosc)
{
    // Text width plus frame and margin on both sides and one average character of slack. For a
    // panel of 185 with a frame of 1, no margin and a character of 7, a text of 200 pixels gives
    // 200 + 2 + 0 + 7 = 209, while a text of 100 gives 109 and the panel stays at 185.
    const int tekst = APanel->fontMetrics().horizontalAdvance(APanel->text()) + 2 * APanel->frameWidth()
                      + 2 * APanel->margin() + APanel->fontMetrics().averageCharWidth();
    APanel->setFixedWidth(std::max(ASzerokosc, tekst));
}

// The keys of a stored font. Writing and reading share them, so renaming one makes CzcionkaZZapisu
// refuse the fonts saved before.
const QString KluczCzcionki = QStringLiteral("Font");
const QString KluczKoloru = QStringLiteral("Color");

// A font as the settings keep it: its description and its colour.
QVariant ZapisCzcionki(const TColoredFont& AFont)
{
    return QVariantMap{{KluczCzcionki, AFont.toString()}, {KluczKoloru, AFont.Color}};
}

// A stored colour: a whole number within the colour's range.
bool KolorZZapisu(const QVariant& AValue, Global::TColor& AKolor)
{
    // The type is tested before the conversion, because QVariant would also turn a string or a
    // bool into a number.
    const int typ = AValue.typeId();
    if (typ != QMetaType::Int && typ != QMetaType::LongLong && typ != QMetaType::Double)
        return false;
    const qlonglong wartosc = AValue.toLongLong();
    // The comparison with the double refuses fractions: 2.5 turns into a whole number that no
    // longer equals it. The range is tested before the cast, which could otherwise make a
    // different colour of a value that is too large.
    if (static_cast<double>(wartosc) != AValue.toDouble() || wartosc < std::numeric_limits<Global::TColor>::min()
        || wartosc > std::numeric_limits<Global::TColor>::max())
        return false;
    AKolor = static_cast<Global::TColor>(wartosc);
    return true;
}

// Sets the font of APole from its stored value. A bare description, as earlier settings hold it, carries no
// colour: the font takes its default one. Any other value fails the read.
void CzcionkaZZapisu(const QVariant& AValue, TColoredFont ITInterfaceProperties::*APole, const char* ANazwa)
{
    QString opis;
    Global::TColor kolor = 0;
    bool poprawna = false;
    if (AValue.typeId() == QMetaType::QString) {
        opis = AValue.toString();
        // The same member pointer picks the field here in a fresh set of defaults and below in the
        // live settings, so each font falls back to its own default colour.
        kolor = (TInterfaceProperties::CreateDefault().get()->*APole).Color;
        poprawna = true;
    } else if (AValue.typeId() == QMetaType::QVariantMap) {
        const QVariantMap zapis = AValue.toMap();
        const QVariant tekst = zapis.value(KluczCzcionki);
        opis = tekst.toString();
        // Both keys and nothing else are accepted: an extra key fails the read just as a missing
        // one does.
        poprawna = zapis.size() == 2 && tekst.typeId() == QMetaType::QString
                   && KolorZZapisu(zapis.value(KluczKoloru), kolor);
    }
    QFont czcionka;
    // The live font is written only after both parts proved valid, so a refused value leaves the
    // font in force as it was.
    if (!poprawna || !czcionka.fromString(opis))
        throw EInOutError(QStringLiteral("Nieprawidłowa wartość właściwości ustawień: ") + QLatin1String(ANazwa));
    zg_InterfaceProp.get()->*APole = TColoredFont(czcionka, kolor);
}

} // namespace

// ---- TmainPropertySaver -------------------------------------------------------------------------------------

TmainPropertySaver::TmainPropertySaver(TfRE_MNU* AOwner) : TpropSaver(AOwner), FMnu(AOwner) {}

// Defines the getter and setter of one property directly on the shared zg_InterfaceProp. The saver
// keeps no copy: a loaded value takes effect in the program's settings at once, and a saved one is
// whatever is in force then. Name belongs to the accessors and Field to the settings member; the
// two can differ, as with MultiLinesInPC and MultiLinesInPageControl.
#define VH_FIELD_PROP(Type, Name, Field)                                                                              \
    Type TmainPropertySaver::Name() const { return zg_InterfaceProp->Field; }                                        \
    void TmainPropertySaver::Set##Name(const Type& Value) { zg_InterfaceProp->Field = Value; }
// The same for fonts, whose stored value is a QVariant: ZapisCzcionki packs description and
// colour, and CzcionkaZZapisu unpacks and checks them. The name is also passed as text for the
// error message.
#define VH_FONT_PROP(Name)                                                                                            \
    QVariant TmainPropertySaver::Name() const { return ZapisCzcionki(zg_InterfaceProp->Name); }                      \
    void TmainPropertySaver::Set##Name(const QVariant& Value)                                                        \
    {                                                                                                                 \
        CzcionkaZZapisu(Value, &ITInterfaceProperties::Name, #Name);                                                 \
    }

VH_FIELD_PROP(int, KolorTabel, KolorTabel)
VH_FIELD_PROP(int, KolorParzystyTabel, KolorParzystyTabel)
VH_FIELD_PROP(int, KolorEditActiv, KolorEditActiv)
VH_FIELD_PROP(int, KolorEditInActiv, KolorEditInActiv)
VH_FONT_PROP(GridTitleFont)
VH_FONT_PROP(GridFont)
VH_FIELD_PROP(bool, AutoSaveOnExit, AutoSaveOnExit)
VH_FIELD_PROP(bool, MultiLinesInPC, MultiLinesInPageControl)
VH_FIELD_PROP(bool, MarkBitmapDarkStyle, MarkBitmapDarkStyle)
VH_FIELD_PROP(int, vhCxGrid_DataColor1, vhCxGrid_DataColor1)
VH_FIELD_PROP(int, vhCxGrid_DataColor2, vhCxGrid_DataColor2)
VH_FIELD_PROP(int, vhCxGrid_HeaderColor, vhCxGrid_HeaderColor)
VH_FIELD_PROP(int, vhCxGrid_FooterColor, vhCxGrid_FooterColor)
VH_FIELD_PROP(int, vhCxGrid_GroupByBoxColor, vhCxGrid_GroupByBoxColor)
VH_FIELD_PROP(int, vhCxGrid_SelectionColor, vhCxGrid_SelectionColor)
VH_FONT_PROP(vhCxGrid_DataFont)
VH_FONT_PROP(vhCxGrid_HeaderFont)
VH_FIELD_PROP(int, vhCxChart_BackgroundColor, vhCxChart_BackgroundColor)
VH_FONT_PROP(vhCxChart_DataFont)
VH_FONT_PROP(vhCxChart_HeaderFont)
VH_FIELD_PROP(bool, vhCxGrid_ShowRecordHorizontalLines, vhCxGridShowRecordHorizontalLines)
VH_FONT_PROP(AlertWindowTitleFont)
VH_FIELD_PROP(int, AlertWindowTitleBackground, AlertWindowTitleBackground)
VH_FONT_PROP(AlertTitleFont)
VH_FONT_PROP(AlertTextFont)
VH_FIELD_PROP(int, AlertBackground, AlertBackground)
VH_FIELD_PROP(int, AlertWindowBackground, AlertWindowBackground)
VH_FIELD_PROP(bool, AlertGlyphFlashing, AlertGlyphFlashing)
#undef VH_FIELD_PROP
#undef VH_FONT_PROP

int TmainPropertySaver::GridDrawingStyle() const { return int(zg_InterfaceProp->GridDrawingStyle); }
void TmainPropertySaver::SetGridDrawingStyle(const int& Value)
{
    zg_InterfaceProp->GridDrawingStyle = TGridDrawingStyle(Value);
}
double TmainPropertySaver::AlertBalloonHintHideAfter() const
{
    return zg_InterfaceProp->AlertBalloonHintHideAfter.ToDouble();
}
void TmainPropertySaver::SetAlertBalloonHintHideAfter(const double& Value)
{
    zg_InterfaceProp->AlertBalloonHintHideAfter = Currency::FromDouble(Value);
}
QString TmainPropertySaver::UstawienieIkon() const
{
    // Without an icon bar there is no setting to report, so the value is empty.
    return FMnu->IkonyMgn() ? FMnu->IkonyMgn()->UstawienieIkon() : QString();
}
void TmainPropertySaver::SetUstawienieIkon(const QString& Value)
{
    // A value that arrives before the icon bar exists is dropped, not kept for later.
    if (FMnu->IkonyMgn())
        FMnu->IkonyMgn()->SetUstawienieIkon(Value);
}
bool TmainPropertySaver::VisiblePasekIkon() const { return FMnu->Akcja("AO_IconPanel")->isChecked(); }
void TmainPropertySaver::SetVisiblePasekIkon(const bool& Value)
{
    QAction* action = FMnu->Akcja("AO_IconPanel");
    // The action is first set to the opposite, because trigger flips it and runs the handler that
    // shows or hides the panel. For Value true it is unchecked, trigger checks it and P_ikony
    // becomes visible.
    action->setChecked(!Value);
    action->trigger();
}
bool TmainPropertySaver::VisiblePasekZListaOkien() const { return FMnu->Akcja("AO_ListaOkienPanel")->isChecked(); }
void TmainPropertySaver::SetVisiblePasekZListaOkien(const bool& Value)
{
    // Unlike trigger, setChecked does not emit triggered, so the panel has to be shown or hidden
    // separately on the next line.
    FMnu->Akcja("AO_ListaOkienPanel")->setChecked(Value);
    FMnu->P_MgrOkienMDI->setVisible(Value);
}

// ---- TfRE_MNU: the form ---------------------------------------------------------------------------------------

TfRE_MNU::TfRE_MNU(QWidget* AOwner) : TXPForm(AOwner), AL_Main(new TActionList(this))
{
    setObjectName(QStringLiteral("fRE_MNU"));
    setWindowTitle(QStringLiteral("Menu"));
    AL_Main->setObjectName(QStringLiteral("AL_Main"));
    AL_Main->OnExecute = [this](QAction* aAction) {
        // The facade is made only at the end of this constructor; actions run without one are not
        // recorded.
        if (fDockFacade)
            Okna::SetLastExecAction(aAction);
    };
    // The order is fixed: ZrobAkcje connects to the MDI area, timers and labels made by
    // ZrobFormularz, and ZrobMenu puts the actions made by ZrobAkcje into the menus.
    ZrobFormularz();
    ZrobAkcje();
    ZrobMenu();
    // The client area below the menu.
    resize(792, 401 + M_main->sizeHint().height());
    // The result may be null, so each later use tests it and falls back to the MDI area or does
    // nothing.
    fDockFacade = Okna::UtworzDockFacade(this);
    ZainstalujDatyPlikowWDialogach();
}

TfRE_MNU::~TfRE_MNU()
{
    // The series controls give their menu items back, so they go while the menus still exist.
    FSerie.clear();
    // A window that never started leaves the session it was shown in alone.
    if (FUruchomiony)
        FormDestroy();
}

QAction* TfRE_MNU::Akcja(const char* AName) const
{
    // Finds an action by its object name among the direct children of AL_Main and gives null for
    // an unknown one. Callers use the result directly, so a name changed in the table of ZrobAkcje
    // has to be changed at each of its uses too.
    return AL_Main->findChild<QAction*>(QLatin1String(AName), Qt::FindDirectChildrenOnly);
}

void TfRE_MNU::ZrobFormularz()
{
    QPalette workspace = palette();
    // Only a local copy of the palette is changed, to carry the Dark colour to the MDI area's
    // background; the form's own palette stays as it is.
    workspace.setColor(QPalette::Window, workspace.color(QPalette::Dark));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    M_main = new QMenuBar(this);
    M_main->setObjectName(QStringLiteral("M_main"));
    layout->setMenuBar(M_main);

    P_ikony = Panel(this, "P_ikony");
    P_ikony->setFixedHeight(56);
    // With this policy a right click arrives as customContextMenuRequested, connected further down
    // to the popup of PM_PanelIkony.
    P_ikony->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(P_ikony);

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setBackground(workspace.color(QPalette::Window));
    // The only row with a stretch factor: it takes the height left by the fixed bars, 56 for the
    // icons, 35 for the tabs and 21 for the status bar.
    layout->addWidget(MdiArea, 1);

    P_MgrOkienMDI = Panel(this, "P_MgrOkienMDI");
    P_MgrOkienMDI->setFixedHeight(35);
    auto* tabs = new QHBoxLayout(P_MgrOkienMDI);
    tabs->setContentsMargins(0, 0, 0, 0);
    TC_MgrOkienMDI = new QTabBar(P_MgrOkienMDI);
    TC_MgrOkienMDI->setObjectName(QStringLiteral("TC_MgrOkienMDI"));
    TC_MgrOkienMDI->setDocumentMode(true);
    TC_MgrOkienMDI->setContextMenuPolicy(Qt::CustomContextMenu);
    // A click on the selected tab shows its window too.
    new TKlikZakladki(TC_MgrOkienMDI, [this](int ATab) { ZmianaZakladki(ATab); });
    connect(TC_MgrOkienMDI, &QTabBar::currentChanged, this, &TfRE_MNU::ZmianaZakladki);
    connect(TC_MgrOkienMDI, &QTabBar::customContextMenuRequested, this, [this](const QPoint& APos) {
        PokazMenuZakladek(TC_MgrOkienMDI->mapToGlobal(APos), TC_MgrOkienMDI->tabAt(APos));
    });
    tabs->addWidget(TC_MgrOkienMDI);
    // The stretch leaves a free part of the panel beside the tabs; a right click there is handled
    // separately, connected in ZrobMenu.
    tabs->addStretch();
    layout->addWidget(P_MgrOkienMDI);

    P_StatusBar = Panel(this, "P_StatusBar");
    P_StatusBar->setFixedHeight(21);
    auto* status = new QHBoxLayout(P_StatusBar);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(0);
    P_firma = PanelTekstu(P_StatusBar, "P_firma", SzerokoscPanelu, QStringLiteral("Zmiana firmy"));
    P_user = PanelTekstu(P_StatusBar, "P_user", SzerokoscPanelu, QStringLiteral("Zmiana użytkownika"));
    P_status = PanelTekstu(P_StatusBar, "P_status", 0, QString());
    P_ListaOkien = Panel(P_StatusBar, "P_ListaOkien");
    P_ListaOkien->setFixedWidth(101);
    auto* lista = new QHBoxLayout(P_ListaOkien);
    lista->setContentsMargins(0, 0, 0, 0);
    SB_ListaOkien = new QToolButton(P_ListaOkien);
    SB_ListaOkien->setObjectName(QStringLiteral("SB_ListaOkien"));
    SB_ListaOkien->setText(QStringLiteral("Lista okien"));
    SB_ListaOkien->setAutoRaise(true);
    SB_ListaOkien->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lista->addWidget(SB_ListaOkien);
    P_InfoWersja = PanelTekstu(P_StatusBar, "P_InfoWersja", SzerokoscWersji, QStringLiteral("Nr wersji"));
    status->addWidget(P_firma);
    status->addWidget(P_user);
    status->addWidget(P_status, 1);
    status->addWidget(P_ListaOkien);
    status->addWidget(P_InfoWersja);
    layout->addWidget(P_StatusBar);

    // The logo lies on the MDI area's background, under the windows opened there.
    I_MainWndLogo = new QLabel(MdiArea->viewport());
    I_MainWndLogo->setObjectName(QStringLiteral("I_MainWndLogo"));
    // Mouse events pass through to the viewport. The label stays hidden until PokazLogo gives it a
    // picture.
    I_MainWndLogo->setAttribute(Qt::WA_TransparentForMouseEvents);
    I_MainWndLogo->hide();
    // The viewport also changes size when the form does not, for instance when the icon bar is
    // hidden, so resizeEvent alone would leave the logo in the wrong place.
    new TPoZmianieRozmiaru(MdiArea->viewport(), [this] { UlozLoga(); });

    PM_ListaOkien = new QMenu(this);
    PM_ListaOkien->setObjectName(QStringLiteral("PM_ListaOkien"));
    PM_PanelIkony = new QMenu(this);
    PM_PanelIkony->setObjectName(QStringLiteral("PM_PanelIkony"));
    PM_MgrOkienMDI = new QMenu(this);
    PM_MgrOkienMDI->setObjectName(QStringLiteral("PM_MgrOkienMDI"));

    // The timers are made stopped and repeat once started. The slots of the first three therefore
    // stop their own timer, to run once for each start, while T_SoapPing goes on ticking.
    auto timer = [this](const char* AName, int AInterval) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(AName));
        t->setInterval(AInterval);
        return t;
    };
    T_Relogin = timer("T_Relogin", 100);
    T_FirmaChange = timer("T_FirmaChange", 100);
    TimerPanel = timer("TimerPanel", 100);
    T_SoapPing = timer("T_SoapPing", 1000);
    FPodtrzymanieSesji = std::make_unique<TPodtrzymanieSesjiSoap>();
    connect(T_Relogin, &QTimer::timeout, this, &TfRE_MNU::ZmianaUzytkownika);
    connect(T_FirmaChange, &QTimer::timeout, this, &TfRE_MNU::ZmianaFirmy);
    connect(TimerPanel, &QTimer::timeout, this, &TfRE_MNU::PokazPanel);
    connect(T_SoapPing, &QTimer::timeout, this, &TfRE_MNU::PodtrzymajSesjeSoap);

    connect(SB_ListaOkien, &QToolButton::clicked, this, &TfRE_MNU::PokazListeOkien);
    connect(P_ikony, &QFrame::customContextMenuRequested, this,
            [this](const QPoint& APos) { PM_PanelIkony->popup(P_ikony->mapToGlobal(APos)); });
}

// The ping runs off the window's thread: a lock server gone or hanging costs no wait here and one message an
// outage. Pings go on; after the server's return, and after a gap between pings longer than a session may stay
// silent, the server is asked whether it still holds the session, and only one it has ended is replaced.
void TfRE_MNU::PodtrzymajSesjeSoap()
{
    // The interval is read from the timer on each tick, not taken as a constant, because Zaloguj
    // passes T_SoapPing to KonfiguracjaSoap::UstawTimerPingSoap.
    const TPodtrzymanieSesjiSoap::TZdarzenie zdarzenie =
        FPodtrzymanieSesji->Takt(std::chrono::milliseconds(T_SoapPing->interval()));
    // Taken before the early return below, so lost locks are reported even on a tick that brings
    // no outage.
    for (const QString& utracona : FPodtrzymanieSesji->ZabierzUtraconeBlokady())
        BladOk(utracona, 100);
    if (zdarzenie != TPodtrzymanieSesjiSoap::TZdarzenie::Awaria)
        return;
    BladOk(QStringLiteral("Utracono połączenie z serwerem blokad:\r\n%1\r\n\r\nProgram ponawia połączenie. Blokady "
                          "stanowiska mogą w tym czasie wygasnąć: dokumentu, który zablokuje w tym czasie inne stanowisko, "
                          "nie będzie można zapisać.")
               .arg(FPodtrzymanieSesji->OpisAwarii()),
           100);
}

void TfRE_MNU::ZrobAkcje()
{
    struct TOpis {
        const char* Name;
        const char* Caption;
        QKeySequence Shortcut;
    };
    // Name is the key by which Akcja finds the action later, and an empty key sequence means no
    // shortcut. The captions are plain char literals with Polish letters, hence the fromUtf8
    // below.
    const TOpis opisy[] = {
        {"AO_WNext", "Następne", QKeySequence(Qt::CTRL | Qt::Key_F6)},
        {"AO_WPrev", "Poprzednie", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6)},
        {"AO_WCascade", "Kaskada", {}},
        {"AO_WTitle", "Sąsiadująco", {}},
        {"AO_WypWolny", "Wypełnij wolny obszar", {}},
        {"AO_CloseAll", "Zamknij wszystkie okna", {}},
        {"AO_Exit", "Wyjście", {}},
        {"AO_IconPanel", "Panel ikon widoczny", {}},
        {"AO_ListaOkienPanel", "Panel listy okien widoczny", {}},
        {"AO_ListaOkienSkr", "Lista okien", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W)},
        {"AO_ListaOkienMI", "Lista okien", {}},
        {"AS_ZmianaUzyt", "Zmiana użytkownika", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U)},
        {"AS_ZmianaFirmy", "Zmiana firmy", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
        {"AS_DaneFirmy", "Dane firmy", {}},
        {"AS_WygladProgramu", "Wygląd programu", {}},
        {"AP_Pomoc", "Pomoc na temat", {}},
        {"AP_About", "O programie ...", {}},
    };
    for (const TOpis& opis : opisy) {
        QAction* action = AL_Main->Add(QLatin1String(opis.Name), QString::fromUtf8(opis.Caption));
        action->setShortcut(opis.Shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        // A window shortcut works only while its action belongs to a widget of that window.
        // AO_ListaOkienSkr is put into no menu, so Ctrl+Alt+W depends on this line alone.
        addAction(action);
    }
    for (const char* name : {"AO_IconPanel", "AO_ListaOkienPanel"}) {
        // Checked from the start to agree with the two panels, which are made visible; the stored
        // settings may change both later.
        Akcja(name)->setCheckable(true);
        Akcja(name)->setChecked(true);
    }
    connect(Akcja("AO_WNext"), &QAction::triggered, MdiArea, &QMdiArea::activateNextSubWindow);
    connect(Akcja("AO_WPrev"), &QAction::triggered, MdiArea, &QMdiArea::activatePreviousSubWindow);
    connect(Akcja("AO_WCascade"), &QAction::triggered, this, [this] { UlozKaskadowo(*MdiArea); });
    connect(Akcja("AO_WTitle"), &QAction::triggered, MdiArea, &QMdiArea::tileSubWindows);
    connect(Akcja("AO_WypWolny"), &QAction::triggered, this, &TfRE_MNU::WypelnijWolnyObszar);
    connect(Akcja("AO_CloseAll"), &QAction::triggered, this, &TfRE_MNU::ZamknijWszystkieOkna);
    connect(Akcja("AO_Exit"), &QAction::triggered, this, &QWidget::close);
    connect(Akcja("AO_IconPanel"), &QAction::triggered, this, [this](bool AChecked) { P_ikony->setVisible(AChecked); });
    connect(Akcja("AO_ListaOkienPanel"), &QAction::triggered, this,
            [this](bool AChecked) { P_MgrOkienMDI->setVisible(AChecked); });
    connect(Akcja("AO_ListaOkienSkr"), &QAction::triggered, this, &TfRE_MNU::PokazListeOkien);
    // Changing the user or the company closes the child windows, so neither runs inside the
    // action's handler: the action only starts a timer, and its slot does the work from the event
    // loop about 100 ms later.
    connect(Akcja("AS_ZmianaUzyt"), &QAction::triggered, T_Relogin, qOverload<>(&QTimer::start));
    connect(Akcja("AS_ZmianaFirmy"), &QAction::triggered, T_FirmaChange, qOverload<>(&QTimer::start));
    connect(Akcja("AS_WygladProgramu"), &QAction::triggered, this, &TfRE_MNU::ZmianaWygladu);
    connect(Akcja("AP_About"), &QAction::triggered, this, [] {
        if (MainHooks.PokazOProgramie)
            MainHooks.PokazOProgramie();
    });
    new TPanelDwuklik(P_user, Akcja("AS_ZmianaUzyt"));
    new TPanelDwuklik(P_firma, Akcja("AS_ZmianaFirmy"));
}

void TfRE_MNU::ZrobMenu()
{
    QMenu* inne = M_main->addMenu(QStringLiteral("&Inne"));
    inne->addActions({Akcja("AS_ZmianaUzyt"), Akcja("AS_ZmianaFirmy")});
    QMenu* system = M_main->addMenu(QStringLiteral("&System"));
    system->menuAction()->setData(1);
    system->addAction(QStringLiteral("Konfiguracja programu"));
    system->addAction(Akcja("AS_WygladProgramu"));
    MIG_Okno = M_main->addMenu(QStringLiteral("&Okno"));
    MIG_Okno->setObjectName(QStringLiteral("MIG_Okno"));
    MIG_Okno->addActions({Akcja("AO_IconPanel"), Akcja("AO_ListaOkienPanel")});
    QAction* ustawIkony = MIG_Okno->addAction(QStringLiteral("Ustaw ikony"));
    ustawIkony->setObjectName(QStringLiteral("MI_UstawIkony"));
    MIG_Okno->addSeparator();
    MIG_Okno->addActions({Akcja("AO_ListaOkienMI"), Akcja("AO_WNext"), Akcja("AO_WPrev"), Akcja("AO_WCascade"),
                          Akcja("AO_WTitle"), Akcja("AO_WypWolny")});
    MIG_Okno->addSeparator();
    MIG_Okno->addAction(Akcja("AO_CloseAll"));
    MIG_Okno->addSeparator();
    MIG_Okno->addAction(Akcja("AO_Exit"));
    QMenu* pomoc = M_main->addMenu(QStringLiteral("&Pomoc"));
    pomoc->addAction(Akcja("AP_Pomoc"));
    pomoc->addSeparator();
    pomoc->addAction(Akcja("AP_About"));

    QAction* ustawIkonyPanelu = PM_PanelIkony->addAction(QStringLiteral("Ustaw ikony"));
    PM_PanelIkony->addActions({Akcja("AO_IconPanel"), Akcja("AO_ListaOkienPanel")});
    // The command exists as two separate items, one in the window menu and one in the icon panel's
    // own menu, and both need the connection.
    for (QAction* action : {ustawIkony, ustawIkonyPanelu})
        connect(action, &QAction::triggered, this, &TfRE_MNU::UstawIkonyPaska);
    PM_MgrOkienMDI->addActions({Akcja("AO_IconPanel"), Akcja("AO_ListaOkienPanel")});
    PM_MgrOkienMDI->addSeparator();
    PM_MgrOkienMDI->addAction(Akcja("AO_CloseAll"));
    MI_ZamknijWszystkieOprocz = PM_MgrOkienMDI->addAction(QStringLiteral("Zamknij wszystkie oprócz tego"));
    MI_ZamknijOkno = PM_MgrOkienMDI->addAction(QStringLiteral("Zamnkij okno"));
    // Both commands act on FZakladkaMenu, which PokazMenuZakladek sets just before this menu
    // opens.
    connect(MI_ZamknijWszystkieOprocz, &QAction::triggered, this, &TfRE_MNU::ZamknijWszystkieOproczZakladki);
    connect(MI_ZamknijOkno, &QAction::triggered, this, &TfRE_MNU::ZamknijOknoZakladki);
    // The panel's free part is the strip's part without tabs.
    P_MgrOkienMDI->setContextMenuPolicy(Qt::CustomContextMenu);
    // No tab lies under the cursor here. The index -1 disables MI_ZamknijOkno and makes
    // ZamknijWszystkieOproczZakladki do nothing.
    connect(P_MgrOkienMDI, &QFrame::customContextMenuRequested, this,
            [this](const QPoint& APos) { PokazMenuZakladek(P_MgrOkienMDI->mapToGlobal(APos), -1); });
    // The window list is rebuilt each time the menu is about to open, so titles and check marks
    // are current without tracking windows as they open and close.
    connect(MIG_Okno, &QMenu::aboutToShow, this, &TfRE_MNU::BudujMenuOkien);
}

// ---- Start-up ---------------------------------------------------------------------------------------------------

std::function<void(const std::exception*)> ObslugaWyjatkuAplikacji;

bool TAplikacja::notify(QObject* receiver, QEvent* event)
{
    // An exception must not travel through Qt's event loop, so each event is delivered inside this
    // try. EAbort is caught ahead of std::exception, whose handler would otherwise take it as well
    // and pass it on as an error.
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbort&) {
        // The silent abort ends an operation without a message.
        return false;
    } catch (const std::exception& E) {
        // Until FormCreate sets the handler there is nobody to show the error, so it goes on to
        // the caller.
        if (!ObslugaWyjatkuAplikacji)
            throw;
        ObslugaWyjatkuAplikacji(&E);
        return false;
    }
}

void TfRE_MNU::Uruchom()
{
    // Set before anything else, so that the destructor runs FormDestroy even when one of the
    // following steps fails.
    FUruchomiony = true;
    // Has to come before FormCreate, whose connection and login already work with the session
    // these hooks serve.
    ZainstalujSesjeOknaGlownego();
    UstawOpcjePanelowa();
    PrzygotujProgram();
    if (MainHooks.UtworzOknoStartu) {
        FOknoStartu = MainHooks.UtworzOknoStartu(this);
        FOknoStartu->SetNazwaProgramu(biblStr::NazwaProgramu);
        FOknoStartu->SetWersjaProgramu(biblStr::WersjaProgramu);
        FOknoStartu->SetPostepUruchomienia(0);
        FOknoStartu->Czynnosc(QStringLiteral("Inicjalizacja interfejsu"));
        FOknoStartu->Pokaz();
    }
    FormCreate();
}

void TfRE_MNU::Krok(const QString& ACzynnosc, int32_t APostep, bool ARepaint)
{
    // Without a start-up window there is nothing to report, and waiting events are not processed
    // either.
    if (!FOknoStartu)
        return;
    FOknoStartu->Czynnosc(ACzynnosc);
    FOknoStartu->SetPostepUruchomienia(APostep);
    // Start-up does not return to the event loop between its steps, so a repaint has to be let
    // through here.
    if (ARepaint)
        QCoreApplication::processEvents();
}

void TfRE_MNU::FormCreate()
{
    FCopyEnabled = 0;
    FDomyslnaIkona.clear();
    DisplayCloseQuery = true;
    StartOk = true;
    // From here on TAplikacja::notify can hand exceptions thrown in event handlers to this window.
    ObslugaWyjatkuAplikacji = [this](const std::exception* E) { ObslugaWyjatku(E); };
    try {
        const Global::TKlepsydraScope klepsydra;
        // Where nothing maximises a window (a display without a window manager) it still opens as large as
        // the screen allows, with room for the lists it docks or shows.
        if (const QScreen* ekran = screen())
            setGeometry(ekran->availableGeometry());
        setWindowState(windowState() | Qt::WindowMaximized);
        // SubWindows and ActiveMDIChild find the area through this hook, so it is set before any
        // step that counts or closes windows. FormDestroy takes it back.
        OknaHooks.ObszarMDI = [this] { return MdiArea; };
        UtworzMenedzerOkienMDI();
        UtworzStyl();
        // The start-up window goes away however the steps end.
        const TFinally koniec([this] {
            if (FOknoStartu)
                FOknoStartu->Ukryj();
            // The window is freed as soon as the steps end, after which Krok does nothing.
            FOknoStartu.reset();
        });
        {
            // A check that fails has shown its own message already. Abort then leaves through the
            // catch below, which marks the start as failed without adding a second message.
            if (!SprawdzSrodowisko())
                Abort();
            Krok(QStringLiteral("Przygotowanie katalogów"), 20);
            // The settings folder has to be known before Zaloguj, which hands it to the settings
            // saver.
            UstawKatalogi();
            PokazLogo();
            Krok(QStringLiteral("Łączenie z serwerem"), 30);
            PolaczZBaza();
            UruchomMonitorSQL();
            Krok(QStringLiteral("Tworzenie konfiguracji"), 40);
            TworzKonfiguracje();
            // The required connection string comes from Konfig, so this check can only follow the
            // connection and the creation of the configuration.
            if (!SprawdzCiagPolaczenia())
                Abort();
            if (Konfig)
                Konfig->SetAktStanowisko(Global::GetComputerNameStr());
            // The bar is made before Zaloguj because the login loads the settings:
            // SetUstawienieIkon drops its value when there is no bar yet, and the stored icons
            // would be lost.
            UtworzPasekIkon();
            PoUtworzeniuIkon();
            Krok(QStringLiteral("Logowanie"), 50);
            Zaloguj();
            Krok(QStringLiteral("Inicjalizacja programu"), 60, true);
            InicjalizacjaProgramu();
            Krok(QStringLiteral("Inicjalizacja bazy danych"), 70, true);
            InicjalizacjaBazy();
            Krok(QStringLiteral("Uruchamianie"), 100);
            if (fIkonyMgn)
                fIkonyMgn->UstawIkony();
            QCoreApplication::processEvents();
        }
    } catch (const std::exception& E) {
        // A failed start ends here instead of passing the error on, and StartOk is what tells of
        // it. The databases are disconnected at once, the company's before the system's, and the
        // message is left out for an EAbort.
        StartOk = false;
        try {
            if (DMsystem) {
                DMsystem->FirmaDisConnect();
                DMsystem->SystemDisConnect();
            }
            if (!dynamic_cast<const EAbort*>(&E))
                BladOk(QStringLiteral("Wystąpił błąd podczas uruchamiania programu : ") + QString::fromUtf8(E.what()), 100);
        } catch (const std::exception& E2) {
            if (!dynamic_cast<const EAbort*>(&E2))
                BladOk(QStringLiteral("Wystąpił błąd podczas uruchamiania programu : ") + QString::fromUtf8(E2.what()),
                       100);
        }
    }
    // This and PoStarcie run after a failed start too; they test for the settings and the dock
    // facade before using them.
    UstawCzcionkePaska();
    PoStarcie();
}

bool TfRE_MNU::SprawdzSrodowisko()
{
    // The first check that fails stops the others. The regional one corrects formats instead of
    // refusing them and returns true in each case, so only the last two can end the start.
    return SprawdzUstawieniaRegionalne() && SprawdzGds32() && SprawdzWersjeWindows();
}

bool TfRE_MNU::SprawdzUstawieniaRegionalne()
{
    // A reference to the shared format settings, so each correction below takes effect for the
    // program at once. The three values are copied first to detect a change at the end.
    TFormatSettings& ustawienia = FormatSettings();
    const QChar tysiace = ustawienia.ThousandSeparator;
    const QString data = ustawienia.ShortDateFormat;
    const QChar dziesietny = ustawienia.DecimalSeparator;
    // A non-breaking space is replaced without a question, but it still counts as a change,
    // because the old value was copied before.
    if (ustawienia.ThousandSeparator == QChar(0x00A0))
        ustawienia.ThousandSeparator = u' ';
    // Only a format with a four-digit year passes. A format such as dd.mm.yy is replaced whatever
    // the answer is, since Zapytaj only decides whether the question comes again at the next
    // start.
    if (!ustawienia.ShortDateFormat.contains(QStringLiteral("yyyy"))) {
        Zapytaj("PYTAJ_DATA", QStringLiteral("Format daty nie jest prawidłowy. Program będzie używał formatu "
                                             "\"rrrr-mm-dd\".\r\rInformuj przy uruchomieniu programu?"));
        ustawienia.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    }
    // A null separator is accepted as well. A sign outside the list, such as an underscore,
    // becomes an apostrophe.
    if (!QStringLiteral(" \"',.;").contains(ustawienia.ThousandSeparator) && ustawienia.ThousandSeparator != QChar(0)) {
        Zapytaj("PYTAJ_SEPARATOR", QStringLiteral("Symbol grupowania cyfr nie jest prawidłowy. Program będzie używał "
                                                  "\" ' \".\r\rInformuj przy uruchomieniu programu?"));
        ustawienia.ThousandSeparator = u'\'';
    }
    if (!QStringLiteral("',.").contains(ustawienia.DecimalSeparator)) {
        Zapytaj("PYTAJ_PRZECINEK", QStringLiteral("Symbol dziesiętny nie jest prawidłowy. Program będzie używał "
                                                  "\" , \".\r\rInformuj przy uruchomieniu programu?"));
        ustawienia.DecimalSeparator = u',';
    }
    // Comes last, because the corrections above can make the two signs equal: a thousand separator
    // "," with a decimal sign "/" has just become "," twice, and this step parts them into an
    // apostrophe and a comma.
    if (ustawienia.DecimalSeparator == ustawienia.ThousandSeparator) {
        Zapytaj("PYTAJ_TOSAMO", QStringLiteral("Symbol dziesiętny i symbol grupowania cyfr są takie same. Program będzie "
                                               "używał \" , \" i \" ' \".\r\rInformuj przy uruchomieniu programu?"));
        ustawienia.ThousandSeparator = u'\'';
        ustawienia.DecimalSeparator = u',';
    }
    // Compared with the values copied on entry, so a correction whose question was silenced counts
    // too.
    const bool zmiana = ustawienia.ThousandSeparator != tysiace || ustawienia.ShortDateFormat != data
                        || ustawienia.DecimalSeparator != dziesietny;
    // The corrected formats stay the program's own: the system's locale is never written. So either answer is
    // kept: "Nie" declines, and "Tak", which closes the window only with "Nie proponuj zmiany ..." ticked, leaves
    // the correction to the program, which makes it at every start.
    if (zmiana && biblStr::ReadSetString(QStringLiteral("NIE_KORYGUJ_REGIONALNYCH")) != QStringLiteral("T")) {
        Komunikat(QStringLiteral("UWAGA! Nastąpiła zmiana ustawień regionalnych wpływających na wyświetlanie i "
                                 "drukowanie danych.^Program może ustawić teraz te parametry w systemie, tak aby nie "
                                 "trzeba było dokonywać ich korekty w przyszłości.^Jeśli nie zostaną one ustawione w "
                                 "systemie mogą wystąpić przekłamania na wydrukach."),
                  {TKomButtonType::kTak, TKomButtonType::kNie}, TKomButtonType::kTak, TKomRodzajOkna::kUwaga,
                  QString(), QStringLiteral("Nie proponuj zmiany przy następnych uruchomieniach programu"));
        // Written after either answer, which is not read, so this notice does not appear again
        // while the entry stays.
        biblStr::WriteSetString(QStringLiteral("NIE_KORYGUJ_REGIONALNYCH"), QStringLiteral("T"));
    }
    return true;
}

bool TfRE_MNU::SprawdzGds32()
{
    const QString nazwa = QStringLiteral("libgds32.so");
    QFileInfo plik(QDir(QCoreApplication::applicationDirPath()).filePath(nazwa));
    if (!plik.exists())
        plik = QFileInfo(QDir(Global::GetSystemDir()).filePath(nazwa));
    // A library found in neither folder is not refused here; only a file that is present and older
    // than the date below stops the start. The copy beside the program is preferred to the one in
    // the system folder.
    if (!plik.exists())
        return true;
    if (plik.lastModified().date() >= QDate(2001, 1, 5))
        return true;
    InfOk4(QStringLiteral("Nie można uruchomić programu, gdyż biblioteka \"gds32.dll\" nie jest w wymaganej wersji. "
                          "Skontaktuj się z serwisem, aby zaktualizować bibliotekę, lub uruchom instalatora programu."));
    return false;
}

bool TfRE_MNU::SprawdzWersjeWindows()
{
    // The versions are compared as text, which orders them properly only with zero-padded parts:
    // "002.004.000" comes before "002.010.000", whereas "2.4" would come after "2.10".
    if (FromEventKeyDown::GetWindowsVersionText() >= QStringLiteral("002.004.000"))
        return true;
    Inf(QStringLiteral("Aktualna wersja systemu Windows nie jest obsługiwana jako platforma do uruchamiania systemu "
                       "Varnholt.^System Varnholt nie może się uruchomić.^^Zalecane wersje systemu Windows to "
                       "2000/XP/VISTA."),
        100);
    return false;
}

bool TfRE_MNU::SprawdzCiagPolaczenia()
{
    // An empty pattern switches the check off, and so does a missing configuration.
    const QString wzorzec = Konfig ? Konfig->WymusCiagPolaczenia().toUpper() : QString();
    if (wzorzec.isEmpty())
        return true;
    const TvhDatabase* baza = DMsystem ? DMsystem->SystemDatabase() : nullptr;
    const QString aktualny =
        baza ? BuildDatabaseConnectString(baza->IsRemoteDatabase(), baza->SerwerName(), baza->ProtocolName(),
                                          baza->DatabaseFileName() + baza->DatabaseFileExt(), baza->DatabaseDir())
                   .toUpper()
             : QString();
    // Both sides are in upper case and only the beginning has to match: the pattern "abc" accepts
    // "ABC:X" but not "XABC". Without a system database the current string is empty, which no
    // pattern left at this point matches.
    if (aktualny.startsWith(wzorzec))
        return true;
    InfOk3(QStringLiteral("Próba nawiązania połączenia z serwerem ciągiem połaczeniowym niezgodnym z wzorcem.\r\r"
                          "Ciąg aktualny: %1\rCiąg wzorcowy: %2\r\rZmień parametry połączenia z serwerem "
                          "\"Konfiguracja stanowiska\" lub ustawienia ciągu wzorcowego \"Vardelon - Konfiguracja - "
                          "Logowanie\".")
               .arg(aktualny, wzorzec));
    return false;
}

void TfRE_MNU::UstawKatalogi(const QString& AIniFile)
{
    TLokalizacjaBazyFile lokalizacja(AIniFile);
    lokalizacja.Load();
    biblStr::GlobalSharedFolder = lokalizacja.SharedDir();
    // Each program gets its own settings folder, named after its file without the last suffix.
    // With a profile folder /data and a program file app.exe the result is /data/PROFILE/app.
    zg_UstawieniaKatalog = Global::JoinPath(
        Global::JoinPath(lokalizacja.ProfileDir(), QStringLiteral("PROFILE")),
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}

void TfRE_MNU::PokazLogo()
{
    // The form is made only to take its picture and is gone when this method ends. The pixmap
    // stays valid, because QPixmap shares its data between copies.
    const TfProgramMainWndLogo logo;
    I_MainWndLogo->setPixmap(logo.Image1->pixmap());
    I_MainWndLogo->resize(logo.Image1->pixmap().size());
    // Shown before UlozLoga, which passes over a hidden logo and would leave it unplaced.
    I_MainWndLogo->show();
    UlozLoga();
}

// Null tells the icon bar that the action has no drop-down menu.
QMenu* TfRE_MNU::PodajMenuIkony(QAction*) { return nullptr; }

void TfRE_MNU::UtworzPasekIkon()
{
    if (!MainHooks.UtworzPasekIkon)
        return;
    // The bar gets the list of actions as it stands now, so an action added to AL_Main after this
    // step is not in it.
    fIkonyMgn = MainHooks.UtworzPasekIkon(this, AL_Main->findChildren<QAction*>(), P_ikony);
    fIkonyMgn->SetOnGetDropDownMenu([this](QAction* AAction) { return PodajMenuIkony(AAction); });
}

void TfRE_MNU::UtworzMenedzerOkienMDI()
{
    if (MainHooks.UtworzMenedzerOkienMDI)
        FMenedzerOkienMDI = MainHooks.UtworzMenedzerOkienMDI(TC_MgrOkienMDI, &TfRE_MNU::ObrazOkna);
}

void TfRE_MNU::UtworzStyl() { TvhStyle::Create<TvhStyleQOR>(this); }

void TfRE_MNU::PolaczZBaza()
{
    UtworzDMsystem();
    DMsystem->SetSkipCheckVersion(SkipCheckVersion);
    DMsystem->SystemConnect();
}

void TfRE_MNU::UruchomMonitorSQL()
{
    const TLMKMUstawienia ustawienia = TLMKMUstawienia::ZPlikuUstawien();
    // Besides a monitor that is switched off, this covers a missing session module, whose
    // SQLMonitor is needed below, and a monitor that is already running.
    if (!ustawienia.Wlaczony || !DMsystem || FMonitorSQL)
        return;
    FMonitorSQL = std::make_unique<TLMKMonitor>(ustawienia, &DMsystem->SQLMonitor);
    FMonitorSQL->Start(true);
    GlobalLMKMonitor = FMonitorSQL.get();
}

void TfRE_MNU::UtworzDMsystem()
{
    // The form owns the module and the global DMsystem is only a plain pointer to it, which
    // FormDestroy clears before the module is freed.
    FDMsystem = std::make_unique<TDMsystem>();
    DMsystem = FDMsystem.get();
}

int32_t TfRE_MNU::IdAdministratora() const
{
    // A missing or non-numeric entry gives 0, since toInt returns 0 on failure, and Zaloguj then
    // leaves the administrator's account alone.
    return biblStr::ReadSetString(QStringLiteral("ID_ADMINISTRATORA")).trimmed().toInt();
}

void TfRE_MNU::Zaloguj()
{
    // Serves both the first login and a change of user, so windows opened by the previous user are
    // asked to close before anyone new logs in.
    ZamknijWszystkieOkna();
    if (!DMsystem)
        Abort();
    // A system database without the administrator's account gets it before the first login, with the
    // password its first user chooses, once the installation names the account's id.
    const int32_t idAdministratora = IdAdministratora();
    // Done only at the first login, because ZmianaUzytkownika sets FLoginAfterAppStart before it
    // calls this method.
    if (!FLoginAfterAppStart && idAdministratora > 0) {
        DMsystem->SetIdAdministratora(idAdministratora);
        DMsystem->CheckAdminExists();
    }
    // The server panel logs in the ordinary way.
    const bool panelem = FOpcjaPanelowa && FRodzajPanelu != rpPanelServer && MainHooks.ZalogujPanelem;
    const bool zalogowany = panelem ? MainHooks.ZalogujPanelem(*DMsystem, FRodzajPanelu == rpPanelSprzedazy,
                                                               !FLoginAfterAppStart)
                                    : DMsystem->Logowanie(false, !FLoginAfterAppStart);
    // A login that was refused or cancelled ends in an abort: during start-up it makes FormCreate
    // fail, and at a change of user it skips the steps that would follow Zaloguj.
    if (!zalogowany)
        Abort();
    zg_UserId = Konfig ? Konfig->AktUser() : 0;
    UserProfileFolder = zg_UstawieniaKatalog;
    KonfiguracjaSoap::UstawTimerPingSoap(*T_SoapPing);
    // The settings are loaded anew after each login, once the folder and the logged-in user have
    // been settled above.
    WczytajUstawienia();
    PokazUzytkownika();
    PokazFirme();
}

void TfRE_MNU::SprawdzPolaczenie()
{
    // Both databases have to be connected after a new login; otherwise the rest of the change of
    // user is skipped.
    if (!DMsystem || !DMsystem->SystemDatabaseConnected() || !DMsystem->FirmaDatabaseConnected())
        Abort();
}

void TfRE_MNU::ZmianaUzytkownika()
{
    QCoreApplication::processEvents();
    FZmianaUzytkownika = true;
    T_Relogin->stop();
    FLoginAfterAppStart = true;
    // A timer's slot: a failure of the new login (a database gone meanwhile) is shown here, never passed to Qt.
    WykonajPokazujacBlad([this] {
        // The settings of the user who leaves are saved before Zaloguj loads the next ones. In the
        // other order the new user's values would be saved and the old user's last changes lost.
        ZapiszUstawienia();
        Zaloguj();
        SprawdzPolaczenie();
        if (fIkonyMgn)
            fIkonyMgn->UstawIkony();
        if (Konfig)
            Konfig->ZdejmijBlokady();
    });
    // Reached after a failure too, since the call above deals with the errors itself.
    FZmianaUzytkownika = false;
}

void TfRE_MNU::ZmianaFirmy()
{
    T_FirmaChange->stop();
    WykonajPokazujacBlad([this] {
        // The windows close before the company chooser opens, so they stay closed even when the
        // company is not changed after all.
        ZamknijWszystkieOkna();
        if (MainHooks.ZmienFirme && MainHooks.ZmienFirme(this)) {
            PokazFirme();
            PoZmianieFirmy();
        }
    });
}

void TfRE_MNU::PokazPanel()
{
    TimerPanel->stop();
    hide();
    switch (FRodzajPanelu) {
    case rpPanelPP:
        PokazPanelPP();
        break;
    case rpPanelSprzedazy:
        PokazPanelSprzedazy();
        break;
    case rpPanelServer:
        PokazPanelSerwer();
        break;
    }
}

void TfRE_MNU::ObslugaWyjatku(const std::exception* E)
{
    // A silent abort is no error to show.
    if (IsNetworkErrorShutdown() || E == nullptr || dynamic_cast<const EAbort*>(E))
        return;
    const auto pokaz = [](const QString& AText) {
        if (MainHooks.PokazBlad)
            MainHooks.PokazBlad(AText, QStringLiteral("Błąd"));
        else
            BladOk(AText, 100);
    };
    // Input that cannot be converted gets a fixed text and a database error its own window; what
    // is left goes through the error hook or, without one, to the plain message.
    if (dynamic_cast<const EDBEditError*>(E))
        BladOk(QStringLiteral("Niepoprawny format wprowadzonych danych!"), 100);
    else if (dynamic_cast<const EVhDbError*>(E))
        ShowIbErrorWnd(E, QString(), nullptr);
    else
        pokaz(QStringLiteral("Błąd o treści : ") + QString::fromUtf8(E->what()));
}

// ---- Closing ----------------------------------------------------------------------------------------------------

bool TfRE_MNU::PotwierdzWyjscie()
{
    // The question is reached only when neither flag holds, so a panel program or one told not to
    // ask exits without it.
    return fBezPytania || FOpcjaPanelowa || PytanieDomTak(QStringLiteral("Czy na pewno wyjść z programu?"), 100);
}

void TfRE_MNU::FormCloseQuery(QObject*, bool& CanClose)
{
    // Archiving starts out as refused on each query. Only the last branch sets it to 1: no network
    // shutdown, no system database for which BazaNaSieci holds, a query that is not switched off,
    // and an exit accepted by PotwierdzWyjscie. FormDestroy reads the result.
    FCopyEnabled = 0;
    if (IsNetworkErrorShutdown())
        CanClose = true;
    else if (DMsystem && DMsystem->SystemDatabase() && DMsystem->BazaNaSieci())
        CanClose = !DisplayCloseQuery || PotwierdzWyjscie();
    else if (!DisplayCloseQuery)
        CanClose = true;
    else {
        CanClose = PotwierdzWyjscie();
        if (CanClose)
            FCopyEnabled = 1;
    }
    // The groups are saved while the windows are still open, since FormClose closes them
    // afterwards.
    if (CanClose && fDockFacade)
        fDockFacade->SaveGroups();
}

void TfRE_MNU::FormClose()
{
    if (Konfig)
        Konfig->ZdejmijBlokady();
    ZapiszUstawienia();
    // Counts down because closing a window can shorten the list: going up, closing number 0 would
    // move the old number 1 into its place and the loop would step over it.
    for (int i = MDIChildCount() - 1; i >= 0; --i)
        if (QWidget* child = MDIChildren(i))
            CloseChild(child);
    QCoreApplication::processEvents();
}

void TfRE_MNU::FormDestroy()
{
    // Runs from the destructor: an error of a step is shown and the rest still runs, so that the databases
    // are let go and the shared objects freed.
    const auto krok = [](const std::function<void()>& ACzynnosc) {
        // Each step has its own try, so an error ends only that step. An EAbort is passed over
        // without a message.
        try {
            ACzynnosc();
        } catch (const std::exception& E) {
            if (!dynamic_cast<const EAbort*>(&E))
                BladOk(QString::fromUtf8(E.what()), 100);
        }
    };
    // The archiving is prepared while the databases are still connected, since its settings are
    // read from the configuration, and it runs further down once they have been let go.
    if (FCopyEnabled != 0 && MainHooks.PrzygotujArchiwizacje)
        krok([this] { FArchiwizacja = MainHooks.PrzygotujArchiwizacje(); });
    if (DMsystem) {
        // Two separate steps, so that an error in disconnecting the company does not keep the
        // system database connected.
        krok([] { DMsystem->FirmaDisConnect(); });
        krok([] { DMsystem->SystemDisConnect(); });
    }
    if (FCopyEnabled == 1 && FArchiwizacja)
        krok(FArchiwizacja);
    fIkonyMgn.reset();
    // The global pointer is cleared before its object is freed, and only when it points to this
    // window's monitor. The monitor goes before FDMsystem, because it was given a pointer to that
    // module's SQLMonitor.
    if (GlobalLMKMonitor == FMonitorSQL.get())
        GlobalLMKMonitor = nullptr;
    FMonitorSQL.reset();
    if (DMsystem == FDMsystem.get())
        DMsystem = nullptr;
    FDMsystem.reset();
    ZwolnijObiektyWspolne();
    FMenedzerOkienMDI.reset();
    fDockFacade.reset();
    // The hook is taken back only while it still leads to this window's area; another window's
    // registration is left in place.
    if (Okna::ObszarMDI() == MdiArea)
        OknaHooks.ObszarMDI = nullptr;
}

void TfRE_MNU::ZamknijPoZgodzie()
{
    // For a caller that has already put the closing query and got consent. The flag makes
    // closeEvent skip the query for this one call and is then taken back, so the next ordinary
    // close asks again.
    FZgodaNaZamkniecie = true;
    close();
    FZgodaNaZamkniecie = false;
}

void TfRE_MNU::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    // Asked a second time, the query would take back the copy its first answer granted.
    if (!FZgodaNaZamkniecie)
        FormCloseQuery(this, canClose);
    if (!canClose) {
        // A close event is accepted by default, so a refusal has to be stated for the window to
        // stay open.
        event->ignore();
        return;
    }
    FormClose();
    TXPForm::closeEvent(event);
}

void TfRE_MNU::PoStarcie()
{
    if (!fDockFacade)
        return;
    fDockFacade->DisableComponentsAndActions();
    // The counterpart of SaveGroups, which FormCloseQuery calls once closing has been agreed.
    fDockFacade->LoadGroups();
}

// ---- Child windows ------------------------------------------------------------------------------------------------

void TfRE_MNU::ZamknijWszystkieOkna()
{
    if (fDockFacade) {
        fDockFacade->CloseAllForms();
    } else {
        // The loop walks a copy of the list from the newest window to the oldest, so windows that
        // leave the area while closing do not disturb it.
        const QList<QMdiSubWindow*> children = SubWindows();
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            (*child)->close();
    }
    QCoreApplication::processEvents();
}

int TfRE_MNU::MDIChildCount() const
{
    // The count has to come from the same source as MDIChildren, because callers use it as the
    // limit for the index they pass there.
    return fDockFacade ? fDockFacade->vhGetMDIChildCount() : static_cast<int>(SubWindows().size());
}

QWidget* TfRE_MNU::MDIChildren(int I) const
{
    if (fDockFacade)
        return fDockFacade->vhGetMDIChildren(I);
    const QList<QMdiSubWindow*> children = SubWindows();
    // Null for an index out of range and also for a frame without contents, so callers test the
    // result.
    return I >= 0 && I < children.size() ? children[I]->widget() : nullptr;
}

QWidget* TfRE_MNU::ActiveMDIChild() const
{
    if (fDockFacade)
        return fDockFacade->vhGetActiveMDIChild();
    QMdiArea* area = Okna::ObszarMDI();
    QMdiSubWindow* active = area != nullptr ? area->activeSubWindow() : nullptr;
    return active != nullptr ? active->widget() : nullptr;
}

void TfRE_MNU::PokazListeOkien()
{
    if (MDIChildCount() == 0)
        return;
    BudujListeOkien();
    // The menu opens at the button's top right corner. The button sits at the bottom of the
    // window, and Qt moves a popup that would leave the screen.
    PM_ListaOkien->popup(SB_ListaOkien->mapToGlobal(QPoint(SB_ListaOkien->width(), 0)));
}

void TfRE_MNU::BudujListeOkien()
{
    // Clearing also deletes the actions the menu owns, together with their connections, so nothing
    // is left over from the previous list.
    PM_ListaOkien->clear();
    // Goes backwards, so the window with the highest index heads the menu. Windows of other
    // classes are left out, which is why an item's position in the menu does not have to match its
    // index.
    for (int i = MDIChildCount() - 1; i >= 0; --i) {
        auto* window = qobject_cast<TfRE_formaPozycjaRozmiary*>(MDIChildren(i));
        if (!window)
            continue;
        QAction* item = PM_ListaOkien->addAction(window->windowTitle());
        item->setData(i);
        if (QAction* zMenu = window->ActionFromMenu())
            item->setIcon(zMenu->icon());
        // The item keeps the window's index, not its pointer, which would dangle if the window
        // were closed while the menu is open.
        connect(item, &QAction::triggered, this, [this, i] { AktywujOknoZListy(i); });
    }
}

void TfRE_MNU::AktywujOknoZListy(int AIndex)
{
    // The number of windows may have dropped since the menu was built, so the index is checked
    // again.
    if (AIndex < 0 || AIndex >= MDIChildCount())
        return;
    if (auto* window = qobject_cast<TfRE_formaPozycjaRozmiary*>(MDIChildren(AIndex)))
        window->ShowMdiWindow();
}

void TfRE_MNU::ZamknijOknoListy(QWidget* AOkno)
{
    if (AOkno)
        CloseChild(AOkno);
}

void TfRE_MNU::ZmianaZakladki(int AIndex)
{
    // A tab's number counts in the program's own window list, which is separate from the numbering
    // of MDIChildren. A missing list or a window of another class changes nothing.
    IListaOkienMDI* lista = TfRE_formaPozycjaRozmiary::GetFromListaOkienMDI();
    if (auto* okno = qobject_cast<TfRE_formaPozycjaRozmiary*>(lista ? lista->GetOkno(AIndex) : nullptr))
        okno->ShowMdiWindow();
}

void TfRE_MNU::PokazMenuZakladek(const QPoint& AGlobalPos, int AIndex)
{
    // Kept in a field because popup returns before the user has chosen, and the two closing
    // commands need the tab later.
    FZakladkaMenu = AIndex;
    MI_ZamknijOkno->setEnabled(AIndex >= 0);
    PM_MgrOkienMDI->popup(AGlobalPos);
}

void TfRE_MNU::ZamknijOknoZakladki()
{
    IListaOkienMDI* lista = TfRE_formaPozycjaRozmiary::GetFromListaOkienMDI();
    // The current tab stands in when the menu was not opened over a tab.
    if (lista)
        ZamknijOknoListy(lista->GetOkno(FZakladkaMenu >= 0 ? FZakladkaMenu : TC_MgrOkienMDI->currentIndex()));
}

void TfRE_MNU::ZamknijWszystkieOproczZakladki()
{
    IListaOkienMDI* lista = TfRE_formaPozycjaRozmiary::GetFromListaOkienMDI();
    // Without a chosen tab there is no window to spare, so nothing is closed rather than
    // everything.
    if (!lista || FZakladkaMenu < 0)
        return;
    // The window to keep is held by pointer, since its index changes as others close. The loop
    // runs from the end for the same reason: of five windows with number 2 kept, it closes 4, 3, 1
    // and 0.
    QWidget* zostaje = lista->GetOkno(FZakladkaMenu);
    for (int32_t nr = lista->CountOkien() - 1; nr >= 0; --nr)
        if (QWidget* okno = lista->GetOkno(nr); okno != zostaje)
            ZamknijOknoListy(okno);
}

QIcon TfRE_MNU::ObrazOkna(QWidget* AOkno)
{
    // Uses the same icon as BudujListeOkien. A window of another class or without a menu action
    // gives an empty icon.
    const auto* okno = qobject_cast<const TfRE_formaPozycjaRozmiary*>(AOkno);
    return okno && okno->ActionFromMenu() ? okno->ActionFromMenu()->icon() : QIcon();
}

void TfRE_MNU::BudujMenuOkien()
{
    // The items made here are removed and deleted. The merged ones further down belong to another
    // menu and are only taken out.
    for (QAction* pozycja : std::as_const(FPozycjeOkien)) {
        MIG_Okno->removeAction(pozycja);
        delete pozycja;
    }
    FPozycjeOkien.clear();
    // Held by QPointer, because a merged action may have been deleted together with its window
    // since the last build; such an entry is null and needs no removal.
    for (const QPointer<QAction>& pozycja : std::as_const(FPozycjeScalone))
        if (pozycja)
            MIG_Okno->removeAction(pozycja);
    FPozycjeScalone.clear();
    delete FSeparatorScalonych;
    // The active list's items first, over the window's own.
    if (FScaloneMenuOkna && !FScaloneMenuOkna->actions().isEmpty()) {
        // The first item of the window menu is the fixed insertion point, so merged actions A and
        // B end up in their own order before it, followed by the separator.
        QAction* pierwsza = MIG_Okno->actions().value(0);
        for (QAction* pozycja : FScaloneMenuOkna->actions()) {
            MIG_Okno->insertAction(pierwsza, pozycja);
            FPozycjeScalone << pozycja;
        }
        FSeparatorScalonych = MIG_Okno->insertSeparator(pierwsza);
    }
    const QWidget* aktywne = ActiveMDIChild();
    for (int i = 0; i < MDIChildCount(); ++i) {
        QWidget* okno = MDIChildren(i);
        // A closed frame that was kept is no open window.
        const auto* ramka = okno ? qobject_cast<const QMdiSubWindow*>(okno->parentWidget()) : nullptr;
        if (!okno || (ramka ? ramka->isHidden() : okno->isHidden()))
            continue;
        // The separator comes with the first listed window, so none is left hanging when no window
        // is open. It is kept in FPozycjeOkien, and the next build removes it too.
        if (FPozycjeOkien.isEmpty())
            FPozycjeOkien << MIG_Okno->addSeparator();
        QAction* pozycja = MIG_Okno->addAction(okno->windowTitle());
        pozycja->setCheckable(true);
        pozycja->setChecked(okno == aktywne);
        connect(pozycja, &QAction::triggered, this, [this, i] { WybierzOknoZMenu(i); });
        FPozycjeOkien << pozycja;
    }
}

void TfRE_MNU::WybierzOknoZMenu(int AIndex)
{
    QWidget* okno = MDIChildren(AIndex);
    // Windows of this class know how to show themselves. Others are activated through their MDI
    // frame, and a null or unframed window is passed over.
    if (auto* pozycjaRozmiary = qobject_cast<TfRE_formaPozycjaRozmiary*>(okno))
        pozycjaRozmiary->ShowMdiWindow();
    else if (auto* ramka = okno ? qobject_cast<QMdiSubWindow*>(okno->parentWidget()) : nullptr)
        MdiArea->setActiveSubWindow(ramka);
}

TMdiSeriesFormControl* TfRE_MNU::DodajSerie(std::unique_ptr<TMdiSeriesFormControl> ASeria)
{
    // The returned pointer stays valid while more series are added, because only the owning
    // pointers move in the container. The objects live until the destructor clears FSerie.
    FSerie.push_back(std::move(ASeria));
    return FSerie.back().get();
}

void TfRE_MNU::ScalMenuOkna(QMenu* AMenu)
{
    // Only remembers the menu; its items appear when BudujMenuOkien next runs. Null takes them out
    // again at that time.
    FScaloneMenuOkna = AMenu;
}

void TfRE_MNU::WypelnijWolnyObszar()
{
    QMdiSubWindow* active = MdiArea->activeSubWindow();
    if (!active)
        return;
    // Tiling that skips disabled windows leaves the active one alone over the whole viewport.
    QList<QMdiSubWindow*> wylaczone;
    for (QMdiSubWindow* child : MdiArea->subWindowList())
        if (child != active && child->isEnabled()) {
            // Only windows that are enabled now are switched off and noted, so one that was
            // already disabled is not enabled by the way out.
            child->setEnabled(false);
            wylaczone << child;
        }
    const TFinally wlacz([&wylaczone] {
        for (QMdiSubWindow* child : wylaczone)
            child->setEnabled(true);
    });
    // A maximised or minimised window has to return to its normal state before it can take a
    // geometry of its own. The result is a normal window as large as the viewport.
    active->showNormal();
    active->setGeometry(MdiArea->viewport()->rect());
}

// ---- Settings ------------------------------------------------------------------------------------------------------

void TfRE_MNU::WczytajUstawienia()
{
    // The saver is made at the first login as a child of this form. Later logins reuse it and set
    // user and folder anew before loading.
    if (!FPropSaver) {
        FPropSaver = new TmainPropertySaver(this);
        FPropSaver->SetWindowID(1);
    }
    FPropSaver->SetUserId(zg_UstawieniaUserId);
    FPropSaver->SetDirectory(zg_UstawieniaKatalog);
    FPropSaver->SavedClass = this;
    FPropSaver->LoadFromFile(QStringLiteral("okna"));
    KolorySystemoweXP();
    // The copy dialog takes the setting only if it has been made already; this does not create it.
    if (TfCopyGridToClip* kopiowanie = CopyGridToClipDialogIfMade(); kopiowanie && Konfig)
        kopiowanie->SetcopyHeaders(Konfig->KopiowacNaglowekGrida());
}

void TfRE_MNU::ZapiszUstawienia()
{
    // There is no saver before the first successful login, so closing after an earlier failure
    // writes no settings.
    if (FPropSaver && !FPropSaver->SaveToFile())
        BladOk(QStringLiteral("Błąd zapisu ustawień okna"), 100);
    if (TfCopyGridToClip* kopiowanie = CopyGridToClipDialogIfMade(); kopiowanie && Konfig)
        Konfig->SetKopiowacNaglowekGrida(kopiowanie->copyHeaders());
}

// Windows XP's themed colours do not exist here: the stored colours stay as they are.
void TfRE_MNU::KolorySystemoweXP() {}

void TfRE_MNU::UstawIkonyPaska()
{
    if (!fIkonyMgn)
        return;
    fIkonyMgn->OknoIkon(FDomyslnaIkona);
    fIkonyMgn->UstawIkony();
    // Saved at once, so the chosen icons do not depend on a regular exit.
    ZapiszUstawienia();
}

void TfRE_MNU::UstawCzcionkePaska()
{
    if (!IsWin10Look() || !zg_InterfaceProp)
        return;
    // A copy, so the two points taken off below do not shrink the grid font itself: a grid font of
    // 10 gives the bars 8.
    QFont font = zg_InterfaceProp->GridFont;
    font.setPointSizeF(font.pointSizeF() - 2);
    // From the font's own colour each time, so that repeated changes do not lighten it further.
    const QColor kolor = Global::LightenColor(Global::ColorToQColor(zg_InterfaceProp->GridFont.Color), 34);
    QWidget* zakladki = fDockFacade && MainHooks.GetMainDockTabSet ? MainHooks.GetMainDockTabSet() : nullptr;
    // The tab strip is null without docking or without its hook and is then passed over.
    for (QWidget* cel : {static_cast<QWidget*>(P_ikony), zakladki}) {
        if (!cel)
            continue;
        cel->setFont(font);
        QPalette paleta = cel->palette();
        paleta.setColor(QPalette::WindowText, kolor);
        cel->setPalette(paleta);
    }
}

void TfRE_MNU::ZmianaWygladu()
{
    WykonajPokazujacBlad([this] {
        if (!MainHooks.PokazKonfiguracjeWygladu || !MainHooks.PokazKonfiguracjeWygladu())
            return;
        ZapiszUstawienia();
        UstawCzcionkePaska();
        if (fIkonyMgn)
            fIkonyMgn->UstawIkony();
        PoZmianieWygladu();
        if (fIkonyMgn)
            fIkonyMgn->UstawIkony();
        // The refresh is posted, not sent: the windows handle it once control is back in the event
        // loop. Qt owns the posted events and discards those of a window deleted in the meantime.
        for (int i = 0; i < MDIChildCount(); ++i)
            if (QWidget* child = MDIChildren(i))
                QCoreApplication::postEvent(child, new QEvent(TfRE_formaPODSTAWA::WMRefreshGridLookType));
    });
}

// ---- Panels and logos ----------------------------------------------------------------------------------------------

void TfRE_MNU::PokazFirme()
{
    if (!Konfig)
        return;
    // The description is added only when there is one: identifier F1 with description Alfa gives "
    // F1 - Alfa", without it " F1".
    QString tekst = u' ' + Konfig->AktFirmaIdent();
    if (!Konfig->AktFirmaOpis().isEmpty())
        tekst += QStringLiteral(" - ") + Konfig->AktFirmaOpis();
    TvhStyleQOR* styl = TvhStyleQOR::Instance();
    // With this look the name goes to the style's own button; the status label is used only when
    // that button does not exist.
    if (IsWin10Look() && styl && styl->CompanyButton()) {
        styl->CompanyButton()->setText(QStringLiteral("    ") + tekst);
        // The status panel keeps the button hidden until there is a company to name.
        styl->CompanyButton()->show();
        styl->RefreshStatusPanel();
    } else {
        P_firma->setText(tekst);
        DopasujDoTekstu(P_firma, SzerokoscPanelu);
    }
}

void TfRE_MNU::PokazUzytkownika()
{
    // Without a configuration there is no user to name, and the present text stays.
    if (!Konfig)
        return;
    const QString tekst = Konfig->AktUserOpisDoOkna();
    TvhStyleQOR* styl = TvhStyleQOR::Instance();
    if (IsWin10Look() && styl && styl->UserButton())
        styl->UserButton()->setText(QStringLiteral("    ") + tekst);
    else {
        P_user->setText(u' ' + tekst);
        DopasujDoTekstu(P_user, SzerokoscPanelu);
    }
}

QString TfRE_MNU::WersjaPliku() const { return Global::GetFileVersionInfoParam(QStringLiteral("FileVersion")); }

void TfRE_MNU::PokazWersje()
{
    const QString tekst = QStringLiteral(" wer. ") + WersjaPliku();
    TvhStyleQOR* styl = TvhStyleQOR::Instance();
    if (IsWin10Look() && styl && styl->VersionLabel()) {
        styl->VersionLabel()->setText(tekst);
        return;
    }
    P_InfoWersja->setText(tekst);
    // Each character beyond the limit of 17 adds 6 pixels, and 1 more is added once. A text of 20
    // characters gives 3 * 6 + 1 = 19, so the least width is 85 + 19 = 104; DopasujDoTekstu widens
    // it further if the measured text needs more.
    const int naZnaki = tekst.size() > SzerokoscTekstuWersji ? int(tekst.size() - SzerokoscTekstuWersji) * 6 + 1 : 0;
    DopasujDoTekstu(P_InfoWersja, SzerokoscWersji + naZnaki);
}

QSize TfRE_MNU::RozmiarEkranu() const
{
    const QScreen* ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    return ekran ? ekran->size() : QSize();
}

void TfRE_MNU::PokazDodatkoweLogo()
{
    if (FDodatkoweLogoPokazane || findChild<QLabel*>(QStringLiteral("I_Custom_Logo")))
        return;
    // Set before the file is tried, so a missing or unusable picture is not looked for again each
    // time the window is shown.
    FDodatkoweLogoPokazane = true;
    QString folder = biblStr::GlobalSharedFolder;
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    QFile plik(folder + QStringLiteral("dodatkowe_logo.png"));
    static const QByteArray sygnatura("\x89PNG\r\n\x1a\n", 8);
    // The file has to begin with the PNG signature, so another format under this name is refused.
    // Reading these eight bytes moves the position, hence the seek to the start before the whole
    // file is read.
    if (!plik.open(QIODevice::ReadOnly) || plik.read(8) != sygnatura)
        return;
    plik.seek(0);
    QPixmap obraz;
    if (!obraz.loadFromData(plik.readAll(), "PNG"))
        return;
    const QSize ekran = RozmiarEkranu();
    int szer = obraz.width();
    int wys = obraz.height();
    const auto skala = [](int ANowa, int AStara) { return std::round(double(ANowa) / AStara * 10000.0) / 10000.0; };
    // Neither side may exceed a third of the screen's. On a screen of 1920 x 1080 a picture of
    // 1000 x 500 is limited to a width of 640; the factor 0.64 makes its height 320, which is
    // below 360, so the next step leaves it alone.
    if (szer > ekran.width() / 3) {
        const double wsp = skala(ekran.width() / 3, szer);
        szer = ekran.width() / 3;
        wys = int(wys * wsp);
    }
    // Works on the sizes already reduced above. On the same screen a picture of 1000 x 900 is 640
    // x 576 by now; the height goes down to 360 and the factor 0.625 makes the width 400.
    if (wys > ekran.height() / 3) {
        const double wsp = skala(ekran.height() / 3, wys);
        wys = ekran.height() / 3;
        szer = int(szer * wsp);
    }
    I_Custom_Logo = new QLabel(this);
    I_Custom_Logo->setObjectName(QStringLiteral("I_Custom_Logo"));
    I_Custom_Logo->setScaledContents(true);
    I_Custom_Logo->setPixmap(obraz);
    I_Custom_Logo->resize(szer, wys);
    // The window's width cancels out and szer + 45 remains, the distance from the window's right
    // edge to the logo's left one. A logo 640 wide gives 685: in a window of 1920 it starts at
    // 1235 and ends 45 pixels before the edge. FLogoDol works the same way from the bottom.
    FLogoPrawo = width() - (width() - szer - 45);
    FLogoDol = height() - (height() - wys - P_MgrOkienMDI->height() - P_StatusBar->height() - 95);
    UlozLoga();
    I_Custom_Logo->show();
}

void TfRE_MNU::UlozLoga()
{
    // Shown by PokazLogo, also while the window itself is still hidden.
    if (!I_MainWndLogo->isHidden()) {
        // The place is counted in the window's coordinates, 70 pixels above the status bar, and
        // then mapped, because the logo is a child of the MDI viewport and moves in that widget's
        // coordinates.
        const QPoint miejsce(2, P_StatusBar->y() - I_MainWndLogo->height() - 70);
        I_MainWndLogo->move(MdiArea->viewport()->mapFrom(this, miejsce));
        // Keeps the logo beneath the child windows, which are children of the same viewport.
        I_MainWndLogo->lower();
    }
    // Anchored right and bottom: the distances to those edges stay as they were placed.
    if (I_Custom_Logo)
        I_Custom_Logo->move(width() - FLogoPrawo, height() - FLogoDol);
}

void TfRE_MNU::showEvent(QShowEvent* event)
{
    TXPForm::showEvent(event);
    PokazWersje();
    PokazDodatkoweLogo();
    // In panel mode the window is shown only briefly: the timer lets this event finish, and
    // PokazPanel then hides the window and opens the chosen panel.
    if (FOpcjaPanelowa)
        TimerPanel->start();
}

void TfRE_MNU::resizeEvent(QResizeEvent* event)
{
    TXPForm::resizeEvent(event);
    // Both logos are placed from this window's lower edge, and the additional one from its right
    // edge too, so a new size means new places.
    UlozLoga();
}
