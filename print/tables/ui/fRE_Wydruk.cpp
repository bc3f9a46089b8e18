/*
 * Builds the print dialog and its table variant in code and passes the button clicks on to the
 * print object behind them. The print closes the dialog through its OnZamknij callback, and the
 * closing button, Esc and that callback meet in done(). The print is either owned by the dialog or
 * kept by the caller, who then has to keep it alive longer than the dialog. The table variant
 * reuses the base's widgets, moves them and adds choices that are written straight into the print.
 */
#include "print/tables/ui/fRE_Wydruk.h"

#include "foundation/forms/vhBitBtn.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace {

// Both the closing button and reject() hand this to done(), so a caller can't tell the two apart
// by the result.
constexpr int ZamknijResult = 13;

// A small printer drawn in grey and black on a clear ground.
QPixmap ObrazekDrukarki()
{
    QImage obraz(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without this fill the ground around the drawing would
    // show whatever was in memory.
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(9, 3, 14, 10);
    p.setBrush(Qt::lightGray);
    p.drawRect(3, 12, 26, 12);
    p.setBrush(Qt::white);
    p.drawRect(8, 20, 16, 9);
    p.setBrush(Qt::green);
    p.drawRect(24, 15, 2, 2);
    return QPixmap::fromImage(obraz);
}

// Draws a coloured square with a black outline. A one-pixel pen makes drawRect(2, 2, 11, 11) cover
// pixels 2 to 13, which leaves a margin of two pixels on each side of the 16 by 16 image.
QImage Glif(const QColor& kolor)
{
    QImage obraz(16, 16, QImage::Format_ARGB32);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setPen(Qt::black);
    p.setBrush(kolor);
    p.drawRect(2, 2, 11, 11);
    return obraz;
}

} // namespace

