#pragma once

#include "archive/paker/Paker.h"
#include "foundation/toolbox/GlobalEnums.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// The descriptor of one data copy ("[Kopia]" in C.ini beside the archive).
struct TWlasKopii {
    uint8_t IloscDyskietek = 0;
    QString NazwaSkr;
    QString Podkatalog;
    int32_t Id = 0;
    // Days since 30 December 1899 of Czas.
    int32_t DataArch = 0;
    QDateTime Czas;
    QString ProgramName;
    QString Wersja;
    QString ArchiveExt = QStringLiteral("vhp");
};

namespace WlasKopii {
// A missing or unreadable descriptor reads as zeros and empty texts with the extension "vhp".
TWlasKopii Czytaj(const QString& path);
// Plain lines in the ANSI code page, in the order of the keys.
void Zapisz(const QString& path, const TWlasKopii& wlas);
// "yyyy-mm-dd, h:nn"; a text that does not parse gives an invalid time.
QString CzasTekst(const QDateTime& czas);
QDateTime CzasZTekstu(const QString& text);
int32_t DzienOd1899(const QDate& date);
} // namespace WlasKopii

// What the configuration says about data copies, read by the caller.
struct TArchiwParams {
    QString Firma;
    bool Archiwizowac = false;
    bool Archiwizowac_A = false;
    QString ArchiwKat[5];
    int32_t ArchiwCzestotliwosc = 0;
    int32_t ArchiwIloscKopii = 0;
    // The folder of the databases; empty: "BAZA" in the program's folder.
    QString KatalogBazy;
    Global::TRodzajArchiwizacja RodzajArchiwizacja = Global::raVhp;
    QString InnyPakerExePath;
    QString InnyPakerExt;
    QString InnyPakerParams;
    // Whether the copy holds the system database, with every user's record: only an administrator's may.
    bool ArchiwizujSystem = true;
};

// The moves of files and the folders made while one copy folder takes a new copy, undone in reverse order
// when a later step fails. A file in the way goes aside into a folder instead of being deleted.
class TPrzesunieciaKopii {
public:
    explicit TPrzesunieciaKopii(const QString& aside) : FAside(aside) {}
    // Makes the folder with its missing parents, remembering those it made.
    void Katalog(const QString& path);
    // Moves from to to; a file at to goes aside first. Raises when a move fails.
    void Przenies(const QString& from, const QString& to);
    // Undoes every move and removes the folders made; whether all was undone.
    bool Cofnij();

private:
    QString FAside;
    int FOdlozone = 0;
    QList<QPair<QString, QString>> FRuchy;
    QStringList FKatalogi;
};

// One data-copy run: backs up the system and company databases, packs them into the company's archive in
// a copy folder (a dated folder or the rotation Arch01 ... ArchNN), describes it and repeats it into the
// other copy folders.
class TArchiw {
public:
    explicit TArchiw(const TArchiwParams& params);

    // Where the location settings are read (empty: the default file), the work folder of the backups
    // (empty: KOPIABAZY in the user's own folder; the database server writes into it) and the clock.
    QString LocationFile;
    QString TempDir;
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // Whether the copy was made: a run ended by a missing database, a failed or stopped backup or the interval makes
    // none.
    bool Wykonaj();
    bool Archiwizowac() const { return P.Archiwizowac; }

    // The copy folder and sub-folder the run used.
    const QString& SourceDir() const { return FSourceDir; }
    const TWlasKopii& WlasArch() const { return FWlasArch; }

    // The name of piece i of the copy at base (piece 0 the descriptor, 1 the archive, 2... its volumes).
    static QString PieceName(const QString& base, int i, const QString& archiveExt);
    static int32_t CopiesKept(int32_t archiwIloscKopii);
    static int32_t MinimumDays(int32_t archiwCzestotliwosc);

private:
    bool ZnajdzKatalog();
    bool ZaWczesnie(const QDate& today);
    // Moves the copies of one copy folder down one numbered folder; a numbered folder that is a link refuses.
    void RotujKatalog(const QString& kat, const QDate& today, TPrzesunieciaKopii& ruchy);
    bool Kopia(const QString& nazwaBazy, const QString& naglowek);
    // Removes what copies that ended without finishing left in the copy folder, unless a copy is running
    // there, and holds the folder as one copy running there until the run ends.
    void ZajmijKatalog(const QString& kat);
    // A copy folder without room for the copy of the given size raises saying so.
    void SprawdzMiejsce(const QString& kat, int64_t need) const;
    QString ArchiveExt() const;
    // Packs the backups into the new copy in the staging folder and describes it there; a copy without its
    // archive raises.
    void Pakuj(const QString& fileList, const QString& staging);
    // Copies the new copy's archive, then its descriptor, into another staging folder.
    void KopiujDo(const QString& staging, const QString& target);
    // Rotates the copy folder and puts the complete copy of the staging folder in place of the old one;
    // a failure leaves the old copy where it was.
    void Umiesc(const QString& kat, const QString& staging, const QDate& today);
    // Whether a file of the copy folder belongs to a copy (the descriptor, an archive or its volumes).
    bool CzescKopii(const QString& name, const TWlasKopii& stara) const;

    TArchiwParams P;
    Tpaker pakowacz;
    int32_t IleKopiiPrzechowywac = 0;
    QString PodKatalog;
    QString Root;
    QString FSourceDir;
    QString SourceDirKopia;
    TWlasKopii wlasKopii;
    TWlasKopii FWlasArch;
    QString FTemp;
    // The database folder of the location, for the cause of a server's failure.
    QString FBazaKat;
    QStringList FBackups;
    // The folders held while the run lasts (open descriptors with their locks).
    std::vector<int> FZajete;
    friend class TZajeteKatalogi;
};

// The progress task "Kopiowanie" of one database's backup under its heading, painted as it opens, with its "Przerwij":
// runs AKopia within the window and returns when it has ended, raising its error; the progress manager tells whether
// the user stopped it (Przerwano) until its EndStepIt ends the task.
void OtworzPostepKopii(const QString& ANaglowek, const std::function<void()>& AKopia);

// The data copy when the ERP closes: runs when Archiwizowac is set; any failure shows the error
// "Nie udało się wykonać kopii danych." with its cause.
void Archiwizuj(const TArchiwParams& params);
// The same for a run whose location file, temporary folder or clock are set; whether the copy was made.
bool Archiwizuj(TArchiw& archiw);
bool WykonajArchiwizacje(TArchiw& archiw);
// Kept for the callers of the empty variant: does nothing.
void ArchiwizacjaPusta();
