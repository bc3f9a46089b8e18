/*
 * Edits user accounts and changes passwords through a TDMuzytkownik, whose query the windows read
 * and whose methods save the result. TDMuzytkownikEd opens that query for one id, runs a window on
 * it and closes it again, even after an error. The windows copy the query into their controls when
 * shown; on OK they hand the typed passwords to the module and, by its answer, close or move the
 * focus to the field to correct. ZainstalujZmianeHasla offers the password window to the session.
 */
#include "system/session/ui/oUzytkownicyEd.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "foundation/forms/ModalResult.h"
#include "platform/rtl/Finally.h"
#include "system/register/RejestrOper.h"
#include "system/session/DM_system.h"
#include "system/tables/obiektyTabelSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The limit of 12 characters equals that of the password field on the login panel, so a password
// set here can also be typed there. Changing one means changing both.
QLineEdit* Haslo(QWidget* parent, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(12);
    edit->setEchoMode(QLineEdit::Password);
    edit->setGeometry(geometry);
    return edit;
}

// With a buddy, the & in the text makes a shortcut that moves the focus to that control. Captions
// without a buddy must not contain one, as QLabel would then show it literally.
void Etykieta(QWidget* parent, const QString& text, const QRect& geometry, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    if (buddy != nullptr)
        label->setBuddy(buddy);
}

} // namespace

TfUzytkownicyEd::TfUzytkownicyEd(TDMuzytkownik& ApDM, QWidget* AOwner) : TformaEDYCJA(AOwner), pDM(ApDM)
{
    setWindowTitle(QStringLiteral("Edycja danych użytkownika"));
    DBEdit1 = new QLineEdit(Pedycja);
    DBEdit1->setGeometry(150, 10, 160, 23);
    DBEdit1->setMaxLength(20);
    Etykieta(Pedycja, QStringLiteral("&Identyfikator"), QRect(10, 12, 135, 20), DBEdit1);
    DBEdit2 = new QLineEdit(Pedycja);
    DBEdit2->setGeometry(150, 38, 260, 23);
    DBEdit2->setMaxLength(50);
    Etykieta(Pedycja, QStringLiteral("&Nazwisko i imię"), QRect(10, 40, 135, 20), DBEdit2);
    chbEditPasswd = new QCheckBox(QStringLiteral("Edycja hasła"), Pedycja);
    chbEditPasswd->setGeometry(150, 66, 160, 20);
    E_paswd1 = Haslo(Pedycja, QRect(150, 90, 160, 23));
    Etykieta(Pedycja, QStringLiteral("&Hasło"), QRect(10, 92, 135, 20), E_paswd1);
    E_paswd2 = Haslo(Pedycja, QRect(150, 118, 160, 23));
    Etykieta(Pedycja, QStringLiteral("Hasło &powtórzone"), QRect(10, 120, 135, 20), E_paswd2);
    DBCB_Aktywny = new QCheckBox(QStringLiteral("Aktywny"), Pedycja);
    DBCB_Aktywny->setGeometry(150, 146, 160, 20);
    DBLCB_Grupy = new QComboBox(Pedycja);
    DBLCB_Grupy->setGeometry(150, 170, 260, 23);
    Etykieta(Pedycja, QStringLiteral("&Grupa"), QRect(10, 172, 135, 20), DBLCB_Grupy);
    DBLCB_RegHasel = new QComboBox(Pedycja);
    DBLCB_RegHasel->setGeometry(150, 198, 260, 23);
    Etykieta(Pedycja, QStringLiteral("&Reguły haseł"), QRect(10, 200, 135, 20), DBLCB_RegHasel);
    DBCheckBox1 = new QCheckBox(QStringLiteral("Dostępny w komunikatorze"), Pedycja);
    DBCheckBox1->setGeometry(150, 226, 260, 20);
    Pedycja->setMinimumSize(420, 252);
    pDM.Quzytkownik().ID_GRUPAUZYT->SetRequired(true);
    // The password fields take input only while "Edycja hasła" is checked.
    connect(chbEditPasswd, &QCheckBox::toggled, this, [this](bool on) {
        E_paswd1->setEnabled(on);
        E_paswd2->setEnabled(on);
    });
}