// PEdycja has to exist before ImagePrint and LTytul, which take it as their parent. Members are
// initialised in the order the header declares them, so that order must be kept.
TfRE_Wydruk::TfRE_Wydruk(QWidget* AOwner, TRE_Wydruk& aWydruk)
    : TcsEZForm(AOwner), PEdycja(new QWidget(this)), ImagePrint(new QLabel(PEdycja)), LTytul(new QLabel(aWydruk.Tytul(), PEdycja)),
      BBpod(new TvhBitBtn(QStringLiteral("&Podgląd"), this)), BBDruk(new TvhBitBtn(QStringLiteral("&Drukuj"), this)),
      BBPomoc(new TvhBitBtn(QStringLiteral("&Wyślij"), this)), BBopcje(new TvhBitBtn(QStringLiteral("&Opcje"), this)),
      BBanuluj(new TvhBitBtn(QStringLiteral("&Zamknij"), this)), FWydruk(aWydruk)
{
    setObjectName(QStringLiteral("fRE_Wydruk"));
    setWindowTitle(QStringLiteral("Wydruk"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont czcionka(QStringLiteral("MS Sans Serif"));
    czcionka.setPixelSize(11);
    setFont(czcionka);
    setFixedSize(415, 147);
    PEdycja->setObjectName(QStringLiteral("PEdycja"));
    PEdycja->setGeometry(0, 0, 415, 113);
    ImagePrint->setObjectName(QStringLiteral("ImagePrint"));
    ImagePrint->setGeometry(10, 8, 32, 32);
    ImagePrint->setPixmap(ObrazekDrukarki());
    LTytul->setObjectName(QStringLiteral("LTytul"));
    LTytul->setGeometry(68, 12, 329, 77);
    LTytul->setAlignment(Qt::AlignCenter);
    LTytul->setWordWrap(true);
    QFont tytul(QStringLiteral("Tahoma"));
    tytul.setPixelSize(21);
    LTytul->setFont(tytul);
    LTytul->setStyleSheet(QStringLiteral("color: maroon"));
    // The three arrays are matched by index: entry 1 is BBDruk at x 96 with a dark cyan glyph.
    // Index 0, BBpod, gets no glyph.
    const std::pair<TvhBitBtn*, int> przyciski[] = {{BBpod, 20}, {BBDruk, 96}, {BBPomoc, 172}, {BBopcje, 262}, {BBanuluj, 338}};
    const char* nazwy[] = {"BBpod", "BBDruk", "BBPomoc", "BBopcje", "BBanuluj"};
    const QColor kolory[] = {Qt::white, Qt::darkCyan, Qt::yellow, Qt::gray, Qt::red};
    for (int i = 0; i < 5; ++i) {
        przyciski[i].first->setObjectName(QString::fromLatin1(nazwy[i]));
        przyciski[i].first->setGeometry(przyciski[i].second, 118, 75, 27);
        if (i > 0)
            przyciski[i].first->SetGlyph(Glif(kolory[i]));
    }
    setTabOrder(BBpod, BBDruk);
    setTabOrder(BBDruk, BBPomoc);
    setTabOrder(BBPomoc, BBopcje);
    setTabOrder(BBopcje, BBanuluj);
    // The first four buttons only call the print; whether the dialog then closes is up to the
    // print, through OnZamknij below.
    connect(BBpod, &QPushButton::clicked, this, [this] { FWydruk.BBpodClick(); });
    connect(BBDruk, &QPushButton::clicked, this, [this] { FWydruk.BBDrukClick(); });
    connect(BBPomoc, &QPushButton::clicked, this, [this] { FWydruk.BBPomocClick(); });
    connect(BBopcje, &QPushButton::clicked, this, [this] { FWydruk.BBopcjeClick(); });
    connect(BBanuluj, &QPushButton::clicked, this, [this] { done(ZamknijResult); });
    // The callback holds a bare pointer to this dialog, which is why the destructor clears it.
    FWydruk.OnZamknij = [this](int wynik) { done(wynik); };
}

// The delegated constructor takes its reference before the pointer is moved into FWlasny. The move
// passes on ownership only, so FWydruk goes on referring to the same object.
TfRE_Wydruk::TfRE_Wydruk(QWidget* AOwner, std::unique_ptr<TRE_Wydruk> aWydruk) : TfRE_Wydruk(AOwner, *aWydruk)
{
    FWlasny = std::move(aWydruk);
}

// The destructor body runs before the members are destroyed, so an owned print still exists here.
// A print kept by the caller lives on and must not call a dialog that is gone.
TfRE_Wydruk::~TfRE_Wydruk() { FWydruk.OnZamknij = nullptr; }

std::unique_ptr<TfRE_Wydruk> TfRE_Wydruk::mCreate(QWidget* AOwner, const QString& aTytul, int aNrUstawien,
                                                  const TKlasaPropSavera& aPropSaverClass, TAllPrinter* urzadzenie)
{
    // std::make_unique could not reach the protected constructor, hence the plain new.
    return std::unique_ptr<TfRE_Wydruk>(
        new TfRE_Wydruk(AOwner, TRE_Wydruk::mCreate(aTytul, aNrUstawien, aPropSaverClass, urzadzenie, AOwner)));
}

void TfRE_Wydruk::FormActivate() { FWydruk.FormActivate(); }

bool TfRE_Wydruk::event(QEvent* event)
{
    // WindowActivate comes each time the window becomes active, not just the first time.
    // FormActivate is virtual, so the table variant adds its own step here.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return TcsEZForm::event(event);
}

void TfRE_Wydruk::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they must not run FormShow again. The title is read anew because it may have
    // changed since the dialog was built.
    if (!event->spontaneous()) {
        LTytul->setText(FWydruk.Tytul());
        FWydruk.FormShow();
    }
    TcsEZForm::showEvent(event);
}

// FormClose runs before the base ends the dialog, whichever way of closing led here.
void TfRE_Wydruk::done(int result)
{
    FWydruk.FormClose();
    TcsEZForm::done(result);
}

void TfRE_Wydruk::reject() { done(ZamknijResult); }

TfRE_WydrukTab::TfRE_WydrukTab(QWidget* AOwner, TRE_WydrukTab& aWydruk) : TfRE_Wydruk(AOwner, aWydruk), FWydrukTab(aWydruk)
{
    Zbuduj();
}

// The base takes the print over first, so aWydruk is already empty when FWydrukTab is set; the
// reference therefore comes from Wydruk(). The cast holds because the object came in as a
// TRE_WydrukTab.
TfRE_WydrukTab::TfRE_WydrukTab(QWidget* AOwner, std::unique_ptr<TRE_WydrukTab> aWydruk)
    : TfRE_Wydruk(AOwner, std::unique_ptr<TRE_Wydruk>(aWydruk.release())), FWydrukTab(static_cast<TRE_WydrukTab&>(Wydruk()))
{
    Zbuduj();
}

// Runs after the base constructor, so the base's widgets, glyphs and connections exist already;
// sizes and positions set there are replaced here.
void TfRE_WydrukTab::Zbuduj()
{
    PRepos = new QWidget(PEdycja);
    PPodkreslenie = new QWidget(PRepos);
    PIleLinii = new QWidget(PRepos);
    Pzazn = new QWidget(PRepos);
    CBPrzerw = new QComboBox(PPodkreslenie);
    CBIlelinii = new QComboBox(PIleLinii);
    RadioButton1 = new QRadioButton(QStringLiteral("Wszystkie"), Pzazn);
    RadioButton2 = new QRadioButton(QStringLiteral("Tylko zaznaczone"), Pzazn);
    setObjectName(QStringLiteral("fRE_WydrukTab"));
    setFixedSize(459, 227);
    PEdycja->setGeometry(0, 0, 459, 194);
    LTytul->setGeometry(72, 12, 329, 80);
    const std::pair<TvhBitBtn*, int> przyciski[] = {{BBpod, 54}, {BBDruk, 130}, {BBPomoc, 206}, {BBopcje, 294}, {BBanuluj, 370}};
    for (const auto& [przycisk, x] : przyciski)
        przycisk->setGeometry(x, 198, 75, 27);
    PRepos->setObjectName(QStringLiteral("PRepos"));
    PRepos->setGeometry(12, 104, 441, 73);
    PPodkreslenie->setObjectName(QStringLiteral("PPodkreslenie"));
    PIleLinii->setObjectName(QStringLiteral("PIleLinii"));
    Pzazn->setObjectName(QStringLiteral("Pzazn"));
    CBPrzerw->setObjectName(QStringLiteral("CBPrzerw"));
    CBIlelinii->setObjectName(QStringLiteral("CBIlelinii"));
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    auto* uklad = new QHBoxLayout(PRepos);
    uklad->setContentsMargins(0, 0, 0, 0);
    // Builds one panel, a label above one or two controls, and appends it to the row. The calls
    // below therefore fix the order from left to right, and the row closes up when a panel is
    // hidden.
    auto panel = [uklad](QWidget* p, const QString& etykieta, const QString& nazwa, QWidget* a, QWidget* b) {
        auto* v = new QVBoxLayout(p);
        v->setContentsMargins(2, 2, 2, 2);
        auto* l = new QLabel(etykieta, p);
        l->setObjectName(nazwa);
        l->setWordWrap(true);
        v->addWidget(l);
        v->addWidget(a);
        if (b)
            v->addWidget(b);
        uklad->addWidget(p);
    };
    panel(PPodkreslenie, QStringLiteral("Podkreślenie pozycji"), QStringLiteral("Label3"), CBPrzerw, nullptr);
    panel(PIleLinii, QStringLiteral("Maksymalna ilość linii w pozycji"), QStringLiteral("Label1"), CBIlelinii, nullptr);
    panel(Pzazn, QStringLiteral("Drukuj pozycje:"), QStringLiteral("Label2"), RadioButton1, RadioButton2);
    // The index is cast to TSposobPodkreslenia below, so the order of these texts has to follow
    // the values of that enum.
    CBPrzerw->addItems({QStringLiteral("Nie oddzielaj pozycji"), QStringLiteral("Podkreśl każdą pozycję"),
                        QStringLiteral("Po każdej pozycji zrób przerwę")});
    // The index is the stored number itself: 0 means no limit and the entry "7" sits at index 7.
    // With 11 entries and room for 12, the list opens without scrolling.
    CBIlelinii->addItem(QStringLiteral("Bez ograniczeń"));
    for (int i = 1; i <= 10; ++i)
        CBIlelinii->addItem(QString::number(i));
    CBIlelinii->setMaxVisibleItems(12);

    // The choices live in the print: the controls show them and write every change back.
    CBPrzerw->setCurrentIndex(FWydrukTab.SposobPodkreslenia);
    CBIlelinii->setCurrentIndex(FWydrukTab.IloscLiniiWydruku);
    RadioButton1->setChecked(!FWydrukTab.TylkoZaznaczone);
    RadioButton2->setChecked(FWydrukTab.TylkoZaznaczone);
    // A choice that the print does not offer is hidden, yet its value stays in the print as it
    // was.
    PPodkreslenie->setVisible(FWydrukTab.WyborPodkreslenia);
    PIleLinii->setVisible(FWydrukTab.WyborIlosciLinii);
    Pzazn->setVisible(FWydrukTab.WyborZaznaczonych);
    // The connections are made after the first values are set, so filling the controls writes
    // nothing back. An index of -1, no selection, is stored as 0.
    connect(CBPrzerw, &QComboBox::currentIndexChanged, this,
            [this](int i) { FWydrukTab.SposobPodkreslenia = TSposobPodkreslenia(std::max(i, 0)); });
    connect(CBIlelinii, &QComboBox::currentIndexChanged, this, [this](int i) { FWydrukTab.IloscLiniiWydruku = std::max(i, 0); });
    // The two radio buttons share a parent and exclude each other, so choosing "Wszystkie" also
    // toggles this one off and stores false.
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool wybrany) { FWydrukTab.TylkoZaznaczone = wybrany; });
}

