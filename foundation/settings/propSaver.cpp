/*
 * Loads and saves the stored Qt properties of a settings object as a JSON image, kept in a file
 * per user and window, in a process-wide cache, or in a blob field. Window, user, sub id, kind and
 * directory form the path and the cache key, so they have to be set before a file load or save.
 * With the cache on, the first load reads the file, later ones normally use the kept image, and a
 * save replaces that image. Changed images reach the disk in SaveAllToDisk, which also runs at
 * exit and when another user's saver comes.
 */
#include "foundation/settings/propSaver.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/settings/ScreenMetrics.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/StdFields.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMetaProperty>
#include <QPointer>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

// One kept image per saver key (owner, window, sub id, kind and saver class).
struct TpropSaver::TCacheRec {
    // The JSON text as last read or saved; empty until one of these has happened.
    QByteArray fCacheRec;
    int32_t fUserID = 0;
    int32_t fSubID = 0;
    int32_t fWindowId = 0;
    // Set when the record is made; SaveAllToDisk adds the class name to it for a conflict.
    QString fFileName;
    QString fClassName;
    uint8_t fKind = KindUser;
    bool fDirect = false;   // not kept: loads and saves go straight to the file
    bool fSave = false;     // differs from the file and is written by SaveAllToDisk
    bool fConflict = false; // a second saver class of the key: its file carries the class name
};

namespace {

Q_LOGGING_CATEGORY(lcPropSaver, "vh.propsaver")

// The ids whose images may share the cache with the first record's owner.
constexpr int32_t CacheCompanionOffset = 990000;
// Kept images are compared in blocks of this size before a save marks them changed.
constexpr qsizetype CompareBlock = 4096;

// A null list means not yet made or cleared, and FindCacheRec then makes one and sees to the exit
// hook. An empty list means that the images were flushed.
std::unique_ptr<std::vector<std::unique_ptr<TpropSaver::TCacheRec>>>& CacheList()
{
    static std::unique_ptr<std::vector<std::unique_ptr<TpropSaver::TCacheRec>>> list;
    return list;
}

// Shared by the savers of the process. An exception in a cached load or save turns it off, and
// from then on files are read and written directly.
bool UseCache = true;

// Zeros fill the left side: 12 in width 7 gives 0000012.
QString Padded(int32_t value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// The first part of a user folder's name; KindUser and unknown kinds share U.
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

// The properties an image holds, in declaration order: every stored, readable and writable one below
// QObject's own.
template <class Action>
void ForEachStored(const QMetaObject* meta, Action action)
{
    // Starting past QObject's own properties leaves out objectName, which the image keeps
    // separately as "name".
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isStored() && property.isReadable() && property.isWritable())
            action(property);
    }
}

bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // The last block may be shorter: 5000 bytes are compared as 4096 and then 904.
    for (qsizetype at = 0; at < a.size(); at += CompareBlock) {
        const qsizetype length = std::min(CompareBlock, a.size() - at);
        if (std::memcmp(a.constData() + at, b.constData() + at, static_cast<size_t>(length)) != 0)
            return false;
    }
    return true;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TWholeFile file(path, TWholeFile::TAccess::Usual);
    file.Write(bytes);
    file.Commit();
}

// The flag goes off last, because SaveAllToDisk and ClearCache do nothing while it is off. A save
// later in the shutdown then goes straight to its file.
void WriteCacheAtExit()
{
    TpropSaver::SaveAllToDisk();
    TpropSaver::ClearCache();
    UseCache = false;
}

} // namespace

TpropSaver::TpropSaver(QObject* AOwner) : QObject(AOwner)
{
    // Taken once: FitW and FitH use the work area of this moment, while ScaleH and ScaleW ask for
    // the screen size at each call.
    FAreaRect = ScreenMetrics::WorkArea();
    // A virtual call in a base constructor stays in the base, so this name starts with TpropSaver
    // for derived classes too. SetWindowID brings in the real class name.
    setObjectName(SaverClassName() + u'_' + Global::NextUniqueName());
}

TpropSaver::TpropSaver(QObject* AOwner, uint8_t aKind) : TpropSaver(AOwner) { FKind = aKind; }

QString TpropSaver::SaverClassName() const
{
    const QString name = QString::fromLatin1(metaObject()->className());
    // The search finds the start of "::", so one colon is left over for the remove: "ns::TFoo"
    // becomes ":TFoo" and then "TFoo". Without a namespace the position is -1 + 1 = 0 and the
    // whole name stays.
    return name.mid(name.lastIndexOf(QLatin1String("::")) + 1).remove(u':');
}