// Fills the combo and AIds in step, so that a row number in one is an index in the other. ASelect
// must give the id first and the caption second. Row 0 is blank and stands for id 0, no choice:
// ids 7 and 3 read in that order give AIds 0, 7, 3, and row 2 means id 3.
void TfUzytkownicyEd::Lookup(QComboBox* ACombo, QList<int32_t>& AIds, const QString& ASelect, const QString& AFrom,
                             const QString& AOrder)
{
    TvhQuery query;
    query.SetDatabase(GlobalSystemDatabase);
    query.SetTransaction(&pDM.TransEdit());
    query.SqlSet(ASelect, AFrom, QString(), QString(), QString(), AOrder);
    query.vhOpen(QString());
    ACombo->clear();
    AIds.clear();
    ACombo->addItem(QString());
    AIds << 0;
    for (query.First(); !query.Eof(); query.Next()) {
        AIds << query.Fields()[0]->AsInteger();
        ACombo->addItem(query.Fields()[1]->AsString());
    }
    query.vhClose(QString());
}

// The lists are loaded before DoPol, which looks up its rows in them. The password fields are
// cleared because TDMuzytkownikEd reuses one window, and text from the previous edit would still
// be there.
void TfUzytkownicyEd::showEvent(QShowEvent* event)
{
    Lookup(DBLCB_Grupy, FGrupy, QStringLiteral("ID_GRUPAUZYT, NAZWAGRUPY"), QStringLiteral("GRUPAUZYT"),
           QStringLiteral("NAZWAGRUPY"));
    // The rule's number, cast to text, serves as its caption too.
    Lookup(DBLCB_RegHasel, FReguly, QStringLiteral("ID_REGULYHASEL, CAST(ID_REGULYHASEL AS VARCHAR(20))"),
           QStringLiteral("REGULYHASEL"), QStringLiteral("ID_REGULYHASEL"));
    DoPol();
    E_paswd1->clear();
    E_paswd2->clear();
    const TStanEdycjiHasla stan = TDMuzytkownik::StanEdycjiHasla(GetklEdycji());
    chbEditPasswd->setChecked(stan.Zaznaczona);
    chbEditPasswd->setEnabled(stan.Dostepna);
    // Set directly as well, because toggled is sent only when the check mark changes: a box that
    // was already unchecked would leave the fields as they were.
    E_paswd1->setEnabled(stan.Zaznaczona);
    E_paswd2->setEnabled(stan.Zaznaczona);
    TformaEDYCJA::showEvent(event);
}

// An id absent from the list gives indexOf -1, which max turns into row 0, the blank one.
void TfUzytkownicyEd::DoPol()
{
    auto& q = pDM.Quzytkownik();
    DBEdit1->setText(q.LOGIN->AsString());
    DBEdit2->setText(q.NAZWISKOIMIE->AsString());
    DBCB_Aktywny->setChecked(q.AKTYWNY->AsInteger() == 1);
    DBLCB_Grupy->setCurrentIndex(std::max(0, static_cast<int>(FGrupy.indexOf(q.ID_GRUPAUZYT->AsInteger()))));
    DBLCB_RegHasel->setCurrentIndex(std::max(0, static_cast<int>(FReguly.indexOf(q.ID_REGULYHASEL->AsInteger()))));
    DBCheckBox1->setChecked(q.DOSTEPNY_W_KOMUNIKATORZE->AsInteger() == 1);
}

// The reverse of DoPol. Row 0 gives id 0, and so does a combo without a selection, since value
// returns 0 for index -1; the field is then cleared instead of storing 0 as a reference.
void TfUzytkownicyEd::ZPol()
{
    auto& q = pDM.Quzytkownik();
    q.LOGIN->SetAsString(DBEdit1->text());
    q.NAZWISKOIMIE->SetAsString(DBEdit2->text());
    q.AKTYWNY->SetAsInteger(DBCB_Aktywny->isChecked() ? 1 : 0);
    const int32_t grupa = FGrupy.value(DBLCB_Grupy->currentIndex());
    if (grupa != 0)
        q.ID_GRUPAUZYT->SetAsInteger(grupa);
    else
        q.ID_GRUPAUZYT->Clear();
    const int32_t regula = FReguly.value(DBLCB_RegHasel->currentIndex());
    if (regula != 0)
        q.ID_REGULYHASEL->SetAsInteger(regula);
    else
        q.ID_REGULYHASEL->Clear();
    q.DOSTEPNY_W_KOMUNIKATORZE->SetAsInteger(DBCheckBox1->isChecked() ? 1 : 0);
}

