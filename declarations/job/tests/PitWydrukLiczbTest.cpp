/*
 * Prints one-area forms to PDF through the form's own print action and checks the text read back
 * from the file. A test hands Drukuj a lambda that adds values and fields. Drukuj builds the form
 * around it, prints into a temporary folder, runs qpdf and pdftotext on the result and returns the
 * lines, any refusal message and the number of PDF files. The tests then look for the expected
 * phrase or for the refusal. Both command line tools must be runnable, or the checks on a printed
 * file fail.
 */
#include "declarations/forms/PitCurrFields.h"
#include "declarations/forms/PitSquareFields.h"
#include "declarations/forms/PitValues.h"
#include "declarations/job/PMPit.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/FormatSettings.h"
#include "print/devices/canvas/CanvasFactory.h"
#include "print/devices/tests/PdfTestTools.h"
#include "print/engine/tests/FakeCanvas.h"
#include "testing/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

using pdftest::RunTool;

namespace {

// A one-page form whose only area gets its fields from the test, printed through the form's own print action.
class TFormularzPol : public TPMPit {
public:
    using TBudowa = std::function<void(TPitArea&, TPitList&)>;

    explicit TFormularzPol(TBudowa aBudowa)
        : TPMPit(nullptr, 5001, QStringLiteral("PIT-POLA"), QString()), fBudowa(std::move(aBudowa))
    {
        SetNoProgress(true);
        PagesCount = 1;
    }
    void DefineObjects() override
    {
        TPMPit::DefineObjects();
        auto* obszar = new TPitArea(QStringLiteral("A."), Currency(6), Currency(180), QStringLiteral("KWOTY"),
                                    asTopAndBottom, -1, 10);
        // The line has to exist before the callback runs, because the tests place their fields on
        // it through LastLine().
        obszar->AddLine(Currency(14));
        fBudowa(*obszar, *PitList);
        AddObjectTop(obszar, false);
    }

private:
    // The form's own copy of the callback. What a lambda captured by reference must outlive the
    // form, since DefineObjects uses it after construction.
    TBudowa fBudowa;
};

// The form printed to a PDF file: the words pdftotext reads back, or the message of a refusal (no file then).
struct TWydruk {
    // Whole lines despite the name: blanks trimmed and runs of whitespace reduced to one space.
    // Stays empty unless exactly one PDF was found.
    QStringList Slowa;
    // The tests take an empty string as a successful printout.
    QString Blad;
    int Pliki = 0;
};

TWydruk Drukuj(const TFormularzPol::TBudowa& aBudowa)
{
    TFormatSettingsGuard format;
    // The expected figures, such as "1 234,56", depend on the Polish separators, whatever the
    // machine's own locale is.
    printtest::PinLocale(printtest::PolishLocale);
    TCanvasFactory::Zainstaluj();
    // Unhooks the factory on every way out. Locals are destroyed in reverse order, so the form is
    // gone before the hook is cleared.
    TFinally odlacz([] { PrintCanvasFactoryHook = nullptr; });
    vhtest::TempDir katalog;
    TFormularzPol form(aBudowa);
    form.Execute(true);
    form.Params()->SetPrintType(ptPDFFile);
    form.Params()->SetDirectoryName(katalog.Path());
    TWydruk wynik;
    try {
        form.DoPrintAction(paPrintWrite);
    } catch (const Exception& e) {
        wynik.Blad = e.Message();
    }
    // Counted after a refusal too, so that a test can prove no file was left behind.
    const QStringList pliki = QDir(katalog.Path()).entryList({QStringLiteral("*.pdf")});
    wynik.Pliki = int(pliki.size());
    if (pliki.size() == 1) {
        const QString pdf = QDir(katalog.Path()).filePath(pliki[0]);
        // EXPECT rather than ASSERT: gtest's fatal checks return without a value and so cannot be
        // used in a function that returns one.
        EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).ExitCode, 0);
        // Lines as pdftotext sees them; the thousands separator is a space, so figures are compared as lines.
        const QString tekst =
            RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).Out;
        // The -layout option pads with blanks to keep positions. simplified() reduces those, and
        // any no-break spaces, to single spaces, which makes the comparison independent of where
        // the field stands.
        for (const QString& linia : tekst.split(u'\n'))
            wynik.Slowa << linia.simplified();
    }
    return wynik;
}

