/*
 * Shows a timed hint window that is either plain wrapped text or a sectioned layout chosen by a
 * marker at the start of the hint. CalcHintRect splits the text, measures each section and stores
 * the results in fields; paintEvent only reads those fields, so it needs a CalcHintRect call for
 * the same hint first. ActivateHint keeps that order by setting the geometry before showing the
 * window. Margins and gaps are added in both methods and must be changed together.
 */
#include "declarations/forms/PitHintWindow.h"

#include "foundation/toolbox/GlobalSystem.h"
#include "print/devices/ui/PodpowiedzPodgladu.h"

#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <climits>

namespace {

const QString Znacznik = QStringLiteral("[#@]");
const QString SposobWyliczenia = QStringLiteral("Sposób wyliczenia:");
// Measuring and painting share these flags; with different ones the text would wrap differently
// from the space reserved for it.
constexpr int Flagi = Qt::TextWordWrap;

// A dark line with a light one just below it looks like a groove. The pen is left light, so
// callers set the text colour again before writing.
void Wyzlobienie(QPainter& aPainter, const QPalette& aPalette, int aLeft, int aRight, int aY)
{
    aPainter.setPen(aPalette.color(QPalette::Dark));
    aPainter.drawLine(aLeft, aY, aRight, aY);
    aPainter.setPen(aPalette.color(QPalette::Light));
    aPainter.drawLine(aLeft, aY + 1, aRight, aY + 1);
}

} // namespace

TPitHintWindow::TPitHintWindow(QWidget* aParent) : QWidget(aParent, Qt::ToolTip)
{
    setPalette(QToolTip::palette());
    // The timer fires once per start and hides the window without deleting it, so it can be shown
    // again.
    fTimer.setSingleShot(true);
    connect(&fTimer, &QTimer::timeout, this, &QWidget::hide);
}

QString TPitHintWindow::GetHintStr(const QString& aOpisWzoru, const QString& aOpisWzoruRozbityNaz,
                                   const QString& aOpisWzoruRozbityKw, const QString& aOpisWyliczenia)
{
    // CalcHintRect splits at the bar character, so the descriptions must not contain one: the
    // parts after it would move one place on.
    return Znacznik + u'|' + aOpisWzoru + u'|' + aOpisWzoruRozbityNaz + u'|' + aOpisWzoruRozbityKw + u'|' +
           aOpisWyliczenia;
}

QRect TPitHintWindow::Mierz(const QString& aText, int MaxWidth, bool aBold) const
{
    // Bold text is wider and may wrap sooner, so it is measured in the same weight it is painted
    // in.
    QFont czcionka = font();
    czcionka.setBold(aBold);
    // A carriage return ends a line, as in the breakdown texts.
    return QFontMetrics(czcionka).boundingRect(QRect(0, 0, MaxWidth, INT_MAX), Flagi,
                                               QString(aText).replace(u'\r', u'\n'));
}

QRect TPitHintWindow::CalcHintRect(int MaxWidth, const QString& AHint)
{
    fHint = AHint;
    fMaxWidth = MaxWidth;
    const QStringList czesci = AHint.split(u'|');
    fMustOwnPaint = czesci.value(0) == Znacznik;
    if (!fMustOwnPaint) {
        const QRect r = Mierz(AHint, MaxWidth);
        // The margins are 4 pixels at each side and 2 above and below, as in paintEvent. A text of
        // 100 by 16 gives 108 by 20.
        return QRect(0, 0, r.width() + 8, r.height() + 4);
    }
    // A missing part reads as an empty string, and its section is then left out.
    fOpisWzoru = czesci.value(1);
    fOpisWzoruRozbityNaz = czesci.value(2);
    fOpisWzoruRozbityKw = czesci.value(3);
    fOpisWyliczenia = czesci.value(4);
    fOpisWzoruHeight = fOpisWzoru.isEmpty() ? 0 : Mierz(fOpisWzoru, MaxWidth).height();
    // The window is reused for other hints, so the sums and row heights of the last one must be
    // cleared.
    fRozbicieHeights.clear();
    fRozbicieAllHeight = 0;
    fMaxRozbicieOpisyWidth = 0;
    if (!fOpisWzoruRozbityNaz.isEmpty())
        for (const QString& linia : fOpisWzoruRozbityNaz.split(u'\r')) {
            // Each name is measured alone because a long one may wrap, which makes its row higher
            // than the others.
            const QRect r = Mierz(linia, MaxWidth);
            fRozbicieHeights.append(r.height());
            fRozbicieAllHeight += r.height();
            fMaxRozbicieOpisyWidth = std::max(fMaxRozbicieOpisyWidth, r.width());
        }
    const QRect kwoty = Mierz(fOpisWzoruRozbityKw, MaxWidth);
    fMaxRozbicieKwotyWidth = fOpisWzoruRozbityKw.isEmpty() ? 0 : kwoty.width();
    const int hK = fOpisWzoruRozbityKw.isEmpty() ? 0 : kwoty.height();
    // Makes room for the window margin when the columns are too wide. With MaxWidth 400, names 300
    // and amounts 80, 386 is below 400, so names drop to 286 and the final width is 286 + 80 + 20
    // + 14 = 400.
    if (MaxWidth - 14 < fMaxRozbicieOpisyWidth + fMaxRozbicieKwotyWidth + 20)
        fMaxRozbicieOpisyWidth -= 14;
    // Different heights mean that names and amounts do not run line for line, so the rows get
    // separating lines. One name wrapped onto two lines gives, say, 48 against 32.
    fMustBreakRozbicie = fRozbicieAllHeight != hK;
    int hW = 0;
    int wW = 0;
    if (!fOpisWyliczenia.isEmpty()) {
        fOpisWyliczeniaHeight = Mierz(SposobWyliczenia, MaxWidth, true).height() + 4;
        const QRect r = Mierz(fOpisWyliczenia, MaxWidth);
        hW = r.height();
        wW = r.width();
    }
    int szerokosc = std::max(fOpisWzoru.isEmpty() ? 0 : Mierz(fOpisWzoru, MaxWidth).width(),
                             fMaxRozbicieOpisyWidth + fMaxRozbicieKwotyWidth + 20);
    if (!fOpisWyliczenia.isEmpty())
        szerokosc = std::max(szerokosc, wW);
    // Each section adds its height and 8 pixels. A 16 pixel formula with 32 pixels of rows gives
    // 16 + 8 + 32 + 8 = 64.
    int wysokosc = fOpisWzoruHeight + 8;
    if (!fOpisWzoruRozbityNaz.isEmpty())
        wysokosc += fRozbicieAllHeight + 8;
    if (!fOpisWyliczenia.isEmpty())
        wysokosc += hW + fOpisWyliczeniaHeight + 8;
    return QRect(0, 0, szerokosc + 14, wysokosc);
}

