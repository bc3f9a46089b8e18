/*
 * Shows a frameless progress window with a description, one or two bars and an optional break
 * button. When breaking is allowed and an operation is set, ShowWindow runs the window modally,
 * and showEvent starts the timer whose first tick carries out the operation inside that modal
 * loop. Otherwise the window is only shown and the caller does the work, moving the bars with
 * StepIt. SetAllowBreak and SetMax1 also choose the window's height, and Zamknij closes the window
 * in either mode.
 */
#include "controls/progress/oPostepOp.h"

#include "foundation/forms/vhBitBtn.h"
#include "foundation/forms/vhProgressBar.h"
#include "foundation/forms/vhWaitingAnimate.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/uGlobalInterface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {

// The information icon of the window: a blue disc with a white "i".
QPixmap IkonaInformacji()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1E, 0x6E, 0xC8));
    painter.drawEllipse(QRectF(1, 1, 30, 30));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(14, 6, 4, 4));
    painter.drawRoundedRect(QRectF(14, 12, 4, 14), 1, 1);
    return picture;
}

// The cancel glyph: a red disc with a white cross.
QImage GlifPrzerwij()
{
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC0, 0x30, 0x30));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(5, 5, 11, 11);
    painter.drawLine(11, 5, 5, 11);
    return glyph;
}

TvhProgressBar* NowyPasek(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* bar = new TvhProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setGeometry(geometry);
    bar->SetStep(1);
    return bar;
}

} // namespace

