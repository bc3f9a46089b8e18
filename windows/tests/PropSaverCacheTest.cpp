/*
 * Checks how TpropSaver keeps the properties of its subclasses, in a file for each user and window
 * or in a blob field. With the cache on, a save usually only replaces an image held in memory,
 * which reaches the disk through SaveAllToDisk, when another user's settings are loaded, or when
 * the program quits. That cache is static and shared by all savers, so the fixture resets it
 * around each test. Tests switch it off when they need to see the file itself, and each works in
 * its own temporary folder.
 */
#include "foundation/settings/propSaver.h"

#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/StdFields.h"
#include "windows/tests/PinnedScreen.h"
#include "windows/tests/WindowsTestSupport.h"
#include "testing/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The settings of a dialog: a text and a number.
class TDialogSaver : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(QString Tekst MEMBER Tekst)
    Q_PROPERTY(int Liczba MEMBER Liczba)

public:
    using TpropSaver::TpropSaver;
    QString Tekst;
    int Liczba = 0;
};

// A second saver class of the same window.
class TInnySaver : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(int Kolor MEMBER Kolor)

public:
    using TpropSaver::TpropSaver;
    int Kolor = 0;
};

class PropSaverCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cache outlives the savers and the fixture, so anything an earlier test kept would
        // otherwise be seen, or written, by the next one.
        TpropSaver::SetUseCache(true);
        TpropSaver::ClearCache();
    }
    void TearDown() override
    {
        TpropSaver::SetUseCache(true);
        TpropSaver::ClearCache();
    }
    template <class TSaver = TDialogSaver>
    std::unique_ptr<TSaver> Saver(int32_t user, int32_t window = 1234)
    {
        // Each call gives a new saver with default values, so what a later load puts into it can
        // only have come from the cache or the disk. User 12 and window 1234 lead to the file
        // U0000012/00001234set, which PathOf spells out.
        auto saver = std::make_unique<TSaver>();
        saver->SetDirectory(Dir.path());
        saver->SetUserId(user);
        saver->SetWindowID(window);
        return saver;
    }
    QString PathOf(const QString& file, const QString& folder = QStringLiteral("U0000012")) const
    {
        return Dir.filePath(folder + u'/' + file);
    }
    static QDateTime Written(const QString& path) { return QFileInfo(path).lastModified(); }
    // Writes the file as a direct save would, outside the cache.
    void WriteDirect(int32_t user, const QString& tekst)
    {
        // With the cache off, SaveToFile reaches the disk before it returns, which gives a test an
        // existing file to load.
        TpropSaver::SetUseCache(false);
        auto saver = Saver(user);
        saver->Tekst = tekst;
        ASSERT_TRUE(saver->SaveToFile());
        TpropSaver::SetUseCache(true);
    }

    QTemporaryDir Dir;
};

TEST_F(PropSaverCacheTest, AnUnchangedRunWritesNothingAndAChangeIsWrittenOnceAtTheEnd)
{
    WriteDirect(12, QStringLiteral("jeden"));
    const QString path = PathOf(QStringLiteral("00001234set"));
    // Read in a lambda called on the spot, so the bytes can be const and the file is closed again
    // before its permissions change.
    const QByteArray before = [&] {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();
    QFile::setPermissions(path, QFile::ReadOwner);

    auto saver = Saver(12);
    ASSERT_TRUE(saver->LoadFromFile(QStringLiteral("okna")));
    EXPECT_EQ(saver->Tekst, QStringLiteral("jeden"));
    ASSERT_TRUE(saver->SaveToFile());
    // A read-only file is never touched: the kept image equals it.
    EXPECT_TRUE(TpropSaver::SaveAllToDisk());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    auto again = Saver(12);
    ASSERT_TRUE(again->LoadFromFile(QStringLiteral("okna")));
    again->Tekst = QStringLiteral("dwa");
    ASSERT_TRUE(again->SaveToFile());
    again->Liczba = 7;
    ASSERT_TRUE(again->SaveToFile());
    // Two saves have gone by, yet the file still has its first bytes: each save only replaced the
    // kept image, and the last one will be written once.
    QFile unchanged(path);
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), before);
    unchanged.close();

    // A load of the kept image sees the change before the file does.
    auto reader = Saver(12);
    ASSERT_TRUE(reader->LoadFromFile(QStringLiteral("okna")));
    EXPECT_EQ(reader->Liczba, 7);
    EXPECT_TRUE(TpropSaver::SaveAllToDisk());
    // Without the cache the next load has to read the file, which proves that SaveAllToDisk wrote
    // both changes.
    TpropSaver::SetUseCache(false);
    auto fromFile = Saver(12);
    ASSERT_TRUE(fromFile->LoadFromFile(QStringLiteral("okna")));
    EXPECT_EQ(fromFile->Tekst, QStringLiteral("dwa"));
    EXPECT_EQ(fromFile->Liczba, 7);
}

