/*
 * Checks the table of script functions without a database: its keys and their order, the answers
 * of the routines, their defaults when a program object is absent, and their errors. Calls go
 * through the resolver as a script's would, with Value adding a success check on top of Call.
 * Several tests replace global objects, hooks or handlers and put them back or clear them before
 * ending, because later tests in the same process rely on the defaults. The date presets are
 * tested directly on fixed days, so the current date does not matter.
 */
#include "report-server/engine/RBMgrFunctions.h"
#include "report-server/engine/ScriptFunctions.h"
#include "foundation/system/NazProg.h"
#include "report-server/engine/ScriptFunctionsBiblRF.h"

#include "database/uDatabaseConnect.h"
#include "database/vhGlobals.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "report-server/engine/DM_FormularzCustom.h"
#include "report-server/engine/ScriptDialogHooks.h"
#include "report-server/procedures/uProcDefRB.h"
#include "report-server/tests/RBMgrTestSupport.h"

#include "platform/rtl/Exception.h"

#include <QDate>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Ok is the routine's own return value. Result can hold a value from before the call, so it proves
// an answer only if the routine wrote it.
struct TCall {
    bool Ok = false;
    QVariant Result;
    QString Error;
};

// Returns null for an unknown name, because a variant without a number converts to 0.
TvhScriptFunction Resolve(const QString& name)
{
    const QVariant address = RBMgr::ScriptFunctionResolver(reinterpret_cast<const char16_t*>(name.utf16()));
    return reinterpret_cast<TvhScriptFunction>(static_cast<quintptr>(address.toULongLong()));
}

// What the engine does with a script's call: resolve by name, then call the routine.
TCall Call(const QString& name, const QVariantList& args = {}, const QVariant& before = QVariant())
{
    const TvhScriptFunction routine = Resolve(name);
    if (!routine) {
        // ADD_FAILURE records the failure but does not stop the test, so a default TCall with Ok
        // false goes back to the caller.
        ADD_FAILURE() << "no routine for " << name.toStdString();
        return {};
    }
    TCall call;
    // The earlier value goes in first, so a test can tell a routine that leaves the result alone
    // from one that clears it.
    call.Result = before;
    call.Ok = routine(args, call.Result, call.Error);
    return call;
}

// The check is not fatal: after a failed call the test goes on with whatever Result holds, and the
// trace carries the routine's error text.
QVariant Value(const QString& name, const QVariantList& args = {})
{
    const TCall call = Call(name, args);
    EXPECT_TRUE(call.Ok) << name.toStdString() << ": " << call.Error.toStdString();
    return call.Result;
}

