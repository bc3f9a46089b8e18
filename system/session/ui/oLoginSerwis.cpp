/*
 * Lets a technician log in with a service password or register one from a code. The operation
 * chosen in CB_Rodzaj steers the window: it decides which fields show and where the OK button
 * leads. A successful registration only switches back to logging in; the window closes with mrOk
 * after Logowanie has passed the password, the dates and the account in turn. Run and
 * RunTylkoUstal set the flag that picks between logging in and just identifying.
 */
#include "system/session/ui/oLoginSerwis.h"

#include "foundation/messages/komunikaty.h"
#include "system/session/DM_system.h"
#include "system/session/LoginSerwis.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// These values are row numbers of CB_Rodzaj, so they must follow the order of the texts given to
// addItems.
constexpr int OpLogowanie = 0;
constexpr int OpRejestracja = 1;

QLabel* Etykieta(QWidget* AParent, const QString& AText, QWidget* ABuddy, const QString& AName)
{
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    label->setBuddy(ABuddy);
    return label;
}

// A cancelled dialog gives an empty string, which B_DyskietkaClick takes as no file.
QString OknoWyboruPliku(QWidget* AParent)
{
    // The dialog starts at the root of every drive; removable media are mounted below it.
    return QFileDialog::getOpenFileName(AParent, QStringLiteral("Wczytaj kod z pliku"), QDir::rootPath(),
                                        QStringLiteral("Rejestracja serwisanta (*.RSE);;Wszystkie pliki (*)"));
}

} // namespace

TfLoginSerwis::TfLoginSerwis(TDMsystem& ADM, QWidget* AOwner)
    : TformaEDYCJA(AOwner), WybierzPlik(OknoWyboruPliku), pDM(&ADM), FLoginSerwis(std::make_unique<TLoginSerwis>())
{
    setObjectName(QStringLiteral("fLoginSerwis"));
    setWindowTitle(QStringLiteral("Logowanie serwisowe"));
    Pedycja->setGeometry(0, 0, 395, 102);
    OdstepPodPEdycja = 30;
    // The 102 pixels of Pedycja and the 30 kept below it give the height of 132.
    resize(395, 132);
    BBzapisz->setText(QStringLiteral("&OK"));

    CB_Rodzaj = new QComboBox(Pedycja);
    CB_Rodzaj->setObjectName(QStringLiteral("CB_Rodzaj"));
    CB_Rodzaj->addItems({QStringLiteral("Logowanie"), QStringLiteral("Rejestracja, uaktualnienie")});
    L_Rodzaj = Etykieta(Pedycja, QStringLiteral("Operacja"), CB_Rodzaj, QStringLiteral("L_Rodzaj"));
    E_haslo = new QLineEdit(Pedycja);
    E_haslo->setObjectName(QStringLiteral("E_haslo"));
    E_haslo->setMaxLength(12);
    E_haslo->setEchoMode(QLineEdit::Password);
    E_haslo->setMinimumWidth(120);
    L_haslo = Etykieta(Pedycja, QStringLiteral("Hasło"), E_haslo, QStringLiteral("L_haslo"));
    E_Kod = new QLineEdit(Pedycja);
    E_Kod->setObjectName(QStringLiteral("E_Kod"));
    L_Kod = Etykieta(Pedycja, QStringLiteral("Kod"), E_Kod, QStringLiteral("L_Kod"));
    B_Dyskietka = new QPushButton(QStringLiteral("Z określonej lokalizacji"), Pedycja);
    B_Dyskietka->setObjectName(QStringLiteral("B_Dyskietka"));
    B_Dyskietka->setAutoDefault(false);
    auto* pola = new QGridLayout(Pedycja);
    pola->setContentsMargins(8, 8, 8, 6);
    pola->addWidget(L_Rodzaj, 0, 0);
    // The operations' names are longer than the password's edit: the choice takes both columns' room.
    auto* rodzaj = new QHBoxLayout;
    rodzaj->addWidget(CB_Rodzaj);
    rodzaj->addStretch();
    pola->addLayout(rodzaj, 0, 1, 1, 2);
    pola->addWidget(L_haslo, 1, 0);
    pola->addWidget(E_haslo, 1, 1);
    pola->addWidget(B_Dyskietka, 1, 2);
    pola->addWidget(L_Kod, 2, 0);
    pola->addWidget(E_Kod, 2, 1, 1, 2);
    pola->setColumnStretch(2, 1);
    pola->setRowStretch(3, 1);

    connect(CB_Rodzaj, &QComboBox::currentIndexChanged, this, &TfLoginSerwis::CB_RodzajChange);
    connect(B_Dyskietka, &QPushButton::clicked, this, [this] { RunGuarded([this] { B_DyskietkaClick(); }); });
    connect(E_haslo, &QLineEdit::returnPressed, this, [this] {
        if (CB_Rodzaj->currentIndex() == OpLogowanie)
            BBzapisz->click();
    });
    CB_Rodzaj->setCurrentIndex(OpLogowanie);
    // Called by hand: the list already stands at row 0 after addItems, so setting that row again
    // sends no signal and the code fields would stay visible.
    CB_RodzajChange();
}

