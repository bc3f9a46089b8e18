/*
 * Prints the fixture's twelve documents through TDrukarzTab and checks the text, DBF, sheet and
 * PDF output against values worked out from the rows. A test adds columns, then the header, the
 * row layout and the sums it wants, sets page height or events, and prints, often through Tekst;
 * Wiersze and LiniaSumy pick rows and sum lines out of the text. Column and sum definitions last
 * for one run, so a test that prints twice describes its table again, while a BeforeSum handler
 * stays set. Some checks look only at definitions or range errors and print nothing.
 */
#include "database/vhSQL.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/StdFields.h"
#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/tables/tests/DrukarzTabSupport.h"
#include "testing/EnvGuard.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace KodyOpisu;

// Prefix of the one-letter option codes inside a column's option text: S followed by a letter
// makes one option.
const QString S(1, SOH);

// Googletest builds a new object for each test, and with it a new database, so rows updated by one
// test are back to their initial values in the next.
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

    // Latin-1 turns each byte into one character, so column positions in the string equal those in
    // the file and the thousands separator stays QChar(0xA0). Polish letters outside Latin-1 do
    // not survive this, so the tests avoid matching them.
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
    // The comma operator guarantees that printing is finished before Plik looks for the file.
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
        {"KWOTA", QString(19, u'-'), tpCurrency, QString(19, u'-')},
    };
    for (const auto& p : przypadki) {
        // With an empty option text, numbers receive the codes ']' and 'y' and a date only 'y'. An
        // alignment given by the caller is kept: '^' on ILOSC gains 'y' but no ']'. The texts "-H"
        // and nineteen dashes show two other cases where nothing is added: the first ends up
        // empty, the second unchanged.
        const TPole& kolumna = Drukarz.AddField(Pole(p.pole), 10, p.typ);
        EXPECT_EQ(kolumna.typPola, p.kod) << p.pole;
        EXPECT_EQ(kolumna.typ, p.opcja) << p.pole;
        EXPECT_EQ(kolumna.NazwaPola, QString::fromLatin1(p.pole));
    }
    // A column without a field is accepted and gets a placeholder name, whereas an unknown field
    // name given to AddFieldNagl throws.
    EXPECT_EQ(Drukarz.AddField(nullptr, 3, QString()).NazwaPola, QStringLiteral("NIL"));
    EXPECT_TRUE(Drukarz.AddField(Pole("NAZWA"), 5, QStringLiteral("-D")).NieDrukuj);
    EXPECT_EQ(Drukarz.AddFieldNagl(QStringLiteral("KWOTA"), QStringLiteral("Brutto"), 10, QString()).Naglowek(), QStringLiteral("Brutto"));
    EXPECT_EQ(Drukarz.LastField()->Naglowek(), QStringLiteral("Brutto"));
    EXPECT_THROW(Drukarz.AddFieldNagl(QStringLiteral("BRAK"), QString(), 10, QString()), Exception);

    TMemDataSet dlugie;
    dlugie.CreateField<TStringField>("OPIS")->SetSize(300);
    dlugie.CreateDataSet();
    TPole opis;
    opis.Field = dlugie.FieldByName(QStringLiteral("OPIS"));
    EXPECT_EQ(opis.GetStrDl(), 255) << "a field over 255 characters keeps the widest text column";

    // This column stands alone, outside any table, so TekstKomorki is tested purely on its type,
    // option and field.
    TPole grupa;
    grupa.typPola = tpInteger;
    grupa.typ = S + u'v';
    const struct {
        int id;
        const char* tekst;
    } liczby[] = {{3, "1'234'567"}, {4, "-123'456"}, {1, "10"}};
    // The 'v' option puts an apostrophe between groups of three digits counted from the right. The
    // minus sign does not count as a digit, so -123456 becomes -123'456 and not -'123'456, and 10
    // stays as it is.
    for (const auto& l : liczby) {
        ASSERT_TRUE(Query.Locate(QStringLiteral("ID"), l.id));
        grupa.Field = Pole("NUMER");
        EXPECT_EQ(grupa.TekstKomorki(), QString::fromLatin1(l.tekst));
    }
}

