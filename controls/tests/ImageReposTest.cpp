/*
 * Checks that TMasterRepos keeps images and their uses by forms in two SQLite files, and that
 * lookups, size variants, saving and failures behave as callers rely on. Most tests build a saved
 * repository with MakeRepository, then open a second TMasterRepos on the same files, so what they
 * see has been through the disk and not through the writer's cache. Lookups by name read REPO
 * directly, while lookups by form go through the REPORELOC rows first and then fall back to the
 * name. The last two tests need no repository: they cover the pixel recolouring and the hex form
 * of a PNG.
 */
#include "controls/images/vhMasterRepos.h"
#include "controls/tests/ImagesTestSupport.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Exception.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using namespace imagestest;

namespace {

// GoogleTest builds a new fixture object for each test, so the files one test changes are not the
// files another one opens.
class ImageReposTest : public ::testing::Test {
protected:
    QString RepoFile() const { return FDir.File(QStringLiteral("REPO.BIN")); }
    QString RelocFile() const { return FDir.File(QStringLiteral("REPORELOC.BIN")); }

    // A saved repository with two named icons and the rows of one form.
    void MakeRepository()
    {
        TMasterRepos repos(RepoFile(), RelocFile());
        repos.CreateDataBase(RepoFile(), RelocFile());
        // The order of the adds matters: the ids run from 1, so navigate_down_24 is 1,
        // navigate_right_24 is 2, ok is 3 and cancel is 4. Tests below expect these numbers in
        // cache keys and in REPORELOC rows.
        AddPng(repos, QStringLiteral("navigate_down_24"), Png(24, Qt::blue));
        AddPng(repos, QStringLiteral("navigate_right_24"), Png(24, Qt::red));
        // AddImageUse stores the picture in REPO and a row pointing to it in REPORELOC. Each
        // picture has its own colour, so one pixel tells which image a lookup returned.
        repos.AddImageUse(QStringLiteral("TfrmMain"), QStringLiteral("TvhPngImageList"), Png(24, Qt::green),
                          QStringLiteral("ok"), QStringLiteral("IL_Main"));
        repos.AddImageUse(QStringLiteral("TfrmMain"), QStringLiteral("TvhPngImageList"), Png(24, Qt::yellow),
                          QStringLiteral("cancel"), QStringLiteral("IL_Main"));
        repos.SaveDataBase(RepoFile(), RelocFile());
    }

    // Returns the id of the image. The buffer has to be open for reading before the call and lives
    // only until this method returns. A 24 pixel picture added with isAuto lands in DATA24, which
    // the stream test later clears.
    static int AddPng(TMasterRepos& repos, const QString& name, const QByteArray& png)
    {
        QBuffer stream;
        stream.setData(png);
        stream.open(QIODevice::ReadOnly);
        return repos.AddOrFindToREPO(&stream, name, isAuto, QStringLiteral("PNG"));
    }

    // A fixture's members outlive the test body, so the directory is still there when the
    // repositories declared in a test are destroyed.
    vhtest::TempDir FDir;
};

TEST_F(ImageReposTest, TheSameNameTwiceGivesTheSameObjectWhateverTheLetterCase)
{
    MakeRepository();
    TMasterRepos repos(RepoFile(), RelocFile());
    QImage* first = repos.GetPngImage(QStringLiteral("navigate_down_24"), isAuto);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), QSize(24, 24));
    EXPECT_EQ(first->pixelColor(3, 3), QColor(Qt::blue));
    // Comparing pointers shows that isAuto and is24pix share one cached object for this icon, and
    // that the cache does not split on letter case.
    EXPECT_EQ(repos.GetPngImage(QStringLiteral("NAVIGATE_DOWN_24"), is24pix), first);
    EXPECT_EQ(repos.GetPngImage(QStringLiteral("no_such_icon"), isAuto), nullptr);
}

