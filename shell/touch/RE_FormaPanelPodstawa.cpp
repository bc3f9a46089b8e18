/*
 * Base window for touch panels: an editing area above a button bar, with a scanner buffer, an
 * on-screen keyboard and a calculator. ShowPanel does the one-time setup, shows the window modally
 * and returns the first button result that UstawWynik recorded. While the buffer is active the
 * other fields are locked and a timer brings the focus back to it; Enter in the buffer runs
 * BuforEntered. Key and focus events of the fields, the bar and the buffer pass through
 * eventFilter. The hiding of the mouse cursor is counted across all panels.
 */
#include "shell/touch/RE_FormaPanelPodstawa.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Finally.h"
#include "shell/touch/KalkulatorPanel.h"
#include "shell/touch/Klawiatura.h"
#include "shell/touch/PanelHooks.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

TPanelHooks PanelHooks;

namespace {

constexpr int WysokoscPaska = 80;
constexpr int WysokoscPrzycisku = 69;
constexpr int SzerokoscPrzycisku = 120;
constexpr int SzerokoscKalkulatora = 140;
constexpr int TagWlasnegoKoloru = 999;
// Marks the fields whose colours this window handles; UstawKoloryEdycji sets it and eventFilter
// tests it.
const char* const KolorowanyProperty = "vhPanelKolorowany";

QPushButton* PrzyciskPanelu(QWidget* AParent, const QString& AName, int AWidth)
{
    auto* button = new QPushButton(AParent);
    button->setObjectName(AName);
    button->resize(AWidth, WysokoscPrzycisku);
    // Enter belongs to the panel's fields.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

bool PoleEdycji(const QWidget* AKontrolka)
{
    return qobject_cast<const QLineEdit*>(AKontrolka) || qobject_cast<const QComboBox*>(AKontrolka)
           || qobject_cast<const QTextEdit*>(AKontrolka) || qobject_cast<const QPlainTextEdit*>(AKontrolka)
           || qobject_cast<const QListView*>(AKontrolka) || qobject_cast<const QAbstractSpinBox*>(AKontrolka);
}

// The panels' hiding of the mouse cursor: one blank override cursor while any panel hides it.
int UkryciaKursora = 0;

// Two panels hiding the cursor raise the count to 2 but push one override cursor, which comes off
// when the second of them shows it again.
void UkryjKursorPaneli()
{
    if (UkryciaKursora++ == 0)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
}

void PokazKursorPaneli()
{
    // A count of zero, as after WlaczKursor, is left alone; going below it would make a later hide
    // push no cursor.
    if (UkryciaKursora == 0 || --UkryciaKursora > 0)
        return;
    // Only the panels' own entry is taken off the stack of override cursors.
    const QCursor* kursor = QGuiApplication::overrideCursor();
    if (kursor && kursor->shape() == Qt::BlankCursor)
        QGuiApplication::restoreOverrideCursor();
}

QColor Kolor(const QWidget* AKontrolka) { return AKontrolka->palette().color(QPalette::Base); }

void UstawKolor(QWidget* AKontrolka, const QColor& AKolor)
{
    QPalette paleta = AKontrolka->palette();
    paleta.setColor(QPalette::Base, AKolor);
    AKontrolka->setPalette(paleta);
}

} // namespace

TfRE_FormaPanelPodstawa::TfRE_FormaPanelPodstawa(QWidget* AOwner) : TMWform(AOwner)
{
    setObjectName(QStringLiteral("fRE_FormaPanelPodstawa"));
    setWindowFlag(Qt::FramelessWindowHint);

    P_Window = new QFrame(this);
    P_Window->setObjectName(QStringLiteral("P_Window"));
    P_Window->setAutoFillBackground(true);
    P_Edycja = new QFrame(P_Window);
    P_Edycja->setObjectName(QStringLiteral("P_Edycja"));
    P_Edycja->setAutoFillBackground(true);
    QPalette krem = P_Edycja->palette();
    krem.setColor(QPalette::Window, QColor(255, 251, 240));
    P_Edycja->setPalette(krem);
    auto* ramka = new QVBoxLayout(P_Window);
    ramka->setContentsMargins(3, 3, 3, 3);
    ramka->addWidget(P_Edycja);

    P_Main = new QFrame(this);
    P_Main->setObjectName(QStringLiteral("P_Main"));
    P_Main->setFixedHeight(WysokoscPaska);
    P_Main->setAutoFillBackground(true);
    P_Main->installEventFilter(this);
    SB_Left = PrzyciskPanelu(P_Main, QStringLiteral("SB_Left"), SzerokoscPrzycisku);
    SB_Cent = PrzyciskPanelu(P_Main, QStringLiteral("SB_Cent"), SzerokoscPrzycisku);
    SB_Right = PrzyciskPanelu(P_Main, QStringLiteral("SB_Right"), SzerokoscPrzycisku);
    SB_Kalkulator = PrzyciskPanelu(P_Main, QStringLiteral("SB_Kalkulator"), SzerokoscKalkulatora);
    SB_Kalkulator->setText(QStringLiteral("Kalkulator"));
    for (QPushButton* b : {SB_Left, SB_Cent, SB_Right}) {
        b->hide();
        b->setEnabled(false);
    }
    SB_Kalkulator->hide();

    Bufor = new QLineEdit(P_Main);
    Bufor->setObjectName(QStringLiteral("Bufor"));
    Bufor->setFixedSize(23, 18);
    Bufor->setFocusPolicy(Qt::ClickFocus);
    Bufor->setFrame(false);
    // The buffer blends into the form.
    QPalette tlo = Bufor->palette();
    tlo.setColor(QPalette::Base, palette().color(QPalette::Window));
    Bufor->setPalette(tlo);
    Bufor->installEventFilter(this);
    TimerBufor = new QTimer(this);
    TimerBufor->setObjectName(QStringLiteral("TimerBufor"));
    TimerBufor->setInterval(OpoznienieBufora);
    connect(TimerBufor, &QTimer::timeout, this, [this] { TimerBuforTimer(); });

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addWidget(P_Window, 1);
    uklad->addWidget(P_Main);

    connect(SB_Left, &QPushButton::clicked, this, [this] { SB_LeftClick(); });
    connect(SB_Cent, &QPushButton::clicked, this, [this] { SB_CentClick(); });
    connect(SB_Right, &QPushButton::clicked, this, [this] { SB_RightClick(); });
    connect(SB_Kalkulator, &QPushButton::clicked, this, [this] { ShowKalkulator(Currency()); });
    // The keyboard types into the panel's field that had the focus last.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The buffer and the keyboard's own widgets are left out, or the keys would be typed into
        // them. Focus in another window does not change the target either.
        if (fKlawiatura && now && now != Bufor && isAncestorOf(now) && !fKlawiatura->isAncestorOf(now))
            fKlawiatura->SetTarget(now);
    });

    BuforName = Bufor->objectName();
    fQStanow = std::make_unique<TvhQuery>();
    fQStanow->SqlSet(QStringLiteral("*"), QStringLiteral("PANELDOTYKOWY"), QStringLiteral("AKTYWNY = 1 AND Id_Stanow = :id"));
}

