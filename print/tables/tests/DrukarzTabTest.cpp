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

// Type codes in their order, the right alignment of numbers and the overflow mark.
TEST_F(DrukarzTabTest, ColumnsTakeTheirTypeAndOptions)
{
    const struct {
        const char* pole;
        QString typ;
        TTypPolaTab kod;
        QString opcja;
    } przypadki[] = {
        {"NAZWA", QString(), tpString, QString()},
        {"KOD", QString(), tpSmallint, S + u']' + S + u'y'},
        {"NUMER", QString(), tpInteger, S + u']' + S + u'y'},
        {"KWOTA", QString(), tpCurrency, S + u']' + S + u'y'},
        {"KWOTA", QStringLiteral("-H"), tpCurrency, QString()},
        {"ILOSC", S + u'^', tpBCD, S + u'^' + S + u'y'},
        {"DATA", QString(), tpDateTime, S + u'y'},
        {"UWAGI", QString(), tpMemo, QString()},
        {"DUZA", QString(), tpLargeint, S + u']' + S + u'y'},
    };
    for (const auto& p : przypadki) {
        const TPole& kolumna = Drukarz.AddField(Pole(p.pole), 10, p.typ);
        EXPECT_EQ(kolumna.typPola, p.kod) << p.pole;
        EXPECT_EQ(kolumna.typ, p.opcja) << p.pole;
        EXPECT_EQ(kolumna.NazwaPola, QString::fromLatin1(p.pole));
    }
    EXPECT_EQ(Drukarz.AddField(nullptr, 3, QString()).NazwaPola, QStringLiteral("NIL"));
    EXPECT_TRUE(Drukarz.AddField(Pole("NAZWA"), 5, QStringLiteral("-D")).NieDrukuj);
    EXPECT_EQ(Drukarz.AddFieldNagl(QStringLiteral("KWOTA"), QStringLiteral("Brutto"), 10, QString()).Naglowek(), QStringLiteral("Brutto"));
    EXPECT_EQ(Drukarz.LastField()->Naglowek(), QStringLiteral("Brutto"));
    EXPECT_THROW(Drukarz.AddFieldNagl(QStringLiteral("BRAK"), QString(), 10, QString()), Exception);

    TPole grupa;
    grupa.typPola = tpInteger;
    grupa.typ = S + u'v';
    const struct {
        int id;
        const char* tekst;
    } liczby[] = {{3, "1'234'567"}, {4, "-123'456"}, {1, "10"}};
    for (const auto& l : liczby) {
        ASSERT_TRUE(Query.Locate(QStringLiteral("ID"), l.id));
        grupa.Field = Pole("NUMER");
        EXPECT_EQ(grupa.TekstKomorki(), QString::fromLatin1(l.tekst));
    }
}

TEST_F(DrukarzTabTest, MoreThanTwentyRowLinesOrAWideCaptionAreRangeErrors)
{
    for (int i = 1; i < TDrukarzTab::MaxLiniiPoz; ++i)
        Drukarz.NastepnaLiniaPoz();
    EXPECT_THROW(Drukarz.NastepnaLiniaPoz(), ERangeError);
    EXPECT_EQ(Drukarz.IloscLiniiPoz, TDrukarzTab::MaxLiniiPoz);
    Drukarz.WyczyscDefinicje();
    Drukarz.AddLpWzgledne(254);
    Drukarz.AddField(Pole("KWOTA"), 10, QString());
    EXPECT_THROW(Drukarz.PodsumujStr(), ERangeError);
}

// Rows of the text file that print a document, each as its Lp and name.
QStringList Wiersze(const QString& tekst)
{
    QStringList wiersze;
    static const QRegularExpression wiersz(QStringLiteral("^\\|\\s*(\\d+)\\|(Dokument \\d+)"));
    for (const QString& linia : tekst.split(QStringLiteral("\r\n"))) {
        const auto m = wiersz.match(linia);
        if (m.hasMatch())
            wiersze << m.captured(1) + u':' + m.captured(2).mid(9);
    }
    return wiersze;
}