void TpropSaver::Change(int32_t aWindowID, int32_t aUserId, uint8_t aKind)
{
    SetWindowID(aWindowID);
    SetUserId(aUserId);
    SetKind(aKind);
}

void TpropSaver::SetWindowID(int32_t Value)
{
    FWindowID = Value;
    const QString name = SaverClassName() + u'_' + QString::number(Value);
    // Names stay distinct under one owner: when a direct child already has the new name, the saver
    // keeps its old one and only the number changes.
    QObject* owner = parent();
    if (owner == nullptr || owner->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) == nullptr)
        setObjectName(name);
}

QString TpropSaver::UserDir(int32_t AUserId) const
{
    // User 12 with the kind KindUser gets the folder U0000012 below FDirectory.
    return Global::JoinPath(FDirectory, KindText(FKind) + Padded(AUserId, 7));
}

QString TpropSaver::GetActUserDir() const { return FUserId > 0 ? UserDir(FUserId) : GetSharedUserDir(); }

QString TpropSaver::GetSharedUserDir() const { return UserDir(SharedUserId); }

// The folder of user 0 holds the templates that CheckCopyUserWindowFile copies from.
QString TpropSaver::GetWzorUserDir() const { return UserDir(0); }

QString TpropSaver::GetWindowFileName() const
{
    // Window 15 gives 00000015set, and with sub id 3 it gives 00000015_00000003set. There is no
    // dot before "set".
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
    // The user's own file wins over the template. A failed copy is not reported here; ReadFromDisk
    // then finds no file and the present values stay.
    if (!QFile::exists(target) && QFile::exists(wzor)) {
        QFile::remove(target);
        QFile::copy(wzor, target);
    }
}

// Required for reading or writing a file at once. A negative user id passes and leads to the
// shared folder.
bool TpropSaver::HasKey() const { return FWindowID != 0 && FUserId != 0 && !FDirectory.isEmpty(); }

// Weaker than HasKey: user 0 passes, because GetActUserDir then names the shared folder.
bool TpropSaver::NamesAFile() const { return FWindowID != 0 && !FDirectory.isEmpty(); }

// An incomplete key gives false without a message, and the calling load or save then gives up
// quietly.
bool TpropSaver::PrepareFolders() const
{
    if (!HasKey())
        return false;
    Global::ForceDirectory(FDirectory);
    Global::ForceDirectory(GetActUserDir());
    Global::ForceDirectory(GetWzorUserDir());
    return true;
}

QByteArray TpropSaver::WriteImage() const
{
    QJsonObject properties;
    // QJsonObject keeps its keys sorted, so equal property values give equal text; the comparison
    // in WriteIntoCacheRec relies on that.
    ForEachStored(metaObject(), [&](const QMetaProperty& property) {
        properties.insert(QString::fromLatin1(property.name()), QJsonValue::fromVariant(property.read(this)));
    });
    QJsonObject image;
    image.insert(QStringLiteral("class"), SaverClassName());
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
    // Names are checked before the first value is written, so an unknown property leaves the saver
    // unchanged. The index test catches both -1 for an unknown name and QObject's own properties.
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const int index = metaObject()->indexOfProperty(it.key().toLatin1().constData());
        if (index < QObject::staticMetaObject.propertyCount() || !metaObject()->property(index).isStored())
            throw EInOutError(QStringLiteral("Nieznana właściwość ustawień: ") + it.key());
    }
    // In declaration order, so that a setter finds the values declared before it already applied.
    ForEachStored(metaObject(), [&](const QMetaProperty& property) {
        // A property missing from the image keeps its present value. A refused value throws
        // midway, and the properties written before it stay changed.
        const QString name = QString::fromLatin1(property.name());
        if (properties.contains(name) && !property.write(this, properties.value(name).toVariant()))
            throw EInOutError(QStringLiteral("Nieprawidłowa wartość właściwości ustawień: ") + name);
    });
    QString name = document.object().value(QStringLiteral("name")).toString();
    if (name.isEmpty())
        return;
    if (QObject* owner = parent()) {
        const QString base = name;
        // Looks for a free name among the owner's direct children: with "x" and "x_1" taken by
        // others the saver becomes "x_2". Finding itself counts as free.
        for (int n = 1;; ++n) {
            QObject* sibling = owner->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
            if (sibling == nullptr || sibling == this)
                break;
            name = base + u'_' + QString::number(n);
        }
    }
    setObjectName(name);
}

