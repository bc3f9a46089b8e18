#include "print/tables/RE_Wydruk.h"

#include "database/vhQuery.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/forms/vhBitBtn.h"
#include "foundation/messages/komunikaty.h"
#include "print/devices/drukarz/UstawieniaDrukarza.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int ZamknijResult = 13;

// A small printer drawn in grey and black on a clear ground.
QPixmap ObrazekDrukarki()
{
    QImage obraz(32, 32, QImage::Format_ARGB32);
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

TfRE_Wydruk::TfRE_Wydruk(QWidget* AOwner, const QString& aTytul, int aNrUstawien)
    : TcsEZForm(AOwner), PEdycja(new QWidget(this)), ImagePrint(new QLabel(PEdycja)), LTytul(new QLabel(aTytul, PEdycja)),
      BBpod(new TvhBitBtn(QStringLiteral("&Podgląd"), this)), BBDruk(new TvhBitBtn(QStringLiteral("&Drukuj"), this)),
      BBPomoc(new TvhBitBtn(QStringLiteral("&Wyślij"), this)), BBopcje(new TvhBitBtn(QStringLiteral("&Opcje"), this)),
      BBanuluj(new TvhBitBtn(QStringLiteral("&Zamknij"), this)), FNrUstawien(aNrUstawien)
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
    connect(BBpod, &QPushButton::clicked, this, [this] { BBpodClick(); });
    connect(BBDruk, &QPushButton::clicked, this, [this] { BBDrukClick(); });
    connect(BBPomoc, &QPushButton::clicked, this, [this] { BBPomocClick(); });
    connect(BBopcje, &QPushButton::clicked, this, [this] { BBopcjeClick(); });
    connect(BBanuluj, &QPushButton::clicked, this, [this] { done(ZamknijResult); });
}

TfRE_Wydruk::~TfRE_Wydruk() = default;

std::unique_ptr<TfRE_Wydruk> TfRE_Wydruk::mCreate(QWidget* AOwner, const QString& aTytul, int aNrUstawien,
                                                  const TKlasaPropSavera& aPropSaverClass, TAllPrinter* urzadzenie)
{
    std::unique_ptr<TfRE_Wydruk> f(new TfRE_Wydruk(AOwner, aTytul, aNrUstawien));
    f->Fdrukarz = aPropSaverClass ? TDrukarz::mCreatePropSaver(f.get(), aNrUstawien, aPropSaverClass, urzadzenie)
                                  : std::make_unique<TDrukarz>(urzadzenie, aNrUstawien);
    f->Fdrukarz->SetTytul(aTytul);
    return f;
}

QString TfRE_Wydruk::Tytul() const { return LTytul->text(); }

void TfRE_Wydruk::SetTytul(const QString& value) { LTytul->setText(value); }

void TfRE_Wydruk::WywolajProcedure(bool podglad)
{
    if (OnProceduraDruk)
        OnProceduraDruk(*Fdrukarz, podglad);
    else
        ProceduraDruk(*Fdrukarz, podglad);
}

void TfRE_Wydruk::ProceduraDruk(TDrukarz&, bool) {}

void TfRE_Wydruk::BBpodClick() { Podglad(); }

void TfRE_Wydruk::BBDrukClick()
{
    FBylWydruk = true;
    Drukuj();
}

void TfRE_Wydruk::BBPomocClick()
{
    FBylWydruk = true;
    Wyslij();
}

void TfRE_Wydruk::BBopcjeClick() { Opcje(); }

void TfRE_Wydruk::Podglad()
{
    WywolajProcedure(true);
    Fdrukarz->Podglad();
}

void TfRE_Wydruk::Drukuj()
{
    WywolajProcedure(false);
    Fdrukarz->Drukuj(false);
    if (ZamknijPoDrukuj)
        done(mrOk);
}

void TfRE_Wydruk::Wyslij()
{
    WywolajProcedure(false);
    Fdrukarz->Email(QString(), QString(), true);
}

void TfRE_Wydruk::Opcje()
{
    Fdrukarz->Ustawienia(false);
}

void TfRE_Wydruk::SetPrinterName(const QString& aNewPrinterName)
{
    TDrukarz* d = DrukarzUstawien();
    if (!d || !d->PropSaverStan())
        return;
    d->PropSaverStan()->SetNazwaDrukarki(aNewPrinterName);
    d->PropSaverStan()->SaveToFile();
}

QString TfRE_Wydruk::GetPrinterName() const
{
    TDrukarz* d = DrukarzUstawien();
    return d && d->PropSaverStan() ? d->PropSaverStan()->NazwaDrukarki() : QString();
}

void TfRE_Wydruk::FormShow()
{
    if (Fdrukarz)
        Fdrukarz->ZEW_OdczytajUstawienia();
}

void TfRE_Wydruk::FormActivate() { FBylWydruk = false; }

void TfRE_Wydruk::FormClose()
{
    if (Fdrukarz)
        Fdrukarz->ZapiszUstawienia();
}

bool TfRE_Wydruk::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return TcsEZForm::event(event);
}

void TfRE_Wydruk::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    TcsEZForm::showEvent(event);
}

void TfRE_Wydruk::done(int result)
{
    FormClose();
    TcsEZForm::done(result);
}

void TfRE_Wydruk::reject() { done(ZamknijResult); }

