/*
 * Checks how the report engine's entry points are bound when its library is loaded, and how script
 * function names are resolved to routines. A load test opens a library scope on some folder,
 * checks the resulting state, and has ExpectStubs run the StubCalls list and compare the messages
 * each call shows. State and procedure variables belong to the whole process, so each load has to
 * be undone before the next test begins. The resolver tests register routines and look them up
 * both directly and through the number that carries their address.
 */
#include "report-server/engine/RBMgr.h"
#include "report-server/engine/RBMgrFunctions.h"
#include "report-server/tests/RBMgrTestSupport.h"
#include "report-server/tests/ReportServerTestSupport.h"
#include "testing/TempDir.h"

#include <QFile>
#include <QLibrary>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString MissingLibrary =
    QStringLiteral("Błąd ładowania zewnętrznej biblioteki do obsługi raportów i formularzy (libvhRBcore.so)!");

// Whether a shared object of that path is mapped into this process.
bool Mapped(const QString& path)
{
    // Linux lists the files mapped into the process here by path. The check is a plain substring
    // search, and a list that cannot be opened counts as not mapped.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && QString::fromUtf8(maps.readAll()).contains(path);
}

// Every procedure variable called once, with the messages each call shows.
struct TStubCall {
    const char* Export;
    std::function<void()> Call;
    int Messages;
};

// The lambdas read the procedure variables when they run, not when the list is built, so the list
// exercises whatever is bound at that moment. Eight calls expect one message and four expect none.
std::vector<TStubCall> StubCalls()
{
    return {
        {"vhDefineProc", [] { RBMgr::vhDefineProc(&RBMgr::ScriptFunctionResolver); }, 1},
        {"CreateVhReport", [] { EXPECT_EQ(RBMgr::CreateVhReport(nullptr), nullptr); }, 1},
        {"CreateDBPipeline", [] { EXPECT_EQ(RBMgr::CreateDBPipeline(nullptr), nullptr); }, 1},
        {"CreateDesigner", [] { EXPECT_EQ(RBMgr::CreateDesigner(nullptr), nullptr); }, 1},
        {"CreateAutosearchGroups", [] { EXPECT_EQ(RBMgr::CreateAutosearchGroups(nullptr), nullptr); }, 1},
        {"SetSearchExpressionRF", [] { RBMgr::SetSearchExpressionRF(nullptr, QStringLiteral("X = 1")); }, 1},
        {"GetSearchExpressionRF",
         [] {
             QString expression = QStringLiteral("bez zmian");
             RBMgr::GetSearchExpressionRF(nullptr, expression);
         },
         1},
        {"RB_FIX_Redirect", [] { RBMgr::RB_FIX_Redirect(); }, 0},
        {"RB_FIX_UndoRedirect", [] { RBMgr::RB_FIX_UndoRedirect(); }, 0},
        {"RB_GoServerMode", [] { RBMgr::RB_GoServerMode([](const QString&) { FAIL() << "handler kept"; }); }, 0},
        {"RB_GoSerwerRaportowMode", [] { RBMgr::RB_GoSerwerRaportowMode(); }, 0},
        {"RunAutoMemoDlg",
         [] {
             // The text starts non-empty, so the check below shows that the substitute clears it.
             QString out = QStringLiteral("stary tekst");
             EXPECT_FALSE(RBMgr::RunAutoMemoDlg(nullptr, nullptr, QStringLiteral("[UWAGI]\nx"), false, out));
             EXPECT_TRUE(out.isEmpty());
         },
         1},
    };
}

// The collector must be empty on entry, or older messages would be counted against the first call.
// Take empties it after each call, so one call's messages never reach the next comparison.
void ExpectStubs(rbtest::TShownMessages& shown)
{
    for (const TStubCall& call : StubCalls()) {
        SCOPED_TRACE(call.Export);
        call.Call();
        // This constructor repeats the text Messages times; with 0 it gives an empty list, so a
        // silent call must show nothing.
        EXPECT_EQ(shown.Take(), QStringList(call.Messages, MissingLibrary));
    }
}

TEST(RBMgrLoadTest, RealLibraryBindsEveryExportAndTakesTheResolver)
{
    rbtest::TShownMessages shown;
    // Declared after the collector, so messages of both loading and unloading fall within the
    // collector's life.
    const RBMgr::TLibraryScope scope(rbtest::EngineFolder());
    EXPECT_EQ(RBMgr::State(), RBMgr::TRBLibraryState::Bound);
    EXPECT_TRUE(shown.Take().isEmpty());

    const auto pipeline = TvhIntf<iTppDBPipeline>::Attach(RBMgr::CreateDBPipeline(nullptr));
    EXPECT_TRUE(pipeline);
    const auto report = TvhIntf<iTvhReport>::Attach(RBMgr::CreateVhReport(nullptr));
    ASSERT_TRUE(report);
    void* asReport = nullptr;
    EXPECT_TRUE(report->QueryInterface(IID_iTvhReport, &asReport));
    // Gives back the reference that QueryInterface adds by the COM convention; the wrapper's own
    // reference keeps the report alive for the next call.
    report->Release();
    QString out = QStringLiteral("x");
    EXPECT_TRUE(RBMgr::RunAutoMemoDlg(nullptr, report.Get(), QString(), false, out));

    TvhIntf<iTvhAutosearchGroups> groups;
    RBMgr::GetAutoSearchGroups(nullptr, groups);
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->GroupCount(), 0);
    EXPECT_TRUE(shown.Take().isEmpty());
}

