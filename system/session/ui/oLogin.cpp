/*
 * Runs the login window in two modes, told apart by FTylkoUstal: a full login (Run) and the mere
 * identification of a user (RunTlkoUstal). Both prepare FPotwierdzenie, set the fields through
 * FPola and show the window modally. The OK button, Enter in the password, the command line's
 * timer and a successful service login all lead to Potwierdz, which closes the window with mrOk
 * only for an accepted result. A cancel may close the whole program through its main window. The
 * hooks installed at the end build a new window for each request, so no state passes from one
 * login to the next.
 */
#include "system/session/ui/oLogin.h"

#include "controls/edits/StylGwiazdek.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "system/session/DM_system.h"
#include "system/session/LoginParametry.h"
#include "system/session/ui/oLoginPanel.h"
#include "system/session/ui/oLoginPanelSprzedaz.h"
#include "system/session/ui/oLoginSerwis.h"
#include "system/session/ui/PolaLogowania.h"
#include "foundation/forms/ModalResult.h"
#include "windows/main/MainHooks.h"
#include "windows/main/fRE_MNU.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <memory>

namespace {

constexpr int Szerokosc = 324;
constexpr int Wysokosc = 144;
constexpr int WysokoscInne = 50;
constexpr int WysokoscFirmy = 32;
constexpr int ProgramGlowny = -2;

QPushButton* Przycisk(QWidget* AParent, const QString& AText, const QRect& AGeometry, const QString& AName)
{
    auto* button = new QPushButton(AText, AParent);
    button->setObjectName(AName);
    button->setGeometry(AGeometry);
    // Enter belongs to the fields: the password confirms, the others move on.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLabel* Etykieta(QWidget* AParent, const QString& AText, int AX, int AY, QWidget* ABuddy, const QString& AName)
{
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    label->move(AX, AY);
    label->setBuddy(ABuddy);
    return label;
}

// Read in a transaction of its own that is only rolled back, and ended before any message is shown.
bool WGrupieAdministratorow(TvhDatabase* ADatabase, int32_t AId)
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(ADatabase);
    const TvhZakresTransakcji zakres(transaction);
    TvhSQL sql;
    sql.SetDatabase(ADatabase);
    sql.SetTransaction(&transaction);
    sql.SetSQL(QStringLiteral("SELECT ID_GRUPAUZYT FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = ?"));
    sql.Param(0).SetAsInteger(AId);
    // A failed query and an id without a row both count as not being an administrator; only group
    // 1 passes.
    const bool admin = sql.vhExecQuery(QStringLiteral("-a")) && !sql.Eof() && sql.Field(0).AsInteger() == 1;
    sql.vhClose(QStringLiteral("-a-e"));
    return admin;
}

} // namespace

