#include "shell/desktop/Ikony.h"
#include "shell/desktop/UstawienieIkon.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace UstawienieIkon;

TEST(UstawienieIkonTest, ModuleSettingsAreReadWithTheOldNumbersMigrated)
{
    const struct {
        const char* Name;
        QString Text;
        QString Bit32;
    } cases[] = {
        {"no segment", QStringLiteral("[1<120000;A;>]"), QStringLiteral("110000;")},
        {"lone 16", QStringLiteral("[16<110086;S;>][1<1;>]"), QStringLiteral("110086;S;>")},
        {"48 wins", QStringLiteral("[16<1;>][32<2;>][48<110000;Q;>]"), QStringLiteral("110000;Q;>")},
        {"32 beside 16", QStringLiteral("[16<1;>][32<110172;A;B;>]"), QStringLiteral("110172;A;B;>")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UstawienieModulu(c.Text, 32), c.Bit32) << c.Name;
    QList<TSegment> segmenty = Segmenty(QStringLiteral("[2<x>][16<1;>][4<y>][48<2;>]"));
    Migracja(segmenty);
    EXPECT_EQ(Zloz(segmenty), QStringLiteral("[2<x>][4<y>][32<2;>]")) << "48 keeps its place";
}

TEST(UstawienieIkonTest, LayoutNumberAndNames)
{
    EXPECT_EQ(NumerUkladu(false, false, 172), 110172);
    EXPECT_EQ(NumerUkladu(true, true, 0), 220000);
    const TUklad male = Uklad(QStringLiteral("220344;A;>"));
    EXPECT_TRUE(male.MaleIkony);
    EXPECT_TRUE(male.WyjscieZPrawej);
    EXPECT_EQ(male.Szerokosc, 344);
    const TUklad zwykle = Uklad(QStringLiteral("110000;"));
    EXPECT_FALSE(zwykle.MaleIkony);
    EXPECT_FALSE(zwykle.WyjscieZPrawej);
    EXPECT_FALSE(Uklad(QStringLiteral("x;A;>")).MaleIkony) << "a K that is no number counts 0";
    EXPECT_EQ(NazwyAkcji(QStringLiteral("110172;A;B;>")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(NazwyAkcji(QStringLiteral("110000;")).isEmpty());
    EXPECT_EQ(ZapiszModul(QString(), 32, false, false, 172, {QStringLiteral("A"), QStringLiteral("B")}),
              QStringLiteral("[32<110172;A;B;>]"));
}

TEST(UstawienieIkonTest, SavingReplacesTheModulesSegmentOrTheFifteenth)
{
    QString fifteen;
    for (int bit = 1; bit <= 15; ++bit)
        fifteen += QStringLiteral("[%1<110000;>]").arg(bit * 1000);
    const QList<TSegment> zapisane = Segmenty(ZapiszModul(fifteen + QStringLiteral("[0<x>]"), 2, true, false, 0, {}));
    ASSERT_EQ(zapisane.size(), 15);
    EXPECT_EQ(zapisane.at(14).Bit, QStringLiteral("2"));
    EXPECT_EQ(zapisane.at(14).Ustawienie, QStringLiteral("210000;>"));
    EXPECT_EQ(ZapiszModul(QStringLiteral("[1<1;>][2<1;>]"), 1, false, true, 5, {QStringLiteral("Z")}),
              QStringLiteral("[1<120005;Z;>][2<1;>]"));
}

TEST(UstawienieIkonTest, WidthsLimitsAndShortenedCaptions)
{
    EXPECT_EQ(MaxIkon(1280), 42);
    EXPECT_EQ(MaxIkon(1500), 50);
    EXPECT_EQ(MaxIkon(2560), 50);
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    const QFontMetrics metrics(font);
    QString under = QStringLiteral("i");
    while (metrics.horizontalAdvance(under + u'i') < 80)
        under += u'i';
    ASSERT_LT(metrics.horizontalAdvance(under), 80);
    EXPECT_EQ(SzerokoscIkony(under, metrics), 86);
    const QString wide = QStringLiteral("Kontrahenci i ich adresy");
    EXPECT_EQ(SzerokoscIkony(QStringLiteral("&`") + wide + QStringLiteral("  (F5)"), metrics),
              metrics.horizontalAdvance(wide) + 10);
    const QString krotki = SkroconyPodpis(wide, 53, metrics);
    EXPECT_TRUE(krotki.endsWith(QStringLiteral("...")));
    EXPECT_LE(metrics.horizontalAdvance(krotki.chopped(3) + QStringLiteral(". . .")) + 3, 53);
    EXPECT_EQ(SkroconyPodpis(QStringLiteral("Ok"), 53, metrics), QStringLiteral("Ok"));
}

namespace {

class IkonyChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const struct {
            const char* Name;
            const char* Caption;
            const char* Category;
        } actions[] = {
            {"AO_Kontr", "Kontrahenci", "Gospodarka magazynowa_Kartoteki"},
            {"AO_Towary", "Towary", "Gospodarka magazynowa_Kartoteki"},
            {"AO_Faktury", "Faktury", "Gospodarka magazynowa_Dokumenty"},
            {"AO_Kadry", "Kadry", "Kadry"},
        };
        for (const auto& a : actions) {
            auto* action = new QAction(QString::fromUtf8(a.Caption), &Owner);
            action->setObjectName(QString::fromLatin1(a.Name));
            action->setProperty("category", QString::fromUtf8(a.Category));
            Akcje << action;
        }
    }

    QObject Owner;
    QList<QAction*> Akcje;
};

QStringList Teksty(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

TEST_F(IkonyChooserTest, IconsAreChosenOrderedAndSavedIntoTheModulesSegment)
{
    TfIkony okno(nullptr, Akcje, QStringLiteral("[1<1;>][32<110086;AO_Towary;>]"), 32, QStringLiteral("Kartoteki"));
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Ikony"));
    EXPECT_EQ(okno.TV_Grupy->topLevelItem(0)->text(0), QStringLiteral("Wszystkie ikony"));
    EXPECT_EQ(okno.TV_Grupy->currentItem()->text(0), QStringLiteral("Kartoteki"));
    EXPECT_EQ(okno.TV_Grupy->topLevelItem(0)->child(0)->text(0), QStringLiteral("Handlowo-Magazynowy"));
    EXPECT_EQ(Teksty(okno.ListBox1), (QStringList{QStringLiteral("Kontrahenci"), QStringLiteral("Towary")}));
    EXPECT_EQ(Teksty(okno.ListBox2), QStringList{QStringLiteral("Towary")});
    EXPECT_EQ(okno.Label4->text(), QStringLiteral("(Wybranych ikon: 1)"));

    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    QListWidget* lista = okno.ListBox1;
    const QPoint pierwsza = lista->visualItemRect(lista->item(0)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, pierwsza);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, pierwsza);
    EXPECT_EQ(Teksty(okno.ListBox2), (QStringList{QStringLiteral("Towary"), QStringLiteral("Kontrahenci")}));
    EXPECT_EQ(okno.Label4->text(), QStringLiteral("(Wybranych ikon: 2)"));
    EXPECT_EQ(okno.ListBox1->item(0)->foreground().color(), QColor(0x80, 0x80, 0x80)) << "a chosen icon is grey";

    okno.ListBox2->setCurrentRow(1);
    okno.B_DoGory->click();
    EXPECT_EQ(Teksty(okno.ListBox2), (QStringList{QStringLiteral("Kontrahenci"), QStringLiteral("Towary")}));
    okno.CheckBox2->setChecked(true);
    okno.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/icon-chooser.png"));
    okno.B_Zapisz->click();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(okno.Ustawienie, QStringLiteral("[1<1;>][32<%1;AO_Kontr;AO_Towary;>]").arg(210000 + okno.MaxSzer));
}

TEST_F(IkonyChooserTest, NoMoreThanTheLimitIsChosenAndRemovingUpdatesTheCount)
{
    TfIkony okno(nullptr, Akcje, QString(), 4);
    okno.MaxIkon = 2;
    for (int row = 0; row < okno.ListBox1->count(); ++row)
        okno.ListBox1->item(row)->setSelected(true);
    okno.B_Przerzuc->click();
    EXPECT_EQ(okno.ListBox2->count(), 2);
    const int64_t szerokosc = okno.MaxSzer;
    EXPECT_GE(szerokosc, 2 * 86);
    okno.ListBox2->clearSelection();
    okno.ListBox2->item(0)->setSelected(true);
    okno.B_Zdejmij->click();
    EXPECT_EQ(okno.ListBox2->count(), 1);
    EXPECT_EQ(okno.Label4->text(), QStringLiteral("(Wybranych ikon: 1)"));
    EXPECT_LT(okno.MaxSzer, szerokosc);
}