// Runs once, whether the panel is opened by ShowPanel or ShowModal. InitWindowId comes before
// LoadWindowProps, which needs the id, and the global user id and directory are taken after
// InitStoreSettings has cleared these fields.
void TfRE_FormaPanelPodstawa::Inicjuj()
{
    if (FZainicjowany)
        return;
    FZainicjowany = true;
    InitWindowId();
    InitStoreSettings();
    SetWindowLayout();
    SetBuforActive(false);
    fReturnActionPanel = rapNone;
    FUserId = zg_UstawieniaUserId;
    FStoreDirectory = zg_UstawieniaKatalog;
    LoadWindowProps();
    ReadPanelSettings();
}

// Shows the cursor whatever the panels have counted, by taking blank cursors off the stack until
// another kind or none is on top. Panels still marked as hiding it later find the count at zero
// and change nothing.
void TfRE_FormaPanelPodstawa::WlaczKursor()
{
    UkryciaKursora = 0;
    while (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor)
        QGuiApplication::restoreOverrideCursor();
}

TfRE_FormaPanelPodstawa::~TfRE_FormaPanelPodstawa()
{
    if (fQStanow)
        fQStanow->Close();
    delete fKlawiatura.data();
    // Gives back this panel's share of the cursor count, which would otherwise stay raised after
    // the panel is gone.
    PokazKursor();
}

void TfRE_FormaPanelPodstawa::InitWindowId() { FWindowId = 0; }

void TfRE_FormaPanelPodstawa::InitStoreSettings()
{
    FUserId = 0;
    FStoreDirectory.clear();
}

void TfRE_FormaPanelPodstawa::SetWindowLayout() { setWindowState(windowState() | Qt::WindowMaximized); }

