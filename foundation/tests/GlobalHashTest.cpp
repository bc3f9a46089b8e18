/*
 * Checks a string-keyed table that owns its objects, and the registry that keeps one singleton per
 * class. Tracked objects count their own destruction, so after a table call a test can tell
 * whether the table, the caller or nobody still holds them. The singleton tests share the
 * process-wide manager, except the one that watches a manager being destroyed, which builds its
 * own.
 */
#include "foundation/toolbox/GlobalHash.h"

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

using namespace Global;

namespace {

// Counts its destructions so that ownership can be observed.
class THashTracked : public TObject {
public:
    explicit THashTracked(int& destroyed) : FDestroyed(destroyed) {}
    ~THashTracked() override { ++FDestroyed; }

private:
    int& FDestroyed;
};

// Returns the base type, so the counter also shows that destruction through a TObject pointer
// reaches the derived class. The counter is held by reference and must outlive the object.
std::unique_ptr<TObject> Tracked(int& destroyed) { return std::make_unique<THashTracked>(destroyed); }

} // namespace

TEST(GlobalHash, HashOfFoldsHighBitsIntoLowBits)
{
    // "abcd": the high nibbles of both halves are folded in after every character.
    const struct {
        const char16_t* key;
        uint32_t hash;
    } cases[] = {{u"", 0}, {u"ab", 0x162}, {u"AB", 0x142}, {u"abc", 0x10263}, {u"abcd", 0x1020364},
                 {u"Zażółć", 0xC040307}};
    // HashOf returns the folded hash modulo the table size. "ab" gives 0x162 = 354, which stays
    // 354 here and becomes 4 in the table of 7; "abc" gives 0x10263 = 66147, which wraps to 626
    // here.
    const THashTable large(65521);
    const THashTable small(7);
    for (const auto& c : cases) {
        const QString key = QString::fromUtf16(c.key);
        EXPECT_EQ(large.HashOf(key), int32_t(c.hash % 65521)) << key.toStdString();
        EXPECT_EQ(small.HashOf(key), int32_t(c.hash % 7)) << key.toStdString();
    }
}

TEST(GlobalHash, SizeBelowOneIsRefused)
{
    // A size of 0 would leave HashOf dividing by zero.
    EXPECT_THROW(THashTable(0), ERangeError);
}

TEST(GlobalHash, AddReplacesAndHandsBackTheOldObject)
{
    int destroyed = 0;
    THashTable table(16);
    EXPECT_EQ(table.Add(QStringLiteral("a"), Tracked(destroyed)), nullptr);
    auto second = Tracked(destroyed);
    // Taken before the move, because second is null afterwards.
    TObject* secondRaw = second.get();
    std::unique_ptr<TObject> replaced = table.Add(QStringLiteral("a"), std::move(second));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(table.items(QStringLiteral("a")), secondRaw);
    table.Delete(QStringLiteral("a"));
    // Only the second object dies here; the first still belongs to replaced, so a count of 2 would
    // mean that it was not really handed back.
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(table.Contains(QStringLiteral("a")));
}

TEST(GlobalHash, KeysAreCaseSensitiveAndMissingKeysChangeNothing)
{
    int destroyed = 0;
    // With size 1 every key gets hash 0, so the three keys can be told apart only by comparing
    // their text.
    for (const int size : {1, 3, 101}) {
        THashTable table(size);
        table.Add(QStringLiteral("ab"), Tracked(destroyed));
        table.Add(QStringLiteral("AB"), Tracked(destroyed));
        table.Add(QStringLiteral("ba"), Tracked(destroyed));
        EXPECT_NE(table.items(QStringLiteral("ab")), table.items(QStringLiteral("AB")));
        table.Delete(QStringLiteral("Ab"));
        EXPECT_EQ(destroyed, 0);
        EXPECT_TRUE(table.Contains(QStringLiteral("ab")));
        EXPECT_TRUE(table.Contains(QStringLiteral("AB")));
        table.Delete(QStringLiteral("AB"));
        EXPECT_TRUE(table.Contains(QStringLiteral("ab")));
        EXPECT_FALSE(table.Contains(QStringLiteral("AB")));
        EXPECT_TRUE(table.Contains(QStringLiteral("ba")));
        table.ClearAll();
        EXPECT_FALSE(table.Contains(QStringLiteral("ab")));
        EXPECT_EQ(destroyed, 3);
        // Reset before the table leaves scope, so an object that ClearAll had left behind would be
        // counted in the next round and fail its check for 0.
        destroyed = 0;
    }
}

