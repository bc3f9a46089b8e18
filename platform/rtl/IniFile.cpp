#include "platform/rtl/IniFile.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/WholeFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

QString FileText(const QString& fileName) { return QDir::toNativeSeparators(fileName); }

[[noreturn]] void WriteError(const QString& fileName, const QString& reason)
{
    throw EInOutError(QStringLiteral("Nie można zapisać pliku \"%1\": %2.").arg(FileText(fileName), reason));
}

// The whole content of an open file: 0, else the system's error code.
int ReadWhole(int fd, QByteArray& bytes)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return 0;
        if (n > 0)
            bytes.append(buffer, n);
        else if (errno != EINTR)
            return errno;
    }
}

mode_t ModeOf(QFileDevice::Permissions permissions)
{
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH},
    };
    mode_t mode = 0;
    for (const auto& [permission, bit] : bits) {
        if (permissions.testFlag(permission))
            mode |= bit;
    }
    return mode;
}

struct TIniLine {
    enum TKind { Other, Section, Key };

    explicit TIniLine(const QString& text) : Text(text)
    {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            return;
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.lastIndexOf(u']');
            if (close > 0) {
                Kind = Section;
                Name = trimmed.mid(1, close - 1).trimmed();
            }
            return;
        }
        const qsizetype equals = text.indexOf(u'=');
        if (equals < 0)
            return;
        Name = text.left(equals).trimmed();
        if (Name.isEmpty())
            return;
        Kind = Key;
        Value = text.mid(equals + 1).trimmed();
    }

    bool Is(TKind kind, const QString& name) const
    {
        return Kind == kind && Name.compare(name, Qt::CaseInsensitive) == 0;
    }

    QString Text;
    TKind Kind = Other;
    QString Name;
    QString Value;
};

} // namespace

