/*
 * Finds component and data resources by name in the program and in resource files loaded at run
 * time, and builds objects from their JSON. One TStan holds the loaded modules, the stream
 * getters, the class factories and the redirection flag. InitInheritedComponent is the entry for a
 * form: with the flag on, a getter for the class wins, then the program's own resource, then the
 * other modules, and a top-level window also gets the package's additions. The reading itself ends
 * in TVHCompReader, which sets properties and creates children recursively.
 */
#include "windows/forms/ResourceRedirect.h"
#include "platform/rtl/Finally.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMetaProperty>
#include <QPushButton>
#include <QRect>
#include <QResource>
#include <QWidget>

namespace {

struct TModul {
    QString Plik;
    QString Korzen;
};

struct TStan {
    bool Zainstalowane = false;
    std::unique_ptr<TResourceStreamGetters> Gettery;
    QMap<HMODULE, TModul> Moduly;
    // The program is 1, so loaded modules count from 2 and 0 is free to mean no module.
    HMODULE Nastepny = HInstance + 1;
    HMODULE Pakiet = 0;
    QHash<QString, std::function<QObject*()>> Klasy{
        {QStringLiteral("QObject"), [] { return new QObject; }},
        {QStringLiteral("QWidget"), [] { return new QWidget; }},
        {QStringLiteral("QFrame"), [] { return new QFrame; }},
        {QStringLiteral("QLabel"), [] { return new QLabel; }},
        {QStringLiteral("QPushButton"), [] { return new QPushButton; }},
        {QStringLiteral("QLineEdit"), [] { return new QLineEdit; }},
        {QStringLiteral("QCheckBox"), [] { return new QCheckBox; }},
    };
};

TStan& Stan()
{
    static TStan stan;
    return stan;
}

// An unknown or freed handle gives an empty path. Module 2 with type RCDATA and name TOkno gives
// ":/vhmodule2/RCDATA/TOkno", while module 1 uses the root vhprogram.
QString SciezkaZasobu(HMODULE module, const QString& name, const QString& resType)
{
    QString korzen = QStringLiteral("vhprogram");
    if (module != HInstance) {
        const auto modul = Stan().Moduly.constFind(module);
        if (modul == Stan().Moduly.constEnd())
            return {};
        korzen = modul->Korzen;
    }
    return QStringLiteral(":/%1/%2/%3").arg(korzen, resType, name);
}

QByteArray DaneZasobu(HMODULE module, const QString& name, const QString& resType)
{
    QFile plik(SciezkaZasobu(module, name, resType));
    if (!plik.open(QIODevice::ReadOnly))
        return {};
    return plik.readAll();
}

// The loaded product package, looked up again at each need while it is not loaded.
HMODULE ModulPakietu()
{
    TStan& stan = Stan();
    // Handles are not reused, so a cached one still in the map is the same module; once it is
    // freed, the search below runs again.
    if (stan.Pakiet != 0 && stan.Moduly.contains(stan.Pakiet))
        return stan.Pakiet;
    stan.Pakiet = 0;
    const QString plik = QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vhSolvane.rcc")))
                             .absoluteFilePath();
    // Both paths are absolute, so a package loaded under a relative name matches too. The loop has
    // no break: if the file was loaded twice, the later handle wins.
    for (auto it = stan.Moduly.constBegin(); it != stan.Moduly.constEnd(); ++it)
        if (it->Plik == plik)
            stan.Pakiet = it.key();
    return stan.Pakiet;
}

QVariant Wartosc(const QMetaProperty& wlasciwosc, const QJsonValue& wartosc)
{
    // A JSON array would become a variant list, which does not convert to a rectangle. So [10, 20,
    // 300, 40] is turned by hand into x 10, y 20, width 300, height 40; a missing number counts as
    // 0.
    if (wlasciwosc.metaType().id() == QMetaType::QRect && wartosc.isArray()) {
        const QJsonArray liczby = wartosc.toArray();
        return QRect(liczby.at(0).toInt(), liczby.at(1).toInt(), liczby.at(2).toInt(), liczby.at(3).toInt());
    }
    QVariant wynik = wartosc.toVariant();
    wynik.convert(wlasciwosc.metaType());
    return wynik;
}

void UstawWlasciwosci(QObject* obiekt, const QJsonObject& wlasciwosci)
{
    const QMetaObject* meta = obiekt->metaObject();
    for (auto it = wlasciwosci.constBegin(); it != wlasciwosci.constEnd(); ++it) {
        const int indeks = meta->indexOfProperty(it.key().toUtf8().constData());
        if (indeks < 0)
            throw EReadError(QStringLiteral("Nieznana właściwość %1 obiektu klasy %2").arg(it.key(), ComponentClassName(obiekt)));
        const QMetaProperty wlasciwosc = meta->property(indeks);
        if (!wlasciwosc.write(obiekt, Wartosc(wlasciwosc, it.value())))
            throw EReadError(QStringLiteral("Błędna wartość właściwości %1 obiektu klasy %2").arg(it.key(), ComponentClassName(obiekt)));
    }
}

// True when no top-level window of the program bears the name.
bool NazwaGlobalnieWolna(const QString& name)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return true;
    for (const QWidget* okno : QApplication::topLevelWidgets())
        if (okno->objectName() == name)
            return false;
    return true;
}

