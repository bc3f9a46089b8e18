/*
 * Reads and writes text files exchanged with a device, one record per line. The base class does
 * the file work, while each descendant sets the file name and owns the record definition that the
 * base reaches through FDane. After OpenFile, a writer fills the definition and calls WriteDane
 * for each record, and a reader calls LoadDane and then takes the members. CloseFile ends both and
 * commits what was written. The mode given at construction decides which of the two OpenFile
 * prepares.
 */
#include "exchange/devices/plUrzZew.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"

#include <QFileInfo>

#include <cerrno>

TplUrzZew::TplUrzZew(const QString& ADirectory, TUrzZewFileMode AFileMode)
    : FDirectory(ADirectory)
    , FFileMode(AFileMode)
{
}

// Does not call CloseFile, the only place that commits, so a writer has to close the file itself.
TplUrzZew::~TplUrzZew() = default;

// An error code of 0 is reported as EIO, so the message names a failure even when the system left
// no cause.
void TplUrzZew::BladWejsciaWyjscia(int blad) const
{
    throw EInOutError(QStringLiteral("Błąd wejścia/wyjścia pliku %1: %2")
                          .arg(FFileName, TWholeFile::ErrorText(blad != 0 ? blad : EIO, TWholeFile::TUse::Read)));
}

void TplUrzZew::SprawdzPlik()
{
    if (FileExists())
        return;
    InfOk3(QStringLiteral("Brak pliku: \"") + Global::ExtractFileNameAny(FFileName) + QStringLiteral("\"\r") +
           QStringLiteral("w katalogu: \"") + Global::ExtractFilePathAny(FFileName) + QStringLiteral("\"."));
    // Leaves by an exception, so OpenFile does not go on to open a missing file.
    Abort();
}

void TplUrzZew::UtworzKatalogPliku()
{
    Global::ForceDirectory(Global::ExtractFilePathAny(FFileName));
}

// Failures leave by exceptions, so the result is true whenever the call returns, also in the
// undefined mode, where nothing is opened.
bool TplUrzZew::OpenFile(bool AWriteAppend)
{
    // Ends earlier work on this object first: pending lines are committed before the same file is
    // opened again, and an error from that commit surfaces here.
    CloseFile();
    if (FFileMode == TUrzZewFileMode::uzfmRead)
        SprawdzPlik();
    else if (FFileMode == TUrzZewFileMode::uzfmWrite)
        UtworzKatalogPliku();
    FFile.setFileName(FFileName);
    if (FFileMode == TUrzZewFileMode::uzfmRead) {
        if (const int blad = TWholeFile::OpenToRead(FFile); blad != 0)
            BladWejsciaWyjscia(blad);
        FCurrentLineNumber = 0;
    } else if (FFileMode == TUrzZewFileMode::uzfmWrite) {
        // A file the user's folder holds for a device or another program: its mode stays.
        FZapis = std::make_unique<TWholeFile>(FFileName, TWholeFile::TAccess::Usual,
                                              AWriteAppend && FileExists() ? TWholeFile::TMode::Append
                                                                           : TWholeFile::TMode::Replace);
    }
    return true;
}

void TplUrzZew::CloseFile()
{
    FCurrentLineNumber = 0;
    // The writer is moved out before the commit. If Commit throws, FZapis is already empty and a
    // later CloseFile does not try the same commit again.
    if (const std::unique_ptr<TWholeFile> zapis = std::move(FZapis))
        zapis->Commit();
    if (!FFile.isOpen())
        return;
    const bool zapisany = !FFile.isWritable() || FFile.flush();
    // Saved before close(), which may change errno.
    const int blad = errno;
    FFile.close();
    if (!zapisany)
        BladWejsciaWyjscia(blad);
}

void TplUrzZew::WriteDane()
{
    FDane->SetiStatus(1);
    FDane->Przepisz();
    const QByteArray linia = CodePage::Encode(FDane->ZrobDaneStr(), CodePage::Ansi) + "\r\n";
    // FZapis exists only between OpenFile in write mode and CloseFile; at other times the call
    // ends in this error.
    if (!FZapis)
        throw EInOutError(QStringLiteral("Plik %1 nie jest otwarty do zapisu.").arg(FFileName));
    FZapis->Write(linia);
}

bool TplUrzZew::LoadDane()
{
    FDane->SetiStatus(-1);
    if (FFile.atEnd())
        return false;
    // Cleared so that a code left by some earlier call is not blamed for a failed read.
    errno = 0;
    QByteArray linia = FFile.readLine();
    if (FFile.error() != QFileDevice::NoError)
        BladWejsciaWyjscia(errno);
    // LF goes first, then CR: "12\r\n" becomes "12\r" and then "12". A line ended by LF alone, or
    // a last line with no end, is read as well.
    if (linia.endsWith('\n'))
        linia.chop(1);
    if (linia.endsWith('\r'))
        linia.chop(1);
    const bool wynik = FDane->CzytajString(CodePage::Decode(linia, CodePage::Ansi));
    // Counted before Przepisz, which may throw, so the error carries the 1-based number of the
    // line just read.
    ++FCurrentLineNumber;
    try {
        FDane->Przepisz();
    } catch (const EImpExpPole& e) {
        // Raised again with the file name and line number in front, keeping the field name of the
        // original error.
        throw EUrzZewLinia(QStringLiteral("Plik %1, wiersz %2: ").arg(Global::ExtractFileNameAny(FFileName)).arg(FCurrentLineNumber)
                               + e.Message(),
                           e.Pole(), FCurrentLineNumber);
    }
    return wynik;
}

bool TplUrzZew::FileExists() const
{
    return QFileInfo(FFileName).isFile();
}

void TplUrzZew::DeleteFile()
{
    if (FileExists())
        QFile::remove(FFileName);
}

