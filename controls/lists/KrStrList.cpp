/*
 * A list of text lines, with optional line numbers, and a widget that shows the end of it like a
 * running log. Adding a line calls OnChange, which the widget ties to Refresh; that works out the
 * row height and the inner rectangle and repaints. paintEvent then draws the frame and as many of
 * the last lines as fit, using the measures Refresh stored. Mouse and resize events are passed on
 * to optional callbacks.
 */
#include "controls/lists/KrStrList.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIODevice>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <cerrno>

void TStrList::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TStrList::CheckIndex(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("Indeks listy poza zakresem (%1)").arg(AIndex));
}

// With numbering on, the first line "abc" after a Clear is stored as "1: abc"; the number becomes
// part of the text, and so of saved files.
void TStrList::AddStr(const QString& AStr)
{
    QString line = AStr;
    if (FAddWithLineNumber) {
        ++FLineNumber;
        line = QString::number(FLineNumber) + QStringLiteral(": ") + AStr;
    }
    FItems.push_back(std::make_unique<TStrObj>(line));
    Changed();
}

// Replaces the last line under the current number without advancing it and without calling
// OnChange. On an empty list the index is -1 and CheckIndex throws.
void TStrList::SetLastLine(const QString& AStr)
{
    const int last = Count() - 1;
    CheckIndex(last);
    FItems[size_t(last)] = std::make_unique<TStrObj>(
        FAddWithLineNumber ? QString::number(FLineNumber) + QStringLiteral(": ") + AStr : AStr);
}

void TStrList::SetLastLineWithRefresh(const QString& AStr)
{
    SetLastLine(AStr);
    Changed();
}

QString TStrList::GetStr(int AIndex) const
{
    CheckIndex(AIndex);
    return FItems[size_t(AIndex)]->Str();
}

// Numbering starts again at 1. OnChange is not called.
void TStrList::Clear()
{
    FItems.clear();
    FLineNumber = 0;
}

