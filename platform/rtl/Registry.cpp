/*
 * Presents a tree of registry-like keys on top of a QSettings INI file, with each key mapped to a
 * settings group. A path is turned into a list of group names by Resolve, EnterKey moves a freshly
 * opened store into that group under its stored spelling, and the value is then read or written
 * there. The group list of the open key is the one thing remembered between calls, so OpenKey has
 * to succeed before values can be used. Writes are synced before returning, because the store's
 * status shows a failure only then.
 */
#include "platform/rtl/Registry.h"

#include "platform/rtl/Exception.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <memory>

namespace {

const QStringList kStoreRoot{QStringLiteral("Software"), QStringLiteral("Kelmar")};
// QSettings has no empty groups: a group is listed only while something is stored in it, so a key
// without values needs this entry to exist.
const QString kKeyMarker = QStringLiteral(".key");

// Opened afresh for every operation, so that the configuration folder is taken from the environment
// of the moment and changes made by other programs are seen.
std::unique_ptr<QSettings> OpenStore()
{
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    return std::make_unique<QSettings>(folder.filePath(QStringLiteral("Kelmar.conf")), QSettings::IniFormat);
}

// Gives the stored spelling of name, the first match winning, or an empty string when there is
// none.
QString Find(const QStringList& names, const QString& name)
{
    for (const QString& candidate : names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return QString();
}

// Enters the group of the key, taking the case of the groups already stored; exists tells whether
// every group was found.
void EnterKey(QSettings& store, const QStringList& groups, bool& exists)
{
    // The store's root has no group to look up, so it counts as existing once the file holds any
    // entry, at whatever depth.
    exists = groups.isEmpty() ? !store.allKeys().isEmpty() : true;
    for (const QString& group : groups) {
        // Below a missing group nothing can exist, so the remaining names are entered as given.
        // With "App" stored, the path "app", "New" enters "App/New" and sets exists to false,
        // ready for a caller that creates it.
        const QString stored = exists ? Find(store.childGroups(), group) : QString();
        if (stored.isEmpty())
            exists = false;
        store.beginGroup(stored.isEmpty() ? group : stored);
    }
}

// Looks in the group the store is in, so EnterKey must come first. Names beginning with "." count
// as not found, which hides the key marker.
QString StoredValueName(const QSettings& store, const QString& name)
{
    return name.startsWith(u'.') ? QString() : Find(store.childKeys(), name);
}

void CheckStored(QSettings& store, const QString& name)
{
    store.sync();
    if (store.status() != QSettings::NoError)
        throw EInOutError(QStringLiteral("Failed to set data for '%1' in %2")
                              .arg(name, QDir::toNativeSeparators(store.fileName())));
}

} // namespace

bool TRegistry::Resolve(const QString& key, QStringList& groups) const
{
    const QStringList parts = key.split(u'\\', Qt::SkipEmptyParts);
    // QSettings separates groups with "/", so such a part would silently become two levels.
    if (std::any_of(parts.begin(), parts.end(), [](const QString& part) { return part.contains(u'/'); }))
        return false;
    // With "App" open, "Forms\Main" gives "App", "Forms", "Main". With no key open, a path without
    // a leading "\" is read from the root as well.
    if (FCurrent && !key.startsWith(u'\\')) {
        groups = *FCurrent + parts;
        return true;
    }
    if (parts.size() < kStoreRoot.size())
        return false;
    for (qsizetype i = 0; i < kStoreRoot.size(); ++i) {
        if (parts[i].compare(kStoreRoot[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    // "\software\kelmar\App" leaves just "App"; the root key itself leaves an empty list.
    groups = parts.mid(kStoreRoot.size());
    return true;
}

// FCurrent is set last, so a failed call leaves the previously open key open.
bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    QStringList groups;
    if (!Resolve(key, groups))
        return false;
    const std::unique_ptr<QSettings> store = OpenStore();
    bool exists = false;
    EnterKey(*store, groups, exists);
    if (!exists) {
        if (!canCreate)
            return false;
        store->setValue(kKeyMarker, true);
        store->sync();
        if (store->status() != QSettings::NoError)
            return false;
    }
    // The path keeps the case of the stored groups.
    FCurrent = store->group().isEmpty() ? QStringList() : store->group().split(u'/');
    return true;
}

void TRegistry::CloseKey() { FCurrent.reset(); }

bool TRegistry::KeyExists(const QString& key) const
{
    QStringList groups;
    if (!Resolve(key, groups))
        return false;
    bool exists = false;
    EnterKey(*OpenStore(), groups, exists);
    return exists;
}

bool TRegistry::CreateKey(const QString& key)
{
    QStringList groups;
    if (!Resolve(key, groups))
        return false;
    const std::unique_ptr<QSettings> store = OpenStore();
    bool exists = false;
    EnterKey(*store, groups, exists);
    if (exists)
        return true;
    store->setValue(kKeyMarker, true);
    store->sync();
    return store->status() == QSettings::NoError;
}

QString TRegistry::CurrentPath() const
{
    if (!FCurrent)
        return QString();
    return u'\\' + (kStoreRoot + *FCurrent).join(u'\\');
}

QString TRegistry::ReadString(const QString& name) const
{
    if (!FCurrent)
        return QString();
    const std::unique_ptr<QSettings> store = OpenStore();
    bool exists = false;
    EnterKey(*store, *FCurrent, exists);
    const QString stored = StoredValueName(*store, name);
    return stored.isEmpty() ? QString() : store->value(stored).toString();
}

void TRegistry::WriteString(const QString& name, const QString& value)
{
    if (!FCurrent || name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\'))
        throw EInOutError(QStringLiteral("Failed to set data for '%1'").arg(name));
    const std::unique_ptr<QSettings> store = OpenStore();
    bool exists = false;
    EnterKey(*store, *FCurrent, exists);
    const QString stored = StoredValueName(*store, name);
    // Reusing the stored spelling keeps "Width" and "width" from becoming two values.
    store->setValue(stored.isEmpty() ? name : stored, value);
    CheckStored(*store, name);
}

bool TRegistry::ValueExists(const QString& name) const
{
    if (!FCurrent)
        return false;
    const std::unique_ptr<QSettings> store = OpenStore();
    bool exists = false;
    EnterKey(*store, *FCurrent, exists);
    // True also for a value stored as empty, which ReadString cannot tell from a missing one.
    return !StoredValueName(*store, name).isEmpty();
}

bool TRegistry::DeleteValue(const QString& name)
{
    if (!FCurrent)
        return false;
    const std::unique_ptr<QSettings> store = OpenStore();
    bool exists = false;
    EnterKey(*store, *FCurrent, exists);
    const QString stored = StoredValueName(*store, name);
    if (stored.isEmpty())
        return false;
    store->remove(stored);
    // The key itself stays, as a registry key does when its last value goes.
    store->setValue(kKeyMarker, true);
    // The removal and the marker are both still in memory here and reach the file with this sync.
    CheckStored(*store, name);
    return true;
}
