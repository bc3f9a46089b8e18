/*
 * Stores printout settings in five INI files spread over two folders, one for the workstation and
 * one shared. OpenFiles starts a bracket: it takes the folder locks, then opens the files, and
 * CloseFiles ends it by dropping the files and then the locks. Between them the read methods copy
 * keys into the caller's values, while the write methods gather keys in memory until CommitWrite
 * puts them on disk. Each read method relies on the key names used by its write counterpart, so
 * the two change together. The export and import variant at the end reuses this path, asks before
 * it touches an existing kits file and leaves predefined kits out.
 */
#include "print/engine/settings/PrintSaverINI.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"
#include "print/engine/DecimalInteger.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParamList.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace {

// Stands for a key that is not there, so a value stored with exactly this text reads as missing.
const QString IniSentinel = QStringLiteral("!?*#");
// Used as the section name for a kit that has no remembered section; the lookup then finds no
// keys, provided no kit bears this name.
const QString IniNoSection = QStringLiteral("?*@!%^");
const QString IniLineBreak = QStringLiteral("#11");
// The section of the active user kit in the kits file (its name).
const QString IniActKitSection = QStringLiteral("NAZWA_KITOFPARAMS");
constexpr int IniMessageSize = 100;
// What a failure of the store could not do, before its cause.
const QString ReadHeading = QStringLiteral("Nie można odczytać ustawień wydruku: ");
const QString WriteHeading = QStringLiteral("Nie można zapisać ustawień wydruku: ");

// The readers take 1 alone as true, so a flag must be written as 1 and not as another nonzero
// number.
QString IniBool(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
QString IniInt(int32_t value) { return QString::number(value); }
QString IniLength(TPrintLength value) { return Global::CurrToStrDot4(value); }

// An INI line holds no line break: CR LF, then lone CR, then lone LF become "#11".
QString IniEncodeLines(QString text)
{
    // The pair goes first: were lone CR and LF replaced before it, "a\r\nb" would become
    // "a#11#11b" and come back with two line breaks.
    text.replace(QStringLiteral("\r\n"), IniLineBreak);
    text.replace(u'\r', IniLineBreak);
    text.replace(u'\n', IniLineBreak);
    return text;
}

// The kind of line break is not kept: "a\nb" is stored as "a#11b" and comes back as "a\r\nb".
QString IniDecodeLines(QString text) { return text.replace(IniLineBreak, QStringLiteral("\r\n")); }

// The last enumerator counts as inside the range. The test assumes enumerators numbered from 0
// without gaps, because the number is afterwards cast straight to the enumeration.
template <class E>
bool IniInRange(int32_t number, E last)
{
    return number >= 0 && number <= int32_t(last);
}

// Keys of "UstWydr" and "UstOnlyWydr": a missing key, the sentinel, or a number that does not parse or
// lies outside its enumeration keeps the current value. The section is read from the file once: a workstation's
// file holds every printout it keeps, and reading it again for each key made preparing a printout slower with
// every printout kept.
class TIniSentinelReader {
public:
    // Copies the section into the hash, so later lookups no longer touch the file, and changes
    // made to the file afterwards are not seen here. When a key occurs twice, the later line
    // replaces the earlier one.
    TIniSentinelReader(const TIniFile& file, const QString& section)
    {
        TStringList lines;
        file.ReadSectionValues(section, lines);
        for (int i = 0; i < lines.Count(); ++i) {
            const QString line = lines.Strings(i);
            // The cut is at the first equals sign, so a value may hold more of them:
            // "DIRECTORYNAME=a=b" gives the key "directoryname" and the value "a=b".
            const qsizetype equals = line.indexOf(u'=');
            FValues.insert(line.left(equals).toCaseFolded(), line.mid(equals + 1));
        }
    }

    // Tells whether the key is there. On false the text holds the sentinel, so callers use it only
    // after true.
    bool Raw(const QString& key, QString& text) const
    {
        text = FValues.value(key.toCaseFolded(), IniSentinel);
        return text != IniSentinel;
    }
    // A key that is there with nothing after the equals sign does replace the value, with an empty
    // text; only a missing key keeps it.
    void Text(const QString& key, QString& value) const
    {
        QString text;
        if (Raw(key, text))
            value = text;
    }
    void Int(const QString& key, int32_t& value) const
    {
        QString text;
        int32_t number = 0;
        if (Raw(key, text) && TryDecimalInteger(text, number))
            value = number;
    }
    // A number other than 1 gives false, while a text that is no number keeps the value: "2"
    // clears the flag, "x" leaves it as it was.
    void Bool(const QString& key, bool& value) const
    {
        QString text;
        int32_t number = 0;
        if (Raw(key, text) && TryDecimalInteger(text, number))
            value = number == 1;
    }
    // The limit is passed in because the enumeration does not carry it. With a last enumerator of
    // 3, a stored "3" is taken, and "4" or "-1" leaves the value alone.
    template <class E>
    void Ordinal(const QString& key, E& value, E last) const
    {
        QString text;
        int32_t number = 0;
        if (Raw(key, text) && TryDecimalInteger(text, number) && IniInRange(number, last))
            value = E(number);
    }
    // Unlike the number readers, this one does not test whether the text parses: whatever the
    // conversion returns for a key that is there becomes the value.
    void Length(const QString& key, TPrintLength& value) const
    {
        QString text;
        if (Raw(key, text))
            value = Global::StrStToCurr(text);
    }

private:
    // Key names case-folded, as the file compares them.
    QHash<QString, QString> FValues;
};

// The lines of one section: a missing key reads as an empty text (0, False, empty).
class TIniSectionReader {
public:
    // Keeps a reference, not a copy: the list must outlive the reader, and refilling the list
    // changes what the reader returns.
    explicit TIniSectionReader(const TStringList& values) : FValues(values) {}

    QString Text(const QString& key) const { return FValues.Values(key); }
    int32_t Int(const QString& key) const { return TPrintParam::StrToIntDef(Text(key), 0); }
    bool Bool(const QString& key) const { return Int(key) == 1; }
    TPrintLength Length(const QString& key) const { return Global::StrStToCurr(Text(key)); }
    // A number outside the enumeration keeps the value.
    template <class E>
    void Ordinal(const QString& key, E& value, E last) const
    {
        // A missing key gives 0, which is inside the range, so it selects the first enumerator.
        // Only a negative number, or one above the last, keeps the value the caller started with.
        const int32_t number = Int(key);
        if (IniInRange(number, last))
            value = E(number);
    }

private:
    const TStringList& FValues;
};

// A section name that is a decimal number: its id.
bool IniSectionId(const QString& section, int32_t& id) { return TryDecimalInteger(section, id); }

// Why nothing can be made in the folder (in the words of the whole-file unit), judged by the nearest folder of
// its path that is there; empty when the user may write there.
QString WhyNotWritable(const QString& aFolder)
{
    // For a folder "/a/b/c" of which only "/a" exists, the answer is about "/a", since that is
    // where the first missing folder would have to be made.
    QFileInfo folder(aFolder);
    // The climb ends at a folder that exists, at the root, or when the parent path no longer
    // differs from the path itself; the last test prevents an endless loop.
    while (!folder.exists() && !folder.isRoot() && folder.absolutePath() != folder.absoluteFilePath())
        folder.setFile(folder.absolutePath());
    if (::access(QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK) == 0)
        return QString();
    return TWholeFile::ErrorText(errno);
}

// A folder of the settings, made when missing; a refusal says why.
void ForceSettingsFolder(const QString& aFolder)
{
    // An empty path means that this folder is not used. LockFolder treats it the same way and
    // takes no lock for it.
    if (aFolder.isEmpty())
        return;
    try {
        Global::ForceDirectory(aFolder);
    } catch (const EInOutError& e) {
        const QString why = WhyNotWritable(aFolder);
        // The nearest folder accepts writes, so permissions do not explain the failure and the
        // first exception goes on unchanged.
        if (why.isEmpty())
            throw;
        throw EInOutError(e.Message() + QStringLiteral(": ") + why + u'.');
    }
}

} // namespace