TEST_F(PropSaverCacheTest, AFileAbsentAtFirstLoadIsWrittenAtEverySave)
{
    auto saver = Saver(12);
    // This load, finding no file, is what makes later saves go straight to the disk. A save with
    // no load before it stays in the cache, as the test with another user shows.
    ASSERT_TRUE(saver->LoadFromFile(QStringLiteral("okna")));
    const QString path = PathOf(QStringLiteral("00001234set"));
    EXPECT_FALSE(QFile::exists(path));
    saver->Liczba = 3;
    ASSERT_TRUE(saver->SaveToFile());
    ASSERT_TRUE(QFile::exists(path));
    // Removing the file between two saves of the same values shows that the second save writes
    // again instead of comparing with what it wrote before.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(saver->SaveToFile());
    EXPECT_TRUE(QFile::exists(path));
    // Nothing is left for the end.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(TpropSaver::SaveAllToDisk());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PropSaverCacheTest, TwoSaverClassesOfOneKeyKeepTwoFiles)
{
    auto first = Saver(12);
    first->Tekst = QStringLiteral("pierwszy");
    ASSERT_TRUE(first->SaveToFile());
    // Same user and window, but another class. The dialog's saver has the plain file name, and
    // this one gets its class name added as an ending, so neither overwrites the other.
    auto second = Saver<TInnySaver>(12);
    second->Kolor = 255;
    ASSERT_TRUE(second->SaveToFile());
    EXPECT_TRUE(TpropSaver::SaveAllToDisk());

    const QString plain = PathOf(QStringLiteral("00001234set"));
    ASSERT_TRUE(QFile::exists(plain));
    ASSERT_TRUE(QFile::exists(plain + QStringLiteral(".TInnySaver")));
    // Each class reads its own file first.
    auto firstAgain = Saver(12);
    ASSERT_TRUE(firstAgain->LoadFromFile(QStringLiteral("okna")));
    EXPECT_EQ(firstAgain->Tekst, QStringLiteral("pierwszy"));
    auto secondAgain = Saver<TInnySaver>(12);
    ASSERT_TRUE(secondAgain->LoadFromFile(QStringLiteral("okna")));
    EXPECT_EQ(secondAgain->Kolor, 255);
}

TEST_F(PropSaverCacheTest, AnotherUserFlushesTheCacheFirst)
{
    auto twelve = Saver(12);
    twelve->Tekst = QStringLiteral("dwanaście");
    // Nothing was loaded before this save, so the image waits in the cache and no file appears
    // yet.
    ASSERT_TRUE(twelve->SaveToFile());
    const QString path = PathOf(QStringLiteral("00001234set"));
    EXPECT_FALSE(QFile::exists(path));
    // The user's companion id shares the cache.
    auto companion = Saver(12 + 990000, 55);
    // 990012 counts as user 12 for the cache, so loading its window 55 leaves the waiting image
    // where it is.
    ASSERT_TRUE(companion->LoadFromFile(QStringLiteral("okna")));
    EXPECT_FALSE(QFile::exists(path));
    // User 7 is a different owner. The load itself finds nothing to read, but it first writes out
    // what user 12 had waiting.
    auto seven = Saver(7);
    ASSERT_TRUE(seven->LoadFromFile(QStringLiteral("okna")));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(PropSaverCacheTest, UnwritableImagesAreCountedInOneMessage)
{
    wintest::TMessages messages;
    for (int32_t window : {1, 2}) {
        auto saver = Saver(12, window);
        saver->Liczba = window;
        // The save succeeds because it only fills the cache. The folder is put in the file's place
        // afterwards, so the failure comes later, in SaveAllToDisk.
        ASSERT_TRUE(saver->SaveToFile());
        // A folder where the file should be makes the write fail.
        ASSERT_TRUE(QDir().mkpath(saver->PlainFilePath()));
    }
    // Both windows fail, but the user gets one message that ends with their number. The failed
    // images are dropped and not tried again, so the next call has nothing to do and returns true.
    EXPECT_FALSE(TpropSaver::SaveAllToDisk());
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts.at(0).startsWith(QStringLiteral("Błąd zapisu ustawień okien o treści: \r\n")));
    EXPECT_TRUE(messages.Texts.at(0).endsWith(QStringLiteral("\r\n\r\nProgram nie mógł zapisać ustawień dla 2 okien.")));
    // The records are gone all the same.
    EXPECT_TRUE(TpropSaver::SaveAllToDisk());
    EXPECT_EQ(messages.Texts.size(), 1);
}

TEST_F(PropSaverCacheTest, ABrokenFileAnsweredTakIsRemovedAndTheTemplateRead)
{
    WriteDirect(12, QStringLiteral("wzór"));
    // Moves the good file to user 0, whose folder holds the template read when a user has no
    // usable file. This also frees the path for the broken one.
    ASSERT_TRUE(QDir().rename(PathOf(QStringLiteral("00001234set")),
                              PathOf(QStringLiteral("00001234set"), QStringLiteral("U0000000"))));
    const QString path = PathOf(QStringLiteral("00001234set"));
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{nie json");
    broken.close();

    // Unanswered, the question takes its default: Tak.
    wintest::TMessages messages;
    auto saver = Saver(12);
    // The load still counts as successful, since the template supplied the values; the broken file
    // shows only in the one message.
    EXPECT_TRUE(saver->LoadFromFile(QStringLiteral("okna")));
    EXPECT_EQ(saver->Tekst, QStringLiteral("wzór"));
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts.at(0).startsWith(QStringLiteral("Błąd odczytu ustawień okna o treści: ")));
}

// Kept outside the test because Qt takes a plain function as its message handler, which cannot
// capture a local list.
QStringList LoggedWarnings;

void CaptureWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        LoggedWarnings << message;
}

