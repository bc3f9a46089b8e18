/*
 * Packs the files of given folders and lists into one archive stream that may be cut into volumes,
 * and unpacks such a stream into an output folder. Both directions parse an option string first,
 * fill in defaults, run the work inside a try block and then close the stream and the progress
 * window before the collected errors are shown. Packing builds the sorted file list, writes a
 * header, then one entry per file, and commits the volumes last. Unpacking holds the set's lock,
 * checks the header and decodes entry after entry. Each entry's layout is fixed by PackFile, and
 * UnpackFile and ArchiveSize must agree with it.
 */
#include "archive/paker/Paker.h"

#include "archive/compression/Lzrw1KH.h"
#include "archive/paker/MaskFile.h"
#include "archive/paker/PakVolumes.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/WholeFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// The array also holds a closing zero, so five bytes are written and compared, and ArchiveSize
// takes sizeof less one.
constexpr char Signature[] = "V#H#R";
constexpr char Version[] = "@101@";
// Counted in encoded bytes, not characters. PackFile refuses a longer name and UnpackFile takes
// one as damage, so both sides have to change together.
constexpr int32_t MaxStoredName = 264;
// The longest coded block either side accepts: one byte more than a full plain block. EncodeBlock
// raises above it for zlib, and UnpackFile checks a length against it before reading the block.
constexpr uint32_t MaxCodedLength = Lzrw1KHBlockSize + 1;

// A limit of the format met while packing.
class EPakLimit : public Exception {
    using Exception::Exception;
};

// A damaged archive: reported like any other reading failure.
class EPakDamaged : public Exception {
    using Exception::Exception;
};

// One value for the whole process, shared by all Tpaker objects; while it is empty the
// application's own folder is used.
QString ProgramDirValue;

QString Quoted(const QString& path) { return u'"' + path + u'"'; }

// Takes "C:\dane", "\\serwer", "//serwer" and "/home" as absolute, but not "C:/dane":
// UnsafeStoredName tests the colon by itself for that form. The same test tells full paths from
// masks in a file list.
bool IsAbsoluteFolder(const QString& d)
{
    return d.mid(1, 2) == QStringLiteral(":\\") || d.startsWith(QStringLiteral("\\\\"))
        || d.startsWith(QStringLiteral("//")) || d.startsWith(u'/');
}