void TpropSaver::ReadFromDisk()
{
    // Emptied first, so that an empty FLastRead afterwards tells CachedLoad that no image was
    // read.
    FLastRead.clear();
    CheckCopyUserWindowFile();
    const QString plain = PlainFilePath();
    // SaveAllToDisk writes a file with this suffix when two saver classes share a key; it goes
    // before the plain file when present.
    const QString byClass = plain + u'.' + SaverClassName();
    const QString path = QFile::exists(byClass) ? byClass : plain;
    // A missing file is no error: the saver keeps the values it has.
    if (!QFile::exists(path))
        return;
    QFile file(path);
    if (const int error = TWholeFile::OpenToRead(file); error != 0)
        throw EInOutError(QStringLiteral("Nie można otworzyć pliku: ") + path + QStringLiteral(" (")
                          + TWholeFile::ErrorText(error, TWholeFile::TUse::Read) + u')');
    FLastRead = file.readAll();
    ReadImage(FLastRead);
}

bool TpropSaver::LoadFromFileNoCache(const QString& AKomBladOdczytuCzego)
{
    if (!PrepareFolders())
        return false;
    try {
        ReadFromDisk();
        return true;
    } catch (const std::exception& e) {
        // When a redirect is active or no window is registered, and no preset or automatic answer
        // comes first, the question takes its default, yes, and the load goes on to delete the
        // file.
        if (!PytanieDomTak(QStringLiteral("Błąd odczytu ustawień ") + AKomBladOdczytuCzego + QStringLiteral(" o treści: ")
                               + ExceptionMessage(e)
                               + QStringLiteral("^^Czy przywrócić domyślne ustawienia parametrów, obecne ustawienia "
                                                "zostaną usuniete?"),
                           100))
            return false;
    }
    // With the user's file gone, the second read copies the template if there is one. Without a
    // template it can succeed with no file, and the values stay as they are, including those the
    // failed read had applied.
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
    // Declared before the guard that refers to it: locals are destroyed in reverse order, so the
    // name still exists when the guard runs.
    const QString name = objectName();
    // The stored properties may carry another name: the saver keeps its own, also after a failed load.
    const TFinally restore([this, &name] { setObjectName(name); });
    return UseCache ? CachedLoad(AKomBladOdczytuCzego) : LoadFromFileNoCache(AKomBladOdczytuCzego);
}

// The size that ScaleH and ScaleW measure against. Without a screen both sides become -1, as in an
// invalid QSize.
void TpropSaver::StampScreen()
{
    const QSize screen = ScreenMetrics::ScreenSize();
    FScrH = screen.height();
    FScrW = screen.width();
}

// Has to run before WriteImage, which takes the values as they stand.
void TpropSaver::StampForSave()
{
    FVersion = QStringLiteral("102");
    StampScreen();
}

bool TpropSaver::SaveToFileNoCache()
{
    try {
        if (!PrepareFolders())
            return false;
        StampForSave();
        WriteFile(PlainFilePath(), WriteImage());
        return true;
    } catch (const std::exception& e) {
        BladOk(QStringLiteral("Błąd zapisu ustawień okna o treści: ") + ExceptionMessage(e), 100);
        return false;
    }
}

bool TpropSaver::SaveToFile() { return UseCache ? CachedSave() : SaveToFileNoCache(); }

// Returns the record for this saver's key and class, or null. AConflict tells whether another
// class holds the same key; callers use it when there is no record, to mark the one they add.
TpropSaver::TCacheRec* TpropSaver::FindCacheRec(bool& AConflict)
{
    AConflict = false;
    auto& list = CacheList();
    if (!list) {
        list = std::make_unique<std::vector<std::unique_ptr<TCacheRec>>>();
        // Once per application object: the list is made again after every clear.
        static QPointer<QCoreApplication> exitHookOn;
        // Without an application object no hook is set, and changed images wait for a call of
        // SaveAllToDisk or a change of user.
        QCoreApplication* app = QCoreApplication::instance();
        if (app && exitHookOn != app) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &WriteCacheAtExit);
            exitHookOn = app;
        }
        return nullptr;
    }
    if (list->empty())
        return nullptr;
    // The first record stands for the owner. With user 5 first, users 5 and 990005 share the
    // cache; with 990005 first, user 5 causes a flush.
    const int32_t owner = list->front()->fUserID;
    // The cache holds one user's images at a time: another user's saver flushes it first.
    if (owner != FUserId && owner + CacheCompanionOffset != FUserId) {
        // The flush empties the list, so the record the caller adds next becomes the first and
        // sets the new owner.
        SaveAllToDisk();
        return nullptr;
    }
    const QString className = SaverClassName();
    bool& conflict = AConflict;
    TCacheRec* found = nullptr;
    for (const auto& rec : *list) {
        if (rec->fUserID != FUserId || rec->fWindowId != FWindowID || rec->fSubID != FSubId || rec->fKind != FKind)
            continue;
        if (rec->fClassName != className) {
            conflict = true;
        } else {
            // List order decides: the class added first for a key keeps the plain file and a later
            // one gets the class-name file. With classes A and B in that order, A is met while
            // conflict is still false, B when it is true.
            rec->fConflict = conflict;
            found = rec.get();
        }
    }
    return found;
}