TEST_F(PropSaverCacheTest, AFailedCachedLoadIsLoggedAndTheDefaultsStay)
{
    // A file where the settings folder should be: the folder cannot be made.
    QFile blocker(Dir.filePath(QStringLiteral("plik")));
    // A regular file now stands where a parent folder is needed, so making the folder below it
    // fails whatever the permissions are.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto saver = Saver(12, 4321);
    saver->SetDirectory(blocker.fileName() + QStringLiteral("/ustawienia"));
    saver->Tekst = QStringLiteral("domyślny");
    saver->Liczba = 5;
    LoggedWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CaptureWarnings);
    const bool loaded = saver->LoadFromFile(QStringLiteral("okna"));
    // Put back before the first check, so a failed assertion cannot leave the capturing handler
    // installed for later tests.
    qInstallMessageHandler(previous);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(saver->Tekst, QStringLiteral("domyślny"));
    EXPECT_EQ(saver->Liczba, 5);
    ASSERT_EQ(LoggedWarnings.size(), 1);
    const QString line = LoggedWarnings.first();
    EXPECT_TRUE(line.contains(QStringLiteral("Nie odczytano ustawień okna 4321 użytkownika 12"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("Nie można utworzyć katalogu: ") + blocker.fileName()))
        << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("zostają domyślne"))) << line.toStdString();
}