TfLoginSerwis::~TfLoginSerwis() = default;

// While logging in, Enter in the password field is kept out of the form's key navigation, so that
// returnPressed arrives and clicks OK. During a registration the base class decides.
bool TfLoginSerwis::CanIntercept(TNavigationKey KeyType, QWidget* Ctrl) const
{
    return !(KeyType == nkEnter && Ctrl == E_haslo && CB_Rodzaj->currentIndex() == OpLogowanie)
           && TformaEDYCJA::CanIntercept(KeyType, Ctrl);
}

void TfLoginSerwis::CB_RodzajChange()
{
    const bool rejestracja = CB_Rodzaj->currentIndex() == OpRejestracja;
    E_Kod->setVisible(rejestracja);
    L_Kod->setVisible(rejestracja);
    B_Dyskietka->setVisible(rejestracja);
    E_haslo->setFocus();
}

void TfLoginSerwis::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    E_haslo->setFocus();
}

// Both operations need the password, only a registration needs the code. After a successful
// registration the window stays open in login mode with the password still typed in, so a second
// OK goes on to Logowanie.
void TfLoginSerwis::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    if (E_haslo->text().isEmpty()) {
        Inf(QStringLiteral("Podaj hasło."), 100);
        E_haslo->setFocus();
        return;
    }
    if (CB_Rodzaj->currentIndex() == OpLogowanie) {
        Logowanie();
        return;
    }
    if (E_Kod->text().isEmpty()) {
        Inf(QStringLiteral("Podaj kod."), 100);
        E_Kod->setFocus();
        return;
    }
    if (FLoginSerwis->OperacjaZKodu(E_Kod->text(), E_haslo->text()))
        CB_Rodzaj->setCurrentIndex(OpLogowanie);
}

// A step that fails leaves the window open: a password not found returns the focus to its field,
// while refused dates switch the list to registration, which brings up the code fields.
void TfLoginSerwis::Logowanie()
{
    if (!FLoginSerwis->ZnajdzHaslo(E_haslo->text())) {
        E_haslo->setFocus();
        return;
    }
    // The database's own dates: a clock set back does not extend a registration.
    if (!FLoginSerwis->SprawdzDate(TDateTime::Today(), pDM->GetDataUtwBazyPierw(), pDM->GetDataUtwBazyDrug(),
                                   pDM->GetDataUtwBazyTrz())) {
        CB_Rodzaj->setCurrentIndex(OpRejestracja);
        return;
    }
    bool ok = false;
    // Identification keeps the id for RunTylkoUstal to hand out; a real login needs no id here.
    if (FTylkoUstal) {
        int32_t id = 0;
        ok = pDM->SetUserSerwisTylkoUstal(FLoginSerwis->Inicjaly(), id);
        if (ok)
            FTylkoUstalID_Uzytkownik = id;
    } else {
        ok = pDM->SetUserSerwis(FLoginSerwis->Inicjaly());
    }
    if (!ok) {
        CB_Rodzaj->setCurrentIndex(OpLogowanie);
        return;
    }
    done(mrOk);
}

// An unset WybierzPlik counts as a cancelled choice.
void TfLoginSerwis::B_DyskietkaClick()
{
    const QString plik = WybierzPlik ? WybierzPlik(this) : QString();
    if (!plik.isEmpty() && FLoginSerwis->OperacjaZPliku(plik, E_haslo->text()))
        CB_Rodzaj->setCurrentIndex(OpLogowanie);
}

bool TfLoginSerwis::Run()
{
    FTylkoUstal = false;
    return ShowModal() == mrOk;
}

// Both ids are zeroed before showing, so a cancel leaves 0 and not the result of an earlier call.
bool TfLoginSerwis::RunTylkoUstal(int32_t& AID_Uzytkownik)
{
    FTylkoUstal = true;
    FTylkoUstalID_Uzytkownik = 0;
    AID_Uzytkownik = 0;
    const bool ok = ShowModal() == mrOk;
    if (ok)
        AID_Uzytkownik = FTylkoUstalID_Uzytkownik;
    return ok;
}
