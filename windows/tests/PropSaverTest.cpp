/*
 * Checks how TpropSaver names, writes, reads and repairs settings files, using a small subclass
 * with two Qt properties as the thing saved. The fixture points its savers at a temporary
 * directory, so the tests can look at the files as well as at the properties. Two savers with the
 * same user and window share nothing but the file, which is how a round trip is proved. The cache
 * switch is static, so it is turned off before a test, then turned on again and the cache emptied
 * afterwards.
 */
#include "foundation/settings/propSaver.h"

#include "windows/tests/WindowsTestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The settings of a list: its column layout and whether it opens maximised.
class TListaPropSaver : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(QString Kolumny MEMBER Kolumny)
    Q_PROPERTY(bool NaMaksa MEMBER NaMaksa)

public:
    using TpropSaver::TpropSaver;
    // The MEMBER form of Q_PROPERTY reads and writes this field directly, so the tests can set it
    // without a setter.
    QString Kolumny;
    bool NaMaksa = false;
};

// The direct paths; the cache has tests of its own.
class PropSaverTest : public ::testing::Test {
protected:
    void SetUp() override { TpropSaver::SetUseCache(false); }
    void TearDown() override
    {
        TpropSaver::SetUseCache(true);
        TpropSaver::ClearCache();
    }
    // Gives a new saver over the shared directory on every call. A second saver starts with empty
    // columns, so whatever it shows after loading came from disk.
    std::unique_ptr<TListaPropSaver> Saver(int32_t user, int32_t window = 1234)
    {
        auto saver = std::make_unique<TListaPropSaver>();
        saver->SetDirectory(Dir.path());
        saver->SetUserId(user);
        saver->SetWindowID(window);
        return saver;
    }
    QString PathOf(const QString& folder, const QString& file) const { return Dir.filePath(folder + u'/' + file); }

    // Removed with its contents when the fixture is destroyed. GoogleTest builds a new fixture for
    // each test, so files do not carry over.
    QTemporaryDir Dir;
};

TEST_F(PropSaverTest, FoldersAndFileNamesFollowTheOwnerWindowAndSubId)
{
    auto saver = Saver(12);
    // The window number is padded to eight digits: 1234 gives 00001234, followed by "set". The
    // object name below uses the number unpadded.
    EXPECT_EQ(saver->GetWindowFileName(), QStringLiteral("00001234set"));
    EXPECT_EQ(saver->GetActUserDir(), Dir.filePath(QStringLiteral("U0000012")));
    EXPECT_EQ(saver->objectName(), QStringLiteral("TListaPropSaver_1234"));
    saver->SetSubId(3);
    EXPECT_EQ(saver->GetWindowFileName(), QStringLiteral("00001234_00000003set"));
    // Nine digits exceed the padded width and are kept whole. Sub id 0 drops the underscore part
    // again.
    saver->SetWindowID(123456789);
    saver->SetSubId(0);
    EXPECT_EQ(saver->GetWindowFileName(), QStringLiteral("123456789set"));
    // A negative user number is not printed as it is: -3 leads to the folder U9999999.
    saver->SetUserId(-3);
    EXPECT_EQ(saver->GetActUserDir(), Dir.filePath(QStringLiteral("U9999999")));
    saver->SetKind(TpropSaver::KindDrukStan);
    EXPECT_EQ(saver->GetWzorUserDir(), Dir.filePath(QStringLiteral("DS0000000")));
}

TEST_F(PropSaverTest, SavedSettingsComeBackThroughTheProperties)
{
    auto saver = Saver(12);
    saver->Kolumny = QStringLiteral("NAZWA;150|KOD;60");
    saver->NaMaksa = true;
    ASSERT_TRUE(saver->SaveToFile());
    ASSERT_TRUE(QFile::exists(PathOf(QStringLiteral("U0000012"), QStringLiteral("00001234set"))));
    EXPECT_EQ(saver->Version(), QStringLiteral("102"));

    auto again = Saver(12);
    EXPECT_TRUE(again->LoadFromFile(QStringLiteral("okna")));
    EXPECT_EQ(again->Kolumny, QStringLiteral("NAZWA;150|KOD;60"));
    EXPECT_TRUE(again->NaMaksa);
    EXPECT_EQ(again->ScrH(), QGuiApplication::primaryScreen()->size().height());
    EXPECT_EQ(again->objectName(), QStringLiteral("TListaPropSaver_1234"));
    // Equal settings give equal images.
    EXPECT_EQ(again->WriteImage(), saver->WriteImage());

    // The first call removes the file, so the second has nothing to delete and returns false.
    EXPECT_TRUE(again->DeleteProfile());
    EXPECT_FALSE(again->DeleteProfile());
}