// Both folders are made here, before any bracket opens, so a folder that cannot be made shows up
// as an exception from the constructor.
TPrintSaverINI::TPrintSaverINI(QObject* aOwner, const QString& aKatalogStan, const QString& aKatalogWspolny)
    : TPrintSaver(aOwner), fKatalogStan(aKatalogStan), fKatalogWspolny(aKatalogWspolny)
{
    ForceSettingsFolder(fKatalogStan);
    ForceSettingsFolder(fKatalogWspolny);
}

TPrintSaverINI::~TPrintSaverINI() = default;

// Each printout has a kits file of its own in the shared folder, for example "12_zestawy" for
// printout 12. The name depends on fId_Wydruk, so it is right only after OpenFiles has set that
// field.
QString TPrintSaverINI::KitsFileName() const
{
    return Global::JoinPath(fKatalogWspolny, QString::number(fId_Wydruk) + QStringLiteral("_zestawy"));
}

// Prepares a bracket for reading or for writing. The two differ in how the files behave: reading
// loads them once, writing checks access and then collects changes. The failures found here are
// reported by exceptions, and the result is true; the export variant uses false for a user who
// cancels.
bool TPrintSaverINI::OpenFiles(bool aForRead, TPrintParamList* aPrintParamList)
{
    fPrintParamList = aPrintParamList;
    // The printout number comes before the files are opened, because the kits file name and the
    // section name are both built from it.
    fId_Wydruk = aPrintParamList->PrintID();
    fSectionWydruk = QStringLiteral("PRINTID_") + QString::number(fId_Wydruk);
    // The locks come before the files, so that a save which reads a file and later replaces it
    // does so without another program writing in between.
    TakeLocks(aForRead);
    fKodyTxt = std::make_unique<TIniFile>(Global::JoinPath(fKatalogWspolny, QStringLiteral("TxtKody")));
    fWydrukIni = std::make_unique<TIniFile>(Global::JoinPath(fKatalogWspolny, QStringLiteral("UstOnlyWydr")));
    fRozmiaryTxt = std::make_unique<TIniFile>(Global::JoinPath(fKatalogWspolny, QStringLiteral("TxtRozmiary")));
    fUstawIni = std::make_unique<TIniFile>(Global::JoinPath(fKatalogStan, QStringLiteral("UstWydr")));
    fKits = std::make_unique<TIniFile>(KitsFileName());
    if (aForRead) {
        // The kits file is read once for all its kits, not once for each.
        for (TIniFile* file : Files())
            file->SetReadOnce(true);
        return true;
    }
    // Every save writes both files: one the user may not write stops it before either is changed.
    if (!IsExportImport()) {
        for (const TIniFile* file : {fWydrukIni.get(), fUstawIni.get()}) {
            // A file that does not exist yet is no obstacle, since the commit can create it; that
            // is why ENOENT is let through below and other errors stop the save.
            const int error = ::access(QFile::encodeName(file->FileName()).constData(), W_OK) == 0 ? 0 : errno;
            if (error != 0 && error != ENOENT)
                throw EPrintSettingsError(WriteHeading, QStringLiteral("plik \"%1\": %2.")
                                                            .arg(file->FileName(), TWholeFile::ErrorText(error)));
        }
    }
    // The keys are gathered in memory and each file is written once, at the commit; a kits file left without kits
    // goes.
    for (TIniFile* file : Files()) {
        file->SetLockTimeoutMs(fLockTimeoutMs);
        file->BeginUpdate(file == fKits.get());
    }
    // The write methods change fKitSections as they go, before anything is on disk. This copy lets
    // CloseFiles take those changes back if the commit is never reached or fails.
    fKitSectionsAtOpen = fKitSections;
    return true;
}

// The pointers are borrowed from the members, so the list must not be kept beyond CloseFiles.
// Before OpenFiles they are null, and callers here do not test for that.
QList<TIniFile*> TPrintSaverINI::Files() const
{
    return {fUstawIni.get(), fWydrukIni.get(), fKodyTxt.get(), fRozmiaryTxt.get(), fKits.get()};
}

