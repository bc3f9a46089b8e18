#include "archive/copy/Archiw.h"

#include "database/vhDatabase.h"
#include "database/vhTransaction.h"
#include "foundation/mail/LokalizacjaBazyFile.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/firebird/FbServices.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "foundation/forms/oKomunikatyQOR.h"
#include "foundation/forms/oPostep.h"
#include "testing/ChildProcess.h"
#include "testing/EnvGuard.h"
#include "testing/FirebirdFixture.h"
#include "testing/SmallDisk.h"
#include "testing/TcpRelay.h"
#include "testing/TimeBounds.h"
#include "testing/ToolRun.h"
#include "archive/tests/ArchiveTestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using arctest::ReadFile;

// Records the kind and text of each message instead of showing it.
class TRecordingKomunikat : public ITKomunikatyForm {
public:
    using TRecord = std::function<void(const QString&, TKomRodzajOkna)>;
    explicit TRecordingKomunikat(TRecord record) : FRecord(std::move(record)) {}

    TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>&, TKomButtonType aDomyslnyPrzycisk,
                          TKomRodzajOkna aRodzajOkna, const QString&, const QString&, int, const TArrayKDodIkony&, int,
                          const QString&) override
    {
        FRecord(aKomunikat, aRodzajOkna);
        return aDomyslnyPrzycisk;
    }
    TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>&, TKomButtonType aDomyslnyPrzycisk,
                          const QString&, const QList<TKomKDodIkona>&, TKomRodzajOkna aRodzajOkna, const QString&, int,
                          int) override
    {
        FRecord(aKomunikat, aRodzajOkna);
        return aDomyslnyPrzycisk;
    }

private:
    TRecord FRecord;
};

TEST(WlasKopii, TimesOfTheDescriptor)
{
    EXPECT_EQ(WlasKopii::CzasZTekstu(QStringLiteral("2024-01-05, 9:07")), QDateTime(QDate(2024, 1, 5), QTime(9, 7)));
    EXPECT_EQ(WlasKopii::CzasZTekstu(QStringLiteral("2024-01-05, 19:07")), QDateTime(QDate(2024, 1, 5), QTime(19, 7)));
    EXPECT_FALSE(WlasKopii::CzasZTekstu(QStringLiteral("wczoraj")).isValid());
    EXPECT_EQ(WlasKopii::CzasTekst(QDateTime(QDate(2024, 1, 5), QTime(9, 7))), QStringLiteral("2024-01-05, 9:07"));
    const TWlasKopii missing = WlasKopii::Czytaj(QStringLiteral("/nie/ma/takiego.ini"));
    EXPECT_EQ(missing.DataArch, 0);
    EXPECT_EQ(missing.ArchiveExt, QStringLiteral("vhp"));
    EXPECT_EQ(TArchiw::PieceName(QStringLiteral("/s/C"), 0, QStringLiteral("vhp")), QStringLiteral("/s/C.ini"));
    EXPECT_EQ(TArchiw::PieceName(QStringLiteral("/s/C"), 1, QStringLiteral("vhp")), QStringLiteral("/s/C.vhp"));
    EXPECT_EQ(TArchiw::PieceName(QStringLiteral("/s/C"), 3, QStringLiteral("vhp")), QStringLiteral("/s/C.V01"));
    EXPECT_EQ(TArchiw::PieceName(QStringLiteral("/s/C"), 3, QStringLiteral("zip")), QStringLiteral("/s/C.zip"));
    EXPECT_EQ(TArchiw::CopiesKept(2), 10);
    EXPECT_EQ(TArchiw::MinimumDays(3), 7);
    EXPECT_EQ(TArchiw::MinimumDays(6), 0);
}

// The descriptor is written whole or not at all: a full disk leaves no cut or empty descriptor for a copy.
TEST(WlasKopii, AFullDiskLeavesNoDescriptor)
{
    vhtest::SmallDisk disk(256);
    VH_REQUIRE_SMALL_DISK(disk);
    TWlasKopii wlas;
    wlas.NazwaSkr = QStringLiteral("FIRMA");
    wlas.Czas = QDateTime(QDate(2024, 1, 5), QTime(9, 7));
    disk.Fill();
    EXPECT_THROW(WlasKopii::Zapisz(disk.File(QStringLiteral("FIRMA.ini")), wlas), EInOutError);
    EXPECT_TRUE(disk.Entries().isEmpty()) << disk.Entries().join(u' ').toStdString();
}

// A system and a company database of the system's user in Root, with the location file that names them.
class ArchiwTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Redirect.Active = true;
        Redirect.TextReceiver = [this](const QString& text) { Messages << text; };
        MessageRedirect = &Redirect;
        arctest::MakeCopyDatabases(work.Path());
    }
    void TearDown() override { MessageRedirect = nullptr; }

    QString P(const QString& name) const { return QDir(work.Path()).filePath(name); }

    TArchiwParams Params(int iloscKopii, int czestotliwosc) const
    {
        TArchiwParams params;
        params.Firma = QStringLiteral("FIRMA");
        params.Archiwizowac = true;
        params.ArchiwKat[0] = P("kopie1");
        params.ArchiwKat[1] = P("kopie2");
        params.ArchiwIloscKopii = iloscKopii;
        params.ArchiwCzestotliwosc = czestotliwosc;
        params.KatalogBazy = P("baza");
        return params;
    }

    // One run on the given day at 9:07; whether it made the copy. The work folder is the test's own, or the
    // program's one.
    bool RunOn(const TArchiwParams& params, const QDate& day, bool ownWorkFolder = false)
    {
        TArchiw archiw(params);
        archiw.LocationFile = P("baza.set");
        archiw.TempDir = ownWorkFolder ? QString() : P("temp");
        archiw.Now = [day] { return QDateTime(day, QTime(9, 7)); };
        return Archiwizuj(archiw);
    }

    // A packer of the test: a shell script with the given body, runnable unless told.
    QString Packer(const QString& name, const QByteArray& body, bool runnable = true) const
    {
        const QString path = P(name);
        arctest::WriteFile(path, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                        | (runnable ? QFileDevice::ExeOwner : QFileDevice::Permissions()));
        return path;
    }

    static TArchiwParams Zip(TArchiwParams params, const QString& packer = QStringLiteral("/usr/bin/zip"))
    {
        params.RodzajArchiwizacja = Global::raInny;
        params.InnyPakerExePath = packer;
        params.InnyPakerExt = QStringLiteral("zip");
        params.InnyPakerParams = QStringLiteral("-q @PLIKARCHIWUM @PLIKZRODLO");
        return params;
    }

    vhtest::TempDir work;
    TMessageRedirect Redirect;
    QStringList Messages;
};

