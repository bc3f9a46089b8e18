#include "platform/data/MemDataSet.h"
#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/tables/tests/DrukarzTabSupport.h"
#include "testing/EnvGuard.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace KodyOpisu;

const QString S(1, SOH);

class DrukarzTabTest : public ::testing::Test, public drukarztabtest::TDrukarzTabFixture {
protected:
    // Lp, name, number, amount and date; the standard header and rows.
    void Tabela()
    {
        Drukarz.AddLpWzgledne(4);
        Drukarz.AddField(Pole("NAZWA"), 12, QString());
        Drukarz.AddField(Pole("NUMER"), 9, S + u'v');
        Drukarz.AddField(Pole("KWOTA"), 10, QString());
        Drukarz.AddField(Pole("DATA"), 10, QString());
        Drukarz.standardNagTab();
        Drukarz.standardPoz(QString());
    }

    QString Tekst()
    {
        Drukarz.Drukuj();
        return QString::fromLatin1(Plik(QStringLiteral("*.txt")));
    }
};

TEST_F(DrukarzTabTest, ATableWithPageSumsMatchesItsGoldenCopy)
{
    Drukarz.Ustaw.WysokoscTekst1 = 80;
    Drukarz.Ustaw.SposobPodkreslenia = spPodkreslenie;
    Tabela();
    Drukarz.StandardSum();
    const QByteArray wynik = (Drukarz.Drukuj(), Plik(QStringLiteral("*.txt")));
    QFile wzor(QStringLiteral(PRINT_TABLES_TESTS_DIR "/golden/drukarztab.txt"));
    ASSERT_TRUE(wzor.open(QIODevice::ReadOnly));
    EXPECT_EQ(wynik, wzor.readAll()) << wynik.toStdString();
    EXPECT_TRUE(Komunikaty.Shown.isEmpty()) << Komunikaty.Shown.join(u'|').toStdString();
}

} // namespace
