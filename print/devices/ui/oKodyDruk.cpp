/*
 * Shows and edits the control codes held in the device's KodySterIni, with one text row for each
 * bound code. Building a row also records which member it belongs to, and loading and saving both
 * walk that list of bindings. Switching the type goes through the device: its current codes are
 * written under the old name, the new name becomes current, and the rows are filled again. The
 * device is shared with the caller and changed in place, so it must outlive the window.
 */
#include "print/devices/ui/oKodyDruk.h"

#include "controls/buttons/vhSpeedButton.h"
#include "foundation/forms/ModalResult.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/KodyDruk.h"
#include "windows/dialogs/CzytajCos.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// A row is an edit 21 high and a gap of 2.
constexpr int WysokoscWiersza = 23;
// Passed to the name question as the longest name that can be entered.
constexpr int MaksDlugoscNazwy = 20;

// Sizes a group by its number of rows: 7 rows give 24 + 7 * 23 = 185, so a group at 40 ends at
// 225, above the next one at 252. Adding a row means raising the count here and checking the group
// below.
QGroupBox* Grupa(const QString& tytul, QWidget* rodzic, int lewo, int gora, int wierszy)
{
    auto* grupa = new QGroupBox(tytul, rodzic);
    grupa->setGeometry(lewo, gora, 258, 24 + wierszy * WysokoscWiersza);
    return grupa;
}

} // namespace

// Without a device of its own the window works on the one that AllPrinter() returns.
TfKodyDruk::TfKodyDruk(QWidget* AOwner) : TfKodyDruk(AllPrinter(), AOwner) {}

TfKodyDruk::TfKodyDruk(TAllPrinter& urzadzenie, QWidget* AOwner) : TformaEDYCJA(AOwner), FUrzadzenie(urzadzenie)
{
    setObjectName(QStringLiteral("fKodyDruk"));
    setWindowTitle(QStringLiteral("Kody sterujące drukarki"));
    BBzapiszModalResult = mrOk;
    BuildControls();
}

// Makes one labelled row and binds it to a member of TKodyDruk. An edit created without this
// method would be neither filled by Odswiez nor saved by BBzapiszClick. Row 3 lies at 20 + 3 * 23
// = 89 within its group.
QLineEdit* TfKodyDruk::Kod(QWidget* grupa, const QString& nazwa, const QString& etykieta, int wiersz,
                           QString TKodyDruk::*pole)
{
    const int gora = 20 + wiersz * WysokoscWiersza;
    auto* label = new QLabel(etykieta, grupa);
    label->setGeometry(8, gora, 142, 21);
    auto* edit = new QLineEdit(grupa);
    edit->setObjectName(nazwa);
    edit->setGeometry(152, gora, 98, 21);
    label->setBuddy(edit);
    // The binding holds a pointer to a member, not to a value, so it stays valid when KodySterIni
    // is replaced as a whole, as for a new type.
    FPowiazania.append({edit, pole});
    return edit;
}

