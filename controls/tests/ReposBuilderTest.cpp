/*
 * Builds an image repository from form files written to a temporary directory and checks the rows,
 * images and errors that come out. Text and binary forms are scanned with ScanDFM or
 * ScanDirAllDFM, or a single image is handed over with AddImageUse. Equal images share one row in
 * REPO, while REPORELOC gets a row for each use and points to the image through ID_REPO. Rows are
 * read from the data sets in memory, and in one test also from the files after SaveDataBase. A
 * file that cannot be read adds to the error list and must not stop the scan.
 */
#include "controls/images/vhMasterRepos.h"
#include "controls/tests/ImagesTestSupport.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "testing/TempDir.h"
#include "testing/TimeBounds.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace imagestest;

namespace {

// Gives each test its own directory and an empty repository, so row counts and ID_REPO values
// start afresh.
class ReposBuilderTest : public ::testing::Test {
protected:
    ReposBuilderTest() : FRepos(FDir.File(QStringLiteral("REPO.BIN")), FDir.File(QStringLiteral("REPORELOC.BIN")))
    {
        // The constructor alone is not enough on a new directory: a repository whose files do not
        // exist takes no images.
        FRepos.CreateDataBase(FDir.File(QStringLiteral("REPO.BIN")), FDir.File(QStringLiteral("REPORELOC.BIN")));
    }

    QString Form(const QString& name, const QString& text) const { return Write(name, text.toUtf8()); }
    // Creates the folders in the name first, so tests can write to paths such as a/Good.dfm. The
    // path returned is the one that error messages are compared with.
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(FDir.File(name)).path());
        return FDir.Write(name, bytes);
    }

    static QString TextForm(const QString& formClass, const QString& body)
    {
        // The caption joins quoted pieces with #13#10, so each text form also tests the reading of
        // such strings. Both values go into one arg call, so a percent mark inside the body is not
        // taken for a placeholder.
        return QStringLiteral("object frm: %1\r\n  Left = 0\r\n  Caption = 'Okno '#13#10'drugie'\r\n%2end\r\n").arg(formClass, body);
    }

    int RepoRows() const { return FRepos.GetREPO()->RecordCount(); }
    int RelocRows() const { return FRepos.GetREPORELOC()->RecordCount(); }
    QStringList RelocColumn(const QString& column) const
    {
        QStringList values;
        // Walks the data set itself, in row order, and leaves it at its end; callers must not
        // count on its earlier position.
        TMemDataSet* reloc = FRepos.GetREPORELOC();
        for (reloc->First(); !reloc->Eof(); reloc->Next())
            values << reloc->FieldByName(column)->AsString();
        return values;
    }

    // Must stay declared before FRepos, whose initialiser asks it for paths; members are built in
    // the order of declaration.
    vhtest::TempDir FDir;
    TMasterRepos FRepos;
};

