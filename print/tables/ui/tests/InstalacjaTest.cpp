#include "foundation/forms/vhBitBtn.h"
#include "print/tables/PrintParamTable.h"
#include "print/tables/RE_WydrukRB.h"
#include "print/tables/tests/DrukarzTabSupport.h"
#include "print/tables/ui/Instalacja.h"
#include "print/tables/ui/PanelPrintTable.h"
#include "print/tables/ui/fRE_Wydruk.h"
#include "windows/browse/fRE_Zlicz.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// As in the program, the tables' windows are installed into the logic's hooks.
class TOknaTabel : public ::testing::Environment {
public:
    void SetUp() override { printtables_ui::Zainstaluj(); }
};

[[maybe_unused]] ::testing::Environment* const Srodowisko = ::testing::AddGlobalTestEnvironment(new TOknaTabel);

TEST(InstalacjaOkienTabel, TheTableParametersGetTheirPanels)
{
    const TPrintParamTableSet wyglad(1, QStringLiteral("Wygląd"));
    const TPrintParamTable kolumny(2, QStringLiteral("Kolumny"));
    EXPECT_EQ(wyglad.PanelClass(), &TPanelPrintTableSet::Create);
    EXPECT_EQ(kolumny.PanelClass(), &TPanelPrintTable::Create);
    EXPECT_TRUE(ZliczHooks::DrukujWyniki);
}

class InstalacjaOkienTabelDruk : public ::testing::Test, public drukarztabtest::TDrukarzTabFixture {};

// The report server's print of a text printout shows the line-report dialog with its title; the dialog's print
// button prints through the server's procedure and closes the dialog.
TEST_F(InstalacjaOkienTabelDruk, TheReportServersPrintShowsTheLineReportDialog)
{
    const std::unique_ptr<iRE_WydrukRB> wydruk = RE_WydrukRB::Utworz(nullptr, QStringLiteral("Formularz: Karta"), 3600, &Urzadzenie);
    TDrukarz& drukarz = *RE_WydrukRB::Wydruk(*wydruk).Drukarz();
    wydruk->SetZamknijPoDrukuj(true);
    // Showing the dialog re-reads the printer's stored settings: the test's own go in after it.
    wydruk->SetOnProceduraDruk([this, &drukarz](iDrukarzRB& d, bool) {
        Ustawienia(drukarz);
        d.AddLinia(QStringLiteral("Pozycja z serwera"), QString());
    });
    QString tytul;
    QTimer::singleShot(0, [&tytul] {
        auto* okno = qobject_cast<TfRE_Wydruk*>(QApplication::activeModalWidget());
        ASSERT_NE(okno, nullptr);
        tytul = okno->LTytul->text();
        // Activation clears the record of a print: the print comes after it, as the user's does.
        EXPECT_TRUE(QTest::qWaitForWindowActive(okno));
        okno->BBDruk->click();
    });
    EXPECT_EQ(wydruk->ShowModal(), 1);
    EXPECT_EQ(tytul, QStringLiteral("Formularz: Karta"));
    EXPECT_TRUE(wydruk->BylWydruk());
    EXPECT_TRUE(Plik(QStringLiteral("*.txt")).contains("Pozycja z serwera"));
}

} // namespace
