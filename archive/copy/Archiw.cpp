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
#include "foundation/toolbox/KatalogUzytkownika.h"
#include "platform/firebird/FbServices.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The files of folder whose names start with base + "." (any case).
QStringList FilesOf(const QString& folder, const QString& base)
{
    QStringList result;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith(base + u'.', Qt::CaseInsensitive))
            result << name;
    return result;
}

// A size for the user: "850 KB", "12,4 MB".
QString Rozmiar(int64_t bytes)
{
    const QLocale polski(QLocale::Polish, QLocale::Poland);
    if (bytes < 1024 * 1024)
        return polski.toString((bytes + 1023) / 1024) + QStringLiteral(" KB");
    return polski.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

int64_t RozmiarPlikow(const QStringList& files)
{
    int64_t size = 0;
    for (const QString& file : files)
        size += QFileInfo(file).size();
    return size;
}

// Removes what a packing that failed left in the staging folder, so that the room it took counts as free.
void UsunCzesciowe(const QString& staging)
{
    for (const QString& name : QDir(staging).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(Join(staging, name));
}

// The file of the database name + ext in the database folder, by its name on disk (any case); empty when there is
// none. With a server the server is asked: the folder is its own, which this machine may not see at all. Only what
// the server tells as no such file counts as missing; any other failure raises, told at once: a server that cannot
// be reached is not waited for again by the backup.
QString ZnajdzBaze(const TLokalizacjaBazyFile& location, const QString& root, const QString& name, const QString& ext)
{
    if (!location.RemoteSerwer())
        return PakVolumes::FindFileNoCase(Join(root, name + ext));
    // The backup names the file by its base and the location's extension.
    QStringList names{name + ext, name.toUpper() + ext, name.toLower() + ext};
    names.removeDuplicates();
    TFbServices services;
    VhBackupServices::Configure(services, location);
    for (const QString& candidate : std::as_const(names))
        if (services.DatabaseExists(VhBackupServices::DatabasePath(root, candidate, QString())))
            return Join(root, candidate);
    return QString();
}

// Runs the backup's transfer on a thread of its own while this thread takes the events of the progress window, so
// that its "Przerwij" ends the transfer at once (przerwana); returns when the transfer has ended, raising its error.
void PrzeniesWTle(const std::function<void()>& transfer, std::atomic<bool>& przerwana)
{
    std::exception_ptr blad;
    std::atomic<bool> skonczony{false};
    QEventLoop petla;
    std::thread watek([&transfer, &blad, &skonczony, &petla] {
        try {
            transfer();
        } catch (...) {
            blad = std::current_exception();
        }
        skonczony = true;
        // Taken by the loop once it runs, also where the transfer ended before it began.
        QMetaObject::invokeMethod(&petla, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer zegar;
    QObject::connect(&zegar, &QTimer::timeout, &petla, [&przerwana] {
        if (PodajZarzadcePostepu()->Przerwano())
            przerwana = true;
    });
    zegar.start(20);
    petla.exec();
    // The loop ends before the transfer where the program quits (its last window closed): the transfer is stopped
    // rather than waited for with no window to answer.
    if (!skonczony)
        przerwana = true;
    watek.join();
    if (blad)
        std::rethrow_exception(blad);
}

const QString RadaKatalogu = QStringLiteral("kopia danych nie została wykonana. Usuń go lub wskaż zmienną TMPDIR inny "
                                            "katalog tymczasowy.");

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
    // Beside the archive in the folder the user chose: the usual access; whole or not at all.
    TWholeFile file(path, TWholeFile::TAccess::Usual);
    file.Write(CodePage::Encode(text, CodePage::Ansi));
    file.Commit();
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

void TPrzesunieciaKopii::Katalog(const QString& path)
{
    QStringList missing;
    for (QString dir = QDir::cleanPath(path); !QFileInfo::exists(dir) && !QFileInfo(dir).isSymLink();
         dir = QFileInfo(dir).path())
        missing.prepend(dir);
    for (const QString& dir : std::as_const(missing)) {
        if (!QDir().mkdir(dir))
            throw Exception(QStringLiteral("Nie można utworzyć katalogu: ") + dir);
        FKatalogi << dir;
    }
}

void TPrzesunieciaKopii::Przenies(const QString& from, const QString& to)
{
    const QFileInfo there(to);
    if (there.isDir() && !there.isSymLink())
        throw Exception(QStringLiteral("W miejscu pliku kopii ") + to + QStringLiteral(" jest katalog"));
    if (there.exists() || there.isSymLink())
        Przenies(to, Join(FAside, QString::number(++FOdlozone) + u'_' + QFileInfo(to).fileName()));
    if (!QFile::rename(from, to))
        throw Exception(QStringLiteral("Nie można przenieść ") + from + QStringLiteral(" do ") + to);
    FRuchy.append({from, to});
}

bool TPrzesunieciaKopii::Cofnij()
{
    bool all = true;
    while (!FRuchy.isEmpty()) {
        const auto [from, to] = FRuchy.takeLast();
        all = QFile::rename(to, from) && all;
    }
    while (!FKatalogi.isEmpty())
        all = QDir().rmdir(FKatalogi.takeLast()) && all;
    return all;
}

void TArchiw::RotujKatalog(const QString& kat, const QDate& today, TPrzesunieciaKopii& ruchy)
{
    const auto arch = [&kat](int n) { return Join(kat, QStringLiteral("Arch%1").arg(n, 2, 10, QLatin1Char('0'))); };
    // A numbered folder that is a link leads elsewhere: nothing is moved there or out of it.
    for (int n = 1; n <= std::max(IleKopiiPrzechowywac, 1); ++n)
        if (QFileInfo(arch(n)).isSymLink())
            throw Exception(QStringLiteral("Katalog kopii ") + arch(n)
                            + QStringLiteral(" jest dowiązaniem do innego miejsca; kopie w tym katalogu nie zostały przesunięte."));
    ruchy.Katalog(arch(IleKopiiPrzechowywac));
    wlasKopii = WlasKopii::Czytaj(Join(arch(1), P.Firma + QStringLiteral(".ini")));
    if (wlasKopii.DataArch == WlasKopii::DzienOd1899(today))
        return;
    for (int n = IleKopiiPrzechowywac - 1; n >= 1; --n) {
        const QString from = Join(arch(n), P.Firma);
        wlasKopii = WlasKopii::Czytaj(from + QStringLiteral(".ini"));
        ruchy.Katalog(arch(n));
        ruchy.Katalog(arch(n + 1));
        for (int i = 0; i <= wlasKopii.IloscDyskietek; ++i) {
            const QString source = PakVolumes::FindFileNoCase(PieceName(from, i, wlasKopii.ArchiveExt));
            if (!source.isEmpty())
                ruchy.Przenies(source, Join(arch(n + 1), QFileInfo(source).fileName()));
        }
    }
}

void OtworzPostepKopii(const QString& ANaglowek, const std::function<void()>& AKopia)
{
    TZarzadcaPostep* postep = PodajZarzadcePostepu();
    // The heading first: the window is painted with it as it opens.
    postep->SetOpisNagl(ANaglowek);
    postep->DodajOknoPostepu(QStringLiteral("Kopiowanie"), 0, true, true, AKopia);
}

bool TArchiw::Kopia(const QString& nazwaBazy, const QString& naglowek)
{
    const QString plik = Join(FTemp, nazwaBazy + QStringLiteral(".gbk"));
    FBackups << plik;
    TZarzadcaPostep* postep = PodajZarzadcePostepu();
    std::atomic<bool> przerwana{false};
    const auto przerwanaKopia = [postep, &przerwana, &nazwaBazy] {
        if (!przerwana && !postep->Przerwano())
            return false;
        postep->EndStepIt();
        InfOk(QStringLiteral("Kopia danych została przerwana na żądanie: kopia bazy \"") + nazwaBazy
              + QStringLiteral("\" nie została wykonana. Poprzednie kopie pozostały bez zmian."));
        return true;
    };
    try {
        OtworzPostepKopii(naglowek, [this, &nazwaBazy, &przerwana] {
            TvhBackup backup(LocationFile);
            backup.SetNazwaBazy(nazwaBazy);
            backup.SetKatalogArch(FTemp);
            backup.SetIloscPlikow(1);
            backup.SetPodajPrzebiegOperacji(false);
            backup.StopRequested = [&przerwana] { return przerwana.load(); };
            backup.Transfer = [&przerwana](const std::function<void()>& transfer) { PrzeniesWTle(transfer, przerwana); };
            backup.Run();
        });
    } catch (const std::exception& e) {
        if (przerwanaKopia())
            return false;
        postep->EndStepIt();
        // The files are written here: their failure is this machine's, told with its cause first.
        const bool zapis = dynamic_cast<const EInOutError*>(&e) != nullptr;
        InfOk(QStringLiteral("Kopia danych nie została wykonana: nie udało się wykonać kopii bazy \"") + nazwaBazy
              + QStringLiteral("\". Poprzednie kopie pozostały bez zmian.^")
              + (zapis ? QString() : VhBackupServices::Przyczyna(e, FBazaKat) + QStringLiteral("Błąd serwera bazy danych: "))
              + ExceptionMessage(e));
        return false;
    }
    // Stopped once the backup was made: the copy goes no further.
    if (przerwanaKopia())
        return false;
    postep->EndStepIt();
    return true;
}

void TArchiw::SprawdzMiejsce(const QString& kat, int64_t need) const
{
    QStorageInfo storage(kat);
    storage.refresh();
    const int64_t free = storage.bytesAvailable();
    if (storage.isValid() && free >= 0 && free < need)
        throw Exception(QStringLiteral("W katalogu kopii %1 brakuje miejsca: kopia danych potrzebuje %2, wolne jest %3.")
                            .arg(kat, Rozmiar(need), Rozmiar(free)));
}

// Closes the descriptors of the folders a run holds, which lets their locks go.
class TZajeteKatalogi {
public:
    explicit TZajeteKatalogi(TArchiw& archiw) : FArchiw(archiw) {}
    ~TZajeteKatalogi()
    {
        for (const int fd : FArchiw.FZajete)
            ::close(fd);
        FArchiw.FZajete.clear();
    }
    TZajeteKatalogi(const TZajeteKatalogi&) = delete;
    TZajeteKatalogi& operator=(const TZajeteKatalogi&) = delete;

private:
    TArchiw& FArchiw;
};

void TArchiw::ZajmijKatalog(const QString& kat)
{
    // Every run holds its copy folders shared; one that holds a folder alone knows no other copy runs there, and
    // what is left there was left by copies that ended. A file system without locks is left as it is.
    const int fd = ::open(QFile::encodeName(kat).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    FZajete.push_back(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const QRegularExpression pozostalosc(QStringLiteral("^\\.kopia_") + QRegularExpression::escape(P.Firma)
                                             + QStringLiteral("_[A-Za-z0-9]{6}$"));
        for (const QString& name : QDir(kat).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            if (pozostalosc.match(name).hasMatch())
                QDir(Join(kat, name)).removeRecursively();
    }
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
}

QString TArchiw::ArchiveExt() const
{
    return P.RodzajArchiwizacja == Global::raVhp ? QStringLiteral("vhp") : P.InnyPakerExt;
}

void TArchiw::Pakuj(const QString& fileList, const QString& staging)
{
    const QString base = Join(staging, P.Firma);
    const QString name = Join(FSourceDir, P.Firma + u'.' + ArchiveExt());
    if (P.RodzajArchiwizacja == Global::raVhp) {
        pakowacz.SetDontCareEmptyArch(true);
        pakowacz.SetRootDir(Root);
        // The run tells its outcome in one message, the packer's list within it.
        pakowacz.SetShowErrorsList(false);
        if (!pakowacz.PakExecuteEx(QStringLiteral("+y+w"), FTemp, fileList, base)) {
            UsunCzesciowe(staging);
            // The room the archive takes, not the backups it packs. Learning it codes the backups again, so only
            // where the folder's room may be why: less free than the backups and the packer's worst growth.
            const int64_t backups = RozmiarPlikow(FBackups);
            QStorageInfo storage(SourceDirKopia);
            storage.refresh();
            if (storage.isValid() && storage.bytesAvailable() >= 0
                && storage.bytesAvailable() < backups + backups / 8 + (int64_t(1) << 20))
                SprawdzMiejsce(SourceDirKopia, pakowacz.ArchiveSize());
            QStringList why = pakowacz.ErrorsList();
            why.replaceInStrings(QRegularExpression(QStringLiteral("^\\d{3} - ")), QString());
            why.prepend(QStringLiteral("Nie udało się spakować kopii ") + name);
            throw Exception(why.join(u'^').replace(staging, FSourceDir));
        }
    } else {
        TPakerManager manager;
        manager.SetRodzajArchiwizacja(Global::raInny);
        manager.SetInnyPakerExePath(P.InnyPakerExePath);
        manager.SetInnyPakerExt(P.InnyPakerExt);
        manager.SetInnyPakerParams(P.InnyPakerParams);
        QStringList report;
        manager.SetOutputList(&report);
        if (!manager.Pakuj(staging, FTemp, fileList, base)) {
            UsunCzesciowe(staging);
            SprawdzMiejsce(SourceDirKopia, RozmiarPlikow(FBackups));
            throw Exception(QStringLiteral("Nie udało się spakować kopii ") + name + u'^'
                            + report.filter(QRegularExpression(QStringLiteral("^(     Error Msg: |Nie znaleziono pliku)")))
                                  .replaceInStrings(QStringLiteral("     Error Msg: "), QString())
                                  .join(u'^')
                                  .replace(staging, FSourceDir)
                                  .simplified());
        }
    }
    // A packer may end well and still write nothing: a copy without its archive is no copy.
    const QString archive = PakVolumes::FindFileNoCase(base + u'.' + ArchiveExt());
    if (archive.isEmpty() || QFileInfo(archive).size() == 0)
        throw Exception(QStringLiteral("Program pakujący nie utworzył archiwum kopii danych ") + name);

    if (P.RodzajArchiwizacja == Global::raVhp) {
        int pieces = 0;
        for (const QString& file : FilesOf(staging, P.Firma))
            if (Suffix(file).startsWith(u'V', Qt::CaseInsensitive))
                ++pieces;
        FWlasArch.IloscDyskietek = uint8_t(std::min(pieces, 255));
    } else {
        FWlasArch.IloscDyskietek = 1;
    }
    FWlasArch.ArchiveExt = ArchiveExt();
    WlasKopii::Zapisz(base + QStringLiteral(".ini"), FWlasArch);
}

void TArchiw::KopiujDo(const QString& staging, const QString& target)
{
    const QString from = Join(staging, P.Firma);
    // The archive before its descriptor: a descriptor stands only beside a whole archive.
    QStringList pieces;
    for (int i = 1; i <= FWlasArch.IloscDyskietek; ++i)
        pieces << PieceName(from, i, FWlasArch.ArchiveExt);
    pieces.removeDuplicates();
    pieces << PieceName(from, 0, FWlasArch.ArchiveExt);
    QStringList sources;
    for (const QString& piece : std::as_const(pieces))
        sources << PakVolumes::FindFileNoCase(piece);
    SprawdzMiejsce(QFileInfo(target).path(), RozmiarPlikow(sources));
    for (const QString& piece : std::as_const(pieces)) {
        const QString source = PakVolumes::FindFileNoCase(piece);
        if (source.isEmpty())
            throw Exception(QStringLiteral("Brak części kopii ") + piece);
        const QString dest = Join(target, QFileInfo(source).fileName());
        QString failure;
        bool copied = false;
        for (int attempt = 0; attempt < CopyAttempts && !copied; ++attempt) {
            QFile::remove(dest);
            QFile file(source);
            try {
                if (const int error = TWholeFile::OpenToRead(file); error != 0)
                    throw EInOutError(QStringLiteral("Nie można odczytać pliku \"%1\": %2.")
                                          .arg(source, TWholeFile::ErrorText(error, TWholeFile::TUse::Read)));
                TWholeFile copy(dest, TWholeFile::TAccess::Usual);
                copy.WriteFrom(file);
                copy.Commit();
                copied = QFileInfo(dest).size() == QFileInfo(source).size();
                failure = QStringLiteral("rozmiar kopii jest różny od rozmiaru pliku");
            } catch (const EInOutError& e) {
                failure = e.Message();
            }
        }
        if (!copied) {
            QFile::remove(dest);
            SprawdzMiejsce(QFileInfo(target).path(), QFileInfo(source).size());
            throw Exception(QStringLiteral("Nie można skopiować pliku kopii ") + QFileInfo(source).fileName()
                            + QStringLiteral(" (") + failure + u')');
        }
    }
}

bool TArchiw::CzescKopii(const QString& name, const TWlasKopii& stara) const
{
    if (!name.startsWith(P.Firma + u'.', Qt::CaseInsensitive))
        return false;
    const QString ext = Suffix(name).toUpper();
    static const QRegularExpression volume(QStringLiteral("^V\\d\\d$"));
    return ext == QStringLiteral("INI") || ext == QStringLiteral("VHP") || volume.match(ext).hasMatch()
           || ext == ArchiveExt().toUpper() || ext == stara.ArchiveExt.toUpper();
}

void TArchiw::Umiesc(const QString& kat, const QString& staging, const QDate& today)
{
    // The copies move only within the copy folder; what they replace, the oldest copy among it, goes aside and is
    // deleted only when the new copy stands in its place. A failure moves everything back.
    QTemporaryDir old(Join(kat, QStringLiteral(".stara_") + P.Firma + QStringLiteral("_XXXXXX")));
    const int oldError = errno;
    if (!old.isValid())
        throw Exception(QStringLiteral("Nie można utworzyć katalogu tymczasowego w ") + kat + QStringLiteral(" (")
                        + TWholeFile::ErrorText(oldError) + u')');
    TPrzesunieciaKopii ruchy(old.path());
    const QString target = Join(kat, PodKatalog);
    try {
        if (P.ArchiwIloscKopii != 0)
            RotujKatalog(kat, today, ruchy);
        ruchy.Katalog(target);
        const TWlasKopii stara = WlasKopii::Czytaj(Join(target, P.Firma + QStringLiteral(".ini")));
        for (const QString& name : QDir(target).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (CzescKopii(name, stara))
                ruchy.Przenies(Join(target, name), Join(old.path(), name));
        QStringList pieces = FilesOf(staging, P.Firma);
        const QString descriptor = P.Firma + QStringLiteral(".ini");
        pieces.removeAll(descriptor);
        pieces << descriptor;
        for (const QString& name : std::as_const(pieces))
            ruchy.Przenies(Join(staging, name), Join(target, name));
    } catch (const std::exception& e) {
        if (ruchy.Cofnij())
            throw;
        // What could not be moved back is kept, not deleted with the temporary folder.
        old.setAutoRemove(false);
        throw Exception(ExceptionMessage(e) + QStringLiteral("^Nie wszystkie pliki kopii wróciły na miejsce; pozostałe są w ")
                        + old.path());
    }
}

bool TArchiw::Wykonaj()
{
    Global::TKlepsydraScope klepsydra;
    TLokalizacjaBazyFile location(LocationFile);
    location.Load();
    Root = P.KatalogBazy.isEmpty() ? Join(Tpaker::ProgramDir(), QStringLiteral("BAZA")) : P.KatalogBazy;
    const QString ext = location.DatabaseFileExt();
    QString plikSystemu;
    QString plikFirmy;
    try {
        plikSystemu = ZnajdzBaze(location, Root, QStringLiteral("SYSTEMVH"), ext);
        if (!plikSystemu.isEmpty())
            plikFirmy = ZnajdzBaze(location, Root, P.Firma, ext);
    } catch (const std::exception& e) {
        InfOk(QStringLiteral("Kopia danych nie została wykonana. Poprzednie kopie pozostały bez zmian.^")
              + VhBackupServices::Przyczyna(e, location.DatabaseDir()) + QStringLiteral("Błąd serwera bazy danych: ")
              + ExceptionMessage(e));
        return false;
    }
    if (plikSystemu.isEmpty()) {
        InfOk(QStringLiteral("We wskazanym katalogu nie ma bazy systemowej."));
        return false;
    }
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

    // The backups hold the whole company: they are made in the user's own folder, for the user alone, and go
    // once the copy is made or has failed.
    FTemp = TempDir.isEmpty() ? Join(KatalogUzytkownika::Wlasny(RadaKatalogu), QStringLiteral("KOPIABAZY")) : TempDir;
    KatalogUzytkownika::Przygotuj(FTemp, QStringLiteral("Katalog roboczy kopii danych"), RadaKatalogu);
    const TZajeteKatalogi zajete(*this);
    // Two copies of one user at once take turns: each clears the work folder for itself.
    const int roboczy = ::open(QFile::encodeName(FTemp).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (roboczy >= 0) {
        FZajete.push_back(roboczy);
        while (::flock(roboczy, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    for (const QString& name : QDir(FTemp).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(Join(FTemp, name));
    FBackups.clear();
    const TFinally usunKopie([this] {
        for (const QString& plik : std::as_const(FBackups))
            QFile::remove(plik);
        FBackups.clear();
    });

    try {
        TvhBackup proba(LocationFile);
        proba.SetNazwaBazy(bazaSystemu);
        proba.SetKatalogArch(FTemp);
        proba.SprawdzKatalogArch();
    } catch (const std::exception& e) {
        InfOk(QStringLiteral("Kopia danych nie została wykonana. Poprzednie kopie pozostały bez zmian.^") + ExceptionMessage(e));
        return false;
    }
    FBazaKat = location.DatabaseDir();
    if (P.ArchiwizujSystem && !Kopia(bazaSystemu, QStringLiteral("Archiwizacja bazy systemowej")))
        return false;
    if (!Kopia(bazaFirmy, QStringLiteral("Archiwizacja bazy firmy: ") + P.Firma))
        return false;

    ZajmijKatalog(SourceDirKopia);
    // The new copy is made whole beside the copies first; the copies rotate and it takes its place only then,
    // so that a copy that fails leaves the earlier ones as they were.
    QTemporaryDir staging(Join(SourceDirKopia, QStringLiteral(".kopia_") + P.Firma + QStringLiteral("_XXXXXX")));
    const int stagingError = errno;
    if (!staging.isValid())
        throw Exception(QStringLiteral("Nie można utworzyć katalogu tymczasowego kopii w ") + SourceDirKopia
                        + QStringLiteral(" (") + TWholeFile::ErrorText(stagingError) + u')');
    Pakuj((P.ArchiwizujSystem ? bazaSystemu + QStringLiteral(".gbk;") : QString()) + bazaFirmy + QStringLiteral(".gbk"),
          staging.path());

    struct TDalszaKopia {
        QString Kat;
        std::unique_ptr<QTemporaryDir> Staging;
    };
    std::vector<TDalszaKopia> dalsze;
    QStringList nieudane;
    const auto nieudana = [&nieudane](const QString& kat, const std::exception& e) {
        nieudane << QStringLiteral("Kopii danych nie zapisano w katalogu ") + kat + QStringLiteral(": ") + ExceptionMessage(e);
    };
    for (const QString& kat : P.ArchiwKat) {
        if (kat.isEmpty() || kat == SourceDirKopia)
            continue;
        try {
            if (!MakeFolder(Join(kat, PodKatalog)))
                throw Exception(QStringLiteral("Nie można utworzyć katalogu: ") + Join(kat, PodKatalog));
            ZajmijKatalog(kat);
            auto dir = std::make_unique<QTemporaryDir>(Join(kat, QStringLiteral(".kopia_") + P.Firma + QStringLiteral("_XXXXXX")));
            const int dirError = errno;
            if (!dir->isValid())
                throw Exception(QStringLiteral("Nie można utworzyć katalogu tymczasowego w ") + kat + QStringLiteral(" (")
                                + TWholeFile::ErrorText(dirError) + u')');
            KopiujDo(staging.path(), dir->path());
            dalsze.push_back({kat, std::move(dir)});
        } catch (const std::exception& e) {
            nieudana(kat, e);
        }
    }
    bool made = true;
    try {
        Umiesc(SourceDirKopia, staging.path(), now.date());
    } catch (const std::exception& e) {
        nieudana(SourceDirKopia, e);
        made = false;
    }
    for (const TDalszaKopia& dalsza : dalsze) {
        try {
            Umiesc(dalsza.Kat, dalsza.Staging->path(), now.date());
        } catch (const std::exception& e) {
            nieudana(dalsza.Kat, e);
        }
    }
    if (!nieudane.isEmpty())
        InfOk(nieudane.join(u'^') + QStringLiteral("^Kopie zapisane wcześniej w tych katalogach pozostały bez zmian."));
    return made;
}

bool WykonajArchiwizacje(TArchiw& archiw) { return archiw.Wykonaj(); }

bool Archiwizuj(TArchiw& archiw)
{
    if (!archiw.Archiwizowac())
        return false;
    try {
        return WykonajArchiwizacje(archiw);
    } catch (const std::exception& e) {
        BladOk(QStringLiteral("Nie udało się wykonać kopii danych.^") + ExceptionMessage(e)
                   + QStringLiteral("^Poprzednie kopie pozostały bez zmian."),
               100);
        return false;
    }
}

void Archiwizuj(const TArchiwParams& params)
{
    TArchiw archiw(params);
    Archiwizuj(archiw);
}

void ArchiwizacjaPusta() {}
