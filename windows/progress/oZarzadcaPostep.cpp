/*
 * Shows a frameless progress window with a header, a stack of task panels and an optional footer
 * holding a break button. The manager builds these parts inside the window and Uloz stacks them,
 * so a change of height in the header or in a panel ends in a call of it. With breaking allowed
 * and a callback given, ShowWindow blocks in a modal loop: showing the window starts a timer,
 * whose tick runs the callback and then closes the window. Otherwise the window is just shown and
 * the caller's own code drives it. Nested tasks open with DodajOknoPostepu, advance with StepIt
 * and finish with EndStepIt, which hands the steps back to the outer task.
 */
#include "windows/progress/oZarzadcaPostep.h"

#include "foundation/forms/vhProgressBar.h"
#include "foundation/forms/vhWaitingAnimate.h"
#include "foundation/system/uGlobalInterface.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace oZarzadcaPostep {

namespace {

// A height of 0 leaves the font's default size, as the task panels use it.
QFont Arial(int pixelHeight)
{
    QFont font(QStringLiteral("Arial"));
    if (pixelHeight > 0)
        font.setPixelSize(pixelHeight);
    return font;
}

void Wypelnij(QWidget& widget, const QColor& color)
{
    QPalette kolory = widget.palette();
    kolory.setColor(QPalette::Window, color);
    widget.setPalette(kolory);
    // Without this a child widget would not paint the Window colour of its palette.
    widget.setAutoFillBackground(true);
}

} // namespace

// Task panel.

TPanelElem::TPanelElem(QWidget* parent, TZegar AZegar) : TPanelPostepu(parent, std::move(AZegar))
{
    setFrameShape(QFrame::NoFrame);
}

// Must run before the other methods, which use the widgets made here. UmiescOpis comes last
// because it reads the place of FLabelCzas and moves the bar.
void TPanelElem::mCreate(const QString& AOpisOper, int32_t AMax)
{
    FOpisOperacji = AOpisOper;
    FLabel = new QLabel(AOpisOper, this);
    FLabel->setObjectName(QStringLiteral("Opis"));
    FLabel->setFont(Arial(0));
    FLabel->setWordWrap(true);
    FLabel->move(7, 9);

    FProgressBar = new TvhProgressBar(this);
    FProgressBar->setObjectName(QStringLiteral("ProgresBar"));
    FProgressBar->setGeometry(7, 25, 333, 12);
    FProgressBar->SetMin(0);
    FProgressBar->SetStep(1);

    FLabelCzas = new QLabel(this);
    FLabelCzas->setObjectName(QStringLiteral("OpisCzas"));
    FLabelCzas->setFont(Arial(0));
    FLabelCzas->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FLabelCzas->setStyleSheet(QStringLiteral("color: #000080"));
    // At the bar's right end, wide enough for the longest estimate of hours.
    const int czas = std::max(70, FLabelCzas->fontMetrics().horizontalAdvance(QStringLiteral("000:00:00")));
    // 340 is the bar's right edge, 7 + 333. At the minimum width of 70 the label starts at x =
    // 270.
    FLabelCzas->setGeometry(340 - czas, 7, czas, std::max(16, FLabelCzas->sizeHint().height()));
    FLabelCzas->hide();

    SetMax(AMax);
    UmiescOpis();
}

void TPanelElem::UmiescOpis()
{
    // The description wraps beside the estimate and ends above the bar; a longer one pushes the bar down
    // and the panel grows with it.
    const int szerokosc = FLabelCzas->x() - 3 - FLabel->x();
    // With the estimate at x = 270 the text gets 270 - 3 - 7 = 260 pixels. A text 13 high leaves
    // the bar at 25 and the panel 50 high; one 30 high puts the bar at 9 + 30 = 39 and makes the
    // panel 64 high.
    FLabel->resize(szerokosc, FLabel->heightForWidth(szerokosc));
    const int pasek = std::max(25, 9 + FLabel->height());
    FLabel->move(FLabel->x(), pasek - FLabel->height());
    FProgressBar->move(FProgressBar->x(), pasek);
    resize(width(), pasek + 25);
}

