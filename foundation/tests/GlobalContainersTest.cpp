/*
 * Checks who frees what in the list classes, and how their searches treat duplicates and missing
 * entries. TTracked raises a counter when it is destroyed; the counters stand outside the inner
 * blocks, so they can be read after a list's own destructor has run. Further tests cover lists of
 * integers, maps, named fields, values boxed as objects, and a boolean that refuses to be read
 * before it is set. That last one points the global MessageRedirect at a local object and must
 * clear it again.
 */
#include "foundation/toolbox/GlobalContainers.h"

#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

using namespace Global;

namespace {

// Counts its destructions so that ownership can be observed.
class TTracked : public TObject {
public:
    explicit TTracked(int& destroyed) : FDestroyed(destroyed) {}
    ~TTracked() override { ++FDestroyed; }

private:
    // Held by reference, so the counter must outlive the tracked object.
    int& FDestroyed;
};

} // namespace

TEST(GlobalContainers, ObjectListOwnsWhileTheFlagIsSet)
{
    int destroyed = 0;
    {
        TlistObject list;
        EXPECT_TRUE(list.fOwnsObjects);
        for (int i = 0; i < 5; ++i)
            list.Add(new TTracked(destroyed));
        list.MyDelete(0);
        EXPECT_EQ(destroyed, 1);
        list.MyDelete(1, 2);
        EXPECT_EQ(destroyed, 3);
        EXPECT_EQ(list.Count(), 2);
        // Plain removal leaves the item to the caller.
        std::unique_ptr<TObject> taken(list.Items(0));
        // The pointer had to be taken before this call, since afterwards the list no longer leads
        // to the item.
        list.Delete(0);
        EXPECT_EQ(destroyed, 3);
        taken.reset();
        EXPECT_EQ(destroyed, 4);
        EXPECT_THROW(list.MyDelete(5), EListError);
    }
    // Four were freed above and the last one goes with the list; the refused MyDelete(5) freed
    // nothing.
    EXPECT_EQ(destroyed, 5);

    int kept = 0;
    TTracked a(kept);
    TTracked b(kept);
    {
        TlistObject list;
        // The items live on the stack, so ownership must be off before the list removes anything,
        // or it would delete them.
        list.fOwnsObjects = false;
        list.Add(&a);
        list.Add(&b);
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        list.Add(&a);
        EXPECT_EQ(list.Remove(&b), -1);
        EXPECT_EQ(list.Remove(&a), 0);
        // With both items back in the list, its destructor is checked for leaving them alone as
        // well.
        list.Add(&b);
    }
    EXPECT_EQ(kept, 0);
}

TEST(GlobalContainers, StringListObjectFreesTheObjectsOfItsEntries)
{
    int destroyed = 0;
    {
        TStringListObject list;
        list.AddObject(QStringLiteral("Ala"), new TTracked(destroyed));
        list.AddObject(QStringLiteral("Ola"), new TTracked(destroyed));
        list.AddObject(QStringLiteral("Ela"), nullptr);
        list.AddObject(QStringLiteral("Iza"), new TTracked(destroyed));
        TObject* ola = list.Objects(1);
        // Ola moves to index 0 but its object stays alive, so the pointer saved above is still
        // good for the search, which ignores case.
        list.Delete(0);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(list.GetObjectFromString(QStringLiteral("OLA")), ola);
        EXPECT_EQ(list.GetObjectFromString(QStringLiteral("Ewa")), nullptr);
        list.Clear();
        // Ela has no object, so Clear raises the count by two, from 1 to 3.
        EXPECT_EQ(destroyed, 3);
        EXPECT_EQ(list.Count(), 0);
        list.AddObject(QStringLiteral("Ula"), new TTracked(destroyed));
    }
    EXPECT_EQ(destroyed, 4);
}

