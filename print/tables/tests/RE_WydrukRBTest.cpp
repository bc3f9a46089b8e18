#include "platform/rtl/Exception.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/tables/RE_Wydruk.h"
#include "print/tables/RE_WydrukRB.h"
#include "testing/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Installed, the print of line reports makes the report server's prints with their printers; a printer that is
// not installed is named in the error and nothing is printed.
TEST(RE_WydrukRB, TheReportServersDialogIsThePrintDialog)
{
    const TTworzRE_WydrukRB poprzedni = TworzRE_WydrukRB;
    RE_WydrukRB::Zainstaluj();
    std::unique_ptr<iRE_WydrukRB> wydruk = mCreateRE_Wydruk(nullptr, QStringLiteral("Formularz: Karta"), 3600);
    TworzRE_WydrukRB = poprzedni;
    ASSERT_NE(wydruk, nullptr);
    EXPECT_EQ(wydruk->NrUstawien(), 3600);
    EXPECT_EQ(wydruk->Tytul(), QStringLiteral("Formularz: Karta"));
    EXPECT_EQ(wydruk->Drukarz().Tytul(), QStringLiteral("Formularz: Karta"));

    TAllPrinter urzadzenie;
    const std::unique_ptr<iRE_WydrukRB> wlasny = RE_WydrukRB::Utworz(nullptr, QString(), 0, &urzadzenie);
    int wypelnienia = 0;
    wlasny->SetOnProceduraDruk([&wypelnienia](iDrukarzRB& drukarz, bool) {
        ++wypelnienia;
        drukarz.AddLinia(QStringLiteral("Pozycja"), QString());
    });
    try {
        wlasny->BBDrukClick(QStringLiteral("Nie ma takiej drukarki"));
        ADD_FAILURE() << "printed on a printer that is not installed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Drukarka \"Nie ma takiej drukarki\" nie jest zainstalowana."));
    }
    EXPECT_EQ(wypelnienia, 0);
    EXPECT_FALSE(urzadzenie.Printing());
}

// Unattended on a machine with no current printer: a print to a file still runs.
TEST(RE_WydrukRB, WithoutAPrinterNameTheSettingsOutputIsUsed)
{
    vhtest::TempDir katalog;
    TAllPrinter urzadzenie;
    urzadzenie.SetNiePokazujInfoPowstalePliki(true);
    const std::unique_ptr<iRE_WydrukRB> wydruk = RE_WydrukRB::Utworz(nullptr, QString(), 0, &urzadzenie);
    TDrukarz& drukarz = *RE_WydrukRB::Wydruk(*wydruk).Drukarz();
    drukarz.Ustaw.KatalogPlikow = katalog.Path();
    urzadzenie.KatalogPlikow = katalog.Path();
    urzadzenie.SetRodzajDrukowania(rdDoPlikuTxt);
    wydruk->SetOnProceduraDruk([](iDrukarzRB& d, bool) { d.AddLinia(QStringLiteral("Pozycja"), QString()); });
    wydruk->BBDrukClick(QString());
    EXPECT_TRUE(wydruk->BylWydruk());
    EXPECT_EQ(QDir(katalog.Path()).entryList({QStringLiteral("*.txt")}, QDir::Files).size(), 1);
}

// A print procedure that fails half way leaves no items behind.
TEST(RE_WydrukRB, AFailedFillLeavesNothing)
{
    TAllPrinter urzadzenie;
    urzadzenie.SetRodzajDrukowania(rdDoPlikuTxt);
    const std::unique_ptr<iRE_WydrukRB> wydruk = RE_WydrukRB::Utworz(nullptr, QString(), 0, &urzadzenie);
    wydruk->SetOnProceduraDruk([](iDrukarzRB& drukarz, bool) {
        drukarz.AddLinia(QStringLiteral("Pół"), QString());
        throw Exception(QStringLiteral("przerwane"));
    });
    EXPECT_THROW(RE_WydrukRB::Wydruk(*wydruk).BBpodClick(), Exception);
    EXPECT_TRUE(RE_WydrukRB::Wydruk(*wydruk).Drukarz()->Poz.JestPusty());
}

} // namespace