TEST_F(ReposBuilderTest, OneIconOnTenFormsIsStoredOnceAndUsedTenTimes)
{
    // One glyph goes into all ten forms. In the text forms its hexadecimal digits are split after
    // 40 bytes, so the lines must be joined before the image is compared with the binary one.
    const QByteArray glyph = Glyph(Qt::darkGreen);
    for (int i = 0; i < 5; ++i) {
        Form(QStringLiteral("text/sub%1/Form%1.dfm").arg(i),
             TextForm(QStringLiteral("TForm%1").arg(i),
                      QStringLiteral("  object SB_Ok: TvhSpeedButton\r\n    Glyph.Data = {\r\n      %1\r\n      %2}\r\n  end\r\n")
                          .arg(Hex(glyph.left(40)), Hex(glyph.mid(40)))));
        TBinaryForm binary;
        binary.Object(QStringLiteral("TBinForm%1").arg(i), QStringLiteral("BinForm%1").arg(i))
            .Int(QStringLiteral("Left"), 10)
            .String(QStringLiteral("Caption"), QStringLiteral("Zażółć 'gęślą'\r\n"))
            .EndProperties()
            .Object(QStringLiteral("TvhSpeedButton"), QStringLiteral("SB_Ok"))
            .Binary(QStringLiteral("Glyph.Data"), glyph)
            .EndProperties()
            .EndObject()
            .EndObject();
        Write(QStringLiteral("binary/Bin%1.dfm").arg(i), binary.Data());
    }
    // Holds form text under another extension; it must add neither a row nor an error.
    Write(QStringLiteral("binary/readme.txt"), "object x: TNotAForm end");
    // The folders are scanned in the order given, which puts TForm0 in the first row and TBinForm4
    // in the last.
    FRepos.ScanDirAllDFM({FDir.File(QStringLiteral("text")), FDir.File(QStringLiteral("binary"))});
    EXPECT_EQ(FRepos.GetAllErrors(), QString());
    EXPECT_EQ(RepoRows(), 1);
    EXPECT_EQ(RelocRows(), 10);
    EXPECT_EQ(RelocColumn(QStringLiteral("FORMCLASSNAME")).first(), QStringLiteral("TForm0"));
    EXPECT_EQ(RelocColumn(QStringLiteral("FORMCLASSNAME")).last(), QStringLiteral("TBinForm4"));
    EXPECT_EQ(RelocColumn(QStringLiteral("IDENT")).last(), QStringLiteral("@TBinForm4.SB_Ok(TvhSpeedButton)"));
    // All ten uses point to the same image row, the first one made.
    EXPECT_EQ(RelocColumn(QStringLiteral("ID_REPO")), QStringList(10, QStringLiteral("1")));
    // The queries below open the files themselves, so the rows have to be written out first.
    FRepos.SaveDataBase(FDir.File(QStringLiteral("REPO.BIN")), FDir.File(QStringLiteral("REPORELOC.BIN")));
    EXPECT_EQ(SqliteQuery(FDir.File(QStringLiteral("REPORELOC.BIN")), QStringLiteral("select count(*), count(distinct FORMCLASSNAME) from REPORELOC")),
              QStringLiteral("10|10"));
    EXPECT_EQ(SqliteQuery(FDir.File(QStringLiteral("REPO.BIN")), QStringLiteral("select FORMAT, length(DATA24) > 0 from REPO")),
              QStringLiteral("PNG|1"));
    // A second repository on the same files shows that the saved rows are enough to find an image
    // and decode it.
    TMasterRepos reread(FDir.File(QStringLiteral("REPO.BIN")), FDir.File(QStringLiteral("REPORELOC.BIN")));
    QImage* icon = reread.GetPngImage(QStringLiteral("@TForm0.SB_Ok(TvhSpeedButton)"), isAuto);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixelColor(8, 8), QColor(Qt::darkGreen));
}

TEST_F(ReposBuilderTest, AnImageListOfFiveGivesFivePngRowsAndNoneForTheList)
{
    // Five different colours, so that no two images share a row and the count of 5 is that of the
    // list.
    const QByteArray stream = ImageListStream({Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan});
    FRepos.ScanDFM(Form(QStringLiteral("Lists.dfm"),
                        TextForm(QStringLiteral("TfrmLists"),
                                 QStringLiteral("  object IL_Tools: TvhImageList\r\n    Bitmap = {%1}\r\n  end\r\n").arg(Hex(stream)))));
    EXPECT_EQ(FRepos.GetAllErrors(), QString());
    EXPECT_EQ(RepoRows(), 5);
    // Images are numbered from 0, and there is no row for the list as a whole, whose identifier
    // would have no number.
    EXPECT_EQ(RelocColumn(QStringLiteral("IDENT")),
              QStringList({QStringLiteral("@TfrmLists.IL_Tools(TvhImageList)_0"), QStringLiteral("@TfrmLists.IL_Tools(TvhImageList)_1"),
                           QStringLiteral("@TfrmLists.IL_Tools(TvhImageList)_2"), QStringLiteral("@TfrmLists.IL_Tools(TvhImageList)_3"),
                           QStringLiteral("@TfrmLists.IL_Tools(TvhImageList)_4")}));
    // The class recorded is not the one in the form: images taken out of a list carry a class name
    // of their own.
    EXPECT_EQ(RelocColumn(QStringLiteral("OBJECTCLASSNAME")), QStringList(5, QStringLiteral("TvhImageListasPNG")));
    EXPECT_EQ(RelocColumn(QStringLiteral("OBJECTNAME")), QStringList(5, QStringLiteral("IL_Tools")));
    // Suffix _2 is the third image of the stream, the blue one.
    QImage* third = FRepos.GetPngImage(QStringLiteral("TfrmLists"), QStringLiteral("IL_Tools"),
                                       QStringLiteral("@TfrmLists.IL_Tools(TvhImageList)_2"));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->pixelColor(4, 4), QColor(Qt::blue));
}