// Does not look for an existing record, so callers come here after FindCacheRec has returned null.
// The path is fixed now, and a later change of directory does not move it.
TpropSaver::TCacheRec* TpropSaver::AddCacheRec(bool AConflict)
{
    auto rec = std::make_unique<TCacheRec>();
    rec->fUserID = FUserId;
    rec->fWindowId = FWindowID;
    rec->fSubID = FSubId;
    rec->fFileName = PlainFilePath();
    rec->fKind = FKind;
    rec->fClassName = SaverClassName();
    // A second saver class of the key keeps its image in the class-name file.
    rec->fConflict = AConflict;
    // A saver that names no file never reaches one, not even later from the cache.
    rec->fDirect = !NamesAFile();
    auto& list = CacheList();
    if (!list)
        list = std::make_unique<std::vector<std::unique_ptr<TCacheRec>>>();
    // Records are separate heap objects, so the returned pointer survives growth of the vector,
    // until a flush or ClearCache removes the record.
    list->push_back(std::move(rec));
    return list->back().get();
}

void TpropSaver::WriteIntoCacheRec(TCacheRec& rec)
{
    // Once marked, a record stays marked and the comparison is skipped, even if the values return
    // to those in the file. A new record has an empty image, so its first save marks it.
    const QByteArray before = rec.fSave ? QByteArray() : rec.fCacheRec;
    rec.fCacheRec = WriteImage();
    if (!rec.fSave)
        rec.fSave = !SameBytes(before, rec.fCacheRec);
}

bool TpropSaver::CachedLoad(const QString& AKomBladOdczytuCzego)
{
    try {
        bool conflict = false;
        if (TCacheRec* rec = FindCacheRec(conflict)) {
            // FBypass is remembered in the record: after one such load the key stays direct for as
            // long as the record exists.
            if (rec->fDirect || FBypass) {
                rec->fDirect = true;
                return LoadFromFileNoCache(AKomBladOdczytuCzego);
            }
            ReadImage(rec->fCacheRec);
            return true;
        }
        TCacheRec* rec = AddCacheRec(conflict);
        // Set before reading, so the saver has a version and a screen size even when no file is
        // found.
        FVersion = QStringLiteral("102");
        StampScreen();
        // Checked before the load, which may create this file from the template. A key that had no
        // file stays direct, so its saves are written at once.
        if (!QFile::exists(rec->fFileName))
            rec->fDirect = true;
        // Whatever this first read gives, it reported its own failures.
        if (LoadFromFileNoCache(AKomBladOdczytuCzego) && !FLastRead.isEmpty())
            rec->fCacheRec = FLastRead;
        else
            rec->fDirect = true;
        return true;
    } catch (const std::exception& e) {
        // The window keeps its defaults; the reason goes to the log, as there is no message for it.
        qCWarning(lcPropSaver).noquote() << QStringLiteral("Nie odczytano ustawień okna %1 użytkownika %2 (%3), "
                                                           "zostają domyślne: %4")
                                                .arg(FWindowID)
                                                .arg(FUserId)
                                                .arg(PlainFilePath(), ExceptionMessage(e));
        UseCache = false;
        return false;
    }
}

bool TpropSaver::CachedSave()
{
    try {
        bool conflict = false;
        TCacheRec* rec = FindCacheRec(conflict);
        if (rec != nullptr && rec->fDirect) {
            rec->fSave = false;
            return SaveToFileNoCache();
        }
        if (rec == nullptr) {
            // This call returns false without a message, because a saver that names no file fails
            // HasKey as well.
            if (!NamesAFile())
                return SaveToFileNoCache();
            rec = AddCacheRec(conflict);
            FVersion = QStringLiteral("102");
        }
        StampScreen();
        WriteIntoCacheRec(*rec);
        // True means kept in memory; a failed write shows up later, in SaveAllToDisk.
        return true;
    } catch (const std::exception& e) {
        // Not every caller shows a false: the reason goes to the log.
        qCWarning(lcPropSaver).noquote() << QStringLiteral("Nie zapisano ustawień okna %1 użytkownika %2 (%3): %4")
                                                .arg(FWindowID)
                                                .arg(FUserId)
                                                .arg(PlainFilePath(), ExceptionMessage(e));
        UseCache = false;
        return false;
    }
}

