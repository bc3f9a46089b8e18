/*
 * Builds and runs the tabbed window that edits a print job's detailed settings, either for the
 * current printout or, in kit-edit mode, for a named set of settings. The constructor makes the
 * controls without touching the job, so the list and mode fields must be filled in before
 * SetDefinedParams shapes the tabs and ShowModal loads the values. CollectSettings copies the
 * controls back when the user presses Ok, and StoreKit then saves them into a kit. Paper, printer
 * codes and font work differently: their handlers write into the shared parameter list at once,
 * since the buttons beside them act on whatever that list calls active.
 */
#include "print/engine/ui/PrintWindowExt.h"

#include "controls/lists/vhComboBox.h"
#include "foundation/messages/komunikaty.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/PrintManager.h"
#include "print/engine/settings/SaveParam.h"
#include "print/engine/ui/PrintCodeTxt.h"
#include "print/engine/ui/PrintWindowFun.h"
#include "windows/dialogs/oPytajTekstAsk.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <array>

namespace {

constexpr int MessageSize = 100;
constexpr int FontSizeMin = 5;
constexpr int FontSizeMax = 20;
const QString PaperExists = QStringLiteral("Papier o takiej nazwie już istnieje.");

// Two decimals and a floor of 0 match the text paper sizes, which may be fractions of a millimetre
// such as 203.2. The parent owns the returned editor.
QDoubleSpinBox* MmEdit(QWidget* aParent, const QRect& aPlace)
{
    auto* edit = new QDoubleSpinBox(aParent);
    edit->setDecimals(2);
    edit->setRange(0, 9999.99);
    edit->setGeometry(aPlace);
    return edit;
}

QGroupBox* Group(QWidget* aParent, const QString& aCaption, const QRect& aPlace)
{
    auto* group = new QGroupBox(aCaption, aParent);
    group->setGeometry(aPlace);
    return group;
}

// Qt sizes a label from its text, so a label created with an empty text, such as the font name in
// BuildGraphics, has to be resized by the caller before later text can show.
QLabel* Label(QWidget* aParent, const QString& aText, int aX, int aY)
{
    auto* label = new QLabel(aText, aParent);
    label->move(aX, aY);
    return label;
}

QSpinBox* IntEdit(QWidget* aParent, const QRect& aPlace, int aMin, int aMax)
{
    auto* edit = new QSpinBox(aParent);
    edit->setRange(aMin, aMax);
    edit->setGeometry(aPlace);
    return edit;
}

// The area is created without widget resizing, so the inner widget keeps whatever size it is
// given. PlacePanels must therefore resize it after adding panels, or they would stay cut off.
QScrollArea* ScrollBox(QWidget* aPage)
{
    auto* box = new QScrollArea(aPage);
    box->setGeometry(0, 0, 546, 440);
    box->setFrameShape(QFrame::NoFrame);
    box->setWidget(new QWidget);
    return box;
}

// A group of radio buttons, one under another, keyed by their order.
QButtonGroup* RadioGroup(QGroupBox* aBox, const QStringList& aItems)
{
    auto* group = new QButtonGroup(aBox);
    for (int i = 0; i < aItems.size(); ++i) {
        auto* button = new QRadioButton(aItems[i], aBox);
        // Rows are 20 pixels apart below the group's caption: the third button, with i = 2, lands
        // at y = 18 + 40 = 58.
        button->setGeometry(8, 18 + i * 20, aBox->width() - 16, 18);
        // The id equals the position in aItems. ShowSettings and CollectSettings translate
        // settings through these ids, so reordering the captions changes what is stored.
        group->addButton(button, i);
    }
    return group;
}

// The group's popup "Dodaj", "Popraw", "Usuń" runs its three buttons (a disabled button does nothing).
void AddEditPopup(QGroupBox* aGroup, const std::array<QPushButton*, 3>& aButtons)
{
    // With this policy Qt builds the popup from the widget's own actions, so adding them below is
    // enough and no menu object is needed.
    aGroup->setContextMenuPolicy(Qt::ActionsContextMenu);
    const std::array<QString, 3> captions{QStringLiteral("Dodaj"), QStringLiteral("Popraw"), QStringLiteral("Usuń")};
    for (size_t i = 0; i < aButtons.size(); ++i) {
        auto* action = new QAction(captions[i], aGroup);
        QObject::connect(action, &QAction::triggered, aButtons[i], &QPushButton::click);
        aGroup->addAction(action);
    }
}

} // namespace

// Neither call reads the parameter list, which the caller assigns only after construction.
// Anything that depends on the job waits for SetDefinedParams or ShowSettings.
TfPrintWindowExt::TfPrintWindowExt(QWidget* aOwner) : TcsEZForm(aOwner)
{
    BuildForm();
    FillChoiceLists();
}

// The mode flag is set after the constructor has run, so both modes start with the same controls
// and SetDefinedParams makes the differences. The caller still has to supply the parameter list
// and the key mode, F3 for a new kit.
TfPrintWindowExt* TfPrintWindowExt::CreateKitEdit(QWidget* aOwner)
{
    auto* window = new TfPrintWindowExt(aOwner);
    window->fEdycjaZestawu = true;
    window->setWindowTitle(QStringLiteral("Definiowanie wzorców wydruku"));
    return window;
}

void TfPrintWindowExt::BuildForm()
{
    setObjectName(QStringLiteral("fPrintWindowExt"));
    setWindowTitle(QStringLiteral("Ustawienia drukowania"));
    setFixedSize(554, 503);
    PGMain = new QTabWidget(this);
    PGMain->setGeometry(4, 4, 546, 460);
    // Takes the page field by reference and fills it, so each page must be registered here before
    // its Build method uses it as a parent. The order of the calls is the order of the tabs.
    const auto page = [this](QWidget*& aPage, const QString& aName, const QString& aCaption) {
        aPage = new QWidget;
        aPage->setObjectName(aName);
        PGMain->addTab(aPage, aCaption);
    };
    page(TSZestaw, QStringLiteral("TSZestaw"), QStringLiteral("Podstawowe"));
    page(TSParams, QStringLiteral("TSParams"), QStringLiteral("Ustawienia"));
    page(TSObject, QStringLiteral("TSObject"), QStringLiteral("Obiekty"));
    page(TSOgolne, QStringLiteral("TSOgolne"), QStringLiteral("Ogólne"));
    page(TSGraphics, QStringLiteral("TSGraphics"), QStringLiteral("Graficzne"));
    page(TSText, QStringLiteral("TSText"), QStringLiteral("Tekstowe"));
    page(TSTable, QStringLiteral("TSTable"), QStringLiteral("Tabelaryczne"));
    page(TSDefiniowanie, QStringLiteral("TSDefiniowanie"), QStringLiteral("Definiowanie wzorców"));
    page(TSAddedManager, QStringLiteral("TSAddedManager"), QStringLiteral("Powiązane wydruki"));
    SBMain = ScrollBox(TSParams);
    SBObject = ScrollBox(TSObject);
    BuildZestaw();
    BuildOgolne();
    BuildGraphics();
    BuildText();
    BuildTable();
    BuildDefiniowanie();
    BuildAddedManager();

    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtnOk->setGeometry(386, 470, 75, 25);
    BtnOk->setDefault(true);
    BBanuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    BBanuluj->setGeometry(470, 470, 75, 25);
    connect(BtnOk, &QPushButton::clicked, this, &TfPrintWindowExt::OkClick);
    // Cancelling skips CollectSettings, so values that live only in the controls are dropped.
    connect(BBanuluj, &QPushButton::clicked, this, [this] { done(ResultCancel); });
}

