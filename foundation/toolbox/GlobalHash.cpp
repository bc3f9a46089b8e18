/*
 * Keeps owned objects under string keys in a bucketed hash table, and the process's singletons in
 * a map keyed by concrete class. Adding, finding and deleting first pick one bucket through
 * BucketIndex and then scan it for an equal key, so a key occurs at most once. A singleton request
 * passes through InstanceOf, which makes, initialises and registers a missing instance before
 * looking it up. The manager owns it from then on.
 */
#include "foundation/toolbox/GlobalHash.h"

#include "platform/rtl/Exception.h"

#include <algorithm>

namespace Global {

THashItem::THashItem(QString id, std::unique_ptr<TObject> data) : FId(std::move(id)), FData(std::move(data)) {}

std::unique_ptr<TObject> THashItem::ReplaceData(std::unique_ptr<TObject> data)
{
    std::swap(FData, data);
    return data;
}

THashTable::THashTable(int32_t tableSize) : FTableSize(tableSize)
{
    // Tested before the resize: a negative size cast to size_t would ask for an enormous vector,
    // and zero would make HashOf divide by zero.
    if (tableSize < 1)
        throw ERangeError(QStringLiteral("Rozmiar tablicy mieszającej musi wynosić co najmniej 1 (podano %1).")
                              .arg(tableSize));
    FData.resize(size_t(tableSize));
}

THashTable::~THashTable() = default;

int32_t THashTable::HashOf(const QString& key) const
{
    uint32_t h = 0;
    for (const QChar c : key) {
        // The top bits are folded back and cleared after each character. For "AB" and 10 buckets h
        // goes from 0x41 to 0x4142, g is 0x4000, h becomes 0x142 (322), and the bucket is 2.
        h = (h << 8) + c.unicode();
        const uint32_t g = h & 0xF000F000u;
        if (g != 0)
            h = h ^ (g >> 21) ^ g;
    }
    return int32_t(h % uint32_t(FTableSize));
}

size_t THashTable::BucketIndex(const QString& key) const
{
    const int32_t index = HashOf(key);
    if (index < 0 || index >= FTableSize)
        throw ERangeError(QStringLiteral("Indeks kubełka %1 klucza '%2' poza tablicą o rozmiarze %3.")
                              .arg(index)
                              .arg(key)
                              .arg(FTableSize));
    return size_t(index);
}

std::unique_ptr<TObject> THashTable::Add(const QString& key, std::unique_ptr<TObject> data)
{
    TBucket& bucket = FData[BucketIndex(key)];
    for (const auto& item : bucket) {
        // The entry and its key stay in place; a caller that ignores the returned object destroys
        // it.
        if (item->Id() == key)
            return item->ReplaceData(std::move(data));
    }
    bucket.push_back(std::make_unique<THashItem>(key, std::move(data)));
    return nullptr;
}

TObject* THashTable::items(const QString& key) const
{
    for (const auto& item : FData[BucketIndex(key)]) {
        if (item->Id() == key)
            return item->Data();
    }
    return nullptr;
}

bool THashTable::Contains(const QString& key) const { return items(key) != nullptr; }

void THashTable::Delete(const QString& key)
{
    TBucket& bucket = FData[BucketIndex(key)];
    const auto found = std::find_if(bucket.begin(), bucket.end(), [&key](const auto& item) { return item->Id() == key; });
    if (found != bucket.end())
        bucket.erase(found);
}

void THashTable::ClearAll()
{
    for (TBucket& bucket : FData)
        bucket.clear();
}

void TSingletonDeleter::operator()(TSingleton* instance) const { delete instance; }

TSingleton& TSingleton::InstanceOf(const std::type_index& type, TFactory factory)
{
    TSingletonManager& manager = SingletonManager();
    if (!manager.SingletonExists(type)) {
        TSingletonPtr instance(factory());
        // Init runs before registration, so it must not request its own class through Instance:
        // the lookup would still miss and start another creation. If Init throws, the instance is
        // freed without Done.
        instance->Init();
        manager.RegisterSingleton(std::move(instance));
    }
    return manager.Lookup(type);
}

TSingletonManager::~TSingletonManager()
{
    FDestroying = true;
    // Every Done runs before the first instance is freed, so one Done can still reach another
    // instance. The map gives no fixed order.
    for (auto& entry : FInstances)
        entry.second->Done();
    FInstances.clear();
    FDestroying = false;
}

bool TSingletonManager::RegisterSingleton(TSingletonPtr instance)
{
    if (!instance)
        return false;
    const std::type_index type(typeid(*instance));
    // try_emplace leaves the pointer untouched when the class is present, so the rejected instance
    // is freed on return.
    return FInstances.try_emplace(type, std::move(instance)).second;
}

TSingleton& TSingletonManager::Lookup(const std::type_index& type) const
{
    const auto found = FInstances.find(type);
    if (found == FInstances.end())
        throw EListError(QStringLiteral("Brak instancji singletonu klasy %1.").arg(QString::fromLatin1(type.name())));
    return *found->second;
}

bool TSingletonManager::SingletonExists(const std::type_index& type) const { return FInstances.contains(type); }

TSingletonManager& SingletonManager()
{
    static TSingletonManager manager;
    return manager;
}

} // namespace Global