TfRE_WydrukTab::TfRE_WydrukTab(QWidget* AOwner, const QString& aTytul, int aNrUstawien, TDataSet* aPlikDoDruku,
                               uint8_t aZageszczeniePozycji, std::unique_ptr<TDrukarzTab> drukarz)
    : TfRE_Wydruk(AOwner, aTytul, aNrUstawien), PRepos(new QWidget(PEdycja)), PPodkreslenie(new QWidget(PRepos)),
      PIleLinii(new QWidget(PRepos)), Pzazn(new QWidget(PRepos)), CBPrzerw(new QComboBox(PPodkreslenie)),
      CBIlelinii(new QComboBox(PIleLinii)), RadioButton1(new QRadioButton(QStringLiteral("Wszystkie"), Pzazn)),
      RadioButton2(new QRadioButton(QStringLiteral("Tylko zaznaczone"), Pzazn)), FdrukarzTab(std::move(drukarz))
{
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
    CBPrzerw->addItems({QStringLiteral("Nie oddzielaj pozycji"), QStringLiteral("Podkreśl każdą pozycję"),
                        QStringLiteral("Po każdej pozycji zrób przerwę")});
    CBIlelinii->addItem(QStringLiteral("Bez ograniczeń"));
    for (int i = 1; i <= 10; ++i)
        CBIlelinii->addItem(QString::number(i));
    CBIlelinii->setMaxVisibleItems(12);
    RadioButton1->setChecked(true);

    FdrukarzTab->PlikDoDruku = aPlikDoDruku;
    FdrukarzTab->SetTytul(aTytul);
    FdrukarzTab->ZageszczenieTabeli = aZageszczeniePozycji;
    CBPrzerw->setCurrentIndex(FdrukarzTab->Ustaw.SposobPodkreslenia);
    CBIlelinii->setCurrentIndex(std::clamp(FdrukarzTab->Ustaw.IloscLiniiWydruku, 0, 10));
    const auto* q = dynamic_cast<const TvhQuery*>(aPlikDoDruku);
    const bool zaznaczone = q && q->MarkEnabled() && q->AnyRowMarked();
    Pzazn->setVisible(zaznaczone);
    if (zaznaczone)
        RadioButton2->setChecked(true);
    ZageszczeniePozycji = aZageszczeniePozycji;
}

std::unique_ptr<TfRE_WydrukTab> TfRE_WydrukTab::mCreateTab(QWidget* AOwner, const QString& aTytul, int aNrUstawien,
                                                           TDataSet* aPlikDoDruku, uint8_t aZageszczeniePozycji,
                                                           TAllPrinter* urzadzenie)
{
    return std::unique_ptr<TfRE_WydrukTab>(new TfRE_WydrukTab(AOwner, aTytul, aNrUstawien, aPlikDoDruku, aZageszczeniePozycji,
                                                              std::make_unique<TDrukarzTab>(urzadzenie, aNrUstawien)));
}

std::unique_ptr<TfRE_WydrukTab> TfRE_WydrukTab::mCreateTabDef(QWidget* AOwner, const QString& aTytul, int aNrUstawien,
                                                              TDataSet* aPlikDoDruku, uint8_t aZageszczeniePozycji,
                                                              TAllPrinter* urzadzenie)
{
    TDrukarz::TTworzenie t;
    t.Definiowany = true;
    return std::unique_ptr<TfRE_WydrukTab>(new TfRE_WydrukTab(AOwner, aTytul, aNrUstawien, aPlikDoDruku, aZageszczeniePozycji,
                                                              std::make_unique<TDrukarzTab>(urzadzenie, aNrUstawien, t)));
}

void TfRE_WydrukTab::ZapiszOpcje()
{
    FdrukarzTab->Ustaw.SposobPodkreslenia = TSposobPodkreslenia(std::max(CBPrzerw->currentIndex(), 0));
    FdrukarzTab->Ustaw.IloscLiniiWydruku = std::max(CBIlelinii->currentIndex(), 0);
    FdrukarzTab->TylkoZaznaczone = !Pzazn->isHidden() && RadioButton2->isChecked();
}

void TfRE_WydrukTab::WywolajProcedureTab(bool podglad)
{
    ZapiszOpcje();
    if (OnProceduraDrukTab)
        OnProceduraDrukTab(*FdrukarzTab, podglad);
    else
        ProceduraDrukTab(*FdrukarzTab, podglad);
}

void TfRE_WydrukTab::ProceduraDrukTab(TDrukarzTab&, bool) {}

void TfRE_WydrukTab::Podglad()
{
    WywolajProcedureTab(true);
    FdrukarzTab->Podglad();
}

void TfRE_WydrukTab::Drukuj()
{
    WywolajProcedureTab(false);
    FdrukarzTab->Drukuj(false);
    if (ZamknijPoDrukuj)
        done(mrOk);
}

void TfRE_WydrukTab::Wyslij()
{
    WywolajProcedureTab(false);
    FdrukarzTab->Email(QString(), QString(), true);
}

void TfRE_WydrukTab::Opcje()
{
    FdrukarzTab->Ustawienia(false);
}

void TfRE_WydrukTab::FormActivate()
{
    TfRE_Wydruk::FormActivate();
    BBpod->setFocus();
}

void TfRE_WydrukTab::FormClose()
{
    TfRE_Wydruk::FormClose();
    ZapiszOpcje();
}

void DrukujTab(const QString& aTytul, int aNrUstawien, TDataSet* aPlikDoDruku, const QString& aOpcje,
               uint8_t aZageszczeniePozycji, const TEventProcDrukTab& aProcedura)
{
    const std::unique_ptr<TfRE_WydrukTab> f =
        TfRE_WydrukTab::mCreateTab(nullptr, aTytul, aNrUstawien, aPlikDoDruku, aZageszczeniePozycji);
    if (aOpcje.contains(QStringLiteral("-z")))
        f->Pzazn->setVisible(false);
    f->PPodkreslenie->setVisible(!aOpcje.contains(QStringLiteral("-p")));
    f->PIleLinii->setVisible(!aOpcje.contains(QStringLiteral("-l")));
    f->OnProceduraDrukTab = aProcedura;
    f->ShowModal();
}
