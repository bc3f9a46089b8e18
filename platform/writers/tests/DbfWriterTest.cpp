/*
 * Checks the DBF and RTF writers by what other programs read from their files and by the bytes
 * themselves. Tables are read back with Python's dbfread, and RTF text is converted by unrtf, so
 * those tools must be installed. Each test writes to a temporary directory of its own. The last
 * test writes to a small disk that runs full, and compares what is left there with the file that
 * stood under the name before.
 */
#include "platform/rtl/Exception.h"
#include "platform/writers/DbfWriter.h"
#include "platform/writers/RtfWriter.h"
#include "testing/SmallDisk.h"
#include "testing/SmtpServer.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(DbfWriterTest, BothFormatsAreReadWithTheirCodePage)
{
    // Wersja is the header's first byte as dbfread reports it: 0x03 for dBASE and 0x30, that is
    // 48, for FoxPro.
    const struct {
        TDbfWriter::TFormat Format;
        int Wersja;
    } formaty[] = {{TDbfWriter::TFormat::dBase, 3}, {TDbfWriter::TFormat::FoxPro, 48}};
    for (const auto& f : formaty) {
        vhtest::TempDir katalog;
        const QString plik = katalog.File(QStringLiteral("tabela.dbf"));
        {
            TDbfWriter dbf(f.Format);
            dbf.DodajPole({QStringLiteral("nazwa"), 'C', 12, 0});
            dbf.DodajPole({QStringLiteral("cena"), 'N', 10, 2});
            dbf.DodajPole({QStringLiteral("data"), 'D', 8, 0});
            dbf.DodajPole({QStringLiteral("jest"), 'L', 1, 0});
            dbf.Utworz(plik, TWholeFile::TAccess::Usual);
            // The text has 19 letters for a field of 12 and is cut after "trawy". The letters with
            // marks take one byte each in Windows-1250, so the cut counts letters here.
            dbf.DodajRekord({QStringLiteral("Źdźbło trawy długie"), QStringLiteral("12,50"), QStringLiteral("2026-03-01"), QStringLiteral("T")});
            // One value for four fields: the other three must be stored as empty.
            dbf.DodajRekord({QStringLiteral("Koc")});
            dbf.Zamknij();
        }
        const QString wynik =
            vhtest::RunTool(vhtest::SystemPython(),
                            {QStringLiteral("-c"),
                             QStringLiteral("import sys\nfrom dbfread import DBF\nt=DBF(sys.argv[1])\nprint(t.header.dbversion, "
                                            "t.encoding, [[str(v) for v in r.values()] for r in t])"),
                             plik})
                .Output.trimmed();
        // Blank numbers and dates and the "?" of an empty logical field all come back as None.
        EXPECT_EQ(wynik, QStringLiteral("%1 cp1250 [['Źdźbło trawy', '12.5', '2026-03-01', 'True'], ['Koc', 'None', 'None', 'None']]")
                             .arg(f.Wersja));
    }
}

// A number takes its field's decimals, rounded half away from zero; zeros of the decimals give way when the
// number needs their room, and the field keeps its sign and every digit.
TEST(DbfWriterTest, NumbersKeepTheirSignAndDigits)
{
    // The cases sit on the edges of the width. "-100000000000000.0000" needs 21 characters for 20
    // and gives up one zero, while "-99999999999999.9999" fits exactly. "99.995" carries through
    // every digit to 100.00 and then loses a zero to fit 5. The 19-digit whole number would lose
    // digits if it passed through a double.
    const struct {
        int Rozmiar;
        int Dziesietne;
        const char* Tekst;
        const char* Zapis;
    } liczby[] = {
        {20, 4, "-100000000000000.0000", "-100000000000000.000"},
        {20, 4, "-123456789012345.6700", "-123456789012345.670"},
        {20, 4, "-99999999999999.9999", "-99999999999999.9999"},
        {20, 4, "922337203685477.5807", "922337203685477.5807"},
        {10, 2, "12,5", "12.50"},
        {10, 4, "-0.00005", "-0.0001"},
        {10, 4, "-0.00004", "0.0000"},
        {5, 2, "99.995", "100.0"},
        {20, 0, "-9223372036854775808", "-9223372036854775808"},
        {6, 0, "+012", "12"},
        {8, 2, "", ""},
    };
    vhtest::TempDir katalog;
    const QString plik = katalog.File(QStringLiteral("liczby.dbf"));
    TDbfWriter dbf(TDbfWriter::TFormat::FoxPro);
    QStringList wartosci;
    QStringList oczekiwane;
    // Each case becomes a field of its own in a single row, named N0, N1 and so on by the number
    // of values gathered so far.
    for (const auto& l : liczby) {
        dbf.DodajPole({QStringLiteral("N%1").arg(wartosci.size()), 'N', l.Rozmiar, l.Dziesietne});
        wartosci << QString::fromLatin1(l.Tekst);
        // Numbers stand at the right of their field, so the expected text is padded on the left;
        // the empty case becomes 8 blanks.
        oczekiwane << QString::fromLatin1(l.Zapis).rightJustified(l.Rozmiar, u' ');
    }
    dbf.Utworz(plik, TWholeFile::TAccess::Usual);
    dbf.DodajRekord(wartosci);
    dbf.Zamknij();
    // Raw mode returns the field bytes unconverted, so the padding, the sign and the number of
    // decimals are compared too.
    const auto odczyt = vhtest::RunTool(
        vhtest::SystemPython(),
        {QStringLiteral("-c"),
         QStringLiteral("import sys\nfrom dbfread import DBF\n"
                        "for r in DBF(sys.argv[1], raw=True): print('|'.join(v.decode('ascii') for v in r.values()))"),
         plik});
    // Stops here if the script failed, showing its error output instead of a confusing difference
    // in the text.
    ASSERT_EQ(odczyt.ExitCode, 0) << odczyt.Err.toStdString();
    EXPECT_EQ(odczyt.Out.toStdString(), (oczekiwane.join(u'|') + u'\n').toStdString());
}