// On for the whole run of a program that holds the redirector.
const struct TInstalacjaNaCzasProgramu {
    // The call reaches Stan(), whose static is therefore complete before this object is and
    // destroyed after it, so the destructor below can still use the state.
    TInstalacjaNaCzasProgramu() { InstallResourceRedirect(); }
    ~TInstalacjaNaCzasProgramu() { RemoveResourceRedirect(true); }
} InstalacjaNaCzasProgramu;

} // namespace

TResourceStreamGetters* ResourceStreamGetters()
{
    return Stan().Gettery.get();
}

// A later registration of a name replaces the earlier one. The factory must make a new object at
// each call, because the reader takes ownership of it.
void RegisterComponentClass(const QString& className, const std::function<QObject*()>& factory)
{
    Stan().Klasy.insert(className, factory);
}

HMODULE LoadResourceModule(const QString& fileName)
{
    TStan& stan = Stan();
    const HMODULE modul = stan.Nastepny;
    const QString korzen = QStringLiteral("vhmodule%1").arg(modul);
    const QString plik = QFileInfo(fileName).absoluteFilePath();
    // The root carries the handle, so modules holding the same type and name do not collide. The
    // counter moves on only after success, so a failed load uses up no handle.
    if (!QResource::registerResource(plik, QLatin1Char('/') + korzen))
        return 0;
    ++stan.Nastepny;
    stan.Moduly.insert(modul, TModul{plik, korzen});
    return modul;
}

void FreeResourceModule(HMODULE module)
{
    const auto modul = Stan().Moduly.find(module);
    if (modul == Stan().Moduly.end())
        return;
    QResource::unregisterResource(modul->Plik, QLatin1Char('/') + modul->Korzen);
    Stan().Moduly.erase(modul);
}

QList<HMODULE> ResourceModules()
{
    QList<HMODULE> moduly{HInstance};
    moduly << Stan().Moduly.keys();
    return moduly;
}

bool HasResource(HMODULE module, const QString& name, const QString& resType)
{
    const QString sciezka = SciezkaZasobu(module, name, resType);
    return !sciezka.isEmpty() && QFileInfo(sciezka).isFile();
}

QString ComponentClassName(const QObject* instance)
{
    const QString nazwa = QString::fromLatin1(instance->metaObject()->className());
    return nazwa.mid(nazwa.lastIndexOf(QLatin1Char(':')) + 1);
}

void InstallResourceRedirect()
{
    TStan& stan = Stan();
    if (stan.Zainstalowane)
        return;
    if (!stan.Gettery)
        stan.Gettery = std::make_unique<TResourceStreamGetters>();
    stan.Zainstalowane = true;
}

// With FreeGetters false the getters survive a temporary switch-off; with true they are destroyed,
// and pointers taken from ResourceStreamGetters() become invalid.
void RemoveResourceRedirect(bool FreeGetters)
{
    TStan& stan = Stan();
    if (!stan.Zainstalowane)
        return;
    if (FreeGetters)
        stan.Gettery.reset();
    stan.Zainstalowane = false;
}

bool ResourceRedirectInstalled()
{
    return Stan().Zainstalowane;
}

// Looks in the product package first, then the program, then the other modules in load order,
// passing over Exclude. When nothing matches, the result is the program's handle, or 0 if the
// program is the excluded one. A non-zero answer therefore proves nothing, and callers check
// HasResource again.
HMODULE FindResourceModule(const QString& Name, const QString& ResType, HMODULE Exclude)
{
    HMODULE wynik = HInstance;
    const HMODULE pakiet = ModulPakietu();
    if (pakiet != 0 && pakiet != Exclude && HasResource(pakiet, Name, ResType)) {
        wynik = pakiet;
    } else {
        for (const HMODULE modul : ResourceModules())
            if (modul != Exclude && HasResource(modul, Name, ResType)) {
                wynik = modul;
                break;
            }
    }
    return wynik == Exclude ? 0 : wynik;
}