// Wraps the whole save to put one readable message on a failure. The message is set on the caught
// object and that same object is thrown on, so callers can still tell the exception's type.
void TPrintSaverINI::Write(Global::TlistObject* aPrintParamList)
{
    try {
        TPrintSaver::Write(aPrintParamList);
    } catch (Exception& error) {
        const auto* settings = dynamic_cast<const TPrintParamList*>(aPrintParamList);
        // An EAbort keeps its own text, and so does a failure with a list that is not a
        // TPrintParamList, because there are no settings to name in the message.
        if (!settings || dynamic_cast<const EAbort*>(&error))
            throw;
        error.SetMessage(SettingsNotSavedText(*settings, SettingsFailureCause(error)));
        throw;
    }
}

// The five files are handed over in one call. The copy of the kit sections is dropped only after
// that call returns: if it throws, the copy is still there and CloseFiles restores from it.
void TPrintSaverINI::CommitWrite()
{
    TIniFile::UpdateFiles(Files());
    fKitSectionsAtOpen.reset();
}

// Ends a bracket, whether it succeeded or not. After a commit the copy of the kit sections is
// gone, so the new sections stay; without a commit they return to the copy.
void TPrintSaverINI::CloseFiles(bool aForRead)
{
    // A save not made leaves the kits' sections as they were stored.
    if (!aForRead && fKitSectionsAtOpen)
        fKitSections = *fKitSectionsAtOpen;
    fKitSectionsAtOpen.reset();
    // Changes not committed go with the files.
    fKodyTxt.reset();
    fWydrukIni.reset();
    fRozmiaryTxt.reset();
    fUstawIni.reset();
    fKits.reset();
    fPrintParamList = nullptr;
    // The locks go last, when no file object of this bracket is left that could still touch the
    // folders.
    ReleaseLocks();
}

// Returns a held lock, or null in two cases: the folder is not used, or a reader cannot create the
// lock file there. A lock held by another program is an error for readers too, once the timeout
// has run out.
std::unique_ptr<QLockFile> TPrintSaverINI::LockFolder(const QString& aFolder, const QString& aFileName,
                                                      const QString& aFolderName, bool aForRead) const
{
    if (aFolder.isEmpty())
        return nullptr;
    auto lock = std::make_unique<QLockFile>(Global::JoinPath(aFolder, aFileName));
    if (lock->tryLock(fLockTimeoutMs))
        return lock;
    const QString folder = aFolderName + QStringLiteral(" \"") + aFolder + u'"';
    if (lock->error() == QLockFile::LockFailedError)
        throw EPrintSettingsError(aForRead ? ReadHeading : WriteHeading,
                                  folder + QStringLiteral(" jest teraz zajęty przez inny program."));
    // A user who may only read the folder (a shared one, a read-only disk) still reads the settings: every file
    // there is replaced whole when written, so each is read as it was before or after a write.
    if (aForRead)
        return nullptr;
    // If the folder looks writable after all, there is no reason to quote, so the message names
    // the lock file that could not be made.
    const QString why = WhyNotWritable(aFolder);
    throw EPrintSettingsError(WriteHeading, folder + QStringLiteral(": ")
                                                + (why.isEmpty() ? QStringLiteral("nie można utworzyć pliku ") + aFileName
                                                                 : why)
                                                + u'.');
}

// Takes the shared folder first and the workstation folder second, in the same order for reading
// and writing. The lock files have different names, so both can be held even when the two paths
// lead to one folder.
void TPrintSaverINI::TakeLocks(bool aForRead)
{
    fLockWspolny = LockFolder(fKatalogWspolny, QStringLiteral("UstOnlyWydr.lock"), QStringLiteral("wspólny katalog"),
                              aForRead);
    try {
        fLockStan = LockFolder(fKatalogStan, QStringLiteral("UstWydr.lock"), QStringLiteral("katalog stanowiska"),
                               aForRead);
    } catch (...) {
        // Without this, a failure on the second folder would leave the shared one locked for other
        // programs while no bracket is open.
        fLockWspolny.reset();
        throw;
    }
}

// Releases in the reverse order of taking. Resetting an empty pointer does nothing, so a second
// call, as when an export fails to get its locks back, changes nothing.
void TPrintSaverINI::ReleaseLocks()
{
    fLockStan.reset();
    fLockWspolny.reset();
}

// The id is ignored: the file knows kits by name, and the number comes from the kit list.
TKitOfParams* TPrintSaverINI::NewKitOfParams(TPrintParamList* aPrintParamList, int32_t, const QString& aName)
{
    return aPrintParamList->AddKitOfParamsImp(aName, true);
}

void TPrintSaverINI::ReadGlobalParams(bool& DoNazwaPlikDodajNazwaFirma)
{
    TIniSentinelReader(*fWydrukIni, QStringLiteral("GLOBAL")).Bool(QStringLiteral("DONAZWAPLIKDODAJNAZWAFIRMA"),
                                                                 DoNazwaPlikDodajNazwaFirma);
}

void TPrintSaverINI::ReadStanParams(TPrintStanValues& aValues)
{
    const TIniSentinelReader stan(*fUstawIni, QStringLiteral("STAN"));
    stan.Text(QStringLiteral("PORTTOPRINT"), aValues.PortToPrint);
    // The last argument names the final enumerator. If the enumeration grows at its end, this
    // limit must move too, here and in ReadKitsOfParams, or the new value is ignored when read.
    stan.Ordinal(QStringLiteral("POLISHLETTERS"), aValues.PolishLetters, WithOutPl);
    stan.Int(QStringLiteral("TXTCODEPRINTER"), aValues.TxtCodePrinter);
    stan.Bool(QStringLiteral("JOINFONTTOPDF"), aValues.JoinFontToPDF);
    stan.Ordinal(QStringLiteral("CALCFILEEXTENSION"), aValues.CalcFileExtention, cfeARK);
    stan.Ordinal(QStringLiteral("CALCFILESEPARATOR"), aValues.CalcFileSeparator, cfsComma);
    stan.Ordinal(QStringLiteral("PRINTTYPETOEMAIL"), aValues.PrintTypeToEmail, ptPDFBase);
    stan.Text(QStringLiteral("DIRECTORYNAME"), aValues.DirectoryName);
    stan.Ordinal(QStringLiteral("VERSIONDBF"), aValues.DBFVersion, dvFoxPro);
    stan.Int(QStringLiteral("GREYCOLOR"), aValues.GreyColor);
}

