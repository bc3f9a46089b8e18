/*
 * Runs the modal print settings dialog of one TDrukarz: values go from its Ustaw and its
 * TAllPrinter into the controls and back. The constructor builds the pages, ShowModal loads the
 * values before each showing, and BZamknijClick, reached by button or Esc, checks the form and
 * lets Zapisz store it. The chosen printer, the type of printer codes and the text paper sizes do
 * not wait for that: their handlers write them at once. The panel PGora is shared by the pages and
 * moves to whichever is current.
 */
#include "print/devices/ui/fDrukarzUst.h"

#include "controls/buttons/vhSpeedButton.h"
#include "controls/edits/QEdit.h"
#include "controls/lists/SlownikBtn.h"
#include "controls/pages/vhXPageControl.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/KonfigDrukarza.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/ui/DlgAllPrinter.h"
#include "print/devices/ui/RadioGrupa.h"
#include "print/devices/ui/WyborCzcionki.h"
#include "print/devices/ui/oKodyDruk.h"
#include "print/engine/ui/SelectDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <array>

namespace {

constexpr int RozmiarKomunikatu = 100;
// The comparison in Zapisz is strict: 13 passes without a word, 14 brings the warning. The message
// text spells out 13 itself, so both must change together.
constexpr int RozmiarOstrzezenia = 13;

// These texts are labels and keys at once. CBGdzieChange, CBDrukujPolecClick and RodzajZTekstu
// compare the list's text with them exactly, so items must be added through these constants and
// not spelled again.
const QString TGraficzny = QStringLiteral("Graficzny");
const QString TTekstowo = QStringLiteral("Tekstowo");
const QString TDoPortu = QStringLiteral("Do portu");
const QString TPlikTxt = QStringLiteral("Do pliku TXT");
const QString TArkusz = QStringLiteral("Do arkusza kalkulacyjnego");
const QString TDbf = QStringLiteral("Do pliku DBF (DBASE)");
const QString TGif = QStringLiteral("Do pliku GIF");
const QString TPdf = QStringLiteral("Do pliku PDF");
const QString TRtf = QStringLiteral("Do pliku RTF");

// The order must match the items of CMBZnak: 0 is the semicolon, 1 the tab, 2 the bar, 3 the
// comma. FormShow walks this array by the item count of that list, so the list must not grow
// longer than the array.
const QString SeparatoryArkusza[] = {QStringLiteral(";"), QStringLiteral("\t"), QStringLiteral("|"), QStringLiteral(",")};

// One kind of text paper. A null Szerokosc tells PokazPapier to take the sizes from Ustaw instead
// of from here.
struct TPapier {
    const char* Nazwa;
    // Sizes are text, so that a fraction such as 203.2 is shown as written; the edits that show it
    // are disabled for the fixed kinds.
    const char* Wysokosc;
    const char* Szerokosc;
};
// The fixed kinds show fixed sizes; the others show their stored fields.
const std::array<TPapier, 6> Papiery = {{{"Wąski (8 cali)", "280", "203.2"},
                                         {"Szeroki (15 cali)", "280", "381"},
                                         {"Rozmiar 1", nullptr, nullptr},
                                         {"Rozmiar 2", nullptr, nullptr},
                                         {"Rozmiar 3", nullptr, nullptr},
                                         {"Ciągły", nullptr, nullptr}}};
// The index of the last row of Papiery. This kind has a stored width but no stored height, so code
// that reads heights must leave it out.
constexpr int PapierCiagly = 5;

// One user operation of the dialog: a silent abort ends it quietly, any other error is shown.
void Chronione(const std::function<void()>& operacja)
{
    // Slots run from Qt's event loop, which exceptions must not cross, so handlers that may throw
    // are wrapped in this. Something thrown that is neither EAbort nor a std::exception would
    // still get through.
    try {
        operacja();
    } catch (const EAbort&) {
        // Told already, or needs no word.
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), RozmiarKomunikatu);
    }
}

// The parent widget owns the label, so callers may ignore the returned pointer unless they change
// the text or state later.
QLabel* Etykieta(const QString& tekst, QWidget* rodzic, int lewo, int gora, int szerokosc = 100)
{
    auto* etykieta = new QLabel(tekst, rodzic);
    etykieta->setGeometry(lewo, gora, szerokosc, 21);
    return etykieta;
}

// Items go in before the caller connects anything, so filling the list here cannot start a
// handler.
QComboBox* Lista(const QString& nazwa, const QStringList& pozycje, QWidget* rodzic, int lewo, int gora, int szerokosc)
{
    auto* lista = new QComboBox(rodzic);
    lista->setObjectName(nazwa);
    lista->addItems(pozycje);
    lista->setGeometry(lewo, gora, szerokosc, 22);
    return lista;
}

QCheckBox* Pole(const QString& nazwa, const QString& tekst, QWidget* rodzic, int lewo, int gora, int szerokosc = 400)
{
    auto* pole = new QCheckBox(tekst, rodzic);
    pole->setObjectName(nazwa);
    pole->setGeometry(lewo, gora, szerokosc, 21);
    return pole;
}

QPushButton* Przycisk(const QString& nazwa, const QString& tekst, QWidget* rodzic, const QRect& miejsce)
{
    auto* przycisk = new QPushButton(tekst, rodzic);
    przycisk->setObjectName(nazwa);
    przycisk->setGeometry(miejsce);
    return przycisk;
}

// Both bounds are given together with their checks, and the field is marked as required. Margins
// use 0 to 50, paper sizes 100 to 1000.
TQEdit* Liczba(const QString& nazwa, QWidget* rodzic, int lewo, int gora, int od, int doWartosci)
{
    auto* edit = new TQEdit(rodzic);
    edit->setObjectName(nazwa);
    edit->Settypdanych(TINTEGER);
    edit->SetMin(od);
    edit->SetMax(doWartosci);
    edit->SetMinCheck(true);
    edit->SetMaxCheck(true);
    edit->SetWymagane(true);
    edit->setGeometry(lewo, gora, 60, 21);
    return edit;
}

