#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// A file made whole or not at all. A new file is written under a temporary name beside its target and renamed
// over it only at Commit, after every write, the flush to disk and the close succeeded; an append goes to the
// end of the target and is cut back to the earlier length unless committed. Whatever is not committed is
// removed, so a full disk leaves the earlier file byte for byte and nothing else. A target that is no regular
// file (a printer port, a pipe) is written as it stands. Failures raise EInOutError naming the file.
class TWholeFile {
public:
    // Reserved: as Replace, over an empty file made just before under a free name; a failure removes that too.
    enum class TMode { Replace, Append, Reserved };

    explicit TWholeFile(QString fileName, TMode mode = TMode::Replace,
                        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    TWholeFile(const TWholeFile&) = delete;
    TWholeFile& operator=(const TWholeFile&) = delete;
    ~TWholeFile();

    const QString& FileName() const { return FFileName; }
    // Writes and seeks go here; a failed write is remembered and raised at the latest by Commit. The device
    // bears the file's name and, after a failure, its cause as its error string.
    QIODevice& Device();
    void Write(const QByteArray& bytes);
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

    // The cause of a failure in Polish, for a system error code.
    static QString ErrorText(int errorCode);

private:
    class TDevice;

    QString Failure(const QString& why) const;

    QString FFileName;
    QString FTarget;
    QByteArray FMade;
    QString FFailure;
    TMode FMode;
    std::unique_ptr<TDevice> FDevice;
    bool FRegular = true;
    bool FCreated = false;
    bool FOpened = false;
    qint64 FEarlierSize = 0;
    bool FFinished = false;
    bool FCommitted = false;
    bool FDiscarded = false;
};