// Position matters here as well as presence: a key that is added, removed or moved in the table
// needs the same change in this list.
TEST(ScriptFunctionsTableTest, HoldsTheKeysInTheirFixedOrder)
{
    const QStringList keys{
        "G_ExecuteTableNameProc", "G_AddProcDefRB", "G_WhereProcDefRB", "G_DrukDoPlikTekstowy", "SearchExpression_RUN",
        "Inf", "BladOk", "KonfOXU.GmWydrDefTxtSeparator", "zg_UserId", "zg_NazProg.JestDysData",
        "zg_NazProg.DaneDystrybutora(DANEDYSTRYB_NAZWA_PROGRAMU)", "GetFileVersionInfoParam(fvFileVersion)",
        "GetZnakSterujacy", "GetNazwaPola", "Konfig_AktUserName", "convertToString",
        "zg_InterfaceProp.KolorEditInActiv", "zg_InterfaceProp.KolorEditActiv", "ShowKlepsydra", "HideKlepsydra",
        "GetDateRF", "KodujDekodujRF", "PodajTekstAsk", "Slownie", "SlownieAng", "StrStToCurr", "convertToAnsiString",
        "Miesiac", "SlowoDni", "DzienTygodniaSkrot", "DzienTygodnia", "Zastap", "ZastapF", "vhAnsiCompareStr",
        "vhAnsiCompareTxt", "ZAOK", "Txt", "GetKodNpKontaBankowego", "KontoJestPrawidlowe",
        "GetKontoNpKoduStalegoINrKontrah", "AdresUlica", "AdresPoczta", "AdresPelny", "GetRomanMonthName",
        "IloscCzasToStr", "ZaokGora", "ZaokDol", "zg_UTF8ConnectionManager.UseDatabaseForRB",
        "zg_UTF8ConnectionManager.Connect", "zg_UTF8ConnectionManager.Database", "GetIloscPol", "StrToInt0",
        "TGetIDNumer_CreateSelect", "TGetIDNumer_Create", "PodajAliasZdefinicji",
        "zg_UTF8ConnectionManager.UseDatabaseForRB_set", "zg_UTF8ConnectionManager.CanForceDisconnect_set",
        "zg_SystemTransBrowse_PodajZQuery"};
    const auto table = ScriptFunctions::ProgramFunctions();
    // Must stop the test on a mismatch, since the loop indexes the table by the length of keys.
    ASSERT_EQ(qsizetype(table.size()), keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].toStdString());
        EXPECT_EQ(QString::fromUtf16(table[i].Key), keys[i]);
        // Comparing with the entry's own routine also catches two keys that differ only in case
        // but lead to different routines.
        EXPECT_EQ(Resolve(keys[i]), table[i].Routine);
        EXPECT_EQ(Resolve(keys[i].toLower()), table[i].Routine);
    }
}

TEST(ScriptFunctionsTableTest, NamesMatchInAnyCaseOfTheirLetters)
{
    EXPECT_EQ(Resolve("INF"), Resolve("Inf"));
    EXPECT_EQ(Resolve("inf"), Resolve("Inf"));
    // Without this check the two equalities above would also hold if no spelling resolved at all.
    EXPECT_NE(Resolve("Inf"), nullptr);
    // A name that merely contains a key must not match it.
    EXPECT_EQ(Resolve("ginf"), nullptr);
    EXPECT_EQ(Value("zaok", {2.345, 2}), 2.35);
}

TEST(ScriptFunctionsTableTest, ToolboxRoutinesAnswerUnderTheirNames)
{
    // Positions count from 1, so field 2 of "a;b;c" is "b", with ";" as the separator unless a
    // third argument gives another. Zastap takes the old text, the new text and then the subject.
    // Txt with "P" pads on the left, "abc" to "00abc", and with "L" on the right. Weekdays start
    // at Sunday: 4 is środa and 7 is "So". IloscCzasToStr takes days, so 1.5 gives 36 hours. ZAOK
    // rounds halves away from zero, as -2.345 to -2.35 shows.
    const struct {
        const char* Name;
        QVariantList Args;
        QVariant Expected;
    } cases[] = {
        {"GetNazwaPola", {"a;b;c", 2}, "b"},
        {"GetNazwaPola", {"x|y", 2, "|"}, "y"},
        {"GetIloscPol", {"a;b;c"}, 3},
        {"Zastap", {"a", "o", "banana"}, "bonono"},
        {"ZastapF", {"na", "", "banana"}, "ba"},
        {"Txt", {"abc", 5, "P", "0"}, "00abc"},
        {"Txt", {"abc", 5, "L", "."}, "abc.."},
        {"ZAOK", {2.345, 2}, 2.35},
        {"ZAOK", {-2.345, 2}, -2.35},
        {"ZaokGora", {2.341, 2}, 2.35},
        {"ZaokDol", {2.349, 2}, 2.34},
        {"StrStToCurr", {QString::fromUtf8("1\u00a0234,56")}, 1234.56},
        {"StrToInt0", {"42"}, 42},
        {"StrToInt0", {"abc"}, 0},
        {"Slownie", {"1234.56", true, false, "", ""},
         QString::fromUtf8("jeden tysiąc dwieście trzydzieści cztery złote, pięćdziesiąt sześć groszy")},
        {"Slownie", {22, true, false, "", ""}, QString::fromUtf8("dwadzieścia dwa złote, zero groszy")},
        {"SlownieAng", {7.7, false, false, "", "", true}, "seven and seventy "},
        {"Miesiac", {1}, QString::fromUtf8("styczeń")},
        {"GetRomanMonthName", {8}, "VIII"},
        {"DzienTygodnia", {4}, QString::fromUtf8("środa")},
        {"DzienTygodniaSkrot", {7}, "So"},
        {"SlowoDni", {1, false}, QString::fromUtf8("dzień")},
        {"IloscCzasToStr", {1.5, true, false}, "36:00:00"},
        {"vhAnsiCompareStr", {"a", "b", true}, -1},
        {"vhAnsiCompareTxt", {"abc", "ABC", true}, 0},
        {"AdresPoczta", {"30-001", QString::fromUtf8("Kraków")}, QString::fromUtf8("30-001 Kraków")},
        {"convertToAnsiString", {QString::fromUtf8("żółw")}, QByteArray("\xBF\xF3\xB3w")},
        {"convertToString", {QByteArray("\xBF\xF3\xB3w")}, QString::fromUtf8("żółw")},
        {"GetZnakSterujacy", {0}, "<10CPI>"},
        {"GetZnakSterujacy", {6}, "</B>"},
        {"GetZnakSterujacy", {9}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Value(c.Name, c.Args), c.Expected);
    }
}