void TPanelElem::SetMax(int32_t value)
{
    fMax = value;
    FProgressBar->SetMax(value);
    // A task without a positive maximum shows its description but no bar.
    FProgressBar->setVisible(value > 0);
}

int32_t TPanelElem::Position() const
{
    return FProgressBar->Position();
}

void TPanelElem::SetPosition(int32_t value)
{
    FProgressBar->SetPosition(value);
}

void TPanelElem::SetWyswietlajCzas(bool value)
{
    FWyswietlajCzas = value;
    PokazCzas();
}

void TPanelElem::SetOpisOperacji(const QString& value)
{
    FOpisOperacji = value;
    FLabel->setText(value);
    UmiescOpis();
}

void TPanelElem::StepIt(const QString& AOpisOperacji)
{
    // A task that takes more steps than its maximum starts the bar again from 0 instead of staying
    // full.
    if (FProgressBar->Position() >= FProgressBar->Max())
        FProgressBar->SetPosition(0);
    FProgressBar->StepIt();
    if (!AOpisOperacji.isEmpty())
        SetOpisOperacji(AOpisOperacji);
    PoKroku();
}

// Window.

TfPostepOp_V2::TfPostepOp_V2(QWidget* parent) : TOknoPostepu<QDialog>(parent)
{
    setObjectName(QStringLiteral("fPostepOp_V2"));
    setWindowTitle(QStringLiteral("Postęp operacji"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    Wypelnij(*this, QColor(0xB9, 0xD1, 0xEA));
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Wypelnij(*Panel2, Qt::white);
    Image = new QLabel(Panel2);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(9, 9, 32, 32);
    Image->setPixmap(TvhWaitingAnimate::StaticIconPicture());
    Image->hide();
    resize(374, 57);
}

void TfPostepOp_V2::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Leaves 4 pixels at the left and top and 5 at the right and bottom, where the window's own
    // colour shows as a border.
    Panel1->setGeometry(4, 4, width() - 9, height() - 9);
    Panel2->setGeometry(Panel1->rect());
    // The header and footer are made by the manager and found here by object name, so the names
    // must stay the same in both places.
    if (auto* naglowek = Panel2->findChild<QWidget*>(QStringLiteral("Naglowek"), Qt::FindDirectChildrenOnly))
        naglowek->resize(Panel2->width(), naglowek->height());
    if (auto* stopka = Panel2->findChild<QWidget*>(QStringLiteral("Stopka"), Qt::FindDirectChildrenOnly)) {
        stopka->setGeometry(0, Panel2->height() - 50, Panel2->width(), 50);
        if (auto* przycisk = stopka->findChild<QPushButton*>(QStringLiteral("BitButton")))
            przycisk->move((stopka->width() - przycisk->width()) / 2, przycisk->y());
    }
    if (isVisible())
        ZaokraglijRogi(*this);
}

void TfPostepOp_V2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ZaokraglijRogi(*this);
    if (OnShow)
        OnShow();
}

void TfPostepOp_V2::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject the dialog on Escape. Here the key acts as a click on the break button,
    // so the same question is asked, and it does nothing when that button is missing or hidden.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        auto* przycisk = findChild<QPushButton*>(QStringLiteral("BitButton"));
        if (przycisk != nullptr && !przycisk->isHidden())
            przycisk->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Manager.

TZarzadcaPostep::TZarzadcaPostep(const QString& AOpisNagl, const QString& AOpisOperacji, int32_t AMax,
                                 bool AAllowBreak, bool AWymusAnimacje, const TOnOperationZ& AOnOperation)
{
    FTimer = std::make_unique<QTimer>();
    FTimer->setObjectName(QStringLiteral("Timer"));
    FTimer->setInterval(200);
    connect(FTimer.get(), &QTimer::timeout, this, &TZarzadcaPostep::TimerTimer);
    FOkno->OnCloseQuery = [this] { return MoznaZamknac(); };
    // The timer starts from the show event, so the operation begins once the window is up and its
    // modal loop can serve the tick.
    FOkno->OnShow = [this] {
        if (FAllowBreak)
            FTimer->start();
    };
    FOnOperation = AOnOperation;
    // Without a maximum there is no first task panel, so the header is animated to show that work
    // goes on. The header must exist before Uloz, which starts from its height.
    BudujNaglowek(AOpisNagl, AWymusAnimacje || AMax <= 0);
    if (AAllowBreak)
        BudujStopke();
    SetAllowBreak(AAllowBreak);
    Uloz();
    if (AMax > 0)
        DodajOknoPostepu(AOpisOperacji, AMax);
}