TPitValueCurr* Kwota(TPitList& aLista, int32_t aNr, Currency aWartosc)
{
    TPitValueCurr* kwota = aLista.AddCurr(aNr);
    kwota->SetValue(aWartosc);
    return kwota;
}

// Padding both the line and the phrase with spaces ties the match to word boundaries: "1 234,56"
// is found in "20. 1 234,56" but not in "11 234,56".
bool MaLinieZ(const QStringList& aLinie, const QString& aFraza)
{
    for (const QString& linia : aLinie)
        if ((u' ' + linia + u' ').contains(u' ' + aFraza + u' '))
            return true;
    return false;
}

struct TPoleKwoty {
    const char* nazwa;
    double mm;
    Currency wartosc;
    // nullptr selects the plain currency field, other values the field with an affix.
    const char* affix;
    const char* tekst;
};

class PitKwotaSzerszaOdPola : public ::testing::TestWithParam<TPoleKwoty> {};

// Amounts against field widths: 14 characters in 22 mm, 16 plus an affix in 30 mm, 23 with the
// minus sign in 30 mm, and as a control 8 characters in 45 mm.
const TPoleKwoty PolaKwot[] = {
    {"Waskie", 22, Currency::FromDecimalText(QStringLiteral("123456789.12")), nullptr, "123 456 789,12"},
    {"ZAfiksem", 30, Currency::FromDecimalText(QStringLiteral("1234567890.5")), "zł", "1 234 567 890,50"},
    {"Najszersza", 30, Currency::FromDecimalText(QStringLiteral("-922337203685477.58")), nullptr,
     "-922 337 203 685 477,58"},
    {"Mieszczaca", 45, Currency::FromDecimalText(QStringLiteral("1234.56")), nullptr, "1 234,56"},
};

} // namespace

// An amount wider than its field prints whole, in a smaller size, never cut to another figure.
TEST_P(PitKwotaSzerszaOdPola, PrintsTheWholeFigure)
{
    const TPoleKwoty& p = GetParam();
    const TWydruk wydruk = Drukuj([&p](TPitArea& aObszar, TPitList& aLista) {
        TPitValueCurr* kwota = Kwota(aLista, 20, p.wartosc);
        if (p.affix)
            aObszar.LastLine()->Add(new TPitFieldCurrAffix(kwota, QStringLiteral("20."), QStringLiteral("Przychod"),
                                                           Currency::FromDouble(p.mm), Currency(14),
                                                           QString::fromUtf8(p.affix), Currency(6), afxPost));
        else
            aObszar.LastLine()->Add(new TPitFieldCurr(kwota, QStringLiteral("20."), QStringLiteral("Przychod"),
                                                      Currency::FromDouble(p.mm), Currency(14)));
    });
    // Stops the test here, as after a refusal there are no lines to search.
    ASSERT_TRUE(wydruk.Blad.isEmpty()) << wydruk.Blad.toStdString();
    // Only the text is compared. The affix is not part of the expected phrase, and the size of the
    // print is not measured.
    EXPECT_TRUE(MaLinieZ(wydruk.Slowa, QString::fromUtf8(p.tekst)))
        << p.tekst << "\n" << wydruk.Slowa.join(u'\n').toStdString();
}

// The row's name becomes part of the test name, so it must be unique and made of ASCII letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pola, PitKwotaSzerszaOdPola, ::testing::ValuesIn(PolaKwot),
                         [](const auto& info) { return std::string(info.param.nazwa); });

