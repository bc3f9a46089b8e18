/*
 * Checks the counters that record how many database operations ran and how long they took, split
 * by kind of operation and by whether it was a prepare. Dodaj and the TDataIlosc constructor take
 * no kind: they read the globals CurrentOperationType and CurrentOperationPrepare. Tests that
 * change these globals must therefore return them to toInne and false, or later tests would count
 * under the wrong kind. The remaining tests cover the text forms, overflow and the sort by total
 * count.
 */
#include "database/uFIBControler.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double MSecsPerDay = 86400000.0;

// TDateTime counts in days, so 1000 ms becomes 1000 / 86400000, about 0.0000116 of a day.
TDateTime Ms(double milliseconds) { return TDateTime(milliseconds / MSecsPerDay); }

// Sets the kind for one test and puts the defaults back.
class TKindGuard {
public:
    TKindGuard(TypOperacji kind, bool prepare)
    {
        CurrentOperationType = kind;
        CurrentOperationPrepare = prepare;
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early. It sets fixed
    // values and does not restore what was there before, so guards should not be nested.
    ~TKindGuard()
    {
        CurrentOperationType = toInne;
        CurrentOperationPrepare = false;
    }
};

TEST(uFIBControlerTest, DurationText)
{
    // Larger units appear once they are reached, and the seconds are padded to two digits as soon
    // as minutes stand before them. For example 3723004 ms is 1 h, 2 min, 3 s and 4 ms, giving "01
    // g 02 m 03,004 s.", while 62004 ms has no hours and keeps its minute unpadded.
    const struct {
        double ms;
        const char* text;
    } cases[] = {
        {0, "0,000 s."},
        {5123, "5,123 s."},
        {62004, "1 m 02,004 s."},
        {3723004, "01 g 02 m 03,004 s."},
        {600000, "10 m 00,000 s."},
        {3600000, "01 g 00 m 00,000 s."},
        {45007, "45,007 s."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DurationText(Ms(c.ms)), QString::fromUtf8(c.text)) << c.ms;
}

TEST(uFIBControlerTest, ZeroPad)
{
    EXPECT_EQ(ZeroPad(7, 3), QStringLiteral("007"));
    // The width is a minimum: four digits asked to fit in two are not cut.
    EXPECT_EQ(ZeroPad(1234, 2), QStringLiteral("1234"));
    EXPECT_EQ(ZeroPad(65535, 6), QStringLiteral("065535"));
    EXPECT_EQ(ZeroPad(0, 0), QStringLiteral("0"));
}

TEST(uFIBControlerTest, DodajAddsToTheCurrentKind)
{
    EXPECT_EQ(CurrentOperationType, toInne);
    EXPECT_FALSE(CurrentOperationPrepare);
    EXPECT_EQ(OperationStats, nullptr);

    TDataIlosc record(2, Ms(1000));
    EXPECT_EQ(record.IloscInne, 2);
    EXPECT_DOUBLE_EQ(record.TimeInne.Value(), Ms(1000).Value());

    // The member pointer names the one counter that each pair of kind and prepare flag must reach.
    const struct {
        TypOperacji kind;
        bool prepare;
        int32_t TDataIlosc::*count;
    } cases[] = {
        {toOpen, false, &TDataIlosc::IloscOpen},
        {toPost, false, &TDataIlosc::IloscPOST},
        {toLockRow, false, &TDataIlosc::IloscLockRow},
        {toInne, false, &TDataIlosc::IloscInne},
        {toOpen, true, &TDataIlosc::IloscPrepareOpen},
        {toPost, true, &TDataIlosc::IloscPreparePOST},
        {toLockRow, true, &TDataIlosc::IloscPrepareLockRow},
        {toInne, true, &TDataIlosc::IloscPrepareInne},
    };
    for (const auto& c : cases) {
        TDataIlosc counters(0, TDateTime());
        {
            // The guard covers just the two Dodaj calls, because the getters below take the kind
            // as arguments and do not depend on the globals.
            TKindGuard guard(c.kind, c.prepare);
            counters.Dodaj(3, Ms(500));
            counters.Dodaj(1, Ms(250));
        }
        EXPECT_EQ(counters.*c.count, 4);
        EXPECT_EQ(counters.GetIlosc(c.kind, c.prepare), 4);
        EXPECT_EQ(counters.GetIlosc(c.kind, !c.prepare), 0);
        EXPECT_NEAR(counters.GetTime(c.kind, c.prepare).Value(), Ms(750).Value(), 1e-12);
        // The total equals the 3 + 1 added above, so no other counter was touched.
        EXPECT_EQ(counters.GetAllIlosc(), 4);
    }
}

TEST(uFIBControlerTest, GetAllText)
{
    TKindGuard guard(toOpen, false);
    TDataIlosc record(1, Ms(2000));
    const QStringList values = record.GetAllText().split(u'\t');
    // Eight counters, each written as a count and a time, make 16 fields.
    ASSERT_EQ(values.size(), 16);
    EXPECT_TRUE(record.GetAllText().startsWith(QStringLiteral("1\t2,000 s.")));
    for (int i = 2; i < 16; i += 2) {
        EXPECT_EQ(values.at(i), QStringLiteral("0"));
        EXPECT_EQ(values.at(i + 1), QStringLiteral("0,000 s."));
    }

    // The globals are changed by hand while the guard still lives, and its destructor resets them.
    // The pair for toInne with prepare is the last one, at fields 14 and 15.
    CurrentOperationPrepare = true;
    CurrentOperationType = toInne;
    record.Dodaj(5, Ms(1500));
    EXPECT_EQ(record.GetAllText().split(u'\t').mid(14), QStringList({QStringLiteral("5"), QStringLiteral("1,500 s.")}));
}

TEST(uFIBControlerTest, CountOverflowRaises)
{
    TDataIlosc record(std::numeric_limits<int32_t>::max(), TDateTime());
    EXPECT_THROW(record.Dodaj(1, TDateTime()), EOverflow);
    // The failed addition leaves the count as it was.
    EXPECT_EQ(record.IloscInne, std::numeric_limits<int32_t>::max());

    // Each counter fits in 32 bits by itself here. Adding the 1 under toOpen to the maximum under
    // toInne overflows in the sum, so GetAllIlosc has to check too.
    CurrentOperationType = toOpen;
    record.Dodaj(1, TDateTime());
    CurrentOperationType = toInne;
    EXPECT_THROW(record.GetAllIlosc(), EOverflow);
}

TEST(uFIBControlerTest, SortByAllIloscPutsTheLargestFirst)
{
    TStringList list(true);
    for (const int count : {3, 9, 1, 9, 5, 0})
        list.AddObject(QString::number(count), new TDataIlosc(count, TDateTime()));
    SortByAllIlosc(list);
    QStringList order;
    for (int i = 0; i < list.Count(); ++i) {
        order << list.Strings(i);
        // The text and the record of an entry must move together when the list is sorted.
        EXPECT_EQ(static_cast<TDataIlosc*>(list.Objects(i))->GetAllIlosc(), list.Strings(i).toInt());
    }
    EXPECT_EQ(order.join(u' '), QStringLiteral("9 9 5 3 1 0"));

    TStringList empty;
    SortByAllIlosc(empty);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(uFIBControlerTest, OperationTypeScopeRestoresOtherAfterAFailure)
{
    try {
        // The exception unwinds the stack, and the scope's destructor puts the kind back before
        // the catch block runs.
        TOperationTypeScope kind(toLockRow);
        EXPECT_EQ(CurrentOperationType, toLockRow);
        throw Exception(QStringLiteral("x"));
    } catch (const Exception&) {
    }
    EXPECT_EQ(CurrentOperationType, toInne);
}

} // namespace
