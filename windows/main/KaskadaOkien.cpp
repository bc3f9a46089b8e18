#include "windows/main/KaskadaOkien.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>

namespace {

// The height of a window's caption: where its contents begin under the title bar and the frame.
int WysokoscTytulu(const QMdiSubWindow& ARamka)
{
    if (const QWidget* zawartosc = ARamka.widget(); zawartosc != nullptr && zawartosc->y() > 0)
        return zawartosc->y();
    QStyleOptionTitleBar opcje;
    opcje.initFrom(&ARamka);
    return ARamka.style()->pixelMetric(QStyle::PM_TitleBarHeight, &opcje, &ARamka);
}

} // namespace

void UlozKaskadowo(QMdiArea& AArea)
{
    QMdiSubWindow* aktywna = AArea.activeSubWindow();
    QList<QMdiSubWindow*> ramki;
    // Bottom to top as they lie now, the active one put last; windows laid down as icons stay where they are.
    for (QMdiSubWindow* ramka : AArea.subWindowList(QMdiArea::StackingOrder))
        if (ramka != aktywna && ramka->isVisible() && !ramka->isMinimized())
            ramki << ramka;
    if (aktywna != nullptr && aktywna->isVisible() && !aktywna->isMinimized())
        ramki << aktywna;
    const QSize miejsce = AArea.viewport()->size();
    QPoint polozenie(0, 0);
    for (QMdiSubWindow* ramka : ramki) {
        if (ramka->isMaximized() || ramka->isShaded())
            ramka->showNormal();
        if (polozenie.x() > miejsce.width() / 2 || polozenie.y() > miejsce.height() / 2)
            polozenie = QPoint(0, 0);
        const QSize rozmiar = ramka->size()
                                  .boundedTo(miejsce - QSize(polozenie.x(), polozenie.y()))
                                  .expandedTo(ramka->minimumSize());
        ramka->setGeometry(QRect(polozenie, rozmiar));
        ramka->raise();
        const int krok = WysokoscTytulu(*ramka);
        polozenie += QPoint(krok, krok);
    }
    if (aktywna != nullptr && ramki.contains(aktywna))
        AArea.setActiveSubWindow(aktywna);
}