// The file as lines, with what is needed to write it back as it was.
class TIniDocument {
public:
    // forWrite: a file that exists but cannot be read is an error rather than an empty file, so that
    // a write never replaces content it could not see.
    TIniDocument(const QString& fileName, bool forWrite)
    {
        // Opened at once: a file replaced meanwhile by a rename is read old or new, never taken for missing.
        const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
            return;
        FExists = true;
        // What stops the write is that the file cannot be read.
        if (fd < 0) {
            if (forWrite)
                WriteError(fileName, TWholeFile::ErrorText(errno, TWholeFile::TUse::Read));
            return;
        }
        QByteArray bytes;
        const int error = ReadWhole(fd, bytes);
        ::close(fd);
        if (error != 0) {
            if (forWrite)
                WriteError(fileName, TWholeFile::ErrorText(error, TWholeFile::TUse::Read));
            return;
        }
        FBytes = bytes;
        if (bytes.startsWith(kUtf8Bom)) {
            FBom = true;
            bytes.remove(0, kUtf8Bom.size());
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(bytes);
        if (utf8.hasError())
            text = CodePage::Decode(bytes, TCodePage::Windows1250);
        Split(text);
    }

    bool Exists() const { return FExists; }
    // The file's bytes as read.
    const QByteArray& Bytes() const { return FBytes; }

    int FindSection(const QString& section) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (Line(i).Is(TIniLine::Section, section))
                return i;
        }
        return -1;
    }

    // The index after the last line of the section whose header is at header.
    int SectionEnd(int header) const
    {
        int i = header + 1;
        while (i < Count() && Line(i).Kind != TIniLine::Section)
            ++i;
        return i;
    }

    int FindKey(const QString& section, const QString& ident) const
    {
        const int header = FindSection(section);
        if (header < 0)
            return -1;
        const int end = SectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            if (Line(i).Is(TIniLine::Key, ident))
                return i;
        }
        return -1;
    }

    QStringList Keys(const QString& section) const
    {
        QStringList keys;
        const int header = FindSection(section);
        if (header < 0)
            return keys;
        const int end = SectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            if (Line(i).Kind == TIniLine::Key && !keys.contains(Line(i).Name, Qt::CaseInsensitive))
                keys << Line(i).Name;
        }
        return keys;
    }

    QStringList Sections() const
    {
        QStringList sections;
        for (const TIniLine& line : FLines) {
            if (line.Kind == TIniLine::Section && !sections.contains(line.Name, Qt::CaseInsensitive))
                sections << line.Name;
        }
        return sections;
    }

    const TIniLine& Line(int index) const { return FLines[static_cast<size_t>(index)]; }
    int Count() const { return static_cast<int>(FLines.size()); }
    bool HasSections() const
    {
        return std::any_of(FLines.begin(), FLines.end(),
                           [](const TIniLine& line) { return line.Kind == TIniLine::Section; });
    }
    // Whether the changes made its content other than what was read (a section erased and written again as it was
    // is no change).
    bool Modified() const
    {
        return FLines.size() != size_t(FRead.size())
               || !std::equal(FLines.begin(), FLines.end(), FRead.begin(),
                              [](const TIniLine& line, const QString& read) { return line.Text == read; });
    }

    // The section is added at the end of the file when missing, the key at the end of its section.
    void SetKey(const QString& section, const QString& ident, const QString& value)
    {
        const int header = FindSection(section);
        const QString keyLine = ident + u'=' + value;
        if (header < 0) {
            if (Count() > 0 && !Line(Count() - 1).Text.trimmed().isEmpty())
                Insert(Count(), QString());
            Insert(Count(), u'[' + section + u']');
            Insert(Count(), keyLine);
        } else if (const int line = FindKey(section, ident); line >= 0) {
            const QString& old = Line(line).Text;
            const QString replaced = old.left(old.indexOf(u'=') + 1) + value;
            FLines[static_cast<size_t>(line)] = TIniLine(replaced);
        } else {
            int last = header;
            const int end = SectionEnd(header);
            for (int i = header + 1; i < end; ++i) {
                if (!Line(i).Text.trimmed().isEmpty())
                    last = i;
            }
            Insert(last + 1, keyLine);
        }
    }
    void RemoveKey(const QString& section, const QString& ident)
    {
        const int line = FindKey(section, ident);
        if (line >= 0)
            Erase(line, line + 1);
    }
    void RemoveSection(const QString& section)
    {
        const int header = FindSection(section);
        if (header >= 0)
            Erase(header, SectionEnd(header));
    }
    void Apply(const TIniFile::TChanges& changes)
    {
        for (const TIniFile::TChange& change : changes) {
            switch (change.Kind) {
            case TIniFile::TChange::Write: SetKey(change.Section, change.Ident, change.Value); break;
            case TIniFile::TChange::Delete: RemoveKey(change.Section, change.Ident); break;
            case TIniFile::TChange::Erase: RemoveSection(change.Section); break;
            case TIniFile::TChange::Clear: FLines.clear(); break;
            }
        }
    }

    // The content written whole beside the file and finished, for its writer's Commit to put it in place.
    std::unique_ptr<TWholeFile> WriteAside(const QString& fileName,
                                           const std::optional<QFileDevice::Permissions>& newFilePermissions) const
    {
        QString text;
        for (const TIniLine& line : FLines)
            text += line.Text + FLineBreak;
        QByteArray bytes = text.toUtf8();
        if (FBom)
            bytes.prepend(kUtf8Bom);
        // A settings file made read-only stays as it is.
        if (FExists && ::access(QFile::encodeName(fileName).constData(), W_OK) != 0)
            WriteError(fileName, TWholeFile::ErrorText(errno));
        // A replaced file keeps its mode, owner and group: other users of a shared folder go on writing it. A
        // new one with permissions of its own is made for the user alone before they are set.
        const bool own = !FExists && newFilePermissions;
        auto file = std::make_unique<TWholeFile>(fileName, own ? TWholeFile::TAccess::Private
                                                               : TWholeFile::TAccess::Usual);
        if (own && ::chmod(file->WritePath().constData(), ModeOf(*newFilePermissions)) != 0)
            file->Fail(QStringLiteral("nie można nadać mu uprawnień (%1)").arg(TWholeFile::ErrorText(errno)));
        // Not committed, the temporary file is dropped and the old file stays as it was.
        file->Write(bytes);
        file->Finish();
        return file;
    }

