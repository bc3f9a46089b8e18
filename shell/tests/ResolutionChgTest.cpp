/*
 * Runs TResolutionChg against a fake display that records each requested switch, so the real
 * screen mode stays untouched. A test seeds the Resolution group of an ini file in a temporary
 * directory, builds the object on it, and compares the recorded switches, the object's state and
 * the values written back. Some calls go to the instance and others to static functions, and a
 * second instance is refused while the first lives, so each test keeps its own instance in a local
 * scope. The last test takes the platform's display instead of the fake.
 */
#include "platform/rtl/Exception.h"
#include "shell/desktop/ResolutionChg.h"
#include "testing/TempDir.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// A display whose modes and switches the test sees.
class TEkranTestowy : public IDisplayModes {
public:
    // Holds the cases the resolution list must sort out: 800x600, a 16 bit mode, a repeated
    // 1280x1024 and 1600x700. The list built from it keeps three entries, so 1280x1024 has index
    // 1.
    QList<TRDResolution> Modes() override
    {
        return {{800, 600, 32}, {1024, 768, 16}, {1024, 768, 32}, {1280, 1024, 32}, {1280, 1024, 32}, {1920, 1080, 32},
                {1600, 700, 32}};
    }
    QSize CurrentSize() override { return Rozmiar; }
    uint32_t CurrentDepth() override { return 32; }
    int32_t ChangeSize(uint32_t AWidth, uint32_t AHeight) override
    {
        // Recorded even when the size equals the current one, so an empty Zmiany proves that no
        // switch was requested at all.
        Zmiany << QSize(int(AWidth), int(AHeight));
        Rozmiar = QSize(int(AWidth), int(AHeight));
        return 0;
    }
    QSize Rozmiar{1920, 1080};
    QList<QSize> Zmiany;
};

void ZapiszIni(const QString& file, const QList<std::pair<QString, QVariant>>& values)
{
    // The settings object is destroyed on return, which writes the values to disk before the
    // tested object opens the same file.
    QSettings ini(file, QSettings::IniFormat);
    for (const auto& [key, value] : values)
        ini.setValue(QStringLiteral("Resolution/") + key, value);
}

} // namespace

TEST(ResolutionChgTest, FirstRunWithoutIniListsModesAndSwitchesNothing)
{
    vhtest::TempDir dir;
    const QString ini = dir.File(QStringLiteral("program.ini"));
    TEkranTestowy ekran;
    TResolutionChg chg(ekran, ini, QStringLiteral("program"));
    EXPECT_TRUE(chg.SetResolutionsError);
    EXPECT_TRUE(ekran.Zmiany.isEmpty());
    EXPECT_EQ(TResolutionChg::GetCurrentResolutionIdx(), -1);
    // The list starts with a foreign entry to show that filling replaces the content rather than
    // appending to it.
    QStringList lista{QStringLiteral("x")};
    TResolutionChg::FillResolutionStringList(lista);
    EXPECT_EQ(lista, (QStringList{QStringLiteral("1024x768 32 bit"), QStringLiteral("1280x1024 32 bit"),
                                  QStringLiteral("1920x1080 32 bit")}));
    // chg is still alive here, so this construction must throw. The try block below only reads the
    // message and would pass silently without a throw.
    EXPECT_THROW(TResolutionChg(ekran, ini, QString()), Exception);
    try {
        TResolutionChg second(ekran, ini, QString());
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Może być tylko jedna instancja klasy TResolutionChg"));
    }
    TResolutionChg::StoreResolution(-1, 255);
    EXPECT_FALSE(QFile::exists(ini)) << "no file is created";
}

