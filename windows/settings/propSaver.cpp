/*
 * Reads and writes one window's settings as a JSON file whose path is built from the kind, owner,
 * window and sub ids. A load runs through folder preparation, the template copy and the choice of
 * file to ReadImage, which calls the property setters; a save stamps the version and screen size,
 * then writes what the getters return. Directory, window id and owner id must be set first,
 * otherwise both directions return false before touching the disk. The scaling methods compare the
 * saved screen size with the present one.
 */
#include "windows/settings/propSaver.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QScreen>

namespace {

QString Padded(int32_t value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen both dimensions are -1, as in a default QSize.
    return screen != nullptr ? screen->size() : QSize();
}

QString KindText(uint8_t kind)
{
    switch (kind) {
    case TpropSaver::KindWydrukDef:
        return QStringLiteral("W");
    case TpropSaver::KindWydrukDefStan:
        return QStringLiteral("WS");
    case TpropSaver::KindDruk:
        return QStringLiteral("D");
    case TpropSaver::KindDrukStan:
        return QStringLiteral("DS");
    default:
        return QStringLiteral("U");
    }
}

// The properties an image holds: every stored, readable and writable one below QObject's own.
template <class Action>
void ForEachStored(const QMetaObject* meta, Action action)
{
    // The count includes inherited properties, so starting at QObject's own count skips objectName
    // and keeps it out of the settings.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isStored() && property.isReadable() && property.isWritable())
            action(property);
    }
}

} // namespace

TpropSaver::TpropSaver(QObject* AOwner) : QObject(AOwner)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        FAreaRect = screen->availableGeometry();
    // Inside this constructor metaObject() is still that of TpropSaver, even for a descendant; the
    // real class name enters the object name only with SetWindowID.
    setObjectName(QString::fromLatin1(metaObject()->className()) + u'_' + Global::NextUniqueName());
}

TpropSaver::TpropSaver(QObject* AOwner, uint8_t aKind) : TpropSaver(AOwner) { FKind = aKind; }

void TpropSaver::Change(int32_t aWindowID, int32_t aUserId, uint8_t aKind)
{
    SetWindowID(aWindowID);
    SetUserId(aUserId);
    SetKind(aKind);
}

void TpropSaver::SetWindowID(int32_t Value)
{
    FWindowID = Value;
    const QString name = QString::fromLatin1(metaObject()->className()) + u'_' + QString::number(Value);
    QObject* owner = parent();
    // Only direct children of the owner are searched. When the name is taken the saver keeps its
    // old one, but the window id above is changed all the same.
    if (owner == nullptr || owner->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) == nullptr)
        setObjectName(name);
}

QString TpropSaver::UserDir(int32_t AUserId) const
{
    // Kind KindDruk with owner 12 gives the folder "D0000012"; owner 0 is the template folder of
    // the same kind.
    return Global::JoinPath(FDirectory, KindText(FKind) + Padded(AUserId, 7));
}

QString TpropSaver::GetActUserDir() const { return FUserId > 0 ? UserDir(FUserId) : GetSharedUserDir(); }

QString TpropSaver::GetSharedUserDir() const { return UserDir(SharedUserId); }

QString TpropSaver::GetWzorUserDir() const { return UserDir(0); }

QString TpropSaver::GetWindowFileName() const
{
    QString name = Padded(FWindowID, 8);
    if (FSubId != 0)
        name += u'_' + Padded(FSubId, 8);
    return name + QStringLiteral("set");
}

QString TpropSaver::PlainFilePath() const { return Global::JoinPath(GetActUserDir(), GetWindowFileName()); }

void TpropSaver::CheckCopyUserWindowFile() const
{
    const QString target = PlainFilePath();
    const QString wzor = Global::JoinPath(GetWzorUserDir(), GetWindowFileName());
    if (!QFile::exists(target) && QFile::exists(wzor))
        QFile::copy(wzor, target);
}

bool TpropSaver::PrepareFolders() const
{
    // An owner id of 0 is refused here, so the shared folder is reached only through a negative id
    // or SharedUserId itself.
    if (FWindowID == 0 || FUserId == 0 || FDirectory.isEmpty())
        return false;
    Global::ForceDirectory(FDirectory);
    Global::ForceDirectory(GetActUserDir());
    Global::ForceDirectory(GetWzorUserDir());
    return true;
}

QByteArray TpropSaver::WriteImage() const
{
    QJsonObject properties;
    ForEachStored(metaObject(), [&](const QMetaProperty& property) {
        // The getter runs at this moment, so a descendant's property reports the current state of
        // the object it serves. QJsonObject sorts its keys, which keeps the output independent of
        // declaration order.
        properties.insert(QString::fromLatin1(property.name()), QJsonValue::fromVariant(property.read(this)));
    });
    QJsonObject image;
    image.insert(QStringLiteral("class"), QString::fromLatin1(metaObject()->className()));
    image.insert(QStringLiteral("name"), objectName());
    image.insert(QStringLiteral("properties"), properties);
    return QJsonDocument(image).toJson(QJsonDocument::Indented);
}