TEST(ScriptFunctionsTableTest, DistributorFunctionsAskTheProgramsHolder)
{
    // Echoes the number it is asked for, so "linia 8" below proves which line the routine
    // requests.
    struct TNazProgStandIn : INazProg {
        bool JestDysData() override { return true; }
        QString DaneDystrybutora(int32_t nr) override { return QStringLiteral("linia %1").arg(nr); }
        void LoadBitmapNazProg(QImage&, const QString&) override {}
    } holder;
    zg_NazProg = &holder;
    EXPECT_EQ(Value("zg_NazProg.JestDysData"), true);
    EXPECT_EQ(Value("zg_NazProg.DaneDystrybutora(DANEDYSTRYB_NAZWA_PROGRAMU)"), "linia 8");
    // The holder lives on this test's stack, so the global must not keep its address. The next
    // test also expects no holder.
    zg_NazProg = nullptr;
}

TEST(ScriptFunctionsTableTest, ObjectsAbsentFromTheReportServerGiveTheirDefaults)
{
    // These defaults are real values, not errors: each call succeeds. The user name is a single
    // space, not an empty text.
    EXPECT_EQ(Value("KonfOXU.GmWydrDefTxtSeparator"), ":");
    EXPECT_EQ(Value("Konfig_AktUserName"), " ");
    EXPECT_EQ(Value("zg_UserId"), 0);
    EXPECT_EQ(Value("zg_NazProg.JestDysData"), false);
    EXPECT_EQ(Value("zg_NazProg.DaneDystrybutora(DANEDYSTRYB_NAZWA_PROGRAMU)"), "");
    EXPECT_EQ(Value("zg_SystemTransBrowse_PodajZQuery", {"1", "RDB$DATABASE", ""}), "");
    // Nobody answers in the report server: the text comes back as given.
    EXPECT_EQ(Value("PodajTekstAsk", {"Podaj numer", "FV/1", 10}), "FV/1");
    // Only the form is checked, four numbers separated by dots, so a new program version does not
    // break the test.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$")
                    .match(Value("GetFileVersionInfoParam(fvFileVersion)").toString())
                    .hasMatch());
}