// FKursorUkryty limits a panel to one entry in the shared count, so repeated calls do not add up.
void TfRE_FormaPanelPodstawa::UkryjKursor()
{
    if (FKursorUkryty)
        return;
    UkryjKursorPaneli();
    FKursorUkryty = true;
}

void TfRE_FormaPanelPodstawa::PokazKursor()
{
    if (!FKursorUkryty)
        return;
    PokazKursorPaneli();
    FKursorUkryty = false;
}

// The cursor is hidden first and shown again only if the workstation's active row has the lowest
// bit of PRZELACZNIK1 set: 1 or 3 shows it, 2 does not. Without a database, hook or row it stays
// hidden.
void TfRE_FormaPanelPodstawa::ReadPanelSettings()
{
    UkryjKursor();
    if (!GlobalFirmaDatabase || !GlobalFirmaDatabase->Connected() || !PanelHooks.AktStanowiskoId)
        return;
    fQStanow->SetDatabase(GlobalFirmaDatabase);
    if (GlobalFirmaTransaction)
        fQStanow->SetTransaction(GlobalFirmaTransaction);
    fQStanow->vhPrepare(QString());
    fQStanow->vhClose(QString());
    fQStanow->ParamByName(QStringLiteral("id")).SetAsInteger(PanelHooks.AktStanowiskoId());
    fQStanow->vhOpen(QString());
    if (!fQStanow->Eof() && (fQStanow->FieldByName(QStringLiteral("PRZELACZNIK1"))->AsInteger() & 1) != 0)
        PokazKursor();
}

// Id 0 means that nothing is stored for the window. The saver is created on first use and needs
// its id, user and directory before LoadFromFile.
void TfRE_FormaPanelPodstawa::LoadWindowProps()
{
    if (FWindowId == 0)
        return;
    if (!FPropSaver)
        FPropSaver = new TpropSaverFPP(this);
    FPropSaver->SavedClass = this;
    FPropSaver->SetWindowID(FWindowId);
    FPropSaver->SetUserId(FUserId);
    FPropSaver->SetDirectory(FStoreDirectory);
    FPropSaver->LoadFromFile(QStringLiteral("okna"));
}

void TfRE_FormaPanelPodstawa::SaveWindowProps()
{
    if (FWindowId > 0 && FPropSaver)
        FPropSaver->SaveToFile();
}

// The result is reset first, so a value from an earlier showing cannot block UstawWynik. A panel
// closed without a recorded button returns rapNone.
TReturnActionPanel TfRE_FormaPanelPodstawa::ShowPanel()
{
    Inicjuj();
    fReturnActionPanel = rapNone;
    BeforeShowPanel();
    ShowModal();
    return fReturnActionPanel;
}

int TfRE_FormaPanelPodstawa::ShowModal()
{
    Inicjuj();
    // The shared count is one lower while the panel is open, and TFinally raises it again even if
    // ShowModal throws.
    --XPFormModalCount;
    const TFinally przywroc([] { ++XPFormModalCount; });
    return TMWform::ShowModal();
}

void TfRE_FormaPanelPodstawa::BeforeShowPanel() { ClearBufor(); }

// Called with the text still in the buffer, which is cleared right afterwards, so BuforKlawiatury
// has to be read inside this call.
void TfRE_FormaPanelPodstawa::BuforEntered() {}

void TfRE_FormaPanelPodstawa::FormActivate()
{
    RysujTlo();
    UstawKoloryEdycji(this);
}

// The first result wins: after Left, a click on Right changes nothing until ShowPanel resets the
// value.
void TfRE_FormaPanelPodstawa::UstawWynik(TReturnActionPanel AWynik)
{
    if (fReturnActionPanel == rapNone)
        fReturnActionPanel = AWynik;
}

void TfRE_FormaPanelPodstawa::SB_RightClick() { UstawWynik(rapRight); }

void TfRE_FormaPanelPodstawa::SB_LeftClick() { UstawWynik(rapLeft); }

void TfRE_FormaPanelPodstawa::SB_CentClick() { UstawWynik(rapCent); }

void TfRE_FormaPanelPodstawa::ClearBufor() { Bufor->clear(); }

QString TfRE_FormaPanelPodstawa::BuforKlawiatury() const { return Bufor->text(); }

