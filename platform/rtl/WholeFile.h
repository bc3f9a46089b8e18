#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// A file made whole or not at all. A new file is written under a temporary name beside its target and renamed
// over it only at Commit, after every write, the flush to disk and the close succeeded; an append goes to the
// end of the target and is cut back unless committed. Whatever is not committed is removed, so a full disk
// leaves the earlier file byte for byte and nothing else. A target that is no regular file (a printer port, a
// pipe) is written as it stands. Failures raise EInOutError naming the file.
//
// An earlier file is replaced only where the process may write it (as `open` would), which is proved without
// opening it for writing: a program watching the folder sees no write on it before the new file stands. Where the
// new file cannot take the earlier one's place with its owner, group and ACL (another user's file, a folder the
// user may not write, a sticky folder refusing the rename), the earlier file is written in place: the new content
// is made whole aside first (beside the target where the user may make files, else in the temporary folder, else
// past the earlier file's end) and goes over the earlier one only at Commit, its part beyond the earlier end
// first, so that a disk that cannot hold it leaves the earlier file as it was; two such writers of one file put
// their contents in place one after the other. At Commit the name must still name the file opened: one removed
// meanwhile is made anew, one another program put in its place is left to it and the write refused.
//
// Appenders of one file write each block under a lock they share with a failing appender's cut-back, so that
// only the failing writer's own bytes at the end of the file are ever cut away.
//
// A link stays a link: the file it names is written, or made where there is none yet; a link another user left
// in a folder all may write that keeps each one's files (as /tmp) is not followed, as `open` would not.
//
// The temporary name is ".<name>.zapis-XXXXXX" (".<name>.rezerwacja-XXXXXX" over a reserved name), locked while
// its writer lives; the first writer or reservation of a process in a folder removes the ones whose writer ended
// without removing them (killed), with the empty reserved names they were to fill: only those both unlocked and
// unchanged for an hour, as a lock may not reach a writer on another machine (a network folder).
class TWholeFile {
public:
    // Reserved: as Replace, over an empty file made just before under a free name; a failure removes that too.
    enum class TMode { Replace, Append, Reserved };
    // Who may read what the writer makes. Usual: a file in a folder the user chose; a new one gets 0666 less the
    // umask, a replaced one keeps the earlier file's whole mode, owner, group and ACL (written in place where a new
    // file could not carry them).
    // Private: what the program keeps for itself in the user's own 0700 folder (work files, its logs): 0600;
    // never a file the user names or one made in a folder he chose (printouts), which are Usual.
    enum class TAccess { Usual, Private };

    TWholeFile(QString fileName, TAccess access, TMode mode = TMode::Replace);
    TWholeFile(const TWholeFile&) = delete;
    TWholeFile& operator=(const TWholeFile&) = delete;
    ~TWholeFile();

    const QString& FileName() const { return FFileName; }
    // Writes and seeks go here, through a buffer; a failed write is remembered and raised at the latest by
    // Commit. The device bears the file's name and, after a failure, its cause as its error string.
    QIODevice& Device();
    void Write(const QByteArray& bytes);
    // Writes all that `source` holds from its position to its end. A failed read fails the file, its cause named
    // with the source's name.
    void WriteFrom(QIODevice& source);
    // Raises when a write on the device failed, or again the failure that ended the file.
    void Check();
    // Flushes to disk and closes, without yet putting the file into place.
    void Finish();
    // Finishes and puts the file into place.
    void Commit();
    // Drops what was written; the earlier file stays as it was.
    void Discard() noexcept;
    // Discards and raises EInOutError naming the file, with `why` or the last failure's cause.
    [[noreturn]] void Fail(const QString& why = {});
    bool Committed() const { return FCommitted; }
    // For a writer that opens the file itself (a library): the name to write it under, the temporary one (that
    // of the content made aside for an in-place write too), or the target where that is written as it stands.
    // Commit then puts it into place as any other. Raises where the content of an in-place write has no file of
    // its own (no room to make one aside).
    QByteArray WritePath();

    // What a failed system call was doing with the file, for the wording of its cause.
    enum class TUse { Write, Read };
    // The cause of a failure in Polish, for a system error code: one wording of each cause wherever a file is
    // written or read.
    static QString ErrorText(int errorCode, TUse use = TUse::Write);
    // Opens `file` (its name set) for reading, as QIODevice::ReadOnly with `extra` (Text): 0, else the system's
    // error code, for ErrorText.
    static int OpenToRead(QFile& file, QIODevice::OpenMode extra = {});
    // Creates the file empty for the user alone where no file (nor link) has its name, for a Reserved writer of
    // this process: 0, else the system's error code (EEXIST for a name that is taken). The reserved name's
    // temporary file is made with it and held until that writer takes it over, so that a run ended before its
    // writer began leaves nothing the next one keeps.
    static int Reserve(const QString& fileName);

private:
    class TDevice;

    // Where the content of an in-place write is made aside, in the order tried.
    enum class TStage { Beside, Temporary, InFile };

    QString Failure(const QString& why) const;
    // Opens the earlier file for an in-place write: the descriptor, else -1.
    int OpenEarlier();
    // Makes the content aside for an in-place write at Commit, in the first place from `from` on that takes it:
    // the descriptor, else -1.
    int Stage(TStage from);
    // Moves what was made aside so far to the next place that takes it, when the present one is full: whether it
    // went.
    bool Restage();
    // Puts the whole content made aside (FLock from FStageBase) over the earlier file (FEarlier), or makes it anew
    // under the name where that was removed meanwhile.
    void WriteInPlace();
    void WriteAnew(int source, qint64 base, qint64 size);
    // Fails unless the name still names the earlier file.
    void CheckStillNamed(const char* target);
    // Why a write is refused whose name another program gave another file meanwhile.
    static QString Replaced();

    QString FFileName;
    QString FTarget;
    QByteArray FMade;
    QString FFailure;
    TAccess FAccess;
    TMode FMode;
    std::unique_ptr<TDevice> FDevice;
    // A second handle of the temporary file that keeps it locked from its making until it is renamed or removed.
    int FLock = -1;
    // The earlier file of an in-place write, open for writing.
    int FEarlier = -1;
    // The earlier file proved writable at the start, by its device and inode; 0: none.
    quint64 FEarlierDevice = 0;
    quint64 FEarlierInode = 0;
    // The mode the complete file gets at Finish (the set-id bits a write by an ordinary user clears); -1: none.
    int FFinalMode = -1;
    // The content made aside in the temporary folder: its folder, for a message.
    QString FStageFolder;
    // Where the content of an in-place write is made aside, and where in that file it begins.
    TStage FStage = TStage::Beside;
    qint64 FStageBase = 0;
    bool FRegular = true;
    bool FCreated = false;
    bool FOpened = false;
    // The earlier file is written in place at Commit, from the content made aside.
    bool FInPlace = false;
    // The in-place write has begun: its content goes beyond the earlier end, then over the earlier content.
    bool FPlacing = false;
    bool FOverwriting = false;
    // An append not cut back, as another writer appended meanwhile.
    bool FAppendLeft = false;
    bool FFinished = false;
    bool FCommitted = false;
    bool FDiscarded = false;
};