TEST(RBMgrLoadTest, MissingLibraryBindsTheSubstitutesSilently)
{
    rbtest::TShownMessages shown;
    // A folder without the library: loading shows no message, and the user is told only when a
    // procedure is called.
    const vhtest::TempDir empty;
    const RBMgr::TLibraryScope scope(empty.Path());
    EXPECT_EQ(RBMgr::State(), RBMgr::TRBLibraryState::Stubbed);
    EXPECT_TRUE(shown.Take().isEmpty());
    ExpectStubs(shown);

    TvhIntf<iTvhAutosearchGroups> groups;
    RBMgr::GetAutoSearchGroups(nullptr, groups);
    EXPECT_FALSE(groups);
    EXPECT_EQ(shown.Take(), QStringList{MissingLibrary});
}

TEST(RBMgrLoadTest, OneMissingExportStubsAllTwelveAndKeepsTheLibraryLoaded)
{
    rbtest::TShownMessages shown;
    const QString path = rbtest::MissingExportFolder() + QStringLiteral("/libvhRBcore.so");
    // A library file that does not exist would also end in the Stubbed state, so its presence is
    // checked first.
    ASSERT_TRUE(QFile::exists(path));
    const RBMgr::TLibraryScope scope(rbtest::MissingExportFolder());
    EXPECT_EQ(RBMgr::State(), RBMgr::TRBLibraryState::Stubbed);
    EXPECT_TRUE(shown.Take().isEmpty());
    EXPECT_TRUE(Mapped(path));

    ExpectStubs(shown);
    // Neither "vhDefineProc" at load nor any of the eleven exports found was called.
    QLibrary library(path);
    // Opening the same path again yields the instance already mapped, so this counter is the one
    // that engine calls would have raised.
    const auto calls = reinterpret_cast<int (*)()>(library.resolve("vhRBTestCalls"));
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(calls(), 0);
    EXPECT_TRUE(Mapped(path));
}

TEST(RBMgrLoadTest, UnloadLeavesTheSubstitutes)
{
    rbtest::TShownMessages shown;
    // Holds only if the tests that ran before in this process have undone their loads.
    EXPECT_EQ(RBMgr::State(), RBMgr::TRBLibraryState::NotLoaded);
    RBMgr::Load(rbtest::EngineFolder());
    ASSERT_EQ(RBMgr::State(), RBMgr::TRBLibraryState::Bound);
    RBMgr::Unload();
    EXPECT_EQ(RBMgr::State(), RBMgr::TRBLibraryState::NotLoaded);
    ExpectStubs(shown);
}

bool Answer42(const QVariantList&, QVariant& result, QString&)
{
    result = 42;
    return true;
}

bool Answer7(const QVariantList&, QVariant& result, QString&)
{
    result = 7;
    return true;
}

TEST(RBMgrResolverTest, MatchesKeysIgnoringTheCaseOfAsciiLettersOnly)
{
    // The two spellings differ in Polish letters, so they are separate keys. "Xyz" and "XYZ"
    // differ in ASCII letters only, so they are one key and the first registration stays: looking
    // up "XYZ" gives Answer42.
    RBMgr::RegisterScriptFunction(QStringLiteral("Zażółć"), &Answer42);
    RBMgr::RegisterScriptFunction(QStringLiteral("ZAŻÓŁĆ"), &Answer7);
    RBMgr::RegisterScriptFunction(QStringLiteral("Xyz"), &Answer42);
    RBMgr::RegisterScriptFunction(QStringLiteral("XYZ"), &Answer7);
    const struct {
        const char16_t* Name;
        TvhScriptFunction Routine;
    } cases[] = {
        {u"Xyz", &Answer42},      {u"xyz", &Answer42},    {u"XYZ", &Answer42}, {u"gxyz", nullptr},
        {u"zAżółć", &Answer42},   {u"ZAŻÓŁĆ", &Answer7},  {u"", nullptr},      {u"Xyz ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Name).toStdString());
        EXPECT_EQ(RBMgr::FindScriptFunction(QString::fromUtf16(c.Name)), c.Routine);
        // The answer is an unsigned 64-bit number even when nothing matches; it is then 0, as it
        // is for a null name.
        const QVariant address = RBMgr::ScriptFunctionResolver(c.Name);
        EXPECT_EQ(address.typeId(), QMetaType::ULongLong);
        EXPECT_EQ(address.toULongLong(), qulonglong(reinterpret_cast<quintptr>(c.Routine)));
    }
    EXPECT_EQ(RBMgr::ScriptFunctionResolver(nullptr).toULongLong(), 0u);
}

TEST(RBMgrResolverTest, TheRoutineAtTheAnsweredAddressRuns)
{
    const QVariant address = RBMgr::ScriptFunctionResolver(u"g_druKDOpliktekstowy");
    ASSERT_NE(address.toULongLong(), 0u);
    const auto routine = reinterpret_cast<TvhScriptFunction>(quintptr(address.toULongLong()));
    QVariant result;
    QString error;
    ASSERT_TRUE(routine({}, result, error));
    EXPECT_EQ(result.typeId(), QMetaType::Bool);
}

} // namespace
