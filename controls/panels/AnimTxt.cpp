/*
 * Scrolls lines of text through a panel by drawing them once into a tall picture and moving a
 * window over it. StartAnimation builds the picture and starts the timer, TimerStep moves
 * FCurrLine, and paintEvent copies the part that begins there; with no picture the bevelled panel
 * is painted instead. At the end of a pass EndOfPass either stops the timer or lets it count a
 * pause, after which the animation is stopped and started again.
 */
#include "controls/panels/AnimTxt.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

const int SzerokoscFazy = 2;
// Counted in timer ticks: with the default delay of 20 ms the pause lasts 1.6 seconds.
const int PauzaMiedzyPrzebiegami = 80;

} // namespace

TAnimTxt::TAnimTxt(QWidget* parent) : QFrame(parent), FTimer(std::make_unique<QTimer>())
{
    FTimer->setInterval(FScrollDelay);
    connect(FTimer.get(), &QTimer::timeout, this, &TAnimTxt::TimerStep);
}

TAnimTxt::~TAnimTxt()
{
    StopAnimation();
}

void TAnimTxt::SetActive(bool value)
{
    if (value)
        StartAnimation();
    else
        StopAnimation();
}

void TAnimTxt::SetScrollDelay(int value)
{
    FScrollDelay = value;
    FTimer->setInterval(value);
}

void TAnimTxt::SetColor(const QColor& value)
{
    FColor = value;
    update();
}

void TAnimTxt::SetBorder(bool value)
{
    FBorder = value;
    update();
}

void TAnimTxt::StartAnimation()
{
    if (FActive)
        return;
    FOrgColor = FColor;
    // One step off the set colour, as the panel's own background never equals the text area's.
    const QRgb rgb = FColor.rgb() & 0xFFFFFF;
    FColor = QColor::fromRgb(rgb == 0 ? 0 : rgb - 1);
    FActive = true;
    // With no lines the control counts as active but has no picture and no running timer.
    if (FLines.isEmpty())
        return;
    BuildBitmap();
    FTimer->start();
    Fstoped = false;
    FloopDelay = 0;
    FLoopActive = false;
}

void TAnimTxt::StopAnimation()
{
    if (!FActive)
        return;
    FTimer->stop();
    // StartAnimation shifts the colour each time, so without this a looping animation would drift
    // further with every pass.
    FColor = FOrgColor;
    FMemBitmap = QPixmap();
    FActive = false;
    update();
}

// Needs FLineHi. The picture has one empty control height above the text and one below: three
// lines of 16 in a height of 100 give 48 + 200 = 248.
void TAnimTxt::CalcRects()
{
    const int b = SzerokoscFazy * 2;
    const int b2 = FBorder ? b + 4 : b;
    FVRect = QRect(0, 0, width(), int(FLines.size()) * FLineHi + 2 * height());
    FInsideRect = QRect(QPoint(b, b), QPoint(width() - b2 - 1, height() - b2 - 1));
}

void TAnimTxt::ResetPosition()
{
    // Either start shows an empty part: 0 at the top, or 248 - 100 = 148 at the bottom.
    FCurrLine = FScrollDirection == sdDownUp ? 0 : FVRect.height() - height();
}

// The line height must be measured before CalcRects, and ResetPosition needs the result of
// CalcRects. Text, font and alignment are taken now, so later changes show when the picture is
// next built.
void TAnimTxt::BuildBitmap()
{
    const QFontMetrics metryka(font());
    FLineHi = metryka.height();
    CalcRects();
    ResetPosition();
    FMemBitmap = QPixmap(width(), FVRect.height());
    FMemBitmap.fill(FOrgColor);
    QPainter painter(&FMemBitmap);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    int wyrownanie = Qt::AlignHCenter;
    if (FJustify == jLeft)
        wyrownanie = Qt::AlignLeft;
    else if (FJustify == jRight)
        wyrownanie = Qt::AlignRight;
    const int ile = int(FLines.size());
    for (int i = 0; i < ile; ++i) {
        const QString& linia = FLines.at(FScrollDirection == sdDownUp ? i : ile - 1 - i);
        const QRect miejsce(FInsideRect.left(), height() + i * FLineHi, FInsideRect.width(), FLineHi);
        painter.drawText(miejsce, wyrownanie | Qt::AlignTop | Qt::TextSingleLine, linia);
    }
}

void TAnimTxt::TimerStep()
{
    if (FloopDelay >= 1) {
        --FloopDelay;
        if (FloopDelay == 0 && FLoopActive) {
            FLoopActive = false;
            // This has to come first, as StartAnimation does nothing while active. The handler
            // runs in between, so lines it sets appear in the next pass.
            StopAnimation();
            if (OnEndAnimation)
                OnEndAnimation(this);
            update();
            StartAnimation();
        }
        return;
    }
    const int e = FHalfEndFrame ? height() / 2 : 0;
    if (FScrollDirection == sdDownUp) {
        // With height 100, three lines of 16 and step 1 the pass ends at FCurrLine 148, just past
        // the text; with FHalfEndFrame it ends at 98, when the end of the text is at mid-height.
        if (height() + int(FLines.size()) * FLineHi - FScrollStep < e + FCurrLine)
            EndOfPass();
        else
            FCurrLine += FScrollStep;
    } else {
        if (FCurrLine < e + FScrollStep)
            EndOfPass();
        else
            FCurrLine -= FScrollStep;
    }
    update(FInsideRect);
}

void TAnimTxt::EndOfPass()
{
    if (!FLoopAnimation) {
        FTimer->stop();
        Fstoped = true;
        if (OnEndAnimation)
            OnEndAnimation(this);
        return;
    }
    FloopDelay = PauzaMiedzyPrzebiegami;
    FLoopActive = true;
}

void TAnimTxt::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (!FActive || FLines.isEmpty())
        return;
    // A finished pass starts over; a paused one goes on from where it was.
    if (Fstoped) {
        ResetPosition();
        Fstoped = false;
        FTimer->start();
    } else if (FTimer->isActive()) {
        FTimer->stop();
    } else {
        FTimer->start();
    }
}

void TAnimTxt::PaintPanel(QPainter& painter)
{
    painter.fillRect(rect(), FColor);
    QRect obszar = rect();
    if (FBorder) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(obszar.adjusted(0, 0, -1, -1));
        obszar.adjust(1, 1, -1, -1);
    }
    qDrawShadePanel(&painter, obszar, palette(), false, SzerokoscFazy);
    qDrawShadePanel(&painter, obszar.adjusted(SzerokoscFazy, SzerokoscFazy, -SzerokoscFazy, -SzerokoscFazy),
                    palette(), true, SzerokoscFazy);
}

void TAnimTxt::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (FActive && !FMemBitmap.isNull()) {
        // Picture row y appears at y - FCurrLine: a first line drawn at 100 shows at 70 when
        // FCurrLine is 30.
        painter.drawPixmap(QPoint(0, 0), FMemBitmap,
                           QRect(0, FCurrLine, FInsideRect.right() + 1, FInsideRect.bottom() + 1));
        return;
    }
    PaintPanel(painter);
}