// Builds the whole window by hand at fixed positions. The first program argument is dropped
// because it is the program's own path, leaving only what the login parameters are read from.
TfLogin::TfLogin(TDMsystem& ADM, QWidget* AOwner)
    : TcsEZForm(AOwner), pDM(&ADM), FPotwierdzenie(ADM), FArgumenty(QCoreApplication::arguments().mid(1))
{
    setObjectName(QStringLiteral("fLogin"));
    setFixedSize(Szerokosc, Wysokosc);

    P_I_firma = new QFrame(this);
    P_I_firma->setObjectName(QStringLiteral("P_I_firma"));
    P_I_firma->setGeometry(0, 0, 232, WysokoscFirmy);
    CB_Firma = new QComboBox(P_I_firma);
    CB_Firma->setObjectName(QStringLiteral("CB_Firma"));
    CB_Firma->setGeometry(92, 8, 132, 24);
    L_firma = Etykieta(P_I_firma, QStringLiteral("&Firma"), 8, 12, CB_Firma, QStringLiteral("L_firma"));

    P_uzyt = new QFrame(this);
    P_uzyt->setObjectName(QStringLiteral("P_uzyt"));
    P_uzyt->resize(232, 64);
    E_uzyt = new QLineEdit(QStringLiteral("Admin"), P_uzyt);
    E_uzyt->setObjectName(QStringLiteral("E_uzyt"));
    E_uzyt->setMaxLength(20);
    E_uzyt->setGeometry(92, 0, 132, 24);
    L_LUzyt = Etykieta(P_uzyt, QStringLiteral("&Użytkownik"), 8, 4, E_uzyt, QStringLiteral("L_LUzyt"));
    E_haslo = new QLineEdit(P_uzyt);
    E_haslo->setObjectName(QStringLiteral("E_haslo"));
    E_haslo->setMaxLength(12);
    HasloGwiazdkami(E_haslo);
    E_haslo->setGeometry(92, 32, 132, 24);
    L_haslo = Etykieta(P_uzyt, QStringLiteral("&Hasło"), 8, 36, E_haslo, QStringLiteral("L_haslo"));

    BitBtn1 = Przycisk(this, QStringLiteral("OK"), QRect(240, 12, 76, 26), QStringLiteral("BitBtn1"));
    BitBtn2 = Przycisk(this, QStringLiteral("Anuluj"), QRect(240, 44, 76, 26), QStringLiteral("BitBtn2"));
    BB_Inne = Przycisk(this, QStringLiteral("Inne"), QRect(240, 110, 76, 26), QStringLiteral("BB_Inne"));
    // Below the visible area until "Inne" opens it.
    BitBtn5 = Przycisk(this, QStringLiteral("Logowanie &serwisowe"), QRect(8, Wysokosc + 12, 308, 26),
                       QStringLiteral("BitBtn5"));

    // FPola keeps bare pointers to the fields, so it is made only after they exist.
    FPola = std::make_unique<TPolaLogowania>(ADM, CB_Firma, E_uzyt, E_haslo, [](const QString& text) { Inf(text, 100); });

    TM_AutoLoad = new QTimer(this);
    TM_AutoLoad->setObjectName(QStringLiteral("TM_AutoLoad"));
    TM_AutoLoad->setInterval(1);
    connect(TM_AutoLoad, &QTimer::timeout, this, [this] {
        // A QTimer repeats by default; stopping it first makes this a single confirmation, even
        // when Potwierdz shows a message and events keep running.
        TM_AutoLoad->stop();
        Potwierdz();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TfLogin::Potwierdz);
    connect(BitBtn2, &QPushButton::clicked, this, &TfLogin::reject);
    connect(BB_Inne, &QPushButton::clicked, this, &TfLogin::BB_InneClick);
    connect(BitBtn5, &QPushButton::clicked, this, &TfLogin::LogowanieSerwisowe);
    connect(E_haslo, &QLineEdit::returnPressed, this, &TfLogin::Potwierdz);
    UstawNapisy(false);
    // The firm list is still empty here, so its panel starts hidden and the account fields sit at
    // the top.
    UstawWidocznoscFirm();
}

TfLogin::~TfLogin() = default;

// Enter in E_haslo is kept from the form's own key navigation so that the field's returnPressed
// can reach Potwierdz. Other keys and fields follow the base class.
bool TfLogin::CanIntercept(TNavigationKey KeyType, QWidget* Ctrl) const
{
    // Enter in the password confirms.
    return !(KeyType == nkEnter && Ctrl == E_haslo) && TcsEZForm::CanIntercept(KeyType, Ctrl);
}

void TfLogin::UstawNapisy(bool AOnlyAdmin)
{
    if (AOnlyAdmin) {
        setWindowTitle(QStringLiteral("Logowanie administratora"));
        L_LUzyt->setText(QStringLiteral("Administrator"));
        return;
    }
    setWindowTitle(biblStr::NazwaProgramu.isEmpty() ? QStringLiteral("Logowanie")
                                                    : QStringLiteral("Logowanie: ") + biblStr::NazwaProgramu);
    L_LUzyt->setText(QStringLiteral("&Użytkownik"));
}

void TfLogin::UstawWidocznoscFirm()
{
    // A single firm leaves nothing to choose, so the list is hidden and its only entry is selected
    // below. Identifying a user needs no firm at all.
    const bool widoczne = CB_Firma->count() >= 2 && !FTylkoUstal;
    P_I_firma->setVisible(widoczne);
    L_firma->setVisible(widoczne);
    CB_Firma->setVisible(widoczne);
    // Potwierdz passes on the selected firm's id, so a filled list must not stay without a
    // selection, least of all when it is hidden.
    if (CB_Firma->currentIndex() < 0 && CB_Firma->count() > 0)
        CB_Firma->setCurrentIndex(0);
    // With the firm panel shown the account panel starts at 32 + 5 = 37, otherwise at 12.
    P_uzyt->move(0, widoczne ? WysokoscFirmy + 5 : 12);
}

void TfLogin::WypelnijFirmy()
{
    FPola->WypelnijFirmy();
    UstawWidocznoscFirm();
}

void TfLogin::UstawDomyslne()
{
    FPola->UstawDomyslne();
    E_haslo->setFocus();
}

// Resets the confirmation for one showing. FTylkoUstal must be set before the call, because its
// value is copied here.
void TfLogin::Przygotuj(bool AOnlyAdmin)
{
    FPotwierdzenie.NowyStart();
    FPotwierdzenie.PasswdEntered = false;
    FPotwierdzenie.TylkoUstal = FTylkoUstal;
    FPotwierdzenie.AcceptOnlyAdmin = AOnlyAdmin;
    // Only the program with this identifier asks FPotwierdzenie to drop the system connection.
    FPotwierdzenie.OdlaczajSystem = biblStr::IdentyfikatorProgramu == ProgramGlowny;
    FAcceptOnlyAdmin = AOnlyAdmin;
    UstawNapisy(AOnlyAdmin);
}

// Performs a full login and returns true only when it was confirmed. With no firm to list,
// WypelnijFirmy aborts and the exception passes through to the caller.
bool TfLogin::Run(bool AcceptOnlyAdmin)
{
    FTylkoUstal = false;
    Przygotuj(AcceptOnlyAdmin);
    {
        // The inner block ends the hourglass before the window or any command-line message
        // appears.
        const Global::TKlepsydraScope klepsydra;
        pDM->FirmaDisConnect();
        WypelnijFirmy();
    }
    BB_Inne->setVisible(true);
    E_uzyt->setEnabled(true);
    UstawDomyslne();
    FPotwierdzenie.OdlaczSystem();
    // Comes after the defaults, so an account or password from the command line replaces them.
    GetParams();
    // The command line named a firm that is not listed and also locked the list, so the person
    // could not pick another one. The login is refused without showing the window, and a timer
    // GetParams may have started is stopped.
    if (!FShowMe && !CB_Firma->isEnabled()) {
        TM_AutoLoad->stop();
        return false;
    }
    return ShowModal() == mrOk;
}

// Returns the id of the identified user, or 0 when the window was cancelled. The firm list is
// neither filled nor shown, and the open company is not disconnected here.
int32_t TfLogin::RunTlkoUstal(bool AOnlyConfirmAktUser, bool ACloseAppIfCancel, bool AOnlyAdmin)
{
    FTylkoUstal = true;
    FTylkoUstalID_Uzytkownik = 0;
    Przygotuj(AOnlyAdmin);
    UstawWidocznoscFirm();
    UstawDomyslne();
    // Confirming the current account hides "Inne", the button that uncovers the service login.
    BB_Inne->setVisible(!AOnlyConfirmAktUser);
    const bool ok = FPola->UstalUzytkownika(AOnlyConfirmAktUser, FCloseAppIfCancel, ACloseAppIfCancel,
                                            [this] { return ShowModal() == mrOk; });
    return ok ? FTylkoUstalID_Uzytkownik : 0;
}

bool TfLogin::GetParams()
{
    // Undoes a lock left by an earlier reading, before Zastosuj decides anew.
    CB_Firma->setEnabled(true);
    const TParametryLogowania p = CzytajParametryLogowania(FArgumenty);
    FShowMe = FPola->Zastosuj(p);
    // The timer fires only once events are processed, which is when ShowModal runs, so the
    // confirmation takes place with the window open.
    if (p.AutoPotwierdzenie)
        TM_AutoLoad->start();
    return p.SaArgumenty && FShowMe;
}

// Lets everyone through unless only administrators are accepted; a refusal is explained to the
// person here, so the caller only has to move the focus.
bool TfLogin::AdministratorUstalony(int32_t AId)
{
    if (!FAcceptOnlyAdmin)
        return true;
    const bool admin = WGrupieAdministratorow(pDM->SystemDatabase(), AId);
    if (!admin)
        Inf(QStringLiteral("Wymagane jest podanie nazwy konta i hasła użytkownika należącego do grupy "
                           "\"Administratorzy\"."),
            100);
    return admin;
}

// Hands the typed account, password and firm to FPotwierdzenie. A refusal or an error keeps the
// window open for another try.
void TfLogin::Potwierdz()
{
    try {
        const TWynikLogowania wynik = FPotwierdzenie.Potwierdz(E_uzyt->text(), E_haslo->text(), FPola->Firma());
        if (!wynik.Ok) {
            FPola->Fokus(wynik.Fokus);
            return;
        }
        // An id of 0 leaves FTylkoUstalID_Uzytkownik as it is, so a user set by the service login
        // just before is not overwritten.
        if (FTylkoUstal && wynik.IdUzytkownika != 0) {
            if (!AdministratorUstalony(wynik.IdUzytkownika)) {
                FPola->Fokus(TPoleLogowania::Haslo);
                return;
            }
            FTylkoUstalID_Uzytkownik = wynik.IdUzytkownika;
        }
        done(mrOk);
    } catch (const EAbort&) {
        // The refusal has been shown.
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), 100);
    }
}

