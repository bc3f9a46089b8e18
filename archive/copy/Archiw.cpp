#include "archive/copy/Archiw.h"

#include "archive/backup/vhBackup.h"
#include "archive/manager/PakerManager.h"
#include "archive/paker/MaskFile.h"
#include "archive/paker/PakVolumes.h"
#include "foundation/forms/oPostep.h"
#include "foundation/mail/LokalizacjaBazyFile.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QDate CopyDateBase(1899, 12, 30);
// A copy into a further folder is tried this many times before the folder is given up.
constexpr int CopyAttempts = 3;

QString Join(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// Creates the folder with its parents when its path is absolute; whether it exists afterwards.
bool MakeFolder(const QString& path)
{
    if (path.startsWith(u'/') || path.mid(1, 2) == QStringLiteral(":\\"))
        QDir().mkpath(path);
    return QFileInfo(path).isDir();
}

QString Suffix(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

void DeleteOrRaise(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile file(path);
    if (!file.remove())
        throw Exception(QStringLiteral("Błąd usuwania pliku: \r\n") + path + QStringLiteral("\r\r") + file.errorString());
}

// The files of folder whose names start with base + "." (any case).
QStringList FilesOf(const QString& folder, const QString& base)
{
    QStringList result;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith(base + u'.', Qt::CaseInsensitive))
            result << name;
    return result;
}

} // namespace

