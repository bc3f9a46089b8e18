#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/DrukarzRB.h"
#include "print/devices/printer/AllPrinters.h"

#include <gtest/gtest.h>

namespace {

// Installed, the line-report printer makes the report server's printers; a printer that is not
// installed is named in the error and nothing is printed.
TEST(DrukarzRB, TheReportServersPrinterIsTheLineReportPrinter)
{
    const TTworzDrukarzRB poprzedni = TworzDrukarzRB;
    DrukarzRB::Zainstaluj();
    std::unique_ptr<iDrukarzRB> drukarz = NowyDrukarzRB(3600);
    TworzDrukarzRB = poprzedni;
    ASSERT_NE(drukarz, nullptr);
    drukarz->SetTytul(QStringLiteral("Formularz: Karta"));
    EXPECT_EQ(drukarz->Tytul(), QStringLiteral("Formularz: Karta"));

    TAllPrinter urzadzenie;
    const std::unique_ptr<iDrukarzRB> wlasny = DrukarzRB::Utworz(0, &urzadzenie);
    wlasny->AddLinia(QStringLiteral("Pozycja"), QString());
    try {
        wlasny->Drukuj(QStringLiteral("Nie ma takiej drukarki"));
        ADD_FAILURE() << "printed on a printer that is not installed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Drukarka \"Nie ma takiej drukarki\" nie jest zainstalowana."));
    }
    EXPECT_FALSE(urzadzenie.Printing());
}

} // namespace