void TfLogin::BB_InneClick()
{
    FInneWidoczne = !FInneWidoczne;
    // Opening makes the height 144 + 50 = 194, which uncovers the service button lying between 156
    // and 182; the next click hides it again.
    setFixedSize(Szerokosc, Wysokosc + (FInneWidoczne ? WysokoscInne : 0));
}

// Shows the service login over this window and, once it succeeds, goes on through Potwierdz like a
// typed password. A cancel or an error returns to this window.
void TfLogin::LogowanieSerwisowe()
{
    try {
        TfLoginSerwis okno(*pDM);
        // Cleared first, so that a cancelled service login leaves no user from an earlier try.
        FTylkoUstalID_Uzytkownik = 0;
        // Run may have dropped the system connection, so it is asked for again before the service
        // window runs.
        FPotwierdzenie.PolaczSystem();
        bool ok = false;
        if (FTylkoUstal) {
            int32_t id = 0;
            ok = okno.RunTylkoUstal(id);
            if (ok)
                FTylkoUstalID_Uzytkownik = id;
        } else {
            ok = okno.Run();
            if (!ok)
                FPotwierdzenie.OdlaczSystem();
        }
        if (!ok)
            return;
        // Tells the confirmation that the identity is already proven; it has to be set before
        // Potwierdz is called below.
        FPotwierdzenie.PasswdEntered = true;
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), 100);
        return;
    }
    Potwierdz();
}