TRadioGrupa* Grupa(const QString& nazwa, const QString& tytul, const QStringList& pozycje, QWidget* rodzic,
                   const QRect& miejsce)
{
    auto* grupa = new TRadioGrupa(tytul, pozycje, rodzic);
    grupa->setObjectName(nazwa);
    grupa->setGeometry(miejsce);
    return grupa;
}

// A text that is not in the list gives index -1, which clears the selection. Zapisz reads that as
// "keep the stored value", so a setting this dialog cannot show is not overwritten.
void Wybierz(QComboBox* lista, const QString& tekst)
{
    const QSignalBlocker blokada(lista);
    lista->setCurrentIndex(lista->findText(tekst));
}

} // namespace

// Keeps a plain pointer to the caller's TDrukarz, which must outlive the dialog. BuildControls has
// to come first, since the next two steps use controls it creates; the settings themselves are
// loaded later, in FormShow.
TfDrukarzUst::TfDrukarzUst(TDrukarz& drukarz, QWidget* parent) : TXPForm(parent), Fdrukarz(&drukarz)
{
    setObjectName(QStringLiteral("fDrukarzUst"));
    setWindowTitle(QStringLiteral("Ustawienia wydruku"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    BuildControls();
    // The button is offered while separate station settings are off; BtnUstawieniaStanClick turns
    // them on.
    BtnUstawieniaStan->setVisible(!KonfigDrukarza::WydrukiStanowiskowe());
    WczytajTypyDrukarek();
}

TAllPrinter& TfDrukarzUst::Urzadzenie() const { return Fdrukarz->Urzadzenie(); }

TRodzajDrukowania TfDrukarzUst::RodzajZTekstu(const QString& tekst)
{
    static const QList<std::pair<QString, TRodzajDrukowania>> rodzaje = {
        {TTekstowo, rdTekstowy}, {TDoPortu, rdDoPortu}, {TPlikTxt, rdDoPlikuTxt}, {TDbf, rdDoDbf},
        {TArkusz, rdArkusz},     {TGif, rdGIF},         {TPdf, rdPDF},          {TRtf, rdRTF}};
    for (const auto& [nazwa, rodzaj] : rodzaje)
        if (nazwa == tekst)
            return rodzaj;
    // Unknown and empty texts also end here, so a caller must make sure that something is selected
    // before asking, as Zapisz does.
    return rdGraficzny;
}

QString TfDrukarzUst::TekstRodzaju(TRodzajDrukowania rodzaj)
{
    switch (rodzaj) {
    case rdTekstowy:
    // Two kinds share one text, and RodzajZTekstu turns that text back into rdTekstowy alone.
    case rdNaEkranTxt: return TTekstowo;
    case rdDoPortu: return TDoPortu;
    case rdDoPlikuTxt: return TPlikTxt;
    case rdDoDbf: return TDbf;
    case rdArkusz: return TArkusz;
    case rdGIF: return TGif;
    case rdPDF: return TPdf;
    case rdRTF: return TRtf;
    default: return TGraficzny;
    }
}

QString TfDrukarzUst::ZnakSeparatora(int indeks)
{
    // Index -1, meaning no selection, gives the semicolon just as index 0 does, so the array is
    // not read outside its bounds.
    return indeks >= 1 && indeks <= 3 ? SeparatoryArkusza[indeks] : SeparatoryArkusza[0];
}

void TfDrukarzUst::BuildControls()
{
    setFixedSize(540, 466);
    PageControl1 = new TvhXPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(4, 4, 532, 420);
    // The pages are made without a parent because addTab hands them over to PageControl1.
    TSPodstawowe = new QWidget;
    TSGraficzny = new QWidget;
    TSTekstowy = new QWidget;
    TSInne = new QWidget;
    PageControl1->addTab(TSPodstawowe, QStringLiteral("Podstawowe"));
    PageControl1->addTab(TSGraficzny, QStringLiteral("Graficzny"));
    PageControl1->addTab(TSTekstowy, QStringLiteral("Tekstowy"));
    PageControl1->addTab(TSInne, QStringLiteral("Inne"));
    // Connected after the pages are added: adding the first one already emits currentChanged, and
    // PolozPGora would then use PGora before it exists.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PolozPGora(); });

    // The panel covers the top of a page down to 4 + 54 = 58 pixels. Controls placed directly on
    // the pages start at 60 or lower, and new ones must keep that strip free on all four pages.
    PGora = new QFrame(TSPodstawowe);
    PGora->setObjectName(QStringLiteral("PGora"));
    PGora->setGeometry(0, 4, 524, 54);
    Etykieta(QStringLiteral("Rodzaj wydruku"), PGora, 8, 4, 100)->setObjectName(QStringLiteral("LGdzie"));
    CBGdzie = Lista(QStringLiteral("CBGdzie"), {}, PGora, 110, 4, 250);
    // The signal activated comes from the user's choice and not from setCurrentIndex, so loading
    // the form does not switch pages.
    connect(CBGdzie, &QComboBox::activated, this, [this] { Chronione([this] { CBGdzieChange(); }); });
    CBPytac = Pole(QStringLiteral("CBPytac"), QStringLiteral("Pytać przed każdą stroną"), PGora, 8, 30);

    BuildPodstawowe();
    BuildGraficzny();
    BuildTekstowy();
    BuildInne();

    BZamknij = Przycisk(QStringLiteral("BZamknij"), QStringLiteral("&Zamknij"), this, QRect(366, 432, 82, 26));
    connect(BZamknij, &QPushButton::clicked, this, [this] { Chronione([this] { BZamknijClick(); }); });
    BPomoc = Przycisk(QStringLiteral("BPomoc"), QStringLiteral("&Pomoc"), this, QRect(452, 432, 82, 26));
}

void TfDrukarzUst::BuildPodstawowe()
{
    QWidget* tab = TSPodstawowe;
    Etykieta(QStringLiteral("Drukarka"), tab, 8, 64);
    CBPrinters = Lista(QStringLiteral("CBPrinters"), {}, tab, 110, 64, 300);
    connect(CBPrinters, &QComboBox::activated, this, [this] { Chronione([this] { CBPrintersChange(); }); });
    SpeedButton1 = new TvhSpeedButton(tab);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Ustawienia drukarki"));
    SpeedButton1->setGeometry(414, 63, 30, 24);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Chronione([this] { SpeedButton1Click(); }); });

    auto* strony = new QGroupBox(QStringLiteral("Drukuj strony"), tab);
    strony->setGeometry(8, 96, 250, 106);
    // The two radio buttons exclude each other because they share the group box as parent; moving
    // one elsewhere would break that.
    RBWszystkie = new QRadioButton(QStringLiteral("Wszystkie"), strony);
    RBWszystkie->setObjectName(QStringLiteral("RBWszystkie"));
    RBWszystkie->setGeometry(10, 20, 100, 21);
    RBWszystkie->setChecked(true);
    RBWymien = new QRadioButton(QStringLiteral("Wymienione"), strony);
    RBWymien->setObjectName(QStringLiteral("RBWymien"));
    RBWymien->setGeometry(10, 46, 100, 21);
    ZakStr = new QLineEdit(strony);
    ZakStr->setObjectName(QStringLiteral("ZakStr"));
    ZakStr->setGeometry(112, 46, 128, 21);
    Etykieta(QStringLiteral("Kolumny"), strony, 28, 74, 80);
    zakkol = new QLineEdit(strony);
    zakkol->setObjectName(QStringLiteral("zakkol"));
    zakkol->setGeometry(112, 74, 128, 21);

    auto* margines = new QGroupBox(QStringLiteral("Dodatkowy margines (mm)"), tab);
    margines->setGeometry(266, 96, 250, 106);
    Etykieta(QStringLiteral("Lewy"), margines, 10, 24, 50);
    MarLew = Liczba(QStringLiteral("MarLew"), margines, 60, 24, 0, 50);
    Etykieta(QStringLiteral("Górny"), margines, 130, 24, 50);
    MarGor = Liczba(QStringLiteral("MarGor"), margines, 180, 24, 0, 50);
    Etykieta(QStringLiteral("Prawy"), margines, 10, 60, 50);
    MarPraw = Liczba(QStringLiteral("MarPraw"), margines, 60, 60, 0, 50);
    Etykieta(QStringLiteral("Dolny"), margines, 130, 60, 50);
    MarDol = Liczba(QStringLiteral("MarDol"), margines, 180, 60, 0, 50);

    // The item index is what Ustaw.StoStr holds, 0 for the bottom and 1 for the top, so the order
    // of the items is part of the stored data.
    RGStopka = Grupa(QStringLiteral("RGStopka"), QStringLiteral("Stopka strony"),
                     {QStringLiteral("Na dole"), QStringLiteral("U góry")}, tab, QRect(8, 208, 250, 66));
}