// This page serves kit editing only: SetDefinedParams hides its tab otherwise, and both
// ShowSettings and CollectSettings leave its controls alone outside that mode.
void TfPrintWindowExt::BuildZestaw()
{
    QGroupBox* kind = Group(TSZestaw, QStringLiteral(" Rodzaj wydruku "), QRect(8, 8, 528, 52));
    CBRodzaj = new TvhComboBox(kind);
    CBRodzaj->setGeometry(8, 20, 250, 23);
    QGroupBox* pages = Group(TSZestaw, QStringLiteral(" Strony "), QRect(8, 68, 528, 52));
    Label(pages, QStringLiteral("Kolejność"), 8, 24);
    CBPageOrder = new TvhComboBox(pages);
    CBPageOrder->setGeometry(80, 20, 180, 23);
    Label(pages, QStringLiteral("Kopie"), 280, 24);
    QKopie = IntEdit(pages, QRect(330, 20, 70, 22), 1, 999);
    QGroupBox* name = Group(TSZestaw, QStringLiteral(" Nazwa wzorca "), QRect(8, 128, 528, 52));
    E_KitName = new QLineEdit(name);
    E_KitName->setMaxLength(40);
    E_KitName->setGeometry(8, 20, 400, 22);
    CBOrginalKopia = new QCheckBox(QStringLiteral("Oryginał/Kopia"), TSZestaw);
    CBOrginalKopia->setGeometry(8, 188, 200, 18);
    GBPrawa = Group(TSZestaw, QStringLiteral("Prawa"), QRect(8, 214, 528, 52));
    GBPrawa->hide();
    // An original/copy mark needs at least two copies, so the box follows the copy count while the
    // user edits it. CollectSettings applies the same limit when it stores the flag.
    connect(QKopie, &QSpinBox::valueChanged, this, [this](int aCopies) { CBOrginalKopia->setEnabled(aCopies > 1); });
    FillPageOrderCombo(CBPageOrder);
}

void TfPrintWindowExt::BuildAddedManager()
{
    LManagerList = new QListWidget(TSAddedManager);
    LManagerList->setGeometry(8, 8, 528, 380);
    BtnAddManOpcje = new QPushButton(QStringLiteral("Ustawienia"), TSAddedManager);
    BtnAddManOpcje->setGeometry(8, 396, 100, 25);
    connect(BtnAddManOpcje, &QPushButton::clicked, this, &TfPrintWindowExt::ShowLinkedJob);
}

// The margin editors take whole millimetres from 0 to 50, so values outside that range are pulled
// to the nearest end when shown.
void TfPrintWindowExt::BuildOgolne()
{
    Label(TSOgolne, QStringLiteral("Format pliku do wysyłki emailem"), 8, 12);
    CBPlikEmail = new TvhComboBox(TSOgolne);
    CBPlikEmail->setGeometry(230, 8, 200, 23);
    QGroupBox* margins = Group(TSOgolne, QStringLiteral(" Margines (mm) "), QRect(8, 40, 260, 80));
    margins->setToolTip(QStringLiteral("Pozwala określić marginesy na stronie. W przypadku gdy fizyczny margines "
                                       "drukarki jest większy niż wpisany przez użytkownika, podczas wydruku margines "
                                       "jest ustalany na minimalny możliwy"));
    Label(margins, QStringLiteral("Lewy"), 8, 24);
    MarLew = IntEdit(margins, QRect(56, 20, 60, 22), 0, 50);
    Label(margins, QStringLiteral("Górny"), 136, 24);
    MarGor = IntEdit(margins, QRect(184, 20, 60, 22), 0, 50);
    Label(margins, QStringLiteral("Dolny"), 8, 52);
    MarDol = IntEdit(margins, QRect(56, 48, 60, 22), 0, 50);
    Label(margins, QStringLiteral("Prawy"), 136, 52);
    MarPraw = IntEdit(margins, QRect(184, 48, 60, 22), 0, 50);
    QGroupBox* footer = Group(TSOgolne, QStringLiteral(" Stopka strony "), QRect(276, 40, 260, 80));
    RBStopkaDown = new QRadioButton(QStringLiteral("Na dole"), footer);
    RBStopkaDown->setGeometry(8, 18, 100, 18);
    RBStopkaUp = new QRadioButton(QStringLiteral("U góry"), footer);
    RBStopkaUp->setGeometry(120, 18, 100, 18);
    CBDataICzas = new QCheckBox(QStringLiteral("Umieść datę i czas wydruku w stopce"), footer);
    CBDataICzas->setGeometry(8, 46, 244, 18);
    FontEmbed = new QCheckBox(QStringLiteral("Dołącz czcionki do pliku PDF"), TSOgolne);
    FontEmbed->setGeometry(8, 128, 300, 18);
    FontEmbed->setToolTip(QStringLiteral("Pozwala dołączyć czcionki do pliku PDF, by wyglądał tak samo na każdym komputerze."));
    GBZapisDoRejestru = Group(TSOgolne, QStringLiteral("Zapis wydruków do rejestru"), QRect(8, 156, 528, 56));
    // Stays hidden until showEvent, because whether it may appear depends on the supervisor flag
    // and on a provider that are not yet assigned during construction.
    GBZapisDoRejestru->hide();
    CBZapisWydrDoRejestr = new TvhComboBox(GBZapisDoRejestru);
    CBZapisWydrDoRejestr->setGeometry(8, 22, 250, 23);
    BBBrowsePZW = new QPushButton(QStringLiteral("Zapisane do rejestru"), GBZapisDoRejestru);
    BBBrowsePZW->setGeometry(270, 20, 150, 25);
    // The provider is looked up at the moment of the click, since it is assigned after this
    // handler is connected and may be null. Without one the button does nothing.
    connect(BBBrowsePZW, &QPushButton::clicked, this, [this] {
        if (fPrintBaseSaverProvider)
            fPrintBaseSaverProvider->ShowBrowse(fPrintParamList->PrintID(), -1);
    });
}