TEST_F(ArchiwTest, TheRotationMovesOlderCopiesOncePerDayAndCopiesToTheOtherFolder)
{
    const TArchiwParams params = Params(3, 0);
    RunOn(params, QDate(2024, 1, 1));
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    const QString arch01 = P("kopie1/Arch01");
    ASSERT_TRUE(QFileInfo::exists(arch01 + QStringLiteral("/FIRMA.VHP")));
    const QString descriptor = QString::fromLatin1(ReadFile(arch01 + QStringLiteral("/FIRMA.ini")));
    EXPECT_TRUE(descriptor.startsWith(QStringLiteral("[Kopia]\r\nIloscDysk=1\r\nNazwaSkr=FIRMA\r\nPodKatalog=FIRMA\r\nId=")))
        << descriptor.toStdString();
    EXPECT_TRUE(descriptor.contains(QStringLiteral("\r\nCzas=2024-01-01, 9:07\r\nProgramName=LUMERAK_SQL\r\nWersja=")));
    EXPECT_TRUE(descriptor.endsWith(QStringLiteral("ArchiveExt=vhp\r\n")));
    EXPECT_EQ(ReadFile(P("kopie2/Arch01/FIRMA.VHP")), ReadFile(arch01 + QStringLiteral("/FIRMA.VHP")));
    EXPECT_TRUE(QFileInfo::exists(P("kopie1/Arch05")));

    Tpaker paker;
    ASSERT_TRUE(paker.UnPakExecuteEx(QStringLiteral("-w-p"), arch01 + QStringLiteral("/FIRMA.VHP"), P("rozpakowane"), QString()));
    EXPECT_TRUE(QFileInfo::exists(P("rozpakowane/SYSTEMVH.gbk")));
    EXPECT_TRUE(QFileInfo::exists(P("rozpakowane/FIRMA.gbk")));

    RunOn(params, QDate(2024, 1, 2));
    EXPECT_EQ(WlasKopii::Czytaj(P("kopie1/Arch02/FIRMA.ini")).Czas.date(), QDate(2024, 1, 1));
    EXPECT_EQ(WlasKopii::Czytaj(P("kopie1/Arch01/FIRMA.ini")).Czas.date(), QDate(2024, 1, 2));
    EXPECT_EQ(WlasKopii::Czytaj(P("kopie2/Arch02/FIRMA.ini")).Czas.date(), QDate(2024, 1, 1));
    // A second run on the same day replaces Arch01 and moves nothing.
    RunOn(params, QDate(2024, 1, 2));
    EXPECT_FALSE(QFileInfo::exists(P("kopie1/Arch03/FIRMA.ini")));
    EXPECT_EQ(WlasKopii::Czytaj(P("kopie1/Arch02/FIRMA.ini")).Czas.date(), QDate(2024, 1, 1));
}

TEST_F(ArchiwTest, DatedCopiesKeepTheInterval)
{
    const TArchiwParams params = Params(0, 2);
    RunOn(params, QDate(2024, 3, 1));
    ASSERT_TRUE(QFileInfo::exists(P("kopie1/2024_03_01/FIRMA.VHP")));
    RunOn(params, QDate(2024, 3, 2));
    EXPECT_FALSE(QFileInfo::exists(P("kopie1/2024_03_02/FIRMA.VHP")));
    RunOn(params, QDate(2024, 3, 4));
    EXPECT_TRUE(QFileInfo::exists(P("kopie1/2024_03_04/FIRMA.VHP")));
    EXPECT_TRUE(QFileInfo::exists(P("kopie2/2024_03_04/FIRMA.ini")));
}

TEST_F(ArchiwTest, MissingDatabasesAndFoldersEndTheRunWithAMessage)
{
    TArchiwParams params = Params(0, 0);
    params.Firma = QStringLiteral("INNA");
    RunOn(params, QDate(2024, 3, 1));
    EXPECT_EQ(Messages, QStringList{QStringLiteral("We wskazanym katalogu nie ma bazy firmy.")});
    EXPECT_FALSE(QFileInfo::exists(P("kopie1")));

    // A copy that fails is an error, in the error's window.
    Messages.clear();
    params = Params(0, 0);
    params.ArchiwKat[0] = QStringLiteral("wzgledny/nie/tworzony");
    params.ArchiwKat[1].clear();
    Redirect.Active = false;
    QList<TKomRodzajOkna> kinds;
    RegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"), [this, &kinds] {
        return std::make_unique<TRecordingKomunikat>([this, &kinds](const QString& text, TKomRodzajOkna kind) {
            Messages << text;
            kinds << kind;
        });
    });
    RunOn(params, QDate(2024, 3, 1));
    RegisterTfKomunikat();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Nie udało się wykonać kopii danych.^Nie można utworzyć żadnego")))
        << Messages[0].toStdString();
    EXPECT_EQ(kinds, QList<TKomRodzajOkna>{TKomRodzajOkna::kBlad});
}

