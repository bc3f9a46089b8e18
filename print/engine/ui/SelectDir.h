#pragma once

#include "foundation/forms/XPForm.h"

#include <QString>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The system's folder picker. The result is the chosen folder, or the start folder when the picker is
// cancelled. The label text has no place in the picker and is not shown.
QString WybierzKatalog(const QString& aStartFolder, bool aNewFolderButton, const QString& aLabel,
                       const QString& aCaption);
// The same picker: true and the folder set when one was chosen, false and the folder unchanged otherwise.
bool CzyWybranoKatalog(const QString& aStartFolder, bool aNewFolderButton, QString& aFolder,
                       const QString& aCaption);

// The folder dialog "Wybierz folder". A drive is the mounted volume holding a folder; in create mode a
// drive must exist and have at least 1 MB free, and a missing folder may be created with its parents.
class TSelDir : public TXPForm {
    Q_OBJECT

public:
    explicit TSelDir(QWidget* aOwner = nullptr);

    // The free space a drive must have, in whole mebibytes.
    static constexpr int64_t MinFreeMB = 1;

    // How the system classes a volume: fixed covers local and network volumes.
    enum class TDriveKind : uint8_t { Missing, Fixed, Removable };

    // Whether the volume holding the path is accepted; aMessages shows the reason of a refusal.
    static bool CheckDrive(const QString& aPath, bool aMessages);
    // The rule of CheckDrive on what the system reported of the volume.
    static bool CheckDriveSpace(TDriveKind aKind, int64_t aFreeBytes, bool aMessages);
    // The kind of the volume holding the path; removable when its disk says so in /sys/class/block.
    static TDriveKind DriveKind(const QString& aPath);

    // The root of the mounted volume holding the path; empty when none holds it.
    static QString DriveOf(const QString& aPath);

    QString Folder() const { return fFolder; }
    // Shows the folder: its drive in the combo, its sub-folders in the list, its path in the name edit.
    void SetFolder(const QString& value);
    bool Tworz() const { return fTworz; }
    void SetTworz(bool value) { fTworz = value; }
    const QString& LastDrive() const { return fLastDrive; }

    QComboBox* NapedCombo = nullptr;
    QListWidget* DirListBox = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* DirName = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAnuluj = nullptr;

private:
    void FillDrives();
    void FillFolders();
    void DriveChanged(int aIndex);
    void FolderActivated(QListWidgetItem* aItem);
    void OkClick();

    QString fLastDrive;
    bool fTworz = false;
    QString fFolder;
    QString fListFolder;
};