void TfPrintWindowExt::BuildGraphics()
{
    QGroupBox* font = Group(TSGraphics, QStringLiteral(" Czcionka użytkownika "), QRect(8, 8, 528, 80));
    Label(font, QStringLiteral("Nazwa"), 8, 22);
    LNazwa = Label(font, QString(), 70, 22);
    LNazwa->resize(200, 16);
    Label(font, QStringLiteral("Rozmiar"), 8, 48);
    LRozmiar = Label(font, QString(), 70, 48);
    LRozmiar->resize(60, 16);
    BFontChange = new QPushButton(QStringLiteral("Zmień"), font);
    BFontChange->setGeometry(440, 20, 75, 25);
    CBNazwa = new QCheckBox(QStringLiteral("Użyj czcionki"), font);
    CBNazwa->setGeometry(280, 20, 150, 18);
    CBRozmiar = new QCheckBox(QStringLiteral("Użyj rozmiaru czcionki"), font);
    CBRozmiar->setGeometry(280, 46, 150, 18);
    // Both boxes only dim or light the labels; the font name and size stay stored even when their
    // use is switched off, so ticking a box again brings the earlier choice back.
    connect(CBNazwa, &QCheckBox::toggled, this, &TfPrintWindowExt::RecolourFontLabels);
    connect(CBRozmiar, &QCheckBox::toggled, this, &TfPrintWindowExt::RecolourFontLabels);

    font->setToolTip(QStringLiteral("Pozwala zmienić czcionkę wydruku graficznego i jej rozmiar."));
    QGroupBox* scale = Group(TSGraphics, QStringLiteral(" Skala "), QRect(8, 96, 260, 80));
    scale->setToolTip(QStringLiteral("Pozwala zmniejszyć cały wydruk albo zmienić wielkość samej czcionki (w procentach)."));
    Label(scale, QStringLiteral("Cały wydruk"), 8, 24);
    QSkala = IntEdit(scale, QRect(120, 20, 70, 22), 40, 100);
    Label(scale, QStringLiteral("Czcionka "), 8, 52);
    QFontSkala = IntEdit(scale, QRect(120, 48, 70, 22), 30, 200);
    // The dialog is made once as a child of this window and reused by ChangeFont, which sets its
    // current font before each showing.
    FontDialog = new QFontDialog(this);
    FontDialog->setOption(QFontDialog::DontUseNativeDialog);
    connect(BFontChange, &QPushButton::clicked, this, &TfPrintWindowExt::ChangeFont);
    GBOrientacja = Group(TSGraphics, QStringLiteral(" Orientacja "), QRect(276, 96, 260, 80));
    CBOrientacja = new TvhComboBox(GBOrientacja);
    CBOrientacja->setGeometry(8, 24, 244, 23);

    QGroupBox* grey = Group(TSGraphics, QStringLiteral(" Nasycenie szarych pól "), QRect(8, 184, 528, 90));
    grey->setToolTip(QStringLiteral("Pozwala określić, jak ciemne są szare pola wydruku."));
    Label(grey, QStringLiteral("Poziom nasycenia:"), 8, 24);
    LNr = Label(grey, QString(), 130, 24);
    LNr->resize(40, 16);
    TBNasycenie = new QSlider(Qt::Horizontal, grey);
    // The scale is a grey level, so a larger number is a lighter field: 255 is white and 95 is the
    // darkest shade that can be picked.
    TBNasycenie->setRange(95, 255);
    TBNasycenie->setTickInterval(20);
    TBNasycenie->setTickPosition(QSlider::TicksBelow);
    TBNasycenie->setGeometry(8, 48, 400, 30);
    Pcien = new QFrame(grey);
    Pcien->setGeometry(420, 24, 96, 54);
    Pcien->setAutoFillBackground(true);
    // Connected before the first setValue, so that moving from the range's minimum of 95 to 240
    // already paints the sample and writes the number.
    connect(TBNasycenie, &QSlider::valueChanged, this, &TfPrintWindowExt::ShowGrey);
    TBNasycenie->setValue(240);
}

// Lists on this page are not merely read on Ok: choosing a paper or a code set updates the
// parameter list straight away, so that the edit and delete buttons hit the item the user sees.
void TfPrintWindowExt::BuildText()
{
    QGroupBox* letters = Group(TSText, QStringLiteral(" Typ liter "), QRect(8, 8, 170, 84));
    // The ids 0, 1 and 2 are cast directly to and from TPolishLetters, so the order of these
    // captions has to follow the enum.
    RGTypLiter = RadioGroup(letters, {QStringLiteral("Latin"), QStringLiteral("Mazovia"), QStringLiteral("Bez polskich")});
    letters->setToolTip(QStringLiteral("Pozwala wybrać sposób kodowania polskich liter w wydruku tekstowym."));
    QGroupBox* lines = Group(TSText, QStringLiteral(" Ilość linii "), QRect(186, 8, 170, 84));
    lines->setToolTip(QStringLiteral("Pozwala określić, ile linii wydruku tekstowego mieści się na calu wysokości strony."));
    // Here the id is not the value itself: 0 stands for 8 lines per inch and 1 for 6, and both
    // settings methods translate by hand.
    RGIloscLinii = RadioGroup(lines, {QStringLiteral("8 linii na cal"), QStringLiteral("6 linii na cal")});
    QGroupBox* paper = Group(TSText, QStringLiteral(" Papier "), QRect(8, 100, 528, 80));
    paper->setToolTip(QStringLiteral("Pozwala na zdefiniowanie własnych rozmiarów papieru."));
    Label(paper, QStringLiteral("Rodzaj"), 8, 24);
    CBRodzStrTxt = new TvhComboBox(paper);
    CBRodzStrTxt->setGeometry(60, 20, 200, 23);
    Label(paper, QStringLiteral("Wysokość w mm"), 270, 24);
    EWysTekst = MmEdit(paper, QRect(380, 20, 80, 22));
    Label(paper, QStringLiteral("Szerokość  w mm"), 270, 52);
    ESzerTekst = MmEdit(paper, QRect(380, 48, 80, 22));
    CBDrukBezPodzialu = new QCheckBox(QStringLiteral("Drukuj bez podziału na strony"), paper);
    CBDrukBezPodzialu->setGeometry(8, 52, 250, 18);
    BDodajPapier = new QPushButton(QStringLiteral("Dodaj"), paper);
    BDodajPapier->setGeometry(466, 12, 56, 20);
    BPoprawPapier = new QPushButton(QStringLiteral("Popraw"), paper);
    BPoprawPapier->setGeometry(466, 34, 56, 20);
    BUsunPapier = new QPushButton(QStringLiteral("Usuń"), paper);
    BUsunPapier->setGeometry(466, 56, 56, 20);
    CBRodzStrTxt->OnChange = [this](QObject*) { PaperChosen(); };
    // Applies the same condition as PaperChosen for the height: the paper must be the user's own
    // and page division must be on. It listens to clicked, which a setChecked call from code does
    // not raise, so ShowSettings relies on PaperChosen to set this state.
    connect(CBDrukBezPodzialu, &QCheckBox::clicked, this, [this] {
        const TTxtPaperSize* paper = fPrintParamList->GetActTxtListPaperSize();
        EWysTekst->setEnabled(paper && !paper->Predefined() && !CBDrukBezPodzialu->isChecked());
    });
    // Fires when the editor loses focus or Enter is pressed, so the paper receives a finished
    // number and not every digit on the way.
    connect(ESzerTekst, &QDoubleSpinBox::editingFinished, this, &TfPrintWindowExt::PaperSizeLeft);
    connect(EWysTekst, &QDoubleSpinBox::editingFinished, this, &TfPrintWindowExt::PaperSizeLeft);
    connect(BDodajPapier, &QPushButton::clicked, this, &TfPrintWindowExt::AddPaper);
    connect(BPoprawPapier, &QPushButton::clicked, this, &TfPrintWindowExt::EditPaper);
    connect(BUsunPapier, &QPushButton::clicked, this, &TfPrintWindowExt::DeletePaper);
    AddEditPopup(paper, {BDodajPapier, BPoprawPapier, BUsunPapier});
    QGroupBox* codes = Group(TSText, QStringLiteral(" Kody drukarki "), QRect(8, 186, 528, 56));
    CBNameDruk = new TvhComboBox(codes);
    CBNameDruk->setGeometry(8, 22, 250, 23);
    BDodajKody = new QPushButton(QStringLiteral("Dodaj"), codes);
    BDodajKody->setGeometry(338, 22, 56, 22);
    BPoprawKody = new QPushButton(QStringLiteral("Popraw"), codes);
    BPoprawKody->setGeometry(400, 22, 56, 22);
    BUsunKody = new QPushButton(QStringLiteral("Usuń"), codes);
    BUsunKody->setGeometry(462, 22, 56, 22);
    // Keeps the active code set in step with the list, which DeleteCodeSet depends on, as it asks
    // the parameter list and not the combo which set to remove.
    CBNameDruk->OnChange = [this](QObject*) {
        if (CBNameDruk->IntIndex() >= 0)
            fPrintParamList->SetTxtCodePrinter(int32_t(CBNameDruk->IntIndex()));
    };
    connect(BDodajKody, &QPushButton::clicked, this, [this] { EditCodeSet(Global::F3); });
    connect(BPoprawKody, &QPushButton::clicked, this, [this] { EditCodeSet(Global::F5); });
    connect(BUsunKody, &QPushButton::clicked, this, &TfPrintWindowExt::DeleteCodeSet);
    AddEditPopup(codes, {BDodajKody, BPoprawKody, BUsunKody});
    codes->setToolTip(QStringLiteral("Pozwala wybrać lub zdefiniować kody sterujące drukarki tekstowej."));
    Label(TSText, QStringLiteral("Port do którego drukować za pomocą COPY oraz port dla wydruku do portu"), 8, 248);
    EPolecenie = new QLineEdit(TSText);
    EPolecenie->setGeometry(8, 268, 528, 22);
    EPolecenie->setToolTip(QStringLiteral("Pozwala podać port drukarki, do którego drukuje polecenie COPY oraz wydruk "
                                          "bezpośrednio do portu."));
    // The caption and the list below are hidden, but the list stays in use: ShowSettings selects
    // the stored table kind in it and CollectSettings writes that same kind back.
    Label(TSText, QStringLiteral("Rodzaj tabelki"), 8, 300)->hide();
    CBRodzTab = new TvhComboBox(TSText);
    CBRodzTab->setGeometry(120, 296, 150, 23);
    CBRodzTab->SetVisible(false);
}

