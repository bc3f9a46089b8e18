/*
 * Writes statement log entries into a temporary Firebird register and reads them back as text. The
 * fixture points the global database and the register hook at its own objects; TRejOperZest then
 * writes a start and an end line, and Rejestr() reads them through a second attachment, which sees
 * committed entries only. The later tests create the statement window, which owns such a log, asks
 * for the right to open and handles its settings file. Much of this hangs on process-wide
 * variables, so each one changed has to be put back.
 */
#include "windows/statements/RE_FORMAZESTAWIENIE.h"
#include "windows/statements/RejOperZest.h"

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "platform/rtl/Exception.h"
#include "system/register/RejestrOper.h"
#include "system/tests/SystemTestSupport.h"
#include "windows/edit/RegisterHooks.h"
#include "windows/tests/GlowneOknoTestowe.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The register with room for the longest entry.
QString Schema()
{
    // Every "1000" in the table's definition is replaced, not just the text column's length. 4000
    // leaves room for the 2048 characters an entry may have.
    return QString(systest::RejestrOperDdl()).replace(QStringLiteral("1000"), QStringLiteral("4000"))
           + QStringLiteral("GRANT ALL ON REJESTROPER TO PUBLIC;\nGRANT EXECUTE ON PROCEDURE REJESTROPER_ADD TO PUBLIC;\n"
                            "GRANT ALL ON REJESTROPER TO PROCEDURE REJESTROPER_ADD;\n"
                            "GRANT USAGE ON GENERATOR GEN_REJESTROPER TO PUBLIC;\n");
}

class StatementLogTest : public ::testing::Test {
protected:
    // The members are declared in the order file, connection, register and destroyed in reverse,
    // so the database file outlives whatever uses it.
    StatementLogTest() : FFile(Schema())
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        GlobalFirmaDatabase = &FDb;
        FRejestr.SetDatabase(&FDb);
        FRejestr.SetId_Uzytkownik(7);
        // Only the fixture's database has a register; for another one the hook answers null. It
        // captures this, so it must not outlive the fixture.
        EditRegister::RejestrDlaBazy = [this](const TFbDatabase* db) { return db == &FDb ? &FRejestr : nullptr; };
    }
    // This body runs while the members still exist, so the globals let go of them in time. The
    // rights handler is cleared here too, because the test that sets it captures a local list.
    ~StatementLogTest() override
    {
        EditRegister::RejestrDlaBazy = nullptr;
        JestPrawoDoAkcjiOknaHandler = nullptr;
        GlobalFirmaDatabase = nullptr;
    }

    // The register's lines "place/record/text", read through an attachment of their own.
    QStringList Rejestr()
    {
        TvhDatabase db;
        vhdbtest::ConnectEmbedded(db, FFile);
        TvhTransaction reader;
        reader.SetDefaultDatabase(&db);
        // LIST joins the lines into one string, and the ordered subquery puts them in the order of
        // writing. A "|" inside an entry would split it in two.
        const QString all = reader
                                .PodajzQuery(QStringLiteral("LIST(ID_REJESTROPER_ZRODLO || '/' || ID_GDZIE || '/' || "
                                                            "COROBIONO, '|')"),
                                             QStringLiteral("(SELECT * FROM REJESTROPER ORDER BY ID_REJESTROPER)"),
                                             QStringLiteral("1=1"))
                                .AsString();
        // Splitting an empty string would give a list with one empty line, so an empty register is
        // answered separately.
        return all.isEmpty() ? QStringList() : all.split(u'|');
    }

    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TRejestrOper FRejestr;
};

// The kind passed to StartZest decides the place code, not the one given to the constructor, which
// is roztGM throughout. For roztInne the lines are "353/393/Start: Obroty" and "353/393/Koniec:
// ok". After EndZest the log is no longer started, so freeing it adds no further line.
TEST_F(StatementLogTest, EachKindWritesItsPlaceCode)
{
    const QList<std::pair<TRejOperZestTyp, int>> kinds = {{roztInne, 353}, {roztGM, 348}, {roztFK, 349},
                                                          {roztRR, 350},   {roztST, 351}, {roztWP, 352}};
    QStringList expected;
    for (const auto& [kind, code] : kinds) {
        TRejOperZest log(roztGM);
        log.StartZest(kind, 40 + code, QStringLiteral("Obroty"));
        log.EndZest(QStringLiteral("ok"));
        EXPECT_FALSE(log.IsStarted());
        expected << QStringLiteral("%1/%2/Start: Obroty").arg(code).arg(40 + code)
                 << QStringLiteral("%1/%2/Koniec: ok").arg(code).arg(40 + code);
    }
    EXPECT_EQ(Rejestr(), expected);
}

TEST_F(StatementLogTest, ALongDescriptionIsCutTo2048CharactersWithItsPrefix)
{
    TRejOperZest log(roztFK);
    log.StartZest(roztFK, 9, QString(3000, u'x'));
    const QStringList lines = Rejestr();
    ASSERT_EQ(lines.size(), 1);
    // The limit counts the prefix: "Start: " has 7 characters, so 2041 of the 3000 remain. The log
    // is still open here, which is why there is no end line yet.
    EXPECT_EQ(lines[0], QStringLiteral("349/9/Start: ") + QString(2048 - 7, u'x'));
}