TfPostepOp::TfPostepOp(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fPostepOp"));
    setWindowTitle(QStringLiteral("Operacja w toku"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QPalette kolory = palette();
    kolory.setColor(QPalette::Window, QColor(0xB9, 0xD1, 0xEA));
    setPalette(kolory);
    setAutoFillBackground(true);
    resize(357, 112);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    QPalette biale = Panel1->palette();
    biale.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(biale);
    Panel1->setAutoFillBackground(true);
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setContentsMargins(3, 3, 3, 3);

    L_Opis = new QLabel(Panel1);
    L_Opis->setObjectName(QStringLiteral("L_Opis"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    L_Opis->setFont(arial);
    L_Opis->setWordWrap(true);
    L_Opis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L_Opis->setGeometry(48, 12, 292, 0);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(9, 9, 32, 32);
    Image1->setPixmap(IkonaInformacji());
    Image1->hide();

    PB_main1 = NowyPasek(Panel1, "PB_main1", QRect(10, 50, 331, 12));
    PB_main2 = NowyPasek(Panel1, "PB_main2", QRect(176, 50, 164, 12));
    PB_main2->hide();

    Animate1 = new TvhWaitingAnimate(Panel1);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setGeometry(10, 10, 31, 31);

    BB_Przerwij = new TvhBitBtn(QStringLiteral("Przerwij"), Panel1);
    BB_Przerwij->setObjectName(QStringLiteral("BB_Przerwij"));
    BB_Przerwij->setGeometry(138, 68, 75, 25);
    BB_Przerwij->SetGlyph(GlifPrzerwij());
    BB_Przerwij->setAutoDefault(false);
    connect(BB_Przerwij, &QPushButton::clicked, this, &TfPostepOp::BB_PrzerwijClick);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    // The delay gives the window time to appear before the operation occupies the thread.
    Timer1.setInterval(200);
    Timer1.setSingleShot(false);
    connect(&Timer1, &QTimer::timeout, this, &TfPostepOp::Timer1Timer);

    // These come last because they touch the bar, the button, the animation, the icon and the
    // panel.
    SetAllowBreak(false);
    SetMax1(0);
}

TfPostepOp::~TfPostepOp() = default;

TfPostepOp* TfPostepOp::MCreate(QWidget* AOwner, const QString& AOpisOper, int32_t AMax1, int32_t AMax2,
                                bool AAllowBreak, bool AWymusAnimacje, const QString& AWndTitle)
{
    auto* okno = new TfPostepOp(AOwner);
    okno->SetTitle(AOpisOper);
    okno->SetAllowBreak(AAllowBreak);
    // Only stores the flag that SetMax1 reads, so it must come before that call.
    okno->SetWymusAnimacje(AWymusAnimacje);
    okno->SetMax1(AMax1);
    okno->SetMax2(AMax2);
    if (!AWndTitle.isEmpty())
        okno->setWindowTitle(AWndTitle);
    return okno;
}

QString TfPostepOp::Title() const
{
    return L_Opis->text();
}

void TfPostepOp::SetTitle(const QString& value)
{
    L_Opis->setText(value);
    UstawTytul();
}

void TfPostepOp::UstawTytul()
{
    L_Opis->resize(292, L_Opis->heightForWidth(292));
    // A short text is centred on the animation: 15 pixels high beside 31 at y 10, it goes to 10 +
    // 16 / 2 = 18. A taller one starts level with the animation.
    if (L_Opis->height() < Animate1->height())
        L_Opis->move(L_Opis->x(), Animate1->y() + (Animate1->height() - L_Opis->height()) / 2);
    else
        L_Opis->move(L_Opis->x(), Animate1->y());
}

void TfPostepOp::SetAllowBreak(bool value)
{
    FAllowBreak = value;
    BB_Przerwij->setVisible(value);
    UstawWysokosc();
}

void TfPostepOp::SetWymusAnimacje(bool value)
{
    FWymusAnimacje = value;
}

int32_t TfPostepOp::Max1() const
{
    return PB_main1->Max();
}

void TfPostepOp::SetMax1(int32_t value)
{
    PB_main1->SetMax(value);
    PB_main1->setVisible(value > 0);
    // Animation and icon share a corner, so only one is shown. A maximum of 0 gives the animation
    // and no bar; 100 gives a bar with the icon, or with the animation when it is forced.
    const bool animacja = value == 0 || FWymusAnimacje;
    Animate1->setVisible(animacja);
    Animate1->SetActive(animacja);
    Image1->setVisible(!animacja);
    UstawWysokosc();
}

int32_t TfPostepOp::Position1() const
{
    return PB_main1->Position();
}

void TfPostepOp::SetPosition1(int32_t value)
{
    PB_main1->SetPosition(value);
}

int32_t TfPostepOp::Max2() const
{
    return PB_main2->Max();
}

void TfPostepOp::SetMax2(int32_t value)
{
    PB_main2->SetMax(value);
    // The bars share a row: shortened to 164, the first ends at 174, just before the second at
    // 176.
    PB_main1->resize(value > 0 ? 164 : 331, PB_main1->height());
    PB_main2->setVisible(value > 0);
}

int32_t TfPostepOp::Position2() const
{
    return PB_main2->Position();
}

void TfPostepOp::SetPosition2(int32_t value)
{
    PB_main2->SetPosition(value);
}

void TfPostepOp::UstawWysokosc()
{
    int wysokosc = 62;
    // The bar is tested with isHidden because isVisible would be false for a child until the
    // window itself is shown.
    if (FAllowBreak)
        wysokosc = 112;
    else if (!PB_main1->isHidden())
        wysokosc = 80;
    resize(357, wysokosc);
    Panel1->setGeometry(4, 4, width() - 9, height() - 9);
    if (isVisible())
        RoundCorners(this);
}

void TfPostepOp::StepIt(int no, const QString& ANewOpisOper)
{
    if (!ANewOpisOper.isEmpty())
        SetTitle(ANewOpisOper);
    if (no == 1) {
        PB_main1->StepIt();
        // A step of the first bar begins a new round of the second.
        PB_main2->SetPosition(0);
    } else if (no == 2) {
        PB_main2->StepIt();
    }
    // Lets a click on the button through while the operation runs, so the window may be closed,
    // with FPrzerwano set, when this returns.
    if (FAllowBreak)
        QCoreApplication::processEvents();
}

void TfPostepOp::ShowWindow()
{
    if (IsServerProcess())
        return;
    // A break is offered only when the window has an operation to run itself.
    SetAllowBreak(FAllowBreak && FOnOperation);
    if (FAllowBreak) {
        exec();
        // Called once the modal loop has ended, so whatever it raises reaches the caller of
        // ShowWindow.
        FOperacja.RzucBlad();
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    // Paints at once, as the caller's work may not return to the event loop for a while.
    repaint();
}

void TfPostepOp::RoundCorners(QWidget* Control)
{
    ZaokraglijRogi(*Control);
}

void TfPostepOp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    RoundCorners(this);
    if (FAllowBreak)
        Timer1.start();
}

void TfPostepOp::Timer1Timer()
{
    // Stopped first: StepIt can handle events during the operation, and another tick would start
    // it a second time.
    Timer1.stop();
    FOperacja.Wykonaj(FAllowBreak, [this] {
        if (FOnOperation)
            FOnOperation(this);
    });
    Zamknij();
}

void TfPostepOp::BB_PrzerwijClick()
{
    if (FPrzerwano || !Pytanie(QStringLiteral("Czy na pewno przerwać?")))
        return;
    // Set before closing, so that closeEvent's check can see it; it also keeps a second click from
    // asking again.
    FPrzerwano = true;
    Zamknij();
}

// Inside exec, done ends the modal loop with Rejected both after a break and after a finished
// operation, so the result does not tell them apart. If a break has already closed the window, the
// call at the end of the operation merely hides it.
void TfPostepOp::Zamknij()
{
    if (isModal() && isVisible())
        done(QDialog::Rejected);
    else
        hide();
}

void TfPostepOp::closeEvent(QCloseEvent* event)
{
    // FOperacja decides from both flags whether the window may go; a refused close leaves it open.
    if (!FOperacja.MoznaZamknac(FAllowBreak, FPrzerwano)) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfPostepOp::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close on Escape without asking. Here the key goes through the button and its
    // question, and is swallowed when the button is hidden.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!BB_Przerwij->isHidden())
            BB_Przerwij->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
