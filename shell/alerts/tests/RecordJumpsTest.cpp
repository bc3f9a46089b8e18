/*
 * Checks the two services that open a record from the name of its id field and its value. A
 * recording subclass, whose overrides are generated from the same entry list as the service's
 * interface, turns each call into text, so a test can compare a whole sequence of calls at once. A
 * second stub has no windows to offer and counts how often it is asked. The remaining tests call
 * the static name-to-kind mapping directly.
 */
#include "shell/alerts/GoToFromId.h"
#include "shell/alerts/ShowFromId.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using namespace Global;

// Strips the parentheses from an argument list: the list passes through the entry macro as one
// parenthesised argument, so its commas don't split it, and is opened up only inside the call of
// Text.
#define VH_UNPAREN(...) __VA_ARGS__

// Records every entry called with its arguments.
class TRecordingShow : public TvhShowFromId {
public:
    bool ShowFromIdF2Exists(const QString& aIdName) override { return aIdName == QStringLiteral("id_kontrah"); }
#define VH_RECORD(name, parameters, arguments) \
    void name parameters override { Calls << QStringLiteral(#name) + Text(VH_UNPAREN arguments); }
    VH_SHOW_FROM_ID_ENTRIES(VH_RECORD)
#undef VH_RECORD

    static QString ToText(const QString& value) { return value; }
    // 32-bit arguments also convert to this overload, so ids of both widths come out as plain
    // decimals.
    static QString ToText(int64_t value) { return QString::number(value); }
    template <typename... T>
    static QString Text(const T&... values)
    {
        // The fold below appends from left to right, which keeps the order of the arguments: 10
        // and 11 become "(10,11)".
        QStringList texts;
        (texts << ... << ToText(values));
        return u'(' + texts.join(u',') + u')';
    }
    QStringList Calls;
};

// Answers no window for every kind, counting the questions.
class TNoWindows : public TGoToFromId {
public:
    TfRE_formaBazyProsta* GetGotoWindow(TTypeGoTO, int32_t) override { return ++Asked, nullptr; }
    TfRE_formaBazyProsta* GetGotoModalWindow(TTypeGoTO, int32_t) override { return ++Asked, nullptr; }
    int Asked = 0;
};

TEST(RecordJumps, IdFieldNamesMapToGoToKindsByPositionIgnoringCase)
{
    // "id_kontrahent" guards against matching by prefix, and the "uki." pair shows that a table
    // prefix makes a different kind.
    const std::pair<const char*, Global::TTypeGoTO> cases[] = {
        {"", gtNone},
        {"ID_KONTRAH", gtKontrah},
        {"id_kontrah", gtKontrah},
        {"id_kontrahent", gtNone},
        {"id_pracownik", gtPracownik},
        {"id_zdarzeniecrm", gtDrzewoSpraw},
        {"uki.id_promtow", gtUmowZKontrahInne},
        {"id_promtow", gtPromTow},
        {"id_zlser_umowyserwis", gtUmowSerwis},
        {"id_sekdok", gtSekDok},
        {"id_mscskladowania", gtTechnologiaZP},
        {"id_bom", gtNone},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(TGoToFromId::StringToTypeGoto(QString::fromUtf8(name)), kind) << name;
    // And back: every kind with a name, the others none.
    EXPECT_EQ(TGoToFromId::TypeGotoToString(gtKontrah), QStringLiteral("id_kontrah"));
    EXPECT_EQ(TGoToFromId::TypeGotoToString(gtUmowZKontrahInne), QStringLiteral("uki.id_promtow"));
    EXPECT_EQ(TGoToFromId::TypeGotoToString(gtTechnologiaZP), QStringLiteral("id_mscskladowania"));
    for (const TTypeGoTO kind : {gtNone, gtOperacjaTechZP, gtKJ_Karta})
        EXPECT_TRUE(TGoToFromId::TypeGotoToString(kind).isEmpty()) << int(kind);
}

TEST(RecordJumps, AJumpWithoutAWindowShowsNothing)
{
    TNoWindows goTo;
    goTo.GotoFromId(gtKontrah, 5);
    goTo.GotoModalFromId(gtKontrah, 5);
    EXPECT_EQ(goTo.Asked, 2);
}

TEST(RecordJumps, TheShowServiceHasItsEntriesWithTheirArguments)
{
    // Starts at 2 for ShowFromIdF2 and ShowFromIdF2Exists, which stand outside the list; 96 in
    // total therefore means 94 entries in the macro.
    int entries = 2;
#define VH_COUNT(name, parameters, arguments) ++entries;
    VH_SHOW_FROM_ID_ENTRIES(VH_COUNT)
#undef VH_COUNT
    EXPECT_EQ(entries, 96);

    TRecordingShow recording;
    TvhShowFromId& show = recording;
    show.ShowFromIdF2(QStringLiteral("id_kontrah"), 7, 1, 2);
    show.ShowFromIdF2_Nagl(10, 11);
    show.ShowFromIdF2_Dekret(12);
    // The id is above the 32-bit limit of 2147483647, so a narrowing anywhere on the way would
    // change the recorded text.
    show.ShowFromIdF2_Dekret(QStringLiteral("ID_DOKUMENT"), int64_t(5000000000));
    show.ShowFromIfF2_PrzyczynyBrakow(13);
    show.ShowFromIdF2_SekDok(14);
    EXPECT_EQ(recording.Calls,
              (QStringList{QStringLiteral("ShowFromIdF2_Nagl(10,11)"), QStringLiteral("ShowFromIdF2_Dekret(12)"),
                           QStringLiteral("ShowFromIdF2_Dekret(ID_DOKUMENT,5000000000)"),
                           QStringLiteral("ShowFromIfF2_PrzyczynyBrakow(13)"),
                           QStringLiteral("ShowFromIdF2_SekDok(14)")}))
        << "the general entry does nothing in the base";
    EXPECT_TRUE(show.ShowFromIdF2Exists(QStringLiteral("id_kontrah")));
}

} // namespace