TEST(GlobalHash, KeyWithoutObjectCountsAsAbsent)
{
    THashTable table(4);
    // Presence is judged by the stored object and not by the key, so a null entry looks the same
    // as a missing one.
    table.Add(QStringLiteral("x"), nullptr);
    EXPECT_FALSE(table.Contains(QStringLiteral("x")));
    EXPECT_EQ(table.items(QStringLiteral("x")), nullptr);
}

TEST(GlobalHash, DestroyingTheTableDestroysItsObjects)
{
    int destroyed = 0;
    {
        THashTable table(2);
        // Ten keys share two possible hash values, so the destructor has to free entries that
        // collided as well.
        for (int i = 0; i < 10; ++i)
            table.Add(QString::number(i), Tracked(destroyed));
    }
    EXPECT_EQ(destroyed, 10);
}

namespace {

int gFirstInits = 0;

class TFirstSingleton : public TSingleton {
public:
    int Value = 0;

private:
    // The constructor is private; friendship lets TSingleton::Instance create the object while
    // other code cannot.
    friend class Global::TSingleton;
    TFirstSingleton() = default;
    void Init() override { ++gFirstInits; }
};

class TSecondSingleton : public TSingleton {
private:
    friend class Global::TSingleton;
    TSecondSingleton() = default;
};

class TFailingSingleton : public TSingleton {
private:
    friend class Global::TSingleton;
    TFailingSingleton() = default;
    void Init() override { throw EInOutError(QStringLiteral("init failed")); }
};

// Records what the manager does when it destroys it.
struct TDoneLog {
    bool DoneRan = false;
    bool ManagerDestroying = false;
    bool Destroyed = false;
};

class TLoggingSingleton : public TSingleton {
public:
    TLoggingSingleton(TDoneLog& log, const TSingletonManager& manager) : FLog(log), FManager(manager) {}

protected:
    // Becomes true only if Done ran first, so this one flag also proves the order of the two
    // calls.
    ~TLoggingSingleton() override { FLog.Destroyed = FLog.DoneRan; }
    void Done() override
    {
        FLog.DoneRan = true;
        FLog.ManagerDestroying = FManager.Destroying();
    }

private:
    TDoneLog& FLog;
    const TSingletonManager& FManager;
};

} // namespace

TEST(GlobalSingleton, OneInstancePerClassAndInitOnce)
{
    TFirstSingleton& first = TSingleton::Instance<TFirstSingleton>();
    first.Value = 42;
    TFirstSingleton& again = TSingleton::Instance<TFirstSingleton>();
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(again.Value, 42);
    EXPECT_EQ(gFirstInits, 1);
    TSecondSingleton& second = TSingleton::Instance<TSecondSingleton>();
    // The two classes are siblings, whose pointers cannot be compared directly, hence the casts.
    EXPECT_NE(static_cast<void*>(&second), static_cast<void*>(&first));
    EXPECT_TRUE(SingletonManager().SingletonExists<TFirstSingleton>());
    EXPECT_EQ(&SingletonManager().Lookup<TSecondSingleton>(), &second);
}

TEST(GlobalSingleton, FailedInitRegistersNothing)
{
    EXPECT_THROW(TSingleton::Instance<TFailingSingleton>(), EInOutError);
    EXPECT_FALSE(SingletonManager().SingletonExists<TFailingSingleton>());
    EXPECT_THROW(SingletonManager().Lookup<TFailingSingleton>(), EListError);
}

TEST(GlobalSingleton, ManagerRunsDoneWhileDestroying)
{
    // Both logs are declared outside the manager's scope, because the singletons write to them
    // while the manager is being destroyed.
    TDoneLog log;
    TDoneLog rejectedLog;
    {
        TSingletonManager manager;
        EXPECT_TRUE(manager.RegisterSingleton(TSingletonPtr(new TLoggingSingleton(log, manager))));
        // A second object of the same class is refused, and Done is not run for it.
        EXPECT_FALSE(manager.RegisterSingleton(TSingletonPtr(new TLoggingSingleton(rejectedLog, manager))));
        EXPECT_FALSE(rejectedLog.DoneRan);
        EXPECT_FALSE(manager.Destroying());
        EXPECT_FALSE(log.DoneRan);
    }
    EXPECT_TRUE(log.DoneRan);
    EXPECT_TRUE(log.ManagerDestroying);
    EXPECT_TRUE(log.Destroyed);
}
