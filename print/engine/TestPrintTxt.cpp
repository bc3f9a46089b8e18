/*
 * Builds a one-off printout for checking by eye whether a text printer obeys its control codes.
 * DefinePrint switches the parameters to text printing and adds the lines from top to bottom, and
 * the printed sentences themselves say how they should look.
 */
#include "print/engine/TestPrintTxt.h"

#include "foundation/toolbox/GlobalText.h"
#include "print/engine/objects/PrintMultiTextObject.h"
#include "print/engine/objects/PrintTextObject.h"

#include <array>

namespace {

struct TTestDensityLine {
    const char16_t* Label;
    int32_t Width;  // characters in 6 inches at the density
    int32_t Size;   // the size the text printer maps to the density
};

// The width is six times the density, for example 17 × 6 = 102 characters, so the lines differ in
// character count but should come out equally long on paper.
constexpr std::array<TTestDensityLine, 5> TestDensityLines{{
    {u"CPI10 ", 60, 12},
    {u"CPI12 ", 72, 11},
    {u"CPI15 ", 90, 9},
    {u"CPI17 ", 102, 8},
    {u"CPI20 ", 120, 6},
}};

// The same size as the CPI10 entry, so the explanatory lines are printed at that density.
constexpr int32_t TestSize = 12;

} // namespace

TTestPrintTxt::TTestPrintTxt(QObject* aOwner)
    : TPrintManager(aOwner, 0, QStringLiteral("Test kodów tekstowych drukarki"), QString())
{
}

void TTestPrintTxt::DefinePrint()
{
    Params()->SetPrintType(ptText);
    const auto text = [this](const QString& aText, int32_t aSize, TPrintAlign aAlign) {
        AddObjectTop(new TPrintTextObject(aText, aSize, false, aAlign), false);
    };
    const auto separator = [this] { AddObjectTop(new TPrintObjectSepare(1, 7), false); };

    text(QStringLiteral("Wydruk testowy kodów drukarki"), TestSize, paCenter);
    text(QStringLiteral("Tytuł powinien być na środku strony"), TestSize, paCenter);
    separator();
    text(QStringLiteral("Test zagęszczczeń. Poniższe linie powinny mieć długość około 15,24 cm (6 cali)"), TestSize,
         paLeft);
    // A density the printer ignores shows up as a line that is not 6 inches long: 102 characters
    // left at 10 per inch would take 10.2 inches.
    for (const TTestDensityLine& line : TestDensityLines)
        text(Global::Txt(QString::fromUtf16(line.Label), line.Width, u'L', u'-'), line.Size, paLeft);
    separator();
    // The tags cover the middle of the sentence, so one line shows the style being switched on and
    // off again.
    AddObjectTop(TPrintMultiTextObject::CreateHtml(
                     QStringLiteral("Test wytłuszczania: <B>To powinno być wytłuszczone</B> To nie powinno być "
                                    "wytłuszczone"),
                     TestSize, paLeft),
                 false);
    AddObjectTop(TPrintMultiTextObject::CreateHtml(
                     QStringLiteral("Test pochylania: <I>To powinno być pochylone</I> To nie powinno być pochylone"),
                     TestSize, paLeft),
                 false);
    separator();
    // The nine Polish letters with diacritics in both cases, which show whether the printer's
    // character set matches the one sent.
    text(QStringLiteral("Polskie litery: ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"), TestSize, paLeft);
    separator();
}