// The inner block frees both logs before the register is read. The idle one, never started, leaves
// no trace.
TEST_F(StatementLogTest, FreeingAStartedLogWritesAnEmptyEnd)
{
    {
        TRejOperZest started(roztGM);
        started.StartZest(roztST, 5, QStringLiteral("a"));
        TRejOperZest idle(roztGM);
    }
    EXPECT_EQ(Rejestr(), (QStringList{QStringLiteral("351/5/Start: a"), QStringLiteral("351/5/Koniec: ")}));
}

TEST_F(StatementLogTest, MultiOpisSkipsEmptyTexts)
{
    EXPECT_EQ(TRejOperZest::MakeMultiOpis({QStringLiteral("od 2026-01"), QString(), QStringLiteral("do 2026-02")}),
              QStringLiteral("od 2026-01;do 2026-02"));
    EXPECT_EQ(TRejOperZest::MakeMultiOpis({}), QString());
}

TEST_F(StatementLogTest, AStatementWindowWithoutTheRightIsNotCreated)
{
    QList<int> asked;
    JestPrawoDoAkcjiOknaHandler = [&](int32_t window, int32_t action, bool showNoAccess) {
        // The flag is stored as a number, so the true shown below is 1. One set of three values
        // means the right was asked for once.
        asked << window << action << showNoAccess;
        return false;
    };
    EXPECT_THROW(TfRE_formaZestawienie(nullptr, 71230), EAbort);
    EXPECT_EQ(asked, (QList<int>{71230, 0, 1}));
}

// No rights handler is set here, and the window opens. The inner block frees it before the
// register is read, and that writes the end line with an empty text.
TEST_F(StatementLogTest, AStatementWindowLogsAsGmAndClosesTheLogWhenFreed)
{
    {
        TfRE_formaZestawienie window(nullptr, 71230);
        EXPECT_EQ(window.BBzapisz->text(), QStringLiteral("&Ok"));
        EXPECT_EQ(window.RejOperZest->RejOperZestTyp(), roztGM);
        EXPECT_EQ(window.PropSaver()->WindowID(), 71230);
        window.RejOperZest->StartZest(window.RejOperZest->RejOperZestTyp(), window.GetWindowId(), QStringLiteral("Z"));
    }
    EXPECT_EQ(Rejestr(), (QStringList{QStringLiteral("348/71230/Start: Z"), QStringLiteral("348/71230/Koniec: ")}));
}

TEST_F(StatementLogTest, TheMainWindowDoesNotPaintWhileTheSettingsAreRead)
{
    wintest::TGlowneOkno main;
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("U0000003")));
    // The path has to match the values set below: user 3 as seven digits after "U", and window
    // 71232 as eight digits before "set". The lone brace makes the file unreadable as settings.
    QFile broken(folder.filePath(QStringLiteral("U0000003/00071232set")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{");
    broken.close();
    const int32_t savedUser = zg_UstawieniaUserId;
    const QString savedFolder = zg_UstawieniaKatalog;
    zg_UstawieniaUserId = 3;
    zg_UstawieniaKatalog = folder.path();
    // The read error's question is asked while the settings are read: the main window's painting then.
    QList<bool> painting;
    TMessageRedirect redirect;
    redirect.Active = true;
    // The receiver is called from inside the window's constructor, so it catches the state of the
    // main window at that moment.
    redirect.TextReceiver = [&](const QString&) { painting << main.updatesEnabled(); };
    TMessageRedirect* savedRedirect = MessageRedirect;
    MessageRedirect = &redirect;
    {
        TfRE_formaZestawienie window(nullptr, 71232);
    }
    MessageRedirect = savedRedirect;
    zg_UstawieniaUserId = savedUser;
    zg_UstawieniaKatalog = savedFolder;
    // Exactly one entry is expected, so the test also fails if the question was never asked.
    EXPECT_EQ(painting, QList<bool>{false});
    EXPECT_TRUE(main.updatesEnabled());
}

TEST_F(StatementLogTest, ASettingsFileThatCannotBeWrittenIsReported)
{
    wintest::TMessages messages;
    TfRE_formaZestawienie window(nullptr, 71231);
    window.SetUserId(3);
    // Nobody can create a folder under /proc, not even root, so the write fails whoever runs the
    // test.
    window.SetStoreDirectory(QStringLiteral("/proc/no-such-folder"));
    window.OdczytajOkno();
    // The switch is static and applies to every window, so it is turned back on right after the
    // click.
    TpropSaver::SetUseCache(false);
    window.BBzapiszClick(nullptr);
    TpropSaver::SetUseCache(true);
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Błąd zapisu ustawień okna"))) << messages.Texts.join(u'\n').toStdString();
}

} // namespace