TEST_F(PropSaverTest, AFirstUseTakesTheTemplateAndNoOwnerMeansNoFile)
{
    auto wzor = Saver(12);
    wzor->Kolumny = QStringLiteral("wzór");
    ASSERT_TRUE(wzor->SaveToFile());
    // Moves the saved file into the folder of number zero, where it serves as the template. A
    // rename does not create folders, so U0000000 has to exist by now.
    ASSERT_TRUE(QDir().rename(PathOf(QStringLiteral("U0000012"), QStringLiteral("00001234set")),
                              PathOf(QStringLiteral("U0000000"), QStringLiteral("00001234set"))));

    // User 7 has no file yet. Loading takes the template's columns and at once leaves a copy in
    // the user's own folder.
    auto user = Saver(7);
    EXPECT_TRUE(user->LoadFromFile(QStringLiteral("okna")));
    EXPECT_EQ(user->Kolumny, QStringLiteral("wzór"));
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("U0000007"), QStringLiteral("00001234set"))));

    // User 0 counts as no owner: loading and saving both return false, and the folder U9999999 is
    // not created as a side effect.
    auto nobody = Saver(0);
    EXPECT_FALSE(nobody->LoadFromFile(QStringLiteral("okna")));
    EXPECT_FALSE(nobody->SaveToFile());
    EXPECT_FALSE(QDir(Dir.filePath(QStringLiteral("U9999999"))).exists());
}

TEST_F(PropSaverTest, ABrokenFileIsRemovedWhenTheUserAgrees)
{
    // One answer is prepared, for the first load; the second load has to fall back on the default.
    wintest::TMessages messages({TKomButtonType::kNie});
    auto saver = Saver(12);
    ASSERT_TRUE(saver->SaveToFile());
    const QString path = PathOf(QStringLiteral("U0000012"), QStringLiteral("00001234set"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Szerokosc is not a property of TListaPropSaver, so the text is valid JSON but still fails to
    // load.
    file.write(R"({"class":"TListaPropSaver","name":"x","properties":{"Szerokosc":5}})");
    file.close();

    // After the answer Nie the load fails and the file stays as it was.
    EXPECT_FALSE(saver->LoadFromFile(QStringLiteral("okna")));
    EXPECT_TRUE(QFile::exists(path));
    // The question's default answer is Tak.
    EXPECT_TRUE(saver->LoadFromFile(QStringLiteral("okna")));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts.at(0),
              QStringLiteral("Błąd odczytu ustawień okna o treści: Nieznana właściwość ustawień: Szerokosc^^Czy "
                             "przywrócić domyślne ustawienia parametrów, obecne ustawienia zostaną usuniete?"));
}

// A settings file that cannot be read says why in Polish, as every file the program reads: when asked, and again
// when the defaults cannot be read either.
TEST_F(PropSaverTest, AFileThatCannotBeReadSaysWhy)
{
    wintest::TMessages messages;
    auto saver = Saver(12);
    const QString path = PathOf(QStringLiteral("U0000012"), QStringLiteral("00001234set"));
    // A folder stands where the file should be, so something exists at the path but cannot be
    // opened as a file.
    ASSERT_TRUE(QDir().mkpath(path));

    // With no prepared answer the question takes its default, Tak. The folder is still in the way
    // when the defaults are read, so a second message follows with the same cause.
    EXPECT_FALSE(saver->LoadFromFile(QStringLiteral("okna")));
    const QString cause = QStringLiteral("Nie można otworzyć pliku: %1 (to jest folder)").arg(path);
    EXPECT_EQ(messages.Texts,
              (QStringList{QStringLiteral("Błąd odczytu ustawień okna o treści: ") + cause
                               + QStringLiteral("^^Czy przywrócić domyślne ustawienia parametrów, obecne ustawienia "
                                                "zostaną usuniete?"),
                           QStringLiteral("Błąd odczytu domyślnych ustawień okna o treści: ") + cause}));
}

TEST_F(PropSaverTest, PositionsFollowTheScreenAndFitTheWorkArea)
{
    auto saver = Saver(12);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the difference between the screen heights counts, so the test holds on any screen: 312
    // / 2 = 156, and 100 + 156 = 256.
    saver->SetScrH(screen.height() - 312);
    EXPECT_EQ(saver->ScaleH(100, 2), 256);
    // Now the saved screen was 312 taller. Adding the difference would give 10 - 312 = -302, but
    // the position stays at 10.
    saver->SetScrH(screen.height() + 312);
    EXPECT_EQ(saver->ScaleH(10, 1), 10);
    saver->SetScrW(screen.width());
    EXPECT_EQ(saver->ScaleW(40, 3), 40);
    // From position 300 a window as wide as the work area is cut to what remains, less 4 more. The
    // height below is cut by the position alone.
    EXPECT_EQ(saver->FitW(300, area.width()), area.width() - 304);
    EXPECT_EQ(saver->FitW(0, 100), 100);
    EXPECT_EQ(saver->FitH(10, area.height()), area.height() - 10);
}

} // namespace

#include "PropSaverTest.moc"
