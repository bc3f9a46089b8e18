/*
 * Measures how fast TTextObject breaks a long text into lines on a canvas made for tests. The text
 * and the canvas are made once before the timed loop, so their cost is not counted.
 */
#include "print/engine/objects/TextObject.h"
#include "print/engine/tests/FakeCanvas.h"

#include <benchmark/benchmark.h>

namespace {

// About 1 MB of Polish prose with paragraph indents and hard line ends.
QString MegabyteOfText()
{
    const QString paragraph = QStringLiteral(
        "\tPrzyszłość należy do tych, którzy wierzą w piękno swoich marzeń. Idę w las, a za mną "
        "szczęśliwe dzieci z nauczycielką; rzeczywistość okazała się znacznie ciekawsza niż przypuszczano.\r");
    QString text;
    text.reserve(1 << 20);
    // The limit counts characters, 1,048,576 of them, and the last paragraph is added whole, so
    // the text ends slightly above it.
    while (text.size() < (1 << 20))
        text += paragraph;
    return text;
}

void BreakMegabyte(benchmark::State& state)
{
    const QString text = MegabyteOfText();
    printtest::TFixedBuforCanvas canvas;
    int32_t lines = 0;
    for (auto _ : state) {
        // A new object per pass, so no pass can reuse lines broken by the one before.
        TTextObject object;
        object.SetText(text);
        object.BreakTextToLine(&canvas, Currency(180), Currency());
        lines = object.LineCount();
        benchmark::DoNotOptimize(object.BreakedText().data());
    }
    state.counters["lines"] = lines;
    // A QChar takes two bytes, so a pass counts as a little over 2 MiB.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * int64_t(sizeof(QChar)));
}

BENCHMARK(BreakMegabyte)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
