#pragma once

#include "platform/rtl/Object.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Global {

// One entry of a hash table: the key and the object stored under it, owned by the entry.
class THashItem {
public:
    THashItem(QString id, std::unique_ptr<TObject> data);

    const QString& Id() const { return FId; }
    TObject* Data() const { return FData.get(); }
    std::unique_ptr<TObject> ReplaceData(std::unique_ptr<TObject> data);

private:
    QString FId;
    std::unique_ptr<TObject> FData;
};

// A string-keyed table of owned objects with a fixed number of buckets. Keys compare exactly
// (case-sensitive, by character codes).
class THashTable {
public:
    // Raises ERangeError for a size below 1.
    explicit THashTable(int32_t tableSize);
    virtual ~THashTable();
    THashTable(const THashTable&) = delete;
    THashTable& operator=(const THashTable&) = delete;

    // The bucket of a key.
    virtual int32_t HashOf(const QString& key) const;

    // Stores the object under the key. When the key is already there its object is replaced and
    // handed back to the caller (the table no longer owns it); otherwise the result is empty.
    std::unique_ptr<TObject> Add(const QString& key, std::unique_ptr<TObject> data);
    // The object stored under the key; nullptr when the key is absent.
    TObject* items(const QString& key) const;
    // A key stored with no object counts as absent.
    bool Contains(const QString& key) const;
    // Removes the key and destroys its object; nothing when the key is absent.
    void Delete(const QString& key);
    void ClearAll();

    int32_t TableSize() const { return FTableSize; }

private:
    using TBucket = std::vector<std::unique_ptr<THashItem>>;

    // HashOf checked against the table, since descendants may override it.
    size_t BucketIndex(const QString& key) const;

    int32_t FTableSize;
    std::vector<TBucket> FData;
};

class TSingletonManager;

// The base of classes with exactly one instance per process and concrete class. The instance is
// reached through Instance<T>(): the first call makes it and runs Init, later calls give the same
// object. The process-wide manager destroys every instance at the end of the process, running Done
// first; ordinary code cannot destroy one. A descendant keeps its constructor and destructor
// non-public and declares `friend class Global::TSingleton;` so that only Instance<T>() makes it.
class TSingleton {
public:
    TSingleton(const TSingleton&) = delete;
    TSingleton& operator=(const TSingleton&) = delete;

    template <class T>
    static T& Instance();

protected:
    TSingleton() = default;
    virtual ~TSingleton() = default;

    // Runs once, when the instance is made.
    virtual void Init() {}
    // Runs when the manager really destroys the instance; descendants free their fields here.
    virtual void Done() {}

private:
    friend class TSingletonManager;
    friend struct TSingletonDeleter;

    using TFactory = TSingleton* (*)();
    static TSingleton& InstanceOf(const std::type_index& type, TFactory factory);
};

// Releases the memory of an instance (without Done: that is the manager's part).
struct TSingletonDeleter {
    void operator()(TSingleton* instance) const;
};

using TSingletonPtr = std::unique_ptr<TSingleton, TSingletonDeleter>;

// Keeps the single instance of every singleton class until it is destroyed itself.
class TSingletonManager {
public:
    TSingletonManager() = default;
    // Destroys every registered instance, each after its Done.
    ~TSingletonManager();
    TSingletonManager(const TSingletonManager&) = delete;
    TSingletonManager& operator=(const TSingletonManager&) = delete;

    // Takes the instance under its class unless the class already has one; answers whether it did.
    // An instance that is not taken is released again.
    bool RegisterSingleton(TSingletonPtr instance);
    // The instance of the class; raises EListError when the class has none.
    TSingleton& Lookup(const std::type_index& type) const;
    bool SingletonExists(const std::type_index& type) const;

    template <class T>
    T& Lookup() const { return static_cast<T&>(Lookup(std::type_index(typeid(T)))); }
    template <class T>
    bool SingletonExists() const { return SingletonExists(std::type_index(typeid(T))); }

    // Set only while the manager destroys its instances.
    bool Destroying() const { return FDestroying; }

private:
    std::unordered_map<std::type_index, TSingletonPtr> FInstances;
    bool FDestroying = false;
};

// The manager of the process, made on first use and destroyed at the end of the process.
TSingletonManager& SingletonManager();

template <class T>
T& TSingleton::Instance()
{
    static_assert(std::is_base_of_v<TSingleton, T>, "Instance<T>() is for descendants of TSingleton");
    return static_cast<T&>(InstanceOf(std::type_index(typeid(T)), []() -> TSingleton* { return new T(); }));
}

} // namespace Global