TZarzadcaPostep::~TZarzadcaPostep()
{
    // A panel resized during destruction must not reach Uloz, which uses members that may already
    // be gone.
    for (const auto& zadanie : FListaZadan)
        zadanie->removeEventFilter(this);
}

void TZarzadcaPostep::BudujNaglowek(const QString& AOpisNagl, bool AAnimacja)
{
    auto* naglowek = new QFrame(FOkno->Panel2);
    naglowek->setObjectName(QStringLiteral("Naglowek"));
    naglowek->setGeometry(0, 0, 340, 50);
    naglowek->setContentsMargins(3, 3, 3, 3);

    FTytul = new QLabel(AOpisNagl, naglowek);
    FTytul->setObjectName(QStringLiteral("Tytul"));
    FTytul->setFont(Arial(12));
    FTytul->setWordWrap(true);
    FTytul->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FTytul->setGeometry(48, 9, 292, FTytul->heightForWidth(292));
    // The header grows with a wrapped title but is never below 50: a title 60 high has its bottom
    // at 68 and gives 74.
    naglowek->resize(naglowek->width(), std::max(50, FTytul->geometry().bottom() + 6));

    QLabel* obraz = FOkno->Image;
    if (AAnimacja) {
        auto* animacja = new TvhWaitingAnimate(naglowek);
        animacja->setObjectName(QStringLiteral("Animate"));
        animacja->setGeometry(obraz->geometry());
        animacja->SetActive(true);
    } else {
        obraz->setParent(naglowek);
        // Changing the parent hides a widget, so it has to be shown again.
        obraz->show();
    }
}

void TZarzadcaPostep::BudujStopke()
{
    FStopka = new QFrame(FOkno->Panel2);
    FStopka->setObjectName(QStringLiteral("Stopka"));
    FStopka->setContentsMargins(3, 3, 3, 3);
    FStopka->setGeometry(0, FOkno->Panel2->height() - 50, 345, 50);
    FBitButton = new QPushButton(QStringLiteral("Przerwij"), FStopka);
    FBitButton->setObjectName(QStringLiteral("BitButton"));
    FBitButton->setGeometry(138, 13, std::max(75, FBitButton->sizeHint().width()), 25);
    // Keeps Enter in the dialog from pressing the break button.
    FBitButton->setAutoDefault(false);
    connect(FBitButton, &QPushButton::clicked, this, &TZarzadcaPostep::PrzerwijClick);
}

// Stacks the panels under the header and fits the window to them. A header of 50, one panel of 50
// and a footer of 50 give 50 + 50 + 50 + 10 = 160. The footer is not placed here: the window's
// resizeEvent keeps it at the bottom.
void TZarzadcaPostep::Uloz()
{
    TfPostepOp_V2& okno = *FOkno;
    int gora = FTytul->parentWidget()->height();
    for (const auto& zadanie : FListaZadan) {
        zadanie->move(6, gora);
        gora += zadanie->height();
    }
    okno.resize(okno.width(), gora + (FStopka != nullptr ? 50 : 0) + 10);
    ZaokraglijRogi(okno);
}

bool TZarzadcaPostep::eventFilter(QObject* watched, QEvent* event)
{
    // Uloz moves panels but does not resize them, so it cannot trigger itself through this filter.
    if (event->type() == QEvent::Resize)
        Uloz();
    return QObject::eventFilter(watched, event);
}