void TfDrukarzUst::BuildGraficzny()
{
    QWidget* tab = TSGraficzny;
    RGOrient = Grupa(QStringLiteral("RGOrient"), QStringLiteral("Orientacja"),
                     {QStringLiteral("Pionowa"), QStringLiteral("Pozioma")}, tab, QRect(8, 64, 250, 66));

    auto* czcionka = new QGroupBox(QStringLiteral("Czcionka użytkownika"), tab);
    czcionka->setGeometry(266, 64, 250, 106);
    QFont pogrubiona = font();
    pogrubiona.setBold(true);
    LNazwa = Etykieta(QString(), czcionka, 10, 20, 230);
    LNazwa->setObjectName(QStringLiteral("LNazwa"));
    LNazwa->setFont(pogrubiona);
    LRozmiar = Etykieta(QString(), czcionka, 10, 44, 230);
    LRozmiar->setObjectName(QStringLiteral("LRozmiar"));
    LRozmiar->setFont(pogrubiona);
    Button1 = Przycisk(QStringLiteral("Button1"), QStringLiteral("Zmień"), czcionka, QRect(10, 72, 70, 26));
    connect(Button1, &QPushButton::clicked, this, [this] { Chronione([this] { Button1Click(); }); });
    Button3 = Przycisk(QStringLiteral("Button3"), QStringLiteral("Przywróć domyślne"), czcionka, QRect(86, 72, 154, 26));
    connect(Button3, &QPushButton::clicked, this, [this] { Chronione([this] { Button3Click(); }); });

    // Index 0 stands for TableSizeStandart set to true; FormShow and Zapisz both rely on this
    // order.
    RGTableSize = Grupa(QStringLiteral("RGTableSize"), QStringLiteral("Rozmiar tabelki"),
                        {QStringLiteral("Zależny od czcionki"), QStringLiteral("Stały - jak w tekst.")}, tab,
                        QRect(8, 136, 250, 66));
    BtnUstawieniaStan = Przycisk(QStringLiteral("BtnUstawieniaStan"),
                                 QStringLiteral("Włącz ustawienia wydruku oddzielne dla każdego stanowiska"), tab,
                                 QRect(8, 214, 508, 26));
    connect(BtnUstawieniaStan, &QPushButton::clicked, this, [this] { Chronione([this] { BtnUstawieniaStanClick(); }); });
}