TEST_F(DrukarzTabTest, RelativeNumberingCountsAcceptedRowsAndAbsoluteAll)
{
    ASSERT_TRUE(Query.Locate(QStringLiteral("ID"), 7));
    for (const bool wzgledna : {true, false}) {
        if (wzgledna)
            Drukarz.AddLpWzgledne(4);
        else
            Drukarz.AddLpBezWzgledne(4);
        Drukarz.AddField(Pole("NAZWA"), 12, QString());
        Drukarz.standardPoz(QString());
        Drukarz.BeforeRecord = [this](bool& accept) { accept = Pole("ID")->AsInteger() % 3 != 0; };
        const QStringList wiersze = Wiersze(Tekst());
        EXPECT_EQ(wiersze.mid(0, 4), wzgledna ? QStringList({u"1:1"_qs, u"2:2"_qs, u"3:4"_qs, u"4:5"_qs})
                                              : QStringList({u"1:1"_qs, u"2:2"_qs, u"4:4"_qs, u"5:5"_qs}));
        EXPECT_EQ(wiersze.size(), 8);
        EXPECT_EQ(Pole("ID")->AsInteger(), 7) << "the dataset is back on its record";
    }
}

TEST_F(DrukarzTabTest, OnlyMarkedRowsOfAQueryArePrinted)
{
    Query.PrepareMark(QStringLiteral("ID"));
    for (const int id : {2, 5}) {
        ASSERT_TRUE(Query.Locate(QStringLiteral("ID"), id));
        Query.MarkRow();
    }
    Drukarz.AddLpWzgledne(4);
    Drukarz.AddField(Pole("NAZWA"), 12, QString());
    Drukarz.standardPoz(QString());
    Drukarz.TylkoZaznaczone = true;
    EXPECT_EQ(Wiersze(Tekst()), QStringList({u"1:2"_qs, u"2:5"_qs}));

    TMemDataSet kopia;
    kopia.CopyDataSet(Query, TMemDataSet::coStructure | TMemDataSet::coRestart | TMemDataSet::coAppend);
    Drukarz.PlikDoDruku = &kopia;
    Drukarz.AddLpWzgledne(4);
    Drukarz.AddField(kopia.FieldByName(QStringLiteral("NAZWA")), 12, QString());
    Drukarz.standardPoz(QString());
    Drukarz.TylkoZaznaczone = true;
    EXPECT_TRUE(Wiersze(Tekst()).isEmpty()) << "a dataset that is no query has no marked rows";
}

// The sum lines' text below the rows, by caption.
QString LiniaSumy(const QString& tekst, const QString& tytul, int ktora = 0)
{
    int n = 0;
    for (const QString& linia : tekst.split(QStringLiteral("\r\n")))
        if (linia.startsWith(u' ' + tytul) && n++ == ktora)
            return linia;
    return QString();
}

TEST_F(DrukarzTabTest, TheSumCaptionCoversTheFirstColumnsUpToItsWidth)
{
    Drukarz.AddLpWzgledne(4);
    Drukarz.AddField(Pole("NAZWA"), 5, QString());
    Drukarz.AddField(Pole("NUMER"), 10, QStringLiteral("-h"));
    Drukarz.AddField(Pole("KWOTA"), 10, QString());
    Drukarz.standardPoz(QString());
    Drukarz.StandardSum();
    const QString tekst = Tekst();
    const QString suma = LiniaSumy(tekst, QStringLiteral("Suma strony"));
    EXPECT_EQ(suma.left(23), u' ' + QStringLiteral("Suma strony").leftJustified(22)) << suma.toStdString();
    EXPECT_EQ(suma.mid(23, 10).trimmed(), QStringLiteral("78") + QChar(0xA0) + QStringLiteral("006,00")) << suma.toStdString();
    const QString wiersz = tekst.split(QStringLiteral("\r\n")).filter(QStringLiteral("|   1|")).value(0);
    EXPECT_EQ(wiersz.mid(33, 1), QStringLiteral("|")) << "the amount ends where the row's amount ends";
    EXPECT_EQ(LiniaSumy(tekst, QStringLiteral("Z przeniesienia")).mid(23, 10).trimmed(), QStringLiteral("0,00"));

    Drukarz.AddField(Pole("KWOTA"), 8, QString());
    Drukarz.standardPoz(QString());
    Drukarz.PodsumujStr();
    const QString jedna = LiniaSumy(Tekst(), QStringLiteral("Suma strony"));
    EXPECT_EQ(jedna, u' ' + QStringLiteral("Suma strony").leftJustified(17)) << "one column under a caption of 17";
}