TEST_F(PropSaverCacheTest, NoOwnerLoadsTrueAndSavesFalse)
{
    wintest::TMessages messages;
    // Id 0 means no owner. Loading then has nothing to do and succeeds, while saving is refused,
    // and not even a folder is made.
    auto nobody = Saver(0);
    EXPECT_TRUE(nobody->LoadFromFile(QStringLiteral("okna")));
    EXPECT_FALSE(nobody->SaveToFile());
    EXPECT_TRUE(TpropSaver::SaveAllToDisk());
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(PropSaverScreenTest, PositionsFollowThePinnedScreen)
{
    TDialogSaver saver;
    {
        const wintest::TPinnedScreen screen(1920, 1080);
        saver.SetScrH(768);
        // The screen is 1080 - 768 = 312 higher than the one the settings were saved on. Divided
        // by the second argument this is 156, and 100 + 156 = 256.
        EXPECT_EQ(saver.ScaleH(100, 2), 256);
    }
    const wintest::TPinnedScreen screen(1024, 768);
    TDialogSaver fitted;
    fitted.SetScrH(1080);
    // Here the screen is smaller than the saved one, 768 against 1080, and the position is not
    // moved back: 10 stays 10.
    EXPECT_EQ(fitted.ScaleH(10, 1), 10);
    // 300 + 800 would reach 1100, past the screen's 1024. The width is cut to 720, which ends at
    // 1020.
    EXPECT_EQ(fitted.FitW(300, 800), 720);
}

// The settings kept in a blob column of a company table.
class PropSaverFieldTest : public ::testing::Test {
protected:
    PropSaverFieldTest()
        : FFile(QStringLiteral("CREATE TABLE USTAWIENIA (ID INTEGER NOT NULL PRIMARY KEY, OBRAZ BLOB SUB_TYPE 0);\n"
                               "INSERT INTO USTAWIENIA (ID) VALUES (1);\n"
                               "GRANT ALL ON USTAWIENIA TO PUBLIC;\n"))
    {
        // The table and its one row with an empty blob come from the script given to the file; the
        // connection is made here, before a test body runs.
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
    }
    ~PropSaverFieldTest() override
    {
        // Cleared in the destructor's body, which runs before the members are destroyed, so the
        // globals never point to a dead database or transaction.
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }
    // Leaves the query open on the single row with ID 1 and ready for Edit and Post. It is opened
    // once before CreateEditable and again after it.
    void Open(TvhQuery& query)
    {
        query.SetPrimaryTableName(QStringLiteral("USTAWIENIA"));
        query.SetIdColumns(QStringLiteral("ID"));
        query.SqlSet(QStringLiteral("ID, OBRAZ"), QStringLiteral("USTAWIENIA"), QStringLiteral("ID = 1"));
        query.SetTransaction(&FTr);
        query.vhOpen(QString());
        query.CreateEditable(&FTr, true, false, false);
        query.vhClose(QString());
        query.vhOpen(QString());
    }

    // The order matters: members are destroyed from the last to the first, so the transaction goes
    // before its database and the database before its file.
    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
};

TEST_F(PropSaverFieldTest, TheImageGoesIntoTheFieldAndComesBack)
{
    wintest::TMessages messages;
    TDialogSaver saver;
    // With no field set, saving fails quietly: the list of messages is still empty at the end of
    // the test.
    EXPECT_FALSE(saver.SaveToField());
    {
        TvhQuery query;
        Open(query);
        saver.SetBlobField(dynamic_cast<TBlobField*>(query.FieldByName(QStringLiteral("OBRAZ"))));
        // The cast gives null if the column is not a blob field, and everything below needs a real
        // one.
        ASSERT_NE(saver.BlobField(), nullptr);
        // An empty field leaves the settings as they are.
        saver.Tekst = QStringLiteral("przed");
        EXPECT_TRUE(saver.LoadFromField());
        EXPECT_EQ(saver.Tekst, QStringLiteral("przed"));
        saver.Tekst = QStringLiteral("w polu");
        saver.Liczba = 42;
        // SaveToField only fills the field. Edit has to come before it, and Post and the commit
        // after it, for the row to be changed for the second query.
        query.Edit();
        ASSERT_TRUE(saver.SaveToField());
        query.Post();
        FTr.vhCommit(QString());
    }
    TvhQuery query;
    Open(query);
    TDialogSaver again;
    again.SetBlobField(dynamic_cast<TBlobField*>(query.FieldByName(QStringLiteral("OBRAZ"))));
    ASSERT_TRUE(again.LoadFromField());
    EXPECT_EQ(again.Tekst, QStringLiteral("w polu"));
    EXPECT_EQ(again.Liczba, 42);
    EXPECT_EQ(again.Version(), QStringLiteral("102"));
    // The name the image carries comes with it.
    EXPECT_EQ(again.objectName(), saver.objectName());
    EXPECT_TRUE(messages.Texts.isEmpty());
}

} // namespace