// Only a copy that is asked to holds the system database, with every user's record.
TEST_F(ArchiwTest, TheSystemDatabaseIsCopiedOnlyWhenAsked)
{
    TArchiwParams params = Params(0, 0);
    params.ArchiwizujSystem = false;
    ASSERT_TRUE(RunOn(params, QDate(2024, 5, 6))) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(arctest::Unpacked(P("kopie1/2024_05_06/FIRMA.VHP"), P("bez")), QStringList{QStringLiteral("FIRMA.gbk")});
    EXPECT_EQ(arctest::Unpacked(P("kopie2/2024_05_06/FIRMA.VHP"), P("bez2")), QStringList{QStringLiteral("FIRMA.gbk")});
    params.ArchiwizujSystem = true;
    ASSERT_TRUE(RunOn(params, QDate(2024, 5, 7)));
    EXPECT_EQ(arctest::Unpacked(P("kopie1/2024_05_07/FIRMA.VHP"), P("z")),
              (QStringList{QStringLiteral("FIRMA.gbk"), QStringLiteral("SYSTEMVH.gbk")}));
}

mode_t Mode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The backups hold the whole company: they are made in the user's own folder within the temporary folder all
// users share, for him alone, and go once the copy is made. Links another user planted there, where the work
// folder of every user was or in the place of this user's folder, are neither followed nor written through.
TEST_F(ArchiwTest, TheBackupsStayInTheUsersOwnFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    vhtest::TempDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.Path()).constData(), 01777), 0);
    const vhtest::TEnvGuard tmp("TMPDIR", QFile::encodeName(shared.Path()));
    arctest::WriteFile(P("cudze/wazny.txt"), "dane");
    const auto plant = [this](const QString& link) {
        ASSERT_TRUE(QFile::link(P("cudze"), link));
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
    };
    plant(shared.File(QStringLiteral("KOPIABAZY")));
    const QString modes = P("tryby.txt");
    const TArchiwParams params = Zip(
        Params(0, 0), Packer(QStringLiteral("tryby.sh"), "stat -c '%a %n' *.gbk >> '" + QFile::encodeName(modes)
                                                             + "'\nexec /usr/bin/zip \"$@\""));
    ASSERT_TRUE(RunOn(params, QDate(2024, 6, 3), true)) << Messages.join(u'\n').toStdString();
    QStringList seen = QString::fromUtf8(ReadFile(modes)).split(u'\n', Qt::SkipEmptyParts);
    seen.removeDuplicates();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("600 FIRMA.gbk"), QStringLiteral("600 SYSTEMVH.gbk")}));
    const QString own = shared.File(QStringLiteral("root"));
    EXPECT_EQ(Mode(own), 0700u);
    EXPECT_EQ(Mode(own + QStringLiteral("/KOPIABAZY")), 0700u);
    EXPECT_TRUE(QDir(own + QStringLiteral("/KOPIABAZY")).isEmpty());
    EXPECT_EQ(QDir(P("cudze")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wazny.txt")});
    EXPECT_TRUE(QFileInfo::exists(P("kopie1/2024_06_03/FIRMA.zip")));

    ASSERT_TRUE(QDir(own).removeRecursively());
    plant(own);
    Messages.clear();
    EXPECT_FALSE(RunOn(params, QDate(2024, 6, 4), true));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Nie udało się wykonać kopii danych.^Katalog użytkownika ") + own
                                       + QStringLiteral(" jest dowiązaniem")))
        << Messages[0].toStdString();
    EXPECT_EQ(QDir(P("cudze")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wazny.txt")});
    EXPECT_FALSE(QFileInfo::exists(P("kopie1/2024_06_04/FIRMA.zip")));
}

// A copy that fails at any step leaves every copy folder as it was, says so and makes no copy that looks made:
// the copies are neither moved down nor replaced, a copy of the same day stays.
TEST_F(ArchiwTest, AFailedCopyLeavesTheEarlierCopiesAsTheyWere)
{
    const TArchiwParams params = Zip(Params(3, 0));
    ASSERT_TRUE(RunOn(params, QDate(2024, 1, 1)));
    ASSERT_TRUE(RunOn(params, QDate(2024, 1, 2))) << Messages.join(u'\n').toStdString();
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    const auto before1 = arctest::Tree(P("kopie1"));
    const auto before2 = arctest::Tree(P("kopie2"));
    ASSERT_TRUE(before1.count(QStringLiteral("Arch02/FIRMA.zip")));
    const QByteArray firma = ReadFile(P("baza/FIRMA.fdb"));

    struct TCase {
        const char* Name;
        QString Packer;
        QDate Day;
        const char* Says;
        const char* Why;
        bool BrokenDatabase = false;
    };
    const TCase cases[] = {
        {"packer fails", Packer(QStringLiteral("blad.sh"), "exit 1"), QDate(2024, 1, 3), "Nie udało się wykonać kopii danych.^", "^Program pakujący: program zakończył się kodem 1.^"},
        {"same day", Packer(QStringLiteral("blad.sh"), "exit 1"), QDate(2024, 1, 2), "Nie udało się wykonać kopii danych.^", "^Program pakujący: program zakończył się kodem 1.^"},
        {"packer killed", Packer(QStringLiteral("zabity.sh"), "kill -9 $$"), QDate(2024, 1, 3), "Nie udało się wykonać kopii danych.^",
         "^Program pakujący: program został przerwany (zabity sygnałem).^"},
        {"no packer", P("brak_pakera"), QDate(2024, 1, 3), "Nie udało się wykonać kopii danych.^",
         "^Nie znaleziono pliku :^"},
        {"packer not runnable", Packer(QStringLiteral("niewykonywalny.sh"), "exit 0", false), QDate(2024, 1, 3),
         "Nie udało się wykonać kopii danych.^", "^Nie można uruchomić programu pakującego "},
        {"no archive", Packer(QStringLiteral("nic.sh"), "exit 0"), QDate(2024, 1, 3),
         "Nie udało się wykonać kopii danych.^", "Program pakujący nie utworzył archiwum "},
        {"empty archive", Packer(QStringLiteral("pusty.sh"), ": > \"$1\""), QDate(2024, 1, 2),
         "Nie udało się wykonać kopii danych.^", "Program pakujący nie utworzył archiwum "},
        {"backup fails", QStringLiteral("/usr/bin/zip"), QDate(2024, 1, 3),
         "Kopia danych nie została wykonana: nie udało się wykonać kopii bazy \"FIRMA\". Poprzednie kopie pozostały bez "
         "zmian.^Błąd serwera bazy danych: ",
         "", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.clear();
        if (c.BrokenDatabase)
            arctest::WriteFile(P("baza/FIRMA.fdb"), QByteArray(8192, 'x'));
        EXPECT_FALSE(RunOn(Zip(params, c.Packer), c.Day));
        if (c.BrokenDatabase)
            arctest::WriteFile(P("baza/FIRMA.fdb"), firma);
        ASSERT_FALSE(Messages.isEmpty());
        EXPECT_TRUE(Messages.last().startsWith(QString::fromUtf8(c.Says))) << Messages.last().toStdString();
        EXPECT_TRUE(Messages.last().contains(QString::fromUtf8(c.Why))) << Messages.last().toStdString();
        EXPECT_TRUE(arctest::Tree(P("kopie1")) == before1);
        EXPECT_TRUE(arctest::Tree(P("kopie2")) == before2);
    }
    // The engine's own words follow the Polish ones.
    EXPECT_GT(Messages.last().size(), Messages.last().indexOf(QStringLiteral("bazy danych: ")) + 14);
    Messages.clear();
    ASSERT_TRUE(RunOn(params, QDate(2024, 1, 3)));
    EXPECT_EQ(WlasKopii::Czytaj(P("kopie1/Arch03/FIRMA.ini")).Czas.date(), QDate(2024, 1, 1));
}

// A move that fails while a copy folder takes the new copy, in the middle of the rotation or when the new copy is
// put in place, moves back every copy already moved: the folder keeps its copies, the oldest among them.
TEST_F(ArchiwTest, AMoveThatFailsPutsTheMovedCopiesBack)
{
    const TArchiwParams params = Zip(Params(3, 0));
    const QDate days[] = {QDate(2024, 1, 1), QDate(2024, 1, 2), QDate(2024, 1, 3), QDate(2024, 1, 4), QDate(2024, 1, 5)};
    for (const QDate& day : days)
        ASSERT_TRUE(RunOn(params, day)) << Messages.join(u'\n').toStdString();
    ASSERT_EQ(WlasKopii::Czytaj(P("kopie1/Arch05/FIRMA.ini")).Czas.date(), QDate(2024, 1, 1));

    struct TCase {
        const char* Name;
        const char* InTheWay;
    };
    const TCase cases[] = {
        {"in the rotation", "kopie1/Arch03/FIRMA.zip"},
        {"in the place of the new copy", "kopie1/Arch01/FIRMA.zip"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString inTheWay = P(c.InTheWay);
        const QByteArray content = ReadFile(inTheWay);
        ASSERT_TRUE(QFile::remove(inTheWay));
        ASSERT_TRUE(QDir().mkpath(inTheWay));
        const auto before1 = arctest::Tree(P("kopie1"));
        Messages.clear();
        EXPECT_FALSE(RunOn(params, QDate(2024, 1, 6)));
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Kopii danych nie zapisano w katalogu ") + P("kopie1") + u':'))
            << Messages[0].toStdString();
        EXPECT_TRUE(arctest::Tree(P("kopie1")) == before1);
        EXPECT_EQ(WlasKopii::Czytaj(P("kopie2/Arch01/FIRMA.ini")).Czas.date(), QDate(2024, 1, 6));
        ASSERT_TRUE(QDir(inTheWay).removeRecursively());
        arctest::WriteFile(inTheWay, content);
        ASSERT_TRUE(QDir(P("kopie2")).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(P("kopie2")));
    }
}

// A copy folder on a full disk gets no part of the new copy and keeps its copies; the other folder gets the copy
// and the message names the folder that failed. A full first folder makes no copy anywhere.
TEST_F(ArchiwTest, AFullCopyFolderKeepsItsCopies)
{
    arctest::TSmallFileSystem disk1(P("kopie1"), "4m");
    arctest::TSmallFileSystem disk2(P("kopie2"), "4m");
    if (!disk1.Mounted() || !disk2.Mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    {
        // Rows enough that the archive takes much less room than the backups it packs.
        TvhDatabase firma;
        firma.SetDatabaseName(P("baza/FIRMA.fdb"));
        firma.SetConnected(true);
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(&firma);
        transaction.StartTransaction();
        ASSERT_TRUE(transaction.WykonajSQL(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 40000) DO BEGIN INSERT INTO POZ VALUES (:I); "
            "I = I + 1; END END")));
        transaction.Commit();
    }
    const TArchiwParams params = Params(3, 0);
    ASSERT_TRUE(RunOn(params, QDate(2024, 1, 1)));
    const int64_t size = QFileInfo(P("kopie1/Arch01/FIRMA.VHP")).size();
    ASSERT_GT(size, 0);
    disk2.FillLeaving(size / 2);
    const auto before2 = arctest::Tree(P("kopie2"));

    ASSERT_TRUE(RunOn(params, QDate(2024, 1, 2)));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Kopii danych nie zapisano w katalogu ") + P("kopie2") + u':'))
        << Messages[0].toStdString();
    // How much the copy needs and how much is free.
    const QRegularExpression room(QStringLiteral("W katalogu kopii (.*) brakuje miejsca: kopia danych potrzebuje "
                                                 "(\\d+(,\\d)?) (KB|MB), wolne jest (\\d+(,\\d)?) (KB|MB)\\."));
    const QRegularExpressionMatch said = room.match(Messages[0]);
    ASSERT_TRUE(said.hasMatch()) << Messages[0].toStdString();
    EXPECT_EQ(said.captured(1), P("kopie2"));
    EXPECT_TRUE(arctest::Tree(P("kopie2")) == before2);
    EXPECT_EQ(WlasKopii::Czytaj(P("kopie1/Arch01/FIRMA.ini")).Czas.date(), QDate(2024, 1, 2));
    EXPECT_EQ(WlasKopii::Czytaj(P("kopie1/Arch02/FIRMA.ini")).Czas.date(), QDate(2024, 1, 1));

    disk1.FillLeaving(size / 2);
    const auto before1 = arctest::Tree(P("kopie1"));
    Messages.clear();
    EXPECT_FALSE(RunOn(params, QDate(2024, 1, 3)));
    // One message, naming the room the archive takes (not the backups it packs).
    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Nie udało się wykonać kopii danych.^W katalogu kopii ")
                                       + P("kopie1") + QStringLiteral(" brakuje miejsca: kopia danych potrzebuje ")))
        << Messages[0].toStdString();
    const QRegularExpressionMatch full = room.match(Messages[0]);
    ASSERT_TRUE(full.hasMatch()) << Messages[0].toStdString();
    const double need = QLocale(QLocale::Polish).toDouble(full.captured(2))
                        * (full.captured(4) == QStringLiteral("MB") ? 1024.0 * 1024.0 : 1024.0);
    EXPECT_NEAR(need, double(size), double(size) / 20 + 2048) << Messages[0].toStdString();
    EXPECT_TRUE(arctest::Tree(P("kopie1")) == before1);
    EXPECT_TRUE(arctest::Tree(P("kopie2")) == before2);
}

