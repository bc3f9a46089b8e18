#pragma once

#include "platform/rtl/Object.h"

#include <QString>
#include <QStringList>
#include <optional>

// The current user's registry key "\Software\Kelmar" and the keys below it, kept as the QSettings
// store of the organisation "Kelmar" in the user's configuration folder ($XDG_CONFIG_HOME or
// ~/.config, file Kelmar.conf). Key paths use "\" and are compared without regard to case; a path
// beginning with "\" starts at the user's root, any other is relative to the open key. Keys outside
// "\Software\Kelmar" do not exist here and cannot be created.
// A key exists when it holds values or subkeys, or was created with CreateKey: a created key keeps
// a marker value named ".key", so value names beginning with "." are not available.
class TRegistry : public TObject {
public:
    // False when the key does not exist and canCreate is false, or when it cannot be created.
    bool OpenKey(const QString& key, bool canCreate);
    void CloseKey();
    bool KeyExists(const QString& key) const;
    bool CreateKey(const QString& key);
    // The open key as a path from the root ("\Software\Kelmar\..."); empty when none is open.
    QString CurrentPath() const;

    // Values of the open key. A missing value reads as empty. Writing without an open key, a name
    // that is empty, holds "/" or "\" or begins with ".", or a write the store cannot keep, raises
    // EInOutError.
    QString ReadString(const QString& name) const;
    void WriteString(const QString& name, const QString& value);
    bool ValueExists(const QString& name) const;
    bool DeleteValue(const QString& name);

private:
    // The groups below the store's root of an absolute or relative key; false outside the store.
    bool Resolve(const QString& key, QStringList& groups) const;

    std::optional<QStringList> FCurrent;
};