// Walks the widget tree but does not go into a recognised field, so the line edit inside a combo
// box is left alone. QDateTimeEdit is tested before its base QAbstractSpinBox, or it would become
// read-only instead of disabled.
void TfRE_FormaPanelPodstawa::UstawTylkoDoOdczytu(QWidget* ARodzic, bool ATylko)
{
    for (QObject* dziecko : ARodzic->children()) {
        auto* kontrolka = qobject_cast<QWidget*>(dziecko);
        if (!kontrolka || kontrolka == Bufor || (fKlawiatura && kontrolka == fKlawiatura))
            continue;
        if (qobject_cast<QComboBox*>(kontrolka) || qobject_cast<QCheckBox*>(kontrolka)
            || qobject_cast<QDateTimeEdit*>(kontrolka))
            kontrolka->setEnabled(!ATylko);
        else if (auto* linia = qobject_cast<QLineEdit*>(kontrolka))
            linia->setReadOnly(ATylko);
        else if (auto* tekst = qobject_cast<QTextEdit*>(kontrolka))
            tekst->setReadOnly(ATylko);
        else if (auto* zwykly = qobject_cast<QPlainTextEdit*>(kontrolka))
            zwykly->setReadOnly(ATylko);
        else if (auto* licznik = qobject_cast<QAbstractSpinBox*>(kontrolka))
            licznik->setReadOnly(ATylko);
        else
            UstawTylkoDoOdczytu(kontrolka, ATylko);
    }
}

// Switching the buffer on locks the fields and takes the focus; switching it off unlocks them.
// FBuforActive lets eventFilter restart the timer when the buffer loses the focus, so with it off
// the focus stays where the user puts it.
void TfRE_FormaPanelPodstawa::SetBuforActive(bool value)
{
    UstawTylkoDoOdczytu(this, value);
    if (value)
        TimerBufor->start();
    else
        TimerBufor->stop();
    FBuforActive = value;
    if (value)
        Bufor->setFocus(Qt::OtherFocusReason);
}

// Stopping the timer gives one attempt per start. Text left from an interrupted input is dropped
// before the focus returns, while a buffer that still has the focus keeps its text.
void TfRE_FormaPanelPodstawa::TimerBuforTimer()
{
    TimerBufor->stop();
    if (!Bufor->hasFocus() && Bufor->isVisible() && Bufor->isEnabled()) {
        ClearBufor();
        Bufor->setFocus(Qt::OtherFocusReason);
    }
}

// Returns true for a key that must not reach the line edit. Enter on an empty buffer is swallowed
// without calling BuforEntered. Ctrl and Alt empty the buffer, and Ctrl+Z acts as the centre
// button.
bool TfRE_FormaPanelPodstawa::KlawiszBufora(QKeyEvent* AKlawisz)
{
    switch (AKlawisz->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Bufor->text().isEmpty())
            return true;
        fJestControl = false;
        fJestAlt = false;
        BuforEntered();
        ClearBufor();
        return true;
    case Qt::Key_Control:
        fJestControl = true;
        ClearBufor();
        return true;
    case Qt::Key_Alt:
        fJestAlt = true;
        ClearBufor();
        return true;
    case Qt::Key_Z:
        // The event's modifier also covers a Ctrl that was pressed before the buffer had the
        // focus. A Z without Ctrl is typed as usual.
        if (!fJestControl && !(AKlawisz->modifiers() & Qt::ControlModifier))
            return false;
        fJestControl = false;
        fJestAlt = false;
        ClearBufor();
        SB_CentClick();
        return true;
    default:
        return false;
    }
}

void TfRE_FormaPanelPodstawa::KlawiszPuszczonyBufora(QKeyEvent* AKlawisz)
{
    if (AKlawisz->key() == Qt::Key_Control)
        fJestControl = false;
    else if (AKlawisz->key() == Qt::Key_Alt)
        fJestAlt = false;
}

// Enter moves the focus like Tab, and Shift+Enter moves it back. Only the focused control counts,
// so the same press passed on to a parent widget does not move the focus again.
void TfRE_FormaPanelPodstawa::KlawiszFormy(QObject* AWatched, const QKeyEvent* AKlawisz)
{
    const bool enter = AKlawisz->key() == Qt::Key_Return || AKlawisz->key() == Qt::Key_Enter;
    // The control still gets its Enter afterwards, as with a form that previews the keys.
    if (enter && AWatched != Bufor && AWatched == focusWidget() && IsOwnControl(AWatched) && isVisible()
        && isEnabled())
        focusNextPrevChild(!AKlawisz->modifiers().testFlag(Qt::ShiftModifier));
}