TfRE_MNU* TfLogin::GlowneOkno() const
{
    // A main window set explicitly takes precedence over searching the top-level windows.
    return FTrueMainForm ? FTrueMainForm : GlowneOknoProgramu();
}

// Handles Anuluj and the other ways of rejecting the dialog. Without FCloseAppIfCancel it merely
// closes; otherwise the main window is asked first and the program is closed with it.
void TfLogin::reject()
{
    if (!FCloseAppIfCancel) {
        TcsEZForm::reject();
        return;
    }
    try {
        // Closing the main window later in the run may need the system database. If it cannot be
        // reached, the login window stays open.
        if (!FThisIsProgramStart)
            FPotwierdzenie.PolaczSystem();
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), 100);
        return;
    }
    TfRE_MNU* main = GlowneOkno();
    if (!main) {
        TcsEZForm::reject();
        return;
    }
    bool canClose = true;
    main->FormCloseQuery(main, canClose);
    // The main window refused to close, so the person stays at the login.
    if (!canClose)
        return;
    // The question was already put by FormCloseQuery above; switching it off keeps the closing
    // below from asking again.
    main->DisplayCloseQuery = false;
    // No company has been opened yet at the program's start: there is nothing of this run to copy.
    if (FThisIsProgramStart)
        main->FCopyEnabled = 0;
    main->show();
    main->ZamknijPoZgodzie();
    TcsEZForm::reject();
}