// The lists stay empty here and get their entries from FillChoiceLists. The tab is shown only for
// printouts that can be written to a table.
void TfPrintWindowExt::BuildTable()
{
    Label(TSTable, QStringLiteral("Znak oddzielający pozycje arkusza"), 8, 12);
    CBZnak = new TvhComboBox(TSTable);
    CBZnak->setGeometry(240, 8, 150, 23);
    Label(TSTable, QStringLiteral("Rozszerzenie pliku do arkusza"), 8, 42);
    CBRozszerzenieArk = new TvhComboBox(TSTable);
    CBRozszerzenieArk->setGeometry(240, 38, 150, 23);
    Label(TSTable, QStringLiteral("Wersja DBF"), 8, 72);
    CBWersjaDBF = new TvhComboBox(TSTable);
    CBWersjaDBF->setGeometry(240, 68, 150, 23);
    CBWersjaDBF->setToolTip(QStringLiteral("Pozwala wybrać stronę kodową polskich liter w pliku DBF."));
}

// Fills the lists whose entries are the same for every job; those that depend on the job are
// filled in SetDefinedParams. Each entry carries its enum value, which ShowSettings selects by and
// CollectSettings casts back, so the order of the entries may change freely.
void TfPrintWindowExt::FillChoiceLists()
{
    CBZnak->AddInt(QStringLiteral("Średnik"), cfsSemiColon);
    CBZnak->AddInt(QStringLiteral("Tabulator"), cfsTab);
    CBZnak->AddInt(QStringLiteral("Znak \"|\""), cfsLine);
    CBZnak->AddInt(QStringLiteral("Przecinek"), cfsComma);
    CBRozszerzenieArk->AddInt(QStringLiteral("csv"), cfeCSV);
    CBRozszerzenieArk->AddInt(QStringLiteral("txt"), cfeTXT);
    CBRozszerzenieArk->AddInt(QStringLiteral("ark"), cfeARK);
    CBWersjaDBF->AddInt(QStringLiteral("Latin2 CP852"), dvBDE);
    CBWersjaDBF->AddInt(QStringLiteral("Windows CP1250"), dvFoxPro);
    CBRodzTab->AddInt(QStringLiteral("Prosta"), tkSimple);
    CBRodzTab->AddInt(QStringLiteral("Pojedyncza"), tkOneLine);
    FillOrientationCombo(CBOrientacja);
}

// Decides whether kit parameters may appear. A predefined active kit hides them, with one
// exception: when a new kit is being added with F3, the active kit is only the starting point and
// its parameters may be changed. With no active kit they are shown.
bool TfPrintWindowExt::ObjectsMayShow() const
{
    const TKitOfParams* kit = fPrintParamList->GetActKitOfParams();
    return !(kit && kit->Predefined()) || (fEdycjaZestawu && fKlawiszEdycjiZestaw == Global::F3);
}

// Adds one panel for each parameter that belongs to aWindow, stacked from aTop, and hands the new
// bottom back through aTop so that a second call on the same box goes on below. An unchanged aTop
// of 0 tells the caller that the box is empty.
void TfPrintWindowExt::PlacePanels(QScrollArea* aBox, TPrintParamWindow aWindow, bool aSecondPass, int& aTop)
{
    // In kit-edit mode the box has already been widened by KitStripRoom, so taking that width off
    // again leaves the editors ending where they do in the normal mode.
    const int right = aBox->width() - (fEdycjaZestawu ? KitStripRoom : 0);
    for (int i = 0; i < fPrintParamList->Count(); ++i) {
        TPrintParam* param = fPrintParamList->ParamAt(i);
        if (param->PrintParamOnWindow() != aWindow)
            continue;
        // Kit parameters have further conditions: ObjectsMayShow must agree, and outside kit
        // editing the parameter itself must be changeable. Kit editing shows fixed ones too.
        if (aWindow == ppwKit && (aSecondPass || !ObjectsMayShow() || !(fEdycjaZestawu || param->CanChange())))
            continue;
        TPanelPrintParam* panel = fPanelPrintParamList.AddPanel(param, aBox->widget(), fEdycjaZestawu);
        // A parameter without a panel takes no space, because aTop moves on only after this check.
        if (!panel)
            continue;
        panel->setGeometry(0, aTop + 1, aBox->width(), panel->height());
        panel->SetPositions(0, 120, right);
        // One pixel separates the panels. Two panels 24 high starting from 0 sit at y = 1 and y =
        // 26, leave aTop at 50, and make the inner widget 51 high.
        aTop += panel->height() + 1;
    }
    aBox->widget()->resize(aBox->width(), aTop + 1);
}