// A header described as text: captions in plain cells, a second caption line only where one is given.
TEST_F(DrukarzTabTest, AHeaderDescribedAsTextHasItsCaptionLines)
{
    Drukarz.AddField(Pole("NAZWA"), 20, QString());
    Drukarz.AddField(Pole("KWOTA"), 8, QString());
    // Each entry is caption:width, with '^' starting the second caption line. The entry without a
    // width and the one whose width is not a number produce no cell, so only two columns are left
    // in the header.
    Drukarz.MakeNagl(QStringLiteral("Nazwa:20;Kwota^netto:8;Bez szerokosci;Zla:x"), 2);
    Drukarz.standardPoz(QString());
    const QStringList linie = Tekst().split(QStringLiteral("\r\n"));
    // The border is 31 dashes long: cells of 20 and 8 characters plus three vertical lines.
    const qsizetype gora = linie.indexOf(QString(31, u'-'));
    ASSERT_GE(gora, 0) << linie.join(u'\n').toStdString();
    EXPECT_EQ(linie.mid(gora, 4), QStringList({QString(31, u'-'), u"|Nazwa               |Kwota   |"_qs,
                                               u"|                    |netto   |"_qs, QString(31, u'-')}))
        << linie.join(u'\n').toStdString();
}

// A group's columns are marked first, middle and last and kept in one page column in the header and rows.
TEST_F(DrukarzTabTest, AGroupStaysInOnePageColumn)
{
    Drukarz.AddFieldGroup({Pole("NAZWA"), Pole("NUMER"), Pole("KWOTA")}, {12, 9, 10}, QString());
    Drukarz.AddFieldGroup({Pole("DATA")}, {10}, QString());
    QList<int> grupy;
    for (const auto& p : Drukarz.ListaLiniiPoz[0])
        grupy << p->grupa;
    // The first group yields 1, 2, 3 for first, middle and last; a group of a single column is
    // marked 3, the same as a last one.
    EXPECT_EQ(grupy, QList<int>({1, 2, 3, 3}));
    Drukarz.standardNagTab();
    Drukarz.standardPoz(QString());
    for (const QString& linia : Drukarz.NagStr2.Linie + Drukarz.Poz.Linie + QStringList{Drukarz.Poz.LiniaTekst})
        EXPECT_EQ(linia.count(S + u'h'), 2) << "one pair around each group";
    const QString tekst = Tekst();
    // The trailing " 12" is the start of the amount 12 000,50, nine characters right-aligned in
    // ten, not part of the date. The test stops there because the thousands separator comes next.
    EXPECT_TRUE(tekst.contains(QStringLiteral("|Dokument 12 |      120| 12"))) << tekst.toStdString();
}

TEST_F(DrukarzTabTest, MoreThanTwentyRowLinesOrAWideCaptionAreRangeErrors)
{
    // A new table already has one row line, so MaxLiniiPoz - 1 calls reach the limit and the next
    // one must throw.
    for (int i = 1; i < TDrukarzTab::MaxLiniiPoz; ++i)
        Drukarz.NastepnaLiniaPoz();
    EXPECT_THROW(Drukarz.NastepnaLiniaPoz(), ERangeError);
    // The refused call must leave the count at the limit, not one past it.
    EXPECT_EQ(Drukarz.IloscLiniiPoz, TDrukarzTab::MaxLiniiPoz);
    Drukarz.WyczyscDefinicje();
    // The sum caption is spread over the columns to the left of the first summed one, here an Lp
    // column of 254. The resulting width is refused as soon as PodsumujStr is called, before
    // anything is printed.
    Drukarz.AddLpWzgledne(254);
    Drukarz.AddField(Pole("KWOTA"), 10, QString());
    EXPECT_THROW(Drukarz.PodsumujStr(), ERangeError);
}