// Ends any work in progress on this object: OpenFile commits pending lines or drops the reading
// position, and the file is closed afterwards. Call OpenFile again before going on.
int32_t TplUrzZew::RecordCount()
{
    // Counting reads the file: in any other mode the file is left as it is.
    const TUrzZewFileMode tryb = FFileMode;
    // Switched only for the count. The guard is set up before OpenFile, so the old mode also
    // returns when opening fails.
    FFileMode = TUrzZewFileMode::uzfmRead;
    // Closed also after a failed count; the count's error is then the one reported, not the close's.
    const TFinally przywroc([this, tryb] {
        FFileMode = tryb;
        CloseFile();
    });
    int32_t ile = 0;
    OpenFile(false);
    // A line without data ends the count like the end of the file does, while a line with a bad
    // required value ends it with EUrzZewLinia.
    while (LoadDane())
        ++ile;
    return ile;
}

namespace {

// Makes a device file's definition outside a package; it reads required values strictly.
template <class T>
std::unique_ptr<T> Definicja(TImpExpOb*& dane)
{
    std::unique_ptr<T> definicja = TImpExpOb::MCreate<T>(false);
    definicja->SetWymaganeScisle(true);
    // The parameter is the base's FDane. Bases are initialised before members, so this assignment
    // from a member initialiser is not overwritten by the nullptr default. The pointer is
    // borrowed; the descendant's unique_ptr keeps the object alive.
    dane = definicja.get();
    return definicja;
}

} // namespace

TplUrzZewKontrah::TplUrzZewKontrah(const QString& ADirectory, TUrzZewFileMode AFileMode)
    : TplUrzZew(ADirectory, AFileMode)
    , FDaneKontrah(Definicja<TDaneUrzZewKontrah>(FDane))
{
    FFileName = Global::JoinPath(ADirectory, QStringLiteral("kontrahent.txt"));
}

TplUrzZewNieroz::TplUrzZewNieroz(const QString& ADirectory, TUrzZewFileMode AFileMode)
    : TplUrzZew(ADirectory, AFileMode)
    , FDaneNieroz(Definicja<TDaneUrzZewNieroz>(FDane))
{
    FFileName = Global::JoinPath(ADirectory, QStringLiteral("doknieroz.txt"));
}

TplUrzZewKart::TplUrzZewKart(const QString& ADirectory, TUrzZewFileMode AFileMode)
    : TplUrzZew(ADirectory, AFileMode)
    , FDaneKart(Definicja<TDaneUrzZewKart>(FDane))
{
    FFileName = Global::JoinPath(ADirectory, QStringLiteral("kartoteka.txt"));
}

TplUrzZewKonfig::TplUrzZewKonfig(const QString& ADirectory, TUrzZewFileMode AFileMode)
    : TplUrzZew(ADirectory, AFileMode)
    , FDaneKonfig(Definicja<TDaneUrzZewKonfig>(FDane))
{
    FFileName = Global::JoinPath(ADirectory, QStringLiteral("konfiguracja.txt"));
}

TplUrzZewBank::TplUrzZewBank(const QString& ADirectory, TUrzZewFileMode AFileMode)
    : TplUrzZew(ADirectory, AFileMode)
    , FDaneBank(Definicja<TDaneUrzZewBank>(FDane))
{
    FFileName = Global::JoinPath(ADirectory, QStringLiteral("bank.txt"));
}

TplUrzZewGrupaKart::TplUrzZewGrupaKart(const QString& ADirectory, TUrzZewFileMode AFileMode, int32_t AFileNo)
    : TplUrzZew(ADirectory, AFileMode)
    , FDaneGrupaKart(Definicja<TDaneUrzZewGrupaKart>(FDane))
{
    // The number goes in without padding: 3 gives "grkart3.txt".
    FFileName = Global::JoinPath(ADirectory, QStringLiteral("grkart%1.txt").arg(AFileNo));
}

TplUrzZewImportDokum::TplUrzZewImportDokum(const QString& ADirectory, TUrzZewFileMode AFileMode)
    : TplUrzZew(ADirectory, AFileMode)
    , FDaneDok(Definicja<TDaneUrzZewImportDok>(FDane))
{
    FFileName = Global::JoinPath(ADirectory, QStringLiteral("dok.txt"));
}

TplUrzZewImportPoz::TplUrzZewImportPoz(const QString& ADirectory, TUrzZewFileMode AFileMode)
    : TplUrzZew(ADirectory, AFileMode)
    , FDanePoz(Definicja<TDaneUrzZewImportPoz>(FDane))
{
    FFileName = Global::JoinPath(ADirectory, QStringLiteral("poz.txt"));
}

TplUrzZewImportKontrahent::TplUrzZewImportKontrahent(const QString& ADirectory, TUrzZewFileMode AFileMode)
    : TplUrzZew(ADirectory, AFileMode)
    , FDaneKon(Definicja<TDaneUrzZewImportKontrahent>(FDane))
{
    FFileName = Global::JoinPath(ADirectory, QStringLiteral("kontrahentImp.txt"));
    // FileExists looks at FFileName, so the preferred name is set first. The choice is made once,
    // in any mode: a file that appears later is not picked up, and with neither present the name
    // stays "kontrahent.txt".
    if (!FileExists())
        FFileName = Global::JoinPath(ADirectory, QStringLiteral("kontrahent.txt"));
}

TplUrzZewImportZlec::TplUrzZewImportZlec(const QString& ADirectory, TUrzZewFileMode AFileMode)
    : TplUrzZew(ADirectory, AFileMode)
    , FDaneZlec(Definicja<TDaneUrzZewImportZlec>(FDane))
{
    FFileName = Global::JoinPath(ADirectory, QStringLiteral("zlec.txt"));
}