bool TfLogin::event(QEvent* e)
{
    // The count of bad attempts goes on: the window is activated again whenever its own message closes.
    if (e->type() == QEvent::WindowActivate)
        raise();
    return TcsEZForm::event(e);
}

bool TfLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+S opens the service login from any widget of this window. Alt is excluded because
        // Windows reports AltGr as Ctrl+Alt, and AltGr+S types "ś" on a Polish keyboard.
        if (key->key() == Qt::Key_S && key->modifiers().testFlag(Qt::ControlModifier)
            && !key->modifiers().testFlag(Qt::AltModifier)) {
            LogowanieSerwisowe();
            // Consumes the key, so the field with the focus does not receive it as well.
            return true;
        }
    }
    return TcsEZForm::eventFilter(watched, event);
}

void TfLogin::showEvent(QShowEvent* event)
{
    if (const QScreen* ekran = screen()) {
        const QRect obszar = ekran->availableGeometry();
        // Centres the window in the screen area free of taskbars: on a free area of 1920 x 1040 at
        // 0,0 a 324 x 144 window goes to 798,448, and at the program's start, with the shift
        // below, to 873,518.
        QPoint pozycja = obszar.topLeft() + QPoint((obszar.width() - width()) / 2, (obszar.height() - height()) / 2);
        if (FThisIsProgramStart)
            pozycja += QPoint(75, 70);
        move(pozycja);
    }
    TcsEZForm::showEvent(event);
}

// Puts the login windows behind the session and main-window hooks. It has to run before the first
// login is requested through them.
void ZainstalujOknaLogowania()
{
    HakiSesji.OknoLogowania = [](TDMsystem& dm, bool AOnlyAdmin, bool AToJestStart) {
        TfLogin okno(dm);
        okno.SetThisIsProgramStart(AToJestStart);
        // The command line logs in at the start only; a later login asks the person.
        if (!AToJestStart)
            okno.SetArgumenty({});
        return okno.Run(AOnlyAdmin);
    };
    HakiSesji.OknoUstaleniaUzytkownika = [](TDMsystem& dm, bool AOnlyConfirmAktUser, bool ACloseAppIfCancel,
                                            bool AOnlyAdmin) {
        TfLogin okno(dm);
        return okno.RunTlkoUstal(AOnlyConfirmAktUser, ACloseAppIfCancel, AOnlyAdmin);
    };
    // The panel variant follows the same rule for the command line; the sales panel is handled
    // through its base class.
    MainHooks.ZalogujPanelem = [](TDMsystem& dm, bool APanelSprzedazy, bool AThisIsProgramStart) {
        const std::unique_ptr<TfLoginPanel> okno =
            APanelSprzedazy ? std::make_unique<TfLoginPanelSprzedaz>(dm) : std::make_unique<TfLoginPanel>(dm);
        okno->SetThisIsProgramStart(AThisIsProgramStart);
        if (!AThisIsProgramStart)
            okno->SetArgumenty({});
        return okno->Run();
    };
}
