/*
 * Builds the touch-panel login and takes it from the typed fields to a closed panel. Run, User and
 * RunTlkoUstal set FTylkoUstal and then call Przygotuj, which resets the confirmation object and
 * the fields to suit that flag. Once the panel is shown, SB_RightClick hands the typed values to
 * FPotwierdzenie: a refusal keeps the panel open, an acceptance ends it with rapOk. Both side
 * buttons close through done, which may end the whole program when the result is not mrOk.
 */
#include "system/session/ui/oLoginPanel.h"

#include "controls/edits/StylGwiazdek.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "system/session/DM_system.h"
#include "system/session/LoginParametry.h"
#include "system/session/ui/PolaLogowania.h"
#include "foundation/forms/ModalResult.h"
#include "windows/main/fRE_MNU.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int ProgramPanelu = -12;
constexpr int RozmiarCzcionki = 32;
constexpr int RozmiarKomunikatu = 100;

} // namespace

// The edit widgets are created before FPola, which receives their pointers. FArgumenty drops the
// first argument, the program's own name, so an empty list means that nothing was passed.
TfLoginPanel::TfLoginPanel(TDMsystem& ADM, QWidget* AOwner)
    : TfRE_FormaPanelPodstawa(AOwner), pDM(&ADM), FPotwierdzenie(ADM),
      FArgumenty(QCoreApplication::arguments().mid(1))
{
    setObjectName(QStringLiteral("fLoginPanel"));
    setWindowTitle(QStringLiteral("Logowanie"));
    QFont czcionka = font();
    czcionka.setPixelSize(RozmiarCzcionki);
    setFont(czcionka);

    L_Tytul = new QLabel(Global::GetFileVersionInfoParam(QStringLiteral("ProductName")), P_Edycja);
    L_Tytul->setObjectName(QStringLiteral("L_Tytul"));
    L_Tytul->setAlignment(Qt::AlignCenter);
    L_Wersja = new QLabel(P_Edycja);
    L_Wersja->setObjectName(QStringLiteral("L_Wersja"));
    L_Wersja->setAlignment(Qt::AlignCenter);
    CB_Firma = new QComboBox(P_Edycja);
    CB_Firma->setObjectName(QStringLiteral("CB_Firma"));
    L_Firma = new QLabel(QStringLiteral("Firma"), P_Edycja);
    L_Firma->setObjectName(QStringLiteral("L_Firma"));
    L_Firma->setBuddy(CB_Firma);
    E_uzyt = new QLineEdit(P_Edycja);
    E_uzyt->setObjectName(QStringLiteral("E_uzyt"));
    E_uzyt->setMaxLength(20);
    E_haslo = new QLineEdit(P_Edycja);
    E_haslo->setObjectName(QStringLiteral("E_haslo"));
    E_haslo->setMaxLength(12);
    HasloGwiazdkami(E_haslo);
    FPola = std::make_unique<TPolaLogowania>(ADM, CB_Firma, E_uzyt, E_haslo,
                                             [this](const QString& text) { ShowKomunikat(text, RozmiarKomunikatu); });

    auto* pola = new QFormLayout;
    pola->addRow(L_Firma, CB_Firma);
    pola->addRow(E_uzyt);
    pola->addRow(E_haslo);
    auto* uklad = new QVBoxLayout(P_Edycja);
    uklad->addWidget(L_Tytul);
    uklad->addWidget(L_Wersja);
    uklad->addStretch(1);
    uklad->addLayout(pola);
    uklad->addStretch(1);

    SB_Right->setText(QStringLiteral("OK"));
    SB_Left->setText(QStringLiteral("Wyjście"));
    SB_Cent->setText(QStringLiteral("Klawiatura"));
    for (QPushButton* przycisk : {SB_Left, SB_Cent, SB_Right}) {
        przycisk->show();
        przycisk->setEnabled(true);
    }

    TM_AutoLoad = new QTimer(this);
    TM_AutoLoad->setObjectName(QStringLiteral("TM_AutoLoad"));
    TM_AutoLoad->setInterval(1);
    // The timer stops itself on its first tick, so a command-line login is confirmed once and a
    // refused one waits for the user. It ticks only in a running event loop, which lets GetParams
    // start it before the panel is shown.
    connect(TM_AutoLoad, &QTimer::timeout, this, [this] {
        TM_AutoLoad->stop();
        SB_RightClick();
    });
    connect(E_haslo, &QLineEdit::returnPressed, this, [this] { SB_RightClick(); });
    FPotwierdzenie.Komunikat = [this](const QString& text) { ShowKomunikat(text, RozmiarKomunikatu); };
    // The touch panel takes whoever is active: only the desktop login refuses inactive accounts here.
    FPotwierdzenie.SprawdzajAktywnoscPrzyUstalaniu = false;
}