// The caller fills the values with its defaults first; a key that is missing from the section
// leaves the default in place.
void TPrintSaverINI::ReadPrintParams(TPrintPrintoutValues& aValues)
{
    const TIniSentinelReader printout(*fUstawIni, fSectionWydruk);
    printout.Length(QStringLiteral("MARG_LEWY"), aValues.MarginesLewy);
    printout.Length(QStringLiteral("MARG_PRAWY"), aValues.MarginesPrawy);
    printout.Length(QStringLiteral("MARG_GORNY"), aValues.MarginesGorny);
    printout.Length(QStringLiteral("MARG_DOLNY"), aValues.MarginesDolny);
    printout.Bool(QStringLiteral("FOOTERONTOP"), aValues.FooterOnTop);
    printout.Bool(QStringLiteral("DATEANDTIMEONFOOTER"), aValues.DateAndTimeOnFooter);
    printout.Int(QStringLiteral("LPI"), aValues.LPI);
    printout.Text(QStringLiteral("PRINTER"), aValues.PrinterName);
    printout.Int(QStringLiteral("SKALAWYDRUK"), aValues.PrintScale);
    printout.Int(QStringLiteral("SKALACZCIONKA"), aValues.FontScale);
    printout.Text(QStringLiteral("USERFONTNAME"), aValues.FontName);
    printout.Bool(QStringLiteral("USERFONTNAMEUSE"), aValues.UseFontName);
    printout.Int(QStringLiteral("USERFONTSIZE"), aValues.FontSize);
    printout.Bool(QStringLiteral("USERFONTSIZEUSE"), aValues.UseFontSize);
    printout.Bool(QStringLiteral("DRUKUJBEZPODZIALSTR"), aValues.TxtPaperFullHeight);
    printout.Int(QStringLiteral("TXTPAPERSIZE"), aValues.TxtPaperSize);
    printout.Ordinal(QStringLiteral("PRINTTYPE"), aValues.PrintType, ptPDFBase);
    printout.Ordinal(QStringLiteral("ORIENTATION"), aValues.Orientation, poLandscape);
    printout.Ordinal(QStringLiteral("PAGEORDERTYPE"), aValues.PageOrderType, potAscEveryPage);
    printout.Int(QStringLiteral("COPYCOUNT"), aValues.CopyCount);
    printout.Int(QStringLiteral("PREVIEWSCALE"), aValues.PreviewScale);
    printout.Bool(QStringLiteral("PRINTORIGINALCOPY"), aValues.PrintOriginalCopy);
}

void TPrintSaverINI::ReadParams(TPrintParamList* aPrintParamList)
{
    const TIniSentinelReader printout(*fUstawIni, fSectionWydruk);
    for (int i = 0; i < aPrintParamList->Count(); ++i) {
        TPrintParam* param = aPrintParamList->ParamAt(i);
        QString text;
        // The value of parameter 7 lies under "7_PD_WARTOSC". A parameter without such a key is
        // not touched and keeps the value it already has.
        if (printout.Raw(QString::number(param->ParamNo()) + QStringLiteral("_PD_WARTOSC"), text))
            ApplyParamValue(aPrintParamList, param, IniDecodeLines(text));
    }
}

// Kits read from the kits file take new ids at every read, so a user kit is named by its section; the id
// alone is read from files that name the kit by it only, and names a predefined kit.
void TPrintSaverINI::ReadActKitOfParams(int32_t& aID)
{
    const TIniSentinelReader printout(*fUstawIni, fSectionWydruk);
    QString section;
    if (!printout.Raw(IniActKitSection, section)) {
        printout.Int(QStringLiteral("ID_KITOFPARAMS"), aID);
        return;
    }
    // The kits must have been read first, since ReadKitsOfParams fills this map. Example: if
    // section "Faktury" was read as kit 4, a stored "FAKTURY" gives 4. If no kit matches, the
    // caller's id stays.
    for (auto it = fListPrzejscKitNagl.constBegin(); it != fListPrzejscKitNagl.constEnd(); ++it) {
        if (it->compare(section, Qt::CaseInsensitive) == 0) {
            aID = it.key();
            return;
        }
    }
}

void TPrintSaverINI::ReadSaveToRegisterKind(int32_t& aKind)
{
    // In this file the section is the bare number, such as "12", while the workstation file uses
    // "PRINTID_12" for the same printout.
    TIniSentinelReader(*fWydrukIni, QString::number(fId_Wydruk)).Int(QStringLiteral("RODZAJZAPISDOBAZY"), aKind);
}

// Each section named by a number is one item, and the number is its id; other sections are
// skipped. The section lists are members shared with the other read methods, so nothing called
// inside the loop may refill fSections.
void TPrintSaverINI::ReadTxtCodePrinters(TSaveParamList* aList)
{
    fKodyTxt->ReadSections(fSections);
    for (int i = 0; i < fSections.Count(); ++i) {
        int32_t id = 0;
        if (!IniSectionId(fSections.Strings(i), id))
            continue;
        fKodyTxt->ReadSectionValues(fSections.Strings(i), fSectionValues);
        const TIniSectionReader codes(fSectionValues);
        StoreReadTxtCodePrinter(aList, id, codes.Text(QStringLiteral("NAME")), codes.Text(QStringLiteral("CIAGINIT")),
                                codes.Text(QStringLiteral("NEXTPAGE")), codes.Text(QStringLiteral("ITALOFF")),
                                codes.Text(QStringLiteral("ITALON")), codes.Text(QStringLiteral("BOLDOFF")),
                                codes.Text(QStringLiteral("BOLDON")), codes.Text(QStringLiteral("KODYLPI")),
                                codes.Text(QStringLiteral("KODYCPI")));
    }
}

