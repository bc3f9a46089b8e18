/*
 * Runs the report header panel against a database with two header definitions, from the stored id
 * to the shown name and back. The parameter starts at id 3, SetToPanel makes the lookup combo show
 * it, and GetFromPanel stores the id picked afterwards. The layout is checked on the way.
 */
#include "controls/lists/vhQueryLookupList.h"
#include "print/engine/ui/PanelNaglowekZestawienia.h"
#include "system/tests/SystemTestSupport.h"

#include <QCoreApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

TEST(PanelNaglowekZestawieniaTest, ThePanelChoosesADefinitionByName)
{
    systest::TSystemAndCompany db;
    // The table must exist and hold its rows before the panel looks up a name for the id.
    db.FirmaFile.Execute(systest::GeneratedTables({QStringLiteral("NAGLOWEKWYDRUKU")}) + QStringLiteral(R"(
INSERT INTO NAGLOWEKWYDRUKU (ID_NAGLOWEKWYDRUKU, NAZWA) VALUES (3, 'Prawa');
INSERT INTO NAGLOWEKWYDRUKU (ID_NAGLOWEKWYDRUKU, NAZWA) VALUES (5, 'Pieczatka');
)"));
    TPrintNaglowekZestawieniaAdvanceParam param(13, QStringLiteral("Nagłówek"));
    param.SetId_Naglowek(3);
    QWidget window;
    window.resize(420, 120);
    TPanelPrintParamList panels;
    auto* panel = static_cast<TPrintNaglowekZestawieniaAdvancePanel*>(panels.AddPanel(&param, &window, false));
    ASSERT_NE(panel, nullptr) << "the installed windows give the header parameter its panel";
    panel->resize(400, panel->height());
    panel->SetPositions(8, 120, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TvhLookupComboBox* combo = panel->LookupCombo();
    EXPECT_EQ(combo->geometry().topLeft(), QPoint(8, 25));
    EXPECT_EQ(combo->width(), 250);
    // A plain object panel, also with a line on top, supplies the base height, so the check holds
    // whatever that height is: the lookup panel adds its combo and ten pixels.
    TPrintObjectParam plain(14, QStringLiteral("Nagłówek"));
    plain.SetDrawtLineOnTop(true);
    TPanelPrintObject plainPanel(nullptr, false, &plain);
    EXPECT_EQ(panel->height(), plainPanel.height() + combo->height() + 10);
    panels.SetToPanel();
    EXPECT_EQ(combo->IntIndex(), 3);
    EXPECT_TRUE(combo->text().contains(QStringLiteral("Prawa"))) << combo->text().toStdString();
    // Picks the other row, so the 5 read back can only come from the combo and not from the
    // starting value.
    combo->SelectIntIndex(5);
    panels.GetFromPanel();
    EXPECT_EQ(param.Id_Naglowek(), 5);
    EXPECT_TRUE(window.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/report-header-panel.png")));
}

} // namespace