// A numbered copy folder that is a link to a folder elsewhere is neither followed nor written into: that copy
// folder keeps its copies and is named; the other one rotates.
TEST_F(ArchiwTest, TheRotationDoesNotFollowALink)
{
    const TArchiwParams params = Params(3, 0);
    ASSERT_TRUE(RunOn(params, QDate(2024, 1, 1)));
    ASSERT_TRUE(RunOn(params, QDate(2024, 1, 2)));
    QDir().mkpath(P("gdzie_indziej"));
    ASSERT_TRUE(QDir(P("kopie1/Arch03")).removeRecursively());
    ASSERT_TRUE(QFile::link(P("gdzie_indziej"), P("kopie1/Arch03")));
    const auto before1 = arctest::Tree(P("kopie1"));
    Messages.clear();
    EXPECT_FALSE(RunOn(params, QDate(2024, 1, 3)));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Kopii danych nie zapisano w katalogu ") + P("kopie1")))
        << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("dowiązaniem")));
    EXPECT_TRUE(QDir(P("gdzie_indziej")).isEmpty());
    EXPECT_TRUE(arctest::Tree(P("kopie1")) == before1);
    EXPECT_EQ(WlasKopii::Czytaj(P("kopie2/Arch03/FIRMA.ini")).Czas.date(), QDate(2024, 1, 1));
    EXPECT_EQ(WlasKopii::Czytaj(P("kopie2/Arch01/FIRMA.ini")).Czas.date(), QDate(2024, 1, 3));
}

