#pragma once

#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QList>
#include <QHash>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QJsonArray;

// Component resources on Linux. A module is the program itself (its compiled-in Qt resources) or a Qt
// resource file (.rcc) loaded at run time; a module's resource of a type lies at ":/<root>/<type>/<name>",
// the program's root being "vhprogram" (Qt also finds a mapped file's resources under ":/", so no module
// may use the bare root). The product package is the loaded "vhSolvane.rcc" in the program's
// folder. A component resource is a JSON document:
//   {"properties": {<name>: <value>}, "components": [{"class": c, "name": n, "properties": {...},
//    "components": [...]}]}
// whose components are created by class name (QLabel, QPushButton, QLineEdit, QCheckBox, QFrame, QWidget
// and whatever is registered) and whose properties are Qt properties; a rectangle is [x, y, w, h].

class EResNotFound : public Exception {
    using Exception::Exception;
};
class EReadError : public Exception {
    using Exception::Exception;
};

using HMODULE = int;
inline constexpr HMODULE HInstance = 1;
inline const QString RT_RCDATA = QStringLiteral("RCDATA");

// The stream a getter supplies for an instance, or null for none.
using TFResStreamGeter = std::function<std::unique_ptr<QIODevice>(QObject* aInstance)>;
using TResourceStreamGetters = QHash<QString, TFResStreamGeter>;

// Program-wide getters by class name; null until the redirection is first installed.
TResourceStreamGetters* ResourceStreamGetters();

// Makes a component class known to the reader.
void RegisterComponentClass(const QString& className, const std::function<QObject*()>& factory);

// Loads a resource file as a module; 0 when it cannot be read. Freeing unregisters it.
HMODULE LoadResourceModule(const QString& fileName);
void FreeResourceModule(HMODULE module);
// The program first, then the loaded modules in load order.
QList<HMODULE> ResourceModules();
bool HasResource(HMODULE module, const QString& name, const QString& resType);

// The class name the resources are named after: the meta-object's, without namespaces.
QString ComponentClassName(const QObject* instance);

void InstallResourceRedirect();
void RemoveResourceRedirect(bool FreeGetters);
bool ResourceRedirectInstalled();

HMODULE FindResourceModule(const QString& Name, const QString& ResType, HMODULE Exclude);
bool LoadFromResourceModule(QObject* Instance, const QString& ResType, HMODULE Exclude);
bool LoadFromStreamGetter(QObject* Instance);
bool LoadFromPackageResource(QObject* Instance, bool UseReader, const QString& ResType);

// Reads the component resource of the instance's class from the program; true when one was read. While the
// redirection is installed, this goes through RedirectedInitInheritedComponent.
bool InitInheritedComponent(QObject* Instance);
bool RedirectedInitInheritedComponent(QObject* Instance);

// The data of a named or numbered resource of a module. While the redirection is installed, a resource
// the module lacks is looked up in the product package and the other modules.
class TResourceStream {
public:
    TResourceStream(HMODULE Instance, const QString& ResName, const QString& ResType);
    TResourceStream(HMODULE Instance, int ResID, const QString& ResType);

    const QByteArray& Memory() const { return FMemory; }
    qint64 Size() const { return FMemory.size(); }

private:
    // A numbered resource is named by its number in decimal.
    void Initialize(HMODULE Instance, const QString& Name, const QString& ResType);

    QByteArray FMemory;
};

// Reads a component resource into a root. Names already taken get "<name>_vhx<n>"; a component whose
// name the root already has for a component of the same class and owner is a duplicate, destroyed with
// the reader.
class TVHCompReader {
public:
    // Renaming off: a taken name is an error, as in the platform's plain reading.
    explicit TVHCompReader(const QByteArray& Stream, bool Rename = true);
    ~TVHCompReader();
    TVHCompReader(const TVHCompReader&) = delete;
    TVHCompReader& operator=(const TVHCompReader&) = delete;

    void ReadRootComponent(QObject* Root);
    void SetName(QObject* Component, QString& Name);

    QObject* MainInstance = nullptr;
    QStringList ToCleanUp;

private:
    void ReadComponents(const QJsonArray& components, QObject* parent);

    QByteArray FStream;
    bool FRename;
};

// Reads a component resource into the root without renaming (the platform's plain reading).
void ReadComponent(const QByteArray& Stream, QObject* Root);