TEST(ResolutionChgTest, ProgramResolutionHoldsWhileActiveAndTheSystemOneReturns)
{
    vhtest::TempDir dir;
    const QString ini = dir.File(QStringLiteral("program.ini"));
    ZapiszIni(ini, {{QStringLiteral("ProgramWidth"), 1280}, {QStringLiteral("ProgramHeight"), 1024}});
    TEkranTestowy ekran;
    {
        // The inner scope destroys the object before the file is read back below.
        TResolutionChg chg(ekran, ini, QStringLiteral("program -firma 1"));
        EXPECT_FALSE(chg.SetResolutionsError);
        EXPECT_EQ(ekran.Zmiany, QList<QSize>{QSize(1280, 1024)}) << "switched at start";
        EXPECT_EQ(TResolutionChg::GetCurrentResolutionIdx(), 1);
        EXPECT_TRUE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Resolution/Active")).toBool());
        chg.ApplicationActivate();
        chg.ApplicationDeactivate();
        EXPECT_EQ(ekran.Rozmiar, QSize(1920, 1080));
        chg.ApplicationActivate();
        EXPECT_EQ(ekran.Rozmiar, QSize(1280, 1024));
        TResolutionChg::SetApplicationResolutionByKey(QStringLiteral("1024x768 32 bit"), true);
        EXPECT_EQ(ekran.Rozmiar, QSize(1024, 768));
        TResolutionChg::StoreResolution(-1, 255);
        // 640x480 is not among the display's modes: the error flag goes up and the program
        // resolution becomes the system's 1920x1080. The file still ends with 1024x768, so the
        // unknown key is not stored.
        TResolutionChg::SetApplicationResolutionByKey(QStringLiteral("640x480 32 bit"), false);
        EXPECT_TRUE(chg.SetResolutionsError);
        EXPECT_EQ(chg.ProgramResolution(), QSize(1920, 1080));
        chg.Zakoncz();
        EXPECT_EQ(ekran.Rozmiar, QSize(1920, 1080));
    }
    QSettings zapisane(ini, QSettings::IniFormat);
    EXPECT_EQ(zapisane.value(QStringLiteral("Resolution/ProgramWidth")).toInt(), 1024);
    EXPECT_EQ(zapisane.value(QStringLiteral("Resolution/ProgramHeight")).toInt(), 768);
    EXPECT_EQ(zapisane.value(QStringLiteral("Resolution/SystemWidth")).toInt(), 1920);
    EXPECT_FALSE(zapisane.value(QStringLiteral("Resolution/Active")).toBool());
}

TEST(ResolutionChgTest, AfterACrashTheSystemResolutionComesFromTheFile)
{
    vhtest::TempDir dir;
    const QString ini = dir.File(QStringLiteral("program.ini"));
    // Active left at true marks a run that never restored the screen. The current 1280x1024 is
    // then the program's own size, and the system size must come from the file.
    ZapiszIni(ini, {{QStringLiteral("Active"), true}, {QStringLiteral("SystemWidth"), 1920},
                    {QStringLiteral("SystemHeight"), 1080}, {QStringLiteral("ProgramWidth"), 1280},
                    {QStringLiteral("ProgramHeight"), 1024}, {QStringLiteral("DisableAutoChange"), true}});
    TEkranTestowy ekran;
    ekran.Rozmiar = QSize(1280, 1024);
    TResolutionChg chg(ekran, ini, QStringLiteral("program"));
    EXPECT_EQ(chg.SystemResolution(), QSize(1920, 1080));
    EXPECT_TRUE(TResolutionChg::GetDisableAutoChg());
    // With DisableAutoChange set, losing activation switches nothing, but Zakoncz still restores
    // 1920x1080.
    chg.ApplicationDeactivate();
    EXPECT_EQ(ekran.Rozmiar, QSize(1280, 1024)) << "kept while the user is elsewhere";
    chg.Zakoncz();
    EXPECT_EQ(ekran.Rozmiar, QSize(1920, 1080));
}

TEST(ResolutionChgTest, ServerCommandLineNeverSwitches)
{
    vhtest::TempDir dir;
    const QString ini = dir.File(QStringLiteral("program.ini"));
    // The same stored size makes another test switch at start, so here it is the -SERVER argument
    // that prevents it.
    ZapiszIni(ini, {{QStringLiteral("ProgramWidth"), 1280}, {QStringLiteral("ProgramHeight"), 1024}});
    TEkranTestowy ekran;
    TResolutionChg chg(ekran, ini, QStringLiteral("program -SERVER -x"));
    EXPECT_TRUE(chg.Lock);
    chg.ApplicationActivate();
    chg.Zakoncz();
    EXPECT_TRUE(ekran.Zmiany.isEmpty());
}

TEST(ResolutionChgTest, TheOffscreenDisplayIsNeverSwitched)
{
    const auto display = DisplayModesPlatformy();
    const QSize size = display->CurrentSize();
    EXPECT_EQ(display->Modes().size(), 1);
    // The call reports 0 like a successful change, yet the size read afterwards is the old one.
    EXPECT_EQ(display->ChangeSize(1024, 768), 0);
    EXPECT_EQ(display->CurrentSize(), size);
}