void TPrintSaverINI::ReadTxtPaperSizes(TSaveParamList* aList)
{
    fRozmiaryTxt->ReadSections(fSections);
    for (int i = 0; i < fSections.Count(); ++i) {
        int32_t id = 0;
        if (!IniSectionId(fSections.Strings(i), id))
            continue;
        fRozmiaryTxt->ReadSectionValues(fSections.Strings(i), fSectionValues);
        const TIniSectionReader paper(fSectionValues);
        // Height is passed before width, in the opposite order to the one WriteTxtPaperSize uses
        // for its keys.
        StoreReadTxtPaperSize(aList, id, paper.Length(QStringLiteral("HEIGHT")), paper.Length(QStringLiteral("WIDTH")),
                              paper.Text(QStringLiteral("NAME")));
    }
}

// Reads each named section as one kit and remembers which id it received. Parameters are not read
// here; ReadKitParams fetches them by that id, so it can only serve kits that went through this
// loop.
void TPrintSaverINI::ReadKitsOfParams(TPrintParamList* aPrintParamList)
{
    // Only the map used for reading is emptied. fKitSections stays, because a later save needs it
    // to find where a kit was stored.
    fListPrzejscKitNagl.clear();
    fKits->ReadSections(fSections);
    const TPrintKitRecord fresh = TPrintKitRecord::Fresh();
    for (int i = 0; i < fSections.Count(); ++i) {
        const QString section = fSections.Strings(i);
        if (section.isEmpty())
            continue;
        fKits->ReadSectionValues(section, fSectionValues);
        const TIniSectionReader values(fSectionValues);
        // Starting from a fresh record matters for the enumerations, which keep its value when the
        // stored number is out of range. A missing plain number does not keep it and becomes 0.
        TPrintKitRecord kit = fresh;
        kit.Name = section;
        kit.UserEnabled = values.Bool(QStringLiteral("USERENABLED"));
        kit.NrPredefiniowany = values.Int(QStringLiteral("NRPREDEFINIOWANY"));
        kit.MarginesLewy = values.Length(QStringLiteral("MARG_LEWY"));
        kit.MarginesPrawy = values.Length(QStringLiteral("MARG_PRAWY"));
        kit.MarginesGorny = values.Length(QStringLiteral("MARG_GORNY"));
        kit.MarginesDolny = values.Length(QStringLiteral("MARG_DOLNY"));
        kit.FooterOnTop = values.Bool(QStringLiteral("FOOTERONTOP"));
        kit.DateAndTimeOnFooter = values.Bool(QStringLiteral("DATEANDTIMEONFOOTER"));
        kit.PrintScale = values.Int(QStringLiteral("SKALAWYDRUK"));
        kit.FontScale = values.Int(QStringLiteral("SKALACZCIONKA"));
        kit.FontName = values.Text(QStringLiteral("USERFONTNAME"));
        kit.UseFontName = values.Bool(QStringLiteral("USERFONTNAMEUSE"));
        kit.FontSize = values.Int(QStringLiteral("USERFONTSIZE"));
        kit.UseFontSize = values.Bool(QStringLiteral("USERFONTSIZEUSE"));
        kit.JoinFontToPDF = values.Bool(QStringLiteral("JOINFONTTOPDF"));
        values.Ordinal(QStringLiteral("PRINTTYPETOEMAIL"), kit.PrintTypeToEmail, ptPDFBase);
        values.Ordinal(QStringLiteral("CALCFILEEXTENSION"), kit.CalcFileExtention, cfeARK);
        values.Ordinal(QStringLiteral("CALCFILESEPARATOR"), kit.CalcFileSeparator, cfsComma);
        values.Ordinal(QStringLiteral("VERSIONDBF"), kit.DBFVersion, dvFoxPro);
        kit.LPI = values.Int(QStringLiteral("LPI"));
        values.Ordinal(QStringLiteral("POLISHLETTERS"), kit.PolishLetters, WithOutPl);
        kit.TxtPaperFullHeight = values.Bool(QStringLiteral("DRUKUJBEZPODZIALSTR"));
        kit.PortToPrint = values.Text(QStringLiteral("PORTTOPRINT"));
        kit.TxtCodePrinter = values.Int(QStringLiteral("TXTCODEPRINTER"));
        kit.TxtPaperSize = values.Int(QStringLiteral("TXTPAPERSIZE"));
        values.Ordinal(QStringLiteral("PRINTTYPE"), kit.PrintType, ptPDFBase);
        values.Ordinal(QStringLiteral("ORIENTATION"), kit.Orientation, poLandscape);
        values.Ordinal(QStringLiteral("PAGEORDERTYPE"), kit.PageOrderType, potAscEveryPage);
        kit.CopyCount = values.Int(QStringLiteral("COPYCOUNT"));
        kit.PrintOriginalCopy = values.Bool(QStringLiteral("PRINTORIGINALCOPY"));
        // A null result means that the kit was not taken, as with predefined kits in an import, so
        // no section is remembered for it.
        if (TKitOfParams* read = ReadKitOfParams(aPrintParamList, 0, kit)) {
            fListPrzejscKitNagl.insert(read->ID(), section);
            // This second map outlives the bracket: ForgetFormerSection compares it with the kit's
            // name at the next save to notice a rename.
            fKitSections.insert(read->ID(), section);
        }
    }
}