void TpropSaver::ReadImage(const QByteArray& AImage)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(AImage, &error);
    if (document.isNull() || !document.isObject())
        throw EInOutError(QStringLiteral("Nieprawidłowy zapis ustawień: ") + error.errorString());
    const QJsonObject properties = document.object().value(QStringLiteral("properties")).toObject();
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const int index = metaObject()->indexOfProperty(it.key().toLatin1().constData());
        // An unknown name gives index -1, which the first test catches before property() is asked
        // for it. Properties are set one by one, so those before a failing one stay changed, and
        // those absent from the image keep their values.
        if (index < QObject::staticMetaObject.propertyCount() || !metaObject()->property(index).isStored())
            throw EInOutError(QStringLiteral("Nieznana właściwość ustawień: ") + it.key());
        if (!metaObject()->property(index).write(this, it.value().toVariant()))
            throw EInOutError(QStringLiteral("Nieprawidłowa wartość właściwości ustawień: ") + it.key());
    }
}

void TpropSaver::ReadFromDisk()
{
    CheckCopyUserWindowFile();
    const QString plain = PlainFilePath();
    const QString byClass = plain + u'.' + QString::fromLatin1(metaObject()->className());
    // A file with the class name appended, such as "00001234set.TpropSaver", takes precedence over
    // the plain one.
    const QString path = QFile::exists(byClass) ? byClass : plain;
    // Having no file is no error: the properties stay as they are and the load counts as
    // successful.
    if (!QFile::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Nie można otworzyć pliku: ") + path);
    ReadImage(file.readAll());
}

bool TpropSaver::LoadFromFileNoCache(const QString& AKomBladOdczytuCzego)
{
    if (!PrepareFolders())
        return false;
    try {
        ReadFromDisk();
        return true;
    } catch (const std::exception& e) {
        if (!PytanieDomTak(QStringLiteral("Błąd odczytu ustawień ") + AKomBladOdczytuCzego + QStringLiteral(" o treści: ")
                               + ExceptionMessage(e)
                               + QStringLiteral("^^Czy przywrócić domyślne ustawienia parametrów, obecne ustawienia "
                                                "zostaną usuniete?"),
                           100))
            return false;
    }
    // The template is copied only when the owner has no file, so the removal must come before the
    // second read.
    Global::DeleteFilesByMask(PlainFilePath());
    try {
        ReadFromDisk();
        return true;
    } catch (const std::exception& e) {
        BladOk(QStringLiteral("Błąd odczytu domyślnych ustawień ") + AKomBladOdczytuCzego
                   + QStringLiteral(" o treści: ") + ExceptionMessage(e),
               100);
        return false;
    }
}

bool TpropSaver::LoadFromFile(const QString& AKomBladOdczytuCzego)
{
    // The object name is put back on return and on an exception, whatever an overridden
    // LoadFromFileNoCache does to it.
    const QString name = objectName();
    try {
        const bool result = LoadFromFileNoCache(AKomBladOdczytuCzego);
        setObjectName(name);
        return result;
    } catch (...) {
        setObjectName(name);
        throw;
    }
}

void TpropSaver::StampForSave()
{
    FVersion = QStringLiteral("102");
    const QSize screen = ScreenSize();
    FScrH = screen.height();
    FScrW = screen.width();
}

bool TpropSaver::SaveToFileNoCache()
{
    try {
        if (!PrepareFolders())
            return false;
        // Version and screen size are stored properties themselves, so they must be set before
        // WriteImage collects them.
        StampForSave();
        QFile file(PlainFilePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EInOutError(QStringLiteral("Nie można utworzyć pliku: ") + file.fileName());
        const QByteArray image = WriteImage();
        // QFile buffers its writes, so a full disk may show only at the flush.
        if (file.write(image) != image.size() || !file.flush())
            throw EInOutError(QStringLiteral("Nie można zapisać pliku: ") + file.fileName());
        return true;
    } catch (const std::exception& e) {
        BladOk(QStringLiteral("Błąd zapisu ustawień okna o treści: ") + ExceptionMessage(e), 100);
        return false;
    }
}

bool TpropSaver::SaveToFile() { return SaveToFileNoCache(); }

bool TpropSaver::DeleteProfile()
{
    const QString path = PlainFilePath();
    return QFile::exists(path) && QFile::remove(path);
}

int TpropSaver::ScaleH(int Value, int wsp) const
{
    // With wsp 2 and a screen grown from 1080 to 1440, 100 becomes 100 + 360 / 2 = 280. Shrinking
    // from 1440 to 1080 would give -80, so 100 is returned unchanged. wsp must not be 0.
    const int moved = Value + (ScreenSize().height() - FScrH) / wsp;
    return moved <= 0 ? Value : moved;
}

int TpropSaver::ScaleW(int Value, int wsp) const
{
    const int moved = Value + (ScreenSize().width() - FScrW) / wsp;
    return moved <= 0 ? Value : moved;
}

int TpropSaver::FitW(int Left, int Width) const
{
    const int area = FAreaRect.width();
    // Four pixels stay free at the right: with an area of 1920, Left 1800 and Width 200 give 1920
    // - 1800 - 4 = 116. FitH keeps no such margin.
    return Left + Width <= area - 4 ? Width : area - Left - 4;
}

int TpropSaver::FitH(int Top, int Height) const
{
    const int area = FAreaRect.height();
    return Top + Height <= area ? Height : area - Top;
}