void TPitHintWindow::ActivateHint(const QPoint& aPos, const QString& AHint, int aMs, int MaxWidth)
{
    setGeometry(CalcHintRect(MaxWidth, AHint).translated(aPos));
    show();
    // Starting a running timer restarts it, so a new hint gets its full time.
    fTimer.start(aMs);
}

void TPitHintWindow::ZainstalujDlaPodgladu()
{
    PodpowiedzPodgladu::Ustaw([](QWidget* aStrona, const QPoint& aPos, const QString& aHint) {
        // Only direct children are searched, which keeps one window for each page. A new window is
        // made a child of the page and is deleted with it.
        auto* okno = aStrona->findChild<TPitHintWindow*>(QString(), Qt::FindDirectChildrenOnly);
        if (!okno)
            okno = new TPitHintWindow(aStrona);
        // The length counts the whole hint, marker and bars included: 100 characters give 14
        // seconds.
        okno->ActivateHint(aPos, aHint, CzasZwyklejPodpowiedzi(aHint));
    });
}

void TPitHintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& paleta = palette();
    painter.fillRect(rect(), paleta.color(QPalette::ToolTipBase));
    painter.setPen(paleta.color(QPalette::ToolTipText));
    if (!fMustOwnPaint) {
        painter.drawText(rect().adjusted(4, 2, -4, -2), Flagi, fHint);
        return;
    }
    const QColor okno = paleta.color(QPalette::Window);
    QRect t = rect().adjusted(4, 4, 0, 0);
    painter.drawText(QRect(t.left(), t.top(), fMaxWidth, fOpisWzoruHeight), Flagi, fOpisWzoru);
    // The position where the computation section starts if there is no breakdown; otherwise it is
    // moved below the panel.
    int dalej = t.top() + fOpisWzoruHeight + 4;
    if (!fOpisWzoruRozbityNaz.isEmpty()) {
        t.setTop(t.top() + fOpisWzoruHeight + 4);
        const QRect panel(0, t.top(), width(), fRozbicieAllHeight + 8);
        painter.fillRect(panel, Global::DarkenColor(okno, 12));
        Wyzlobienie(painter, paleta, panel.left(), panel.right(), panel.top());
        const QStringList nazwy = fOpisWzoruRozbityNaz.split(u'\r');
        const QStringList kwoty = fOpisWzoruRozbityKw.split(u'\r');
        int y = panel.top() + 4;
        // The names set the number of rows. A row without an amount gets an empty text, and
        // surplus amounts are not drawn.
        for (int i = 0; i < fRozbicieHeights.size(); ++i) {
            if (i > 0 && fMustBreakRozbicie) {
                painter.setPen(Global::DarkenColor(okno, 55));
                painter.drawLine(panel.left() + 4, y, panel.right() - 4, y);
            }
            painter.setPen(paleta.color(QPalette::ToolTipText));
            painter.drawText(QRect(t.left(), y, fMaxRozbicieOpisyWidth, fRozbicieHeights[i]), Flagi, nazwy.value(i));
            painter.drawText(
                QRect(t.left() + fMaxRozbicieOpisyWidth + 20, y, fMaxRozbicieKwotyWidth, fRozbicieHeights[i]),
                Flagi | Qt::AlignRight, kwoty.value(i));
            y += fRozbicieHeights[i];
        }
        // This is the lower edge of the panel. With a 16 pixel formula and 32 pixels of rows, the
        // panel starts at 24, y ends at 60 and this gives 64.
        dalej = y + 4;
    }
    if (fOpisWyliczenia.isEmpty())
        return;
    // The groove separates the computation from what stands above it, so it is left out when the
    // computation is alone.
    if (!fOpisWzoruRozbityNaz.isEmpty() || !fOpisWzoru.isEmpty()) {
        Wyzlobienie(painter, paleta, 0, width(), dalej);
        dalej += 4;
    }
    painter.setPen(paleta.color(QPalette::ToolTipText));
    QFont pogrubiona = font();
    pogrubiona.setBold(true);
    painter.setFont(pogrubiona);
    painter.drawText(QRect(t.left(), dalej, fMaxWidth, fOpisWyliczeniaHeight), Flagi, SposobWyliczenia);
    painter.setFont(font());
    // The full window height is more than the text needs; whatever lies past the window edge is
    // clipped.
    painter.drawText(QRect(t.left(), dalej + fOpisWyliczeniaHeight, fMaxWidth, height()), Flagi, fOpisWyliczenia);
}