void TfKodyDruk::BuildControls()
{
    resize(539, 442);
    Pedycja->setGeometry(0, 0, 539, 406);
    Pedycja->setFixedHeight(406);

    auto* etykieta = new QLabel(QStringLiteral("Typ drukarki"), Pedycja);
    etykieta->setGeometry(8, 10, 90, 21);
    CBNameDruk = new QComboBox(Pedycja);
    CBNameDruk->setObjectName(QStringLiteral("CBNameDruk"));
    CBNameDruk->setGeometry(100, 10, 250, 22);
    etykieta->setBuddy(CBNameDruk);
    // The activated signal comes from a choice by the user, so refilling the list and selecting an
    // item from code does not switch the type.
    connect(CBNameDruk, &QComboBox::activated, this, [this] { RunGuarded([this] { CBNameDrukChange(); }); });
    SpeedButton1 = new TvhSpeedButton(Pedycja);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Nowa drukarka"));
    SpeedButton1->setGeometry(370, 9, 130, 24);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { RunGuarded([this] { SpeedButton1Click(); }); });

    // The five densities are bound in rising order to Z1On through Z5On, so 10 CPI is the first
    // and 20 CPI the fifth.
    QGroupBox* zag = Grupa(QStringLiteral("Zagęszczenia"), Pedycja, 8, 40, 7);
    Ecpi10 = Kod(zag, QStringLiteral("Ecpi10"), QStringLiteral("10 CPI"), 0, &TKodyDruk::Z1On);
    Ecpi12 = Kod(zag, QStringLiteral("Ecpi12"), QStringLiteral("12 CPI"), 1, &TKodyDruk::Z2On);
    Ecpi15 = Kod(zag, QStringLiteral("Ecpi15"), QStringLiteral("15 CPI"), 2, &TKodyDruk::Z3On);
    Ecpi17 = Kod(zag, QStringLiteral("Ecpi17"), QStringLiteral("17 CPI"), 3, &TKodyDruk::Z4On);
    Ecpi20 = Kod(zag, QStringLiteral("Ecpi20"), QStringLiteral("20 CPI"), 4, &TKodyDruk::Z5On);
    Elpi6 = Kod(zag, QStringLiteral("Elpi6"), QStringLiteral("6 LPI"), 5, &TKodyDruk::Lpi6);
    Elpi8 = Kod(zag, QStringLiteral("Elpi8"), QStringLiteral("8 LPI"), 6, &TKodyDruk::Lpi8);

    QGroupBox* kreskowe = Grupa(QStringLiteral("Drukowanie kodów kreskowych"), Pedycja, 8, 252, 2);
    E_KodyTextInit = Kod(kreskowe, QStringLiteral("E_KodyTextInit"), QStringLiteral("Ciąg inicjujący"), 0,
                         &TKodyDruk::KodyTextInit);
    E_KodyTextClose = Kod(kreskowe, QStringLiteral("E_KodyTextClose"), QStringLiteral("Ciąg konczący"), 1,
                          &TKodyDruk::KodyTextClose);

    QGroupBox* parametry = Grupa(QStringLiteral("Parametry"), Pedycja, 272, 40, 8);
    EwytlOn = Kod(parametry, QStringLiteral("EwytlOn"), QStringLiteral("Włącz wytłuszczenie"), 0, &TKodyDruk::WytluscOn);
    Ewytloff = Kod(parametry, QStringLiteral("Ewytloff"), QStringLiteral("Wyłącz wytłuszczenie"), 1,
                   &TKodyDruk::WytluscOff);
    Erozon = Kod(parametry, QStringLiteral("Erozon"), QStringLiteral("Włącz rozszerzenie"), 2, &TKodyDruk::RozszerzOn);
    Erozoff = Kod(parametry, QStringLiteral("Erozoff"), QStringLiteral("Wyłącz rozszerzenie"), 3, &TKodyDruk::RozszerzOff);
    Epodon = Kod(parametry, QStringLiteral("Epodon"), QStringLiteral("Włącz podkreślenie"), 4, &TKodyDruk::PodkreslOn);
    Epodoff = Kod(parametry, QStringLiteral("Epodoff"), QStringLiteral("Wyłącz podkreślenie"), 5, &TKodyDruk::PodkreslOff);
    Epochon = Kod(parametry, QStringLiteral("Epochon"), QStringLiteral("Włącz pochylenie"), 6, &TKodyDruk::PochylOn);
    Epochoff = Kod(parametry, QStringLiteral("Epochoff"), QStringLiteral("Wyłącz pochylenie"), 7, &TKodyDruk::PochylOff);

    QGroupBox* sterowanie = Grupa(QStringLiteral("Sterowanie"), Pedycja, 272, 252, 5);
    Einit = Kod(sterowanie, QStringLiteral("Einit"), QStringLiteral("Ciąg inicjujący"), 0, &TKodyDruk::Init);
    Eclose = Kod(sterowanie, QStringLiteral("Eclose"), QStringLiteral("Ciąg konczący"), 1, &TKodyDruk::close);
    Enaststr = Kod(sterowanie, QStringLiteral("Enaststr"), QStringLiteral("Następna strona"), 2, &TKodyDruk::koniecstr);
    Elatin = Kod(sterowanie, QStringLiteral("Elatin"), QStringLiteral("Latin"), 3, &TKodyDruk::Latin);
    Emaz = Kod(sterowanie, QStringLiteral("Emaz"), QStringLiteral("Mazovia"), 4, &TKodyDruk::Mazovia);
}

