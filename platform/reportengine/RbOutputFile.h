#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TWholeFile;

// The files of one output: each written through the whole-file unit under a temporary name in its target
// folder and renamed into place only after every write, flush and close succeeded, all together at Commit.
// Whatever is not committed is removed, so a full disk or a read-only folder never leaves a damaged file under
// the final name; a failure says why in Polish. Files are readable by owner and group only.
namespace RbOutput {

// The mode of every file the report server writes.
constexpr QFileDevice::Permissions OwnerAndGroupRead =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;

class TOutputFile {
public:
    explicit TOutputFile(QString fileName);
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;
    ~TOutputFile();

    const QString& FileName() const { return FFileName; }
    QIODevice& Device();
    // Raises EReportError when the device reported an error.
    void Check();
    // Flushes to disk and closes; `trailer`, when given, must end the file (after trailing blanks).
    void Finish(const QByteArray& trailer = {});
    // Renames the finished file into place.
    void Rename();
    [[noreturn]] void Fail(const QString& why = {}) const;

private:
    QString FFileName;
    std::unique_ptr<TWholeFile> FFile;
    bool FFinished = false;
};

class TOutputSet {
public:
    TOutputSet() = default;
    TOutputSet(const TOutputSet&) = delete;
    TOutputSet& operator=(const TOutputSet&) = delete;
    ~TOutputSet();

    TOutputFile& Add(const QString& fileName);
    // Every file finished and renamed; a file already renamed is removed again when a later rename fails.
    QStringList Commit();

private:
    std::vector<std::unique_ptr<TOutputFile>> FFiles;
    QStringList FRenamed;
    bool FCommitted = false;
};

[[noreturn]] void CannotWrite(const QString& fileName, const QString& why = {});

} // namespace RbOutput
