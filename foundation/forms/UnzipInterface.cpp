/*
 * Extracts, lists or measures the entries of a ZIP archive through libzip, turning library errors
 * into negative result codes. The three operations share one path: check the settings, open the
 * archive read-only, and collect the entries that match the mask. Extraction then checks every
 * collected name before it writes the first file, and works entry by entry, asking and reporting
 * through the callbacks. File name, folder, mask and callbacks must be set before the call that
 * uses them.
 */
#include "foundation/forms/UnzipInterface.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <vector>
#include <zip.h>

namespace {

// UnzipErrorText repeats these numbers as literals, so a change here needs the same change there.
constexpr int32_t BladCrc = -1;
constexpr int32_t BladZapisu = -2;
constexpr int32_t BladCzytania = -3;
constexpr int32_t BladFormatu = -4;
constexpr int32_t NieobslugiwanaWersja = -6;
constexpr int32_t Zakodowany = -7;
constexpr int32_t BladDostepu = -11;
constexpr int32_t NieArchiwum = -12;
constexpr int32_t BladKrytyczny = -100;

// Folds several libzip errors into one code: read, seek and premature end all give -3. An error
// not listed gives -100, so the result is negative for whatever comes in.
int32_t KodBledu(int zipError)
{
    switch (zipError) {
    case ZIP_ER_CRC:
        return BladCrc;
    case ZIP_ER_WRITE:
        return BladZapisu;
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_EOF:
        return BladCzytania;
    case ZIP_ER_INCONS:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return BladFormatu;
    case ZIP_ER_COMPNOTSUPP:
        return NieobslugiwanaWersja;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return Zakodowany;
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT:
        return BladDostepu;
    case ZIP_ER_NOZIP:
        return NieArchiwum;
    default:
        return BladKrytyczny;
    }
}

struct TZipCloser {
    // Closes the archive without writing anything back, which suits one opened only for reading.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using TZip = std::unique_ptr<zip_t, TZipCloser>;

struct TZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Opens the archive read-only; a negative code when it cannot.
TZip Otworz(const QString& nazwa, int32_t& kod)
{
    int blad = 0;
    TZip archiwum(zip_open(QFile::encodeName(nazwa).constData(), ZIP_RDONLY, &blad));
    kod = archiwum ? 0 : KodBledu(blad);
    return archiwum;
}

// The mask as the unzip routines read it: "*" and "?" wildcards, any case, "*.*" for every entry.
QRegularExpression Maska(const QString& spec)
{
    // "*.*" needs its own case: translated like other masks it would demand a dot and miss an
    // entry named "README".
    if (spec.isEmpty() || spec == u"*.*" || spec == u"*")
        return QRegularExpression(QStringLiteral(".*"));
    QString wzorzec;
    for (const QChar znak : spec) {
        if (znak == u'*')
            wzorzec += QStringLiteral(".*");
        else if (znak == u'?')
            wzorzec += u'.';
        else
            wzorzec += QRegularExpression::escape(QString(znak));
    }
    // Anchored, so the whole name must match: "*.txt" takes "docs/A.TXT", folder part included,
    // but not "a.txt.bak".
    return QRegularExpression(QRegularExpression::anchoredPattern(wzorzec), QRegularExpression::CaseInsensitiveOption);
}

// One matching entry. It is opened later by its index, so two entries with the same name stay
// distinct.
struct TWpis {
    zip_uint64_t Indeks;
    QString Nazwa;
    zip_uint64_t Rozmiar;
    zip_uint64_t Skompresowany;
};

std::vector<TWpis> Wpisy(zip_t* archiwum, const QString& spec)
{
    const QRegularExpression maska = Maska(spec);
    std::vector<TWpis> wpisy;
    const zip_int64_t ilosc = zip_get_num_entries(archiwum, 0);
    for (zip_int64_t i = 0; i < ilosc; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // An entry whose data cannot be read is left out, and so missing from counts and sizes as
        // well.
        if (zip_stat_index(archiwum, zip_uint64_t(i), 0, &stat) != 0)
            continue;
        const QString nazwa = QString::fromUtf8(stat.name);
        if (maska.match(nazwa).hasMatch())
            wpisy.push_back({zip_uint64_t(i), nazwa, stat.size, stat.comp_size});
    }
    return wpisy;
}

// True when the entry's name stays inside the target folder.
bool NazwaBezpieczna(const QString& nazwa)
{
    QString sciezka = nazwa;
    // Backslashes become slashes first, so that "..\x" is split and judged like "../x".
    sciezka.replace(u'\\', u'/');
    if (sciezka.startsWith(u'/') || (sciezka.size() >= 2 && sciezka[1] == u':'))
        return false;
    const QStringList czesci = sciezka.split(u'/', Qt::SkipEmptyParts);
    // Compares whole path parts: "a..b/c" passes, while "a/../b" is refused even though it would
    // end up inside the folder.
    return !czesci.contains(QStringLiteral(".."));
}

int32_t Wypakuj(zip_t* archiwum, const TWpis& wpis, const QString& cel)
{
    std::unique_ptr<zip_file_t, TZipFileCloser> zrodlo(zip_fopen_index(archiwum, wpis.Indeks, 0));
    if (!zrodlo)
        return KodBledu(zip_error_code_zip(zip_get_error(archiwum)));
    // An entry replaces a file whole or not at all: a full disk or a damaged entry leaves the earlier file as it was.
    try {
        TWholeFile plik(cel, TWholeFile::TAccess::Usual);
        char bufor[65536];
        for (;;) {
            const zip_int64_t przeczytano = zip_fread(zrodlo.get(), bufor, sizeof bufor);
            // A negative count is a read or checksum failure. Returning here skips Commit, so the
            // target keeps its earlier content.
            if (przeczytano < 0)
                return KodBledu(zip_error_code_zip(zip_file_get_error(zrodlo.get())));
            if (przeczytano == 0)
                break;
            // fromRawData wraps bufor without copying, and the next zip_fread overwrites it.
            plik.Write(QByteArray::fromRawData(bufor, qsizetype(przeczytano)));
        }
        plik.Commit();
    } catch (const EInOutError&) {
        return BladZapisu;
    }
    return 0;
}

} // namespace

int32_t TUnzipInt::Unzip()
{
    if (FName.isEmpty() || FDir.isEmpty())
        return ZlyParametr;
    int32_t kod = 0;
    const TZip archiwum = Otworz(FName, kod);
    if (!archiwum)
        return kod;
    const std::vector<TWpis> wpisy = Wpisy(archiwum.get(), FSpec);
    // A separate pass over all names before any folder or file is made. A refused name raises an
    // exception rather than returning a code, so callers must handle both.
    for (const TWpis& wpis : wpisy) {
        if (!NazwaBezpieczna(wpis.Nazwa))
            throw EInOutError(QStringLiteral("Archiwum %1 zawiera niedozwoloną ścieżkę \"%2\" (poza folderem %3); "
                                             "nic nie zostało rozpakowane")
                                  .arg(FName, wpis.Nazwa, FDir));
    }
    const QDir folder(FDir);
    int32_t wypakowane = 0;
    for (const TWpis& wpis : wpisy) {
        const QString cel = folder.filePath(QString(wpis.Nazwa).replace(u'\\', u'/'));
        // A folder entry only creates the folder; it is neither counted nor reported.
        if (wpis.Nazwa.endsWith(u'/') || wpis.Nazwa.endsWith(u'\\')) {
            if (!QDir().mkpath(cel))
                return BladZapisu;
            continue;
        }
        // An archive may hold "docs/a.txt" without an entry for "docs/", so the parent folders are
        // made here.
        if (!QDir().mkpath(QFileInfo(cel).absolutePath()))
            return BladZapisu;
        // The question is asked only for an existing file. A refusal skips that entry, uncounted,
        // and extraction goes on with the next.
        if (QFileInfo::exists(cel) && FQuestion && !FQuestion(cel))
            continue;
        kod = Wypakuj(archiwum.get(), wpis, cel);
        // The first failure ends the run: files already extracted stay, and the caller gets the
        // code instead of their number.
        if (kod < 0)
            return kod;
        ++wypakowane;
        if (FReport)
            FReport(0, {wpis.Nazwa, int64_t(wpis.Rozmiar), int64_t(wpis.Skompresowany)});
    }
    return wypakowane;
}

int32_t TUnzipInt::View()
{
    // Listing has no other output than the callback, so a missing one counts as a wrong parameter.
    if (FName.isEmpty() || !FReport)
        return ZlyParametr;
    int32_t kod = 0;
    const TZip archiwum = Otworz(FName, kod);
    if (!archiwum)
        return kod;
    const std::vector<TWpis> wpisy = Wpisy(archiwum.get(), FSpec);
    for (const TWpis& wpis : wpisy)
        FReport(0, {wpis.Nazwa, int64_t(wpis.Rozmiar), int64_t(wpis.Skompresowany)});
    // Folder entries count here, unlike in Unzip: "docs/" and "docs/a.txt" give 2 here and at most
    // 1 there.
    return int32_t(wpisy.size());
}

int64_t TUnzipInt::Size()
{
    // Reset before any check, so a failed call leaves 0 and not the figure of an earlier archive.
    CompSize = 0;
    if (FName.isEmpty())
        return ZlyParametr;
    int32_t kod = 0;
    const TZip archiwum = Otworz(FName, kod);
    if (!archiwum)
        return kod;
    int64_t rozmiar = 0;
    // With no matching entry both sums stay 0, which is a valid result; only negative values are
    // errors.
    for (const TWpis& wpis : Wpisy(archiwum.get(), FSpec)) {
        rozmiar += int64_t(wpis.Rozmiar);
        CompSize += int64_t(wpis.Skompresowany);
    }
    return rozmiar;
}

// Covers more codes than KodBledu returns, such as -5 and -8.
void TUnzipInt::UnzipErrorText(int32_t aKod, QString& aTekst)
{
    switch (aKod) {
    case -1:
        aTekst = QStringLiteral("Błąd sumy CRC");
        break;
    case -2:
        aTekst = QStringLiteral("Błąd zapisu");
        break;
    case -3:
        aTekst = QStringLiteral("Błąd czytania");
        break;
    case -4:
    case -9:
    case -10:
        aTekst = QStringLiteral("Błąd formatu ZIP");
        break;
    case -5:
        aTekst = QStringLiteral("Rezygnacja użytkownika");
        break;
    case -6:
        aTekst = QStringLiteral("Nie obsługiwana wersja ZIP");
        break;
    case -7:
        aTekst = QStringLiteral("Zbiór został zakodowany");
        break;
    case -8:
        aTekst = QStringLiteral("Zbiór jest zablokowany");
        break;
    case -11:
        aTekst = QStringLiteral("Błąd dostępu do zbioru");
        break;
    case -12:
        aTekst = QStringLiteral("Zbiór nie jest poprawnym archiwum ZIP");
        break;
    case -100:
        aTekst = QStringLiteral("Błąd krytyczny");
        break;
    case -500:
        aTekst = QStringLiteral("Zły parametr");
        break;
    default:
        break;
    }
}