TEST_F(ImageReposTest, ASizeBesideTheDefaultIsCachedUnderIdAndSizeNumber)
{
    MakeRepository();
    const QString big = FDir.Write(QStringLiteral("down32.png"), Png(32, Qt::cyan));
    {
        TMasterRepos repos(RepoFile(), RelocFile());
        // The first path is for the 48 pixel picture and the second for the 32 pixel one. Sizes
        // given no path keep what they had, so the 24 pixel picture is still found below.
        ASSERT_TRUE(repos.ReplaceImageFromFiles(QStringLiteral("Navigate_Down_24"), QString(), big, QString()));
        repos.SaveDataBase(RepoFile(), RelocFile());
    }
    // The writer went out of scope above, so both sizes must come from the saved files.
    TMasterRepos repos(RepoFile(), RelocFile());
    QImage* small = repos.GetPngImage(QStringLiteral("navigate_down_24"), isAuto);
    QImage* large = repos.GetPngImage(QStringLiteral("navigate_down_24"), is32pix);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(small, large);
    EXPECT_EQ(small->width(), 24);
    EXPECT_EQ(large->width(), 32);
    EXPECT_TRUE(repos.BufforHas(QStringLiteral("1")));
    // Id 1 is navigate_down_24. Its default size is cached under the id alone, the 32 pixel one
    // under the id, a colon and the size number.
    EXPECT_TRUE(repos.BufforHas(QStringLiteral("1:2")));
    // Asking for a size that is not stored gives null; there is no fallback to the 24 or 32 pixel
    // picture.
    EXPECT_EQ(repos.GetPngImage(QStringLiteral("navigate_down_24"), is48pix), nullptr);
}

TEST_F(ImageReposTest, AMissingFileOnEitherSideLeavesTheRepositoryEmpty)
{
    MakeRepository();
    for (const QString& missing : {RelocFile(), RepoFile()}) {
        const QString kept = missing + QStringLiteral(".kept");
        ASSERT_TRUE(QFile::rename(missing, kept));
        // The constructor reads the files, so it has to run after the rename. One missing file is
        // enough to leave both tables null, although the other file is whole.
        TMasterRepos repos(RepoFile(), RelocFile());
        EXPECT_EQ(repos.GetREPO(), nullptr);
        EXPECT_EQ(repos.GetREPORELOC(), nullptr);
        EXPECT_EQ(repos.GetPngImage(QStringLiteral("navigate_down_24"), isAuto), nullptr);
        EXPECT_EQ(repos.GetPngImage(QStringLiteral("TfrmMain"), QStringLiteral("IL_Main"), QStringLiteral("ok")), nullptr);
        // Put back before the next round, which would otherwise run with both files missing.
        ASSERT_TRUE(QFile::rename(kept, missing));
    }
}

TEST_F(ImageReposTest, TheFilesAreSqliteDatabasesOfOneTableEach)
{
    MakeRepository();
    EXPECT_EQ(SqliteQuery(RepoFile(), QStringLiteral("select count(*) from REPO")), QStringLiteral("4"));
    EXPECT_EQ(SqliteQuery(RepoFile(), QStringLiteral("select name from pragma_table_info('REPO')")),
              QStringLiteral("ID_REPO|IDENT|SCHEMA|FORMAT|DATA24|DATA32|DATA48"));
    EXPECT_EQ(SqliteQuery(RelocFile(), QStringLiteral("select name from pragma_table_info('REPORELOC')")),
              QStringLiteral("ID_REPORELOC|ID_REPO|FORMCLASSNAME|OBJECTNAME|OBJECTCLASSNAME|IDENT"));
    // The helper joins columns and rows alike with a bar, so this is cancel with 4, then ok with
    // 3. Sorting by IDENT puts cancel first although it was added last.
    EXPECT_EQ(SqliteQuery(RelocFile(), QStringLiteral("select IDENT, ID_REPO from REPORELOC order by 1")),
              QStringLiteral("cancel|4|ok|3"));
    TMasterRepos repos(RepoFile(), RelocFile());
    auto rows = repos.GetFromLSQL(QStringLiteral("select IDENT from REPO where FORMAT = 'PNG' order by ID_REPO"));
    ASSERT_EQ(rows->RecordCount(), 4);
    EXPECT_EQ(rows->Fields()[0]->AsString(), QStringLiteral("navigate_down_24"));
    // Only ok and cancel have REPORELOC rows, so the join drops the two named icons and gives 2
    // rows out of 4.
    auto joined = repos.GetFromLSQL(QStringLiteral("select r.IDENT, l.OBJECTNAME from LocalSQL.REPO r join LocalSQL.REPORELOC l "
                                                   "on l.ID_REPO = r.ID_REPO order by r.IDENT"));
    ASSERT_EQ(joined->RecordCount(), 2);
    EXPECT_EQ(joined->Fields()[0]->AsString(), QStringLiteral("cancel"));
    EXPECT_EQ(joined->Fields()[1]->AsString(), QStringLiteral("IL_Main"));
}

