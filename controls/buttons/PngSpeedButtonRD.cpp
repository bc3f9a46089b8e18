/*
 * Draws an icon button with a caption below the picture and an optional arrow strip on the right
 * that opens a menu. The mouse handlers split the button in two: a hit outside the strip is an
 * ordinary click, a release inside it opens the menu. For the caption, the text is fitted word by
 * word, a rectangle is derived from the font height, and the text is broken into lines for that
 * rectangle. The paint handler works in layers, from background and fill under the mouse through
 * arrow, picture and caption to the colour bar, and the OnPaint callback comes last.
 */
#include "controls/buttons/PngSpeedButtonRD.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <algorithm>

namespace {

// The width of the arrow strip in pixels and the side of the arrow's square. The hit test and the
// painting share it, so the drawn arrow and the part that reacts stay together.
const int SzerokoscStrzalki = 12;

void ZaokraglonyProstokat(QPainter& painter, const QRect& rect, const QColor& color)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), 2.5, 2.5);
    painter.fillPath(path, color);
}

} // namespace

TPngSpeedButtonRD::TPngSpeedButtonRD(QWidget* parent)
    : TvhPngSpeedButton(parent), FArrowPopupMenu(std::make_unique<QMenu>())
{
    // The signal comes before the menu appears, so the callback can still fill it. The action name
    // is read at each opening and is empty when the button has no default action.
    connect(FArrowPopupMenu.get(), &QMenu::aboutToShow, this, [this] {
        if (FOnPopupProc)
            FOnPopupProc(ActionName(), FArrowPopupMenu.get());
    });
    // The arrow is drawn sunken while the menu is visible, so closing the menu needs a repaint.
    connect(FArrowPopupMenu.get(), &QMenu::aboutToHide, this, qOverload<>(&QWidget::update));
    SetLayout(blGlyphTop);
    // The default is read once, here; changing it later affects only buttons created afterwards.
    SetWin10Look(DefaultWin10Look);
}

TPngSpeedButtonRD::~TPngSpeedButtonRD() = default;

void TPngSpeedButtonRD::SetThemaDisabled(bool value)
{
    // The switch is shared by all buttons of the kind, but only this one is asked to repaint; the
    // others follow it at their next painting.
    PngSpeedButtonRD::ThemaDisabled = value;
    update();
}

void TPngSpeedButtonRD::SetDrawBar(bool value)
{
    FDrawBar = value;
    update();
}

void TPngSpeedButtonRD::SetBarColor(const QColor& value)
{
    FBarColor = value;
    update();
}

void TPngSpeedButtonRD::SetIconsInOneLine(bool value)
{
    FIconsInOneLine = value;
    update();
}

void TPngSpeedButtonRD::SetWin10Look(bool value)
{
    // This overwrites whatever SetDrawBar and SetIconsInOneLine set before, so a caller wanting a
    // different mix must call those two afterwards.
    fWin10Look = value;
    FIconsInOneLine = value;
    FDrawBar = value;
    update();
}

QString TPngSpeedButtonRD::ActionName() const
{
    return defaultAction() != nullptr ? defaultAction()->objectName() : QString();
}

bool TPngSpeedButtonRD::InArrowPart(const QPoint& pos) const
{
    // On a button 60 pixels wide the strip starts at x = 60 - 12 = 48.
    return pos.x() >= width() - SzerokoscStrzalki;
}

bool TPngSpeedButtonRD::hitButton(const QPoint& pos) const
{
    if (FIsArrowButton && InArrowPart(pos))
        return false;
    return TvhPngSpeedButton::hitButton(pos);
}

void TPngSpeedButtonRD::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the place of the release counts, so a press begun on the main part and let go over the
    // arrow opens the menu too.
    const bool strzalka = FIsArrowButton && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
                          && InArrowPart(event->position().toPoint());
    // The base class finishes the release first, so its pressed state is dealt with before the
    // menu opens.
    TvhPngSpeedButton::mouseReleaseEvent(event);
    if (strzalka)
        PopupArrowMenu();
}

void TPngSpeedButtonRD::PopupArrowMenu()
{
    // popup returns at once instead of waiting for a choice, so the repaint that follows already
    // finds the menu open.
    FArrowPopupMenu->popup(mapToGlobal(QPoint(0, height())));
    update();
}