// On the loopback server the server writes the backups as its own user: a temporary folder it may not write
// into is reported before any backup; one open to it gives the copy.
// With the databases on a server, the server sends the backups through its connection into the user's own work
// folder, which the server cannot write, for the user alone; the copy is made as with the engine in the process.
TEST_F(ArchiwTest, WithAServerTheBackupsAreMadeInTheUsersOwnFolder)
{
    VH_FIREBIRD_SERVER_DATABASE(gate, QString());
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                      | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto all = open | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    QFile::setPermissions(work.Path(), open);
    QFile::setPermissions(P("baza"), all);
    for (const char* name : {"baza/SYSTEMVH.fdb", "baza/FIRMA.fdb"})
        QFile::setPermissions(P(QLatin1String(name)), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                          | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    TLokalizacjaBazyFile location(P("baza.set"));
    location.SetRemoteSerwer(true);
    location.SetSerwerName(QStringLiteral("127.0.0.1/3050"));
    location.SetProtocolName(npTCP);
    location.SetDatabaseDir(P("baza"));
    location.SetDatabaseFileExt(QStringLiteral(".fdb"));
    location.Save();
    vhtest::TempDir tmp;
    const vhtest::TEnvGuard tmpdir("TMPDIR", QFile::encodeName(tmp.Path()));
    const QString modes = P("tryby.txt");
    const TArchiwParams params = Zip(
        Params(0, 0), Packer(QStringLiteral("tryby.sh"), "stat -c '%a %U %n' *.gbk >> '" + QFile::encodeName(modes)
                                                             + "'\nexec /usr/bin/zip \"$@\""));
    ASSERT_TRUE(RunOn(params, QDate(2024, 6, 3), true)) << Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    QStringList seen = QString::fromUtf8(ReadFile(modes)).split(u'\n', Qt::SkipEmptyParts);
    seen.removeDuplicates();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("600 root FIRMA.gbk"), QStringLiteral("600 root SYSTEMVH.gbk")}));
    const QString own = tmp.File(QStringLiteral("root/KOPIABAZY"));
    EXPECT_EQ(QFileInfo(own).permissions() & all, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(QDir(own).isEmpty());
    const QString zip = P("kopie1/2024_06_03/FIRMA.zip");
    const vhtest::TToolResult listed = vhtest::RunTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    QStringList names = listed.Out.split(u'\n', Qt::SkipEmptyParts);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("FIRMA.gbk"), QStringLiteral("SYSTEMVH.gbk")}));
    EXPECT_TRUE(QFileInfo::exists(P("kopie2/2024_06_03/FIRMA.ini")));
}