// Fits the window to its job and mode. The parameter list, the provider and the mode fields must
// be set first, and ShowSettings must come later, because it selects entries in lists filled here.
// Call it once per window: in kit-edit mode each call would widen the window by KitStripRoom
// again.
void TfPrintWindowExt::SetDefinedParams()
{
    if (fEdycjaZestawu) {
        // The widening comes before PlacePanels, which takes its width from the boxes. Window,
        // tabs, boxes and buttons all shift by the same amount to keep the layout together.
        setFixedSize(width() + KitStripRoom, height());
        PGMain->resize(PGMain->width() + KitStripRoom, PGMain->height());
        SBMain->resize(SBMain->width() + KitStripRoom, SBMain->height());
        SBObject->resize(SBObject->width() + KitStripRoom, SBObject->height());
        BtnOk->move(BtnOk->x() + KitStripRoom, BtnOk->y());
        BBanuluj->move(BBanuluj->x() + KitStripRoom, BBanuluj->y());
    }
    int paramsTop = 0;
    int objectsTop = 0;
    PlacePanels(SBObject, ppwKit, false, objectsTop);
    PlacePanels(SBMain, ppwOptions, false, paramsTop);
    // Passes the same paramsTop as the call above, so the main window's parameters follow the
    // options in one column instead of covering them.
    PlacePanels(SBMain, ppwMain, true, paramsTop);
    const bool hasParams = paramsTop > 0;
    const bool hasObjects = objectsTop > 0;
    PGMain->setTabVisible(PGMain->indexOf(TSParams), hasParams);
    PGMain->setTabVisible(PGMain->indexOf(TSObject), hasObjects);
    const QList<IPrintManager*>* linked = fPrintParamList->PrintManagerList();
    const bool showLinked = !fEdycjaZestawu && linked && !linked->isEmpty();
    PGMain->setTabVisible(PGMain->indexOf(TSAddedManager), showLinked);
    LManagerList->clear();
    if (showLinked) {
        for (IPrintManager* job : *linked) {
            const auto* printJob = qobject_cast<TPrintManager*>(job);
            // A job of another type still gets a row, with an empty title. ShowLinkedJob uses the
            // row number as an index into the job list, so leaving one out would open the wrong
            // job.
            LManagerList->addItem(printJob ? printJob->GetTitle() : QString());
        }
        LManagerList->setCurrentRow(0);
    }
    // Defining kits is offered to a supervisor only, and not from within kit editing itself. The
    // kit list is filled in the normal mode even when this tab is hidden.
    PGMain->setTabVisible(PGMain->indexOf(TSDefiniowanie), !fEdycjaZestawu && fPrintParamList->SuperVisor());
    if (!fEdycjaZestawu) {
        FillKitList();
        LZestawy->setCurrentRow(0);
    }
    PGMain->setTabVisible(PGMain->indexOf(TSTable), fPrintParamList->CanWriteToTab());
    PGMain->setTabVisible(PGMain->indexOf(TSZestaw), fEdycjaZestawu);
    GBOrientacja->setVisible(fEdycjaZestawu);

    // Offers only the formats this printout can produce. PDF, GIF and RTF are there for every job,
    // the text formats need TxtIsPossible and the dbf and sheet files need CanWriteToTab.
    CBPlikEmail->Clear();
    const bool txt = fPrintParamList->TxtIsPossible();
    const bool tab = fPrintParamList->CanWriteToTab();
    CBPlikEmail->AddInt(QStringLiteral("Do PDF"), ptPDFFile);
    if (txt)
        CBPlikEmail->AddInt(QStringLiteral("Do pliku txt"), ptTxtFile);
    CBPlikEmail->AddInt(QStringLiteral("Do pliku GIF"), ptGifFile);
    CBPlikEmail->AddInt(QStringLiteral("Do pliku RTF"), ptRTFFile);
    if (tab) {
        CBPlikEmail->AddInt(QStringLiteral("Do pliku dbf"), ptDBFFile);
        CBPlikEmail->AddInt(QStringLiteral("Do arkusza"), ptCalcFile);
    }
    if (txt) {
        CBPlikEmail->AddInt(QStringLiteral("Do pliku z czytelnymi kodami"), ptTxtCPIFile);
        CBPlikEmail->AddInt(QStringLiteral("Do pliku z kodami"), ptTxtPrnFile);
    }

    // While a kit is edited, papers and code sets can be chosen but not added, changed or deleted.
    // The popups run these same buttons, so they are blocked as well.
    for (QPushButton* button : {BDodajPapier, BPoprawPapier, BUsunPapier, BDodajKody, BPoprawKody, BUsunKody})
        button->setEnabled(!fEdycjaZestawu);
    FillRegisterKinds();

    // Opens on the first page that has something for this printout. TSOgolne comes last because no
    // step here hides it.
    if (fEdycjaZestawu)
        PGMain->setCurrentWidget(TSZestaw);
    else if (hasParams)
        PGMain->setCurrentWidget(TSParams);
    else if (hasObjects)
        PGMain->setCurrentWidget(TSObject);
    else
        PGMain->setCurrentWidget(TSOgolne);
}