namespace {

struct TKratki {
    const char* nazwa;
    Currency wartosc;
    const char* tekst; // the digits as pdftotext reads them, or nullptr for a refused printout
};

class PitKwotaWKratkach : public ::testing::TestWithParam<TKratki> {};

// All rows meet six squares. 123456 fills them exactly, 1234567 has one digit too many, and the
// minus sign makes -123456 seven characters. 12345.6 is refused although its whole part has only
// five digits.
const TKratki Kratki[] = {
    {"Mieszczaca", Currency(123456), "1 2 3 4 5 6"},
    {"Siedem", Currency(1234567), nullptr},
    {"Ujemna", Currency(-123456), nullptr},
    {"Ulamek", Currency::FromDecimalText(QStringLiteral("12345.6")), nullptr},
};

} // namespace

// An amount of more characters than its squares is refused naming the field; one that fits prints whole.
TEST_P(PitKwotaWKratkach, PrintsWholeOrRefusesNamingTheField)
{
    const TKratki& p = GetParam();
    const TWydruk wydruk = Drukuj([&p](TPitArea& aObszar, TPitList& aLista) {
        aObszar.LastLine()->Add(TPitFieldCurrSquare::CreateInt(Kwota(aLista, 22, p.wartosc), QStringLiteral("22."),
                                                               QStringLiteral("Skladka"), Currency(45), Currency(14),
                                                               6));
    });
    if (p.tekst) {
        ASSERT_TRUE(wydruk.Blad.isEmpty()) << wydruk.Blad.toStdString();
        // Each digit stands in its own square, so pdftotext gives them back with gaps between.
        EXPECT_TRUE(MaLinieZ(wydruk.Slowa, QString::fromUtf8(p.tekst)))
            << p.tekst << "\n" << wydruk.Slowa.join(u'\n').toStdString();
        return;
    }
    // The message has to carry the field's number as given to CreateInt, dot included, and the
    // number of squares.
    EXPECT_TRUE(wydruk.Blad.contains(QStringLiteral("w polu 22."))) << wydruk.Blad.toStdString();
    EXPECT_TRUE(wydruk.Blad.contains(QStringLiteral("6 kratek"))) << wydruk.Blad.toStdString();
    EXPECT_EQ(wydruk.Pliki, 0) << "a refused printout leaves no file";
}

INSTANTIATE_TEST_SUITE_P(Pola, PitKwotaWKratkach, ::testing::ValuesIn(Kratki),
                         [](const auto& info) { return std::string(info.param.nazwa); });

// Lines typed into a text area stay lines on paper, whichever line end the memo gave them.
TEST(PitPoleTekstowe, TypedLinesPrintAsLines)
{
    // The text is the same in each pass; only the line end between the two parts differs.
    for (const char* koniec : {"\n", "\r\n", "\r"}) {
        const QString tekst =
            QStringLiteral("Pierwsza linia") + QString::fromLatin1(koniec) + QStringLiteral("Druga linia");
        const TWydruk wydruk = Drukuj([&tekst](TPitArea& aObszar, TPitList& aLista) {
            TPitValueMultilineText* memo = aLista.AddMultilineText(25);
            memo->SetText(tekst);
            aObszar.LastLine()->Add(new TPitFieldTextArea(memo, QStringLiteral("25."), QStringLiteral("Uwagi"),
                                                          Currency(120), Currency(14)));
        });
        ASSERT_TRUE(wydruk.Blad.isEmpty()) << wydruk.Blad.toStdString();
        // contains() on a string list compares whole elements, so two parts run together on one
        // line would fail. The line end is shown in hex on failure, "0d0a" for CR LF, as it would
        // be invisible otherwise.
        EXPECT_TRUE(wydruk.Slowa.contains(QStringLiteral("Pierwsza linia")))
            << QString(koniec).toUtf8().toHex().toStdString() << "\n" << wydruk.Slowa.join(u'\n').toStdString();
        EXPECT_TRUE(wydruk.Slowa.contains(QStringLiteral("Druga linia")))
            << QString(koniec).toUtf8().toHex().toStdString() << "\n" << wydruk.Slowa.join(u'\n').toStdString();
    }
}
