#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

// Path, folder, file and drive routines. Paths are texts that may also be Windows paths: a path
// starting with "\" is a UNC path with "\" as its delimiter, one starting with a drive letter and ":"
// uses "\" and that ":"; every other path, absolute or relative, uses "/". Drive letters and UNC names
// are read as such; Linux has no drives, so they name nothing that exists here.
namespace Global {

// Paths and folders.

// The folder and the name joined with the folder's delimiter ("\" for a drive-letter or UNC folder,
// else "/"), which is added only when the folder does not end with it; the name alone for an empty
// folder.
QString JoinPath(const QString& folder, const QString& fileName);
// A path as a setting or a file of a Windows installation kept it ("wymiana\dane"), read once where it
// comes in: its "\" become "/". Drive-letter and UNC paths stay as they are, to be refused where used.
QString PathFromStored(const QString& path);
// The part after the last delimiter.
QString ExtractFileNameAny(const QString& path);
// The part up to and including the last delimiter; empty when there is none.
QString ExtractFilePathAny(const QString& path);
// The file name without folder, cut before the first occurrence of its extension.
QString ExtractFileNameNoExt(const QString& path);

// Creates the folder and its missing parents, relative ones from the current folder. Raises EInOutError
// for an empty folder. Drive-letter and UNC folders cannot be created here.
bool CreateDirectoryTree(const QString& folder);
// Creates a missing local folder with its parents; raises EInOutError when it still does not exist.
// Empty paths and paths on drives A: and B: are left alone.
void ForceDirectory(const QString& path);
bool ForceDirectoryExists(const QString& path);
// True for an empty or non-local path, else whether the folder exists.
bool LocalDirectoryExists(const QString& path);

// The temporary folder, with its trailing delimiter.
QString GetTempDir();
// Linux has no Windows folder: the root folder stands for it.
QString GetWindowsDir();
// The folder of the system's shared libraries.
QString GetSystemDir();
// The "SysWOW64" folder of the Windows folder when it exists; else false with an empty folder.
bool GetSysWOW64Dir(QString& folder);

// Files.

// False for a folder part "a:\" or "A:\"; else true when a file (not a folder) exists and its
// last-write time is a valid local DOS date-time (1980 to 2107).
bool SafeFileExists(const QString& fileName);
// The file test of printouts: a file (not a folder) exists, the path is not on drive A: and its
// last-write time is a DOS date-time.
bool FileDosDateTime(const QString& fileName);
// The low 32 bits of the size; 0 when the file cannot be examined.
uint32_t FileSizeByName(const QString& fileName);
// True when the file exists and cannot be opened for reading and writing or another holder has an
// exclusive lock on it.
bool IsFileLocked(const QString& fileName);
// Read-only means no write permission for the owner. False for a missing file; else whether the
// attribute now is as asked.
bool SetFileReadOnly(const QString& fileName, bool readOnly);
// Sets the last-write time from a packed DOS date-time; nothing when the file cannot be opened for
// writing or the value is not a valid date-time.
void SetFileDate(const QString& fileName, uint32_t dosDateTime);
// Deletes an existing file, read-only or not; raises EInOutError when it stays. A missing file is no error.
void DeleteFileChecked(const QString& fileName);
// Deletes every file that matches the mask in the mask's folder; failures are ignored.
void DeleteFilesByMask(const QString& mask);
// Copies with the free-space checks and verification of the copy; a failure is shown through the
// message API and gives false.
bool CopyFileChecked(const QString& source, const QString& target, bool clearReadOnly);
// A file name that does not exist yet in the path's folder: base + letters (A..Z, AA..ZZ) + extension.
void UniqueFileNameLetter(const QString& path, const QString& fileName, QChar extraChar, QString& result);
// The first of the name, name_1, name_2 ... that does not exist yet, created empty for the user alone (0600):
// an existing file, a link or a folder is never replaced, its name is passed over. The search gives up after
// count + 1 numbered names that could not be created for another reason (a missing or closed folder). Whether
// one was created; result holds the last name tried.
bool UniqueFileNameNumber(const QString& folder, const QString& fileName, int count, QString& result);
// The same; when none was created, error holds the system's code of the last name that could not be.
bool UniqueFileNameNumber(const QString& folder, const QString& fileName, int count, QString& result, int& error);

// The packed DOS date-time: date in the high word (year - 1980, month, day), time in the low word
// (hour, minute, second / 2). Times are local; false outside what the format holds.
bool DateTimeToDosDateTime(const QDateTime& local, uint32_t& dosDateTime);
bool DosDateTimeToDateTime(uint32_t dosDateTime, QDateTime& local);

// Drives.

// True for a path on drive "a:" or "b:" (the diskette drives), or the bare letter.
bool IsFloppyPath(const QString& path);
// Whether the drive holds a medium; no drive letter has one here. Raises EConvertError for a
// character that is no drive letter.
bool DiskInDrive(QChar drive);
// Whether the path lies on a removable block device (a USB stick, a memory card): the device of the mount that
// holds it, as the mount table names it, with the removable flag the kernel keeps for it (for a partition, its
// disk's). Mounted, such a device holds its medium. Drive-letter and UNC paths name no device here.
bool IsRemovableDrive(const QString& path);
// The same over the text of a mount table in the form of /proc/self/mountinfo and over a sysfs folder.
bool IsRemovableDrive(const QString& path, const QByteArray& mountInfo, const QString& sysFolder);
// Free bytes of a drive ("@" is the drive of the current folder); -1 when unknown. Raises EOverflow
// above 2 147 483 647.
int32_t DiskFreeBytes(QChar drive);
// Free kilobytes of the file system that holds the path (or its nearest existing parent), in whole
// blocks; -1 for drive-letter and UNC paths or when it cannot be read.
int64_t FreeDiskSpaceKB(const QString& path);

} // namespace Global
