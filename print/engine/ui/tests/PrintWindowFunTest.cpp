/*
 * Checks what the fill functions put into the print window's combos, by text, key and order, and
 * the captions of the register kinds. Items walks a filled combo and turns it into strings, which
 * the parameterized test compares as one joined line and the plain test as a list.
 */
#include "controls/lists/vhComboBox.h"
#include "print/engine/ui/PrintWindowFun.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The items of the combo as "text:key".
QStringList Items(TvhComboBox& aCombo)
{
    QStringList items;
    for (int i = 0; i < aCombo.Items().Count(); ++i) {
        // IntIndex reads the key of the selected item, so the selection has to move along; the
        // combo is left on its last item.
        aCombo.SetItemIndex(i);
        items << QStringLiteral("%1:%2").arg(aCombo.Items().Strings(i)).arg(aCombo.IntIndex());
    }
    return items;
}

struct KindsCase {
    bool txt;
    bool tab;
    bool base;
    const char16_t* items;
};

class PrintTypeComboTest : public ::testing::TestWithParam<KindsCase> {};

TEST_P(PrintTypeComboTest, TheOutputKindsFollowWhatThePrintoutAllows)
{
    TvhComboBox combo;
    // An item from before the fill: no expected list has "stary:99", so the fill has to replace
    // the contents, not append to them.
    combo.AddInt(QStringLiteral("stary"), 99);
    FillPrintTypeCombo(&combo, GetParam().txt, GetParam().tab, GetParam().base);
    EXPECT_EQ(Items(combo).join(u'|'), QString::fromUtf16(GetParam().items));
}

// Tabular output alone adds the keys 7, 8 and 13 to the five basic kinds, before the GIF file and
// not at the end.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrintTypeComboTest,
    ::testing::Values(
        KindsCase{true, true, true,
                  u"Graficzny:0|Tekstowy:1|Do PDF:2|Do RTF:6|Do bazy PDF:14|Do pliku TXT:3|Do pliku HTML:4|"
                  u"Do pliku DBF:7|Do arkusza:8|Do pliku XML:13|Do pliku GIF:5|Do pliku z czytelnymi kodami:9|"
                  u"Bezpośrednio do portu:10|Do pliku z kodami:11|Za pomocą polecenia COPY:12"},
        KindsCase{false, false, false, u"Graficzny:0|Do PDF:2|Do RTF:6|Do pliku HTML:4|Do pliku GIF:5"},
        KindsCase{false, true, false,
                  u"Graficzny:0|Do PDF:2|Do RTF:6|Do pliku HTML:4|Do pliku DBF:7|Do arkusza:8|Do pliku XML:13|"
                  u"Do pliku GIF:5"}));

TEST(PrintWindowFunTest, PageOrdersOrientationsAndRegisterKinds)
{
    TvhComboBox combo;
    FillPageOrderCombo(&combo);
    EXPECT_EQ(Items(combo), (QStringList{QStringLiteral("Kolejno:0"), QStringLiteral("Odwrotnie:1"),
                                         QStringLiteral("Najpierw nieparzyste:2"),
                                         QStringLiteral("Pytaj o każdą stronę:3")}));
    // The combo still holds the four page orders here, so the two expected items also show that
    // they were replaced.
    FillOrientationCombo(&combo);
    EXPECT_EQ(Items(combo), (QStringList{QStringLiteral("Pionowo:0"), QStringLiteral("Poziomo:1")}));
    EXPECT_EQ(SaveToRegisterKindCaption(psConfiguration), QStringLiteral("Zgodnie z konfiguracją"));
    EXPECT_EQ(SaveToRegisterKindCaption(psYes), QStringLiteral("Tak"));
    EXPECT_EQ(SaveToRegisterKindCaption(psNo), QStringLiteral("Nie"));
}

} // namespace