// Loads the controls from the parameter list, with the kit page last and only in kit-edit mode.
// Some steps depend on earlier ones, as a signal arrives only when a value really changes and
// other controls read what has just been set.
void TfPrintWindowExt::ShowSettings()
{
    TPrintParamList& p = *fPrintParamList;
    fPanelPrintParamList.SetToPanel();
    // The editors hold whole millimetres, so a margin of 12.7 is shown as 12, and 12 is what
    // CollectSettings stores on Ok.
    MarLew->setValue(int(p.MarginesLewyUzyt().ToDouble()));
    MarPraw->setValue(int(p.MarginesPrawyUzyt().ToDouble()));
    MarGor->setValue(int(p.MarginesGornyUzyt().ToDouble()));
    MarDol->setValue(int(p.MarginesDolnyUzyt().ToDouble()));
    (p.FooterOnTop() ? RBStopkaUp : RBStopkaDown)->setChecked(true);
    CBDataICzas->setChecked(p.DateAndTimeOnFooter());
    CBNazwa->setChecked(p.UseFontName());
    CBRozmiar->setChecked(p.UseFontSize());
    // Called directly because toggled is not raised when a box already had the right state, and
    // the labels would then keep their old colours.
    RecolourFontLabels();
    LNazwa->setText(p.FontName());
    LRozmiar->setText(QString::number(p.FontSize()));
    QSkala->setValue(p.PrintScale());
    QFontSkala->setValue(p.FontScale());
    // A grey colour has the same level in all its bytes, so the lowest byte is enough: 15790320 %
    // 256 gives 240.
    TBNasycenie->setValue(p.GreyColor() % 256);
    // Reads the level back from the slider, which may have limited it to 95 to 255. The direct
    // call covers the case where the slider did not move and sent no signal.
    ShowGrey(TBNasycenie->value());
    // The enum value is used as the button's id, so it has to be one of the three ids made in
    // BuildText; for any other value there is no button to check.
    RGTypLiter->button(int(p.PolishLetters()))->setChecked(true);
    EPolecenie->setText(p.PortToPrint());
    // Any other line density leaves the buttons as they are. With none checked, CollectSettings
    // skips the setting and the stored density survives.
    if (p.LPI() == 8)
        RGIloscLinii->button(0)->setChecked(true);
    else if (p.LPI() == 6)
        RGIloscLinii->button(1)->setChecked(true);
    CBRodzTab->SelectIntIndex(p.TxtTableKind());
    // Must be set before FillPapers, whose call to PaperChosen reads this box to decide whether
    // the height can be edited.
    CBDrukBezPodzialu->setChecked(p.TxtPaperFullHeight());
    FillPapers();
    FillCodeSets();
    CBZnak->SelectIntIndex(p.CalcFileSeparator());
    CBRozszerzenieArk->SelectIntIndex(p.CalcFileExtention());
    CBWersjaDBF->SelectIntIndex(p.DBFVersion());
    CBPlikEmail->SelectIntIndex(p.PrintTypeToEmail());
    ShowRegisterKind();
    FontEmbed->setChecked(p.JoinFontToPDF());
    if (!fEdycjaZestawu)
        return;
    const TKitOfParams* kit = p.GetActKitOfParams();
    // A new kit starts with an empty name, although its other settings come from the current ones,
    // so the user has to type a name before Ok is accepted.
    E_KitName->setText(fKlawiszEdycjiZestaw == Global::F3 || !kit ? QString() : kit->Name());
    FillPrintTypeCombo(CBRodzaj, p.TxtIsPossible(), p.CanWriteToTab(), false);
    CBRodzaj->SelectIntIndex(p.PrintType());
    CBPageOrder->SelectIntIndex(p.PageOrderType());
    CBOrientacja->SelectIntIndex(p.Orientation());
    QKopie->setValue(p.CopyCount());
    CBOrginalKopia->setVisible(p.OrginalCopyPossible());
    // Set by hand because an unchanged copy count raises no signal and the box would keep an
    // outdated state.
    CBOrginalKopia->setEnabled(QKopie->value() > 1);
    CBOrginalKopia->setChecked(p.PrintOriginalCopy());
}

// Writes the controls into the parameter list in the reverse direction of ShowSettings. Lists are
// read only when IntIndex is 0 or more, so a list without a selected entry leaves its stored
// setting alone. StoreKit copies from the parameter list, which is why this must run first.
void TfPrintWindowExt::CollectSettings()
{
    TPrintParamList& p = *fPrintParamList;
    fPanelPrintParamList.GetFromPanel();
    p.SetMarginesLewyUzyt(Currency(MarLew->value()));
    p.SetMarginesPrawyUzyt(Currency(MarPraw->value()));
    p.SetMarginesGornyUzyt(Currency(MarGor->value()));
    p.SetMarginesDolnyUzyt(Currency(MarDol->value()));
    p.SetFooterOnTop(RBStopkaUp->isChecked());
    p.SetDateAndTimeOnFooter(CBDataICzas->isChecked());
    p.SetUseFontName(CBNazwa->isChecked());
    p.SetUseFontSize(CBRozmiar->isChecked());
    // Name and size are taken from the labels, which ShowSettings and ChangeFont keep filled with
    // plain values; any text added to a label would end up in the setting.
    p.SetFontName(LNazwa->text());
    p.SetFontSize(LRozmiar->text().toInt());
    p.SetPrintScale(QSkala->value());
    p.SetFontScale(QFontSkala->value());
    // 65793 is 0x010101, so the multiplication repeats the level in the red, green and blue bytes:
    // 240 becomes 0xF0F0F0.
    p.SetGreyColor(TBNasycenie->value() * 65793);
    // checkedId gives -1 when no button is checked, and the lower limit turns that into the first
    // kind of letters instead of an invalid enum value.
    p.SetPolishLetters(TPolishLetters(std::max(0, RGTypLiter->checkedId())));
    p.SetPortToPrint(EPolecenie->text());
    if (RGIloscLinii->checkedId() >= 0)
        p.SetLPI(RGIloscLinii->checkedId() == 0 ? 8 : 6);
    if (CBRodzTab->IntIndex() >= 0)
        p.SetTxtTableKind(TTxtTableKind(CBRodzTab->IntIndex()));
    if (CBRodzStrTxt->IntIndex() >= 0)
        p.SetTxtPaperSize(int32_t(CBRodzStrTxt->IntIndex()));
    if (CBNameDruk->IntIndex() >= 0)
        p.SetTxtCodePrinter(int32_t(CBNameDruk->IntIndex()));
    p.SetTxtPaperFullHeight(CBDrukBezPodzialu->isChecked());
    if (CBZnak->IntIndex() >= 0)
        p.SetCalcFileSeparator(TCalcFileSeparator(CBZnak->IntIndex()));
    if (CBRozszerzenieArk->IntIndex() >= 0)
        p.SetCalcFileExtention(TCalcFileExtention(CBRozszerzenieArk->IntIndex()));
    if (CBWersjaDBF->IntIndex() >= 0)
        p.SetDBFVersion(TDBFVersion(CBWersjaDBF->IntIndex()));
    if (CBPlikEmail->IntIndex() >= 0)
        p.SetPrintTypeToEmail(TPrintType(CBPlikEmail->IntIndex()));
    if (CBZapisWydrDoRejestr->IntIndex() >= 0)
        p.SetSaveToRegisterKind(TPrintSaveToRegisterKind(CBZapisWydrDoRejestr->IntIndex()));
    p.SetJoinFontToPDF(FontEmbed->isChecked());
    if (!fEdycjaZestawu)
        return;
    if (CBRodzaj->IntIndex() >= 0)
        p.SetPrintType(TPrintType(CBRodzaj->IntIndex()));
    if (CBPageOrder->IntIndex() >= 0)
        p.SetPageOrderType(TPageOrderType(CBPageOrder->IntIndex()));
    if (CBOrientacja->IntIndex() >= 0)
        p.SetOrientation(TPrinterOrientation(CBOrientacja->IntIndex()));
    p.SetCopyCount(QKopie->value());
    // A ticked box is ignored for a single copy, as it may have been ticked earlier and then
    // disabled: three copies store true, one copy stores false. Printouts that cannot mark copies
    // keep their stored flag.
    if (p.OrginalCopyPossible())
        p.SetPrintOriginalCopy(CBOrginalKopia->isChecked() && QKopie->value() > 1);
}

// Loads the values anew for each showing, so reopening the same window drops control changes left
// from a cancelled one. SetDefinedParams must have run before.
int TfPrintWindowExt::ShowModal()
{
    if (!fEdycjaZestawu) {
        const TKitOfParams* kit = fPrintParamList->GetActKitOfParams();
        BDodajZestaw->setToolTip(QStringLiteral("Dodaj wzorzec kopiując ") + (kit ? kit->Name() : QString()));
    }
    ShowSettings();
    // Some printouts fix their orientation. The group is then still shown in kit editing but
    // cannot be changed.
    GBOrientacja->setEnabled(!fPrintParamList->CantChangeOrientation());
    return TcsEZForm::ShowModal();
}