TEST(GlobalContainers, IntegerLists)
{
    TIntegerList list;
    list.Add(5);
    list.Add(7);
    list.Add(5);
    // Just the first 5 goes; the later one stays behind the 7.
    list.DeleteInt(5);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetValue(0), 7);
    EXPECT_EQ(list.GetValue(1), 5);
    EXPECT_TRUE(list.IsOnList(5));
    EXPECT_TRUE(list.JestNaLiscie(7));
    EXPECT_FALSE(list.IsOnList(8));
    list.DeleteInt(8);
    EXPECT_EQ(list.Count(), 2);

    // DeleteEx hands the box to the caller and leaves the flag switched on, although it was off
    // before the call.
    list.fOwnsObjects = false;
    std::unique_ptr<Tint> box = list.DeleteEx(7);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->I, 7);
    EXPECT_TRUE(list.fOwnsObjects);
    EXPECT_EQ(list.Count(), 1);
    // The argument is a value here, not an index as in TlistObject: 9 is not found and gives null,
    // while 5 is found in a list of one item.
    EXPECT_EQ(list.MyDelete(9), nullptr);
    EXPECT_EQ(list.MyDelete(5)->I, 5);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW(list.GetValue(0), EListError);

    TIntList derived;
    derived.Add(-1);
    EXPECT_TRUE(derived.JestNaLiscie(-1));

    TInt64List big;
    // The low 32 bits of this number equal 1, so a comparison cut to 32 bits would wrongly find 1
    // on the list.
    big.Add(0x100000001LL);
    EXPECT_TRUE(big.JestNaLiscie(0x100000001LL));
    EXPECT_FALSE(big.JestNaLiscie(1));
}

TEST(GlobalContainers, MapLists)
{
    TMapList names;
    names.add(3, QStringLiteral("pierwszy"));
    names.add(4, QStringLiteral("inny"));
    names.add(3, QStringLiteral("drugi"));
    // Ids may repeat and the first entry wins, while an unknown id gives an empty text. GetID and
    // GetNameIndex go by position from 0 and so reach the later duplicate.
    EXPECT_EQ(names.GetName(3), QStringLiteral("pierwszy"));
    EXPECT_EQ(names.GetName(9), QString());
    EXPECT_EQ(names.GetID(1), 4);
    EXPECT_EQ(names.GetNameIndex(2), QStringLiteral("drugi"));

    int destroyed = 0;
    TTracked first(destroyed);
    TTracked second(destroyed);
    {
        TMapObjectList objects;
        // These objects are on the stack too, so the map list must not delete them; the counter
        // has to stay 0 after the block.
        objects.add(1, &first);
        objects.add(1, &second);
        objects.add(2, nullptr);
        EXPECT_EQ(objects.GetObject(1), &first);
        EXPECT_EQ(objects.GetObject(5), nullptr);
        EXPECT_EQ(objects.GetObjectIndex(1), &second);
        EXPECT_EQ(objects.GetID(2), 2);
    }
    EXPECT_EQ(destroyed, 0);

    // Something other than the list's own elements is refused, not misread.
    TMapList mixed;
    // The qualified call goes past the map list's own add, which lets a foreign element in.
    mixed.TlistObject::Add(new Tint(1));
    EXPECT_THROW(mixed.GetName(1), EListError);
}

TEST(GlobalContainers, FieldsIntReadsTheFirstEntryOfAName)
{
    const TFormatSettingsGuard guard;
    TFieldsInt record(12);
    EXPECT_EQ(record.i, 12);
    record.Add(QStringLiteral("NAZWA"), QStringLiteral("Młot"));
    record.Add(QStringLiteral("ILOSC"), QStringLiteral("42"));
    record.Add(QStringLiteral("CENA"), QStringLiteral("12,5"));
    record.Add(QStringLiteral("DATA"), QStringLiteral("2024-02-29"));
    record.Add(QStringLiteral("AKTYWNY"), QStringLiteral("1"));
    record.Add(QStringLiteral("TAKNIE"), QStringLiteral("TAK"));
    record.Add(QStringLiteral("NAZWA"), QStringLiteral("Drugi"));
    EXPECT_EQ(record.asString(QStringLiteral("NAZWA")), QStringLiteral("Młot"));
    EXPECT_EQ(record.asString(QStringLiteral("nazwa")), QStringLiteral("Młot"));
    EXPECT_EQ(record.asInteger(QStringLiteral("ILOSC")), 42);
    // Currency holds ten-thousandths, so 12,5 is 125000 raw.
    EXPECT_EQ(record.asCurrency(QStringLiteral("CENA")), Currency::FromRaw(125000));
    EXPECT_EQ(record.asDateTime(QStringLiteral("DATA")), TDateTime::EncodeDate(2024, 2, 29));
    EXPECT_TRUE(record.asBoolean(QStringLiteral("AKTYWNY")));
    // TAK is not read as true here, unlike in the logical conditions; the text 1 is.
    EXPECT_FALSE(record.asBoolean(QStringLiteral("TAKNIE")));
    EXPECT_THROW(record.asInteger(QStringLiteral("NAZWA")), EConvertError);
    EXPECT_THROW(record.asString(QStringLiteral("BRAK")), EListError);
    // The second NAZWA is stored although a search by name stops at the first, hence seven
    // entries.
    EXPECT_EQ(record.fStringList.Count(), 7);
}