void TZarzadcaPostep::ShowWindow()
{
    if (IsServerProcess())
        return;
    // Breaking needs the callback: the modal loop below is ended by the tick that ran it, or by
    // the user.
    SetAllowBreak(FAllowBreak && FOnOperation);
    TfPostepOp_V2& okno = *FOkno;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        okno.move(screen->geometry().center() - okno.rect().center());
    if (FAllowBreak) {
        okno.exec();
        // Called after exec() has returned, so an exception thrown here reaches the caller of
        // ShowWindow and does not pass through Qt's event loop.
        FOperacja.RzucBlad();
        return;
    }
    okno.show();
    // Paints at once, since the caller may start its work without returning to the event loop.
    okno.repaint();
}

void TZarzadcaPostep::DodajOknoPostepu(const QString& AOpisOper, int32_t AMax)
{
    // Panels of finished inner tasks stay in the list and are used again. With two panels and the
    // outer task current at index 0, a new task takes the panel at index 1; a third panel is added
    // only when index 1 is current already.
    if (FAktualnyProgress + 1 < int32_t(FListaZadan.size())) {
        if (AMax > 0) {
            ++FAktualnyProgress;
            FListaZadan[size_t(FAktualnyProgress)]->SetMax(AMax);
        }
        return;
    }
    if (AMax <= 0)
        return;
    // Panel2 is the Qt parent, but FListaZadan owns the panel. It must be deleted through the list
    // before the window goes, or both would delete it.
    auto panel = std::make_unique<TPanelElem>(FOkno->Panel2, [this] { return Now(); });
    panel->resize(350, 50);
    panel->mCreate(AOpisOper, AMax);
    panel->setContentsMargins(3, 3, 3, 3);
    panel->show();
    // A description that wraps to more lines makes the panel higher: the tasks below and the window follow.
    panel->installEventFilter(this);
    FListaZadan.push_back(std::move(panel));
    FAktualnyProgress = int32_t(FListaZadan.size()) - 1;
    Uloz();
    FOkno->repaint();
}

void TZarzadcaPostep::StepIt(const QString& AOpisOperacji)
{
    if (TPanelElem* zadanie = AktProgress()) {
        const int wysokosc = zadanie->height();
        zadanie->StepIt(AOpisOperacji);
        // Laid out at once: the window may not be shown yet, and a hidden panel reports no resize.
        if (zadanie->height() != wysokosc)
            Uloz();
    }
    // Lets the window repaint and a click on the break button arrive while the operation runs.
    // Handlers can therefore run inside this call, and FPrzerwano may have changed when it
    // returns.
    QCoreApplication::processEvents();
}

void TZarzadcaPostep::EndStepIt()
{
    TPanelElem* zadanie = AktProgress();
    if (zadanie == nullptr)
        return;
    zadanie->SetPosition(zadanie->FProgressBar->Max());
    zadanie->FLabelCzas->hide();
    zadanie->FLabelCzas->setText(QStringLiteral("0:00:00"));
    // The first task stays current after its end, so the index does not fall below 0 and later
    // steps still have a panel.
    if (FAktualnyProgress > 0)
        --FAktualnyProgress;
}

void TZarzadcaPostep::ResetujStan()
{
    FPrzerwano = false;
    SetPosition(0);
}

void TZarzadcaPostep::Close()
{
    FOkno->close();
}

void TZarzadcaPostep::TimerTimer()
{
    // Makes the timer fire once per showing. It must stop before the operation, whose StepIt
    // processes events and would otherwise let the next tick start the operation again.
    FTimer->stop();
    FOperacja.Wykonaj(true, [this] {
        if (FOnOperation)
            FOnOperation(this);
    });
    FOkno->close();
}

void TZarzadcaPostep::PrzerwijClick()
{
    // A refused question leaves the window open and the operation going. A confirmed one sets the
    // flag and closes the window, but does not itself unwind the running callback.
    if (ZapytajOPrzerwanie()) {
        FPrzerwano = true;
        FOkno->close();
    }
}

// Repeats the height rule of BudujNaglowek, then moves the panels, which start where the header
// ends.
void TZarzadcaPostep::SetOpisNagl(const QString& value)
{
    FTytul->setText(value);
    FTytul->resize(292, FTytul->heightForWidth(292));
    FTytul->parentWidget()->resize(FTytul->parentWidget()->width(), std::max(50, FTytul->geometry().bottom() + 6));
    Uloz();
}

} // namespace oZarzadcaPostep