bool TfRE_FormaPanelPodstawa::eventFilter(QObject* watched, QEvent* event)
{
    // P_Main has no layout, so Qt sends it a LayoutRequest when the size hint of a shown button
    // changes, for instance with a longer caption; the buttons are then placed anew.
    if (watched == P_Main && event->type() == QEvent::LayoutRequest)
        UlozPrzyciski();
    if (event->type() == QEvent::KeyPress)
        KlawiszFormy(watched, static_cast<QKeyEvent*>(event));
    if (watched == Bufor) {
        if (event->type() == QEvent::KeyPress && KlawiszBufora(static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::KeyRelease)
            KlawiszPuszczonyBufora(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusOut && FBuforActive)
            TimerBufor->start();
        return TMWform::eventFilter(watched, event);
    }
    if (zg_InterfaceProp && watched->property(KolorowanyProperty).toBool()
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        auto* kontrolka = static_cast<QWidget*>(watched);
        const bool wejscie = event->type() == QEvent::FocusIn;
        const QColor stary = Global::ColorToQColor(wejscie ? zg_InterfaceProp->KolorEditInActiv : zg_InterfaceProp->KolorEditActiv);
        const QColor nowy = Global::ColorToQColor(wejscie ? zg_InterfaceProp->KolorEditActiv : zg_InterfaceProp->KolorEditInActiv);
        // A field must have the colour of the opposite state to be recoloured: on FocusIn the
        // inactive one, on FocusOut the active one. A field given a different colour in the
        // meantime therefore keeps it.
        if (!qobject_cast<QCheckBox*>(kontrolka) && Kolor(kontrolka) == stary)
            UstawKolor(kontrolka, nowy);
    }
    return TMWform::eventFilter(watched, event);
}

// Runs at each activation, so fields added since the last one are included; the property keeps the
// filter from being installed again. Containers are searched, fields are not. Without
// zg_InterfaceProp nothing is marked or coloured.
void TfRE_FormaPanelPodstawa::UstawKoloryEdycji(QWidget* ARodzic)
{
    if (!zg_InterfaceProp)
        return;
    for (QObject* dziecko : ARodzic->children()) {
        auto* kontrolka = qobject_cast<QWidget*>(dziecko);
        if (!kontrolka || kontrolka == Bufor)
            continue;
        const bool pole = PoleEdycji(kontrolka);
        const bool przelacznik = qobject_cast<QCheckBox*>(kontrolka) != nullptr;
        if (!pole && !przelacznik) {
            UstawKoloryEdycji(kontrolka);
            continue;
        }
        // Skipped before the marking, so eventFilter does not recolour such a field on focus
        // changes either.
        if (kontrolka->property("Tag").toInt() == TagWlasnegoKoloru)
            continue;
        if (!kontrolka->property(KolorowanyProperty).toBool()) {
            kontrolka->setProperty(KolorowanyProperty, true);
            kontrolka->installEventFilter(this);
        }
        if (przelacznik) {
            QPalette paleta = kontrolka->palette();
            paleta.setColor(QPalette::Window, paleta.color(QPalette::Button));
            kontrolka->setPalette(paleta);
            kontrolka->setAutoFillBackground(true);
        } else if (!kontrolka->hasFocus())
            UstawKolor(kontrolka, Global::ColorToQColor(zg_InterfaceProp->KolorEditInActiv));
    }
}

// The frame gets a grey equal to the bar's height, 80 for a height of 80. The bar gets a pixmap
// one pixel wide, from grey 80 in row 0 to 1 in row 79, which the brush repeats across the width.
// The limit of 255 is the top of QColor's range.
void TfRE_FormaPanelPodstawa::RysujTlo()
{
    const int wysokosc = std::min(P_Main->height(), 255);
    QPalette szary = P_Window->palette();
    szary.setColor(QPalette::Window, QColor(wysokosc, wysokosc, wysokosc));
    P_Window->setPalette(szary);
    // At least one row, because QPainter cannot paint on an empty pixmap.
    QPixmap obraz(1, std::max(wysokosc, 1));
    QPainter malarz(&obraz);
    for (int r = 0; r < wysokosc; ++r) {
        malarz.setPen(QColor(wysokosc - r, wysokosc - r, wysokosc - r));
        malarz.drawPoint(0, r);
    }
    malarz.end();
    QPalette tlo = P_Main->palette();
    tlo.setBrush(QPalette::Window, QBrush(obraz));
    P_Main->setPalette(tlo);
}

// Sizes come first, since the positions depend on them. On a bar 1280 wide with the usual sizes,
// the left button is at 23 + 8 = 31, the centre one at (1280 - 120) / 2 = 580 and the right one at
// 1152.
void TfRE_FormaPanelPodstawa::UlozPrzyciski()
{
    // Each button is at least its usual width and as wide as its caption needs.
    const auto dopasuj = [](QPushButton* AButton, int ASzerokosc) {
        AButton->resize(std::max(ASzerokosc, AButton->sizeHint().width()),
                        std::max(WysokoscPrzycisku, AButton->sizeHint().height()));
    };
    dopasuj(SB_Left, SzerokoscPrzycisku);
    dopasuj(SB_Cent, SzerokoscPrzycisku);
    dopasuj(SB_Right, SzerokoscPrzycisku);
    dopasuj(SB_Kalkulator, SzerokoscKalkulatora);
    Bufor->move(0, P_Main->height() - Bufor->height());
    const int y = (P_Main->height() - SB_Left->height()) / 2;
    // The scanner buffer keeps the bottom-left corner; the left button starts beside it.
    SB_Left->move(Bufor->width() + 8, y);
    SB_Cent->move((P_Main->width() - SB_Cent->width()) / 2, y);
    SB_Right->move(P_Main->width() - SB_Right->width() - 8, y);
    if (!SB_Kalkulator->isHidden()) {
        const int lewa = SB_Left->x() + SB_Left->width() + 8;
        // With the centre button at 580 this gives 580 / 2 - 140 / 2 = 220, between the limits 159
        // and 432. On a narrow bar the right limit wins, which keeps the button clear of the
        // centre one.
        const int x = std::max(lewa, SB_Cent->x() / 2 - SB_Kalkulator->width() / 2);
        SB_Kalkulator->move(std::min(x, SB_Cent->x() - 8 - SB_Kalkulator->width()), y);
    }
}

// The buffer is off meanwhile, so its timer does not pull the focus from the message. Its former
// state returns on every way out, together with the locking of the fields; LargeMessages goes to
// false, not to its earlier value.
void TfRE_FormaPanelPodstawa::ShowKomunikat(const QString& AText, int AValue)
{
    const bool bufor = FBuforActive;
    SetBuforActive(false);
    LargeMessages = true;
    const TFinally przywroc([this, bufor] {
        SetBuforActive(bufor);
        LargeMessages = false;
    });
    Inf(AText, AValue);
}

void TfRE_FormaPanelPodstawa::ToggleKlawiatura()
{
    setUpdatesEnabled(false);
    const TFinally odblokuj([this] { setUpdatesEnabled(true); });
    if (fKlawiatura) {
        delete fKlawiatura.data();
        return;
    }
    // Read before the keyboard exists. The buffer is not accepted as a target; later focus changes
    // reach the keyboard through the focusChanged handler.
    QWidget* cel = focusWidget();
    fKlawiatura = new TPanelKlawiatura(P_Edycja);
    fKlawiatura->move((width() - fKlawiatura->width()) / 2, height() - 380);
    fKlawiatura->SetTarget(cel != Bufor ? cel : nullptr);
    fKlawiatura->show();
    fKlawiatura->raise();
}

// Returns the calculator's value however it was closed, as the result of ShowModal is not used.
// The buffer comes back after the calculator is destroyed, because locals are destroyed in reverse
// order.
Currency TfRE_FormaPanelPodstawa::ShowKalkulator(Currency AValue)
{
    const bool bufor = FBuforActive;
    SetBuforActive(false);
    const TFinally przywroc([this, bufor] { SetBuforActive(bufor); });
    TfKalkulatorPanel kalkulator(this);
    kalkulator.SetValue(AValue);
    kalkulator.ShowModal();
    return kalkulator.Value();
}

bool TfRE_FormaPanelPodstawa::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return TMWform::event(event);
}

void TfRE_FormaPanelPodstawa::showEvent(QShowEvent* event)
{
    TMWform::showEvent(event);
    UlozPrzyciski();
}

// The timer stops first, so no tick follows the close to fetch the focus.
void TfRE_FormaPanelPodstawa::closeEvent(QCloseEvent* event)
{
    TimerBufor->stop();
    SaveWindowProps();
    TMWform::closeEvent(event);
}

// The bar's buttons are placed by hand, so a new width needs a new placement, after the base class
// has handled the resize.
void TfRE_FormaPanelPodstawa::resizeEvent(QResizeEvent* event)
{
    TMWform::resizeEvent(event);
    UlozPrzyciski();
    RysujTlo();
    update();
}