TfLoginPanel::~TfLoginPanel() = default;

// The list shows only when there is something to choose: one firm keeps it hidden, two bring it
// up, unless a user is just being identified or fUstalanieZGM is set. A missing selection falls
// back to the first firm even while the list is hidden.
void TfLoginPanel::UstawWidocznoscFirm()
{
    const bool widoczne = CB_Firma->count() >= 2 && !FTylkoUstal && !fUstalanieZGM;
    L_Firma->setVisible(widoczne);
    CB_Firma->setVisible(widoczne);
    if (CB_Firma->currentIndex() < 0 && CB_Firma->count() > 0)
        CB_Firma->setCurrentIndex(0);
}

void TfLoginPanel::WypelnijFirmy()
{
    FPola->WypelnijFirmy();
    UstawWidocznoscFirm();
}

void TfLoginPanel::UstawDomyslne()
{
    FPola->UstawDomyslne();
    if (pDM->HasloIsEmpty(E_uzyt->text()))
        E_uzyt->setFocus();
    else
        E_haslo->setFocus();
}

void TfLoginPanel::UstawWersje()
{
    L_Wersja->setText(QStringLiteral("wersja ") + Global::GetFileVersionInfoParam(QStringLiteral("FileVersion")));
}

// FTylkoUstal must be set before this call, as it picks the branch: a login disconnects the firm
// and refills the list, while an identification skips both and only settles the list's visibility.
void TfLoginPanel::Przygotuj()
{
    FPotwierdzenie.NowyStart();
    FPotwierdzenie.PasswdEntered = false;
    FPotwierdzenie.TylkoUstal = FTylkoUstal;
    FPotwierdzenie.AcceptOnlyAdmin = false;
    FPotwierdzenie.OdlaczajSystem = biblStr::IdentyfikatorProgramu == ProgramPanelu;
    FShowMe = true;
    E_uzyt->setEnabled(true);
    if (!FTylkoUstal) {
        const Global::TKlepsydraScope klepsydra;
        pDM->FirmaDisConnect();
        WypelnijFirmy();
    } else {
        UstawWidocznoscFirm();
    }
    UstawDomyslne();
}

bool TfLoginPanel::Run()
{
    Inicjuj();
    if (FForceCursorEnabled) {
        // A touch program hides the pointer for the whole application.
        WlaczKursor();
        setCursor(Qt::ArrowCursor);
    }
    FTylkoUstal = false;
    Przygotuj();
    CB_Firma->setEnabled(true);
    FPotwierdzenie.OdlaczSystem();
    UstawWersje();
    // Comes after Przygotuj so that the command line can override the defaults, and before the
    // panel is shown because it decides FShowMe, which ShowModal tests.
    GetParams();
    return ShowPanel() == rapOk;
}