void TfDrukarzUst::BuildTekstowy()
{
    QWidget* tab = TSTekstowy;
    Etykieta(QStringLiteral("Zagęszczenie"), tab, 8, 64);
    // Zapisz stores the bare index in Ustaw.Zag, so reordering the items would change the meaning
    // of settings already saved. The same holds for CBRodzTab, RGTypLit and CBRozszerzenieArk.
    CBZag = Lista(QStringLiteral("CBZag"),
                  {QStringLiteral("Standardowe"), QStringLiteral("10 CPI"), QStringLiteral("12 CPI"),
                   QStringLiteral("15 CPI"), QStringLiteral("17 CPI "), QStringLiteral("20 CPI")},
                  tab, 110, 64, 148);
    Etykieta(QStringLiteral("Rodzaj tabelki"), tab, 8, 92);
    CBRodzTab = Lista(QStringLiteral("CBRodzTab"),
                      {QStringLiteral("Prosta"), QStringLiteral("Pojedyńcza"), QStringLiteral("Podwójna")}, tab, 110,
                      92, 148);
    RGTypLit = Grupa(QStringLiteral("RGTypLit"), QStringLiteral("Typ liter"),
                     {QStringLiteral("Latin"), QStringLiteral("Mazovia"), QStringLiteral("Bez polskich")}, tab,
                     QRect(8, 122, 250, 86));
    // The first item is 8 lines, so index 0 means lpi8 is true.
    RGIloscLinii = Grupa(QStringLiteral("RGIloscLinii"), QStringLiteral("Ilość linii"),
                         {QStringLiteral("8 linii na cal"), QStringLiteral("6 linii na cal")}, tab,
                         QRect(266, 122, 250, 66));

    auto* kody = new QGroupBox(QStringLiteral("Kody drukarki"), tab);
    kody->setGeometry(266, 60, 250, 56);
    CBNameDruk = Lista(QStringLiteral("CBNameDruk"), {}, kody, 10, 22, 130);
    connect(CBNameDruk, &QComboBox::activated, this, [this] { Chronione([this] { CBNameDrukChange(); }); });
    Button2 = Przycisk(QStringLiteral("Button2"), QStringLiteral("Edycja kodów"), kody, QRect(146, 20, 96, 26));
    connect(Button2, &QPushButton::clicked, this, [this] { Chronione([this] { Button2Click(); }); });

    auto* papier = new QGroupBox(QStringLiteral("Papier "), tab);
    papier->setGeometry(8, 214, 508, 84);
    Etykieta(QStringLiteral("Rodzaj"), papier, 10, 22, 60);
    // The names come from Papiery in order, so the index in the list is also the index in that
    // table, as PokazPapier expects.
    QStringList rodzaje;
    for (const TPapier& p : Papiery)
        rodzaje << QString::fromUtf8(p.Nazwa);
    CBRodzStrTxt = Lista(QStringLiteral("CBRodzStrTxt"), rodzaje, papier, 70, 22, 170);
    connect(CBRodzStrTxt, &QComboBox::activated, this, [this] { Chronione([this] { CBRodzStrTxtChange(); }); });
    Etykieta(QStringLiteral("Szerokość  w mm"), papier, 260, 22, 110);
    ESzerTekst = Liczba(QStringLiteral("ESzerTekst"), papier, 372, 22, 100, 1000);
    // Leaving the edit writes the size straight into Ustaw. Zapisz does not copy the sizes, just
    // the number of the paper kind.
    ESzerTekst->OnExit = [this](QObject*) { ESzerTekstExit(); };
    Etykieta(QStringLiteral("Wysokość w mm"), papier, 260, 50, 110);
    EWysTekst = Liczba(QStringLiteral("EWysTekst"), papier, 372, 50, 100, 1000);
    EWysTekst->OnExit = [this](QObject*) { EWysTekstExit(); };
}

void TfDrukarzUst::BuildInne()
{
    QWidget* tab = TSInne;
    Etykieta(QStringLiteral("Katalog wysyłanych plików"), tab, 8, 62, 300);
    EKatalog = new QLineEdit(tab);
    EKatalog->setObjectName(QStringLiteral("EKatalog"));
    EKatalog->setGeometry(8, 82, 480, 21);
    EKatalog->installEventFilter(this);
    SlownikBtn1 = new TSlownikBtn(tab);
    SlownikBtn1->setObjectName(QStringLiteral("SlownikBtn1"));
    SlownikBtn1->setGeometry(490, 82, 22, 21);
    SlownikBtn1->OnClick = [this](QObject*) { Chronione([this] { SlownikBtn1Click(); }); };

    Etykieta(QStringLiteral("Format pliku do wysyłki emailem"), tab, 8, 112, 240);
    CBPlikEmail = Lista(QStringLiteral("CBPlikEmail"), {}, tab, 250, 112, 230);
    CB_FormDefNrDok = Pole(QStringLiteral("CB_FormDefNrDok"),
                           QStringLiteral("Nazwa wysyłanego formularza def. zawiera nr. dok"), tab, 8, 140);
    FontEmbed = Pole(QStringLiteral("FontEmbed"), QStringLiteral("Dołącz czcionki do pliku PDF"), tab, 8, 164);
    Etykieta(QStringLiteral("Znak oddzielający pozycje arkusza"), tab, 8, 192, 240);
    CMBZnak = Lista(QStringLiteral("CMBZnak"),
                    {QStringLiteral("Średnik"), QStringLiteral("Tabulacja"), QStringLiteral("Znak ' | '"),
                     QStringLiteral("Przecinek")},
                    tab, 250, 192, 150);
    Etykieta(QStringLiteral("Rozszerzenie pliku do arkusza"), tab, 8, 220, 240);
    CBRozszerzenieArk = Lista(QStringLiteral("CBRozszerzenieArk"),
                              {QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("ark")}, tab, 250, 220, 150);
    CBDrukujPolec = Pole(QStringLiteral("CBDrukujPolec"),
                         QStringLiteral("Wydrukuj plik za pomocą polecenia systemowego COPY"), tab, 8, 250);
    // The signal clicked is not emitted by setChecked, which is why FormShow calls the handler
    // itself after loading.
    connect(CBDrukujPolec, &QCheckBox::clicked, this, [this] { CBDrukujPolecClick(); });
    LPolecenie = Etykieta(QStringLiteral("Port do którego drukować za pomocą COPY"), tab, 8, 276, 290);
    LPolecenie->setObjectName(QStringLiteral("LPolecenie"));
    EPolecenie = new QLineEdit(tab);
    EPolecenie->setObjectName(QStringLiteral("EPolecenie"));
    EPolecenie->setGeometry(300, 276, 150, 21);
    CHB_PodpiszPDF = Pole(QStringLiteral("CHB_PodpiszPDF"), QStringLiteral("Podpisz dokument PDF"), tab, 8, 306, 230);
    b_ustawieniaPDF = Przycisk(QStringLiteral("b_ustawieniaPDF"), QStringLiteral("Ustawienia"), tab, QRect(250, 303, 100, 26));
    // The signal toggled comes only when the state changes. Loading an unchecked box into an
    // unchecked box emits nothing, so FormShow also sets the button's state directly.
    connect(CHB_PodpiszPDF, &QCheckBox::toggled, b_ustawieniaPDF, &QWidget::setEnabled);
    connect(b_ustawieniaPDF, &QPushButton::clicked, this, [this] { Chronione([this] { Fdrukarz->UstawieniaPodpisPDF(); }); });
}