// ZPol has to come first: the required-field check and the module's save work on the query, which
// holds the new values only after it. The passwords travel separately in dane. Any answer other
// than wzZapisano keeps the window open for another try.
void TfUzytkownicyEd::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    ZPol();
    // The group is required like the window's other required fields.
    CheckRequiredField(DBLCB_Grupy, pDM.Quzytkownik().ID_GRUPAUZYT);
    TEdycjaUzytkownika dane;
    dane.Dodawanie = GetklEdycji() == Global::F3;
    dane.EdycjaHasla = chbEditPasswd->isChecked();
    dane.Haslo = E_paswd1->text();
    dane.HasloPowtorzone = E_paswd2->text();
    switch (pDM.ZapiszEdycje(dane)) {
    case wzZapisano:
        done(mrOk);
        break;
    case wzLogin:
        DBEdit1->setFocus();
        break;
    case wzHasloPowtorzone:
        E_paswd2->setFocus();
        break;
    default:
        E_paswd1->setFocus();
        break;
    }
}

// A refused save has already put the typed values into the query through ZPol, so cancelling must
// reach the query and not just the window.
void TfUzytkownicyEd::BBanulujClick(QObject* Sender)
{
    TformaEDYCJA::BBanulujClick(Sender);
    pDM.Quzytkownik().vhCancelIfNeed(QStringLiteral("-a"));
}

TfUzytkownicyZmianaHasla::TfUzytkownicyZmianaHasla(TDMuzytkownik& ApDM, QWidget* AOwner)
    : TformaEDYCJA(AOwner), pDM(ApDM)
{
    setWindowTitle(QStringLiteral("Zmiana hasła"));
    Etykieta(Pedycja, QStringLiteral("Idnetyfikator . . . . . . . . . . . . "), QRect(10, 10, 200, 20));
    L_Login = new QLabel(Pedycja);
    L_Login->setGeometry(215, 10, 200, 20);
    Etykieta(Pedycja, QStringLiteral("Imię i nazwisko . . . . . . . . . ."), QRect(10, 32, 200, 20));
    L_Nazwisko = new QLabel(Pedycja);
    L_Nazwisko->setGeometry(215, 32, 200, 20);
    Etykieta(Pedycja, QStringLiteral("Ostatnia zmiana hasła . . . ."), QRect(10, 54, 200, 20));
    L_DataZmiany = new QLabel(Pedycja);
    L_DataZmiany->setGeometry(215, 54, 200, 20);
    E_OldPaswd = Haslo(Pedycja, QRect(215, 84, 160, 23));
    Etykieta(Pedycja, QStringLiteral("Aktualne hasło"), QRect(10, 86, 200, 20), E_OldPaswd);
    E_paswd1 = Haslo(Pedycja, QRect(215, 112, 160, 23));
    Etykieta(Pedycja, QStringLiteral("Nowe hasło"), QRect(10, 114, 200, 20), E_paswd1);
    E_paswd2 = Haslo(Pedycja, QRect(215, 140, 160, 23));
    Etykieta(Pedycja, QStringLiteral("Nowe hasło powtórzone"), QRect(10, 142, 200, 20), E_paswd2);
    Pedycja->setMinimumSize(400, 170);
}

// The query must already be open on the user, as ZmianaHasla sees to. The password fields need no
// clearing, because that method creates a new window for each call.
void TfUzytkownicyZmianaHasla::showEvent(QShowEvent* event)
{
    auto& q = pDM.Quzytkownik();
    L_Login->setText(q.LOGIN->AsString());
    L_Nazwisko->setText(q.NAZWISKOIMIE->AsString());
    L_DataZmiany->setText(q.DATAZMIANYHASLA->DisplayText());
    TformaEDYCJA::showEvent(event);
    E_OldPaswd->setFocus();
}

// Nothing is copied into the query here; the three passwords go to the module, which does the
// checking. Answers without a case of their own lead back to the first new password.
void TfUzytkownicyZmianaHasla::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    TZmianaHasla dane;
    dane.AktualneHaslo = E_OldPaswd->text();
    dane.NoweHaslo = E_paswd1->text();
    dane.NoweHasloPowtorzone = E_paswd2->text();
    switch (pDM.ZapiszZmianeHasla(dane)) {
    case wzZapisano:
        done(mrOk);
        break;
    case wzAktualneHaslo:
        E_OldPaswd->setFocus();
        break;
    case wzNoweHasloPowtorzone:
        E_paswd2->setFocus();
        break;
    default:
        E_paswd1->setFocus();
        break;
    }
}