// Closing that Qt routes through reject, such as the Esc key, thus ends with the same result as
// the cancel button.
void TfPrintWindowExt::reject() { done(ResultCancel); }

void TfPrintWindowExt::showEvent(QShowEvent* event)
{
    TcsEZForm::showEvent(event);
    if (fEdycjaZestawu)
        E_KitName->setFocus();
    // Decided at each showing, when the fields are filled: the user must be a supervisor and there
    // must be a provider to save with.
    GBZapisDoRejestru->setVisible(fPrintParamList->SuperVisor() && fPrintBaseSaverProvider);
}

// Checks the kit name before CollectSettings, so an empty or forbidden name leaves the parameter
// list untouched. A clash with another kit is found only in StoreKit; the window then stays open
// for another name.
void TfPrintWindowExt::OkClick()
{
    // Trimmed, so a name made of blanks alone counts as missing.
    if (fEdycjaZestawu && E_KitName->text().trimmed().isEmpty()) {
        StopOnKitName(QStringLiteral("Nazwa wzorca wydruku jest wymagana."));
        return;
    }
    // Kits files keep a kit under its name in brackets, which cannot hold a "]".
    if (fEdycjaZestawu && E_KitName->text().contains(u']')) {
        StopOnKitName(QStringLiteral("Nazwa wzorca wydruku nie może zawierać znaku \"]\"."));
        return;
    }
    CollectSettings();
    if (fEdycjaZestawu && !StoreKit())
        return;
    done(ResultOk);
}

// The page is switched before focus is set, because the name field may lie on a hidden tab and
// could not take the focus there.
void TfPrintWindowExt::StopOnKitName(const QString& aMessage)
{
    Inf(aMessage, MessageSize);
    PGMain->setCurrentWidget(TSZestaw);
    E_KitName->setFocus();
}

// Saves the collected settings under the entered name, either as a new kit or into the active one.
// False means the name was refused, the user has been told and the window must stay open.
bool TfPrintWindowExt::StoreKit()
{
    TPrintParamList& p = *fPrintParamList;
    TSaveParamList* kits = p.ListKitOfParams();
    // Blanks around a name would be lost in a kits file.
    const QString name = E_KitName->text().trimmed();
    const QString exists = QStringLiteral("Wzorzec o takiej nazwie już istnieje.");
    if (fKlawiszEdycjiZestaw == Global::F3) {
        // A new kit has no id yet, so -1 is passed. The editing branch below passes the kit's own
        // id, which lets a kit keep its present name.
        if (kits->NameAlreadyExists(name, -1)) {
            StopOnKitName(exists);
            return false;
        }
        // The new kit gets the window's settings before it becomes the active one.
        TKitOfParams* kit = p.AddNewKitOfParams(name);
        p.WriteToKitOfParams(kit);
        p.SetKitOfParams(kit->ID());
        return true;
    }
    TKitOfParams* kit = p.GetActKitOfParams();
    // With no active kit there is nothing to rename or fill, and true lets the window close with
    // the settings already collected.
    if (!kit)
        return true;
    if (kits->NameAlreadyExists(name, kit->ID())) {
        StopOnKitName(exists);
        return false;
    }
    // Renamed only once the name is free: a refused name must not outlive cancelling.
    kit->SetName(name);
    // A kit still marked as new keeps that mark, since overwriting it with spsChanged would lose
    // the fact that it was added and not just altered.
    if (kit->State() != spsNew)
        kit->SetState(spsChanged);
    p.WriteToKitOfParams(kit);
    return true;
}

// Shows a level as a number and as a sample, using it for red, green and blue alike. ShowSettings
// calls it as well as the slider.
void TfPrintWindowExt::ShowGrey(int aLevel)
{
    QPalette colours = Pcien->palette();
    colours.setColor(QPalette::Window, QColor(aLevel, aLevel, aLevel));
    Pcien->setPalette(colours);
    LNr->setText(QString::number(aLevel));
}

