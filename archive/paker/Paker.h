#pragma once

#include "archive/paker/PakProgress.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class TPakVolumeWriter;
class TPakVolumeReader;

enum TPakStan : uint8_t { psPak, psUnPak };

class Tpaker;
using TfileCompresEvent = std::function<void(Tpaker* sender, const QString& fileName)>;
using TCompresCallBackEvent = std::function<void(Tpaker* sender, int position, int max)>;

// One file of a packing run: where it is on disk and the name it gets in the archive.
struct TPakFileEntry {
    QString Source;
    QString Stored;
    int64_t Size = 0;
};

// The system's archive files (".VHP"): files collected by masks, coded in blocks of 32768 bytes with
// LZRW1/KH behind the signature "V#H#R" "@101@", optionally cut into volumes .v00 .. .v99; and read back.
// Every operation is steered by an option string, collects its problems in a numbered error list and
// shows it at the end.
class Tpaker {
public:
    Tpaker();
    ~Tpaker();
    Tpaker(const Tpaker&) = delete;
    Tpaker& operator=(const Tpaker&) = delete;

    bool PakExecuteEx(const QString& Options, const QString& DirList, const QString& FileList, const QString& PakFile);
    bool PakExecute();
    bool UnPakExecuteEx(const QString& Options, const QString& PakFile, const QString& OutputDir,
                        const QString& FileList);
    bool UnPakExecute();

    const QString& DirList() const { return FDirList; }
    void SetDirList(const QString& value) { FDirList = value; }
    const QString& FileList() const { return FFileList; }
    void SetFileList(const QString& value) { FFileList = value; }
    const QString& PakFile() const { return FPakFile; }
    void SetPakFile(const QString& value) { FPakFile = value; }
    const QString& OutputDir() const { return FOutputDir; }
    void SetOutputDir(const QString& value) { FOutputDir = value; }
    bool RecurseSubdirectories() const { return FRecurseSubdirectories; }
    void SetRecurseSubdirectories(bool value) { FRecurseSubdirectories = value; }
    bool OverwriteExistingFiles() const { return FOverwriteExistingFiles; }
    void SetOverwriteExistingFiles(bool value) { FOverwriteExistingFiles = value; }
    bool YesOnAllQueries() const { return FYesOnAllQueries; }
    void SetYesOnAllQueries(bool value) { FYesOnAllQueries = value; }
    bool DisplayControlWindow() const { return FDisplayControlWindow; }
    void SetDisplayControlWindow(bool value) { FDisplayControlWindow = value; }
    bool ExtractPathNames() const { return FextractPathNames; }
    void SetExtractPathNames(bool value) { FextractPathNames = value; }
    bool DisplayErrorsMessagesWindow() const { return FDisplayErrorsMessagesWindow; }
    void SetDisplayErrorsMessagesWindow(bool value) { FDisplayErrorsMessagesWindow = value; }
    bool RestoreFileDate() const { return FRestoreFileDate; }
    void SetRestoreFileDate(bool value) { FRestoreFileDate = value; }
    // Set in thousands of bytes, read in bytes.
    int64_t VolumeSize() const { return FVolumeSize; }
    void SetVolumeSize(int32_t value) { FVolumeSize = int64_t(value) * 1000; }
    bool CreateVolumes() const { return FVolumeSize != 0; }
    const QString& RootDir() const { return FRootDir; }
    void SetRootDir(const QString& value) { FRootDir = value; }
    bool Zlib_method() const { return FZlib_method; }
    void SetZlib_method(bool value) { FZlib_method = value; }
    bool DontCareEmptyArch() const { return FDontCareEmptyArch; }
    void SetDontCareEmptyArch(bool value) { FDontCareEmptyArch = value; }
    const QString& LastUnpackFileName() const { return FLastUnpackFileName; }
    TPakStan Stan() const { return Fstan; }
    const QStringList& ErrorsList() const { return FErrorsList; }
    // Off: the error list is not shown but left for the caller, who reports the run's outcome in a message
    // of its own; each run then starts with an empty list. Not reset by options.
    bool ShowErrorsList() const { return FShowErrorsList; }
    void SetShowErrorsList(bool value) { FShowErrorsList = value; }
    // The bytes the archive of the last packing run's file list takes, all volumes together, found by coding
    // the files again without writing: the room a run that failed for the lack of it needs.
    int64_t ArchiveSize();
    // The file list of the last packing run, as "source;stored" texts.
    QStringList FileNameList() const;

    TfileCompresEvent BeforePakFile;
    TfileCompresEvent AfterPakFile;
    TfileCompresEvent BeforeUnPakFile;
    TfileCompresEvent AfterUnPakFile;
    TCompresCallBackEvent ProcessCallBack;

    // The folder that stands for "aktualny" and for relative folders: the program's folder unless set.
    static QString ProgramDir();
    static void SetProgramDir(const QString& value);

private:
    bool ParseOptions(const QString& Options);
    void AddError(const QString& text);
    void ShowErrors();
    void OpenWindow(const QString& captionPrefix);
    void NewVolumeCaption(const QString& path);

    void BuildFileList();
    void ScanFolder(const QString& folder);
    QString CleanStoredName(const QString& stored) const;
    void DoPak();
    void OpenArchive();
    void PackFile(const TPakFileEntry& entry);

    void DoUnPak();
    // The number of bytes written, -1 when the entry was skipped.
    int64_t UnpackFile(int64_t uncodedSize);

    QByteArray EncodeBlock(const uint8_t* data, uint32_t size);
    uint32_t DecodeBlock(const QByteArray& coded, uint8_t* dest);

    std::unique_ptr<TPakProgress> FwinPak;
    QList<TPakFileEntry> FfileNameList;
    QStringList FErrorsList;
    int64_t FsizeAllFiles = 0;
    QDateTime FAllstartTime;
    bool FOutputFileModified = false;
    bool FfileSkiped = false;
    std::unique_ptr<TPakVolumeWriter> DestFile;
    std::unique_ptr<TPakVolumeReader> SRCFile;
    QString FDirList;
    QString FFileList;
    QString FPakFile;
    QString FOutputDir;
    bool FRecurseSubdirectories = false;
    bool FOverwriteExistingFiles = false;
    bool FYesOnAllQueries = false;
    bool FDisplayControlWindow = true;
    bool FextractPathNames = true;
    bool FDisplayErrorsMessagesWindow = true;
    bool FRestoreFileDate = true;
    int64_t FVolumeSize = 0;
    QString FRootDir;
    bool FZlib_method = false;
    bool FDontCareEmptyArch = false;
    bool FShowErrorsList = true;
    bool FCommpresedFileStoreFileDate = true;
    TPakStan Fstan = psPak;
    QString FLastUnpackFileName;
};