TEST_F(ReposBuilderTest, ANamedPngListItemUsesTheRowOfItsName)
{
    const QByteArray first = Png(24, Qt::red);
    FRepos.ScanDFM(Form(QStringLiteral("Png.dfm"),
                        TextForm(QStringLiteral("TfrmPng"),
                                 QStringLiteral("  object IL: TvhPngImageList\r\n    PngImages = <\r\n"
                                                "      item\r\n        Name = 'save'\r\n        PngImage.Data = {%1}\r\n      end\r\n"
                                                "      item\r\n        Name = 'open'\r\n        PngImage.Data = {%2}\r\n      end>\r\n"
                                                "    Left = 8\r\n  end\r\n"
                                                "  object Img: TvhImage\r\n    Picture.Data = {%3}\r\n  end\r\n")
                                     .arg(Hex(first), Hex(Png(24, Qt::blue)), Hex(Picture("TPngImage", Png(24, Qt::green)))))));
    // A known name is used without comparing: the second file's different bytes do not make a row.
    FRepos.ScanDFM(Form(QStringLiteral("Png2.dfm"),
                        TextForm(QStringLiteral("TfrmPng2"),
                                 QStringLiteral("  object IL2: TvhPngImageList\r\n    PngImages = <\r\n"
                                                "      item\r\n        Name = 'save'\r\n        PngImage.Data = {%1}\r\n      end>\r\n  end\r\n")
                                     .arg(Hex(Png(24, Qt::magenta))))));
    EXPECT_EQ(FRepos.GetAllErrors(), QString());
    // A named list item is filed under its bare name, whichever form it is in; the image without a
    // name gets the form, object and class identifier.
    EXPECT_EQ(RelocColumn(QStringLiteral("IDENT")),
              QStringList({QStringLiteral("save"), QStringLiteral("open"), QStringLiteral("@TfrmPng.Img(TvhImage)"), QStringLiteral("save")}));
    // The last use, in the second form, points back to row 1, so its magenta image is never stored
    // and the name still gives the red one.
    EXPECT_EQ(RelocColumn(QStringLiteral("ID_REPO")),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    EXPECT_EQ(FRepos.GetPngImage(QStringLiteral("save"), isAuto)->pixelColor(1, 1), QColor(Qt::red));
}

TEST_F(ReposBuilderTest, PicturesAreConvertedByTheirGraphicClass)
{
    // One red pixel on a transparent ground shows below whether the conversion kept both the
    // colour and the transparency.
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixelColor(5, 5, Qt::red);
    // The JPEG is the exception: it is stored under its class name instead of PNG, and GetPngImage
    // then gives an image object that is null.
    struct TCase {
        const char* Class;
        QByteArray Data;
        const char* Format;
        bool ServedAsPng;
    } cases[] = {
        {"TvhImage", Picture("TBitmap", QByteArray(4, '\0') + Encoded(Square(8, Qt::red), "BMP")), "PNG", true},
        {"TvhTreeView", Picture("TIcon", Encoded(icon, "ICO")), "PNG", true},
        {"TvhImage", Picture("TJPEGImage", Encoded(Square(8, Qt::red), "JPG")), "TvhImage", false},
        {"TvhBitBtn", Glyph(Qt::red), "PNG", true},
        {"TvhMenuFlatButton", Png(30, Qt::red), "PNG", true},
    };
    int n = 0;
    for (const TCase& c : cases) {
        const QString ident = QStringLiteral("pic%1").arg(n++);
        // The identifier is given here, so each row can be located by it; pic1 is the icon.
        FRepos.AddImageUse(QStringLiteral("TfrmPics"), QLatin1String(c.Class), c.Data, ident, QStringLiteral("Obj"));
        ASSERT_TRUE(FRepos.GetREPO()->Locate(QStringLiteral("IDENT"), ident)) << c.Class;
        EXPECT_EQ(FRepos.GetREPO()->FieldByName(QStringLiteral("FORMAT"))->AsString(), QLatin1String(c.Format)) << c.Class;
        QImage* image = FRepos.GetPngImage(ident, isAuto);
        // The pointer is set even where no PNG can be served, so callers have to ask the image
        // itself whether it is null.
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(!image->isNull(), c.ServedAsPng) << c.Class;
    }
    EXPECT_EQ(FRepos.GetPngImage(QStringLiteral("pic1"), isAuto)->pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(qAlpha(FRepos.GetPngImage(QStringLiteral("pic1"), isAuto)->pixel(0, 0)), 0);
    EXPECT_EQ(RelocRows(), 5);
}

TEST_F(ReposBuilderTest, ImagesOfUnknownClassesAndEmptyImagesLeaveNoRows)
{
    // Neither a class that carries no image nor an image without bytes may leave a row, not even
    // one recording the use.
    FRepos.AddImageUse(QStringLiteral("F"), QStringLiteral("TMemo"), QByteArray("lines"), QString(), QStringLiteral("M"));
    FRepos.AddImageUse(QStringLiteral("F"), QStringLiteral("TvhImage"), QByteArray(), QString(), QStringLiteral("I"));
    EXPECT_EQ(RepoRows(), 0);
    EXPECT_EQ(RelocRows(), 0);
    QBuffer stream;
    stream.setData("data");
    stream.open(QIODevice::ReadOnly);
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    // Each failure has its own negative code: -1 for no stream, -3 for a stream without bytes, -99
    // for a format that is not known. The last call uses a stream with data, so only the format
    // can be at fault.
    EXPECT_EQ(FRepos.AddOrFindToREPO(nullptr, QStringLiteral("a"), isAuto, QStringLiteral("PNG")), -1);
    EXPECT_EQ(FRepos.AddOrFindToREPO(&empty, QStringLiteral("a"), isAuto, QStringLiteral("PNG")), -3);
    EXPECT_EQ(FRepos.AddOrFindToREPO(&stream, QStringLiteral("a"), isAuto, QStringLiteral("TLabel")), -99);
    // Neither file exists, so this repository has no tables to add to and answers -2.
    TMasterRepos nothing(FDir.File(QStringLiteral("none1")), FDir.File(QStringLiteral("none2")));
    EXPECT_EQ(nothing.AddOrFindToREPO(&stream, QStringLiteral("a"), isAuto, QStringLiteral("PNG")), -2);
}

TEST_F(ReposBuilderTest, FilesThatCannotBeReadAreReportedAndTheScanGoesOn)
{
    const QString broken = Form(QStringLiteral("a/Broken.dfm"), QStringLiteral("object f: TfrmBroken\r\n  Left = ?\r\nend\r\n"));
    // Ends a few bytes in, so the conversion from binary to text fails before there is anything to
    // parse.
    const QString truncated = Write(QStringLiteral("a/Truncated.dfm"), QByteArray(1, char(0xFF)) + "VHF0\x01\x05");
    const QString badImage = Form(QStringLiteral("a/Image.dfm"),
                                  TextForm(QStringLiteral("TfrmBad"), QStringLiteral("  object SB: TvhSpeedButton\r\n    Glyph.Data = {0000000042}\r\n  end\r\n")));
    Form(QStringLiteral("a/Good.dfm"), TextForm(QStringLiteral("TfrmGood"),
                                                QStringLiteral("  object B: TvhPngSpeedButton\r\n    PngImage.Data = {%1}\r\n  end\r\n").arg(Hex(Png(24, Qt::red)))));
    FRepos.ScanDirAllDFM({FDir.File(QStringLiteral("a"))});
    const QStringList errors = FRepos.ErrorList();
    // Five entries from three files: a failed analysis adds the file and the reason, a failed
    // conversion only the file, so 2 + 2 + 1. They follow the order of the file names, with
    // Good.dfm adding none. An ASSERT, because the entries are read by index.
    ASSERT_EQ(errors.size(), 5) << FRepos.GetAllErrors().toStdString();
    EXPECT_EQ(errors[0], QStringLiteral("Problem z analizą DFM - Plik: ") + broken);
    EXPECT_EQ(errors[1], QStringLiteral("Błąd"));
    EXPECT_EQ(errors[2], QStringLiteral("Problem z analizą DFM - Plik: ") + badImage);
    EXPECT_EQ(errors[4], QStringLiteral("Błąd konwersji DFM (BIN -> TXT) dla pliku: ") + truncated);
    // Only the good form leaves rows; the form with the unreadable glyph is not recorded as a user
    // of any image.
    EXPECT_EQ(RepoRows(), 1);
    EXPECT_EQ(RelocColumn(QStringLiteral("FORMCLASSNAME")), QStringList(QStringLiteral("TfrmGood")));
    // A path that does not exist is passed over without an entry in the list.
    FRepos.ScanDFM(FDir.File(QStringLiteral("a/Missing.dfm")));
    EXPECT_EQ(FRepos.ErrorList().size(), 5);
}

// The largest resident size of this process so far, in megabytes.
long PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes. It is a peak that never falls, so only the difference
    // between two readings says what a step needed.
    return usage.ru_maxrss / 1024;
}

TEST_F(ReposBuilderTest, HostileNestingIsReportedQuicklyAndTheScanGoesOn)
{
    // Nesting is refused by depth, not by size, so that a deep file cannot use up the stack or the
    // memory.
    const QString tooDeep = QStringLiteral("Formularz zagnieżdżony głębiej niż 200 poziomów");
    // The numbers in the file names fix the order of the scan, on which the expected list of
    // errors depends.
    const QString parens = Form(QStringLiteral("h/1_parens.dfm"), QStringLiteral("object f: TfrmParens\r\n  P = ")
                                                                    + QString(60000, u'(') + QString(60000, u')')
                                                                    + QStringLiteral("\r\nend\r\n"));
    // Each list sits in an item of the list before it; 30000 levels of collections must meet the
    // same limit as brackets do.
    const QString items = Form(QStringLiteral("h/2_items.dfm"), QStringLiteral("object f: TfrmItems\r\n")
                                                                  + QStringLiteral("P = <item ").repeated(30000)
                                                                  + QStringLiteral("Q = 1 ")
                                                                  + QStringLiteral("end> ").repeated(30000)
                                                                  + QStringLiteral("end\r\n"));
    const QString objects = Form(QStringLiteral("h/3_objects.dfm"), QStringLiteral("object o: TPanel\r\n").repeated(20000)
                                                                      + QStringLiteral("end\r\n").repeated(20000));
    Form(QStringLiteral("h/4_good.dfm"),
         TextForm(QStringLiteral("TfrmGood"),
                  QStringLiteral("  object B: TvhPngSpeedButton\r\n    PngImage.Data = {%1}\r\n  end\r\n").arg(Hex(Png(24, Qt::red)))));
    // A megabyte of lists inside lists, and twenty thousand objects inside objects.
    TBinaryForm lists;
    lists.Object(QStringLiteral("TfrmLists"), QString());
    // Property "P", a list whose only item is a list, and so on; then the ends of the properties and children.
    const QString binaryLists = Write(QStringLiteral("h/5_binlists.dfm"), lists.Data() + QByteArray("\x01\x00P", 3)
                                                                            + QByteArray(500000, char(5))
                                                                            + QByteArray(500000, char(0)) + QByteArray(3, char(0)));
    TBinaryForm nested;
    // Each panel ends its properties and stays open, so the next one becomes its child; the second
    // loop then closes them all.
    for (int i = 0; i < 20000; ++i)
        nested.Object(QStringLiteral("TPanel"), QStringLiteral("P")).EndProperties();
    for (int i = 0; i < 20000; ++i)
        nested.EndObject();
    const QString binaryObjects = Write(QStringLiteral("h/6_binobjects.dfm"), nested.Data());
    // As deep as a form may go: its image is found.
    TBinaryForm deepest;
    deepest.Object(QStringLiteral("TfrmDeepest"), QString()).EndProperties();
    // The loop adds 198 panels. With the form above them and the button below that makes 200
    // levels, the deepest nesting still allowed.
    for (int i = 2; i < 200; ++i)
        deepest.Object(QStringLiteral("TPanel"), QStringLiteral("P%1").arg(i)).EndProperties();
    deepest.Object(QStringLiteral("TvhPngSpeedButton"), QStringLiteral("B")).Binary(QStringLiteral("PngImage.Data"), Png(24, Qt::blue)).EndProperties();
    for (int i = 0; i < 200; ++i)
        deepest.EndObject();
    Write(QStringLiteral("h/7_deepest.dfm"), deepest.Data());

    // Read after the files are built, so the memory taken by the test's own large strings is not
    // charged to the scan.
    const long peakBefore = PeakMegabytes();
    QElapsedTimer timer;
    timer.start();
    FRepos.ScanDirAllDFM({FDir.File(QStringLiteral("h"))});
    EXPECT_LT(timer.elapsed(), vhtest::AtOnceMs);
    EXPECT_LT(PeakMegabytes() - peakBefore, 200);
    // The three text files give two entries each and the two binary ones a single entry each,
    // eight in all.
    EXPECT_EQ(FRepos.GetAllErrors().toStdString(),
              QStringList({QStringLiteral("Problem z analizą DFM - Plik: ") + parens, tooDeep,
                           QStringLiteral("Problem z analizą DFM - Plik: ") + items, tooDeep,
                           QStringLiteral("Problem z analizą DFM - Plik: ") + objects, tooDeep,
                           QStringLiteral("Błąd konwersji DFM (BIN -> TXT) dla pliku: ") + binaryLists,
                           QStringLiteral("Błąd konwersji DFM (BIN -> TXT) dla pliku: ") + binaryObjects})
                  .join(u'\n')
                  .toStdString());
    // The good form stands between the refused ones and the deepest form comes last, so both rows
    // show that the scan went on to the end.
    EXPECT_EQ(RelocColumn(QStringLiteral("FORMCLASSNAME")), QStringList({QStringLiteral("TfrmGood"), QStringLiteral("TfrmDeepest")}));
    EXPECT_EQ(RepoRows(), 2);
}

} // namespace