// Fills the list of printer code types with the section names of KodyDruk.ini from the shared
// directory. Runs at construction and again after the codes window closes. A type in use that has
// no section in the file leaves the list without a selection.
void TfDrukarzUst::WczytajTypyDrukarek()
{
    TStringList sekcje;
    TIniFile(Global::JoinPath(Urzadzenie().GetSharedDir(), QStringLiteral("KodyDruk.ini"))).ReadSections(sekcje);
    const QSignalBlocker blokada(CBNameDruk);
    CBNameDruk->clear();
    for (int i = 0; i < sekcje.Count(); ++i)
        CBNameDruk->addItem(sekcje.Strings(i));
    // Sections ignore case: the type in use is found in any spelling.
    CBNameDruk->setCurrentIndex(CBNameDruk->findText(Urzadzenie().AktDruk(), Qt::MatchFixedString));
}

// Reduces the dialog to its first page and locks the print kind and the footer position. FormShow
// still loads the hidden pages and Zapisz still stores them, so their controls must stay filled.
// FormShow does not unlock the two controls, so the limit holds through later showings.
void TfDrukarzUst::BezUstawien()
{
    for (QWidget* tab : {TSGraficzny, TSTekstowy, TSInne})
        PageControl1->setTabVisible(PageControl1->indexOf(tab), false);
    CBGdzie->setEnabled(false);
    RGStopka->setEnabled(false);
}

// Loads the values anew on each showing, then picks the first page, and only then enters the modal
// loop; anything changed in Ustaw before the call is therefore shown.
int TfDrukarzUst::ShowModal()
{
    FormShow();
    FormActivate();
    return TXPForm::ShowModal();
}

void TfDrukarzUst::FormActivate()
{
    PageControl1->setCurrentWidget(TSPodstawowe);
    // Called directly because setCurrentWidget emits no signal when the first page is already
    // current, as it is at the first showing.
    PolozPGora();
}

void TfDrukarzUst::PolozPGora()
{
    QWidget* tab = PageControl1->currentWidget();
    if (tab == nullptr)
        return;
    // setParent hides a widget that changes its parent and resets its position, so both the move
    // and the show below are needed.
    PGora->setParent(tab);
    PGora->move(0, 4);
    PGora->show();
}

// Copies the settings into the controls. Its one write into Ustaw is the default port for the COPY
// command; the rest waits for the user's changes and for Zapisz.
void TfDrukarzUst::FormShow()
{
    TDrukarz& d = *Fdrukarz;
    TUstaw& u = d.Ustaw;
    TAllPrinter& urz = Urzadzenie();

    // Both lists are rebuilt from scratch, as the dialog may be shown more than once and the items
    // would double.
    CBGdzie->clear();
    CBPlikEmail->clear();
    if (d.FMoznaGraficznie)
        CBGdzie->addItem(TGraficzny);
    if (d.FMoznaTekstowo) {
        // Text printing and the port are not files, so the e-mail list gets just the text file
        // from this group.
        CBGdzie->addItems({TTekstowo, TDoPortu, TPlikTxt});
        CBPlikEmail->addItem(TPlikTxt);
    }
    if (d.FMoznaArkusz) {
        CBGdzie->addItem(TArkusz);
        CBPlikEmail->addItem(TArkusz);
    }
    if (d.FMoznaDbf) {
        CBGdzie->addItem(TDbf);
        CBPlikEmail->addItem(TDbf);
    }
    // Tested a second time so that GIF and PDF come after the text, spreadsheet and DBF items
    // instead of right behind the first one.
    if (d.FMoznaGraficznie) {
        CBGdzie->addItems({TGif, TPdf});
        CBPlikEmail->addItems({TGif, TPdf});
    }
    if (d.FMoznaRtf) {
        CBGdzie->addItem(TRtf);
        CBPlikEmail->addItem(TRtf);
    }
    // A current kind that is not allowed here leaves the list without a selection, and Zapisz then
    // does not touch the kind of the device.
    Wybierz(CBGdzie, TekstRodzaju(urz.RodzajDrukowania()));
    // Only the six file kinds are looked up. Another value leaves no selection, and the stored one
    // survives saving.
    const TRodzajDrukowania email = u.RodzajPlikuEmail;
    const bool emailZnany = email == rdDoPlikuTxt || email == rdDoDbf || email == rdArkusz || email == rdGIF
                            || email == rdPDF || email == rdRTF;
    Wybierz(CBPlikEmail, emailZnany ? TekstRodzaju(email) : QString());

    {
        const QSignalBlocker blokada(CBPrinters);
        CBPrinters->clear();
        CBPrinters->addItems(urz.Printers());
        // Without a chosen printer and a default one the list shows none: the choice is made here.
        CBPrinters->setCurrentIndex(urz.WybranaDrukarka());
    }

    // The sense is reversed: continuous paper means no question before each page. Zapisz reverses
    // it back.
    CBPytac->setChecked(!u.PapCiagly);
    RBWymien->setChecked(urz.stronyWymienione);
    // Both buttons are set because Qt ignores unchecking the checked button of an exclusive group.
    // Going from listed pages to all pages works through this line.
    RBWszystkie->setChecked(!urz.stronyWymienione);
    ZakStr->setText(urz.Wymienione);
    zakkol->setText(urz.KolWymienione);
    MarLew->SetValue(u.MarLew);
    MarGor->SetValue(u.MarGor);
    MarPraw->SetValue(u.MarPraw);
    MarDol->SetValue(u.MarDol);
    RGStopka->SetItemIndex(u.StoStr);

    RGOrient->SetItemIndex(u.OrientPion ? 0 : 1);
    RGOrient->setEnabled(!u.NieZmieniajOrient);
    // Working copies of the font. Button1Click and Button3Click change these, and Ustaw receives
    // them in Zapisz.
    NazwaCzcionki = u.FontName;
    RozmiarCzcionki = u.FontSize;
    PokazCzcionke();
    RGTableSize->SetItemIndex(u.TableSizeStandart ? 0 : 1);
    RGTableSize->setEnabled(!u.NieUstawsizeTabelki);

    // A stored number beyond the list shows no selection: with six items, 5 selects the last and 6
    // gives -1. Zapisz skips -1, so the stored 6 stays.
    CBZag->setCurrentIndex(u.Zag < CBZag->count() ? u.Zag : -1);
    CBZag->setEnabled(!u.NieUstawZag);
    CBRodzTab->setCurrentIndex(u.RodzTabTekst < CBRodzTab->count() ? u.RodzTabTekst : -1);
    RGTypLit->SetItemIndex(u.TypLit);
    RGIloscLinii->SetItemIndex(u.lpi8 ? 0 : 1);
    PokazPapier(u.NrUstawienStrTxt);

    EKatalog->setText(u.KatalogPlikow);
    CB_FormDefNrDok->setChecked(u.FormDefNrDok);
    FontEmbed->setChecked(u.OsadzanieCzcionek);
    // Starts at the semicolon, which is what an unlisted separator falls back to; a stored bar
    // gives 2. Unlike the lists that show nothing for unknown values, this one always has a
    // selection, and Zapisz stores it.
    int znak = 0;
    for (int i = 0; i < CMBZnak->count(); ++i)
        if (SeparatoryArkusza[i] == u.ZnakArkusz)
            znak = i;
    CMBZnak->setCurrentIndex(znak);
    CBRozszerzenieArk->setCurrentIndex(u.RozszerzenieArkusza < CBRozszerzenieArk->count() ? u.RozszerzenieArkusza : -1);
    CBDrukujPolec->setChecked(u.DrukowacPoleceniemSystemowym);
    // The default goes into the settings themselves, so it is in force even before the form is
    // saved.
    if (u.PolecenieSystemowe.isEmpty())
        u.PolecenieSystemowe = QStringLiteral("LPT1");
    EPolecenie->setText(u.PolecenieSystemowe);
    CHB_PodpiszPDF->setChecked(u.PodpiszDokPDF);
    b_ustawieniaPDF->setEnabled(CHB_PodpiszPDF->isChecked());

    // Must follow the loading of CBGdzie and CBDrukujPolec, since it reads both.
    CBDrukujPolecClick();
}