void TfUzytkownicyZmianaHasla::BBanulujClick(QObject* Sender)
{
    TformaEDYCJA::BBanulujClick(Sender);
    pDM.Quzytkownik().vhCancelIfNeed(QStringLiteral("-a"));
}

TDMuzytkownikEd::TDMuzytkownikEd(QObject* AOwner)
    : TREDmEdycja(AOwner, nullptr), FDM(std::make_unique<TDMuzytkownik>())
{
}

TDMuzytkownikEd::~TDMuzytkownikEd()
{
    // The window reads the module's query while it goes.
    fUzytkownicyEd.reset();
}

// Null until ObsKl has created the window for the first edit.
QWidget* TDMuzytkownikEd::GetOknoEd() const { return fUzytkownicyEd.get(); }

TvhQuery* TDMuzytkownikEd::GetEditQueryP() const { return &FDM->Quzytkownik(); }

// Keys other than F2, F3 and F5 need no window and end after the base class. The window is created
// at the first edit and kept for later ones, while the query is opened and closed around each.
bool TDMuzytkownikEd::ObsKl(Global::Tklawisz kl, int32_t& Id)
{
    TREDmEdycja::ObsKl(kl, Id);
    if (kl != Global::F2 && kl != Global::F3 && kl != Global::F5)
        return true;
    if (!fUzytkownicyEd) {
        fUzytkownicyEd = std::make_unique<TfUzytkownicyEd>(*FDM);
        fUzytkownicyEd->DM_Edycja = this;
    }
    FDM->Otworz(Id);
    int32_t result = -1;
    {
        // Closed also after a failed edit; the edit's error is then the one reported, not the closing's.
        const TFinally zamknij([this] { FDM->Zamknij(); });
        result = WykonajObsKlStd(kl, fUzytkownicyEd.get(), &FDM->Quzytkownik(), QStringLiteral("użytkownika"), true,
                                 true, true, true);
    }
    // A result of -1 means the edit did not go through, and Id is then not overwritten. Otherwise
    // the caller gets the id the edit returned.
    if (result == -1)
        return false;
    Id = result;
    return true;
}

// For the time of the edit the register, if given, carries the id of the user whose password
// changes. With 4 in the register and Id 9, it holds 9 while the window is open and gets 4 back
// afterwards, once the query is closed.
bool TDMuzytkownikEd::ZmianaHasla(int32_t Id, TRejestrOper* ARejestr)
{
    TfUzytkownicyZmianaHasla okno(*FDM);
    okno.DM_Edycja = this;
    // The base version is named on purpose: this class's own ObsKl would open the account window
    // for F5.
    TREDmEdycja::ObsKl(Global::F5, Id);
    FDM->PobierzRegulyHasel(Id, 0);
    FDM->Otworz(Id);
    const int32_t uzytkownik = ARejestr != nullptr ? ARejestr->Id_Uzytkownik() : 0;
    if (ARejestr != nullptr)
        ARejestr->SetId_Uzytkownik(Id);
    int32_t result = -1;
    {
        // Restored also after a failed edit; the edit's error is then the one reported, not the closing's.
        const TFinally zamknij([this, ARejestr, uzytkownik] {
            FDM->Zamknij();
            if (ARejestr != nullptr)
                ARejestr->SetId_Uzytkownik(uzytkownik);
        });
        result = WykonajObsKlStd(Global::F5, &okno, &FDM->Quzytkownik(), QStringLiteral("użytkownika"), true, true,
                                 true, true);
    }
    return result != -1;
}

// Each call of the hook builds its own module with its own query and destroys both on return, so
// it does not disturb an account window open elsewhere. The lambda captures nothing and can stay
// installed as long as the program runs.
void ZainstalujZmianeHasla()
{
    HakiSesji.OknoZmianyHasla = [](int32_t Id, TRejestrOper* ARejestr) {
        TDMuzytkownikEd modul;
        return modul.ZmianaHasla(Id, ARejestr);
    };
}
