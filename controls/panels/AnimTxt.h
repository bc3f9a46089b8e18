/*
 * Describes a panel that scrolls lines of text, with its settings, its prepared picture and the
 * current position in it. StartAnimation turns lines, font and alignment into the picture; the
 * timer then moves the position until the pass ends.
 */
#pragma once

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

enum TScrollDirection { sdDownUp, sdUpDown };
enum TJustify { jCenter, jLeft, jRight };

// A bevelled panel whose lines of text scroll through it; the first line is always the first to appear.
class TAnimTxt : public QFrame {
    Q_OBJECT

public:
    explicit TAnimTxt(QWidget* parent = nullptr);
    ~TAnimTxt() override;

    bool Active() const { return FActive; }
    void SetActive(bool value);
    TScrollDirection ScrollDirection() const { return FScrollDirection; }
    void SetScrollDirection(TScrollDirection value) { FScrollDirection = value; }
    int ScrollStep() const { return FScrollStep; }
    void SetScrollStep(int value) { FScrollStep = value; }
    int ScrollDelay() const { return FScrollDelay; }
    void SetScrollDelay(int value);
    bool HalfEndFrame() const { return FHalfEndFrame; }
    void SetHalfEndFrame(bool value) { FHalfEndFrame = value; }
    TJustify Justify() const { return FJustify; }
    void SetJustify(TJustify value) { FJustify = value; }
    const QStringList& Lines() const { return FLines; }
    // Only stores the lines; they show from the next time the picture is built.
    void SetLines(const QStringList& value) { FLines = value; }
    bool LoopAnimation() const { return FLoopAnimation; }
    void SetLoopAnimation(bool value) { FLoopAnimation = value; }
    // Called at the end of a pass: at once without looping, after the pause with it.
    std::function<void(TAnimTxt* sender)> OnEndAnimation;

    QColor Color() const { return FColor; }
    void SetColor(const QColor& value);
    // A single-line border around the bevels.
    bool Border() const { return FBorder; }
    void SetBorder(bool value);

    void StartAnimation();
    void StopAnimation();
    // One tick of the timer.
    void TimerStep();

    int CurrLine() const { return FCurrLine; }
    int LineHi() const { return FLineHi; }
    QRect VRect() const { return FVRect; }
    QRect InsideRect() const { return FInsideRect; }
    QTimer* Timer() const { return FTimer.get(); }
    const QPixmap& MemBitmap() const { return FMemBitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void BuildBitmap();
    void CalcRects();
    void ResetPosition();
    void EndOfPass();
    void PaintPanel(QPainter& painter);

    TScrollDirection FScrollDirection = sdDownUp;
    // Pixels moved per tick.
    int FScrollStep = 1;
    int FScrollDelay = 20;
    TJustify FJustify = jCenter;
    bool FLoopAnimation = true;
    // Ticks left of the pause between passes; 0 while scrolling.
    int FloopDelay = 0;
    bool FLoopActive = false;
    bool FHalfEndFrame = false;
    // The whole picture, in its own coordinates.
    QRect FVRect;
    QRect FInsideRect;
    int FLineHi = 0;
    // The picture row shown at the top of the control.
    int FCurrLine = 0;
    bool FActive = false;
    // True after a pass without looping has ended; a click then starts over.
    bool Fstoped = false;
    QPixmap FMemBitmap;
    QStringList FLines;
    std::unique_ptr<QTimer> FTimer;
    // The colour to restore on stopping, as FColor may be shifted while active.
    QColor FOrgColor;
    QColor FColor = Qt::black;
    bool FBorder = false;
};