std::unique_ptr<TfRE_WydrukTab> TfRE_WydrukTab::mCreateTab(QWidget* AOwner, const QString& aTytul, int aNrUstawien,
                                                           TDataSet* aPlikDoDruku, uint8_t aZageszczeniePozycji,
                                                           TAllPrinter* urzadzenie)
{
    return std::unique_ptr<TfRE_WydrukTab>(new TfRE_WydrukTab(
        AOwner, TRE_WydrukTab::mCreateTab(aTytul, aNrUstawien, aPlikDoDruku, aZageszczeniePozycji, urzadzenie)));
}

std::unique_ptr<TfRE_WydrukTab> TfRE_WydrukTab::mCreateTabDef(QWidget* AOwner, const QString& aTytul, int aNrUstawien,
                                                              TDataSet* aPlikDoDruku, uint8_t aZageszczeniePozycji,
                                                              TAllPrinter* urzadzenie)
{
    return std::unique_ptr<TfRE_WydrukTab>(new TfRE_WydrukTab(
        AOwner, TRE_WydrukTab::mCreateTabDef(aTytul, aNrUstawien, aPlikDoDruku, aZageszczeniePozycji, urzadzenie)));
}

void TfRE_WydrukTab::FormActivate()
{
    // The base step comes first; then each activation puts the focus back on the preview button.
    TfRE_Wydruk::FormActivate();
    BBpod->setFocus();
}
