#include "platform/writers/RtfWriter.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The pages of a PDF as pdftotext lays them out.
QStringList StronyPdf(const QString& pdf)
{
    const auto tekst = vhtest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList strony = tekst.Out.split(u'\f');
    // The text ends with a form feed after the last page.
    if (!strony.isEmpty() && strony.last().trimmed().isEmpty())
        strony.removeLast();
    return strony;
}

// A word processor lays the documents out as their pages were written: lines and framed cells take no room
// of the text flow, so every page's rows stay on that page.
TEST(RtfWriterPagesTest, LibreOfficeKeepsThePagesAsWritten)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    vhtest::TempDir katalog;

    // A two-page listing: a frame round each page, a row of text every 5 mm with a line under it.
    TRtfWriter wydruk(5, 5, false);
    for (int strona = 1; strona <= 2; ++strona) {
        if (strona > 1)
            wydruk.NowaStrona();
        wydruk.Prostokat(0, 0, 200, 280);
        for (int wiersz = 1; wiersz <= 50; ++wiersz) {
            const double y = 5 * wiersz;
            wydruk.Tekst(5, y, QStringLiteral("Pozycja %1.%2 Żółć").arg(strona).arg(wiersz));
            wydruk.Linia(0, y + 4.5, 200, y + 4.5);
        }
    }
    wydruk.Zapisz(katalog.File(QStringLiteral("wydruk.rtf")), TWholeFile::TAccess::Usual);

    // A one-page grid of framed cells.
    TRtfWriter siatka(10, 10, 10, 10, true);
    for (int wiersz = 0; wiersz < 30; ++wiersz)
        for (int kolumna = 0; kolumna < 4; ++kolumna) {
            siatka.Prostokat(kolumna * 60, wiersz * 6, kolumna * 60 + 60, wiersz * 6 + 6);
            siatka.Tekst(kolumna * 60 + 1, wiersz * 6 + 1, QStringLiteral("Komórka %1.%2").arg(wiersz + 1).arg(kolumna + 1));
        }
    siatka.Zapisz(katalog.File(QStringLiteral("siatka.rtf")), TWholeFile::TAccess::Usual);

    // A profile of its own, so that parallel runs and a first-start dialog cannot get in the way.
    const auto konwersja = vhtest::RunTool(
        office, {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=file://") + katalog.File(QStringLiteral("profil")),
                 QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), katalog.Path(),
                 katalog.File(QStringLiteral("wydruk.rtf")), katalog.File(QStringLiteral("siatka.rtf"))});
    ASSERT_EQ(konwersja.ExitCode, 0) << konwersja.Output.toStdString();

    const QStringList strony = StronyPdf(katalog.File(QStringLiteral("wydruk.pdf")));
    ASSERT_EQ(strony.size(), 2) << konwersja.Output.toStdString();
    for (int strona = 1; strona <= 2; ++strona)
        for (int wiersz = 1; wiersz <= 50; ++wiersz)
            EXPECT_TRUE(strony[strona - 1].contains(QStringLiteral("Pozycja %1.%2 Żółć").arg(strona).arg(wiersz)))
                << "row " << wiersz << " of page " << strona;

    const QStringList stronySiatki = StronyPdf(katalog.File(QStringLiteral("siatka.pdf")));
    ASSERT_EQ(stronySiatki.size(), 1);
    EXPECT_TRUE(stronySiatki[0].contains(QStringLiteral("Komórka 1.1"))) << stronySiatki[0].toStdString();
    EXPECT_TRUE(stronySiatki[0].contains(QStringLiteral("Komórka 30.4"))) << stronySiatki[0].toStdString();
}

} // namespace
