/*
 * Exercises TUnzipInt on archives that MakeZip builds with libzip in a temporary folder. Names,
 * filters and callbacks are set first; then Unzip or View returns the number of entries, or a
 * negative code that UnzipErrorText turns into Polish. Entry names that lead out of the target
 * folder are the exception: they raise EInOutError instead of giving a code.
 */
#include "foundation/forms/UnzipInterface.h"
#include "platform/rtl/Exception.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// Builds a real archive with libzip: entry name -> content.
QString MakeZip(const vhtest::TempDir& dir, const QString& name, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    const QString path = dir.File(name);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const auto& [entry, content] : entries) {
        // The final 0 leaves the buffer with the caller, and libzip reads it only in zip_close.
        // The entries must therefore stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        EXPECT_GE(zip_file_add(archive, entry.constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    EXPECT_EQ(zip_close(archive), 0);
    return path;
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    // The marker tells a file that cannot be opened from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<brak>");
}

TEST(UnzipInterfaceTest, ErrorTextsAreThePolishOnes)
{
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        {-1, "Błąd sumy CRC"}, {-2, "Błąd zapisu"}, {-3, "Błąd czytania"}, {-4, "Błąd formatu ZIP"},
        {-9, "Błąd formatu ZIP"}, {-10, "Błąd formatu ZIP"}, {-5, "Rezygnacja użytkownika"},
        {-6, "Nie obsługiwana wersja ZIP"}, {-7, "Zbiór został zakodowany"}, {-8, "Zbiór jest zablokowany"},
        {-11, "Błąd dostępu do zbioru"}, {-12, "Zbiór nie jest poprawnym archiwum ZIP"}, {-100, "Błąd krytyczny"},
        {-500, "Zły parametr"},
    };
    for (const auto& c : cases) {
        QString text;
        TUnzipInt::UnzipErrorText(c.code, text);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.code;
    }
    QString unchanged = QStringLiteral("bez zmian");
    // An unknown code leaves the caller's text untouched rather than emptying it.
    TUnzipInt::UnzipErrorText(-13, unchanged);
    EXPECT_EQ(unchanged, QStringLiteral("bez zmian"));
}

TEST(UnzipInterfaceTest, MissingParametersGiveTheParameterError)
{
    TUnzipInt unzip;
    EXPECT_EQ(unzip.Unzip(), -500);
    unzip.SetFileName(QStringLiteral("/tmp/a.zip"));
    // A file name without a target folder is still not enough for Unzip.
    EXPECT_EQ(unzip.Unzip(), -500);
    // View needs no folder but does need a report callback; ViewAndSizeReadTheEntries sets one and
    // gets a count.
    EXPECT_EQ(unzip.View(), -500);
}

TEST(UnzipInterfaceTest, ExtractsTheMatchingEntriesIntoTheFolder)
{
    vhtest::TempDir dir;
    const QString zip = MakeZip(dir, QStringLiteral("a.zip"),
                                {{"raport.txt", "treść"}, {"dane/plik.csv", "1;2"}, {"obraz.png", "PNG"}});
    // The folder does not exist yet; extraction has to create it, along with the "dane" folder
    // inside it.
    const QString target = dir.File(QStringLiteral("cel"));
    TUnzipInt unzip;
    unzip.SetFileName(zip);
    unzip.SetDirectoryName(target);
    QStringList reported;
    unzip.SetReportProc([&](int32_t, const TUnzipReport& report) { reported << report.FileName; });
    EXPECT_EQ(unzip.Unzip(), 3);
    EXPECT_EQ(Read(target + QStringLiteral("/raport.txt")), QByteArray("treść"));
    EXPECT_EQ(Read(target + QStringLiteral("/dane/plik.csv")), QByteArray("1;2"));
    EXPECT_EQ(reported.size(), 3);

    // The pattern matches raport.txt despite the different case. That file is already there from
    // the first run, so the question callback decides: refusing gives 0 entries, agreeing gives 1.
    unzip.SetFileSpecs(QStringLiteral("*.TXT"));
    unzip.SetQuestionProc([](const QString&) { return false; });
    EXPECT_EQ(unzip.Unzip(), 0);
    unzip.SetQuestionProc([](const QString&) { return true; });
    EXPECT_EQ(unzip.Unzip(), 1);
}