void TfDrukarzUst::PokazCzcionke()
{
    LNazwa->setText(NazwaCzcionki);
    LRozmiar->setText(QString::number(RozmiarCzcionki));
}

// Opens the page with the options of the chosen kind. GIF and PDF match no branch and leave the
// current page. PGora follows through currentChanged, so the list just used stays in view.
void TfDrukarzUst::CBGdzieChange()
{
    const QString rodzaj = CBGdzie->currentText();
    if (rodzaj == TGraficzny)
        PageControl1->setCurrentWidget(TSGraficzny);
    else if (rodzaj == TTekstowo || rodzaj == TDoPortu)
        PageControl1->setCurrentWidget(TSTekstowy);
    else if (rodzaj == TPlikTxt || rodzaj == TDbf || rodzaj == TArkusz || rodzaj == TRtf)
        PageControl1->setCurrentWidget(TSInne);
    CBDrukujPolecClick();
}

void TfDrukarzUst::CBDrukujPolecClick()
{
    // The COPY command applies to text files alone. Choosing PDF after a text file disables the
    // box, the label and the port edit but keeps the check mark, which returns to effect when the
    // text file is chosen again.
    CBDrukujPolec->setEnabled(CBGdzie->currentText() == TPlikTxt);
    const bool polecenie = CBDrukujPolec->isEnabled() && CBDrukujPolec->isChecked();
    LPolecenie->setEnabled(polecenie);
    EPolecenie->setEnabled(polecenie);
}

// Shows one paper kind and remembers it in FRodzajPapieru, on which both exit handlers depend. A
// number outside the table, including -1 from an empty selection, changes nothing.
void TfDrukarzUst::PokazPapier(int rodzaj)
{
    if (rodzaj < 0 || rodzaj >= int(Papiery.size()))
        return;
    FRodzajPapieru = rodzaj;
    // The index differs when the call comes from FormShow; when the user picked the item it
    // already matches.
    if (CBRodzStrTxt->currentIndex() != rodzaj) {
        const QSignalBlocker blokada(CBRodzStrTxt);
        CBRodzStrTxt->setCurrentIndex(rodzaj);
    }
    // The fixed kinds 0 and 1 lock both edits, the sizes 2 to 4 open both, and the continuous kind
    // 5 opens the width alone.
    EWysTekst->setEnabled(rodzaj >= 2 && rodzaj <= 4);
    ESzerTekst->setEnabled(rodzaj >= 2);
    const TUstaw& u = Fdrukarz->Ustaw;
    const TPapier& p = Papiery[size_t(rodzaj)];
    if (p.Szerokosc != nullptr) {
        EWysTekst->setText(QString::fromLatin1(p.Wysokosc));
        ESzerTekst->setText(QString::fromLatin1(p.Szerokosc));
        return;
    }
    // The stored kinds start at 2, hence the shift: kind 3, "Rozmiar 2", reads index 1, that is
    // SzerokoscTekst2 and WysokoscTekst2. Kind 5 reads width index 3.
    const int32_t szerokosci[] = {u.SzerokoscTekst1, u.SzerokoscTekst2, u.SzerokoscTekst3, u.SzerokoscTekstCiagly};
    const int32_t wysokosci[] = {u.WysokoscTekst1, u.WysokoscTekst2, u.WysokoscTekst3};
    ESzerTekst->SetValue(szerokosci[rodzaj - 2]);
    // There are three heights, so index 3 of the continuous kind would lie past the end. The
    // disabled edit keeps the text it had.
    if (rodzaj != PapierCiagly)
        EWysTekst->SetValue(wysokosci[rodzaj - 2]);
}