// With the databases in a folder of the server's user alone, which the user running the copy cannot even see (as
// with a server on another machine), the server is asked whether the databases are there: the copy is made. A
// database the server does not have is told as missing and no copy is made.
TEST_F(ArchiwTest, WithAServerTheDatabaseFolderNeedNotBeVisible)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    VH_FIREBIRD_SERVER_DATABASE(gate, QString());
    const passwd* server = ::getpwnam("firebird");
    ASSERT_NE(server, nullptr);
    const QByteArray baza = QFile::encodeName(P("baza"));
    for (const char* name : {"SYSTEMVH.fdb", "FIRMA.fdb"}) {
        const QByteArray file = QFile::encodeName(P(QStringLiteral("baza/") + QLatin1String(name)));
        ASSERT_EQ(::chown(file.constData(), server->pw_uid, server->pw_gid), 0);
        ASSERT_EQ(::chmod(file.constData(), 0660), 0);
    }
    ASSERT_EQ(::chown(baza.constData(), server->pw_uid, server->pw_gid), 0);
    ASSERT_EQ(::chmod(baza.constData(), 0770), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(work.Path()).constData(), 0755), 0);
    for (const char* name : {"kopie1", "kopie2"}) {
        ASSERT_TRUE(QDir().mkpath(P(QLatin1String(name))));
        ASSERT_EQ(::chown(QFile::encodeName(P(QLatin1String(name))).constData(), 65534, 65534), 0);
    }
    TLokalizacjaBazyFile location(P("baza.set"));
    location.SetRemoteSerwer(true);
    location.SetSerwerName(QStringLiteral("127.0.0.1/3050"));
    location.SetProtocolName(npTCP);
    location.SetDatabaseDir(P("baza"));
    location.SetDatabaseFileExt(QStringLiteral(".fdb"));
    location.Save();
    ASSERT_EQ(::chmod(QFile::encodeName(P("baza.set")).constData(), 0644), 0);
    vhtest::TempDir tmp;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.Path()).constData(), 01777), 0);
    const vhtest::TEnvGuard tmpdir("TMPDIR", QFile::encodeName(tmp.Path()));
    // The copy as the other user: whether it was made, and what it said.
    const auto copy = [this](const TArchiwParams& params, const QDate& day) {
        return vhtest::AsOtherUser([&] {
            Messages.clear();
            const bool made = RunOn(params, day, true);
            return (made ? QStringLiteral("made") : QStringLiteral("not made")) + u'|' + Messages.join(u'\n');
        }).toStdString();
    };
    EXPECT_EQ(copy(Params(0, 0), QDate(2024, 6, 3)), "made|");
    const QString archive = P("kopie1/2024_06_03/FIRMA.VHP");
    ASSERT_TRUE(QFileInfo::exists(archive));
    EXPECT_EQ(QFileInfo(archive).ownerId(), 65534u);
    EXPECT_EQ(arctest::Unpacked(archive, P("rozpakowane")),
              (QStringList{QStringLiteral("FIRMA.gbk"), QStringLiteral("SYSTEMVH.gbk")}));
    EXPECT_TRUE(QFileInfo::exists(P("kopie2/2024_06_03/FIRMA.VHP")));

    TArchiwParams inna = Params(0, 0);
    inna.Firma = QStringLiteral("INNA");
    EXPECT_EQ(copy(inna, QDate(2024, 6, 4)), "not made|We wskazanym katalogu nie ma bazy firmy.");
    ASSERT_TRUE(QFile::rename(P("baza/SYSTEMVH.fdb"), P("baza/SYSTEM.fdb")));
    EXPECT_EQ(copy(Params(0, 0), QDate(2024, 6, 4)), "not made|We wskazanym katalogu nie ma bazy systemowej.");
    EXPECT_FALSE(QFileInfo::exists(P("kopie1/2024_06_04")));
}

class ArchiwStopTest : public ArchiwTest {
protected:
    // A copy whose backup the server sends through a network that stops carrying it once the backup's bytes are
    // being written in the work folder; `stop` then ends it as the user would. The backup ends at once, no copy is
    // made, the user is told that the copy was stopped, and the earlier copies stay as they were. `inTheLoop` runs
    // the copy from the program's own event loop.
    void StopsAtOnce(const std::function<void(QPushButton* przerwij)>& stop, bool inTheLoop = false);
};

