/*
 * Reads and writes the settings for transfers: the export file and folders, print margins and
 * colours. Most settings have two parameter numbers, one in the workstation's configuration and
 * one in the company's. Przelew picks between them anew at each call, so a value written under one
 * choice is not the one read after OpcjePrzelewDlaStanowiska changes. Indexed settings first pass
 * through Slot, which turns the caller's index into a position in a table of such numbers.
 * KatalPrzelEl joins several settings, the export-folder marker and the date into one path.
 */
#include "foundation/toolbox/GlobalFiles.h"
#include "system/config/Konfiguracja.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>

namespace {

const QString KatEksportuMarker = QStringLiteral("[KAT.EKSPORT]");

// Station and Company run in parallel: the same position in both names the same setting. First is
// the caller's index that maps to position 0.
struct TIndexed {
    int32_t First;
    std::array<int32_t, 7> Station;
    std::array<int32_t, 7> Company;
};

const TIndexed MarLeft{0, {9, 10, 11, 12, 46, 47, 48}, {490, 491, 492, 493, 494, 495, 496}};
const TIndexed MarTop{0, {13, 14, 15, 16, 49, 50, 51}, {497, 498, 499, 500, 501, 502, 503}};
// Five positions are in use; the closing zeros only fill the array, and the count of 5 passed to
// Slot keeps them out of reach.
const TIndexed Kolory{0, {56, 57, 58, 59, 60, 0, 0}, {533, 534, 535, 536, 537, 0, 0}};
// Callers count from 1 here: index 1 leads to 61 or 527, index 6 to 66 or 532.
const TIndexed KoloryOdcinkow{1, {61, 62, 63, 64, 65, 66, 0}, {527, 528, 529, 530, 531, 532, 0}};
// Ordered by position, not by the caller's index: index 3 is position 2 and defaults to "1100".
const std::array<const char16_t*, 6> KoloryOdcinkowDomyslne{u"0001", u"0010", u"1100", u"0001", u"0010", u"1100"};
const QString KolorOdcinkaInny = QStringLiteral("1100");

// Gives -1 for an index outside the table, which callers must test before using it as a subscript.
// With First = 1 and count = 6, index 0 gives -1, 1 gives 0 and 7 gives -1.
int32_t Slot(const TIndexed& table, int32_t index, int32_t count)
{
    const int32_t slot = index - table.First;
    return slot >= 0 && slot < count ? slot : -1;
}

} // namespace

// The result ends with a slash, which ZamienKatalogEksportu relies on when it chops the last
// character.
QString ProgramDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The reader stays owned by KonfStan or KonfFirma; the returned pair is meant for use at once,
// together, since the number is valid only for that reader.
TKonfig::TPrzelewParam TKonfig::Przelew(int32_t station, int32_t company)
{
    return OpcjePrzelewDlaStanowiska() ? TPrzelewParam{KonfStan.get(), station} : TPrzelewParam{KonfFirma.get(), company};
}

QString TKonfig::EksportDoPrzelewFile()
{
    // Only the first word of the application's name goes into the default: "Abc Def" gives
    // "Abc.tfp" in the temporary folder.
    const QString name = QCoreApplication::applicationName().section(u' ', 0, 0);
    const TPrzelewParam p = Przelew(24, 526);
    return p.Reader->GetParamStr(p.Id, Global::JoinPath(Global::GetTempDir(), name + QStringLiteral(".tfp")));
}

void TKonfig::SetEksportDoPrzelewFile(const QString& value)
{
    const TPrzelewParam p = Przelew(24, 526);
    p.Reader->SetParamStr(p.Id, value);
}

QString TKonfig::KatalEksportu() const
{
    QString value = FKatalEksportu;
    if (value.endsWith(u'\\') || value.endsWith(u'/'))
        value.chop(1);
    return value;
}

QString TKonfig::ZamienKatalogEksportu(QString path) const
{
    if (path.contains(KatEksportuMarker)) {
        // Without an export folder the marker names the program's data folder, where Windows had drive C.
        const QString folder = FKatalEksportu.isEmpty() ? ProgramDataFolder().chopped(1) : KatalEksportu();
        // The folder comes without its closing separator, so "[KAT.EKSPORT]/a.txt" does not get a
        // doubled one.
        path.replace(KatEksportuMarker, folder);
    }
    return path;
}

QString TKonfig::KatalPrzelEl()
{
    QString path;
    if (NazwaPlikuAutomat() && TypDrukPrzel() == 2) {
        path = KatalPrzelElAuto();
        if (PytajODokPath) {
            QString name = DataPrzelewu;
            if (!NazwaPoDacieCzyTerminie()) {
                const QDate today = Today();
                // For 5 March 2024 the name is "240305" with PlikPrzelDzienAktData and "24035"
                // without it, as the separately added day has no leading zero.
                name = today.toString(PlikPrzelDzienAktData() ? QStringLiteral("yyMMdd") : QStringLiteral("yyMM"))
                    + (PlikPrzelDzienAktData() ? QString() : QString::number(today.day()));
            }
            // The marker must be replaced before the path is split, so that the folder taken from
            // it is a real one. Of the configured file name only the last extension survives:
            // "/exp/old.txt" with the name "240305" becomes "/exp/240305.txt" when overwriting is
            // on.
            path = ZamienKatalogEksportu(path);
            const QFileInfo info(path);
            const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
            if (NadpisujPlik())
                path = Global::JoinPath(info.path(), name + extension);
            else
                Global::UniqueFileNameLetter(path, name + extension, QChar(), path);
        }
    } else {
        path = ZamienKatalogEksportu(KatalPrzelElPlik());
    }
    // Reached by both branches: an empty path falls back to the stored folder, and if that is
    // empty too, to the program's data folder.
    if (path.isEmpty()) {
        const TPrzelewParam p = Przelew(21, 507);
        path = p.Reader->GetParamStr(p.Id, ProgramDataFolder());
    }
    return path.isEmpty() ? ProgramDataFolder() : path;
}