QString TPngSpeedButtonRD::FitWord(const QString& word, int A) const
{
    const QFontMetrics metryka = fontMetrics();
    if (A >= metryka.horizontalAdvance(word) + 4)
        return word;
    QString slowo = word;
    // The test measures the spaced dots, which are wider than the "..." appended below, so the
    // result keeps some slack. If not even one letter fits, the word becomes just "...".
    while (!slowo.isEmpty() && metryka.horizontalAdvance(slowo + QStringLiteral(". . .")) > A - 4)
        slowo.chop(1);
    return slowo + QStringLiteral("...");
}

QString TPngSpeedButtonRD::FixedCaption()
{
    // The words are fitted again only when the caption differs from the one fitted last; otherwise
    // the stored result is returned.
    if (FXCaption != FXTestedCaption) {
        FXTestedCaption = FXCaption;
        QStringList slowa;
        for (const QString& slowo : FXCaption.split(u' '))
            slowa << FitWord(slowo, width() - 4);
        QString wynik = slowa.join(u' ');
        while (wynik.endsWith(u' '))
            wynik.chop(1);
        FXFixedCaption = wynik;
    }
    return FXFixedCaption;
}

QRect TPngSpeedButtonRD::CaptionRect()
{
    const QString napis = FixedCaption();
    const int wysokoscLinii = fontMetrics().height();
    // Room for two lines is reserved at the bottom, 8 pixels higher in the Windows-10 look. With a
    // height of 80 and lines of 15, the top is 80 - 6 - 30 = 44 and the last row 75, which makes
    // 32 rows.
    int gora = height() - 6 - 2 * wysokoscLinii - (fWin10Look ? 8 : 0);
    int dol = height() - 4;
    // A short caption gets a one-line rectangle moved up by half a line: in the same example top
    // 52 and last row 68. The one-line icon mode keeps the two-line rectangle, so captions of
    // neighbouring buttons share the same place.
    if (!FIconsInOneLine && fontMetrics().horizontalAdvance(napis) < width() - 5) {
        gora = height() - 6 - wysokoscLinii - (fWin10Look ? 8 : 0) - wysokoscLinii / 2;
        dol -= wysokoscLinii / 2;
    }
    // QRect counts both corner points as inside, hence the extra 1 taken from the right and
    // bottom.
    return QRect(QPoint(2, gora), QPoint(width() - 4 - 1, dol - 1));
}

QStringList TPngSpeedButtonRD::CaptionLines(const QRect& rect)
{
    const QString napis = FixedCaption();
    const QFontMetrics metryka = fontMetrics();
    // A caption as narrow as the rectangle stays on one line, whatever fractions the line breaking adds.
    if (metryka.horizontalAdvance(napis) <= rect.width())
        return {napis};
    // A rectangle 32 high with lines of 15 holds two. At least one line is allowed, so the index
    // of the last line never turns negative.
    const int mieszczace = std::max(1, rect.height() / metryka.height());
    QTextLayout uklad(napis, font());
    QTextOption opcje(Qt::AlignHCenter);
    opcje.setWrapMode(QTextOption::WordWrap);
    uklad.setTextOption(opcje);
    QStringList linie;
    uklad.beginLayout();
    for (QTextLine linia = uklad.createLine(); linia.isValid(); linia = uklad.createLine()) {
        // The width must be set before the start and length of the line are read, because it is
        // what breaks the text.
        linia.setLineWidth(rect.width());
        // The last line allowed takes all the remaining text, not just its own part, so that
        // eliding shows that words were dropped.
        if (linie.size() == mieszczace - 1) {
            linie << metryka.elidedText(napis.mid(linia.textStart()).trimmed(), Qt::ElideRight, rect.width());
            break;
        }
        linie << napis.mid(linia.textStart(), linia.textLength()).trimmed();
    }
    uklad.endLayout();
    return linie;
}

void TPngSpeedButtonRD::DrawCaption(QPainter& painter, const QRect& rect)
{
    const QStringList linie = CaptionLines(rect);
    const int wysokoscLinii = fontMetrics().height();
    const int wysokosc = int(linie.size()) * wysokoscLinii;
    // The block of lines is centred vertically: one line of 15 in a rectangle of 32 starts 8
    // pixels down. A block that is too tall starts at the top.
    int gora = rect.top() + (wysokosc < rect.height() ? (rect.height() - wysokosc) / 2 : 0);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.setFont(font());
    for (const QString& linia : linie) {
        painter.drawText(QRect(rect.left(), gora, rect.width(), wysokoscLinii), Qt::AlignHCenter | Qt::TextSingleLine,
                         linia);
        gora += wysokoscLinii;
    }
}