// A number its field cannot hold, or no number at all, is refused naming its column, and the table begun is
// not left behind as if it were whole.
TEST(DbfWriterTest, ANumberThatDoesNotFitIsRefused)
{
    // The first two need 21 characters for 20 and end in a digit that may not be dropped.
    // "999999.5" has six whole digits for a field of 6, but rounds up to 1000000, which has seven.
    const struct {
        int Rozmiar;
        int Dziesietne;
        const char* Tekst;
    } liczby[] = {
        {20, 4, "-123456789012345.6789"},
        {20, 4, "-922337203685477.5808"},
        {6, 0, "999999.5"},
        {20, 4, "12 zł"},
    };
    for (const auto& l : liczby) {
        SCOPED_TRACE(l.Tekst);
        vhtest::TempDir katalog;
        const QString plik = katalog.File(QStringLiteral("kwoty.dbf"));
        TDbfWriter dbf(TDbfWriter::TFormat::dBase);
        dbf.DodajPole({QStringLiteral("nazwa"), 'C', 10, 0});
        dbf.DodajPole({QStringLiteral("kwota"), 'N', l.Rozmiar, l.Dziesietne});
        dbf.Utworz(plik, TWholeFile::TAccess::Usual);
        // A good row goes in first, so that the refusal meets a table that already holds data.
        dbf.DodajRekord({QStringLiteral("Pierwszy"), QStringLiteral("1")});
        try {
            dbf.DodajRekord({QStringLiteral("Drugi"), QString::fromUtf8(l.Tekst)});
            ADD_FAILURE() << "written";
        } catch (const Exception& e) {
            // The column is expected as the caller spelled it, not in the capitals of the header,
            // and the value as it was given.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("kwota")) && e.Message().contains(QString::fromUtf8(l.Tekst)))
                << e.Message().toStdString();
        }
        // The refusal has already dropped the file, so closing must neither throw nor bring the
        // table into place.
        dbf.Zamknij();
        EXPECT_FALSE(QFile::exists(plik));
    }
}

TEST(RtfWriterTest, PositionedTextAndPagesAreReadable)
{
    vhtest::TempDir katalog;
    const QString plik = katalog.File(QStringLiteral("dokument.rtf"));
    TRtfWriter rtf(5, 5, false);
    rtf.Font().Pogrubiona = true;
    // The braces would open and close RTF groups if they were not escaped, and the Polish letters
    // go through the code page.
    rtf.Tekst(10, 10, QStringLiteral("Zażółć {gęślą} jaźń"));
    rtf.Prostokat(10, 20, 50, 40);
    rtf.NowaStrona();
    rtf.Tekst(10, 10, QStringLiteral("Druga strona"));
    rtf.Zapisz(plik, TWholeFile::TAccess::Usual);
    // unrtf's text output knows ASCII only; its HTML carries every letter as an entity.
    const QString tekst = QTextDocumentFragment::fromHtml(vhtest::RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), plik}).Out).toPlainText();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zażółć {gęślą} jaźń"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Druga strona"))) << tekst.toStdString();
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray zawartosc = f.readAll();
    // 5 mm are 283 twips on each side, the right and bottom margins being copied from the left and
    // top ones. The line break right after \margb283 proves that a portrait page has no
    // \landscape.
    EXPECT_TRUE(zawartosc.contains("\\paperw11906\\paperh16838\\margl283\\margr283\\margt283\\margb283\n"));
    EXPECT_TRUE(zawartosc.contains("\\page"));
}

