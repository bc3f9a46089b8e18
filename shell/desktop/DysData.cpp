/*
 * Gets a distributor's pictures and text lines out of an archive beside the program. TNazProg
 * makes a short-lived TobslugaDysData for a request and asks JestDysData first, because that call
 * extracts the resource file which the loading methods read. The static table in Wypakowane
 * outlives those objects, so later ones find the unpacked file there. TNazProg keeps the text
 * lines itself but reads pictures anew.
 */
#include "shell/desktop/DysData.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "shell/desktop/ResFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

TRozpakujCzlonek DysDataRozpakuj;

namespace {

const QString DysDataRes = QStringLiteral("dysData.res");

// The private folder of each distributor archive for this run, and whether it was extracted there.
struct TWypakowane {
    QString Folder;
    bool Extracted = false;
};

// Folders are named by the table's size, "0" and then "1", which stays unique because entries are
// never removed. The returned reference points into the hash, so use it before another archive is
// added.
TWypakowane& Wypakowane(const QString& archive)
{
    static QTemporaryDir root(TempFolder() + QStringLiteral("/vhDysData-XXXXXX"));
    static QHash<QString, TWypakowane> folders;
    auto found = folders.find(archive);
    if (found == folders.end()) {
        const QString folder = root.filePath(QString::number(folders.size()));
        QDir().mkpath(folder);
        found = folders.insert(archive, TWypakowane{folder, false});
    }
    return *found;
}

} // namespace

TobslugaDysData::TobslugaDysData(const QString& AProgramDir)
{
    FFileNameDysDataCompresed = QDir(AProgramDir).absoluteFilePath(QStringLiteral("dysData.dat"));
    FFileNameDysDataUnCompresed = QDir(Wypakowane(FFileNameDysDataCompresed).Folder).filePath(DysDataRes);
}

bool TobslugaDysData::JestDysData()
{
    return QFileInfo::exists(FFileNameDysDataCompresed) && RozpakujDysData() && SprawdzObrazNazProg();
}

bool TobslugaDysData::RozpakujDysData()
{
    if (FDysDataExtracted)
        return true;
    TWypakowane& wypakowane = Wypakowane(FFileNameDysDataCompresed);
    // Only success is remembered: after a failed extraction the next call tries again. The
    // extractor's word is not enough, the file must also be there.
    if (!wypakowane.Extracted && DysDataRozpakuj)
        wypakowane.Extracted = DysDataRozpakuj(FFileNameDysDataCompresed, wypakowane.Folder, DysDataRes)
                               && QFileInfo::exists(FFileNameDysDataUnCompresed);
    FDysDataExtracted = wypakowane.Extracted;
    return FDysDataExtracted;
}

bool TobslugaDysData::WczytajBitmapeDysData(QImage& AImage, const QString& AResName) const
{
    try {
        TResFile res;
        if (QFileInfo::exists(FFileNameDysDataUnCompresed))
            res.LoadFromFile(FFileNameDysDataUnCompresed);
        AImage = res.Bitmap(AResName, 0);
        return true;
    } catch (const Exception&) {
        // A picture the distributor's data does not hold, or holds unreadable, leaves the caller's own.
        return false;
    }
}

bool TobslugaDysData::SprawdzObrazNazProg()
{
    QImage image;
    return WczytajBitmapeDysData(image, QStringLiteral("NP_LUMERAKQOR"));
}

void TobslugaDysData::LoadBitmapNazProg(QImage& IM, const QString& ResName)
{
    QImage image;
    if (WczytajBitmapeDysData(image, ResName))
        IM = image;
}

void TobslugaDysData::LoadDaneDystrybutora(QStringList& ASL)
{
    if (!QFileInfo::exists(FFileNameDysDataUnCompresed))
        return;
    try {
        TResFile res;
        res.LoadFromFile(FFileNameDysDataUnCompresed);
        // Cleared only after the file has loaded, so a failing load leaves the caller's lines
        // alone.
        ASL.clear();
        const QStringList block = res.StringBlock(QStringLiteral("1"), 0);
        for (int i = 0; i <= 8; ++i)
            ASL << block.at(i);
    } catch (const Exception&) {
        // Unreadable lines come out empty.
    }
}

TNazProg::TNazProg(const QString& AProgramDir) : FProgramDir(AProgramDir) {}

bool TNazProg::JestDysData() { return TobslugaDysData(FProgramDir).JestDysData(); }

QString TNazProg::DaneDystrybutora(int32_t ADaneDystrybNr)
{
    // The flag is set only once valid data was found, so until then each call looks for it again.
    // Numbers outside the list give an empty string.
    if (!FDaneLoaded) {
        TobslugaDysData reader(FProgramDir);
        if (reader.JestDysData()) {
            reader.LoadDaneDystrybutora(FSL);
            FDaneLoaded = true;
        }
    }
    if (ADaneDystrybNr < 0 || ADaneDystrybNr >= FSL.size())
        return QString();
    return FSL.at(ADaneDystrybNr);
}

void TNazProg::LoadBitmapNazProg(QImage& IM, const QString& ResName)
{
    // Both prefixes are three characters long, so cutting three and adding "NP_" brings either
    // form to the same name.
    const QString name = QStringLiteral("NP_") + ResName.mid(3);
    TobslugaDysData reader(FProgramDir);
    if (reader.JestDysData()) {
        reader.LoadBitmapNazProg(IM, name);
        return;
    }
    const QImage own(QStringLiteral(":/shell/") + name + QStringLiteral(".png"));
    if (own.isNull())
        throw Exception(QStringLiteral("Brak obrazu %1 w zasobach programu").arg(name));
    IM = own;
}