// Sets only the fallback folder, so KatalPrzelEl returns this value only when its other sources
// give an empty path.
void TKonfig::SetKatalPrzelEl(const QString& value)
{
    const TPrzelewParam p = Przelew(21, 507);
    p.Reader->SetParamStr(p.Id, value);
}

// Index 2, for example, reads 11 at the workstation or 492 in the company. Indexes outside 0 to 6
// give 0, the same as an unset margin.
int32_t TKonfig::GetPrzelGrafMarLeft(int32_t Index)
{
    const int32_t slot = Slot(MarLeft, Index, 7);
    if (slot < 0)
        return 0;
    const TPrzelewParam p = Przelew(MarLeft.Station[size_t(slot)], MarLeft.Company[size_t(slot)]);
    return p.Reader->GetParamInt(p.Id, 0);
}

// An index outside the table is ignored without an error.
void TKonfig::SetPrzelGrafMarLeft(int32_t Index, int32_t Value)
{
    const int32_t slot = Slot(MarLeft, Index, 7);
    if (slot < 0)
        return;
    const TPrzelewParam p = Przelew(MarLeft.Station[size_t(slot)], MarLeft.Company[size_t(slot)]);
    p.Reader->SetParamInt(p.Id, Value);
}

int32_t TKonfig::GetPrzelGrafMarTop(int32_t Index)
{
    const int32_t slot = Slot(MarTop, Index, 7);
    if (slot < 0)
        return 0;
    const TPrzelewParam p = Przelew(MarTop.Station[size_t(slot)], MarTop.Company[size_t(slot)]);
    return p.Reader->GetParamInt(p.Id, 0);
}

void TKonfig::SetPrzelGrafMarTop(int32_t Index, int32_t Value)
{
    const int32_t slot = Slot(MarTop, Index, 7);
    if (slot < 0)
        return;
    const TPrzelewParam p = Przelew(MarTop.Station[size_t(slot)], MarTop.Company[size_t(slot)]);
    p.Reader->SetParamInt(p.Id, Value);
}

// 220 answers both for an unset colour and for an index outside 0 to 4.
int32_t TKonfig::GetKoloryPrzelewu(int32_t Index)
{
    const int32_t slot = Slot(Kolory, Index, 5);
    if (slot < 0)
        return 220;
    const TPrzelewParam p = Przelew(Kolory.Station[size_t(slot)], Kolory.Company[size_t(slot)]);
    return p.Reader->GetParamInt(p.Id, 220);
}

void TKonfig::SetKoloryPrzelewu(int32_t Index, int32_t Value)
{
    const int32_t slot = Slot(Kolory, Index, 5);
    if (slot < 0)
        return;
    const TPrzelewParam p = Przelew(Kolory.Station[size_t(slot)], Kolory.Company[size_t(slot)]);
    p.Reader->SetParamInt(p.Id, Value);
}

QString TKonfig::GetKoloryOdcinkowPrzelewu(int32_t Index)
{
    const int32_t slot = Slot(KoloryOdcinkow, Index, 6);
    if (slot < 0)
        return KolorOdcinkaInny;
    const TPrzelewParam p = Przelew(KoloryOdcinkow.Station[size_t(slot)], KoloryOdcinkow.Company[size_t(slot)]);
    const QString code = p.Reader->GetParamStr(p.Id, QString::fromUtf16(KoloryOdcinkowDomyslne[size_t(slot)]));
    // Codes shorter than four characters, an empty one included, are replaced on reading; longer
    // ones pass unchanged.
    return code.size() < 4 ? KolorOdcinkaInny : code;
}

// The code's length is not checked here: "11" is stored as given, and the getter then answers
// "1100".
void TKonfig::SetKoloryOdcinkowPrzelewu(int32_t Index, const QString& Value)
{
    const int32_t slot = Slot(KoloryOdcinkow, Index, 6);
    if (slot < 0)
        return;
    const TPrzelewParam p = Przelew(KoloryOdcinkow.Station[size_t(slot)], KoloryOdcinkow.Company[size_t(slot)]);
    p.Reader->SetParamStr(p.Id, Value);
}

// The value from KonfStanFirma wins; an empty text there counts as not set and leads to KonfStan.
// Przelew's choice plays no part.
QString TKonfig::KatalogPK()
{
    const QString company = KonfStanFirma->GetParamStr(66, QString());
    return company.isEmpty() ? KonfStan->GetParamStr(70, ProgramDataFolder()) : company;
}