bool LoadFromResourceModule(QObject* Instance, const QString& ResType, HMODULE Exclude)
{
    const QString nazwa = ComponentClassName(Instance);
    const HMODULE modul = FindResourceModule(nazwa, ResType, Exclude);
    if (modul == 0 || !HasResource(modul, nazwa, ResType))
        return false;
    ReadComponent(DaneZasobu(modul, nazwa, ResType), Instance);
    return true;
}

// False means there is no getter or it gave a null stream. An empty stream counts as handled:
// nothing is read and true comes back, so a getter can leave the instance as it is.
bool LoadFromStreamGetter(QObject* Instance)
{
    const TResourceStreamGetters* gettery = ResourceStreamGetters();
    const QString nazwa = ComponentClassName(Instance);
    if (gettery == nullptr || !gettery->contains(nazwa))
        return false;
    const std::unique_ptr<QIODevice> strumien = gettery->value(nazwa)(Instance);
    if (!strumien)
        return false;
    if (strumien->size() != 0) {
        try {
            if (!strumien->isOpen())
                strumien->open(QIODevice::ReadOnly);
            ReadComponent(strumien->readAll(), Instance);
        } catch (const std::exception&) {
            throw Exception(QStringLiteral("Błąd dynamicznego ładowania zasobów dla klasy: ") + nazwa + QStringLiteral(" !"));
        }
    }
    return true;
}

// With UseReader, taken names are changed and a reading error is swallowed, yet the answer is
// still true, since it tells that the package has the resource. Without it, names must be free and
// errors reach the caller.
bool LoadFromPackageResource(QObject* Instance, bool UseReader, const QString& ResType)
{
    const HMODULE pakiet = ModulPakietu();
    const QString nazwa = ComponentClassName(Instance);
    if (pakiet == 0 || !HasResource(pakiet, nazwa, ResType))
        return false;
    const QByteArray dane = DaneZasobu(pakiet, nazwa, ResType);
    if (UseReader) {
        try {
            TVHCompReader czytnik(dane);
            czytnik.MainInstance = Instance;
            czytnik.ReadRootComponent(Instance);
        } catch (const std::exception&) {
            // The package's additions are optional: the form stays as its own resource made it.
        }
    } else {
        ReadComponent(dane, Instance);
    }
    return true;
}

bool InitInheritedComponent(QObject* Instance)
{
    if (ResourceRedirectInstalled())
        return RedirectedInitInheritedComponent(Instance);
    const QString nazwa = ComponentClassName(Instance);
    if (!HasResource(HInstance, nazwa, RT_RCDATA))
        return false;
    ReadComponent(DaneZasobu(HInstance, nazwa, RT_RCDATA), Instance);
    return true;
}

// A registered getter decides alone: when it yields no stream, the result is false and the
// program's own resource is not tried.
bool RedirectedInitInheritedComponent(QObject* Instance)
{
    const TResourceStreamGetters* gettery = ResourceStreamGetters();
    if (gettery != nullptr && !gettery->isEmpty() && gettery->contains(ComponentClassName(Instance)))
        return LoadFromStreamGetter(Instance);
    // With the flag on, InitInheritedComponent would come straight back here without end. It is
    // switched off for the one call, keeping the getters, and switched on again as the block ends,
    // also when reading throws.
    RemoveResourceRedirect(false);
    bool wynik = false;
    {
        const TFinally przywroc([] { InstallResourceRedirect(); });
        wynik = InitInheritedComponent(Instance);
    }
    if (!wynik)
        return LoadFromResourceModule(Instance, RT_RCDATA, 0);
    const auto* widget = qobject_cast<const QWidget*>(Instance);
    if (widget != nullptr && widget->isWindow()) {
        try {
            LoadFromPackageResource(Instance, true, RT_RCDATA);
        } catch (const std::exception&) {
            // Reading the package's additions on top never spoils a form its own resource made.
        }
    }
    return true;
}

TResourceStream::TResourceStream(HMODULE Instance, const QString& ResName, const QString& ResType)
{
    Initialize(Instance, ResName, ResType);
}

TResourceStream::TResourceStream(HMODULE Instance, int ResID, const QString& ResType)
{
    Initialize(Instance, QString::number(ResID), ResType);
}

void TResourceStream::Initialize(HMODULE Instance, const QString& Name, const QString& ResType)
{
    if (HasResource(Instance, Name, ResType)) {
        FMemory = DaneZasobu(Instance, Name, ResType);
        return;
    }
    if (ResourceRedirectInstalled()) {
        const HMODULE modul = FindResourceModule(Name, ResType, 0);
        if (modul != 0 && HasResource(modul, Name, ResType)) {
            FMemory = DaneZasobu(modul, Name, ResType);
            return;
        }
    }
    throw EResNotFound(QStringLiteral("Zasób o nazwie: ") + Name + QStringLiteral(" nie został znaleziony !"));
}