// An entry extracted over a file on a full disk gives the write error and leaves that file byte for byte.
TEST(UnzipInterfaceTest, AnEntryOnAFullDiskLeavesTheEarlierFile)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    vhtest::TempDir dir;
    // Comes to roughly 47,000 bytes of varied numbers, against 4,000 in the earlier file, so the
    // space of the old file could not hold it.
    QByteArray content;
    for (int i = 0; i < 8000; ++i)
        content += QByteArray::number(i * 7919 % 100003) + ';';
    // The archive lies outside the small disk, so only the extraction meets the lack of space.
    const QString zip = MakeZip(dir, QStringLiteral("kopia.zip"), {{"baza.csv", content}});
    const QByteArray earlier = QByteArray("wcześniejsza kopia\n").repeated(200);
    const QString file = disk.Write(QStringLiteral("baza.csv"), earlier);
    disk.Fill();
    TUnzipInt unzip;
    unzip.SetFileName(zip);
    unzip.SetDirectoryName(disk.Path());
    // -2 is the write error, "Błąd zapisu" in the table of texts.
    EXPECT_EQ(unzip.Unzip(), -2);
    EXPECT_EQ(Read(file), earlier);
    EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("baza.csv")});
}

TEST(UnzipInterfaceTest, ViewAndSizeReadTheEntries)
{
    vhtest::TempDir dir;
    // The sizes add up to 1000 + 2 = 1002. The run of equal letters compresses well, which keeps
    // the compressed total below that.
    const QString zip = MakeZip(dir, QStringLiteral("b.zip"), {{"a.txt", QByteArray(1000, 'a')}, {"b.txt", "bb"}});
    TUnzipInt unzip;
    unzip.SetFileName(zip);
    QStringList listed;
    unzip.SetReportProc([&](int32_t, const TUnzipReport& report) { listed << report.FileName; });
    EXPECT_EQ(unzip.View(), 2);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(unzip.Size(), 1002);
    EXPECT_GT(unzip.CompressedSize(), 0);
    EXPECT_LT(unzip.CompressedSize(), 1002);
}

TEST(UnzipInterfaceTest, AFileThatIsNoArchiveGivesItsCode)
{
    vhtest::TempDir dir;
    TUnzipInt unzip;
    unzip.SetFileName(dir.Write(QStringLiteral("x.zip"), "to nie jest zip"));
    unzip.SetDirectoryName(dir.Path());
    EXPECT_EQ(unzip.Unzip(), -12);
    unzip.SetFileName(dir.File(QStringLiteral("brak.zip")));
    // A file that does not exist gives the access code -11, not the -12 of a file that is no
    // archive.
    EXPECT_EQ(unzip.Unzip(), -11);
}

TEST(UnzipInterfaceTest, EntriesLeavingTheFolderAreRefusedBeforeAnythingIsWritten)
{
    // Covers a parent step, an absolute path, and a path that goes down one folder and then up
    // two.
    for (const QByteArray& evil : {QByteArray("../uciekinier.txt"), QByteArray("/tmp/absolutny.txt"),
                                   QByteArray("dane/../../uciekinier.txt")}) {
        vhtest::TempDir dir;
        // The harmless entry comes first on purpose: if names were checked one by one during
        // extraction, dobry.txt would already be on disk when the bad name is refused.
        const QString zip = MakeZip(dir, QStringLiteral("zly.zip"), {{"dobry.txt", "ok"}, {evil, "zło"}});
        const QString target = dir.File(QStringLiteral("cel"));
        TUnzipInt unzip;
        unzip.SetFileName(zip);
        unzip.SetDirectoryName(target);
        try {
            unzip.Unzip();
            ADD_FAILURE() << "accepted " << evil.constData();
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(evil))) << e.Message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(target + QStringLiteral("/dobry.txt")));
        // Both relative names would resolve to this place, one level above "cel".
        EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("uciekinier.txt"))));
    }
}

} // namespace