// A repository the disk cannot hold is refused saying why, and the earlier files stay whole with nothing beside.
TEST_F(ImageReposTest, ARepositoryTheDiskCannotHoldLeavesTheEarlierFilesWhole)
{
    vhtest::SmallDisk disk(256);
    VH_REQUIRE_SMALL_DISK(disk);
    const QString repoFile = disk.File(QStringLiteral("REPO.BIN"));
    const QString relocFile = disk.File(QStringLiteral("REPORELOC.BIN"));
    TMasterRepos repos(repoFile, relocFile);
    repos.CreateDataBase(repoFile, relocFile);
    AddPng(repos, QStringLiteral("navigate_down_24"), Png(24, Qt::blue));
    repos.SaveDataBase(repoFile, relocFile);
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Taken after the first save and before the second, as the state the failed save must leave
    // behind.
    const QByteArray repo = bytes(repoFile);
    const QByteArray reloc = bytes(relocFile);
    AddPng(repos, QStringLiteral("navigate_right_24"), Png(24, Qt::red));
    // The second icon is so far only in memory, so the save below has something new to write and
    // no room for it.
    disk.Fill();
    try {
        repos.SaveDataBase(repoFile, relocFile);
        // This records the failure without leaving the test, so the checks on the files still run.
        ADD_FAILURE() << "a full disk was not reported";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("brak miejsca na dysku"))) << error.Message().toStdString();
        EXPECT_FALSE(error.Message().contains(QStringLiteral(".zapis-"))) << error.Message().toStdString();
    }
    EXPECT_EQ(bytes(repoFile), repo);
    EXPECT_EQ(bytes(relocFile), reloc);
    // An exact list of names, so a working file left behind by the failed save would fail here.
    EXPECT_EQ(disk.Entries(), (QStringList{QStringLiteral("REPO.BIN"), QStringLiteral("REPORELOC.BIN")}));
    // The count is 1 because the red icon never reached the file, and the query proves the file
    // still opens as a database.
    EXPECT_EQ(SqliteQuery(repoFile, QStringLiteral("select count(*) from REPO")), QStringLiteral("1"));
}

TEST_F(ImageReposTest, AFileThatIsNoRepositoryGivesAClearError)
{
    MakeRepository();
    vhtest::TempDir other;
    const QString junk = other.Write(QStringLiteral("REPO.BIN"), QByteArray("not a database at all, just text"));
    try {
        // Unlike a missing file, a file with foreign content makes the constructor throw. The
        // REPORELOC file beside it is a good one, so the error can only come from the junk.
        TMasterRepos repos(junk, RelocFile());
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message().contains(junk)) << error.Message().toStdString();
    }
}

