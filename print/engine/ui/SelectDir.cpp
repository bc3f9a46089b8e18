/*
 * Wraps the system folder picker in two free functions and adds TSelDir, a dialog that chooses a
 * folder by drive, sub-folder list or typed path. SetFolder is the meeting point: the constructor,
 * a drive change and an activated list row go through it, and it brings combo, list and name edit
 * into step. OkClick then reads the name edit, so what stands there is the result, whether it was
 * typed or put there by SetFolder. In create mode the drive checks run on a drive change and again
 * on OK. These checks are static and work from a path alone, so they need no open dialog.
 */
#include "print/engine/ui/SelectDir.h"

#include "foundation/forms/ModalResult.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "platform/rtl/Exception.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

namespace {

// Divides bytes into whole mebibytes, rounding down.
constexpr int64_t SelDirBytesPerMB = 1048576;
constexpr int SelDirMessageSize = 100;

// The picker of both routines; an empty result when it was cancelled.
QString PickFolderOrNone(const QString& aStartFolder, bool aNewFolderButton, const QString& aCaption)
{
    QFileDialog dialog(QApplication::activeWindow(), aCaption, aStartFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // A read-only picker has no new-folder button.
    dialog.setOption(QFileDialog::ReadOnly, !aNewFolderButton);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

// The nearest folder of the path, or of its parents, that exists.
QString ExistingAncestor(const QString& aPath)
{
    QFileInfo info(QDir::cleanPath(QDir(aPath).absolutePath()));
    // Climbs one parent at a time: with only /home existing, /home/a/b ends at /home after two
    // steps. The root test ends the loop even if nothing on the path exists.
    while (!info.exists() && !info.isRoot())
        info.setFile(info.absolutePath());
    return info.absoluteFilePath();
}

} // namespace

QString WybierzKatalog(const QString& aStartFolder, bool aNewFolderButton, const QString&, const QString& aCaption)
{
    const QString chosen = PickFolderOrNone(aStartFolder, aNewFolderButton, aCaption);
    // A cancelled picker and a choice of the start folder look the same to the caller;
    // CzyWybranoKatalog is the one that tells them apart.
    return chosen.isEmpty() ? aStartFolder : chosen;
}

bool CzyWybranoKatalog(const QString& aStartFolder, bool aNewFolderButton, QString& aFolder, const QString& aCaption)
{
    const QString chosen = PickFolderOrNone(aStartFolder, aNewFolderButton, aCaption);
    if (chosen.isEmpty())
        return false;
    aFolder = chosen;
    return true;
}

TSelDir::TSelDir(QWidget* aOwner) : TXPForm(aOwner)
{
    setObjectName(QStringLiteral("SelDir"));
    setWindowTitle(QStringLiteral("Wybierz folder"));
    setFixedSize(392, 276);
    auto* labelNaped = new QLabel(QStringLiteral("Napęd"), this);
    labelNaped->setGeometry(8, 4, 150, 16);
    NapedCombo = new QComboBox(this);
    NapedCombo->setObjectName(QStringLiteral("NapedCombo"));
    NapedCombo->setGeometry(8, 20, 376, 24);
    auto* labelFolder = new QLabel(QStringLiteral("Folder"), this);
    labelFolder->setGeometry(8, 48, 150, 16);
    DirListBox = new QListWidget(this);
    DirListBox->setObjectName(QStringLiteral("DirListBox"));
    DirListBox->setGeometry(8, 64, 376, 120);
    Label1 = new QLabel(QStringLiteral("Nazwa Folderu"), this);
    Label1->setGeometry(8, 188, 150, 16);
    DirName = new QLineEdit(this);
    DirName->setObjectName(QStringLiteral("DirName"));
    DirName->setGeometry(8, 204, 376, 24);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setGeometry(224, 240, 75, 25);
    BtnOK->setDefault(true);
    BtnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    BtnAnuluj->setGeometry(309, 240, 75, 25);
    labelNaped->setBuddy(NapedCombo);
    labelFolder->setBuddy(DirListBox);
    Label1->setBuddy(DirName);

    // The drives must be in the combo before SetFolder, which looks up the folder's drive among
    // them.
    FillDrives();
    SetFolder(QDir::currentPath());
    // The activated signal comes from the user's choice, not from setCurrentIndex, so SetFolder
    // and the step back in DriveChanged can move the combo without calling DriveChanged again.
    connect(NapedCombo, &QComboBox::activated, this, &TSelDir::DriveChanged);
    connect(DirListBox, &QListWidget::itemActivated, this, &TSelDir::FolderActivated);
    connect(BtnOK, &QPushButton::clicked, this, &TSelDir::OkClick);
    connect(BtnAnuluj, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

bool TSelDir::CheckDrive(const QString& aPath, bool aMessages)
{
    // A folder still to be created has no volume of its own, so its nearest existing parent stands
    // in for it.
    const QStorageInfo volume(ExistingAncestor(aPath));
    return CheckDriveSpace(DriveKind(aPath), volume.bytesAvailable(), aMessages);
}

bool TSelDir::CheckDriveSpace(TDriveKind aKind, int64_t aFreeBytes, bool aMessages)
{
    const auto refuse = [aMessages](const QString& aMessage) {
        if (aMessages)
            BladOk(aMessage, SelDirMessageSize);
        return false;
    };
    // Tested before the space, so that a volume that is not there gets its own message and not the
    // one about too little room.
    if (aKind == TDriveKind::Missing)
        return refuse(QStringLiteral("Dysk nie istnieje."));
    // The division drops the remainder: 1048575 free bytes give 0 and are refused, 1048576 give 1
    // and pass.
    if (aFreeBytes / SelDirBytesPerMB >= MinFreeMB)
        return true;
    const QString minimum = QString::number(MinFreeMB) + QStringLiteral("MB");
    // The kind changes only the wording here; the limit is the same for removable and fixed
    // volumes.
    if (aKind == TDriveKind::Removable)
        return refuse(QStringLiteral("Dysk wymienialny o pojemności mniejszej niż minimalna wymagana tzn. ") + minimum);
    return refuse(QStringLiteral("Pojemność dysku mniejsza od wymaganej tzn. ") + minimum);
}

TSelDir::TDriveKind TSelDir::DriveKind(const QString& aPath)
{
    const QStorageInfo volume(ExistingAncestor(aPath));
    if (!volume.isValid() || !volume.isReady())
        return TDriveKind::Missing;
    const QString device = QString::fromLocal8Bit(volume.device());
    // Volumes without a device node, such as tmpfs or a network share, have no entry to look up
    // under /sys/class/block and count as fixed.
    if (!device.startsWith(QStringLiteral("/dev/")))
        return TDriveKind::Fixed;
    // A partition's removable flag is its disk's, one folder up.
    QDir block(QFileInfo(QStringLiteral("/sys/class/block/") + QFileInfo(device).fileName()).canonicalFilePath());
    // The canonical path matters here: /sys/class/block holds links, and only the resolved folder
    // of sdb1 lies inside that of its disk sdb, where cdUp has to arrive.
    if (block.exists(QStringLiteral("partition")))
        block.cdUp();
    // A flag that is absent or cannot be opened leaves the volume fixed.
    QFile flag(block.filePath(QStringLiteral("removable")));
    if (flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1")
        return TDriveKind::Removable;
    return TDriveKind::Fixed;
}

QString TSelDir::DriveOf(const QString& aPath)
{
    const QStorageInfo volume(ExistingAncestor(aPath));
    return volume.isValid() ? volume.rootPath() : QString();
}

void TSelDir::SetFolder(const QString& value)
{
    // The two folders may differ: fFolder keeps the path as given, while fListFolder is the part
    // of it that exists and can be listed. For /home/new with no such folder the list shows /home
    // and the name edit still shows /home/new.
    fFolder = value;
    fListFolder = ExistingAncestor(value);
    const QString drive = DriveOf(fListFolder);
    const int index = NapedCombo->findText(drive);
    // A volume that is not among the combo's items leaves the selection where it was.
    if (index >= 0)
        NapedCombo->setCurrentIndex(index);
    // Remembered as the drive DriveChanged goes back to after a refusal.
    fLastDrive = drive;
    FillFolders();
    DirName->setText(QDir::toNativeSeparators(value));
}

void TSelDir::FillDrives()
{
    NapedCombo->clear();
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            NapedCombo->addItem(volume.rootPath());
}

void TSelDir::FillFolders()
{
    DirListBox->clear();
    const QDir folder(fListFolder);
    if (!folder.isRoot())
        DirListBox->addItem(QStringLiteral(".."));
    // NoDotAndDotDot keeps the system's own ".." out, as the row above already adds it where there
    // is a parent.
    DirListBox->addItems(folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

void TSelDir::DriveChanged(int aIndex)
{
    const QString drive = NapedCombo->itemText(aIndex);
    // The combo already shows the new drive when this runs, so a refusal has to set the old one
    // back. Folder, list and name edit are untouched until SetFolder.
    if (fTworz && !CheckDrive(drive, true)) {
        const int last = NapedCombo->findText(fLastDrive);
        if (last >= 0)
            NapedCombo->setCurrentIndex(last);
        return;
    }
    SetFolder(drive);
}

void TSelDir::FolderActivated(QListWidgetItem* aItem)
{
    // The row ".." needs no special case: in /home/a it gives /home/a/.., which cleanPath shortens
    // to /home.
    SetFolder(QDir::cleanPath(QDir(fListFolder).absoluteFilePath(aItem->text())));
}

void TSelDir::OkClick()
{
    // Stored before the checks, so Folder() returns the typed path even while a refusal keeps the
    // dialog open.
    fFolder = QDir::fromNativeSeparators(DirName->text().trimmed());
    // Outside create mode the path is accepted as typed, with no test that it exists.
    if (!fTworz) {
        done(mrOk);
        return;
    }
    if (!CheckDrive(fFolder, true))
        return;
    // An existing folder needs no question; only a missing one is offered for creation below, and
    // a "no" there leaves the dialog open.
    if (QFileInfo(fFolder).isDir()) {
        done(mrOk);
        return;
    }
    if (!PytanieDomTak(QStringLiteral("Utworzyć folder?"), SelDirMessageSize))
        return;
    bool created = false;
    try {
        created = Global::ForceDirectoryExists(fFolder);
    } catch (const Exception&) {
        // Told below as any folder not made; the dialog stays open for another name.
        created = false;
    }
    if (created) {
        done(mrOk);
        return;
    }
    BladOk(QStringLiteral("Nie można utworzyć folderu o takiej nazwie!"), SelDirMessageSize);
    DirName->setFocus();
}