void ArchiwStopTest::StopsAtOnce(const std::function<void(QPushButton* przerwij)>& stop, bool inTheLoop)
{
    {
        // Rows enough that the backup is still on its way when the network stops.
        TvhDatabase firma;
        firma.SetDatabaseName(P("baza/FIRMA.fdb"));
        firma.SetConnected(true);
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(&firma);
        transaction.StartTransaction();
        ASSERT_TRUE(transaction.WykonajSQL(QStringLiteral("CREATE TABLE DANE (ID INTEGER, T VARCHAR(200))")));
        transaction.Commit();
        transaction.StartTransaction();
        ASSERT_TRUE(transaction.WykonajSQL(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 40000) DO BEGIN "
            "INSERT INTO DANE VALUES (:I, RPAD(UUID_TO_CHAR(GEN_UUID()), 200, UUID_TO_CHAR(GEN_UUID()))); I = I + 1; "
            "END END")));
        transaction.Commit();
    }
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                      | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QFile::setPermissions(work.Path(), open);
    QFile::setPermissions(P("baza"), open | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    for (const char* name : {"baza/SYSTEMVH.fdb", "baza/FIRMA.fdb"})
        QFile::setPermissions(P(QLatin1String(name)), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                          | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    vhtest::TcpRelay relay(3050);
    ASSERT_NE(relay.Port(), 0);
    TLokalizacjaBazyFile location(P("baza.set"));
    location.SetRemoteSerwer(true);
    location.SetSerwerName(QStringLiteral("127.0.0.1/%1").arg(relay.Port()));
    location.SetProtocolName(npTCP);
    location.SetDatabaseDir(P("baza"));
    location.SetDatabaseFileExt(QStringLiteral(".fdb"));
    location.Save();
    TArchiwParams params = Params(3, 0);
    params.ArchiwizujSystem = false;
    ASSERT_TRUE(RunOn(params, QDate(2024, 6, 3))) << Messages.join(u'\n').toStdString();
    const auto before1 = arctest::Tree(P("kopie1"));
    const auto before2 = arctest::Tree(P("kopie2"));
    ASSERT_TRUE(before1.count(QStringLiteral("Arch01/FIRMA.VHP")));

    // Once the backup's bytes are being written in the work folder, the network stops and the user presses "Przerwij"
    // and confirms.
    TZarzadcaPostep* postep = PodajZarzadcePostepu();
    QElapsedTimer pressed;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QPushButton* przerwij = postep->BitButton();
        if (pressed.isValid() || !postep->Okno()->isVisible() || przerwij == nullptr || !przerwij->isVisible())
            return;
        const QFileInfoList written = QDir(P("temp")).entryInfoList(QDir::Files | QDir::Hidden);
        if (std::none_of(written.begin(), written.end(), [](const QFileInfo& file) { return file.size() > 256 * 1024; }))
            return;
        relay.Hold();
        pressed.start();
        stop(przerwij);
    });
    user.start(10);
    Messages.clear();
    bool made = false;
    if (inTheLoop) {
        QTimer::singleShot(0, [&] {
            made = RunOn(params, QDate(2024, 6, 4));
            QCoreApplication::exit();
        });
        QCoreApplication::exec();
    } else {
        made = RunOn(params, QDate(2024, 6, 4));
    }
    user.stop();
    PresetAnswers.clear();
    ASSERT_TRUE(pressed.isValid()) << "no \"Przerwij\" to press while the backup ran";
    EXPECT_LT(pressed.elapsed(), vhtest::AtOnceMs);
    EXPECT_FALSE(made);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Kopia danych została przerwana na żądanie: kopia bazy \"FIRMA\" nie "
                                                   "została wykonana. Poprzednie kopie pozostały bez zmian.")});
    EXPECT_TRUE(arctest::Tree(P("kopie1")) == before1);
    EXPECT_TRUE(arctest::Tree(P("kopie2")) == before2);
    EXPECT_TRUE(QDir(P("temp")).isEmpty()) << QDir(P("temp")).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
}

// "Przerwij" in the copy's progress window while the server sends a backup through a network that has stopped
// carrying it, confirmed.
TEST_F(ArchiwStopTest, PrzerwijInTheProgressWindowEndsTheBackupAtOnce)
{
    VH_FIREBIRD_SERVER_DATABASE(gate, QString());
    StopsAtOnce([this](QPushButton* przerwij) {
        PresetAnswers << TKomButtonType::kTak;
        przerwij->click();
    });
}

// The same where the progress window is the program's last one, as in the copy at exit: as it closes, the program
// quits its event loops, and the backup is stopped rather than waited for.
TEST_F(ArchiwStopTest, PrzerwijInTheProgramsLastWindowEndsTheBackupAtOnce)
{
    VH_FIREBIRD_SERVER_DATABASE(gate, QString());
    ASSERT_TRUE(QApplication::quitOnLastWindowClosed());
    StopsAtOnce(
        [this](QPushButton* przerwij) {
            PresetAnswers << TKomButtonType::kTak;
            przerwij->click();
        },
        true);
}

// A server that cannot be reached is tried once: the copy is not made, told with the server's error, and the
// backup does not wait for the server again.
TEST_F(ArchiwTest, AServerThatCannotBeReachedIsTriedOnce)
{
    // A port bound and not listening: a connection to it is refused.
    const int closed = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const TFinally closeIt([closed] { ::close(closed); });
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(closed, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(closed, reinterpret_cast<sockaddr*>(&address), &length), 0);
    vhtest::TcpRelay relay(ntohs(address.sin_port));
    ASSERT_NE(relay.Port(), 0);
    TLokalizacjaBazyFile location(P("baza.set"));
    location.SetRemoteSerwer(true);
    location.SetSerwerName(QStringLiteral("127.0.0.1/%1").arg(relay.Port()));
    location.SetProtocolName(npTCP);
    location.SetDatabaseDir(P("baza"));
    location.SetDatabaseFileExt(QStringLiteral(".fdb"));
    location.Save();
    vhtest::TempDir tmp;
    const vhtest::TEnvGuard tmpdir("TMPDIR", QFile::encodeName(tmp.Path()));
    EXPECT_FALSE(RunOn(Params(0, 0), QDate(2024, 6, 3), true));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Kopia danych nie została wykonana. Poprzednie kopie pozostały "
                                                      "bez zmian.^")))
        << Messages[0].toStdString();
    EXPECT_EQ(relay.Accepted(), 1);
}

