#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/ui/EkranForm.h"
#include "print/devices/ui/tests/Instalacja.h"
#include "testing/CupsPdfPrinter.h"

#include <QCoreApplication>

#include <cmath>

#include <gtest/gtest.h>

// A line report's preview shows the whole sheet of the device's paper, with the printable area standing at
// the device's physical margins, also on a device whose printable area is smaller than its sheet.
namespace kartkapodgladutest {

// At zoom 200 the window's 96 dpi become 192: 7.5591 pixels per millimetre.
constexpr int Skala = 200;
constexpr double PikseliNaMM = 7.5591;

int Piksele(TPrintLength aMM) { return int(std::nearbyint(aMM.ToDouble() * PikseliNaMM)); }

class KartkaPodgladu : public uitest::Instalacja {
protected:
    KartkaPodgladu()
    {
        Drukarz.Ustaw.SkalaPodgladu = Skala;
        Drukarz.FonZdarzenieNorm = [this](const QString&, QString& tekst, TParamDruk&) {
            tekst = ++Rekord == 3 ? QString(KodyOpisu::SOH) + u'.' : QString();
        };
        Drukarz.Poz.AddZdarzenieNorm(QStringLiteral("dalej"));
        Drukarz.Poz.AddTekst(QStringLiteral("Pozycja listy"), QString());
        Drukarz.Poz.NastepnaLinia();
    }

    // The first page's panel and its printable area against the paper the device had while it showed.
    void SprawdzKartke()
    {
        bool sprawdzono = false;
        GdyOtwarte(nullptr, [&](QWidget* okno) {
            auto* f = qobject_cast<TEkranForm*>(okno);
            ASSERT_NE(f, nullptr);
            QCoreApplication::processEvents();
            const Tpapier& p = Urzadzenie.Papier;
            ASSERT_GT(p.MarLewyFiz, TPrintLength());
            ASSERT_GT(p.MarGornyFiz, TPrintLength());
            ASSERT_GT(p.CalSzerMM, p.SzerokoscMM);
            ASSERT_GT(p.CalWysMM, p.WysokoscMM);
            ASSERT_EQ(f->Skala(), Skala);
            const TPanelKartka* strona = f->GetStr(1, 1);
            ASSERT_NE(strona, nullptr);
            EXPECT_EQ(strona->size(), QSize(Piksele(p.CalSzerMM) + 2, Piksele(p.CalWysMM) + 2)) << "the whole sheet";
            EXPECT_EQ(strona->PaintBox()->geometry(),
                      QRect(Piksele(p.MarLewyFiz), Piksele(p.MarGornyFiz), Piksele(p.SzerokoscMM), Piksele(p.WysokoscMM)))
                << "the printable area at the physical margins";
            sprawdzono = true;
            f->close();
        });
        Drukarz.Podglad();
        EXPECT_TRUE(sprawdzono);
    }

    TAllPrinter Urzadzenie;
    TDrukarz Drukarz{&Urzadzenie};
    int Rekord = 0;
};

// The text preview's sheet is its text page with 5 mm all round.
TEST_F(KartkaPodgladu, TheTextPreviewShowsItsPageWithinTheSheet)
{
    Urzadzenie.SetRodzajDrukowania(rdDoPlikuTxt);
    SprawdzKartke();
    EXPECT_EQ(Urzadzenie.Papier.MarLewyFiz, TPrintLength(5));
    EXPECT_EQ(Urzadzenie.Papier.CalSzerMM, Urzadzenie.Papier.SzerokoscMM + TPrintLength(10));
}

// A printer whose printable area leaves margins on its sheet.
TEST_F(KartkaPodgladu, TheGraphicPreviewShowsThePrintersSheet)
{
    VH_CUPS_PDF_PRINTER();
    const int indeks = int(Urzadzenie.Printers().indexOf(vhtest::CupsPdfPrinter::Name()));
    ASSERT_GE(indeks, 0);
    Urzadzenie.SetPrinterIndex(indeks);
    Urzadzenie.SetRodzajDrukowania(rdGraficzny);
    SprawdzKartke();
}

} // namespace kartkapodgladutest