TEST(GlobalContainers, ListRecOwnsItsRecords)
{
    int destroyed = 0;
    {
        TListRec list;
        list.Add(std::make_unique<TTracked>(destroyed));
        list.Add(std::make_unique<TTracked>(destroyed));
        auto inserted = std::make_unique<TTracked>(destroyed);
        // The raw address is saved first, because the move leaves inserted empty.
        TObject* third = inserted.get();
        list.Insert(0, std::move(inserted));
        EXPECT_EQ(list.Get(0), third);
        EXPECT_EQ(list.Remove(third), 0);
        EXPECT_EQ(destroyed, 1);
        // The object is gone by now, so third serves just as an address to look for.
        EXPECT_EQ(list.Remove(third), -1);
        list.DeleteAndRemove(0);
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(list.Count(), 1);
        list.Clear();
        EXPECT_EQ(destroyed, 3);
        list.Add(std::make_unique<TTracked>(destroyed));
        EXPECT_THROW(list.Delete(3), EListError);
    }
    EXPECT_EQ(destroyed, 4);
}

TEST(GlobalContainers, BoxedValues)
{
    // These two bytes are ą and ć in Windows-1250, so a byte text is decoded on the way in, while
    // a QString is kept as it is.
    EXPECT_EQ(TStr(QByteArray("\xB9\xE6")).s, QStringLiteral("ąć"));
    EXPECT_EQ(TStr(QStringLiteral("żółw")).s, QStringLiteral("żółw"));
    EXPECT_EQ(TCurr(Currency::FromRaw(5)).C.Raw(), 5);
    EXPECT_EQ(TNum(Currency(3)).n, Currency(3));
    EXPECT_EQ(TInt64(-5).i, -5);
    EXPECT_TRUE(TBooleanObj(true).b);
    EXPECT_EQ(TDateObj(TDateTime(2.5)).fDate.Value(), 2.5);
    EXPECT_EQ(TDateTimeObj(TDateTime(3.25)).fDate.Value(), 3.25);
    const TRecIC rec(7, Currency(2));
    EXPECT_EQ(rec.FId, 7);
    EXPECT_EQ(rec.FValue, Currency(2));
}

TEST(GlobalContainers, CompareIntegers)
{
    EXPECT_EQ(CompareIntegers(1, 2), -1);
    EXPECT_EQ(CompareIntegers(2, 2), 0);
    // Plain subtraction would overflow here: the difference 4294967295 wraps to -1 in 32 bits and
    // would turn the order round.
    EXPECT_EQ(CompareIntegers(INT32_MAX, INT32_MIN), 1);
    TlistObject list;
    for (const int v : {3, 1, 2})
        list.Add(new Tint(v));
    list.Sort([](const TObject* a, const TObject* b) {
        return CompareIntegers(dynamic_cast<const Tint*>(a)->I, dynamic_cast<const Tint*>(b)->I);
    });
    EXPECT_EQ(dynamic_cast<const Tint*>(list.Items(0))->I, 1);
    EXPECT_EQ(dynamic_cast<const Tint*>(list.Items(2))->I, 3);
}

TEST(GlobalContainers, UnsetBoolVariableShowsOneErrorAndAborts)
{
    QStringList texts;
    TMessageRedirect redirect;
    redirect.Active = true;
    redirect.TextReceiver = [&texts](const QString& text) { texts << text; };
    MessageRedirect = &redirect;
    TBoolVariable variable;
    EXPECT_THROW(static_cast<void>(variable.Value()), EAbort);
    EXPECT_EQ(texts, QStringList{QStringLiteral("Próba odczytu nie ustawionej zmiennej!!!")});
    variable.SetValue(true);
    EXPECT_TRUE(variable.Value());
    // The variable becomes unset, not false: the next read reports the error again and aborts,
    // while SetValue(false) below gives a readable false.
    variable.PutValueOnFalse();
    EXPECT_THROW(static_cast<void>(variable.Value()), EAbort);
    EXPECT_EQ(texts.size(), 2);
    variable.SetValue(false);
    EXPECT_FALSE(variable.Value());
    // The redirect is local to this test, so the global pointer must be cleared before it goes out
    // of scope.
    MessageRedirect = nullptr;
}