private:
    void Insert(int index, const QString& text) { FLines.insert(FLines.begin() + index, TIniLine(text)); }
    void Erase(int first, int last) { FLines.erase(FLines.begin() + first, FLines.begin() + last); }

    // Lines end at CR, LF or CR LF; the file's first line break is kept for writing.
    void Split(const QString& text)
    {
        qsizetype pos = 0;
        bool breakSeen = false;
        while (pos < text.size()) {
            const qsizetype start = pos;
            while (pos < text.size() && text[pos] != u'\r' && text[pos] != u'\n')
                ++pos;
            FLines.emplace_back(text.mid(start, pos - start));
            FRead << FLines.back().Text;
            const qsizetype breakStart = pos;
            if (pos < text.size() && text[pos] == u'\r')
                ++pos;
            if (pos < text.size() && text[pos] == u'\n')
                ++pos;
            if (!breakSeen && pos > breakStart) {
                FLineBreak = text.mid(breakStart, pos - breakStart);
                breakSeen = true;
            }
        }
    }

    std::vector<TIniLine> FLines;
    QString FLineBreak = QStringLiteral("\n");
    bool FBom = false;
    bool FExists = false;
    QByteArray FBytes;
    // The lines as read.
    QStringList FRead;
};

namespace {

// Holds the settings file for one write, from its reading to its replacement, against writers of other
// processes and threads. The lock is an flock on "<file>.inilock" beside it: each write replaces the file,
// so a lock on the file itself would be a lock on the old one. The lock file goes away with the lock. Its
// ending is its own: a settings file without an extension may sit beside a folder lock "<name>.lock" that
// its owner holds while writing it.
// In a folder where no file can be made the write can only rewrite the file in place, and the file itself
// is locked.
class TWriteLock {
public:
    TWriteLock(const QString& fileName, int timeoutMs) : FDeadline(timeoutMs)
    {
        const QByteArray path = QFile::encodeName(fileName + QStringLiteral(".inilock"));
        // A holder removes the lock file before it lets go: a lock taken on a removed file is taken again.
        for (;;) {
            FFd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
            if (FFd < 0) {
                const int error = errno;
                if (error == EACCES || error == EPERM || error == EROFS)
                    FFd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
                if (FFd < 0)
                    WriteError(fileName, QStringLiteral("nie można utworzyć pliku blokady (%1)")
                                             .arg(TWholeFile::ErrorText(error)));
                Lock(fileName);
                return;
            }
            Lock(fileName);
            struct stat held {};
            struct stat named {};
            if (::fstat(FFd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
                && held.st_ino == named.st_ino) {
                FLockFile = path;
                return;
            }
            ::close(FFd);
        }
    }
    ~TWriteLock()
    {
        if (!FLockFile.isEmpty())
            ::unlink(FLockFile.constData());
        ::close(FFd);
    }
    TWriteLock(const TWriteLock&) = delete;
    TWriteLock& operator=(const TWriteLock&) = delete;

private:
    // A holder that does not let go (a program hung while writing) makes the write fail in time, not hang it.
    void Lock(const QString& fileName)
    {
        std::chrono::milliseconds pause(1);
        for (;;) {
            if (::flock(FFd, LOCK_EX | LOCK_NB) == 0)
                return;
            const int error = errno;
            if (error != EWOULDBLOCK && error != EINTR) {
                ::close(FFd);
                WriteError(fileName, QStringLiteral("nie można go zablokować (%1)").arg(TWholeFile::ErrorText(error)));
            }
            if (FDeadline.hasExpired()) {
                ::close(FFd);
                WriteError(fileName, QStringLiteral("jest teraz zajęty przez inny program"));
            }
            std::this_thread::sleep_for(std::min(pause, std::chrono::milliseconds(FDeadline.remainingTime() + 1)));
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
        }
    }

    QDeadlineTimer FDeadline;
    int FFd = -1;
    QByteArray FLockFile;
};

bool HasLineBreak(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

// Names and values that the file could not give back as written are refused.
void CheckWritable(const QString& fileName, const QString& section, const QString& ident, const QString& value)
{
    const QString trimmedSection = section.trimmed();
    if (trimmedSection.isEmpty() || HasLineBreak(section) || section.contains(u']'))
        WriteError(fileName, QStringLiteral("nazwy sekcji \"%1\" nie można w nim zapisać").arg(section));
    const QString trimmedIdent = ident.trimmed();
    if (trimmedIdent.isEmpty() || HasLineBreak(ident) || ident.contains(u'=') || trimmedIdent.startsWith(u';')
        || trimmedIdent.startsWith(u'['))
        WriteError(fileName, QStringLiteral("nazwy klucza \"%1\" nie można w nim zapisać").arg(ident));
    if (HasLineBreak(value))
        WriteError(fileName, QStringLiteral("wartość klucza \"%1\" zawiera koniec wiersza").arg(ident));
}

std::optional<int> ParseInteger(const QString& text)
{
    QStringView s(text);
    bool negative = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.startsWith(u'-');
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(u'$')) {
        base = 16;
        s = s.mid(1);
    } else if (s.startsWith(u"0x", Qt::CaseInsensitive) && s.size() > 2) {
        base = 16;
        s = s.mid(2);
    }
    const auto isDigit = [base](QChar ch) {
        return (ch >= u'0' && ch <= u'9')
            || (base == 16 && ((ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F')));
    };
    if (s.isEmpty() || !std::all_of(s.begin(), s.end(), isDigit))
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = s.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (base == 16) {
        // A hexadecimal number is the 32-bit pattern: 0xFFFFFFFF is -1.
        if (magnitude > 0xFFFFFFFFULL)
            return std::nullopt;
        const auto pattern = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
        return negative ? -pattern : pattern;
    }
    if (magnitude > (negative ? 2147483648ULL : 2147483647ULL))
        return std::nullopt;
    return static_cast<int>(negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude));
}

// Replaces the lines of the list, announcing one change.
void Fill(TStringList& strings, const QStringList& lines)
{
    strings.BeginUpdate();
    // The change is announced also after a failure; a failing handler then does not hide that failure.
    const TFinally endUpdate([&strings] { strings.EndUpdate(); });
    strings.Clear();
    for (const QString& line : lines)
        strings.Add(line);
}

// The changes kept for one file.
struct TUpdate {
    QString FileName;
    // The file's absolute path, which tells two names of one file.
    QString Path;
    std::optional<QFileDevice::Permissions> NewFilePermissions;
    bool RemoveWhenEmpty = false;
    TIniFile::TChanges Changes;
    int LockTimeoutMs = TIniFile::DefaultLockTimeoutMs;
};

void RemoveFile(const QString& fileName)
{
    if (::unlink(QFile::encodeName(fileName).constData()) != 0 && errno != ENOENT)
        throw EInOutError(QStringLiteral("Nie można usunąć pliku \"%1\": %2.")
                              .arg(FileText(fileName), TWholeFile::ErrorText(errno)));
}

// One file of a write of several, from its staging to its place.
struct TStep {
    std::unique_ptr<TWriteLock> Lock;
    std::unique_ptr<TWholeFile> Writer;
    QString FileName;
    bool Remove = false;
    bool Existed = false;
    // The earlier file's bytes, put back in place where no link keeps it.
    QByteArray Earlier;
    // A second name of the earlier file while the files take their places, so that a replaced one can come back
    // whole without room on the disk; empty where none could be made.
    QByteArray Kept;
};

// Gives the earlier file a second name beside it (".<name>.poprzedni-NNNNNN"): empty where it cannot have one.
QByteArray KeepEarlier(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QByteArray target = QFile::encodeName(fileName);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray kept = QFile::encodeName(QDir(info.absolutePath()).filePath(
            QStringLiteral(".%1.poprzedni-%2").arg(info.fileName()).arg(QRandomGenerator::global()->bounded(1000000), 6, 10, QChar(u'0'))));
        if (::link(target.constData(), kept.constData()) == 0)
            return kept;
        if (errno != EEXIST)
            break;
    }
    return {};
}

// Removes the second names of the earlier file that a write ended midway (the program killed) left beside it. Taken
// under the file's lock: every write of the file removes its own before it lets the lock go, so those found are left
// over.
void DropLeftKept(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QByteArray prefix = QFile::encodeName(QStringLiteral(".%1.poprzedni-").arg(info.fileName()));
    DIR* dir = ::opendir(QFile::encodeName(info.absolutePath()).constData());
    if (dir == nullptr)
        return;
    const int at = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)
            || !std::all_of(name.begin() + prefix.size(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        struct stat st {};
        if (::fstatat(at, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(at, entry->d_name, 0);
    }
    ::closedir(dir);
}

// The inode of a name; 0 where there is none.
ino_t Inode(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 ? st.st_ino : 0;
}

// Writes the earlier bytes over the file as it stands: 0, else the system's error code.
int WriteBack(const QByteArray& target, const QByteArray& bytes)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = 0;
    for (qsizetype done = 0; error == 0 && done < bytes.size();) {
        const ssize_t put = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (put > 0)
            done += put;
        else if (put < 0 && errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::ftruncate(fd, off_t(bytes.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    return error;
}

// Puts the earlier file back where a later file of the same write could not take its place: the earlier file
// itself where a second name keeps it, else its bytes over the new content. 0, else the system's error code.
int PutBack(const TStep& step)
{
    const QByteArray target = QFile::encodeName(step.FileName);
    if (!step.Existed)
        return ::unlink(target.constData()) == 0 || errno == ENOENT ? 0 : errno;
    if (!step.Kept.isEmpty() && Inode(step.Kept) != Inode(target))
        return ::rename(step.Kept.constData(), target.constData()) == 0 ? 0 : errno;
    return WriteBack(target, step.Earlier);
}

// Writes the files of the updates, each once: locked, read and written whole beside itself one after another, then
// all put in place. Where one cannot take its place, those put in place before it are put back as they were.
void WriteUpdates(std::vector<TUpdate> updates)
{
    // Locked always in one order, by the file's name first: two writers of the same files never wait for each other
    // in a circle, also where one reaches the folder under another path (a network share).
    std::sort(updates.begin(), updates.end(), [](const TUpdate& a, const TUpdate& b) {
        const QString nameA = QFileInfo(a.Path).fileName();
        const QString nameB = QFileInfo(b.Path).fileName();
        return nameA != nameB ? nameA < nameB : a.Path < b.Path;
    });
    std::vector<TStep> steps;
    for (const TUpdate& update : updates) {
        // Only deletions in a file that is not there: nothing to do, and no lock file in a folder that may be
        // read-only.
        const bool deletions = std::none_of(update.Changes.begin(), update.Changes.end(),
                                            [](const TIniFile::TChange& c) { return c.Kind == TIniFile::TChange::Write; });
        if (deletions && !QFile::exists(update.FileName))
            continue;
        TStep step;
        step.FileName = update.FileName;
        step.Lock = std::make_unique<TWriteLock>(update.FileName, update.LockTimeoutMs);
        DropLeftKept(update.FileName);
        TIniDocument document(update.FileName, true);
        step.Existed = document.Exists();
        step.Earlier = document.Bytes();
        document.Apply(update.Changes);
        if (update.RemoveWhenEmpty && document.Exists() && !document.HasSections())
            step.Remove = true;
        else if (document.Modified())
            step.Writer = document.WriteAside(update.FileName, update.NewFilePermissions);
        else
            continue;
        steps.push_back(std::move(step));
    }
    // One file alone is replaced whole or not at all by itself.
    if (steps.size() > 1)
        for (TStep& step : steps)
            if (step.Existed)
                step.Kept = KeepEarlier(step.FileName);
    const auto dropKept = [&steps] {
        for (const TStep& step : steps)
            if (!step.Kept.isEmpty())
                ::unlink(step.Kept.constData());
    };
    size_t placed = 0;
    try {
        for (; placed < steps.size(); ++placed) {
            TStep& step = steps[placed];
            if (step.Remove)
                RemoveFile(step.FileName);
            else
                step.Writer->Commit();
        }
    } catch (Exception& error) {
        QStringList notBack;
        for (size_t i = 0; i < placed; ++i)
            if (const int why = PutBack(steps[i]); why != 0)
                notBack << QStringLiteral("\"%1\" (%2)").arg(FileText(steps[i].FileName), TWholeFile::ErrorText(why));
        dropKept();
        if (!notBack.isEmpty()) {
            QString message = error.Message();
            if (message.endsWith(u'.'))
                message.chop(1);
            error.SetMessage(message
                             + (notBack.size() == 1 ? QStringLiteral("; zapisany już plik %1 ma nowe ustawienia, jego "
                                                                     "poprzedniej treści nie udało się przywrócić.")
                                                    : QStringLiteral("; zapisane już pliki %1 mają nowe ustawienia, ich "
                                                                     "poprzedniej treści nie udało się przywrócić."))
                                   .arg(notBack.join(QStringLiteral(", "))));
        }
        throw;
    }
    dropKept();
}

} // namespace

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName) {}

TIniFile::TIniFile(const QString& fileName, QFileDevice::Permissions newFilePermissions)
    : FFileName(fileName), FNewFilePermissions(newFilePermissions)
{
}

std::shared_ptr<const TIniDocument> TIniFile::Document() const
{
    if (FReadOnce && !FChanges) {
        if (!FRead)
            FRead = std::make_shared<const TIniDocument>(FFileName, false);
        return FRead;
    }
    auto document = std::make_shared<TIniDocument>(FFileName, false);
    if (FChanges)
        document->Apply(*FChanges);
    return document;
}

void TIniFile::SetReadOnce(bool on)
{
    FReadOnce = on;
    FRead.reset();
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    const std::shared_ptr<const TIniDocument> document = Document();
    const int line = document->FindKey(section, ident);
    return line >= 0 ? document->Line(line).Value : defaultValue;
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    return ParseInteger(ReadString(section, ident, QString())).value_or(defaultValue);
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) const
{
    QString text = ReadString(section, ident, QString());
    const QChar separator = FormatSettings().DecimalSeparator;
    if (text.isEmpty() || (separator != u'.' && text.contains(u'.')))
        return defaultValue;
    text.replace(separator, u'.');
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text, &ok);
    return ok ? value : defaultValue;
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    CheckWritable(FFileName, section, ident, value);
    Change({TChange::Write, section, ident, value});
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::ReadSection(const QString& section, TStringList& strings) const
{
    Fill(strings, Document()->Keys(section));
}

void TIniFile::ReadSections(TStringList& strings) const
{
    Fill(strings, Document()->Sections());
}

void TIniFile::ReadSectionValues(const QString& section, TStringList& strings) const
{
    const std::shared_ptr<const TIniDocument> document = Document();
    QStringList lines;
    for (const QString& key : document->Keys(section))
        lines << key + u'=' + document->Line(document->FindKey(section, key)).Value;
    Fill(strings, lines);
}

bool TIniFile::FileExists() const
{
    const int fd = ::open(QFile::encodeName(FFileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0 || errno != ENOENT;
}

bool TIniFile::SectionExists(const QString& section) const
{
    return !Document()->Keys(section).isEmpty();
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) const
{
    return Document()->FindKey(section, ident) >= 0;
}

void TIniFile::DeleteKey(const QString& section, const QString& ident) { Change({TChange::Delete, section, ident, {}}); }

void TIniFile::EraseSection(const QString& section) { Change({TChange::Erase, section, {}, {}}); }

void TIniFile::Clear() { Change({TChange::Clear, {}, {}, {}}); }

void TIniFile::BeginUpdate(bool removeWhenEmpty)
{
    if (!FChanges)
        FChanges.emplace();
    FRemoveWhenEmpty = removeWhenEmpty;
}

void TIniFile::UpdateFile() { UpdateFiles({this}); }

void TIniFile::UpdateFiles(const QList<TIniFile*>& files)
{
    std::vector<TUpdate> updates;
    for (TIniFile* file : files) {
        if (!file || !file->FChanges)
            continue;
        TChanges changes = std::move(*file->FChanges);
        file->FChanges.reset();
        file->FRead.reset();
        if (changes.empty() && !file->FRemoveWhenEmpty)
            continue;
        const QString path = QDir::cleanPath(QFileInfo(file->FFileName).absoluteFilePath());
        const auto same = std::find_if(updates.begin(), updates.end(),
                                       [&path](const TUpdate& update) { return update.Path == path; });
        if (same == updates.end()) {
            updates.push_back({file->FFileName, path, file->FNewFilePermissions, file->FRemoveWhenEmpty,
                               std::move(changes), file->FLockTimeoutMs});
        } else {
            // Two objects of one file: one lock and one write, the changes in the order of the list.
            same->Changes.insert(same->Changes.end(), changes.begin(), changes.end());
            same->RemoveWhenEmpty = same->RemoveWhenEmpty || file->FRemoveWhenEmpty;
        }
    }
    WriteUpdates(std::move(updates));
}

void TIniFile::Change(TChange change)
{
    FRead.reset();
    if (FChanges) {
        FChanges->push_back(std::move(change));
        return;
    }
    std::vector<TUpdate> update;
    update.push_back({FFileName, FFileName, FNewFilePermissions, false, {std::move(change)}, FLockTimeoutMs});
    WriteUpdates(std::move(update));
}