// Przygotuj fills in the defaults, so the fields are cleared after it. GetParams is left out: the
// command line neither refills the fields nor starts the timer, and FShowMe stays true, so
// ShowModal shows the panel although the firm list is disabled.
bool TfLoginPanel::User()
{
    FTylkoUstal = false;
    Przygotuj();
    E_uzyt->clear();
    E_haslo->clear();
    E_uzyt->setFocus();
    CB_Firma->setEnabled(false);
    FPotwierdzenie.OdlaczSystem();
    UstawWersje();
    return ShowPanel() == rapOk;
}

// The panel appears only if UstalUzytkownika calls the lambda. The id is zeroed first and returned
// only on success, so a cancel gives 0 and not the id of an earlier identification.
int32_t TfLoginPanel::RunTlkoUstal(bool AOnlyConfirmAktUser, bool ACloseAppIfCancel)
{
    FTylkoUstal = true;
    FTylkoUstalID_Uzytkownik = 0;
    Przygotuj();
    const bool ok = FPola->UstalUzytkownika(AOnlyConfirmAktUser, FCloseAppIfCancel, ACloseAppIfCancel,
                                            [this] { return ShowPanel() == rapOk; });
    return ok ? FTylkoUstalID_Uzytkownik : 0;
}

void TfLoginPanel::GetParams()
{
    CB_Firma->setEnabled(true);
    FShowMe = true;
    if (FArgumenty.isEmpty())
        return;
    const TParametryLogowania p = CzytajParametryLogowania(FArgumenty);
    FShowMe = FPola->Zastosuj(p);
    if (p.AutoPotwierdzenie && FShowMe)
        TM_AutoLoad->start();
}

int TfLoginPanel::ShowModal()
{
    if (!FShowMe && !CB_Firma->isEnabled())
        return mrCancel;
    return TfRE_FormaPanelPodstawa::ShowModal();
}

void TfLoginPanel::SB_RightClick()
{
    try {
        biblStr::IdentyfikatorProgramu = ProgramPanelu;
        const TWynikLogowania wynik = FPotwierdzenie.Potwierdz(E_uzyt->text(), E_haslo->text(), FPola->Firma());
        if (!wynik.Ok) {
            FPola->Fokus(wynik.Fokus);
            return;
        }
        if (FTylkoUstal)
            FTylkoUstalID_Uzytkownik = wynik.IdUzytkownika;
        TfRE_FormaPanelPodstawa::SB_RightClick();
        // Set after the base handler, so the value given here is the one that stands when done
        // runs.
        fReturnActionPanel = rapOk;
        done(mrOk);
    } catch (const EAbort&) {
        // The refusal has been shown.
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), RozmiarKomunikatu);
    }
}

void TfLoginPanel::SB_LeftClick()
{
    TfRE_FormaPanelPodstawa::SB_LeftClick();
    try {
        // Away from the program's start the system is connected again before leaving. If that
        // fails, done is not reached and the panel stays open.
        if (!FThisIsProgramStart)
            FPotwierdzenie.PolaczSystem();
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), RozmiarKomunikatu);
        return;
    }
    done(mrAbort);
}

void TfLoginPanel::SB_CentClick()
{
    TfRE_FormaPanelPodstawa::SB_CentClick();
    ToggleKlawiatura();
}

// mrOk goes straight to the base class. For another result the main window is asked first and may
// refuse; without a main window the panel simply closes.
void TfLoginPanel::done(int r)
{
    if (r != mrOk && FCloseAppIfCancel) {
        if (TfRE_MNU* main = GlowneOknoProgramu()) {
            bool canClose = true;
            main->FormCloseQuery(main, canClose);
            if (!canClose) {
                // The panel stays: the next button decides again.
                fReturnActionPanel = rapNone;
                return;
            }
            main->DisplayCloseQuery = false;
            // No company has been opened yet at the program's start: there is nothing of this run to copy.
            if (FThisIsProgramStart)
                main->FCopyEnabled = 0;
            main->ZamknijPoZgodzie();
        }
    }
    TfRE_FormaPanelPodstawa::done(r);
}