TEST(ScriptFunctionsTableTest, AnInteractiveProgramAnswersTheTextQuestionInItsDialog)
{
    QStringList asked;
    // The script passes prompt, value and capacity, while the hook receives value, capacity and
    // prompt. It answers by changing value in place, and the recorded text shows that each
    // argument reached its proper place.
    ScriptDialogHooks::PodajTekstAsk = [&asked](QString& value, int capacity, const QString& prompt) {
        asked << prompt + u'|' + value + u'|' + QString::number(capacity);
        value = QStringLiteral("FV/2");
    };
    const QVariant answer = Value("PodajTekstAsk", {"Podaj numer", "FV/1", 10});
    // The lambda refers to the local list asked, so the hook is removed before the test can end.
    ScriptDialogHooks::PodajTekstAsk = nullptr;
    EXPECT_EQ(answer, "FV/2");
    EXPECT_EQ(asked, QStringList{QStringLiteral("Podaj numer|FV/1|10")});
}

TEST(ScriptFunctionsTableTest, EditColoursComeFromTheLookSettingsOrAreWhite)
{
    // Sets the present settings aside so the null case can be tested; they are moved back at the
    // end.
    auto previous = std::exchange(zg_InterfaceProp, nullptr);
    EXPECT_EQ(Value("zg_InterfaceProp.KolorEditInActiv"), 0xFFFFFF);
    EXPECT_EQ(Value("zg_InterfaceProp.KolorEditActiv"), 0xFFFFFF);
    zg_InterfaceProp = TInterfaceProperties::CreateDefault();
    // Two different colours, so that mixing up the active and inactive names would show.
    zg_InterfaceProp->KolorEditActiv = 0x80FFFF;
    zg_InterfaceProp->KolorEditInActiv = 0x00E0E0;
    EXPECT_EQ(Value("zg_InterfaceProp.KolorEditActiv"), 0x80FFFF);
    EXPECT_EQ(Value("zg_InterfaceProp.KolorEditInActiv"), 0x00E0E0);
    zg_InterfaceProp = std::move(previous);
}

TEST(ScriptFunctionsTableTest, DictionaryLookupsAnswerOnlyThroughAnObject)
{
    // With no lookup object the call still succeeds but leaves the result untouched, so "było"
    // survives.
    const TCall select = Call("TGetIDNumer_CreateSelect", {QVariant(), "KONTRAH", "", 5}, "było");
    EXPECT_TRUE(select.Ok);
    EXPECT_EQ(select.Result, "było");
    const QVariant lookup = Value("TGetIDNumer_Create");
    // With an object, a table it does not know yields the number itself as text: 5 becomes "5".
    EXPECT_EQ(Call("TGetIDNumer_CreateSelect", {lookup, "NIEZNANA", "", 5}, "było").Result, "5");

    EXPECT_EQ(Value("PodajAliasZdefinicji", {false, "NAGL", "NR_DOK_ZEW"}), "");
    // An unknown table falls back to the field name with spaces for underscores, while the false
    // flag above gives an empty text.
    EXPECT_EQ(Value("PodajAliasZdefinicji", {true, "NIEZNANA", "NR_DOK_ZEW"}), "NR DOK ZEW");
}

TEST(ScriptFunctionsTableTest, BankAccountsFollowTheIbanRule)
{
    // Spaces and the PL prefix are accepted. Changing the check digits from 61 to 62 or cutting
    // the number short makes it invalid, but an empty account counts as correct.
    EXPECT_EQ(Value("KontoJestPrawidlowe", {"61 1090 1014 0000 0712 1981 2874"}), true);
    EXPECT_EQ(Value("KontoJestPrawidlowe", {"PL61109010140000071219812874"}), true);
    EXPECT_EQ(Value("KontoJestPrawidlowe", {"62 1090 1014 0000 0712 1981 2874"}), false);
    EXPECT_EQ(Value("KontoJestPrawidlowe", {"61 1090 1014"}), false);
    EXPECT_EQ(Value("KontoJestPrawidlowe", {""}), true);
    // By the IBAN rule, the 24 digits followed by 252100 (P is 25, L is 21, then 00) leave 37
    // modulo 97, and 98 - 37 = 61.
    EXPECT_EQ(Value("GetKodNpKontaBankowego", {"109010140000071219812874"}), "61");
    // The customer number has 11 digits and is padded to 12, 071219812874, to complete the 24
    // digits after the check digits. It exceeds 32 bits, hence the LL suffix.
    EXPECT_EQ(Value("GetKontoNpKoduStalegoINrKontrah", {"109010140000", 71219812874LL}), "61109010140000071219812874");
    const TCall bad = Call("GetKodNpKontaBankowego", {"1090 ABC"});
    EXPECT_FALSE(bad.Ok);
    EXPECT_TRUE(bad.Error.contains("GetKodNpKontaBankowego")) << bad.Error.toStdString();
}