// The sections of the codes file are the types, so a new type is listed once its section has been
// written.
QStringList TfKodyDruk::Typy()
{
    TStringList sekcje;
    TIniFile(KodyDruk::NazwaPliku()).ReadSections(sekcje);
    QStringList typy;
    for (int i = 0; i < sekcje.Count(); ++i)
        typy << sekcje.Strings(i);
    return typy;
}

void TfKodyDruk::Odswiez()
{
    if (!Nieprzepisuj) {
        // Keeps the combo silent while it is emptied and refilled; signals return at the end of
        // this block.
        const QSignalBlocker blokada(CBNameDruk);
        CBNameDruk->clear();
        CBNameDruk->addItems(Typy());
        // Sections ignore case: the type in use is found in any spelling.
        CBNameDruk->setCurrentIndex(CBNameDruk->findText(FUrzadzenie.AktDruk(), Qt::MatchFixedString));
    }
    // Overwrites what stands in the edits, so text typed but not saved is lost here.
    for (const TPowiazanie& p : FPowiazania)
        p.Edit->setText(FUrzadzenie.KodySterIni.*p.Pole);
}

void TfKodyDruk::FormActivate()
{
    TformaEDYCJA::FormActivate();
    // Set after the base activation, so this caption is the one that stays.
    BBzapisz->setText(QStringLiteral("&Ok"));
    // Only the first activation loads: coming back to the window keeps the codes being typed.
    if (FWczytane)
        return;
    FWczytane = true;
    Odswiez();
}

// The save comes first because it needs the old name and the old codes, which are still current at
// that point. It writes what the device holds, not what has been typed into the edits.
void TfKodyDruk::Przelacz(const QString& typ)
{
    FUrzadzenie.ZapiszKodySterujace(FUrzadzenie.AktDruk());
    FUrzadzenie.SetAktDruk(typ);
}

// The flag is raised around the refresh so that the list the user has just chosen from is left
// alone and only the codes are reloaded.
void TfKodyDruk::CBNameDrukChange()
{
    Przelacz(CBNameDruk->currentText());
    Nieprzepisuj = true;
    Odswiez();
    Nieprzepisuj = false;
}

// Adds a type with blank codes or selects an existing one. A cancelled question or an empty name
// changes nothing.
void TfKodyDruk::SpeedButton1Click()
{
    QString nazwa;
    if (!CzytajString(QStringLiteral("Podaj nazwe drukarki"), nazwa, MaksDlugoscNazwy) || nazwa.isEmpty())
        return;
    // An existing type keeps its codes: it is only selected, under its own spelling (sections ignore case).
    const QStringList typy = Typy();
    // With "Laser" in the file, entering "laser" selects "Laser" and does not create a second
    // entry.
    const auto istniejacy = std::find_if(typy.cbegin(), typy.cend(), [&nazwa](const QString& typ) {
        return typ.compare(nazwa, Qt::CaseInsensitive) == 0;
    });
    if (istniejacy != typy.cend()) {
        Przelacz(*istniejacy);
        Odswiez();
        return;
    }
    // The switch must come before the codes are blanked: it saves the old type from KodySterIni,
    // which would otherwise already be empty.
    Przelacz(nazwa);
    TKodyDruk puste;
    // WysStr has no row in this window, so it is carried over from the device; the other codes
    // start from their defaults.
    puste.WysStr = FUrzadzenie.KodySterIni.WysStr;
    FUrzadzenie.KodySterIni = puste;
    // Written before the refresh, because the list is read back from the file.
    FUrzadzenie.ZapiszKodySterujace(nazwa);
    Odswiez();
}

// Moves the edits into the device, then saves them under the name still current there. Setting the
// type from the combo comes last, so the codes are stored before the device is told of the
// selection.
void TfKodyDruk::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    for (const TPowiazanie& p : FPowiazania)
        FUrzadzenie.KodySterIni.*p.Pole = p.Edit->text();
    FUrzadzenie.ZapiszKodySterujace(FUrzadzenie.AktDruk());
    FUrzadzenie.SetAktDruk(CBNameDruk->currentText());
}
