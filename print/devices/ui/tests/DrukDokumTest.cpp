/*
 * Checks documents that draw their pages through a callback, on several outputs: an image, the
 * preview window, a mailed PDF and a real print queue. The image tests count dark pixels and turn
 * them into millimetres with the preview's scale. The preview tests schedule their steps first,
 * because showing the preview blocks until the window is closed. The PDF and print tests read the
 * produced text back and compare it with what the callback wrote.
 */
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/DrukDokum.h"
#include "print/devices/ui/EkranForm.h"
#include "print/devices/tests/PdfTestTools.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QScrollBar>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <cmath>

#include <gtest/gtest.h>

namespace drukdokumtest {

using pdftest::RunTool;

// Shortens lengths in millimetres for the calls and comparisons below.
TPrintLength Mm(double v) { return TPrintLength::FromDouble(v); }

// The margins of 15 and 20 are also what the pixel tests below count from when they look for text
// on the page.
TEST(DrukDokum, UstawieniaPoczatkowe)
{
    TAllPrinter drukarka;
    TDrukDokum d(&drukarka);
    EXPECT_EQ(d.Tytulwydruku, QStringLiteral("Bez tytułu"));
    EXPECT_EQ(d.MargL(), Mm(15));
    EXPECT_EQ(d.MargP(), Mm(15));
    EXPECT_EQ(d.MargG(), Mm(20));
    EXPECT_EQ(d.MargD(), Mm(20));
    EXPECT_EQ(d.IloscStron, 1);
    EXPECT_EQ(d.IloscKopii, 1);
    EXPECT_EQ(d.SzerAkapit, Mm(10));
    EXPECT_TRUE(d.PapAutom);
    EXPECT_TRUE(d.AllPages());
}

TEST(DrukDokum, CiecieNaWyrazy)
{
    // Part 1 keeps the space after its last word, and a text without a space goes whole into part
    // 1, leaving part 2 empty. With the flag set the cut falls after the second word, and the
    // first two words are joined by two spaces.
    const struct {
        const char* tekst;
        int ktory;
        bool trzeci;
        const char* wynik;
    } przypadki[] = {{"Ala ma kota", 1, false, "Ala "}, {"Ala ma kota", 2, false, "ma kota"}, {"Ala", 1, false, "Ala"},
                     {"Ala", 2, false, ""},            {"Ala ma kota i psa", 1, true, "Ala  ma "},
                     {"Ala ma kota i psa", 2, true, "kota i psa"}};
    for (const auto& p : przypadki)
        EXPECT_EQ(TDrukDokum::PotnijNaWyrazy(QString::fromUtf8(p.tekst), p.ktory, p.trzeci), QString::fromUtf8(p.wynik))
            << p.tekst << " " << p.ktory;
}

// The document drawn on a screen page image: the rightmost dark column of a justified line.
TEST(DrukDokum, WyjustowanaLiniaKonczySieRowno)
{
    TAllPrinter drukarka;
    // The screen kind gives the device a preview form after BeginDoc, and its scale is needed
    // later to turn pixels into millimetres.
    drukarka.SetRodzajDrukowania(rdNaEkran);
    drukarka.BierzZmienneWkontekscieKartki = true;
    drukarka.BeginDoc();
    TDrukDokum d(&drukarka);
    // The same words are drawn twice in a column of 100 mm, 20 mm apart; only the first text ends
    // with a carriage return.
    d.SetonDruk([&d](int) {
        d.ZmienFont(QStringLiteral("DejaVu Sans"), 12, 0);
        d.WriteRect(Mm(0), Mm(0), Mm(100), QStringLiteral("Ala ma kota\r"), QStringLiteral("W"));
        d.WriteRect(Mm(0), Mm(20), Mm(100), QStringLiteral("Ala ma kota"), QStringLiteral("W"));
    });
    QImage strona(1000, 600, QImage::Format_RGB32);
    strona.fill(Qt::white);
    QPainter malarz(&strona);
    d.WykonajDruk(1, 1, &malarz);
    malarz.end();
    // The painter has already ended, so the device must let go of it before the document is
    // closed.
    drukarka.SetCanvasDoDrukowania(nullptr);
    drukarka.EndDoc();
    const double naMM = drukarka.FormaPodglad->PikseleNaMM();
    // Finds the rightmost dark pixel in a band 6 mm high and returns it in millimetres. The offset
    // is counted from the top margin of 20, so 20 scans the page from 40 to 46 mm.
    const auto prawy = [&](double yMM) {
        int ostatni = -1;
        const int y0 = int((20 + yMM) * naMM);
        for (int y = y0; y < y0 + int(6 * naMM); ++y)
            for (int x = 0; x < strona.width(); ++x)
                if (qGray(strona.pixel(x, y)) < 128)
                    ostatni = std::max(ostatni, x);
        return ostatni / naMM;
    };
    // A line ended by a carriage return stays left-aligned; the justified one ends at the column's edge.
    EXPECT_LT(prawy(0), 15 + 60);
    // The column starts at the left margin of 15 and is 100 wide, so its edge lies at 115 mm, give
    // or take 1.
    EXPECT_NEAR(prawy(20), 15 + 100, 1.0);
}

// The box with rotated text writes it in bold: more ink than the same text rotated at the normal weight.
TEST(DrukDokum, PionowaKratkaPogrubiona)
{
    // Draws "Suma" turned by 90 degrees, either through the box method or directly at normal
    // weight, and counts the dark pixels. The direct text is placed where the box would have it,
    // so one counting area serves both.
    const auto tusz = [](bool aKratka) {
        TAllPrinter drukarka;
        drukarka.SetRodzajDrukowania(rdNaEkran);
        drukarka.BierzZmienneWkontekscieKartki = true;
        drukarka.BeginDoc();
        TDrukDokum d(&drukarka);
        d.SetonDruk([&](int) {
            if (aKratka)
                d.Kratka2Pion(QStringLiteral("Suma"), Mm(0), Mm(0), Mm(20), Mm(40), false, 0);
            else
                d.WriteKat(QStringLiteral("Suma"), 90, d.MargL() + Mm(3), d.MargG() + Mm(39), QStringLiteral("Times New Roman"), 10);
        });
        QImage strona(800, 800, QImage::Format_RGB32);
        strona.fill(Qt::white);
        QPainter malarz(&strona);
        d.WykonajDruk(1, 1, &malarz);
        malarz.end();
        drukarka.SetCanvasDoDrukowania(nullptr);
        drukarka.EndDoc();
        // Inside the box, clear of its lines.
        const double naMM = drukarka.FormaPodglad->PikseleNaMM();
        // With the margins of 15 and 20 the box covers 15 to 35 mm across and 20 to 60 mm down.
        // Counting from 16 to 34 and from 21 to 59 stays 1 mm inside its frame.
        int ciemne = 0;
        for (int y = int(21 * naMM); y < int(59 * naMM); ++y)
            for (int x = int(16 * naMM); x < int(34 * naMM); ++x)
                ciemne += qGray(strona.pixel(x, y)) < 128;
        return ciemne;
    };
    const int normalny = tusz(false);
    // Makes sure that the plain text was drawn at all; against an empty page the ratio below would
    // prove nothing.
    ASSERT_GT(normalny, 20);
    EXPECT_GT(tusz(true), normalny * 1.15);
}

// The document shown in the preview with its pages as panels.
TEST(DrukDokum, PodgladPokazujeStrony)
{
    printtest::TScriptedMessages komunikaty;
    TAllPrinter drukarka;
    TDrukDokum d(&drukarka);
    d.IloscStron = 3;
    QList<int> strony;
    d.SetonDruk([&](int nr) {
        strony << nr;
        d.Writeln(QStringLiteral("Dokument strona %1").arg(nr));
    });
    // Queued before Podglad and run inside its modal loop. The window has to be closed here, or
    // Podglad would not return and the test would hang.
    QTimer::singleShot(0, [] {
        auto* okno = qobject_cast<TEkranForm*>(QApplication::activeModalWidget());
        ASSERT_NE(okno, nullptr);
        okno->resize(900, 700);
        QCoreApplication::processEvents();
        // Repainting at once makes the page callback run for the panels before the window is
        // grabbed.
        for (TPanelKartka* panel : okno->Panele())
            panel->PaintBox()->repaint();
        EXPECT_EQ(okno->Ustawienia().iloscStr, 3);
        EXPECT_TRUE(okno->grab().save(QDir::current().filePath(QStringLiteral("podglad_dokumentu_100.png"))));
        okno->close();
    });
    d.Podglad();
    // How often a page is drawn depends on the repaints, so the test asks for page 1 among the
    // calls and not for an exact list.
    EXPECT_FALSE(strony.isEmpty());
    EXPECT_TRUE(strony.contains(1));
    EXPECT_TRUE(komunikaty.Shown.isEmpty()) << komunikaty.Shown.join(u'|').toStdString();
}

// The document's text grows with the zoom like the page it stands on.
TEST(DrukDokum, TekstPodgladuRosnieZPowiekszeniem)
{
    printtest::TScriptedMessages komunikaty;
    TAllPrinter drukarka;
    TDrukDokum d(&drukarka);
    d.SetonDruk([&](int) {
        d.ZmienFont(QStringLiteral("DejaVu Sans"), 12, 0);
        d.Writeln(QStringLiteral("MMMMMMMMMM"));
    });
    // Measures from the leftmost to the rightmost dark column, both included. A blank page gives a
    // negative width: for an image 800 wide, -1 - 800 + 1 = -800, which the check for more than 20
    // rejects.
    const auto szerokoscTekstu = [](QWidget* aStrona) {
        const QImage obraz = aStrona->grab().toImage();
        int lewy = obraz.width();
        int prawy = -1;
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                if (qGray(obraz.pixel(x, y)) < 128) {
                    lewy = std::min(lewy, x);
                    prawy = std::max(prawy, x);
                }
        return prawy - lewy + 1;
    };
    QMap<int, int> szerokosci;
    QTimer::singleShot(0, [&] {
        auto* okno = qobject_cast<TEkranForm*>(QApplication::activeModalWidget());
        ASSERT_NE(okno, nullptr);
        okno->resize(900, 700);
        for (int skala : {100, 150, 200}) {
            okno->UstawSkale(skala, false);
            // Lets the window take over the new scale before its page is grabbed.
            QCoreApplication::processEvents();
            szerokosci[skala] = szerokoscTekstu(okno->GetStr(1, 1)->PaintBox());
        }
        okno->close();
    });
    d.Podglad();
    // Stops the test before the divisions if the timer's steps did not run: reading a missing key
    // from the map gives 0.
    ASSERT_GT(szerokosci[100], 20);
    // Ratios are compared with a tolerance of 0.1, since glyph widths are rounded to whole pixels.
    EXPECT_NEAR(double(szerokosci[150]) / szerokosci[100], 1.5, 0.1);
    EXPECT_NEAR(double(szerokosci[200]) / szerokosci[100], 2.0, 0.1);
    EXPECT_TRUE(komunikaty.Shown.isEmpty()) << komunikaty.Shown.join(u'|').toStdString();
}

// Each showing opens at the first page, whatever the previous one was scrolled to.
TEST(DrukDokum, KolejnyPodgladOdPierwszejStrony)
{
    printtest::TScriptedMessages komunikaty;
    TAllPrinter drukarka;
    TDrukDokum d(&drukarka);
    d.SetonDruk([&](int nr) { d.Writeln(QStringLiteral("Strona %1").arg(nr)); });
    QList<int> pozycje;
    QStringList statusy;
    // The longer document comes first, so that scrolling to its end leaves a position that the
    // second showing must not inherit.
    for (int strony : {10, 3}) {
        d.IloscStron = strony;
        QTimer::singleShot(0, [&] {
            auto* okno = qobject_cast<TEkranForm*>(QApplication::activeModalWidget());
            ASSERT_NE(okno, nullptr);
            okno->resize(900, 700);
            QCoreApplication::processEvents();
            // The position and the status text are read before the End key scrolls the window away
            // from the first page.
            pozycje << okno->ScrollPionowy()->value();
            statusy << okno->LNrStrony()->text();
            okno->setFocus();
            QTest::keyClick(okno, Qt::Key_End);
            okno->close();
        });
        d.Podglad();
    }
    EXPECT_EQ(pozycje, (QList<int>{0, 0}));
    EXPECT_EQ(statusy, (QStringList{QStringLiteral("Strona 1 z 10"), QStringLiteral("Strona 1 z 3")}));
}

// Mails are caught here; the PDF kind's file is read back.
class TPoczta {
public:
    // Puts its own hook in place of the mail sender for as long as the object lives. The hook
    // captures this object, so it must still exist when a document is mailed; the destructor
    // restores the previous sender.
    TPoczta() : fPoprzedni(WyslijMailWydrukowHook)
    {
        WyslijMailWydrukowHook = [this](const TMailWydrukow& mail) {
            for (const QString& z : mail.Zalaczniki)
                Zalaczniki << z;
        };
    }
    ~TPoczta() { WyslijMailWydrukowHook = fPoprzedni; }
    QStringList Zalaczniki;

private:
    TWyslijMailWydrukow fPoprzedni;
};

// Writes bold, italic and underlined runs by their markers, and "&XY", which is no marker and must
// come through as plain text. The dotted line with its caption serves the count of dots in the PDF
// test.
void Tresc(TDrukDokum& d, int nr)
{
    d.ZmienFont(QStringLiteral("DejaVu Sans"), 11, 0);
    d.Writeln(QStringLiteral("Strona numer %1 &BOpogrubione&BZ &KOkursywa&KZ &POpodkreslone&PZ &XYinne").arg(nr));
    d.Kropki(Mm(0), Mm(20), Mm(100), QStringLiteral("podpis"), QString());
}

TEST(DrukDokum, RodzajPdfWysylanyPoczta)
{
    vhtest::TempDir katalog;
    printtest::TScriptedMessages komunikaty;
    TPoczta poczta;
    TAllPrinter drukarka;
    // The PDF is written into the temporary directory, which has to live until the attachment has
    // been read.
    drukarka.KatalogPlikow = katalog.Path();
    TDrukDokum d(&drukarka);
    d.IloscStron = 2;
    TPrintLength para;
    d.SetonDruk([&](int nr) {
        Tresc(d, nr);
        TPrintLength h;
        // Measured inside the callback, after Tresc has set the font, so the width of the pair
        // belongs to the same font as the dotted line.
        d.ParamTekstu(QStringLiteral(" ."), para, h);
    });
    d.Email();
    // Has to stop the test on failure, because the first attachment is used right below.
    ASSERT_EQ(poczta.Zalaczniki.size(), 1) << komunikaty.Shown.join(u'|').toStdString();
    const QString tekst = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), poczta.Zalaczniki[0], QStringLiteral("-")}).Out;
    EXPECT_TRUE(tekst.contains(u"Strona numer 1 pogrubione kursywa podkreslone &XYinne")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u"Strona numer 2")) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(u"&BO")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u"podpis")) << tekst.toStdString();
    EXPECT_FALSE(drukarka.TerazWydrukDoEmail());
    // On PDF the dot pair is taken 1.2 times wider: fewer pairs than its width gives fill the 100 mm.
    qsizetype kropki = 0;
    // The dotted line is recognised as the line with the most dots.
    for (const QString& linia : tekst.split(u'\n'))
        kropki = std::max(kropki, linia.count(u'.'));
    ASSERT_GT(para, TPrintLength());
    // With a pair 2 mm wide the PDF would hold trunc(100 / 2.4) = 41 dots, where the plain width
    // would give 50.
    EXPECT_EQ(kropki, int(std::trunc(100 / (para.ToDouble() * 1.2))));
    EXPECT_LT(kropki, int(std::trunc(100 / para.ToDouble())));
}