// Rows of the text file that print a document, each as its Lp and name.
QStringList Wiersze(const QString& tekst)
{
    QStringList wiersze;
    // Expects the Lp to be right-aligned directly against its closing line, so "|   3|Dokument 4
    // |" gives "3:4" once mid(9) has dropped "Dokument ". Tables without an Lp column give an
    // empty list.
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
    // The cursor is parked on record 7 so that the last check can tell whether printing restored
    // it.
    ASSERT_TRUE(Query.Locate(QStringLiteral("ID"), 7));
    for (const bool wzgledna : {true, false}) {
        if (wzgledna)
            Drukarz.AddLpWzgledne(4);
        else
            Drukarz.AddLpBezWzgledne(4);
        Drukarz.AddField(Pole("NAZWA"), 12, QString());
        Drukarz.standardPoz(QString());
        // Rejects documents 3, 6, 9 and 12, which leaves eight rows. Document 4 is then the third
        // accepted row but the fourth one read, hence "3:4" with relative and "4:4" with absolute
        // numbering.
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
    // Marks are prepared on the key column before the first MarkRow; the two marked rows are then
    // numbered 1 and 2 on paper.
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
    // The copy holds the same rows but is not a TvhQuery. Its columns must come from kopia, since
    // Pole would return fields of Query.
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
    // Counts only lines that begin with the caption, because n++ is not evaluated for others;
    // ktora is therefore zero-based among the matches. With too few matches the result is an empty
    // string.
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
    // The caption cell covers Lp, NAZWA and NUMER with their separators: 4 + 1 + 5 + 1 + 10 + 1 =
    // 22 characters after the leading space. The amount thus starts at position 23, exactly under
    // the KWOTA column.
    EXPECT_EQ(suma.left(23), u' ' + QStringLiteral("Suma strony").leftJustified(22)) << suma.toStdString();
    EXPECT_EQ(suma.mid(23, 10).trimmed(), QStringLiteral("78") + QChar(0xA0) + QStringLiteral("006,00")) << suma.toStdString();
    const QString wiersz = tekst.split(QStringLiteral("\r\n")).filter(QStringLiteral("|   1|")).value(0);
    EXPECT_EQ(wiersz.mid(33, 1), QStringLiteral("|")) << "the amount ends where the row's amount ends";
    // LiniaSumy returns the first match, which belongs to the first page, where nothing has been
    // carried over yet.
    EXPECT_EQ(LiniaSumy(tekst, QStringLiteral("Z przeniesienia")).mid(23, 10).trimmed(), QStringLiteral("0,00"));

    // The run above dropped the columns, so this table has KWOTA alone. The caption takes up the
    // whole sum line and no amount follows it.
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
    // ILOSC is a quantity, and its sum is requested explicitly here through SumujPole.
    Drukarz.AddField(Pole("ILOSC"), 10, QString()).SumujPole();
    Drukarz.AddField(Pole("KWOTA"), 12, QString());
    Drukarz.standardPoz(QString());
    Drukarz.StandardSumKH();
    Drukarz.SetPrecyzjaDlaIlosci(3);
    // Leaves document 1 out of the sums only. Its debit of 150 disappears and the credit of 100
    // from document 2 remains, so the balance is 0,00 against 100,00.
    Drukarz.BeforeSum = [this](bool& accept) { accept = Pole("ID")->AsInteger() != 1; };
    const QString tekst = Tekst();
    const QString saldo = LiniaSumy(tekst, QStringLiteral("Saldo"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ Saldo +0,00 +100,00 +$")).match(saldo).hasMatch()) << saldo.toStdString()
        << " the first row is not summed: debit 0 against credit 100";
    // Without document 1 the quantity is 9.750 - 0.125 = 9.625 and the amount 78006.00 - 1000.50 =
    // 77005.50. The non-breaking space is replaced by a dot so that the pattern can match it.
    const QString razem = LiniaSumy(tekst, QStringLiteral("Razem"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ Razem +0,00 +100,00 +9,625 +77.005,50 *$"))
                    .match(QString(razem).replace(QChar(0xA0), u'.'))
                    .hasMatch())
        << razem.toStdString();
    EXPECT_EQ(Wiersze(tekst).size(), 0) << "no Lp column";
    EXPECT_TRUE(tekst.contains(QStringLiteral("Dokument 1 "))) << "a row left out of the sums is printed";

    EXPECT_TRUE(Drukarz.BeforeSum) << "the sum filter outlives the run";
    // Unless the handler is cleared, the second run would skip document 1 again. With all rows
    // summed the balance is 150 - 100 = 50 on the debit side.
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
    // The low page splits the twelve rows over at least two pages, which makes the difference
    // between a page sum and a closing total visible.
    Drukarz.Ustaw.WysokoscTekst1 = 55;
    Drukarz.AddField(Pole("NAZWA"), 20, QString());
    Drukarz.AddField(Pole("KWOTA"), 12, QString());
    Drukarz.standardNagTab();
    Drukarz.standardPoz(QString());
    Drukarz.PodsumujStr();
    // The "-k" option holds this total back until after the last row, while the page sum added
    // before it repeats on each page.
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
    // Only columns of the first row line can carry a sum. KWOTA sits on the second, so the sum
    // request has no effect, yet its values are still printed in the rows.
    EXPECT_FALSE(Drukarz.JestPodsumowanie());
    const QString tekst = Tekst();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Suma strony")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("12") + QChar(0xA0) + QStringLiteral("000,50")));
}

// The same rows as DBF and sheet files, read by Python's dbfread and csv.
TEST_F(DrukarzTabTest, DbfAndSheetFilesHoldTheRows)
{
    // Kept as a lambda because the table has to be described anew for the sheet run. The filter
    // keeps documents 1 to 4, which include the long and the negative NUMER.
    const auto opisz = [this] {
        Drukarz.AddField(Pole("NAZWA"), 12, QString());
        Drukarz.AddField(Pole("NUMER"), 9, QString());
        Drukarz.AddField(Pole("KWOTA"), 10, QString());
        Drukarz.AddField(Pole("DATA"), 10, QString());
        Drukarz.standardNagTab();
        Drukarz.standardPoz(QString());
        Drukarz.BeforeRecord = [this](bool& accept) { accept = Pole("ID")->AsInteger() <= 4; };
    };
    Urzadzenie.SetRodzajDrukowania(rdDoDbf);
    opisz();
    Drukarz.Drukuj();
    const QString dbf = Sciezka(QStringLiteral("*.dbf"));
    ASSERT_FALSE(dbf.isEmpty());
    const auto odczyt = tabletest::RunTool(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys,dbfread\nt=dbfread.DBF(sys.argv[1],encoding='cp1250')\n"
                        "print('|'.join(f.name+f.type for f in t.fields))\n"
                        "for r in t: print('|'.join(repr(v) for v in r.values()))"),
         dbf});
    ASSERT_EQ(odczyt.ExitCode, 0) << odczyt.Err.toStdString();
    EXPECT_EQ(odczyt.Out.split(u'\n', Qt::SkipEmptyParts),
              QStringList({u"NAZWAC|NUMERN|KWOTAN|DATAD"_qs, u"'Dokument 1'|10|1000.5|datetime.date(2026, 1, 1)"_qs,
                           u"'Dokument 2'|20|2000.5|datetime.date(2026, 1, 2)"_qs,
                           u"'Dokument 3'|1234567|3000.5|datetime.date(2026, 1, 3)"_qs,
                           u"'Dokument 4'|-123456|4000.5|datetime.date(2026, 1, 4)"_qs}));

    Urzadzenie.SetRodzajDrukowania(rdArkusz);
    Drukarz.Ustaw.ZnakArkusz = QStringLiteral(";");
    opisz();
    Drukarz.Drukuj();
    // The pattern accepts any extension ending in "sv".
    const QString arkusz = Sciezka(QStringLiteral("*.*sv"));
    ASSERT_FALSE(arkusz.isEmpty()) << QDir(Katalog.Path()).entryList().join(u' ').toStdString();
    const auto csv = tabletest::RunTool(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys,csv\nfor r in csv.reader(open(sys.argv[1],encoding='cp1250'),delimiter=';'): print('|'.join(r))"),
         arkusz});
    ASSERT_EQ(csv.ExitCode, 0) << csv.Err.toStdString();
    const QStringList wiersze = csv.Out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(wiersze.size(), 5) << csv.Out.toStdString();
    // Each line of the sheet file ends with a separator, so the reader returns one extra empty
    // field and the joined text ends with '|'.
    EXPECT_EQ(wiersze[0], u"Nazwa|Numer|Kwota|Data|"_qs);
    EXPECT_EQ(wiersze[4], u"Dokument 4|-123456|4000,5|2026-01-04|"_qs);
}

// Amounts of fifteen whole digits in the DBF file keep their sign and digits; one its column cannot hold
// stops the printout naming the column, and no file is left.
TEST_F(DrukarzTabTest, DbfAmountsAreWholeOrRefused)
{
    const auto drukuj = [this](const char* kwota) {
        TvhSQL zmiana;
        zmiana.SetTransaction(&FTr);
        zmiana.SetSQL(QStringLiteral("UPDATE DOKTAB SET KWOTA = %1 WHERE ID = 2").arg(QLatin1String(kwota)));
        EXPECT_TRUE(zmiana.vhExecQuery(QString()));
        // The update runs in the transaction that Query reads through, but the open query has to
        // be closed and opened again to fetch the changed row. The columns are added afterwards,
        // from the reopened query.
        Query.Close();
        Query.vhOpen(QString());
        Urzadzenie.SetRodzajDrukowania(rdDoDbf);
        Drukarz.AddField(Pole("NAZWA"), 12, QString());
        Drukarz.AddField(Pole("KWOTA"), 10, QString());
        Drukarz.standardNagTab();
        Drukarz.standardPoz(QString());
        Drukarz.BeforeRecord = [this](bool& accept) { accept = Pole("ID")->AsInteger() <= 2; };
        Drukarz.Drukuj();
    };
    drukuj("-100000000000000");
    const QString dbf = Sciezka(QStringLiteral("*.dbf"));
    ASSERT_FALSE(dbf.isEmpty());
    const auto odczyt = tabletest::RunTool(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys,dbfread\nfor r in dbfread.DBF(sys.argv[1],raw=True): print(r['KWOTA'].decode().strip())"), dbf});
    ASSERT_EQ(odczyt.ExitCode, 0) << odczyt.Err.toStdString();
    // Sign, fifteen digits, point and three decimals make 20 characters, so the large amount is
    // written with one decimal fewer than 1000.5000. Reading raw bytes keeps this visible, which a
    // conversion to a number would hide.
    EXPECT_EQ(odczyt.Out.toStdString(), "1000.5000\n-100000000000000.000\n");
    // Sciezka answers with an empty string for two files as well as for none. The first file must
    // therefore be gone before the final check can prove that the refused run left nothing.
    QFile::remove(dbf);

    try {
        // Here four decimals are needed as well as the sign and fifteen digits, 21 characters in
        // all. Dropping one would change the amount, so the run must throw.
        drukuj("-123456789012345.6789");
        ADD_FAILURE() << "printed";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(u"KWOTA")) << e.Message().toStdString();
    }
    EXPECT_TRUE(Sciezka(QStringLiteral("*.dbf")).isEmpty());
}

// Each PDF page carries its own sums under the rows.
TEST_F(DrukarzTabTest, APdfFileShowsEachPagesSums)
{
    Urzadzenie.SetRodzajDrukowania(rdPDF);
    Drukarz.Ustaw.OrientPion = true;
    Tabela();
    Drukarz.StandardSum();
    Drukarz.Drukuj();
    const QString pdf = Sciezka(QStringLiteral("*.pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    const auto tekst = tabletest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_EQ(tekst.ExitCode, 0);
    // The tool ends each page with a form feed, so splitting on it gives one text per page.
    const QStringList strony = tekst.Out.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(strony.size(), 1);
    const QString ostatnia = strony.last();
    EXPECT_TRUE(ostatnia.contains(QStringLiteral("Dokument 12"))) << ostatnia.toStdString();
    // The dot in 78.006,00 is a pattern character that matches whatever separator the tool outputs
    // between the thousands.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Razem\\s+78.006,00")).match(ostatnia).hasMatch()) << ostatnia.toStdString();
    for (const QString& s : strony) {
        // Pages without document rows are passed over; a page with rows must show both its own sum
        // and the amount brought forward.
        if (s.contains(QStringLiteral("Dokument"))) {
            EXPECT_TRUE(s.contains(QStringLiteral("Suma strony")) && s.contains(QStringLiteral("Z przeniesienia"))) << s.toStdString();
        }
    }
}

// With more than one output line per row a long text is broken into words over the row's lines.
TEST_F(DrukarzTabTest, MultiLineRowsBreakLongTexts)
{
    Drukarz.Ustaw.IloscLiniiWydruku = 0;
    Drukarz.AddLpWzgledne(3);
    Drukarz.AddField(Pole("NAZWA"), 6, QString());
    Drukarz.AddField(Pole("KWOTA"), 10, QString());
    Drukarz.standardPoz(QStringLiteral("-p"));
    Drukarz.BeforeRecord = [this](bool& accept) { accept = Pole("ID")->AsInteger() == 2; };
    const QStringList linie = Tekst().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One accepted document without header or sums gives exactly two lines, both belonging to the
    // same row.
    ASSERT_EQ(linie.size(), 2) << linie.join(u'\n').toStdString();
    // "Dokument" is longer than the six-character column and is cut to "Dokume"; the next word,
    // "2", goes to the second line, where the Lp cell stays blank.
    EXPECT_TRUE(linie[0].startsWith(QStringLiteral("|1  |Dokume|"))) << linie[0].toStdString();
    EXPECT_TRUE(linie[1].startsWith(QStringLiteral("|   |2     |"))) << linie[1].toStdString();
}

// A filter that answers differently when the sums are computed no longer walks past the end of the data.
TEST_F(DrukarzTabTest, ThePageSumPassStopsAtTheEndOfTheData)
{
    Drukarz.AddField(Pole("NAZWA"), 20, QString());
    Drukarz.AddField(Pole("KWOTA"), 12, QString());
    Drukarz.standardPoz(QString());
    Drukarz.PodsumujStr();
    int pytania = 0;
    // The first twelve questions are answered yes, which lets each row print once; all later ones
    // are answered no. When the page sum walks the rows again it finds none accepted, so it must
    // reach the end of the data and print 0,00.
    Drukarz.BeforeRecord = [&pytania](bool& accept) { accept = ++pytania <= 12; };
    const QString tekst = Tekst();
    EXPECT_EQ(tekst.count(QStringLiteral("|Dokument ")), 12);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ Suma strony +0,00 *$")).match(LiniaSumy(tekst, QStringLiteral("Suma strony"))).hasMatch())
        << LiniaSumy(tekst, QStringLiteral("Suma strony")).toStdString();
}

// A caller's own item event reads each page's running total while the pages are printed.
TEST_F(DrukarzTabTest, TheRunningTotalOfAColumnIsReadPerPage)
{
    Drukarz.Ustaw.WysokoscTekst1 = 80;
    Drukarz.Ustaw.SposobPodkreslenia = spPodkreslenie;
    Tabela();
    Drukarz.PodsumujStr();
    // This adds a named item to the page footer whose text is supplied by the event handler below
    // during printing.
    Drukarz.StoStr2.AddZdarzeniePoz(QStringLiteral("NARASTAJACO"), 30, QString());
    Drukarz.StoStr2.NastepnaLinia();
    // Before a run the total is zero. The name is given in lower case here and still has to find
    // the column KWOTA.
    EXPECT_EQ(Drukarz.GetSumaRazemPola(QStringLiteral("kwota")), Currency());
    // The handler fills in only its own item, and only once FPoPodsumowaniu reports true, so that
    // the total it reads already covers the current page.
    Drukarz.onZdarzeniePoz = [this](const QString& nazwa, QString& tekst, TParamDruk&) {
        if (nazwa == u"NARASTAJACO" && Drukarz.FPoPodsumowaniu())
            tekst = QStringLiteral("Narastająco ") + Global::CurrToStrDot4(Drukarz.GetSumaRazemPola(QStringLiteral("kwota")));
    };
    Drukarz.Drukuj();
    const QString tekst = QString::fromLatin1(Plik(QStringLiteral("*.txt")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Narastaj")));
    // The first page ends after document 6, giving 21 * 1000 + 6 * 0.5 = 21003; after document 12
    // the total is 78006. The search text starts at "co" because the letter before it is not
    // readable as Latin-1.
    for (const char* suma : {"co 21003.0000", "co 78006.0000"})
        EXPECT_TRUE(tekst.contains(QString::fromLatin1(suma))) << suma << tekst.toStdString();
}

// Page sums are added wider than the range of amounts: a sum that passes the range on the way prints exactly,
// one beyond it is refused in Polish naming its column.
TEST_F(DrukarzTabTest, PageSumsPassingTheRangeOnTheWayAreExact)
{
    const auto drukuj = [this](const char* trzecia) {
        TvhSQL zmiana;
        zmiana.SetTransaction(&FTr);
        // Documents 1 and 2 together make 1 800 000 000 000 000, about twice the largest Currency
        // value of 922337203685477.5807. Only the third amount decides whether the final sum is
        // back within the range.
        zmiana.SetSQL(QStringLiteral("UPDATE DOKTAB SET KWOTA = CASE WHEN ID < 3 THEN 900000000000000 "
                                     "WHEN ID = 3 THEN %1 ELSE 0 END")
                          .arg(QLatin1String(trzecia)));
        EXPECT_TRUE(zmiana.vhExecQuery(QString()));
        Query.Close();
        Query.vhOpen(QString());
        Drukarz.AddField(Pole("NAZWA"), 20, QString());
        Drukarz.AddField(Pole("KWOTA"), 24, QString());
        Drukarz.standardPoz(QString());
        Drukarz.PodsumujStr();
        return Tekst();
    };
    // Subtracting in the third row brings the sum back to 900 000 000 000 000, which fits and must
    // be printed without loss.
    const QString tekst = drukuj("-900000000000000");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ Suma strony +900.000.000.000.000,00 *$"))
                    .match(LiniaSumy(tekst, QStringLiteral("Suma strony")))
                    .hasMatch())
        << LiniaSumy(tekst, QStringLiteral("Suma strony")).toStdString();
    try {
        // With zero in the third row the sum stays at twice 900 000 000 000 000, so the run has to
        // end in EOverflow.
        drukuj("0");
        ADD_FAILURE() << "printed";
    } catch (const EOverflow& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Suma kolumny \"KWOTA\" przekracza zakres kwot"));
    }
}

// Page sums of four decimals print every digit of the exact amount, up to the end of the range.
TEST_F(DrukarzTabTest, PageSumsOfFourDecimalsPrintTheExactAmount)
{
    TvhSQL zmiana;
    zmiana.SetTransaction(&FTr);
    // The two amounts add up to 922337203685477.5807, the largest Currency value. Its nineteen
    // digits are more than a double can hold, so a sum or a formatting step done in floating point
    // would change the last ones.
    zmiana.SetSQL(QStringLiteral("UPDATE DOKTAB SET ILOSC = CASE WHEN ID = 1 THEN 922337203685477 "
                                 "WHEN ID = 2 THEN 0.5807 ELSE 0 END"));
    ASSERT_TRUE(zmiana.vhExecQuery(QString()));
    Query.Close();
    Query.vhOpen(QString());
    Drukarz.SetPrecyzjaDlaIlosci(4);
    Drukarz.AddField(Pole("NAZWA"), 20, QString());
    Drukarz.AddField(Pole("ILOSC"), 26, QString());
    Drukarz.standardPoz(QString());
    Drukarz.PodsumujStr();
    const QString tekst = Tekst();
    const QString linia = LiniaSumy(tekst, QStringLiteral("Suma strony")).replace(QChar(0xa0), u' ');
    EXPECT_TRUE(linia.contains(QRegularExpression(QStringLiteral("922 337 203 685 477,5807 *$")))) << linia.toStdString();
}

} // namespace