// A work folder without room for the backups: the copy is not made, and the message says why in Polish first.
TEST_F(ArchiwTest, AFullWorkFolderIsToldFirst)
{
    arctest::TSmallFileSystem temp(P("temp"), "64k");
    if (!temp.Mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    // Another program's file takes the room, out of the copy's reach.
    arctest::WriteFile(P("temp/inne/plik"), QByteArray());
    {
        QFile filler(P("temp/inne/plik"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(4096, 'x')) == 4096) {
        }
    }
    EXPECT_FALSE(RunOn(Params(0, 0), QDate(2024, 6, 3)));
    ASSERT_EQ(Messages.size(), 1);
    const QString head = QStringLiteral("Kopia danych nie została wykonana: nie udało się wykonać kopii bazy \"SYSTEMVH\". "
                                        "Poprzednie kopie pozostały bez zmian.^");
    ASSERT_TRUE(Messages[0].startsWith(head)) << Messages[0].toStdString();
    const QString cause = Messages[0].mid(head.size());
    EXPECT_TRUE(cause.contains(QStringLiteral("brak miejsca na dysku"), Qt::CaseInsensitive)) << cause.toStdString();
    EXPECT_TRUE(cause.contains(P("temp/"))) << cause.toStdString();
    EXPECT_FALSE(cause.contains(QStringLiteral("No space left"), Qt::CaseInsensitive)) << cause.toStdString();
    EXPECT_TRUE(QDir(P("temp")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(P("kopie1/2024_06_03")) && !QDir(P("kopie1/2024_06_03")).isEmpty());
}

// A copy folder with room for the archive but not for its descriptor: the cause in Polish first, the folder named.
TEST_F(ArchiwTest, ADescriptorWithoutRoomIsToldFirst)
{
    arctest::TSmallFileSystem disk(P("kopie1"), "4m");
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    TArchiwParams params = Params(0, 0);
    params.ArchiwKat[1].clear();
    ASSERT_TRUE(RunOn(params, QDate(2024, 1, 1))) << Messages.join(u'\n').toStdString();
    const int64_t size = QFileInfo(P("kopie1/2024_01_01/FIRMA.VHP")).size();
    ASSERT_GT(size, 0);
    disk.FillLeaving((size + 4095) / 4096 * 4096);
    Messages.clear();
    EXPECT_FALSE(RunOn(params, QDate(2024, 1, 2)));
    ASSERT_FALSE(Messages.isEmpty());
    const QString& message = Messages.last();
    EXPECT_TRUE(message.contains(QStringLiteral("brak miejsca na dysku"), Qt::CaseInsensitive)) << message.toStdString();
    EXPECT_TRUE(message.contains(P("kopie1/"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("No space left"), Qt::CaseInsensitive)) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("quota"), Qt::CaseInsensitive)) << message.toStdString();
}

TEST_F(ArchiwTest, ZipPacksTheCopyWhenConfigured)
{
    TArchiwParams params = Params(0, 0);
    params.RodzajArchiwizacja = Global::raInny;
    params.InnyPakerExePath = QStringLiteral("/usr/bin/zip");
    params.InnyPakerExt = QStringLiteral("zip");
    params.InnyPakerParams = QStringLiteral("-q @PLIKARCHIWUM @PLIKZRODLO");
    RunOn(params, QDate(2024, 5, 6));
    ASSERT_TRUE(QFileInfo::exists(P("kopie1/2024_05_06/FIRMA.zip"))) << Messages.join(u'\n').toStdString();
    const TWlasKopii wlas = WlasKopii::Czytaj(P("kopie1/2024_05_06/FIRMA.ini"));
    EXPECT_EQ(wlas.ArchiveExt, QStringLiteral("zip"));
    EXPECT_EQ(wlas.IloscDyskietek, 1);
    EXPECT_TRUE(QFileInfo::exists(P("kopie2/2024_05_06/FIRMA.zip")));
}

} // namespace

namespace {

// The copy of a test's child process: the databases and copy folders of the folder in VH_KOPIA_PRACA, its own work
// folder, and the packer VH_KOPIA_PAKER, which the test ends.
TEST(ArchiwPomocnik, DISABLED_KopiaDzieckaTestu)
{
    const QDir work(qEnvironmentVariable("VH_KOPIA_PRACA"));
    TMessageRedirect redirect;
    redirect.Active = true;
    MessageRedirect = &redirect;
    TArchiwParams params;
    params.Firma = QStringLiteral("FIRMA");
    params.Archiwizowac = true;
    params.ArchiwKat[0] = work.filePath(QStringLiteral("kopie1"));
    params.KatalogBazy = work.filePath(QStringLiteral("baza"));
    params.RodzajArchiwizacja = Global::raInny;
    params.InnyPakerExePath = qEnvironmentVariable("VH_KOPIA_PAKER");
    params.InnyPakerExt = QStringLiteral("zip");
    params.InnyPakerParams = QStringLiteral("@PLIKARCHIWUM @PLIKZRODLO");
    TArchiw archiw(params);
    archiw.LocationFile = work.filePath(QStringLiteral("baza.set"));
    archiw.TempDir = work.filePath(QStringLiteral("temp_dziecka"));
    Archiwizuj(archiw);
    MessageRedirect = nullptr;
}

// The staging folders of the copy folder, where a copy makes its new copy whole.
QStringList Staging(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".kopia_*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A copy killed while it packs leaves its staging folder with a partial archive: the next copy into that folder
// removes it; while that copy still runs, another copy leaves its work alone.
TEST_F(ArchiwTest, TheNextCopyRemovesWhatAKilledCopyLeft)
{
    const QByteArray ready = QFile::encodeName(P("gotowe"));
    ASSERT_EQ(::mkfifo(ready.constData(), 0600), 0);
    const QString packer = Packer(QStringLiteral("zawieszony.sh"), "echo czesc > \"$1\"\necho $$ > '" + ready + "'\nexec sleep 600");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VH_KOPIA_PRACA"), work.Path());
    env.insert(QStringLiteral("VH_KOPIA_PAKER"), packer);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=ArchiwPomocnik.*")});
    ASSERT_TRUE(child.waitForStarted());
    // The packer says it runs, with its process number.
    const int fd = ::open(ready.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    QByteArray said;
    pollfd poll{fd, POLLIN, 0};
    while (!said.contains('\n') && ::poll(&poll, 1, 120000) > 0) {
        char buffer[64];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            said.append(buffer, n);
        else if (n == 0 && child.state() == QProcess::NotRunning)
            break;
    }
    ::close(fd);
    const pid_t sleeping = pid_t(said.trimmed().toInt());
    ASSERT_GT(sleeping, 0) << child.readAllStandardError().toStdString();
    const QStringList running = Staging(P("kopie1"));
    ASSERT_EQ(running.size(), 1);

    EXPECT_TRUE(RunOn(Params(0, 0), QDate(2024, 7, 1))) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(Staging(P("kopie1")), running);

    child.kill();
    child.waitForFinished();
    ::kill(sleeping, SIGKILL);
    EXPECT_TRUE(RunOn(Params(0, 0), QDate(2024, 7, 2))) << Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Staging(P("kopie1")).isEmpty()) << Staging(P("kopie1")).join(u' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(P("kopie1/2024_07_02/FIRMA.VHP")));
}

} // namespace