// Finds the parameters from the key names. The first key seen for a parameter number makes it read
// the three values of that parameter, and further keys with that number are skipped.
void TPrintSaverINI::ReadKitParams(TKitOfParams* aKit)
{
    // A kit not read in this bracket has no section here and reads nothing.
    fKits->ReadSectionValues(fListPrzejscKitNagl.value(aKit->ID(), IniNoSection), fSectionValues);
    const TIniSectionReader values(fSectionValues);
    QList<int32_t> handled;
    for (int i = 0; i < fSectionValues.Count(); ++i) {
        const QString key = fSectionValues.Names(i);
        const qsizetype underscore = key.indexOf(u'_');
        int32_t paramNo = 0;
        // In "@12_WARTOSC" the underscore is at position 3, so the two characters after "@" give
        // parameter 12. The kit's own keys, such as "MARG_LEWY", lack the "@" and are passed over.
        if (!key.startsWith(u'@') || underscore < 0 || !TryDecimalInteger(key.mid(1, underscore - 1), paramNo)
            || handled.contains(paramNo))
            continue;
        handled.append(paramNo);
        const QString prefix = u'@' + QString::number(paramNo);
        TPrintParamWindow window = ppwMain;
        // An unknown window number leaves ppwMain, whereas a missing key reads as 0 and selects
        // the first window kind.
        values.Ordinal(prefix + QStringLiteral("_PRINTPARAMONWINDOW"), window, ppwKit);
        AddReadKitParam(aKit, paramNo, IniDecodeLines(values.Text(prefix + QStringLiteral("_WARTOSC"))), window,
                        values.Bool(prefix + QStringLiteral("_CANCHANGE")));
    }
}

void TPrintSaverINI::WriteGlobalParams(bool DoNazwaPlikDodajNazwaFirma)
{
    // Erasing first leaves the section with just the key written next; any other key in it is
    // dropped.
    fWydrukIni->EraseSection(QStringLiteral("GLOBAL"));
    fWydrukIni->WriteString(QStringLiteral("GLOBAL"), QStringLiteral("DONAZWAPLIKDODAJNAZWAFIRMA"),
                            IniBool(DoNazwaPlikDodajNazwaFirma));
}

void TPrintSaverINI::WriteStanParams(const TPrintStanValues& aValues)
{
    const QString stan = QStringLiteral("STAN");
    fUstawIni->WriteString(stan, QStringLiteral("PORTTOPRINT"), aValues.PortToPrint);
    fUstawIni->WriteString(stan, QStringLiteral("POLISHLETTERS"), IniInt(aValues.PolishLetters));
    fUstawIni->WriteString(stan, QStringLiteral("TXTCODEPRINTER"), IniInt(aValues.TxtCodePrinter));
    fUstawIni->WriteString(stan, QStringLiteral("JOINFONTTOPDF"), IniBool(aValues.JoinFontToPDF));
    fUstawIni->WriteString(stan, QStringLiteral("CALCFILEEXTENSION"), IniInt(aValues.CalcFileExtention));
    fUstawIni->WriteString(stan, QStringLiteral("CALCFILESEPARATOR"), IniInt(aValues.CalcFileSeparator));
    fUstawIni->WriteString(stan, QStringLiteral("PRINTTYPETOEMAIL"), IniInt(aValues.PrintTypeToEmail));
    fUstawIni->WriteString(stan, QStringLiteral("DIRECTORYNAME"), aValues.DirectoryName);
    fUstawIni->WriteString(stan, QStringLiteral("VERSIONDBF"), IniInt(aValues.DBFVersion));
    fUstawIni->WriteString(stan, QStringLiteral("GREYCOLOR"), IniInt(aValues.GreyColor));
}

// Overwrites key by key and must not erase the section, because the parameter values and the
// active kit of the same printout are stored in it by WriteParam and WriteActKitOfParams.
void TPrintSaverINI::WritePrintParams(const TPrintPrintoutValues& aValues)
{
    const QString& section = fSectionWydruk;
    fUstawIni->WriteString(section, QStringLiteral("MARG_LEWY"), IniLength(aValues.MarginesLewy));
    fUstawIni->WriteString(section, QStringLiteral("MARG_PRAWY"), IniLength(aValues.MarginesPrawy));
    fUstawIni->WriteString(section, QStringLiteral("MARG_GORNY"), IniLength(aValues.MarginesGorny));
    fUstawIni->WriteString(section, QStringLiteral("MARG_DOLNY"), IniLength(aValues.MarginesDolny));
    fUstawIni->WriteString(section, QStringLiteral("FOOTERONTOP"), IniBool(aValues.FooterOnTop));
    fUstawIni->WriteString(section, QStringLiteral("DATEANDTIMEONFOOTER"), IniBool(aValues.DateAndTimeOnFooter));
    fUstawIni->WriteString(section, QStringLiteral("LPI"), IniInt(aValues.LPI));
    fUstawIni->WriteString(section, QStringLiteral("PRINTER"), aValues.PrinterName);
    fUstawIni->WriteString(section, QStringLiteral("SKALAWYDRUK"), IniInt(aValues.PrintScale));
    fUstawIni->WriteString(section, QStringLiteral("SKALACZCIONKA"), IniInt(aValues.FontScale));
    fUstawIni->WriteString(section, QStringLiteral("USERFONTNAME"), aValues.FontName);
    fUstawIni->WriteString(section, QStringLiteral("USERFONTNAMEUSE"), IniBool(aValues.UseFontName));
    fUstawIni->WriteString(section, QStringLiteral("USERFONTSIZE"), IniInt(aValues.FontSize));
    fUstawIni->WriteString(section, QStringLiteral("USERFONTSIZEUSE"), IniBool(aValues.UseFontSize));
    fUstawIni->WriteString(section, QStringLiteral("DRUKUJBEZPODZIALSTR"), IniBool(aValues.TxtPaperFullHeight));
    fUstawIni->WriteString(section, QStringLiteral("TXTPAPERSIZE"), IniInt(aValues.TxtPaperSize));
    fUstawIni->WriteString(section, QStringLiteral("PRINTTYPE"), IniInt(aValues.PrintType));
    fUstawIni->WriteString(section, QStringLiteral("ORIENTATION"), IniInt(aValues.Orientation));
    fUstawIni->WriteString(section, QStringLiteral("PAGEORDERTYPE"), IniInt(aValues.PageOrderType));
    fUstawIni->WriteString(section, QStringLiteral("COPYCOUNT"), IniInt(aValues.CopyCount));
    fUstawIni->WriteString(section, QStringLiteral("PREVIEWSCALE"), IniInt(aValues.PreviewScale));
    fUstawIni->WriteString(section, QStringLiteral("PRINTORIGINALCOPY"), IniBool(aValues.PrintOriginalCopy));
}