namespace WlasKopii {

int32_t DzienOd1899(const QDate& date) { return int32_t(CopyDateBase.daysTo(date)); }

QString CzasTekst(const QDateTime& czas)
{
    return czas.toString(QStringLiteral("yyyy-MM-dd, h:mm"));
}

QDateTime CzasZTekstu(const QString& text)
{
    const int blank = int(text.indexOf(u' '));
    if (text.size() < 10 || blank < 0)
        return {};
    bool ok[5] = {};
    const int year = text.mid(0, 4).toInt(&ok[0]);
    const int month = text.mid(5, 2).toInt(&ok[1]);
    const int day = text.mid(8, 2).toInt(&ok[2]);
    const QString rest = text.mid(blank + 1);
    const int hour = rest.left(rest.indexOf(u':') > 0 ? rest.indexOf(u':') : 2).toInt(&ok[3]);
    const int minute = text.right(2).toInt(&ok[4]);
    for (bool b : ok)
        if (!b)
            return {};
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

TWlasKopii Czytaj(const QString& path)
{
    TWlasKopii wlas;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return wlas;
    bool section = false;
    const QStringList lines = CodePage::Decode(file.readAll(), CodePage::Ansi).split(QRegularExpression(QStringLiteral("[\r\n]+")));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            section = line.compare(QStringLiteral("[Kopia]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!section || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QStringLiteral("ILOSCDYSK"))
            wlas.IloscDyskietek = uint8_t(std::clamp(value.toInt(), 0, 255));
        else if (key == QStringLiteral("NAZWASKR"))
            wlas.NazwaSkr = value;
        else if (key == QStringLiteral("PODKATALOG"))
            wlas.Podkatalog = value;
        else if (key == QStringLiteral("ID"))
            wlas.Id = value.toInt();
        else if (key == QStringLiteral("CZAS"))
            wlas.Czas = CzasZTekstu(value);
        else if (key == QStringLiteral("PROGRAMNAME"))
            wlas.ProgramName = value;
        else if (key == QStringLiteral("WERSJA"))
            wlas.Wersja = value;
        else if (key == QStringLiteral("ARCHIVEEXT") && !value.isEmpty())
            wlas.ArchiveExt = value;
    }
    wlas.DataArch = wlas.Czas.isValid() ? DzienOd1899(wlas.Czas.date()) : 0;
    return wlas;
}

void Zapisz(const QString& path, const TWlasKopii& wlas)
{
    const QString text = QStringLiteral("[Kopia]\r\nIloscDysk=%1\r\nNazwaSkr=%2\r\nPodKatalog=%3\r\nId=%4\r\nCzas=%5\r\n"
                                        "ProgramName=%6\r\nWersja=%7\r\nArchiveExt=%8\r\n")
                             .arg(wlas.IloscDyskietek)
                             .arg(wlas.NazwaSkr, wlas.Podkatalog)
                             .arg(wlas.Id)
                             .arg(CzasTekst(wlas.Czas), wlas.ProgramName, wlas.Wersja, wlas.ArchiveExt);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(CodePage::Encode(text, CodePage::Ansi)) < 0 || !file.flush())
        throw EInOutError(QStringLiteral("Nie można zapisać opisu kopii ") + path + QStringLiteral(": ") + file.errorString());
}

} // namespace WlasKopii

TArchiw::TArchiw(const TArchiwParams& params) : P(params) {}

QString TArchiw::PieceName(const QString& base, int i, const QString& archiveExt)
{
    if (i == 0)
        return base + QStringLiteral(".ini");
    if (i == 1 || archiveExt.compare(QStringLiteral("vhp"), Qt::CaseInsensitive) != 0)
        return base + u'.' + archiveExt;
    return base + QStringLiteral(".V%1").arg(i - 2, 2, 10, QLatin1Char('0'));
}

int32_t TArchiw::CopiesKept(int32_t archiwIloscKopii)
{
    switch (archiwIloscKopii) {
    case 1:
        return 20;
    case 2:
        return 10;
    case 3:
        return 5;
    default:
        return 0;
    }
}

int32_t TArchiw::MinimumDays(int32_t archiwCzestotliwosc)
{
    static const int32_t days[] = {2, 3, 7, 14, 30};
    if (archiwCzestotliwosc <= 0 || archiwCzestotliwosc > 5)
        return 0;
    return days[archiwCzestotliwosc - 1];
}

bool TArchiw::ZnajdzKatalog()
{
    for (const QString& kat : P.ArchiwKat) {
        if (kat.isEmpty())
            continue;
        const QString dir = Join(kat, PodKatalog);
        if (MakeFolder(dir)) {
            FSourceDir = dir;
            SourceDirKopia = kat;
            return true;
        }
    }
    return false;
}

bool TArchiw::ZaWczesnie(const QDate& today)
{
    const int32_t minimum = MinimumDays(P.ArchiwCzestotliwosc);
    if (minimum <= 0)
        return false;
    const int32_t day = WlasKopii::DzienOd1899(today);
    QStringList descriptors;
    if (P.ArchiwIloscKopii != 0) {
        descriptors << Join(FSourceDir, P.Firma + QStringLiteral(".ini"));
    } else {
        const QRegularExpression dated(QStringLiteral("^.{4}_.{2}_.{2}$"));
        for (const QString& name : QDir(SourceDirKopia).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (dated.match(name).hasMatch())
                descriptors << Join(Join(SourceDirKopia, name), P.Firma + QStringLiteral(".ini"));
    }
    for (const QString& path : descriptors) {
        wlasKopii = WlasKopii::Czytaj(path);
        if (day - wlasKopii.DataArch < minimum)
            return true;
    }
    return false;
}

void TArchiw::RotujKatalog(const QString& kat, const QDate& today)
{
    const auto arch = [&kat](int n) { return Join(kat, QStringLiteral("Arch%1").arg(n, 2, 10, QLatin1Char('0'))); };
    QDir().mkpath(arch(IleKopiiPrzechowywac));
    wlasKopii = WlasKopii::Czytaj(Join(arch(1), P.Firma + QStringLiteral(".ini")));
    if (wlasKopii.DataArch == WlasKopii::DzienOd1899(today))
        return;
    for (int n = IleKopiiPrzechowywac - 1; n >= 1; --n) {
        const QString from = Join(arch(n), P.Firma);
        const QString to = Join(arch(n + 1), P.Firma);
        wlasKopii = WlasKopii::Czytaj(from + QStringLiteral(".ini"));
        QDir().mkpath(arch(n));
        QDir().mkpath(arch(n + 1));
        for (int i = 0; i <= wlasKopii.IloscDyskietek; ++i) {
            const QString source = PakVolumes::FindFileNoCase(PieceName(from, i, wlasKopii.ArchiveExt));
            if (source.isEmpty())
                continue;
            const QString target = Join(arch(n + 1), QFileInfo(source).fileName());
            QFile::remove(target);
            if (!QFile::copy(source, target))
                throw Exception(QStringLiteral("Nie można przenieść ") + source);
            QFile::remove(source);
        }
    }
}

void TArchiw::Rotuj(const QDate& today)
{
    for (const QString& kat : P.ArchiwKat) {
        if (kat.isEmpty())
            continue;
        try {
            RotujKatalog(kat, today);
        } catch (const std::exception&) {
            // A folder that cannot be rotated keeps its copies; the others still rotate.
        }
    }
}

void OtworzPostepKopii(const QString& ANaglowek)
{
    TZarzadcaPostep* postep = PodajZarzadcePostepu();
    // The heading first: the window is painted as it opens, and the backup lets no events in to paint it again.
    postep->SetOpisNagl(ANaglowek);
    postep->DodajOknoPostepu(QStringLiteral("Kopiowanie"), 0, false, true, nullptr);
}

bool TArchiw::Kopia(const QString& nazwaBazy, const QString& naglowek)
{
    OtworzPostepKopii(naglowek);
    TZarzadcaPostep* postep = PodajZarzadcePostepu();
    try {
        TvhBackup backup(LocationFile);
        backup.SetNazwaBazy(nazwaBazy);
        backup.SetKatalogArch(FTemp);
        backup.SetIloscPlikow(1);
        backup.SetPodajPrzebiegOperacji(false);
        backup.Run();
    } catch (const std::exception& e) {
        postep->EndStepIt();
        InfOk(ExceptionMessage(e));
        return false;
    }
    postep->EndStepIt();
    return true;
}

void TArchiw::Pakuj(const QString& fileList)
{
    const QString base = Join(FSourceDir, P.Firma);
    if (P.RodzajArchiwizacja == Global::raVhp) {
        pakowacz.SetDontCareEmptyArch(true);
        pakowacz.SetRootDir(Root);
        if (!pakowacz.PakExecuteEx(QStringLiteral("+y+w"), FTemp, fileList, base))
            throw Exception(QStringLiteral("Nie udało się spakować kopii ") + base);
        const QRegularExpression volume(QStringLiteral("^V\\d\\d$"));
        for (const QString& name : FilesOf(FSourceDir, P.Firma)) {
            const QString ext = Suffix(name).toUpper();
            if (ext != QStringLiteral("VHP") && !volume.match(ext).hasMatch())
                DeleteOrRaise(Join(FSourceDir, name));
        }
        return;
    }
    TPakerManager manager;
    manager.SetRodzajArchiwizacja(Global::raInny);
    manager.SetInnyPakerExePath(P.InnyPakerExePath);
    manager.SetInnyPakerExt(P.InnyPakerExt);
    manager.SetInnyPakerParams(P.InnyPakerParams);
    if (!manager.Pakuj(FSourceDir, FTemp, fileList, base))
        throw Exception(QStringLiteral("Nie udało się spakować kopii ") + base);
    for (const QString& name : FilesOf(FSourceDir, P.Firma))
        if (Suffix(name).toUpper() != P.InnyPakerExt.toUpper())
            DeleteOrRaise(Join(FSourceDir, name));
}

void TArchiw::KopiujDo(const QString& kat)
{
    const QString target = Join(kat, PodKatalog);
    const QString from = Join(FSourceDir, P.Firma);
    wlasKopii = WlasKopii::Czytaj(from + QStringLiteral(".ini"));
    for (int i = 0; i < wlasKopii.IloscDyskietek; ++i) {
        if (i == 0) {
            for (const QString& name : FilesOf(target, P.Firma))
                DeleteOrRaise(Join(target, name));
            if (!MakeFolder(target))
                throw Exception(QStringLiteral("Nie można utworzyć katalogu: ") + target);
        }
        const auto copy = [&](int piece) {
            const QString source = PakVolumes::FindFileNoCase(PieceName(from, piece, wlasKopii.ArchiveExt));
            if (source.isEmpty())
                throw Exception(QStringLiteral("Brak części kopii ") + PieceName(from, piece, wlasKopii.ArchiveExt));
            const QString dest = Join(target, QFileInfo(source).fileName());
            for (int attempt = 0; attempt < CopyAttempts; ++attempt)
                if (Global::CopyFileChecked(source, dest, true))
                    return;
            throw Exception(QStringLiteral("Nie można skopiować ") + source);
        };
        if (i == 0)
            copy(0);
        copy(i + 1);
    }
}

void TArchiw::KopiujDoInnych()
{
    for (const QString& kat : P.ArchiwKat) {
        if (kat.isEmpty() || kat == SourceDirKopia)
            continue;
        try {
            KopiujDo(kat);
        } catch (const std::exception&) {
            // A further copy folder that fails is given up; the copy in the first folder stands.
        }
    }
}

bool TArchiw::Wykonaj()
{
    Global::TKlepsydraScope klepsydra;
    TLokalizacjaBazyFile location(LocationFile);
    location.Load();
    Root = P.KatalogBazy.isEmpty() ? Join(Tpaker::ProgramDir(), QStringLiteral("BAZA")) : P.KatalogBazy;
    const QString ext = location.DatabaseFileExt();
    const QString plikSystemu = PakVolumes::FindFileNoCase(Join(Root, QStringLiteral("SYSTEMVH") + ext));
    if (plikSystemu.isEmpty()) {
        InfOk(QStringLiteral("We wskazanym katalogu nie ma bazy systemowej."));
        return false;
    }
    const QString plikFirmy = PakVolumes::FindFileNoCase(Join(Root, P.Firma + ext));
    if (plikFirmy.isEmpty()) {
        InfOk(QStringLiteral("We wskazanym katalogu nie ma bazy firmy."));
        return false;
    }
    // Found in any case; the copies are made of the files under the names they have on disk.
    const QString bazaSystemu = QFileInfo(plikSystemu).completeBaseName();
    const QString bazaFirmy = QFileInfo(plikFirmy).completeBaseName();
    const QDateTime now = Now();
    FWlasArch = TWlasKopii{};
    FWlasArch.NazwaSkr = P.Firma;
    FWlasArch.Podkatalog = P.Firma;
    FWlasArch.Czas = now;
    FWlasArch.DataArch = WlasKopii::DzienOd1899(now.date());
    FWlasArch.Id = int32_t(QRandomGenerator::global()->bounded(1000000));
    FWlasArch.ProgramName = QStringLiteral("LUMERAK_SQL");
    FWlasArch.Wersja = Global::GetFileVersionInfoParam(QStringLiteral("FileVersion"));
    FWlasArch.ArchiveExt = QStringLiteral("vhp");

    IleKopiiPrzechowywac = CopiesKept(P.ArchiwIloscKopii);
    PodKatalog = P.ArchiwIloscKopii == 0 ? now.date().toString(QStringLiteral("yyyy_MM_dd")) : QStringLiteral("Arch01");
    if (!ZnajdzKatalog())
        throw Exception(QStringLiteral("Nie można utworzyć żadnego katalogu kopii danych"));
    if (ZaWczesnie(now.date()))
        return false;
    if (P.ArchiwIloscKopii != 0)
        Rotuj(now.date());

    FTemp = TempDir.isEmpty() ? Join(Global::GetTempDir(), QStringLiteral("KOPIABAZY")) : TempDir;
    QDir().mkpath(FTemp);
    for (const QString& name : QDir(FTemp).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(Join(FTemp, name));

    try {
        TvhBackup proba(LocationFile);
        proba.SetNazwaBazy(bazaSystemu);
        proba.SetKatalogArch(FTemp);
        proba.SprawdzKatalogArch();
    } catch (const std::exception& e) {
        InfOk(ExceptionMessage(e));
        return false;
    }
    if (!Kopia(bazaSystemu, QStringLiteral("Archiwizacja bazy systemowej")))
        return false;
    if (!Kopia(bazaFirmy, QStringLiteral("Archiwizacja bazy firmy: ") + P.Firma))
        return false;
    // The descriptor says that the copy was made: the old one goes before its archive is replaced, so that a
    // packing that fails leaves no copy that looks made.
    const QString descriptor = Join(FSourceDir, P.Firma + QStringLiteral(".ini"));
    if (QFileInfo::exists(descriptor))
        DeleteOrRaise(descriptor);
    Pakuj(bazaSystemu + QStringLiteral(".gbk;") + bazaFirmy + QStringLiteral(".gbk"));

    if (P.RodzajArchiwizacja == Global::raVhp) {
        int pieces = 0;
        for (const QString& name : FilesOf(FSourceDir, P.Firma))
            if (Suffix(name).startsWith(u'V', Qt::CaseInsensitive))
                ++pieces;
        FWlasArch.IloscDyskietek = uint8_t(std::min(pieces, 255));
    } else {
        FWlasArch.IloscDyskietek = 1;
        FWlasArch.ArchiveExt = P.InnyPakerExt;
    }
    WlasKopii::Zapisz(Join(FSourceDir, P.Firma + QStringLiteral(".ini")), FWlasArch);
    KopiujDoInnych();
    return true;
}

bool WykonajArchiwizacje(TArchiw& archiw) { return archiw.Wykonaj(); }

bool Archiwizuj(TArchiw& archiw)
{
    if (!archiw.Archiwizowac())
        return false;
    try {
        return WykonajArchiwizacje(archiw);
    } catch (const std::exception&) {
        InfOk(QStringLiteral("Nie udało się stworzenie kopii danych."));
        return false;
    }
}

void Archiwizuj(const TArchiwParams& params)
{
    TArchiw archiw(params);
    Archiwizuj(archiw);
}

void ArchiwizacjaPusta() {}