// Every line ends in CR LF, the last one too: "a" and "b" give 6 bytes, and an empty list gives
// none.
QByteArray TStrList::Bytes() const
{
    QByteArray bytes;
    for (const auto& item : FItems) {
        bytes += item->Str().toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

void TStrList::SaveToStream(QIODevice& AStream) const
{
    const QByteArray bytes = Bytes();
    // Cleared first, so that an error left by some earlier call isn't reported as the cause. A
    // device that doesn't set errno supplies its own text.
    errno = 0;
    if (AStream.write(bytes) != bytes.size())
        throw EInOutError(QStringLiteral("Nie można zapisać listy: %1")
                              .arg(errno != 0 ? TWholeFile::ErrorText(errno) : AStream.errorString()));
}

void TStrList::SaveToFile(const QString& AFileName) const
{
    // Not committed, the temporary file is dropped and an older file stays as it was.
    TWholeFile file(AFileName, TWholeFile::TAccess::Usual);
    file.Write(Bytes());
    file.Commit();
}

TKrStrList::TKrStrList(QWidget* parent)
    : QWidget(parent), FLines(std::make_unique<TStrList>()), FColor(QApplication::palette().color(QPalette::Base))
{
    // The callback holds a bare pointer to the widget, which is sound because the widget owns the
    // list.
    FLines->OnChange = [this](TStrList*) { Refresh(); };
    FLines->SetAddWithLineNumber(FAddWithLineNumber);
}

TKrStrList::~TKrStrList() = default;

void TKrStrList::SetAddWithLineNumber(bool value)
{
    FAddWithLineNumber = value;
    FLines->SetAddWithLineNumber(value);
}

void TKrStrList::SetBevelInner(TBevelCut value)
{
    FBevelInner = value;
    update();
}

void TKrStrList::SetBevelOuter(TBevelCut value)
{
    FBevelOuter = value;
    update();
}

void TKrStrList::SetBevelWidth(int value)
{
    FBevelWidth = value;
    update();
}

void TKrStrList::SetBorderWidth(int value)
{
    FBorderWidth = value;
    update();
}

void TKrStrList::SetBorderStyle(TBorderStyle value)
{
    FBorderStyle = value;
    update();
}

void TKrStrList::SetColor(const QColor& value)
{
    FColor = value;
    update();
}

// Rows are spaced by the font height plus its excess over the pixel size: a height of 16 and a
// size of 13 give 19.
void TKrStrList::Refresh()
{
    const QFontMetrics metrics(font());
    const int internalLeading = std::max(0, metrics.height() - QFontInfo(font()).pixelSize());
    FLineHi = metrics.height() + internalLeading;
    int f = FBorderWidth;
    if (FBevelInner != bvNone)
        f += FBevelWidth;
    if (FBevelOuter != bvNone)
        f += FBevelWidth;
    // The extra 4 is the two-pixel edge PaintPanel draws on both sides. With a border of 2 and two
    // bevels of 1, f is 4 and g is 8, so a widget 100 wide keeps 88 for text.
    const int g = FBorderStyle != bsNone ? f + 4 : f;
    FInsideRect = QRect(QPoint(f, f), QSize(width() - g - f, height() - g - f));
    // repaint draws at once rather than through the event loop, so new lines appear even while the
    // caller is busy.
    if (isVisible())
        repaint(FInsideRect.translated(BorderEdge(), BorderEdge()));
}

namespace {

// A raised or lowered edge of the given width around rect, which then lies inside it.
void Frame3D(QPainter& canvas, QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width)
{
    // Each pass draws a one-pixel ring and shrinks rect by a pixel per side, stopping early once
    // nothing is left.
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        canvas.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
        canvas.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
        canvas.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
        canvas.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}

} // namespace

// Works from the outside in: edge, outer bevel, border, inner bevel, fill. Each Frame3D call
// shrinks the shared rect, so the order decides where each ring lies.
void TKrStrList::PaintPanel(QPainter& canvas) const
{
    const QPalette& colours = palette();
    QRect rect = this->rect();
    if (FBorderStyle != bsNone) {
        Frame3D(canvas, rect, colours.color(QPalette::Dark), colours.color(QPalette::Light), 1);
        Frame3D(canvas, rect, colours.color(QPalette::Shadow), colours.color(QPalette::Midlight), 1);
    }
    const auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        const QColor light = colours.color(QPalette::Light);
        const QColor dark = colours.color(QPalette::Dark);
        if (cut == bvLowered)
            Frame3D(canvas, rect, dark, light, FBevelWidth);
        else if (cut == bvRaised)
            Frame3D(canvas, rect, light, dark, FBevelWidth);
        else
            Frame3D(canvas, rect, FColor, FColor, FBevelWidth);
    };
    bevel(FBevelOuter);
    Frame3D(canvas, rect, FColor, FColor, FBorderWidth);
    bevel(FBevelInner);
    canvas.fillRect(rect, FColor);
}

void TKrStrList::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    PaintPanel(canvas);
    canvas.translate(BorderEdge(), BorderEdge());
    // A row height of 0 shows no lines and avoids dividing by it. With a height of 100 and rows of
    // 19, five fit; of 8 lines, those at index 3 to 7 are drawn.
    int shown = FLineHi <= 0 ? 0 : FInsideRect.height() / FLineHi;
    shown = std::min(shown, FLines->Count());
    canvas.fillRect(FInsideRect, FColor);
    canvas.setFont(font());
    canvas.setPen(palette().color(QPalette::WindowText));
    const int ascent = QFontMetrics(font()).ascent();
    const int first = FLines->Count() - shown;
    // drawText takes the baseline, not the top of the row, hence the added ascent.
    for (int k = 0; k < shown; ++k)
        canvas.drawText(FInsideRect.left() + 1, FInsideRect.top() + k * FLineHi + 1 + ascent, FLines->GetStr(first + k));
}

void TKrStrList::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void TKrStrList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (OnMouseMove)
        OnMouseMove(this, event->modifiers(), pos.x(), pos.y());
}

void TKrStrList::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
    // A click needs the left button released inside the widget, and it follows OnMouseUp.
    if (event->button() == Qt::LeftButton && rect().contains(pos) && OnClick)
        OnClick(this);
}

// Qt sends the second press of a double click here. The base method, which would pass it to
// mousePressEvent, isn't called, so OnMouseDown doesn't run for that press.
void TKrStrList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
}

void TKrStrList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize(this);
}