// An empty folder gives the name alone, so a relative name stays relative instead of gaining a
// leading slash.
QString JoinOne(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

// Replaces only the part after the last dot: "dane.zip" becomes "dane.VHP", "dane.tar.gz" becomes
// "dane.tar.VHP", and "dane" becomes "dane.VHP".
QString ForcePakExtension(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return path + QStringLiteral(".VHP");
    return path.left(path.size() - suffix.size()) + QStringLiteral("VHP");
}

// Silent in a program that runs without a QApplication, where there is no gui to beep through.
void Beep()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

// Writes the low byte first whatever the machine's own order: an int32_t of 1000 (0x03E8) goes out
// as E8 03 00 00. The type argument sets the field's width in the archive, so callers name it
// explicitly.
template<typename T>
void WriteValue(TPakVolumeWriter& writer, T value)
{
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = uint8_t(uint64_t(value) >> (8 * i));
    writer.Write(bytes, sizeof(T));
}

// The counterpart of WriteValue. The bytes are gathered unsigned and converted at the end, so FF
// FF FF FF read as int32_t gives -1; callers have to check for negative sizes and lengths. A
// stream that ends inside the value raises through ReadExact.
template<typename T>
T ReadValue(TPakVolumeReader& reader)
{
    uint8_t bytes[sizeof(T)];
    reader.ReadExact(bytes, sizeof(T));
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= uint64_t(bytes[i]) << (8 * i);
    return T(value);
}

// Day 0 of the dates in the archive: 1 January 2000 is stored as 36526. Only whole days are kept,
// so the time of day is lost.
const QDate DateBase(1899, 12, 30);

// A stored name that would leave the output folder, or names no file ("." or a folder, "sub/").
bool UnsafeStoredName(const QString& name)
{
    // Expects "/" as the separator, so UnpackFile converts backslashes beforehand; "C:\x" arrives
    // here as "C:/x" and is caught by its colon.
    if (name.isEmpty() || IsAbsoluteFolder(name) || name.mid(1, 1) == QStringLiteral(":"))
        return true;
    // Parts are compared whole: "a/../b" is refused while "a..b" passes. An empty or "." part is
    // refused only at the end, where the file's name has to stand.
    const QStringList parts = name.split(u'/');
    return parts.last().isEmpty() || parts.last() == QStringLiteral(".")
           || std::any_of(parts.begin(), parts.end(), [](const QString& part) { return part == QStringLiteral(".."); });
}

// Makes the folders of an entry's relative path within the output folder, never going on through a link or
// anything else that is not a folder placed there: "" when they stand, else why not.
QString PrepareFolders(const QString& outputDir, const QString& relative)
{
    // For "a/b/c.txt" the loop makes and opens "a", then "b" inside it. Each step works from the
    // descriptor of the folder just opened, so a folder already passed cannot be exchanged for a
    // link by its path. The output folder itself may be a link, as it is opened without
    // O_NOFOLLOW.
    int fd = ::open(QFile::encodeName(outputDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Quoted(outputDir) + QStringLiteral(": ") + TWholeFile::ErrorText(errno);
    QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    // The last part is the file's own name. The caller must pass a path with at least one part,
    // which UnpackFile ensures by leaving out names that were found unsafe.
    parts.removeLast();
    QString reached = outputDir;
    for (const QString& part : std::as_const(parts)) {
        reached = JoinOne(reached, part);
        const QByteArray name = QFile::encodeName(part);
        // A name that already exists is no failure yet: the openat below decides whether it is a
        // real folder.
        if (::mkdirat(fd, name.constData(), 0777) != 0 && errno != EEXIST) {
            // Saved before close, which may change errno.
            const int error = errno;
            ::close(fd);
            return Quoted(reached) + QStringLiteral(": ") + TWholeFile::ErrorText(error);
        }
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(fd);
        if (next < 0) {
            // Serves only to choose the message; the refusal already stands because openat failed.
            struct stat st {};
            const bool link = ::lstat(QFile::encodeName(reached).constData(), &st) == 0 && S_ISLNK(st.st_mode);
            return Quoted(reached) + QStringLiteral(": ")
                   + (link ? QStringLiteral("jest dowiązaniem do innego miejsca") : TWholeFile::ErrorText(error));
        }
        fd = next;
    }
    ::close(fd);
    return {};
}

// Looks at the name itself, not at what it leads to, so a link whose target is gone counts too.
// QFileInfo::exists reports such a link as absent, which is why UnpackFile asks both.
bool IsLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

Tpaker::Tpaker() = default;

Tpaker::~Tpaker() = default;

QString Tpaker::ProgramDir()
{
    return ProgramDirValue.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramDirValue;
}

void Tpaker::SetProgramDir(const QString& value) { ProgramDirValue = value; }

QStringList Tpaker::FileNameList() const
{
    QStringList result;
    for (const TPakFileEntry& entry : FfileNameList)
        result << entry.Source + u';' + entry.Stored;
    return result;
}

// Every setting is assigned again on each call, so nothing carries over from an earlier option
// string. Options are found by plain substring search, in any order. The result is false only when
// the volume size is not valid and the user declines the standard one.
bool Tpaker::ParseOptions(const QString& Options)
{
    FRecurseSubdirectories = Options.contains(QStringLiteral("+r"));
    FOverwriteExistingFiles = Options.contains(QStringLiteral("+o"));
    FYesOnAllQueries = Options.contains(QStringLiteral("+y"));
    FDisplayControlWindow = !Options.contains(QStringLiteral("-w"));
    FextractPathNames = !Options.contains(QStringLiteral("-p"));
    FDisplayErrorsMessagesWindow = !Options.contains(QStringLiteral("-e"));
    FRestoreFileDate = !Options.contains(QStringLiteral("-d"));
    FVolumeSize = 0;
    const qsizetype at = Options.indexOf(QStringLiteral("+v"));
    if (at < 0)
        return true;
    // The number runs to the next ";" or to the end of the string, so other options may follow
    // "+v" only after a ";": "+v1440;+r" gives 1440, that is 1440000 bytes.
    QString number = Options.mid(at + 2);
    const qsizetype end = number.indexOf(u';');
    if (end >= 0)
        number = number.left(end);
    int32_t value = 0;
    // Widened to 64 bits before multiplying, so the range test itself cannot overflow. 2147483 is
    // the largest number accepted, giving 2147483000 bytes; 2147484 would pass the 32-bit limit
    // and leads to the question below.
    if (TryStrToInt(number, value) && int64_t(value) * 1000 <= std::numeric_limits<int32_t>::max()
        && int64_t(value) * 1000 >= std::numeric_limits<int32_t>::min()) {
        FVolumeSize = int64_t(value) * 1000;
        return true;
    }
    if (PytanieDomTak(QStringLiteral("Ciag: ") + number
                          + QStringLiteral(" nie jest prawidłowym rozmiarem paczki. Przyjąć rozmiar standardowy 1,44MB ?"),
                      100)) {
        FVolumeSize = 1440000;
        return true;
    }
    return false;
}

void Tpaker::AddError(const QString& text)
{
    // Numbered from 000 by the count before the new line is added. The text is put in last, so a
    // "%1" within a file name stays as it is.
    FErrorsList << QStringLiteral("%1 - %2").arg(FErrorsList.size(), 3, 10, QLatin1Char('0')).arg(text);
}

// The list is emptied only once it was shown. With FShowErrorsList off it stays for the caller to
// read, and the next run clears it at its start; if the user declines to see it, it stays and the
// next run's errors are numbered on from it.
void Tpaker::ShowErrors()
{
    if (FErrorsList.isEmpty() || !FShowErrorsList)
        return;
    if (!FDisplayErrorsMessagesWindow) {
        const QString text = (Fstan == psPak ? QStringLiteral("Podczas tworzenia archiwum ")
                                             : QStringLiteral("Podczas dekompresji archiwum "))
            + Quoted(FPakFile) + QStringLiteral(" powstały błędy. Pokazać listę?");
        if (!PytanieDomTak(text, 100))
            return;
    }
    if (PakErrorWindow)
        PakErrorWindow(FErrorsList);
    else
        BladOk(FErrorsList.join(u'^'), 100);
    FErrorsList.clear();
}

// FwinPak is made with or without a window, so the packing and unpacking code calls it without
// testing for null. FPakFile must be set before, as the caption shows its name.
void Tpaker::OpenWindow(const QString& captionPrefix)
{
    std::unique_ptr<IPakWindow> window;
    if (FDisplayControlWindow && PakWindowFactory)
        window = PakWindowFactory();
    TPakProgress::TCallBack callBack;
    if (ProcessCallBack)
        callBack = [this](int position, int max) { ProcessCallBack(this, position, max); };
    FwinPak = std::make_unique<TPakProgress>(std::move(window), callBack);
    FwinPak->Caption(captionPrefix + QFileInfo(FPakFile).fileName());
}

// Called by the volume writer and reader as they move on. FPakFile follows the stream, so messages
// raised later name the volume in hand; it is not set back to the first file here.
void Tpaker::NewVolumeCaption(const QString& path)
{
    FPakFile = path;
    FwinPak->Caption((Fstan == psPak ? QStringLiteral("Tworzenie archiwum: ") : QStringLiteral("Odtwarzanie z archiwum: "))
                     + QFileInfo(path).fileName());
}

bool Tpaker::PakExecuteEx(const QString& Options, const QString& DirList, const QString& FileList,
                          const QString& PakFile)
{
    if (!ParseOptions(Options))
        return false;
    FDirList = DirList;
    FFileList = FileList;
    FPakFile = PakFile;
    return PakExecute();
}

// Returns false after an abort or an exception. A missing file or folder is only listed as an
// error, and the run still returns true.
bool Tpaker::PakExecute()
{
    if (FDirList.isEmpty())
        FDirList = QStringLiteral("aktualny");
    if (FFileList.isEmpty())
        FFileList = QStringLiteral("*.*");
    if (FPakFile.isEmpty())
        FPakFile = JoinOne(ProgramDir(), QStringLiteral("PACKED"));
    FPakFile = ForcePakExtension(FPakFile);
    FOutputFileModified = false;
    if (!FShowErrorsList)
        FErrorsList.clear();
    bool result = true;
    try {
        DoPak();
    } catch (const EAbort&) {
        // Whoever aborts has already noted the reason, or the user cancelled, so nothing is added
        // to the list.
        result = false;
    } catch (const std::exception& e) {
        // A limit of the format or a failed write names itself; what was announced on the way aborted silently.
        AddError(ExceptionMessage(e));
        result = false;
    }
    // What a failed run wrote goes; the archive and volumes of that name stay as they were.
    DestFile.reset();
    // The progress window goes before the error list opens, so the two are not on the screen
    // together.
    FwinPak.reset();
    if (!result)
        Beep();
    ShowErrors();
    return result;
}

// The list comes first because the progress needs the total size. The archive is opened only when
// there is something to pack, and Commit is reached only when every entry went through, so an
// abort or exception on the way leaves the earlier set in place.
void Tpaker::DoPak()
{
    Fstan = psPak;
    OpenWindow(QStringLiteral("Tworzenie archiwum: "));
    BuildFileList();
    FAllstartTime = QDateTime::currentDateTime();
    FwinPak->Start(FsizeAllFiles);
    // Returns without aborting: the run counts as successful and an existing archive is left
    // alone.
    if (FfileNameList.isEmpty()) {
        if (!FDontCareEmptyArch)
            AddError(QStringLiteral("Brak plików do utworzenia archiwum"));
        return;
    }
    OpenArchive();
    DestFile->Write(Signature, 5);
    DestFile->Write(Version, 5);
    for (const TPakFileEntry& entry : std::as_const(FfileNameList)) {
        if (BeforePakFile)
            BeforePakFile(this, entry.Source);
        PackFile(entry);
        if (AfterPakFile)
            AfterPakFile(this, entry.Source);
    }
    FwinPak->End();
    // The set in place whole, the earlier volumes it does not have removed.
    DestFile->Commit();
    // Lets the end state be seen before the window closes.
    if (FwinPak->HasWindow())
        QThread::msleep(200);
}

// Asks before an existing archive is replaced unless "+y" was given. A refusal is noted as an
// error and aborts before the writer is made.
void Tpaker::OpenArchive()
{
    if (QFileInfo::exists(FPakFile)) {
        if (!FYesOnAllQueries
            && !PytanieDomTak(QStringLiteral("Plik wynikowy : ") + Quoted(FPakFile) + QStringLiteral(" już istnieje. Nadpisać?"),
                              100)) {
            AddError(QStringLiteral("Plik wynikowy : ") + Quoted(FPakFile) + QStringLiteral(" już istnieje."));
            Abort();
        }
    }
    // The earlier archive and its volumes stay until the new one is whole.
    DestFile = std::make_unique<TPakVolumeWriter>(FPakFile, FVolumeSize, [this](const QString& path) { NewVolumeCaption(path); });
    FOutputFileModified = true;
}

// Fills FfileNameList and FsizeAllFiles anew from two sources: the folders, searched by the masks
// of FFileList, and the absolute paths in FFileList, taken whatever the folders are. Duplicates
// are not removed: a file met both ways is listed twice.
void Tpaker::BuildFileList()
{
    Global::TKlepsydraScope klepsydra;
    FwinPak->FileLabel(QStringLiteral("Budowanie listy plików"));
    FfileNameList.clear();
    FsizeAllFiles = 0;
    // The word stands for the program's folder. An empty relative folder is passed, so its files
    // are stored without a folder part.
    if (FDirList == QStringLiteral("aktualny")) {
        ScanFolder(QString());
    } else {
        const QStringList folders = FDirList.split(u';', Qt::SkipEmptyParts);
        for (const QString& folder : folders)
            ScanFolder(folder);
    }
    const QStringList entries = FFileList.split(u';', Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        if (!IsAbsoluteFolder(entry))
            continue;
        const QFileInfo info(entry);
        if (info.isFile()) {
            FfileNameList << TPakFileEntry{entry, CleanStoredName(entry), info.size()};
            FsizeAllFiles += info.size();
        } else {
            AddError(QStringLiteral("Nie znaleziono pliku: ") + Quoted(entry));
        }
    }
    // Orders by source path without regard to case, and entries that compare equal keep the order
    // they were found in, so the same input gives the same order in the archive.
    std::stable_sort(FfileNameList.begin(), FfileNameList.end(), [](const TPakFileEntry& a, const TPakFileEntry& b) {
        return QString::compare(a.Source + u';' + a.Stored, b.Source + u';' + b.Stored, Qt::CaseInsensitive) < 0;
    });
}

// Keeps two paths apart: "disk" is where files are read, "folder" is what the stored name is made
// from. With program folder "/opt/p" and folder "dane", the file a.txt is read from
// "/opt/p/dane/a.txt" and stored as "dane\a.txt". The recursion therefore passes on the joined
// "folder", not "disk".
void Tpaker::ScanFolder(const QString& folder)
{
    const QString disk = IsAbsoluteFolder(folder) ? folder : JoinOne(ProgramDir(), folder);
    const QDir dir(disk);
    if (!dir.exists()) {
        AddError(QStringLiteral("Katalog : ") + disk + QStringLiteral(" nie istnieje."));
        return;
    }
    // Absolute entries are left out, as BuildFileList adds those files itself.
    QStringList masks;
    for (const QString& entry : FFileList.split(u';', Qt::SkipEmptyParts))
        if (!IsAbsoluteFolder(entry))
            masks << entry;
    const QFileInfoList items =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& item : items) {
        // Masks are not applied to folders: with "+r" each subfolder is searched, whatever its
        // name.
        if (item.isDir()) {
            if (FRecurseSubdirectories)
                ScanFolder(JoinOne(folder, item.fileName()));
            continue;
        }
        const bool matches = std::any_of(masks.begin(), masks.end(),
                                         [&item](const QString& mask) { return MatchesFileMask(item.fileName(), mask); });
        if (!matches)
            continue;
        FfileNameList << TPakFileEntry{JoinOne(disk, item.fileName()), CleanStoredName(JoinOne(folder, item.fileName())),
                                       item.size()};
        FsizeAllFiles += item.size();
    }
}

// Turns a path into a relative name with backslashes. The root folder goes first, then a drive or
// server part, then leading separators: "C:\a\b.txt" gives "a\b.txt" and "\\serwer\dane\b.txt"
// gives "dane\b.txt". The separators are unified last, so the steps before have to accept both
// kinds.
QString Tpaker::CleanStoredName(const QString& stored) const
{
    QString name = stored;
    if (!FRootDir.isEmpty() && name.startsWith(FRootDir))
        name.remove(0, FRootDir.size());
    if (name.mid(1, 2) == QStringLiteral(":\\") || name.mid(1, 2) == QStringLiteral(":/")) {
        name.remove(0, 3);
    } else if (name.startsWith(QStringLiteral("\\\\")) || name.startsWith(QStringLiteral("//"))) {
        name.remove(0, 2);
        const qsizetype server = name.indexOf(QRegularExpression(QStringLiteral("[\\\\/]")));
        name = server < 0 ? QString() : name.mid(server + 1);
    }
    while (name.startsWith(u'/') || name.startsWith(u'\\'))
        name.remove(0, 1);
    name.replace(u'/', u'\\');
    return name;
}

// Codes one block of at most Lzrw1KHBlockSize bytes; a size of 0 is passed too, for an entry's
// empty last block. The method is not recorded in the archive, so FZlib_method must have the same
// value when it is unpacked.
QByteArray Tpaker::EncodeBlock(const uint8_t* data, uint32_t size)
{
    if (!FZlib_method) {
        QByteArray coded(int(Lzrw1KHBlockSize + Lzrw1KHBufferSlack), '\0');
        coded.resize(Lzrw1KHCompress(data, reinterpret_cast<uint8_t*>(coded.data()), size));
        return coded;
    }
    uLongf length = compressBound(size);
    QByteArray coded(int(length), '\0');
    if (compress2(reinterpret_cast<Bytef*>(coded.data()), &length, data, size, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw Exception(QStringLiteral("Błąd kompresji zlib."));
    // Data that zlib cannot shrink grows by its header and checksum, six bytes at least, so a full
    // block of it passes the limit and ends the run here, before a block is written that
    // UnpackFile would refuse.
    if (length > MaxCodedLength)
        throw EPakLimit(QStringLiteral("Blok zlib dłuższy niż %1 bajtów.").arg(MaxCodedLength));
    coded.resize(int(length));
    return coded;
}

// "dest" needs room for a whole plain block. That size is handed to both decoders as the limit,
// and zlib data that would unpack to more is reported as damage.
uint32_t Tpaker::DecodeBlock(const QByteArray& coded, uint8_t* dest)
{
    const auto* source = reinterpret_cast<const uint8_t*>(coded.constData());
    if (!FZlib_method)
        return Lzrw1KHDecompress(source, dest, uint32_t(coded.size()), Lzrw1KHBlockSize);
    uLongf length = Lzrw1KHBlockSize;
    if (uncompress(dest, &length, source, uLong(coded.size())) != Z_OK)
        throw EPakDamaged(QStringLiteral("Uszkodzony blok zlib w archiwum."));
    return uint32_t(length);
}

// Writes one entry: size, name length, name, date in days, then blocks each led by a 16-bit
// length, and a zero length at the end. A file that has vanished since the list was built is noted
// and passed over, while one that cannot be opened aborts the whole run.
void Tpaker::PackFile(const TPakFileEntry& entry)
{
    if (!QFileInfo(entry.Source).isFile()) {
        AddError(QStringLiteral("Brak pliku : ") + Quoted(entry.Source));
        return;
    }
    QFile source(entry.Source);
    if (const int error = TWholeFile::OpenToRead(source); error != 0) {
        AddError(QStringLiteral("Pominięto plik : ") + Quoted(entry.Source) + QStringLiteral(". ")
                 + TWholeFile::ErrorText(error, TWholeFile::TUse::Read));
        Abort();
    }
    const int64_t size = source.size();
    // The entry stores its size as a signed 32-bit number.
    if (size > std::numeric_limits<int32_t>::max())
        throw EPakLimit(QStringLiteral("Plik : ") + Quoted(entry.Source)
                        + QStringLiteral(" ma 2 GB lub więcej. Format archiwum przyjmuje tylko pliki mniejsze niż 2 GB."));
    // Encoded before it is measured, because the limit and the stored length count bytes.
    const QByteArray name = CodePage::Encode(entry.Stored, CodePage::Ansi);
    if (name.size() > MaxStoredName)
        throw EPakLimit(QStringLiteral("Nazwa pliku : ") + Quoted(entry.Stored)
                        + QStringLiteral(" jest dłuższa niż %1 bajtów.").arg(MaxStoredName));
    WriteValue<int32_t>(*DestFile, int32_t(size));
    WriteValue<int32_t>(*DestFile, int32_t(name.size()));
    DestFile->Write(name.constData(), name.size());
    WriteValue<int32_t>(*DestFile, int32_t(DateBase.daysTo(QFileInfo(entry.Source).lastModified().date())));
    FwinPak->FileStart(QFileInfo(entry.Source).fileName(), size);
    QByteArray block(int(Lzrw1KHBlockSize + Lzrw1KHBufferSlack), '\0');
    int64_t done = 0;
    for (;;) {
        // Bounded by the size already written in the entry's head, so a file growing meanwhile is
        // cut there and still agrees with it.
        const int64_t want = std::min<int64_t>(Lzrw1KHBlockSize, size - done);
        const int64_t got = want > 0 ? source.read(block.data(), want) : 0;
        if (got < 0)
            throw EInOutError(QStringLiteral("Bład czytania pliku : ") + Quoted(entry.Source));
        done += got;
        FwinPak->Block(got, got);
        const QByteArray coded = EncodeBlock(reinterpret_cast<const uint8_t*>(block.constData()), uint32_t(got));
        WriteValue<uint16_t>(*DestFile, uint16_t(coded.size()));
        DestFile->Write(coded.constData(), coded.size());
        // Asked once per block. Aborting leaves the writer uncommitted, and PakExecute then drops
        // what was written.
        if (FwinPak->Cancelled())
            Abort();
        // A block that is not full marks the entry's end for the reader. A file of exactly two
        // blocks therefore gets a third, empty one, and an empty file gets one empty block.
        if (got < int64_t(Lzrw1KHBlockSize))
            break;
    }
    WriteValue<uint16_t>(*DestFile, 0);
    FwinPak->FileEnd();
}

// Works out the archive's size by coding every listed file without writing it, so it takes about
// as long as packing does. It uses the present FfileNameList, and files that cannot be opened are
// left out. One file with a 5-byte name and a single block coded to 100 bytes gives 10 + 19 + 102
// = 131.
int64_t Tpaker::ArchiveSize()
{
    int64_t total = int64_t(sizeof(Signature) - 1) + int64_t(sizeof(Version) - 1);
    QByteArray block(int(Lzrw1KHBlockSize + Lzrw1KHBufferSlack), '\0');
    for (const TPakFileEntry& entry : std::as_const(FfileNameList)) {
        QFile source(entry.Source);
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const int64_t size = source.size();
        // Size, name length, name, date and the terminator.
        total += 4 + 4 + CodePage::Encode(entry.Stored, CodePage::Ansi).size() + 4 + 2;
        int64_t done = 0;
        for (;;) {
            const int64_t want = std::min<int64_t>(Lzrw1KHBlockSize, size - done);
            const int64_t got = want > 0 ? source.read(block.data(), want) : 0;
            if (got < 0)
                break;
            done += got;
            total += 2 + EncodeBlock(reinterpret_cast<const uint8_t*>(block.constData()), uint32_t(got)).size();
            if (got < int64_t(Lzrw1KHBlockSize))
                break;
        }
    }
    return total;
}

bool Tpaker::UnPakExecuteEx(const QString& Options, const QString& PakFile, const QString& OutputDir,
                            const QString& FileList)
{
    if (!ParseOptions(Options))
        return false;
    FPakFile = PakFile;
    FOutputDir = OutputDir;
    FFileList = FileList;
    return UnPakExecute();
}

// Returns true also when entries were skipped or refused; those are only in the error list. False
// means a declined or failed output folder, a missing archive name, or a run that was aborted or
// raised.
bool Tpaker::UnPakExecute()
{
    Fstan = psUnPak;
    if (!FShowErrorsList)
        FErrorsList.clear();
    if (FPakFile.isEmpty()) {
        BladOk(QStringLiteral("Brak nazwy archiwum do dekompresji."), 100);
        return false;
    }
    // Unlike in packing, an extension already given is kept and only a missing one is added.
    if (QFileInfo(FPakFile).suffix().isEmpty())
        FPakFile += QStringLiteral(".VHP");
    if (FOutputDir.isEmpty())
        FOutputDir = ProgramDir();
    if (!QFileInfo(FOutputDir).isDir()) {
        if (!FYesOnAllQueries
            && !PytanieDomTak(QStringLiteral("Brak katalogu :") + Quoted(FOutputDir) + QStringLiteral(". Utowrzyć?"), 100))
            return false;
        QDir().mkpath(FOutputDir);
        if (!QFileInfo(FOutputDir).isDir()) {
            AddError(QStringLiteral("Nie można utworzyć katalogu :") + Quoted(FOutputDir) + u'.');
            Beep();
            ShowErrors();
            return false;
        }
    }
    if (FFileList.isEmpty())
        FFileList = QStringLiteral("*.*");
    bool result = false;
    try {
        DoUnPak();
        result = true;
    } catch (const EAbort&) {
        result = false;
    } catch (const std::exception& e) {
        BladOk(QStringLiteral("Wystąpił błąd o treści: ") + ExceptionMessage(e), 100);
        result = false;
    }
    SRCFile.reset();
    FwinPak.reset();
    if (!result)
        Beep();
    ShowErrors();
    return result;
}

// Checks the header and then reads entries until the stream ends. Aborts here follow a message
// already shown, so UnPakExecute adds none.
void Tpaker::DoUnPak()
{
    OpenWindow(QStringLiteral("Odtwarzanie z archiwum: "));
    FAllstartTime = QDateTime::currentDateTime();
    // The set held against a change while it is read, a set a run ended while putting it in place completed.
    auto lock = std::make_unique<TPakSetLock>(FPakFile, true);
    // Looked up only once the lock is held, since completing a recorded set may change the files
    // in the folder.
    const QString found = PakVolumes::FindFileNoCase(FPakFile);
    if (found.isEmpty()) {
        BladOk(QStringLiteral("Plik archiwum : ") + Quoted(FPakFile) + QStringLiteral(" nie istnije."), 100);
        Abort();
    }
    FPakFile = found;
    int64_t total = 0;
    for (const QString& volume : TPakVolumeReader::ExistingVolumes(FPakFile))
        total += QFileInfo(volume).size();
    FwinPak->Start(total);
    // The reader takes over the lock, so the set stays held until SRCFile is reset.
    SRCFile = std::make_unique<TPakVolumeReader>(FPakFile, [this](const QString& path) { NewVolumeCaption(path); },
                                                 std::move(lock));
    char header[5];
    // Read instead of ReadExact, so that a file shorter than five bytes gets this message and not
    // a read error.
    if (SRCFile->Read(header, 5) != 5 || QByteArray(header, 5) != QByteArray(Signature)) {
        BladOk(QStringLiteral("Plik : ") + Quoted(FPakFile) + QStringLiteral(" nie jest prawidłowym archiwum VHR."), 100);
        Abort();
    }
    SRCFile->ReadExact(header, 5);
    // The version is compared position by position. "@101@" is read with dates; "@100@" is not
    // newer but has a smaller byte, so its entries are read without a date; "@102@" is refused as
    // newer.
    bool newer = false;
    bool withDates = true;
    for (int i = 0; i < 5; ++i) {
        newer = newer || uint8_t(header[i]) > uint8_t(Version[i]);
        withDates = withDates && uint8_t(header[i]) >= uint8_t(Version[i]);
    }
    if (newer) {
        BladOk(QStringLiteral("Plik : ") + Quoted(FPakFile)
                   + QStringLiteral(" został skompresowany nowszą wersją programu kompresującego."),
               100);
        Abort();
    }
    // Decides whether UnpackFile reads four date bytes per entry. A wrong value would shift
    // everything read after the name.
    FCommpresedFileStoreFileDate = withDates;
    while (!SRCFile->AtEnd()) {
        const int32_t uncoded = ReadValue<int32_t>(*SRCFile);
        const int64_t written = UnpackFile(uncoded);
        // A skipped entry returns -1 and a negative stored size tells nothing, so neither is
        // compared. The entry's file is already in its place by this point.
        if (written >= 0 && uncoded >= 0 && written != uncoded) {
            BladOk(QStringLiteral("Rozmiar pliku po dekompresji jest różny od rozmiaru przed kompresją."), 100);
            Abort();
        }
    }
    FwinPak->End();
    // Lets go of the set before the pause, so a waiting packing run is not held up by it.
    SRCFile.reset();
    // Lets the end state be seen before the window closes.
    if (FwinPak->HasWindow())
        QThread::msleep(200);
}

// Reads one entry from its name length on, the size having been read by DoUnPak. Returns the bytes
// unpacked, or -1 when the entry was skipped. A skipped entry is still read and decoded to its
// end: the entry does not say how long it is in the archive, and the next one starts right after
// it.
int64_t Tpaker::UnpackFile(int64_t uncodedSize)
{
    const int32_t nameLength = ReadValue<int32_t>(*SRCFile);
    // Checked before the buffer is made, so a damaged length cannot ask for a negative or huge
    // one.
    if (nameLength < 0 || nameLength > MaxStoredName)
        throw EPakDamaged(QStringLiteral("Uszkodzone archiwum ") + Quoted(FPakFile)
                          + QStringLiteral(": długość nazwy pliku %1 poza zakresem 0 - %2.").arg(nameLength).arg(MaxStoredName));
    QByteArray rawName(nameLength, '\0');
    SRCFile->ReadExact(rawName.data(), nameLength);
    int32_t days = 0;
    if (FCommpresedFileStoreFileDate)
        days = ReadValue<int32_t>(*SRCFile);
    QString stored = CodePage::Decode(rawName, CodePage::Ansi);
    stored.replace(u'\\', u'/');
    // Judged on the full stored name even when "-p" drops the folders, so "../a.txt" is refused in
    // both cases.
    const bool unsafe = UnsafeStoredName(stored);
    const QString relative = FextractPathNames ? stored : stored.mid(stored.lastIndexOf(u'/') + 1);
    const QString output = JoinOne(FOutputDir, relative);
    FLastUnpackFileName = output;

    bool skipped = true;
    // An entry is unpacked when at least one mask matches. The mask is tried on the whole output
    // path, and absolute entries of the list are ignored.
    for (const QString& mask : FFileList.split(u';', Qt::SkipEmptyParts))
        if (!IsAbsoluteFolder(mask) && MatchesFileMask(output, mask))
            skipped = false;
    if (unsafe) {
        AddError(QStringLiteral("Pominięto plik o niedozwolonej nazwie : ") + Quoted(stored));
        skipped = true;
    }
    // Noted only: the entry is still unpacked, the progress takes its size as 0, and DoUnPak
    // leaves out the size comparison.
    if (uncodedSize < 0)
        AddError(QStringLiteral("Błędna informacja o rozmiarze pliku przed kompresją : ") + Quoted(output) + u'.');
    // An unpacked file is never written through a link placed in the output folder: a link in place of one of
    // its folders refuses the entry, one in place of the file is itself replaced.
    const auto notUnpacked = [this, &output](const QString& why) {
        AddError(QStringLiteral("Plik : ") + Quoted(output) + QStringLiteral(" nie został zdekompresowany: ") + why + u'.');
    };
    if (!skipped) {
        if (BeforeUnPakFile)
            BeforeUnPakFile(this, output);
        const QString folders = PrepareFolders(FOutputDir, relative);
        const bool link = IsLink(output);
        if (!folders.isEmpty()) {
            notUnpacked(folders);
            skipped = true;
        } else if (link || QFileInfo::exists(output)) {
            // Without "+o" an existing file or link is left as it is and the entry is skipped.
            if (!FOverwriteExistingFiles) {
                AddError(QStringLiteral("Plik : ") + Quoted(output)
                         + QStringLiteral(" nie został zdekompresowany ponieważ istnieje plik o tej nazwie. Użyj ")
                         + Quoted(QStringLiteral("+o")) + u'.');
                // Removes the link itself, not what it leads to, so that the new file takes its
                // name.
                skipped = true;
            } else if (link && ::unlink(QFile::encodeName(output).constData()) != 0) {
                notUnpacked(Quoted(output) + QStringLiteral(" jest dowiązaniem, którego nie można usunąć: ")
                            + TWholeFile::ErrorText(errno));
                skipped = true;
            }
        }
    }
    FfileSkiped = skipped;
    const QString shown = QFileInfo(output).fileName();
    FwinPak->FileStart(skipped ? QStringLiteral("pomijanie : ") + shown : shown, std::max<int64_t>(0, uncodedSize));
    // The entry goes to a temporary file beside the target, which replaces the target only once the entry
    // decoded in full: a damaged archive or a full disk leaves an existing file as it was.
    std::unique_ptr<TWholeFile> target;
    // "+o" replaces a read-only file too, which the save file refuses to replace: its read-only attribute is
    // cleared for the entry and put back when the entry fails. Kept are the file's own attributes, not the
    // current user's, which would be written back as the owner's.
    const QFileDevice::Permissions before =
        skipped ? QFileDevice::Permissions()
                : QFile::permissions(output) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    const bool readOnly = !skipped && QFileInfo::exists(output) && !before.testFlag(QFileDevice::WriteOwner);
    bool replaced = false;
    if (readOnly)
        QFile::setPermissions(output, before | QFileDevice::WriteOwner);
    // Runs on every way out, exceptions included, and puts the read-only attribute back unless the
    // new file has taken the place.
    const TFinally restore([&] {
        if (readOnly && !replaced)
            QFile::setPermissions(output, before);
    });
    if (!skipped) {
        target = std::make_unique<TWholeFile>(output, TWholeFile::TAccess::Usual);
        // A link placed meanwhile, in place of the file or of one of its folders, is not written through.
        const QString inside = QFileInfo(FOutputDir).canonicalFilePath();
        const QString parent = QFileInfo(QFileInfo(output).absolutePath()).canonicalFilePath();
        if (IsLink(output) || !(parent == inside || parent.startsWith(inside + u'/'))) {
            target->Discard();
            target.reset();
            notUnpacked(QStringLiteral("w jego miejscu umieszczono dowiązanie do innego miejsca"));
            skipped = true;
            FfileSkiped = true;
        }
    }
    int64_t count = 0;
    QByteArray coded;
    // Blocks are decoded one after another into this buffer and go to the file from it in runs of two blocks
    // and more, which the file's own buffer passes on without copying them again.
    constexpr int64_t WriteRun = 2 * int64_t(Lzrw1KHBlockSize);
    // Before a block is decoded at most just under two blocks are waiting, so room for three is
    // enough for the next full one. For a skipped entry "filled" stays 0 and each block overwrites
    // the last.
    QByteArray plain(int(WriteRun + Lzrw1KHBlockSize), '\0');
    int64_t filled = 0;
    const auto writeOut = [&] {
        if (filled > 0 && target->Device().write(plain.constData(), filled) != filled)
            throw EInOutError(QStringLiteral("Błąd zapisu na dysk. Plik: ") + Quoted(output) + QStringLiteral(": ")
                              + target->Device().errorString() + u'.');
        filled = 0;
    };
    for (;;) {
        const uint16_t length = ReadValue<uint16_t>(*SRCFile);
        // Zero is damage here, since an entry has at least one block and its closing zero is read
        // after the loop.
        if (length == 0 || length > MaxCodedLength)
            throw EPakDamaged(QStringLiteral("Uszkodzone archiwum ") + Quoted(FPakFile)
                              + QStringLiteral(": blok o długości %1.").arg(length));
        coded.resize(length);
        SRCFile->ReadExact(coded.data(), length);
        const uint32_t decoded = DecodeBlock(coded, reinterpret_cast<uint8_t*>(plain.data() + filled));
        if (!skipped) {
            filled += decoded;
            if (filled >= WriteRun)
                writeOut();
            count += decoded;
            FwinPak->Block(decoded, length);
        }
        if (FwinPak->Cancelled())
            Abort();
        // The short last block written by PackFile ends the entry.
        if (decoded < Lzrw1KHBlockSize)
            break;
    }
    if (ReadValue<uint16_t>(*SRCFile) != 0) {
        BladOk(QStringLiteral("Błąd odczytu zakończenia pliku."), 100);
        Abort();
    }
    if (!skipped) {
        writeOut();
        QString failure;
        try {
            // The temporary file is finished and its size on the disk compared with the bytes
            // decoded before it replaces the target, so a short write leaves the earlier file
            // alone.
            target->Finish();
            if (QFileInfo(QFile::decodeName(target->WritePath())).size() != count)
                failure = QStringLiteral("Błąd zapisu na dysk. Plik: ") + Quoted(output) + u'.';
            else
                target->Commit();
        } catch (const std::exception& e) {
            failure = QStringLiteral("Błąd zapisu na dysk. Plik: ") + Quoted(output) + QStringLiteral(". ") + ExceptionMessage(e);
        }
        if (!failure.isEmpty()) {
            AddError(failure);
            Abort();
        }
        // From here on the old attribute is not put back: the file is the new one, and its owner
        // may write to it.
        replaced = true;
        // The file as it stands, never one a link put meanwhile in its place leads to.
        if (IsFile(output))
            QFile::setPermissions(output, QFile::permissions(output) | QFileDevice::WriteOwner);
        if (AfterUnPakFile)
            AfterUnPakFile(this, output);
        // Set after the AfterUnPakFile handler, so that a handler changing the file does not
        // disturb the stored date. A day of 36526 gives midnight, local time, of 1 January 2000.
        // The access time is left alone, a link is not followed, and a failure is ignored because
        // the contents are already in place.
        if (FRestoreFileDate && FCommpresedFileStoreFileDate) {
            const qint64 seconds = QDateTime(DateBase.addDays(days), QTime(0, 0)).toSecsSinceEpoch();
            const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(seconds), 0}};
            static_cast<void>(::utimensat(AT_FDCWD, QFile::encodeName(output).constData(), times, AT_SYMLINK_NOFOLLOW));
        }
    }
    FwinPak->FileEnd();
    return skipped ? -1 : count;
}