TEST(ScriptFunctionsTableTest, ErrorsNameTheFunction)
{
    // Arguments are counted from 1 in the messages, so "marzec" given as a month is argument 1.
    // GetDateRF fails because it needs a transaction for the server's date and none is set here.
    const struct {
        const char* Name;
        QVariantList Args;
        const char* Part;
    } cases[] = {
        {"ZAOK", {1.5}, "oczekiwano argumentów: 2, podano 1"},
        {"miesiac", {"marzec"}, "argument 1"},
        {"GetNazwaPola", {"a;b", 1, ""}, "argument 3"},
        {"Slownie", {1e12, true, false, "", ""}, ""},
        {"GetDateRF", {1, false, false, 0}, "transakcji"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCall call = Call(c.Name, c.Args);
        EXPECT_FALSE(call.Ok);
        // The comparison ignores case because "miesiac" is called in lower case and the error may
        // spell the name as the table does.
        EXPECT_TRUE(call.Error.contains(QString::fromLatin1(c.Name), Qt::CaseInsensitive)) << call.Error.toStdString();
        EXPECT_TRUE(call.Error.contains(QString::fromUtf8(c.Part))) << call.Error.toStdString();
    }
}

TEST(ScriptFunctionsTableTest, ReportRunStateIsReadAndTheHandlersCalled)
{
    QStringList calls;
    // Both handlers write to one list, so it shows which of them ran and in what order.
    ProcDefRBTableHandler = [&calls] { calls << "table"; };
    ProcDefRBAddHandler = [&calls](const QString& table, const QString& alias) { calls << table + " " + alias; };
    ProcDefRBWhere = "(A.ID_TABLE = 7)";
    DrukDoPlikTekstowy = true;

    EXPECT_FALSE(Value("G_ExecuteTableNameProc").isValid());
    // With false as third argument the table and alias go to the handler. With true, further down,
    // the handler is removed first, so alias B never reaches the list.
    Value("G_AddProcDefRB", {"ST$_OBROTY", "A", false});
    EXPECT_EQ(Value("G_WhereProcDefRB"), "(A.ID_TABLE = 7)");
    EXPECT_EQ(Value("G_DrukDoPlikTekstowy"), true);
    // Unregistering comes first, so the announcement goes nowhere.
    Value("G_AddProcDefRB", {"ST$_OBROTY", "B", true});
    EXPECT_FALSE(ProcDefRBAddHandler);
    EXPECT_EQ(calls, (QStringList{"table", "ST$_OBROTY A"}));

    // The handler refers to the local list, so it must not outlive the test. The add handler needs
    // no reset here, as the routine has already cleared it.
    ProcDefRBTableHandler = nullptr;
    ProcDefRBWhere.clear();
    DrukDoPlikTekstowy = false;
    // Value also checks success, so this shows that a missing handler is no error.
    Value("G_ExecuteTableNameProc");
    EXPECT_EQ(Value("G_WhereProcDefRB"), "");
    EXPECT_EQ(Value("G_DrukDoPlikTekstowy"), false);
}

TEST(ScriptFunctionsTableTest, SecondConnectionWithAndWithoutItsManager)
{
    // Takes the manager away, keeping it for the end of the test. Without one the getters answer
    // false or an empty value, and the setters below succeed with no effect.
    auto previous = std::exchange(zg_UTF8ConnectionManager, nullptr);
    EXPECT_EQ(Value("zg_UTF8ConnectionManager.UseDatabaseForRB"), false);
    EXPECT_EQ(Value("zg_UTF8ConnectionManager.Connect"), false);
    EXPECT_FALSE(Value("zg_UTF8ConnectionManager.Database").isValid());
    Value("zg_UTF8ConnectionManager.UseDatabaseForRB_set", {true});
    Value("zg_UTF8ConnectionManager.CanForceDisconnect_set", {true});

    zg_UTF8ConnectionManager = std::make_unique<TvhUTF8ConnectionManager>();
    // Set directly, the flag reads back as true, so the false seen after the script's call must
    // come from that call.
    zg_UTF8ConnectionManager->SetUseDatabaseForRB(true);
    EXPECT_EQ(Value("zg_UTF8ConnectionManager.UseDatabaseForRB"), true);
    // Without the invoicing configuration its parameter counts as off, whatever the script asks.
    Value("zg_UTF8ConnectionManager.UseDatabaseForRB_set", {true});
    EXPECT_EQ(Value("zg_UTF8ConnectionManager.UseDatabaseForRB"), false);
    // Not initialised: nothing to connect and no database.
    EXPECT_EQ(Value("zg_UTF8ConnectionManager.Connect"), false);
    EXPECT_FALSE(Value("zg_UTF8ConnectionManager.Database").isValid());
    zg_UTF8ConnectionManager = std::move(previous);
}

TEST(ScriptFunctionsTableTest, MessagesAreAnsweredWithoutAWindow)
{
    // Must exist before the calls, since it collects the messages they show. Take returns them in
    // the order of the calls.
    rbtest::TShownMessages shown;
    EXPECT_FALSE(Value("Inf", {"Koniec", 100}).isValid());
    Value("BladOk", {QString::fromUtf8("Błąd wydruku")});
    EXPECT_EQ(shown.Take(), (QStringList{"Koniec", QString::fromUtf8("Błąd wydruku")}));
}

TEST(ScriptFunctionsTableTest, TemplatesScrambleBackAndForth)
{
    EXPECT_EQ(Value("KodujDekodujRF", {QByteArray()}), QByteArray());
    // Data that starts with TPF0, the signature of a binary Delphi form, passes through unchanged,
    // as does empty data.
    EXPECT_EQ(Value("KodujDekodujRF", {QByteArray("TPF0 plain")}), QByteArray("TPF0 plain"));
    const QByteArray plain("<?xml version=\"1.0\"?><report name=\"Sprzedaż\"/>");
    // One function works both ways: the first call scrambles, and the same call on its output
    // restores the text. The length stays the same, and the sample includes a letter outside
    // ASCII.
    const QByteArray scrambled = Value("KodujDekodujRF", {plain}).toByteArray();
    EXPECT_EQ(scrambled.size(), plain.size());
    EXPECT_NE(scrambled, plain);
    // A scrambled template that began with T might be taken for the TPF0 kind, which is passed
    // through and so would never be restored.
    EXPECT_NE(scrambled.front(), 'T');
    EXPECT_EQ(Value("KodujDekodujRF", {scrambled}), plain);
}

TEST(GetDateRFTest, PresetsOnAWednesday)
{
    // A fixed Wednesday in mid-month, so the week, month and quarter bounds all differ from the
    // day itself.
    const TDateTime today = TDateTime::EncodeDate(2024, 5, 15);
    const auto d = [](int y, int m, int day) { return QDate(y, m, day); };
    // Without a range, presets 4, 5 and 13 give the day itself, and so do the unknown presets 0
    // and 99 with one. In a range, Start picks the first or the last day: preset 11 gives Monday
    // 13 May or Sunday 19 May. N counts months back for preset 4, so 3 leads to 15 February, and
    // days back for preset 5, so 10 leads to 5 May.
    const struct {
        int Preset;
        bool Ranged;
        bool Start;
        int N;
        QDate Expected;
    } cases[] = {
        {1, false, false, 0, d(2024, 5, 15)},  {1, true, true, 0, d(2024, 5, 15)},
        {2, false, false, 0, d(2024, 5, 14)},  {2, true, false, 0, d(2024, 5, 14)},
        {3, false, false, 0, d(2024, 5, 16)},  {3, true, true, 0, d(2024, 5, 15)},
        {3, true, false, 0, d(2024, 5, 15)},   {4, false, false, 3, d(2024, 5, 15)},
        {4, true, true, 3, d(2024, 2, 15)},    {4, true, false, 13, d(2023, 4, 15)},
        {5, false, true, 10, d(2024, 5, 15)},  {5, true, true, 10, d(2024, 5, 5)},
        {11, true, true, 0, d(2024, 5, 13)},   {11, true, false, 0, d(2024, 5, 19)},
        {12, true, true, 0, d(2024, 5, 6)},    {12, true, false, 0, d(2024, 5, 12)},
        {13, true, true, 0, d(2024, 5, 1)},    {13, true, false, 0, d(2024, 5, 31)},
        {14, true, true, 0, d(2024, 4, 1)},    {14, true, false, 0, d(2024, 4, 30)},
        {15, true, true, 0, d(2024, 4, 1)},    {15, true, false, 0, d(2024, 6, 30)},
        {16, true, true, 0, d(2024, 1, 1)},    {16, true, false, 0, d(2024, 3, 31)},
        {13, false, true, 0, d(2024, 5, 15)},  {0, true, true, 0, d(2024, 5, 15)},
        {99, true, false, 0, d(2024, 5, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Preset << " " << c.Ranged << " " << c.Start << " " << c.N);
        EXPECT_EQ(BiblRF::GetDateRFOn(today, c.Preset, c.Ranged, c.Start, c.N).ToQDate(), c.Expected);
    }
}

TEST(GetDateRFTest, WeekAndQuarterEdges)
{
    const auto on = [](int y, int m, int day, int preset, bool start) {
        return BiblRF::GetDateRFOn(TDateTime::EncodeDate(y, m, day), preset, true, start, 0).ToQDate();
    };
    // A Monday is its own week's start, a Sunday its own week's end.
    EXPECT_EQ(on(2024, 5, 13, 11, true), QDate(2024, 5, 13));
    EXPECT_EQ(on(2024, 5, 19, 11, false), QDate(2024, 5, 19));
    // Sunday closes the week that began six days earlier; it does not open the next one.
    EXPECT_EQ(on(2024, 5, 19, 11, true), QDate(2024, 5, 13));
    // The previous quarter of a day the target month lacks, and across a year.
    EXPECT_EQ(on(2024, 5, 31, 16, true), QDate(2024, 1, 1));
    // From February, the previous quarter is the last one of the year before.
    EXPECT_EQ(on(2024, 2, 10, 16, false), QDate(2023, 12, 31));
    EXPECT_EQ(on(2024, 1, 31, 14, true), QDate(2023, 12, 1));
}

TEST(GetDateRFTest, MonthsBackFailOnMissingDaysAndOutOfRangeCounts)
{
    const TDateTime march31 = TDateTime::EncodeDate(2024, 3, 31);
    // One month back from 31 March would be 31 February, which raises an error instead of moving
    // to the month's last day.
    EXPECT_THROW(BiblRF::GetDateRFOn(march31, 4, true, true, 1), EConvertError);
    EXPECT_EQ(BiblRF::GetDateRFOn(march31, 4, true, true, 0).ToQDate(), QDate(2024, 3, 31));
    // A negative count is refused, and so is 65536, one more than an unsigned 16-bit number can
    // hold. The second case shows that the range end is checked too.
    EXPECT_THROW(BiblRF::GetDateRFOn(march31, 4, true, true, -1), ERangeError);
    EXPECT_THROW(BiblRF::GetDateRFOn(march31, 4, true, false, 65536), ERangeError);
    // Twelve months back the day exists again, so 31 March stays 31 March.
    EXPECT_EQ(BiblRF::GetDateRFOn(march31, 4, true, true, 12).ToQDate(), QDate(2023, 3, 31));
}

} // namespace