// Borrows the window's active or disabled text colour, so a label looks switched off without being
// disabled. The colours come from the window's palette because the labels' own have already been
// altered by earlier calls.
void TfPrintWindowExt::RecolourFontLabels()
{
    const auto recolour = [this](QLabel* aLabel, bool aOn) {
        QPalette colours = aLabel->palette();
        colours.setColor(QPalette::WindowText,
                         palette().color(aOn ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        aLabel->setPalette(colours);
    };
    recolour(LNazwa, CBNazwa->isChecked());
    recolour(LRozmiar, CBRozmiar->isChecked());
}

// Rebuilds the list after any change to the papers and selects the one the parameter list holds,
// so callers set the wanted id first. Deleted papers stay in the underlying list and are skipped
// here.
void TfPrintWindowExt::FillPapers()
{
    const TSaveParamList* papers = fPrintParamList->TxtListPaperSize();
    CBRodzStrTxt->Clear();
    for (int i = 0; i < papers->Count(); ++i) {
        const TSaveParam* paper = papers->GetParamFromIndex(i);
        if (!paper->Deleted())
            CBRodzStrTxt->AddInt(paper->Name(), paper->ID());
    }
    CBRodzStrTxt->SelectIntIndex(fPrintParamList->TxtPaperSize());
    // Called directly so that the size editors match the selected paper after every refill.
    PaperChosen();
}

// Stores the chosen paper first and then asks for the active one, so the sizes shown belong to the
// new choice. Predefined papers show their sizes but lock both editors.
void TfPrintWindowExt::PaperChosen()
{
    if (CBRodzStrTxt->IntIndex() >= 0)
        fPrintParamList->SetTxtPaperSize(int32_t(CBRodzStrTxt->IntIndex()));
    const TTxtPaperSize* paper = fPrintParamList->GetActTxtListPaperSize();
    if (!paper)
        return;
    ESzerTekst->setValue(paper->Width().ToDouble());
    EWysTekst->setValue(paper->Height().ToDouble());
    ESzerTekst->setEnabled(!paper->Predefined());
    EWysTekst->setEnabled(!paper->Predefined() && !CBDrukBezPodzialu->isChecked());
}

// Writes the sizes to the active paper as soon as an editor is left, without waiting for Ok.
void TfPrintWindowExt::PaperSizeLeft()
{
    TTxtPaperSize* paper = fPrintParamList->GetActTxtListPaperSize();
    if (!paper || paper->Predefined())
        return;
    const Currency width = Currency::FromDouble(ESzerTekst->value());
    const Currency height = Currency::FromDouble(EWysTekst->value());
    // The setters run only on a real difference, so merely passing through an editor does not
    // touch the paper.
    if (width != paper->Width())
        paper->SetWidth(width);
    if (height != paper->Height())
        paper->SetHeight(height);
}

// An empty answer ends the action without a message, while a name already in use is reported and
// nothing is added.
void TfPrintWindowExt::AddPaper()
{
    QString name;
    PodajTekstAsk(name, 25, QStringLiteral("Nazwa papieru"));
    if (name.isEmpty())
        return;
    TSaveParamList* papers = fPrintParamList->TxtListPaperSize();
    if (papers->NameAlreadyExists(name, -1)) {
        Inf(PaperExists, MessageSize);
        return;
    }
    // The new paper starts at 203.2 and 280 mm, to be corrected in the size editors. The id that
    // AddNew returns is stored before FillPapers so that the list opens on the new paper.
    const int32_t id = papers->AddNew(new TTxtPaperSize(0, name, Currency::FromDouble(203.2), Currency(280)));
    fPrintParamList->SetTxtPaperSize(id);
    FillPapers();
}

// Changes the name only; sizes are handled by PaperSizeLeft. Predefined papers are refused, and an
// empty or unchanged answer leaves everything as it was.
void TfPrintWindowExt::EditPaper()
{
    TTxtPaperSize* paper = fPrintParamList->GetActTxtListPaperSize();
    if (!paper || paper->Predefined())
        return;
    QString name = paper->Name();
    PodajTekstAsk(name, 25, QStringLiteral("Nazwa papieru"));
    if (name.isEmpty() || name == paper->Name())
        return;
    // Passes the paper's own id, unlike AddPaper, so the paper being renamed is not compared with
    // itself.
    if (fPrintParamList->TxtListPaperSize()->NameAlreadyExists(name, paper->ID())) {
        Inf(PaperExists, MessageSize);
        return;
    }
    paper->SetName(name);
    FillPapers();
}

void TfPrintWindowExt::DeletePaper()
{
    const TTxtPaperSize* paper = fPrintParamList->GetActTxtListPaperSize();
    if (!paper || paper->Predefined())
        return;
    TSaveParamList* papers = fPrintParamList->TxtListPaperSize();
    papers->Delete(paper->ID());
    // The active id still points at the deleted paper, so the first one not deleted takes its
    // place. This has to happen before FillPapers, which selects by that id.
    for (int i = 0; i < papers->Count(); ++i)
        if (!papers->GetParamFromIndex(i)->Deleted()) {
            fPrintParamList->SetTxtPaperSize(papers->GetParamFromIndex(i)->ID());
            break;
        }
    FillPapers();
}

// Works like FillPapers for the printer code sets, with each entry carrying the set's id. No
// dependent editors need refreshing here.
void TfPrintWindowExt::FillCodeSets()
{
    const TSaveParamList* sets = fPrintParamList->TxtListCodePrinter();
    CBNameDruk->Clear();
    for (int i = 0; i < sets->Count(); ++i) {
        const TSaveParam* set = sets->GetParamFromIndex(i);
        if (!set->Deleted())
            CBNameDruk->AddInt(set->Name(), set->ID());
    }
    CBNameDruk->SelectIntIndex(fPrintParamList->TxtCodePrinter());
}

// Opens the code editor to add with F3 or change with F5, the modes passed by the two buttons in
// BuildText.
void TfPrintWindowExt::EditCodeSet(Global::Tklawisz aMode)
{
    // Makes the set shown in the list the active one first, so the editor works on what the user
    // sees.
    if (CBNameDruk->IntIndex() >= 0)
        fPrintParamList->SetTxtCodePrinter(int32_t(CBNameDruk->IntIndex()));
    // Created at the first use, owned by this window and then kept. The mode and the list are
    // therefore set before every showing, or the editor would run with those of the previous call.
    if (!fPrintCodeTxt)
        fPrintCodeTxt = new TfPrintCodeTxt(this);
    fPrintCodeTxt->fKlawiszEdycji = aMode;
    fPrintCodeTxt->fPrintParamList = fPrintParamList;
    fPrintCodeTxt->ShowModal();
    // Refilled whatever the editor's result, since names and the active set may have changed.
    FillCodeSets();
}

// Follows the same steps as DeletePaper: predefined sets are refused, and the first remaining set
// becomes active before the list is rebuilt.
void TfPrintWindowExt::DeleteCodeSet()
{
    const TSaveParam* set = fPrintParamList->GetActTxtCodePrinter();
    if (!set || set->Predefined())
        return;
    TSaveParamList* sets = fPrintParamList->TxtListCodePrinter();
    sets->Delete(set->ID());
    for (int i = 0; i < sets->Count(); ++i)
        if (!sets->GetParamFromIndex(i)->Deleted()) {
            fPrintParamList->SetTxtCodePrinter(sets->GetParamFromIndex(i)->ID());
            break;
        }
    FillCodeSets();
}

// Writes the chosen font to the settings and the labels together, so that CollectSettings later
// reads the same values back from the labels.
void TfPrintWindowExt::ChangeFont()
{
    TPrintParamList& p = *fPrintParamList;
    FontDialog->setCurrentFont(QFont(p.FontName(), p.FontSize()));
    if (FontDialog->exec() != QDialog::Accepted)
        return;
    const QFont font = FontDialog->selectedFont();
    // The printout's font sizes run from 5 to 20 points.
    const int size = std::clamp(font.pointSize(), FontSizeMin, FontSizeMax);
    // Only a part that really differs switches its option on. A choice of 24 points is limited to
    // 20, so if 20 was already stored the size box stays as it was. Both comparisons must come
    // before the new values are stored below.
    if (size != p.FontSize()) {
        CBRozmiar->setChecked(true);
        p.SetUseFontSize(true);
    }
    if (font.family() != p.FontName()) {
        CBNazwa->setChecked(true);
        p.SetUseFontName(true);
    }
    p.SetFontName(font.family());
    p.SetFontSize(size);
    LNazwa->setText(p.FontName());
    LRozmiar->setText(QString::number(p.FontSize()));
}

// Offers the kinds the provider supports, in a fixed order that also decides which one
// ShowRegisterKind falls back to. Without a provider the list is empty and hidden.
void TfPrintWindowExt::FillRegisterKinds()
{
    CBZapisWydrDoRejestr->Clear();
    if (fPrintBaseSaverProvider)
        for (const TPrintSaveToRegisterKind kind : {psConfiguration, psYes, psNo})
            if (fPrintBaseSaverProvider->PrintSaveToRegisterKindSet.contains(kind))
                CBZapisWydrDoRejestr->AddInt(SaveToRegisterKindCaption(kind), kind);
    CBZapisWydrDoRejestr->SetVisible(CBZapisWydrDoRejestr->Items().Count() > 0);
}

// If the stored kind is not among those offered, the first one is shown instead, and Ok then
// stores it. With an empty list nothing is selected and CollectSettings keeps the stored kind.
void TfPrintWindowExt::ShowRegisterKind()
{
    CBZapisWydrDoRejestr->SelectIntIndex(fPrintParamList->SaveToRegisterKind());
    if (CBZapisWydrDoRejestr->ItemIndex() < 0 && CBZapisWydrDoRejestr->Items().Count() > 0)
        CBZapisWydrDoRejestr->SetItemIndex(0);
}

// The row is checked against the job list because it is -1 when nothing is selected. Rows for jobs
// of another type, listed with an empty title, fail the cast and open nothing.
void TfPrintWindowExt::ShowLinkedJob()
{
    const QList<IPrintManager*>* linked = fPrintParamList->PrintManagerList();
    const int row = LManagerList->currentRow();
    if (!linked || row < 0 || row >= linked->size())
        return;
    if (auto* job = qobject_cast<TPrintManager*>(linked->at(row)))
        job->ShowSlaveWindow();
}