TEST_F(DrukarzTabTest, BalanceQuantityAndFilteredSums)
{
    Drukarz.AddField(Pole("NAZWA"), 20, QString());
    Drukarz.AddField(Pole("KWOTAWN"), 10, QString());
    Drukarz.AddField(Pole("KWOTAMA"), 10, QString());
    Drukarz.AddField(Pole("ILOSC"), 10, QString()).SumujPole();
    Drukarz.AddField(Pole("KWOTA"), 12, QString());
    Drukarz.standardPoz(QString());
    Drukarz.StandardSumKH();
    Drukarz.SetPrecyzjaDlaIlosci(3);
    Drukarz.BeforeSum = [this](bool& accept) { accept = Pole("ID")->AsInteger() != 1; };
    const QString tekst = Tekst();
    const QString saldo = LiniaSumy(tekst, QStringLiteral("Saldo"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ Saldo +0,00 +100,00 +$")).match(saldo).hasMatch()) << saldo.toStdString()
        << " the first row is not summed: debit 0 against credit 100";
    const QString razem = LiniaSumy(tekst, QStringLiteral("Razem"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ Razem +0,00 +100,00 +9,625 +77.005,50 *$"))
                    .match(QString(razem).replace(QChar(0xA0), u'.'))
                    .hasMatch())
        << razem.toStdString();
    EXPECT_EQ(Wiersze(tekst).size(), 0) << "no Lp column";
    EXPECT_TRUE(tekst.contains(QStringLiteral("Dokument 1 "))) << "a row left out of the sums is printed";

    EXPECT_TRUE(Drukarz.BeforeSum) << "the sum filter outlives the run";
    Drukarz.BeforeSum = nullptr;
    Drukarz.AddField(Pole("NAZWA"), 20, QString());
    Drukarz.AddField(Pole("KWOTAWN"), 10, QString());
    Drukarz.AddField(Pole("KWOTAMA"), 10, QString());
    Drukarz.standardPoz(QString());
    Drukarz.SumaSaldo(QString());
    const QString wnMa = LiniaSumy(Tekst(), QStringLiteral("Saldo"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ Saldo +50,00 +0,00 +$")).match(wnMa).hasMatch()) << wnMa.toStdString();
}

TEST_F(DrukarzTabTest, AClosingTotalIsPrintedOnceOnTheLastPage)
{
    Drukarz.Ustaw.WysokoscTekst1 = 55;
    Drukarz.AddField(Pole("NAZWA"), 20, QString());
    Drukarz.AddField(Pole("KWOTA"), 12, QString());
    Drukarz.standardNagTab();
    Drukarz.standardPoz(QString());
    Drukarz.PodsumujStr();
    Drukarz.SumaRazem(QStringLiteral("-k"));
    const QString tekst = Tekst();
    EXPECT_GE(tekst.count(QStringLiteral("Suma strony")), 2);
    EXPECT_EQ(tekst.count(QStringLiteral(" Razem")), 1);
    EXPECT_GT(tekst.indexOf(QStringLiteral(" Razem")), tekst.indexOf(QStringLiteral("Dokument 12")));
    EXPECT_TRUE(LiniaSumy(tekst, QStringLiteral("Razem")).contains(QStringLiteral("006,00")));
}

TEST_F(DrukarzTabTest, ASumOnlyOnTheSecondRowLineGivesNoSumLines)
{
    Drukarz.AddField(Pole("NAZWA"), 20, QString());
    Drukarz.NastepnaLiniaPoz();
    Drukarz.AddField(Pole("KWOTA"), 20, QString());
    Drukarz.standardPoz(QString());
    Drukarz.StandardSum();
    EXPECT_FALSE(Drukarz.JestPodsumowanie());
    const QString tekst = Tekst();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Suma strony")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("12") + QChar(0xA0) + QStringLiteral("000,50")));
}

} // namespace
