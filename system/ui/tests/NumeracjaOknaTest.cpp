#include "controls/edits/QEdit.h"
#include "system/session/ui/NumeracjaWOknach.h"
#include "system/tests/NumeracjaTestSupport.h"
#include "windows/dialogs/CzytajCos.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using numtest::NumeracjaTest;

// Installed for programs with windows, the first number of a new series is asked in the "Podaj" window.
TEST_F(NumeracjaTest, TheFirstNumberIsAskedInThePodajWindow)
{
    ZainstalujNumeracjeWOknach();
    QString label;
    wintest::WhenModal([&label](QWidget* modal) {
        auto* dialog = static_cast<TfCzytajCos*>(modal);
        label = dialog->Label1->text();
        // The proposed 1 is not selected: the user erases it.
        QTest::keyClick(dialog->Edit, Qt::Key_End);
        QTest::keyClick(dialog->Edit, Qt::Key_Backspace);
        QTest::keyClicks(dialog->Edit, QStringLiteral("12"));
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(DM->GetNextNr(&TrA, "DOKNUM", "NRDOK", "faktur", 4, true, "ID_NUMERACJA"), 12);
    EXPECT_EQ(label, QStringLiteral("Pierwszy numer faktur"));
}

} // namespace