TVHCompReader::TVHCompReader(const QByteArray& Stream, bool Rename) : FStream(Stream), FRename(Rename) {}

// Duplicates are looked up by name, not kept as pointers, so one already destroyed with its parent
// is not found, and deleting null does nothing. MainInstance must still be alive when the reader
// goes.
TVHCompReader::~TVHCompReader()
{
    if (MainInstance == nullptr)
        return;
    for (const QString& nazwa : std::as_const(ToCleanUp))
        delete MainInstance->findChild<QObject*>(nazwa);
}

// Broken JSON, or a document that is not an object, throws before Root is touched. A missing
// "properties" or "components" entry reads as empty.
void TVHCompReader::ReadRootComponent(QObject* Root)
{
    QJsonParseError blad;
    const QJsonDocument dokument = QJsonDocument::fromJson(FStream, &blad);
    if (!dokument.isObject())
        throw EReadError(QStringLiteral("Błędny zasób komponentu klasy %1: %2").arg(ComponentClassName(Root), blad.errorString()));
    if (MainInstance == nullptr)
        MainInstance = Root;
    const QJsonObject korzen = dokument.object();
    UstawWlasciwosci(Root, korzen.value(QStringLiteral("properties")).toObject());
    ReadComponents(korzen.value(QStringLiteral("components")).toArray(), Root);
}

void TVHCompReader::ReadComponents(const QJsonArray& components, QObject* parent)
{
    for (const QJsonValue& wpis : components) {
        const QJsonObject opis = wpis.toObject();
        const QString klasa = opis.value(QStringLiteral("class")).toString();
        const auto fabryka = Stan().Klasy.constFind(klasa);
        if (fabryka == Stan().Klasy.constEnd())
            throw EReadError(QStringLiteral("Nie znaleziono klasy komponentu: ") + klasa);
        // Owned here until it has a parent, so a throw over its name destroys it. The name is
        // settled first, while a search under MainInstance cannot yet find the component itself.
        std::unique_ptr<QObject> komponent((*fabryka)());
        QString nazwa = opis.value(QStringLiteral("name")).toString();
        if (FRename) {
            SetName(komponent.get(), nazwa);
        } else if (!nazwa.isEmpty() && MainInstance->findChild<QObject*>(nazwa) != nullptr) {
            throw EReadError(QStringLiteral("Komponent o nazwie %1 już istnieje").arg(nazwa));
        }
        komponent->setObjectName(nazwa);
        auto* widget = qobject_cast<QWidget*>(komponent.get());
        auto* rodzic = qobject_cast<QWidget*>(parent);
        if (widget != nullptr && rodzic != nullptr) {
            // QObject::setParent is not virtual and QWidget has its own, which hides the widget,
            // so it must be shown again.
            widget->setParent(rodzic);
            widget->show();
        } else {
            komponent->setParent(parent);
        }
        QObject* wczytany = komponent.release();
        UstawWlasciwosci(wczytany, opis.value(QStringLiteral("properties")).toObject());
        ReadComponents(opis.value(QStringLiteral("components")).toArray(), wczytany);
    }
}

// Tries the name itself, then adds _vhx1, _vhx2 and so on until neither a top-level window nor an
// object under MainInstance has it. With Panel and Panel_vhx1 taken, the result is Panel_vhx2,
// since the number goes on the original name.
void TVHCompReader::SetName(QObject* Component, QString& Name)
{
    // Stays set once a taken name is found on an object of exactly the same class. A clash with
    // another class, or with a top-level window alone, changes the name but does not mark the
    // component for destruction.
    bool duplikat = false;
    const auto wolna = [&](const QString& kandydat) {
        const QObject* istniejacy = MainInstance != nullptr ? MainInstance->findChild<QObject*>(kandydat) : nullptr;
        // Components read here are owned by the root, as are those the root already holds.
        if (istniejacy != nullptr && !duplikat)
            duplikat = istniejacy->metaObject() == Component->metaObject();
        return NazwaGlobalnieWolna(kandydat) && istniejacy == nullptr;
    };
    QString kandydat = Name;
    int i = 0;
    while (!wolna(kandydat)) {
        ++i;
        kandydat = QString::asprintf("%s_vhx%d", Name.toUtf8().constData(), i);
    }
    Name = kandydat;
    if (duplikat)
        ToCleanUp.append(kandydat);
}

// Renaming is off, so ToCleanUp stays empty and the components read outlive the reader.
void ReadComponent(const QByteArray& Stream, QObject* Root)
{
    TVHCompReader czytnik(Stream, false);
    czytnik.MainInstance = Root;
    czytnik.ReadRootComponent(Root);
}