TEST_F(ImageReposTest, TheFormLookupReadsAFormsRowsOnce)
{
    MakeRepository();
    TMasterRepos repos(RepoFile(), RelocFile());
    QImage* ok = repos.GetPngImage(QStringLiteral("TfrmMain"), QStringLiteral("IL_Main"), QStringLiteral("ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->pixelColor(1, 1), QColor(Qt::green));
    EXPECT_TRUE(repos.FormsInBuffor().contains(QStringLiteral("TfrmMain")));
    // Another list name still finds the image the form's rows put into the key cache.
    EXPECT_EQ(repos.GetPngImage(QStringLiteral("TfrmMain"), QStringLiteral("IL_Other"), QStringLiteral("cancel"))->pixelColor(1, 1),
              QColor(Qt::yellow));
    // Rows added after the form was read are not looked for; the name alone is enough.
    repos.AddImageUse(QStringLiteral("TfrmMain"), QStringLiteral("TvhPngImageList"), Png(24, Qt::magenta),
                      QStringLiteral("later"), QStringLiteral("IL_Main"));
    EXPECT_EQ(repos.GetPngImage(QStringLiteral("TfrmMain"), QStringLiteral("IL_Main"), QStringLiteral("later"))->pixelColor(1, 1),
              QColor(Qt::magenta));
    // The form lookup compares names exactly.
    EXPECT_EQ(repos.GetPngImage(QStringLiteral("TfrmOther"), QStringLiteral("IL"), QStringLiteral("NAVIGATE_DOWN_24")), nullptr);
    // TfrmOther has no rows, so the image is found by its name in REPO.
    EXPECT_NE(repos.GetPngImage(QStringLiteral("TfrmOther"), QStringLiteral("IL"), QStringLiteral("navigate_down_24")), nullptr);
    EXPECT_EQ(repos.GetPngImage(QStringLiteral("TfrmMain"), QStringLiteral("IL_Main"), QString()), nullptr);
}

TEST_F(ImageReposTest, QuotesInNamesAreValuesNotSql)
{
    MakeRepository();
    // Pasted between quotes in a condition on IDENT, this text would read IDENT = 'x' or '1'='1',
    // which is true for all rows.
    const QString odd = QStringLiteral("x' or '1'='1");
    TMasterRepos repos(RepoFile(), RelocFile());
    repos.AddImageUse(odd, QStringLiteral("TvhPngImageList"), Png(24, Qt::darkRed), odd, QStringLiteral("IL"));
    EXPECT_EQ(repos.GetPngImage(odd, QStringLiteral("IL"), odd)->pixelColor(1, 1), QColor(Qt::darkRed));
    const QString big = FDir.Write(QStringLiteral("odd48.png"), Png(48, Qt::darkRed));
    ASSERT_TRUE(repos.ReplaceImageFromFiles(odd, big, QString(), QString()));
    ASSERT_TRUE(repos.GetREPO()->Locate(QStringLiteral("IDENT"), odd));
    EXPECT_FALSE(repos.GetREPO()->FieldByName(QStringLiteral("DATA48"))->IsNull());
    // Had the replacement matched more than its own row, this icon would now have a 48 pixel
    // picture as well.
    ASSERT_TRUE(repos.GetREPO()->Locate(QStringLiteral("IDENT"), QStringLiteral("navigate_down_24")));
    EXPECT_TRUE(repos.GetREPO()->FieldByName(QStringLiteral("DATA48"))->IsNull());
}

TEST_F(ImageReposTest, DataThatIsNoPngFailsTheFormLookupButNotTheNameLookup)
{
    TMasterRepos repos(RepoFile(), RelocFile());
    repos.CreateDataBase(RepoFile(), RelocFile());
    QBuffer jpeg;
    jpeg.setData(Picture("TJPEGImage", Encoded(Square(8, Qt::red), "JPG")));
    jpeg.open(QIODevice::ReadOnly);
    ASSERT_GT(repos.AddOrFindToREPO(&jpeg, QStringLiteral("photo"), isAuto, QStringLiteral("TvhImage")), 0);
    // The current image is the row the data set stands on, and adding the photo has left it on the
    // new row.
    EXPECT_EQ(repos.GetCurrentImageType(), typImage);
    EXPECT_THROW(repos.GetPngImage(QStringLiteral("TfrmX"), QStringLiteral("Image1"), QStringLiteral("photo")), Exception);
    // The form counts as read even though its lookup threw.
    EXPECT_TRUE(repos.FormsInBuffor().contains(QStringLiteral("TfrmX")));
    QImage* image = repos.GetPngImage(QStringLiteral("photo"), isAuto);
    ASSERT_NE(image, nullptr);
    // The lookup by name returns an object holding a null QImage, so a pointer that is not null
    // does not yet mean a usable picture.
    EXPECT_TRUE(image->isNull());
}

TEST_F(ImageReposTest, TheCurrentImageGoesToAStreamInTheFirstSizeThatHasBytes)
{
    MakeRepository();
    const QString big = FDir.Write(QStringLiteral("r48.png"), Png(48, Qt::red));
    TMasterRepos repos(RepoFile(), RelocFile());
    ASSERT_TRUE(repos.ReplaceImageFromFiles(QStringLiteral("navigate_right_24"), big, QString(), QString()));
    // This is the repository's own data set: moving its cursor or editing its row changes what the
    // GetCurrentImage calls below work on.
    TMemDataSet* repo = repos.GetREPO();
    ASSERT_TRUE(repo->Locate(QStringLiteral("IDENT"), QStringLiteral("navigate_right_24")));
    repo->Edit();
    repo->FieldByName(QStringLiteral("DATA24"))->Clear();
    repo->Post();
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    // A named size without bytes is refused, while isAuto goes on to the next size that has some,
    // here DATA48, hence the width of 48.
    EXPECT_FALSE(repos.GetCurrentImageToStream(out, is24pix));
    EXPECT_TRUE(repos.GetCurrentImageToStream(out, isAuto));
    EXPECT_EQ(QImage::fromData(out.data(), "PNG").width(), 48);
    EXPECT_EQ(repos.GetCurrentImageType(), typPNG);
}

TEST(ImageColours, RecolouringKeepsTheShapeAndGreyUsesTheLuminanceWeights)
{
    // ARGB32 does not multiply colour by alpha, so the exact colour can be compared even where a
    // pixel is nearly or fully transparent.
    QImage icon(4, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(10, 200, 30, 255));
    icon.setPixel(1, 0, qRgba(0, 255, 0, 128));
    icon.setPixel(2, 0, qRgba(0, 0, 255, 0));
    icon.setPixel(3, 0, qRgba(100, 100, 100, 7));
    QImage recoloured = icon;
    TMasterRepos::SetColorForPng(recoloured, QColor(20, 40, 60));
    const int alphas[] = {255, 128, 0, 7};
    for (int x = 0; x < 4; ++x) {
        const QRgb p = recoloured.pixel(x, 0);
        EXPECT_EQ(qAlpha(p), alphas[x]);
        EXPECT_EQ(QColor(qRed(p), qGreen(p), qBlue(p)), QColor(20, 40, 60));
    }
    QImage grey = icon;
    TMasterRepos::ToGrayscale(grey);
    EXPECT_EQ(grey.pixel(0, 0), qRgba(124, 124, 124, 255)); // 0.3*10 + 0.59*200 + 0.11*30 = 124.3
    EXPECT_EQ(grey.pixel(1, 0), qRgba(150, 150, 150, 128)); // 0.59*255 = 150.45
    // Only the alpha is fixed for a fully transparent pixel; its grey value is left open.
    EXPECT_EQ(qAlpha(grey.pixel(2, 0)), 0);
}

TEST(PngHexTest, PngBytesBecomeUpperCaseHexAndBack)
{
    const QImage square = Square(5, Qt::red);
    const QString hex = PngHex::SaveToHexStream(square);
    // 89 50 4E 47 are the first four bytes of the PNG signature.
    EXPECT_TRUE(hex.startsWith(QStringLiteral("89504E47")));
    EXPECT_EQ(hex, hex.toUpper());
    QImage back;
    PngHex::LoadFromHexString(back, hex);
    EXPECT_EQ(back.size(), QSize(5, 5));
    EXPECT_EQ(back.pixelColor(2, 2), QColor(Qt::red));
    // An empty string is no error and leaves the earlier image in place.
    PngHex::LoadFromHexString(back, QString());
    EXPECT_EQ(back.size(), QSize(5, 5));
    // Valid hex, but the two bytes 00 and 11 are no PNG, so the load throws.
    EXPECT_THROW(PngHex::LoadFromHexString(back, QStringLiteral("0011")), Exception);
}

} // namespace