void TfDrukarzUst::CBRodzStrTxtChange() { PokazPapier(CBRodzStrTxt->currentIndex()); }

// Stores the width under the kind in FRodzajPapieru, not under the list's current item. The field
// changes in PokazPapier, after the edit has lost focus, so a width typed before picking another
// kind lands in the old one. The order of the pointers must match the table in PokazPapier.
void TfDrukarzUst::ESzerTekstExit()
{
    TUstaw& u = Fdrukarz->Ustaw;
    int32_t* const pola[] = {&u.SzerokoscTekst1, &u.SzerokoscTekst2, &u.SzerokoscTekst3, &u.SzerokoscTekstCiagly};
    if (FRodzajPapieru >= 2)
        *pola[FRodzajPapieru - 2] = ESzerTekst->Value().toInt();
}

void TfDrukarzUst::EWysTekstExit()
{
    TUstaw& u = Fdrukarz->Ustaw;
    int32_t* const pola[] = {&u.WysokoscTekst1, &u.WysokoscTekst2, &u.WysokoscTekst3};
    // The upper limit keeps the continuous kind out, as the array holds three heights for the
    // kinds 2 to 4.
    if (FRodzajPapieru >= 2 && FRodzajPapieru <= 4)
        *pola[FRodzajPapieru - 2] = EWysTekst->Value().toInt();
}

void TfDrukarzUst::CBPrintersChange()
{
    // The choice reaches the device at once and does not depend on Zapisz. An empty list has no
    // index worth passing on.
    if (CBPrinters->count() > 0)
        Urzadzenie().SetPrinterIndex(CBPrinters->currentIndex());
}

void TfDrukarzUst::CBNameDrukChange() { Urzadzenie().SetAktDruk(CBNameDruk->currentText()); }

void TfDrukarzUst::SpeedButton1Click()
{
    TAllPrinter& urz = Urzadzenie();
    // The orientation picked on the form is handed over first, so the printer dialog starts from
    // it and not from an older state of the device.
    urz.SetOrientation(RGOrient->ItemIndex() == 0 ? poPortrait : poLandscape);
    TAllPrinterDialog dialog(urz, this);
    // The result is not looked at: the printer and the orientation are read back from the device
    // however the dialog ended. The orientation goes to the form, and Ustaw gets it in Zapisz.
    dialog.Execute();
    {
        const QSignalBlocker blokada(CBPrinters);
        CBPrinters->setCurrentIndex(urz.WybranaDrukarka());
    }
    RGOrient->SetItemIndex(urz.Orientation() == poPortrait ? 0 : 1);
}

void TfDrukarzUst::Button2Click()
{
    {
        // The block destroys the codes window before the list is read again, so the list reflects
        // the file as it stands after that window is gone.
        TfKodyDruk okno(Urzadzenie(), this);
        okno.ShowModal();
    }
    WczytajTypyDrukarek();
}

void TfDrukarzUst::Button1Click()
{
    TfWyborCzcionki dialog(NazwaCzcionki, RozmiarCzcionki, this);
    // Anything but acceptance keeps the working copies. An accepted font is shown here but reaches
    // Ustaw with Zapisz.
    if (dialog.exec() != QDialog::Accepted)
        return;
    NazwaCzcionki = dialog.Nazwa();
    RozmiarCzcionki = uint8_t(dialog.Rozmiar());
    PokazCzcionke();
}

void TfDrukarzUst::Button3Click()
{
    NazwaCzcionki = QStringLiteral("Times New Roman");
    RozmiarCzcionki = 12;
    PokazCzcionke();
}

void TfDrukarzUst::SlownikBtn1Click()
{
    EKatalog->setText(WybierzKatalog(EKatalog->text(), true, QString(), QStringLiteral("Wybór katalogu wysyłanych plików")));
}

// Switches to separate settings for each station after a confirmation. It ends the dialog with
// done and not through BZamknijClick, so Zapisz does not run and unsaved choices on the form are
// dropped; what the handlers have already written stays.
void TfDrukarzUst::BtnUstawieniaStanClick()
{
    if (!Pytanie(QStringLiteral(
            "Opcja ta włączy ustawienia wydruków oddzielnie dla każdego stanowiska.^UWAGA!^Stracisz dotychczasowe "
            "ustawienia wydruków.^Aby zachować teraźniejsze ustawienia należy w katalogu \"Shared\" w podkatalogu "
            "\"Profile/Lumerak/\" przegrać wszystkie pliki z podkatalogu \"D0000001\" do podkatalogu \"D0000000\", "
            "oraz z podkatalogu \"W0000001\" do podkatalogu \"W0000000\".^Czy na pewno włączyć ustawienia "
            "stanowiskowe?")))
        return;
    KonfigDrukarza::UstawWydrukiStanowiskowe();
    Inf(QStringLiteral("Aby ustawienie odniosło skutek, należy wyjść z okienka drukowania."), RozmiarKomunikatu);
    done(mrCancel);
}