TEST(RtfWriterTest, EachOfTheFourMarginsIsItsOwn)
{
    vhtest::TempDir katalog;
    const QString plik = katalog.File(QStringLiteral("marginesy.rtf"));
    // The arguments run left, top, right, bottom, but the file lists left, right, top, bottom.
    // Four different values show up a mix-up: 10, 15, 20 and 25 mm become 567, 850, 1134 and 1417
    // twips. Landscape also swaps the paper's width and height.
    TRtfWriter rtf(10, 20, 15, 25, true);
    rtf.Tekst(0, 0, QStringLiteral("Poziomo"));
    rtf.Zapisz(plik, TWholeFile::TAccess::Usual);
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\\paperw16838\\paperh11906\\margl567\\margr850\\margt1134\\margb1417\\landscape\n"));
}

} // namespace

// A table or a document that does not fit on the disk fails naming the file; the user's earlier one stays as
// it was and nothing else is left, also when the disk fills in the file's last kilobytes.
TEST(WritersOnAFullDisk, FailAndKeepTheEarlierFile)
{
    const QByteArray wczesniejszy = QByteArray("wcześniejszy plik użytkownika\n").repeated(50);
    // Both lambdas take a path and a number of rows or texts, so the loop below can treat the two
    // writers alike.
    const auto dbf = [](const QString& plik, int rekordy) {
        TDbfWriter dbf(TDbfWriter::TFormat::FoxPro);
        dbf.DodajPole({QStringLiteral("nazwa"), 'C', 100, 0});
        dbf.Utworz(plik, TWholeFile::TAccess::Usual);
        for (int i = 0; i < rekordy; ++i)
            dbf.DodajRekord({QStringLiteral("Rekord %1").arg(i)});
        dbf.Zamknij();
    };
    const auto rtf = [](const QString& plik, int akapity) {
        TRtfWriter rtf(10, 10, false);
        // The vertical position runs from 10 to 250 mm and starts again after 25 texts.
        for (int i = 0; i < akapity; ++i)
            rtf.Tekst(10, 10 + (i % 25) * 10, QStringLiteral("Akapit %1 dokumentu o wielu stronach").arg(i));
        rtf.Zapisz(plik, TWholeFile::TAccess::Usual);
    };
    const struct {
        const char* Nazwa;
        std::function<void(const QString&, int)> Zapisz;
        bool WOstatnichKilobajtach;
    } przypadki[] = {
        {"tabela.dbf", dbf, false},
        {"tabela.dbf", dbf, true},
        {"dokument.rtf", rtf, false},
        {"dokument.rtf", rtf, true},
    };
    constexpr int Ilosc = 1500;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.Nazwa) + (p.WOstatnichKilobajtach ? " at the end" : " in the middle"));
        vhtest::TempDir miara;
        // A first run where there is room measures the full size, from which the space on the
        // small disk is set. For the table it is a header of 328 bytes, 1500 rows of 101 and the
        // end mark, 151829 in all.
        p.Zapisz(miara.File(QString::fromLatin1(p.Nazwa)), Ilosc);
        const qint64 rozmiar = QFileInfo(miara.File(QString::fromLatin1(p.Nazwa))).size();
        vhtest::SmallDisk dysk(512);
        VH_REQUIRE_SMALL_DISK(dysk);
        const QString plik = dysk.Write(QString::fromLatin1(p.Nazwa), wczesniejszy);
        // Half the size makes the writing fail midway; 1000 bytes short of it lets nearly all the
        // data through first, so that the end of the work is tested as well.
        dysk.Fill(p.WOstatnichKilobajtach ? rozmiar - 1000 : rozmiar / 2);
        try {
            p.Zapisz(plik, Ilosc);
            ADD_FAILURE() << "written";
        } catch (const EInOutError& e) {
            // The message must name the path the caller gave, although the data is written beside
            // it until it is complete.
            EXPECT_EQ(e.Message(), QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(plik));
        }
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The earlier file must be unchanged byte for byte, and as the only entry on the disk it
        // shows that the unfinished one was removed.
        EXPECT_EQ(f.readAll(), wczesniejszy);
        EXPECT_EQ(dysk.Entries(), QStringList{QString::fromLatin1(p.Nazwa)});
    }
}