void TPrintSaverINI::WriteParam(TPrintParam* aPrintParam)
{
    // Line breaks are encoded because a raw one would end the INI line and cut the value short;
    // ReadParams turns them back.
    fUstawIni->WriteString(fSectionWydruk, QString::number(aPrintParam->ParamNo()) + QStringLiteral("_PD_WARTOSC"),
                           IniEncodeLines(aPrintParam->GetString()));
}

// The id stays for readers that know the kit by it only.
void TPrintSaverINI::WriteActKitOfParams(int32_t aID)
{
    fUstawIni->WriteString(fSectionWydruk, QStringLiteral("ID_KITOFPARAMS"), IniInt(aID));
    const auto* kit = static_cast<const TKitOfParams*>(fPrintParamList->ListKitOfParams()->GetParam(aID));
    // The name is stored for a live user kit only. In other cases the old name has to go, because
    // ReadActKitOfParams prefers a name over the id and would otherwise bring back the earlier
    // kit.
    if (kit && !kit->Predefined() && !kit->Deleted())
        fUstawIni->WriteString(fSectionWydruk, IniActKitSection, kit->Name());
    else
        fUstawIni->DeleteKey(fSectionWydruk, IniActKitSection);
}

void TPrintSaverINI::WriteSaveToRegisterKind(TPrintSaveToRegisterKind aKind)
{
    const QString section = QString::number(fId_Wydruk);
    fWydrukIni->EraseSection(section);
    fWydrukIni->WriteString(section, QStringLiteral("RODZAJZAPISDOBAZY"), IniInt(aKind));
}

// One path serves new, changed and deleted sizes: the section is erased, and unless the size is
// deleted it is written again in full.
void TPrintSaverINI::WriteTxtPaperSize(TTxtPaperSize* aPaperSize)
{
    const QString section = QString::number(aPaperSize->ID());
    fRozmiaryTxt->EraseSection(section);
    if (aPaperSize->Deleted())
        return;
    fRozmiaryTxt->WriteString(section, QStringLiteral("NAME"), aPaperSize->Name());
    fRozmiaryTxt->WriteString(section, QStringLiteral("WIDTH"), IniLength(aPaperSize->Width()));
    fRozmiaryTxt->WriteString(section, QStringLiteral("HEIGHT"), IniLength(aPaperSize->Height()));
}

void TPrintSaverINI::WriteTxtCodePrinter(TTxtCodePrinter* aCodePrinter)
{
    const QString section = QString::number(aCodePrinter->ID());
    // Erasing before the test is what carries out a deletion; for a live item it clears old keys
    // before the new ones are written.
    fKodyTxt->EraseSection(section);
    if (aCodePrinter->Deleted())
        return;
    fKodyTxt->WriteString(section, QStringLiteral("NAME"), aCodePrinter->Name());
    fKodyTxt->WriteString(section, QStringLiteral("KODYCPI"), aCodePrinter->CPIToMemo());
    fKodyTxt->WriteString(section, QStringLiteral("KODYLPI"), aCodePrinter->LPIToMemo());
    fKodyTxt->WriteString(section, QStringLiteral("BOLDON"), aCodePrinter->BoldOn());
    fKodyTxt->WriteString(section, QStringLiteral("BOLDOFF"), aCodePrinter->BoldOff());
    fKodyTxt->WriteString(section, QStringLiteral("ITALON"), aCodePrinter->ItalicOn());
    fKodyTxt->WriteString(section, QStringLiteral("ITALOFF"), aCodePrinter->ItalicOff());
    fKodyTxt->WriteString(section, QStringLiteral("NEXTPAGE"), aCodePrinter->NextPage());
    fKodyTxt->WriteString(section, QStringLiteral("CIAGINIT"), aCodePrinter->Init());
}

// Handles a rename. If kit 5 was stored as "A" and is now "B", section "A" is erased and the map
// then holds "B" for 5. A kit with no earlier section is merely recorded.
void TPrintSaverINI::ForgetFormerSection(int32_t aID, const QString& aName)
{
    const auto former = fKitSections.constFind(aID);
    // Names that differ only in letter case count as the same section. The erase comes before the
    // insert below, which would overwrite the old name that the iterator points to.
    if (former != fKitSections.constEnd() && former->compare(aName, Qt::CaseInsensitive) != 0)
        fKits->EraseSection(*former);
    fKitSections.insert(aID, aName);
}

// The section name identifies the kit here, so the id is returned as it came. A deleted kit ends
// with its section erased, a changed one is erased and normally rewritten, and one in another
// state is written without erasing first.
int32_t TPrintSaverINI::WriteKitOfParams(TSaveParamState aState, int32_t aID, const TPrintKitRecord& aKit)
{
    const QString& section = aKit.Name;
    if (!IsExportImport())
        ForgetFormerSection(aID, section);
    // Erasing also removes the "@" keys of parameters that the kit no longer has. It must
    // therefore come before WriteKitParam adds the current ones.
    if (IsExportImport() || aState == spsDeleted || aState == spsChanged)
        fKits->EraseSection(section);
    if (!IsExportImport()) {
        if (aState == spsDeleted)
            return aID;
        // A changed predefined kit that is enabled gets no kit record back: its section stays
        // erased at this point.
        if (aState == spsChanged && aKit.NrPredefiniowany > 0 && aKit.UserEnabled)
            return aID;
    }
    WriteWholeKit(section, aKit);
    return aID;
}