// Closes the dialog in a fixed order: finish the edit, check the page range, warn about the
// certificate, save, end. The first two can stop the closing; the certificate messages merely
// inform, and saving goes on after them.
void TfDrukarzUst::BZamknijClick()
{
    // Esc leaves the edit being typed in as a click on the button does: its range check and its storing run,
    // and a refused value keeps the dialog open.
    if (focusWidget() != BZamknij) {
        BZamknij->setFocus(Qt::OtherFocusReason);
        // Focus that did not move means the edit refused to be left, so nothing is saved and the
        // user can correct the value.
        if (focusWidget() != BZamknij)
            return;
    }
    // With "Wymienione" chosen, "1-3" is refused and "1..3" passes. With all pages chosen the text
    // is not checked, though Zapisz still stores it.
    if (RBWymien->isChecked() && ZakStr->text().contains(u'-')) {
        Inf(QStringLiteral("Do oznaczenia zakresu stron należy użyć \"..\" a nie znaku \"-\"!") + u'\n' + u'\r'
                + QStringLiteral("Np.: dla zakresu stron od 1 do 3 należy wpisać w pole \"Wymienione\": 1..3"),
            RozmiarKomunikatu);
        return;
    }
    const TUstaw& u = Fdrukarz->Ustaw;
    if (CHB_PodpiszPDF->isChecked()) {
        // The file setting is looked at first, so the key is checked only when no certificate file
        // is in use.
        if (u.PodpisCertZPlik) {
            if (u.PodpisCertZPlikPath.isEmpty() || !Global::FileDosDateTime(u.PodpisCertZPlikPath))
                Inf(QStringLiteral("Nie odnaleziono pliku certyfikatu!"), RozmiarKomunikatu);
        } else if (u.PodpisCertZKlucz && u.PodpisCertZKluczPath.isEmpty()) {
            Inf(QStringLiteral("Proszę wybrać urządzenie zawierające podpis elektorniczny!"), RozmiarKomunikatu);
        }
    }
    // The result is mrCancel even though the settings are saved, so a caller must not take it as a
    // sign that the changes were dropped.
    setResult(mrCancel);
    // If this throws, done is not reached: Chronione reports the error and the dialog stays open,
    // with the values assigned up to then already in Ustaw.
    Zapisz();
    done(mrCancel);
}

// Copies the form into Ustaw and the device without checking it; BZamknijClick has done that
// before. Lists and groups guarded by an index test keep the stored value when nothing is
// selected.
void TfDrukarzUst::Zapisz()
{
    TUstaw& u = Fdrukarz->Ustaw;
    TAllPrinter& urz = Urzadzenie();
    // The test matters because RodzajZTekstu would turn the empty text of an empty selection into
    // rdGraficzny.
    if (CBGdzie->currentIndex() >= 0)
        urz.SetRodzajDrukowania(RodzajZTekstu(CBGdzie->currentText()));
    if (CBPlikEmail->currentIndex() >= 0)
        u.RodzajPlikuEmail = RodzajZTekstu(CBPlikEmail->currentText());
    urz.KolWymienione = zakkol->text();
    urz.Wymienione = ZakStr->text();
    urz.stronyWymienione = RBWymien->isChecked();

    u.PapCiagly = !CBPytac->isChecked();
    u.MarLew = MarLew->Value().toInt();
    u.MarGor = MarGor->Value().toInt();
    u.MarPraw = MarPraw->Value().toInt();
    u.MarDol = MarDol->Value().toInt();
    u.OrientPion = RGOrient->ItemIndex() == 0;
    u.FontName = NazwaCzcionki;
    u.FontSize = RozmiarCzcionki;
    u.TableSizeStandart = RGTableSize->ItemIndex() == 0;
    if (CBZag->currentIndex() >= 0)
        u.Zag = uint8_t(CBZag->currentIndex());
    if (CBRodzTab->currentIndex() >= 0)
        u.RodzTabTekst = uint8_t(CBRodzTab->currentIndex());
    if (RGTypLit->ItemIndex() >= 0)
        u.TypLit = uint8_t(RGTypLit->ItemIndex());
    u.lpi8 = RGIloscLinii->ItemIndex() == 0;
    u.KatalogPlikow = EKatalog->text();
    u.FormDefNrDok = CB_FormDefNrDok->isChecked();
    u.OsadzanieCzcionek = FontEmbed->isChecked();
    u.ZnakArkusz = ZnakSeparatora(CMBZnak->currentIndex());
    if (CBRozszerzenieArk->currentIndex() >= 0)
        u.RozszerzenieArkusza = CBRozszerzenieArk->currentIndex();
    // The check mark is stored even while the box is disabled for another print kind, so it is not
    // lost by choosing one.
    u.DrukowacPoleceniemSystemowym = CBDrukujPolec->isChecked();
    u.PolecenieSystemowe = EPolecenie->text();
    u.PodpiszDokPDF = CHB_PodpiszPDF->isChecked();
    // No control stands behind this value: each save sets it to the same length, whatever it was
    // before.
    u.TableSize = TPrintLength::FromDouble(2.54);
    // The exit handlers have already stored the sizes, so the number of the kind is enough here.
    u.NrUstawienStrTxt = FRodzajPapieru;

    // The size is already stored at this point; the message warns and does not undo it.
    if (RozmiarCzcionki > RozmiarOstrzezenia)
        Inf(QStringLiteral("Rozmiar czcionki większy od 13 spowoduje, że wydruk może nie być poprawnie rozplanowany."),
            RozmiarKomunikatu);
    // Compared before the assignment, so the message appears just when the position really
    // changes: stored 0 and chosen 1 gives the message and then stores 1, while a repeated save
    // stays quiet.
    if (RGStopka->ItemIndex() >= 0 && RGStopka->ItemIndex() != u.StoStr) {
        Inf(QStringLiteral("Aby zmiana położenia stopki odniosła skutek należy zamknąć okno drukowania."),
            RozmiarKomunikatu);
        u.StoStr = uint8_t(RGStopka->ItemIndex());
    }
}

void TfDrukarzUst::keyPressEvent(QKeyEvent* event)
{
    // Plain Esc takes the same path as the button, with its checks and saving. Left to QDialog it
    // would reject the dialog and skip Zapisz. Chronione is needed here because no signal handler
    // wraps this call.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        Chronione([this] { BZamknijClick(); });
        return;
    }
    TXPForm::keyPressEvent(event);
}

// Lets SlownikBtn1 react to keys pressed in the directory edit while the focus stays there. The
// key is passed along but not swallowed here: the base class decides the result, so ordinary
// typing still reaches the edit.
bool TfDrukarzUst::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EKatalog && event->type() == QEvent::KeyPress) {
        const auto* klawisz = static_cast<QKeyEvent*>(event);
        SlownikBtn1->ProcessKeyDown(klawisz->key(), klawisz->modifiers());
    }
    return TXPForm::eventFilter(watched, event);
}