bool TpropSaver::GetUseCache() { return UseCache; }

void TpropSaver::SetUseCache(bool Value) { UseCache = Value; }

bool TpropSaver::SaveAllToDisk()
{
    auto& list = CacheList();
    if (!UseCache || !list)
        return true;
    bool result = true;
    int failures = 0;
    QString firstFailure;
    try {
        while (!list->empty()) {
            // Taken out before writing, so a failed image is not tried again. Unchanged and direct
            // records are dropped as well, and the next load of their keys reads the file.
            const std::unique_ptr<TCacheRec> rec = std::move(list->back());
            list->pop_back();
            if (rec->fDirect || !rec->fSave)
                continue;
            // Gives for example 00000015set.TFoo, the name that ReadFromDisk looks for first.
            if (rec->fConflict)
                rec->fFileName += u'.' + rec->fClassName;
            try {
                WriteFile(rec->fFileName, rec->fCacheRec);
            } catch (const std::exception& e) {
                // One bad file does not stop the others: the first reason and the number of
                // failures go into a single message after the loop.
                if (failures++ == 0)
                    firstFailure = ExceptionMessage(e);
                result = false;
            }
        }
    } catch (const std::exception& e) {
        BladOk(QStringLiteral("Błąd zapisu ustawień okien o treści: ") + ExceptionMessage(e), 100);
        return false;
    }
    if (failures > 0)
        BladOk(QStringLiteral("Błąd zapisu ustawień okien o treści: \r\n") + firstFailure
                   + QStringLiteral("\r\n\r\nProgram nie mógł zapisać ustawień dla ") + QString::number(failures)
                   + QStringLiteral(" okien."),
               100);
    return result;
}

// Drops the images without writing them, so changes survive only if SaveAllToDisk has run before.
void TpropSaver::ClearCache()
{
    auto& list = CacheList();
    if (UseCache && list)
        list.reset();
}

bool TpropSaver::LoadFromField()
{
    if (FBlobField == nullptr)
        return false;
    try {
        // An empty field counts as success and leaves the values as they are. Unlike LoadFromFile,
        // this load lets the saver take over the name stored in the image.
        const QByteArray image = FBlobField->AsBytes();
        if (!image.isEmpty())
            ReadImage(image);
        return true;
    } catch (const std::exception& e) {
        BladOk(QStringLiteral("Błąd odczytu ustawień okna o treści: ") + ExceptionMessage(e), 100);
        return false;
    }
}

bool TpropSaver::SaveToField()
{
    if (FBlobField == nullptr)
        return false;
    try {
        StampForSave();
        FBlobField->SetAsBytes(WriteImage());
        return true;
    } catch (const std::exception& e) {
        BladOk(QStringLiteral("Błąd zapisu ustawień okna o treści: ") + ExceptionMessage(e), 100);
        return false;
    }
}

bool TpropSaver::DeleteProfile()
{
    const QString path = PlainFilePath();
    // False both when there was no file and when removing it failed.
    return QFile::exists(path) && QFile::remove(path);
}

// Moves a position by the change in screen height divided by wsp, which must not be 0. Stamped at
// 1080 and shown at 1200, 500 with wsp 2 becomes 560. On a height of 600, 200 would become -40, so
// it stays 200.
int TpropSaver::ScaleH(int Value, int wsp) const
{
    const int moved = Value + (ScreenMetrics::ScreenSize().height() - FScrH) / wsp;
    return moved <= 0 ? Value : moved;
}

int TpropSaver::ScaleW(int Value, int wsp) const
{
    const int moved = Value + (ScreenMetrics::ScreenSize().width() - FScrW) / wsp;
    return moved <= 0 ? Value : moved;
}

// Leaves 4 pixels free at the right: in an area 1920 wide, Left 1000 and Width 1000 end past 1916,
// so the width becomes 916. Left has to be below the area's width less 4 for a positive result.
int TpropSaver::FitW(int Left, int Width) const
{
    const int area = FAreaRect.width();
    return Left + Width <= area - 4 ? Width : area - Left - 4;
}

// Like FitW but without the margin: in an area 1040 high, Top 900 and Height 300 give 140. Top has
// to lie within the area.
int TpropSaver::FitH(int Top, int Height) const
{
    const int area = FAreaRect.height();
    return Top + Height <= area ? Height : area - Top;
}