// The kit's name is not among the keys, as it is the section itself. A new field of the record
// needs a line here and one in ReadKitsOfParams, or it is lost between a save and the next read.
void TPrintSaverINI::WriteWholeKit(const QString& aSection, const TPrintKitRecord& aKit)
{
    const auto write = [this, &aSection](const char* key, const QString& value) {
        fKits->WriteString(aSection, QString::fromLatin1(key), value);
    };
    write("USERENABLED", IniBool(aKit.UserEnabled));
    write("NRPREDEFINIOWANY", IniInt(aKit.NrPredefiniowany));
    write("MARG_LEWY", IniLength(aKit.MarginesLewy));
    write("MARG_PRAWY", IniLength(aKit.MarginesPrawy));
    write("MARG_GORNY", IniLength(aKit.MarginesGorny));
    write("MARG_DOLNY", IniLength(aKit.MarginesDolny));
    write("FOOTERONTOP", IniBool(aKit.FooterOnTop));
    write("DATEANDTIMEONFOOTER", IniBool(aKit.DateAndTimeOnFooter));
    write("SKALAWYDRUK", IniInt(aKit.PrintScale));
    write("SKALACZCIONKA", IniInt(aKit.FontScale));
    write("USERFONTNAME", aKit.FontName);
    write("USERFONTNAMEUSE", IniBool(aKit.UseFontName));
    write("USERFONTSIZE", IniInt(aKit.FontSize));
    write("USERFONTSIZEUSE", IniBool(aKit.UseFontSize));
    write("JOINFONTTOPDF", IniBool(aKit.JoinFontToPDF));
    write("PRINTTYPETOEMAIL", IniInt(aKit.PrintTypeToEmail));
    write("CALCFILEEXTENSION", IniInt(aKit.CalcFileExtention));
    write("CALCFILESEPARATOR", IniInt(aKit.CalcFileSeparator));
    write("VERSIONDBF", IniInt(aKit.DBFVersion));
    write("LPI", IniInt(aKit.LPI));
    write("POLISHLETTERS", IniInt(aKit.PolishLetters));
    write("DRUKUJBEZPODZIALSTR", IniBool(aKit.TxtPaperFullHeight));
    write("PORTTOPRINT", aKit.PortToPrint);
    write("TXTCODEPRINTER", IniInt(aKit.TxtCodePrinter));
    write("TXTPAPERSIZE", IniInt(aKit.TxtPaperSize));
    write("PRINTTYPE", IniInt(aKit.PrintType));
    write("ORIENTATION", IniInt(aKit.Orientation));
    write("PAGEORDERTYPE", IniInt(aKit.PageOrderType));
    write("COPYCOUNT", IniInt(aKit.CopyCount));
    write("PRINTORIGINALCOPY", IniBool(aKit.PrintOriginalCopy));
}

void TPrintSaverINI::WriteKitParam(int32_t, const QString& aKitName, const QString& aValue,
                                   TPrintParamWindow aPrintParamOnWindow, bool aCanChange, int32_t aParamNo,
                                   TSaveParamState aKitState)
{
    // WriteKitOfParams has just erased the section of a deleted kit; a key written now would
    // create it again.
    if (aKitState == spsDeleted)
        return;
    // Parameter 7 gets "@7_CANCHANGE", "@7_PRINTPARAMONWINDOW" and "@7_WARTOSC". The leading "@"
    // is what lets ReadKitParams tell these keys from the kit's own.
    const QString prefix = u'@' + QString::number(aParamNo);
    fKits->WriteString(aKitName, prefix + QStringLiteral("_CANCHANGE"), IniBool(aCanChange));
    fKits->WriteString(aKitName, prefix + QStringLiteral("_PRINTPARAMONWINDOW"), IniInt(aPrintParamOnWindow));
    fKits->WriteString(aKitName, prefix + QStringLiteral("_WARTOSC"), IniEncodeLines(aValue));
}

// Opens as the base class does, then asks what to do if an export would meet a kits file for this
// printout. The result is false when the user chooses neither button that goes on.
bool TPrintSaverINIEkspImp::OpenFiles(bool aForRead, TPrintParamList* aPrintParamList)
{
    TPrintSaverINI::OpenFiles(aForRead, aPrintParamList);
    // An import only reads, and an export without an earlier file has nothing to replace, so
    // neither needs the question.
    if (aForRead || !QFile::exists(KitsFileName()))
        return true;
    // Other workstations may go on while the user thinks.
    ReleaseLocks();
    // The first extra button starts a new file and the second adds to the present one; the
    // captions follow that order, so the two lists must stay in step.
    const TKomButtonType answer = Komunikat(
        QStringLiteral("We wskazanym katalogu istnieje już plik z ustawienieniami zestawów z tego wydruku.^"
                       "Jaką operację wykonać?"),
        {TKomButtonType::kAnuluj, TKomButtonType::kDod1, TKomButtonType::kDod2}, TKomButtonType::kDod1,
        TKomRodzajOkna::kPytanie, QStringLiteral("Utwórz nowy;Dopisz"), QString(), -1, TArrayKDodIkony(),
        IniMessageSize);
    // The commit needs the locks again. Another program may have taken a folder in the meantime,
    // in which case this throws and the gathered changes are not written.
    TakeLocks(false);
    // A new file takes the place of the earlier one in the one write of the commit: a failed export leaves it whole.
    if (answer == TKomButtonType::kDod1)
        Kits().Clear();
    return answer == TKomButtonType::kDod1 || answer == TKomButtonType::kDod2;
}

// Differs from the base class only in the last argument, which marks the kit as not coming from
// the regular store.
TKitOfParams* TPrintSaverINIEkspImp::NewKitOfParams(TPrintParamList* aPrintParamList, int32_t, const QString& aName)
{
    return aPrintParamList->AddKitOfParamsImp(aName, false);
}

// Skips predefined kits found in the file. The null result tells ReadKitsOfParams to remember no
// section for them.
TKitOfParams* TPrintSaverINIEkspImp::ReadKitOfParams(TPrintParamList* aPrintParamList, int32_t aID,
                                                     const TPrintKitRecord& aKit)
{
    if (aKit.NrPredefiniowany > 0)
        return nullptr;
    return TPrintSaverINI::ReadKitOfParams(aPrintParamList, aID, aKit);
}

// The export counterpart of the filter above. Deleted kits are left out as well, so exporting one
// never reaches the erasing step for its section. The kit must not be null.
bool TPrintSaverINIEkspImp::CanWriteKitOfParams(TKitOfParams* aKit) { return !aKit->Predefined() && !aKit->Deleted(); }