TEST(DrukDokum, ZakresStronPozaDokumentemDrukujeWszystkie)
{
    VH_CUPS_PDF_PRINTER();
    printtest::TScriptedMessages komunikaty;
    TAllPrinter drukarka;
    const int indeks = int(drukarka.Printers().indexOf(vhtest::CupsPdfPrinter::Name()));
    ASSERT_GE(indeks, 0);
    drukarka.SetPrinterIndex(indeks);
    TDrukDokum d(&drukarka);
    d.IloscStron = 3;
    d.SetAllPages(false);
    // The range 0 to 99 lies outside a document of three pages at both ends, so the expected
    // result is pages 1, 2 and 3, once each and in order.
    d.SetPageSince(0);
    d.SetPageTo(99);
    // The process number in the title tells this run's output from that of other runs.
    d.Tytulwydruku = QStringLiteral("Dokument%1").arg(QCoreApplication::applicationPid());
    QList<int> strony;
    d.SetonDruk([&](int nr) {
        strony << nr;
        Tresc(d, nr);
    });
    // The existing outputs are listed before printing, so that the wait below can recognise the
    // new one.
    const QStringList przed = vhtest::CupsPdfPrinter::Outputs();
    d.Drukuj();
    EXPECT_EQ(strony, (QList<int>{1, 2, 3}));
    const QString tekst = vhtest::CupsPdfPrinter::WaitForNewOutput(przed, d.Tytulwydruku);
    for (int nr = 1; nr <= 3; ++nr)
        EXPECT_TRUE(tekst.contains(QStringLiteral("Strona numer %1").arg(nr))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(u"&KO")) << tekst.toStdString();
}

} // namespace drukdokumtest