void TPngSpeedButtonRD::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect klient = rect();
    const QPoint mysz = mapFromGlobal(QCursor::pos());
    // With the pointer over the arrow strip the main part is not drawn as pressed.
    const bool wcisniety = Pressed() && !(FIsArrowButton && underMouse() && InArrowPart(mysz));
    if (!text().isEmpty())
        FXCaption = text();
    const bool bezMotywu = ThemaDisabled();
    const QColor kolorRodzica = parentWidget() != nullptr ? parentWidget()->palette().color(QPalette::Window)
                                                          : palette().color(QPalette::Window);
    QRect tresc = klient;
    if (!wcisniety) {
        if (!PngSpeedButtonRD::PngNoBackground) {
            if (bezMotywu) {
                // Each rounded rectangle covers most of the one before. The button colour lies one
                // pixel inside the grey, which leaves a grey frame one pixel wide.
                ZaokraglonyProstokat(painter, QRect(0, 1, klient.width() + 1, klient.height()), kolorRodzica);
                ZaokraglonyProstokat(painter, QRect(0, 1, klient.width(), klient.height() - 1),
                                     QColor(0xA0, 0xA0, 0xA0));
                ZaokraglonyProstokat(painter, QRect(1, 2, klient.width() - 2, klient.height() - 3),
                                     palette().color(QPalette::Button));
            } else {
                QStyleOptionButton opcje;
                opcje.initFrom(this);
                opcje.rect = klient;
                style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &opcje, &painter, this);
                // The theme's content area replaces the whole client area, so the arrow placed
                // from it keeps clear of the theme's frame.
                tresc = style()->subElementRect(QStyle::SE_PushButtonContents, &opcje, this);
            }
        }
        // This fill lies over the background just drawn. Away from the mouse it paints the inside
        // in the parent's colour, so only the edge of the panel still shows.
        if (!PngSpeedButtonRD::PngNoHotFill) {
            const int t = bezMotywu ? 1 : 0;
            const QRect wewnatrz(QPoint(1, 2), QPoint(klient.width() - t - 1, klient.height() - 2));
            if (!underMouse())
                painter.fillRect(wewnatrz, kolorRodzica);
            else if (fWin10Look)
                painter.fillRect(klient, QColor(0xDB, 0xDB, 0xDB));
            else
                painter.fillRect(wewnatrz.adjusted(0, 0, PngSpeedButtonRD::PngNoBackground ? 1 : 0, 0),
                                 QColor(0xD7, 0xE4, 0xF2));
        }
    } else if (fWin10Look) {
        painter.fillRect(klient.adjusted(-1, -1, 1, 1), QColor(0xCC, 0xCC, 0xCC));
    } else {
        QStyleOptionButton opcje;
        opcje.initFrom(this);
        opcje.rect = klient;
        opcje.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &opcje, &painter, this);
    }
    // Arrow and caption belong to the picture: without an image neither is drawn.
    if (!PngImage().isNull()) {
        if (FIsArrowButton) {
            tresc.setRight(tresc.right() - SzerokoscStrzalki);
            QStyleOption strzalka;
            strzalka.initFrom(this);
            const int gora = tresc.top() + (tresc.height() - SzerokoscStrzalki) / 2 - (fWin10Look ? 6 : 0);
            strzalka.rect = QRect(tresc.right() + 1, gora, SzerokoscStrzalki, SzerokoscStrzalki);
            if (underMouse())
                strzalka.state |= QStyle::State_MouseOver;
            if (FArrowPopupMenu->isVisible())
                strzalka.state |= QStyle::State_Sunken;
            style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &strzalka, &painter, this);
        }
        const QRect napis = CaptionRect();
        const QPixmap obraz = CurrentPngImage();
        const QStringList linie = CaptionLines(napis);
        int szerokosc = 0;
        for (const QString& linia : linie)
            szerokosc = std::max(szerokosc, fontMetrics().horizontalAdvance(linia));
        // The caption's real size, its widest line by its number of lines, only helps to place the
        // picture; the text itself goes into CaptionRect.
        const QSize potrzebny(szerokosc, int(linie.size()) * fontMetrics().height());
        const TLayoutPlaces miejsca = CalcLayout(obraz.size(), FixedCaption().isEmpty() ? QSize() : potrzebny);
        painter.drawPixmap(miejsca.GlyphRect.topLeft(), obraz);
        DrawCaption(painter, napis);
    }
    // The bar is two pixels high, since both corner rows count, and it needs a default action as
    // well as the switch.
    if (defaultAction() != nullptr && FDrawBar)
        painter.fillRect(QRect(QPoint(2, height() - 6), QPoint(width() - 4, height() - 5)), FBarColor);
    if (OnPaint)
        OnPaint(this, painter);
}
