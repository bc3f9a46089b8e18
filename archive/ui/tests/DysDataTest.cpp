/*
 * Checks how the program reads a distributor's data from "dysData.dat", an archive lying in the
 * program's folder. The tests pack a resource file of pictures and text lines in one temporary
 * folder, move the archive to a second one that stands for the program's, and question TNazProg or
 * TobslugaDysData built on that path. The unpacking goes through the global hook DysDataRozpakuj,
 * which the fixture installs before a test and clears after it.
 */
#include "archive/paker/Paker.h"
#include "archive/ui/DysDataArchiwum.h"
#include "shell/desktop/DysData.h"
#include "testing/ResFileWriter.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QImage Solid(QColor color)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Ten lines with indices 0 to 9. Index 3 is empty, so an empty line in the middle must not shift
// the later ones; index 8 is the program's name, and index 9 is there to show that reading stops
// before it.
const QStringList Linie{QStringLiteral("Dystrybutor Sp. z o.o."), QStringLiteral("ul. Długa 1"), QStringLiteral("00-001 Łódź"),
                        QString(), QStringLiteral("tel. 1"), QStringLiteral("fax 2"), QStringLiteral("www"),
                        QStringLiteral("NIP 3"), QStringLiteral("Program Dystrybutora"), QStringLiteral("nieczytana")};

class DysDataTest : public ::testing::Test {
protected:
    void SetUp() override { ZainstalujRozpakowanieDysData(); }
    // The hook is a global, so it would stay installed for later tests in the same process if it
    // were not cleared here.
    void TearDown() override { DysDataRozpakuj = nullptr; }

    // Packs a resource file, and a second file that must stay in the archive, as "dysData.dat".
    void Archiwum(const vhtest::TResFileWriter& res)
    {
        // A failed ASSERT returns from this helper alone; the calling test goes on with the
        // failure recorded.
        QDir().mkpath(Src.Path());
        res.Save(Src.File(QStringLiteral("dysData.res")));
        QFile other(Src.File(QStringLiteral("inny.txt")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("x");
        other.close();
        Tpaker paker;
        // The packer names its archives ".VHP"; the distributor's file keeps its own name.
        ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w"), Src.Path(), QStringLiteral("*.*"),
                                       Src.File(QStringLiteral("dysData.VHP"))));
        // QFile::rename does not overwrite an existing file, so an older archive has to go first.
        // With none there, the failed removal is ignored.
        QFile::remove(Dat());
        ASSERT_TRUE(QFile::rename(Src.File(QStringLiteral("dysData.VHP")), Dat()));
    }
    QString Dat() const { return Program.File(QStringLiteral("dysData.dat")); }

    static vhtest::TResFileWriter PelneDane()
    {
        vhtest::TResFileWriter res;
        res.AddBitmap(QStringLiteral("NP_LUMERAKQOR"), Solid(Qt::red));
        res.AddBitmap(QStringLiteral("NP_KADRY"), Solid(Qt::blue));
        res.AddStringBlock(1, Linie);
        return res;
    }

    vhtest::TempDir Program;
    vhtest::TempDir Src;
};

} // namespace

TEST_F(DysDataTest, WithoutTheFileThereIsNoDataAndEachCallTriesAgain)
{
    TNazProg nazProg(Program.Path());
    EXPECT_FALSE(nazProg.JestDysData());
    // 0 and 8 are the ends of the range of lines, -1 and 9 the first values outside it.
    for (int nr : {-1, 0, 8, 9})
        EXPECT_EQ(nazProg.DaneDystrybutora(nr), QString()) << nr;
    // The archive appears only after the same object has answered "no data", so the absence must
    // not have been remembered.
    Archiwum(PelneDane());
    EXPECT_TRUE(nazProg.JestDysData());
    EXPECT_EQ(nazProg.DaneDystrybutora(DANEDYSTRYB_NAZWA_PROGRAMU), QStringLiteral("Program Dystrybutora"));
}

TEST_F(DysDataTest, LinesComeFromStringBlockOneAndStayOnceRead)
{
    Archiwum(PelneDane());
    TNazProg nazProg(Program.Path());
    ASSERT_TRUE(nazProg.JestDysData());
    for (int nr = 0; nr <= 8; ++nr)
        EXPECT_EQ(nazProg.DaneDystrybutora(nr), Linie.at(nr)) << nr;
    EXPECT_EQ(nazProg.DaneDystrybutora(9), QString()) << "lines beyond 8 are never read";
    EXPECT_EQ(nazProg.DaneDystrybutora(-1), QString());

    TobslugaDysData reader(Program.Path());
    const QFileInfo res(reader.FileNameDysDataUnCompresed());
    EXPECT_TRUE(res.exists());
    EXPECT_FALSE(res.absoluteFilePath().startsWith(QDir(Program.Path()).absolutePath())) << "not beside the program";
    // "inny.txt" was packed too; its absence here shows that the resource file alone is taken out
    // of the archive.
    EXPECT_EQ(res.dir().entryList(QDir::Files), QStringList{QStringLiteral("dysData.res")}) << "only the resource file";

    ASSERT_TRUE(QFile::remove(Dat()));
    EXPECT_FALSE(nazProg.JestDysData());
    EXPECT_EQ(nazProg.DaneDystrybutora(0), Linie.at(0));
}

TEST_F(DysDataTest, DataWithoutTheValidityPictureCountsAsAbsent)
{
    // The same data as PelneDane but for NP_LUMERAKQOR, so that picture decides whether the data
    // counts.
    vhtest::TResFileWriter res;
    res.AddBitmap(QStringLiteral("NP_KADRY"), Solid(Qt::blue));
    res.AddStringBlock(1, Linie);
    Archiwum(res);
    TNazProg nazProg(Program.Path());
    EXPECT_FALSE(nazProg.JestDysData());
    EXPECT_EQ(nazProg.DaneDystrybutora(0), QString());
}

TEST_F(DysDataTest, ResAndNpNamesLoadTheSamePicture)
{
    Archiwum(PelneDane());
    TNazProg nazProg(Program.Path());
    QImage res, np;
    nazProg.LoadBitmapNazProg(res, QStringLiteral("resKADRY"));
    nazProg.LoadBitmapNazProg(np, QStringLiteral("NP_KADRY"));
    // Two null images would compare equal, so this check gives the comparison below its meaning.
    ASSERT_FALSE(res.isNull());
    EXPECT_EQ(res.pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(res, np);
    QImage kept = Solid(Qt::green);
    TobslugaDysData(Program.Path()).LoadBitmapNazProg(kept, QStringLiteral("NP_BRAK"));
    EXPECT_EQ(kept.pixelColor(0, 0), QColor(Qt::green)) << "a missing picture leaves the old one";
}

TEST_F(DysDataTest, DamagedArchiveMeansNoData)
{
    QFile dat(Dat());
    ASSERT_TRUE(dat.open(QIODevice::WriteOnly));
    dat.write(QByteArray(300, '\x5a'));
    dat.close();
    EXPECT_FALSE(TNazProg(Program.Path()).JestDysData());
}

TEST_F(DysDataTest, WithoutAnArchiveReaderThereIsNoData)
{
    // The archive itself is good, so the missing hook alone accounts for the answer.
    Archiwum(PelneDane());
    DysDataRozpakuj = nullptr;
    EXPECT_FALSE(TNazProg(Program.Path()).JestDysData());
}
