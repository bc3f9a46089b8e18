#include "print/devices/ui/EkranForm.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

// Moving page by page through a 2,000-page printout in the preview at zoom 100: the time of one page step
// with the repaint of the visible pages, and the number of page panels, which stays bounded.

namespace {

constexpr int Strony = 2000;

void KrokStrony(benchmark::State& state)
{
    TEkranForm okno;
    int64_t rysowane = 0;
    okno.SetonPaintDruk([&rysowane](int aNrStr, int, QPainter* aCanvas) {
        ++rysowane;
        for (int wiersz = 0; wiersz < 40; ++wiersz)
            aCanvas->drawText(20, 20 + wiersz * 25, QStringLiteral("Strona %1, wiersz %2 – pozycja wydruku").arg(aNrStr).arg(wiersz));
    });
    okno.SetIloscStron(Strony, 1, 1, 1);
    size_t panele = 0;
    QTimer::singleShot(0, &okno, [&] {
        okno.resize(1000, 800);
        QCoreApplication::processEvents();
        QAction* nastepna = okno.Akcja(QStringLiteral("A_PageDown"));
        QAction* pierwsza = okno.Akcja(QStringLiteral("A_PageFirst"));
        for (auto _ : state) {
            if (nastepna->isEnabled())
                nastepna->trigger();
            else
                pierwsza->trigger();
            for (TPanelKartka* panel : okno.Panele())
                if (panel->NrStrony() > 0)
                    panel->PaintBox()->repaint();
            panele = std::max(panele, okno.Panele().size());
        }
        okno.close();
    });
    okno.PokaZEkran();
    state.counters["panele"] = double(panele);
    state.counters["strona"] = double(okno.AktStr());
    state.counters["rysowane_strony"] = benchmark::Counter(double(rysowane), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(KrokStrony)->Name("TEkranForm/krok_strony_2000")->Unit(benchmark::kMillisecond)->MinTime(2.0);