#include "PropSaverCacheTest.moc"

TEST_F(PropSaverCacheTest, TheKeptImagesAreWrittenWhenTheProgramQuits)
{
    TpropSaver::ClearCache();
    auto saver = Saver(12);
    saver->Tekst = QStringLiteral("przy wyjściu");
    ASSERT_TRUE(saver->SaveToFile());
    const QString path = PathOf(QStringLiteral("00001234set"));
    ASSERT_FALSE(QFile::exists(path));

    // Quitting before exec would have no effect, so the call is queued and ends the event loop as
    // soon as it starts.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();

    // Read past the cache, so the text can only come from a file written while the program was
    // quitting; the test never calls SaveAllToDisk.
    TpropSaver::SetUseCache(false);
    auto fromFile = Saver(12);
    ASSERT_TRUE(fromFile->LoadFromFile(QStringLiteral("okna")));
    EXPECT_EQ(fromFile->Tekst, QStringLiteral("przy wyjściu"));
}

// A window's settings saved on a full disk: the message, False, and the earlier settings file whole.
TEST_F(PropSaverCacheTest, ASaveOnAFullDiskSaysSoAndKeepsTheEarlierFile)
{
    vhtest::SmallDisk disk(256);
    VH_REQUIRE_SMALL_DISK(disk);
    // The save has to meet the full disk within the call itself; with the cache on it would only
    // store the image and return true.
    TpropSaver::SetUseCache(false);
    auto saver = Saver(12);
    saver->SetDirectory(disk.Path());
    saver->Tekst = QStringLiteral("wcześniejsze");
    ASSERT_TRUE(saver->SaveToFile());
    QFile file(saver->PlainFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray earlier = file.readAll();
    file.close();
    // Filled only after the first save, so there is a good file that the failing one could damage.
    disk.Fill();
    wintest::TMessages messages;
    saver->Tekst = QStringLiteral("nowe");
    EXPECT_FALSE(saver->SaveToFile());
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts.at(0).startsWith(QStringLiteral("Błąd zapisu ustawień okna o treści: Nie można zapisać pliku")))
        << messages.Texts.at(0).toStdString();
    EXPECT_TRUE(messages.Texts.at(0).contains(QStringLiteral("brak miejsca na dysku"))) << messages.Texts.at(0).toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old bytes are intact, so the failed save did not cut the file short before finding that
    // there was no room.
    EXPECT_EQ(file.readAll(), earlier);
    // Hidden names are listed too, so a half-written temporary file left beside the settings would
    // be noticed.
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(file).fileName()});
}
