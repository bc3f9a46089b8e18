#include "platform/writers/DbfWriter.h"
#include "platform/writers/RtfWriter.h"
#include "testing/SmtpServer.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QFile>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace {

TEST(DbfWriterTest, BothFormatsAreReadWithTheirCodePage)
{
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
            dbf.Utworz(plik);
            dbf.DodajRekord({QStringLiteral("Źdźbło trawy długie"), QStringLiteral("12,50"), QStringLiteral("2026-03-01"), QStringLiteral("T")});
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
        EXPECT_EQ(wynik, QStringLiteral("%1 cp1250 [['Źdźbło trawy', '12.5', '2026-03-01', 'True'], ['Koc', 'None', 'None', 'None']]")
                             .arg(f.Wersja));
    }
}

TEST(RtfWriterTest, PositionedTextAndPagesAreReadable)
{
    vhtest::TempDir katalog;
    const QString plik = katalog.File(QStringLiteral("dokument.rtf"));
    TRtfWriter rtf(5, 5, false);
    rtf.Font().Pogrubiona = true;
    rtf.Tekst(10, 10, QStringLiteral("Zażółć {gęślą} jaźń"));
    rtf.Prostokat(10, 20, 50, 40);
    rtf.NowaStrona();
    rtf.Tekst(10, 10, QStringLiteral("Druga strona"));
    rtf.Zapisz(plik);
    // unrtf's text output knows ASCII only; its HTML carries every letter as an entity.
    const QString tekst = QTextDocumentFragment::fromHtml(vhtest::RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), plik}).Out).toPlainText();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zażółć {gęślą} jaźń"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Druga strona"))) << tekst.toStdString();
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray zawartosc = f.readAll();
    EXPECT_TRUE(zawartosc.contains("\\paperw11906\\paperh16838\\margl283\\margr283\\margt283\\margb283\n"));
    EXPECT_TRUE(zawartosc.contains("\\page"));
}

TEST(RtfWriterTest, EachOfTheFourMarginsIsItsOwn)
{
    vhtest::TempDir katalog;
    const QString plik = katalog.File(QStringLiteral("marginesy.rtf"));
    TRtfWriter rtf(10, 20, 15, 25, true);
    rtf.Tekst(0, 0, QStringLiteral("Poziomo"));
    rtf.Zapisz(plik);
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\\paperw16838\\paperh11906\\margl567\\margr850\\margt1134\\margb1417\\landscape\n"));
}

} // namespace
