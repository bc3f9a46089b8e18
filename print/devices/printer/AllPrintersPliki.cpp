/*
 * Names the files a printout produces, records them once written, and then announces or mails
 * them. A GetNazwa method settles the folder through KatalogWynikow, builds a name in NazwaBazowa
 * and normally has WolnaNazwa look for a free one. Finished files reach ZapiszPowstalyPlik, which
 * sorts them into the mail list, the quiet list or the text shown by KomunikatPowstalePliki. Mail
 * packets nest, so WlaczPaczkeEmail and WyslijPaczkeEmail must be paired, and the outermost close
 * sends the collected list.
 */
#include "print/devices/printer/AllPrinters.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "platform/rtl/Finally.h"
#include "platform/writers/DbfWriter.h"
#include "print/devices/printer/WyjsciaDrukarki.h"
#include "print/engine/KatalogWydrukow.h"

#include <QFile>
#include <QPainter>

namespace {

// How many numbered names a free name may try.
constexpr int IleNazw = 25;

// The process-wide counter of base names.
int& LicznikPlikow()
{
    // A local static, so printer objects share one sequence that starts at 1 and lasts as long as
    // the process.
    static int licznik = 1;
    return licznik;
}

} // namespace

// Reads the counter without advancing it, so the result is the suffix the next NazwaBazowa call
// will use. With FNrWydruku 2 in a packet and the counter at 7 it is "_2_7".
QString TAllPrinter::GetNrWydr() const
{
    if (NazwaPlikuJestUnikalna)
        return QString();
    QString nr;
    if (WieleWydrukowEmail())
        nr = u'_' + QString::number(FNrWydruku);
    return nr + u'_' + QString::number(LicznikPlikow());
}

// Each call without NazwaPlikuJestUnikalna uses up a counter number, so call it once per file. The
// onNazwaPliku handler may replace the default "Wydruk" before the numbers are added.
QString TAllPrinter::NazwaBazowa()
{
    QString nazwa = QStringLiteral("Wydruk");
    if (onNazwaPliku)
        onNazwaPliku(nazwa);
    if (NazwaPlikuJestUnikalna)
        return nazwa;
    if (WieleWydrukowEmail())
        nazwa += u'_' + QString::number(FNrWydruku);
    nazwa += u'_' + QString::number(LicznikPlikow()++);
    return nazwa;
}

// With temp the default folder is stored in KatalogPlikow, so later calls without temp get it too.
// Without temp an empty folder stays empty and nothing is prepared.
QString TAllPrinter::KatalogWynikow(bool temp)
{
    // The temporary folder is every user's: the printouts' own folder in it stands for it.
    if (KatalogPlikow.isEmpty() && temp)
        KatalogPlikow = KatalogWydrukow::Domyslny();
    if (!KatalogPlikow.isEmpty())
        KatalogWydrukow::Przygotuj(KatalogPlikow);
    return KatalogPlikow;
}

// Searches in KatalogPlikow, so KatalogWynikow has to run first. When no name is free, a page
// image yields an empty string and the printout goes on, while other files end in Abort().
QString TAllPrinter::WolnaNazwa(const QString& nazwa, bool gif)
{
    const QString katalog = KatalogPlikow;
    QString wynik;
    QString opis;
    if (KatalogWydrukow::WolnaNazwa(katalog, nazwa, IleNazw, wynik, opis))
        return wynik;
    // The page is left out: the last name tried is no file of this printout.
    if (gif) {
        BladOk(QStringLiteral("Nie można było utworzyć nowego pliku: ^") + opis + u'^'
                   + QStringLiteral("Podczas wysyłania emaila załączony może być poprzednia wersja."),
               100);
        return QString();
    }
    BladOk(QStringLiteral("Nie można utworzyć pliku: ^") + opis, 100);
    ::Abort();
}

QString TAllPrinter::GetNazwaTXT()
{
    KatalogWynikow(false);
    const QString nazwa = NazwaBazowa() + QStringLiteral(".txt");
    // Appending needs the existing file, so the search for a free name is skipped. The name stays
    // the same between printouts only if NazwaPlikuJestUnikalna keeps the counter out of it.
    if (DopiszDoIstniejacegoPliku)
        return Global::JoinPath(KatalogPlikow, nazwa);
    return WolnaNazwa(nazwa, false);
}

QString TAllPrinter::GetNazwaArkusz()
{
    KatalogWynikow(false);
    const QString rozszerzenie = RozszerzenieArkusza == 0 ? QStringLiteral("csv") : RozszerzenieArkusza == 2 ? QStringLiteral("ark") : QStringLiteral("txt");
    return WolnaNazwa(NazwaBazowa() + u'.' + rozszerzenie, false);
}

QString TAllPrinter::GetNazwaDBF()
{
    KatalogWynikow(false);
    return WolnaNazwa(NazwaBazowa() + QStringLiteral(".dbf"), false);
}

QString TAllPrinter::GetNazwaPDF()
{
    KatalogWynikow(true);
    return WolnaNazwa(NazwaBazowa() + QStringLiteral(".pdf"), false);
}

QString TAllPrinter::GetNazwaRTF()
{
    KatalogWynikow(true);
    return WolnaNazwa(NazwaBazowa() + QStringLiteral(".rtf"), false);
}

QString TAllPrinter::GetGifName(int aPageNumber)
{
    KatalogWynikow(false);
    return WolnaNazwa(NazwaBazowa() + QStringLiteral("_Str") + QString::number(aPageNumber) + QStringLiteral(".GIF"), true);
}

// The order of the tests decides: mail mode takes even DBF files, which are otherwise not
// recorded, and the quiet list comes before the announced text.
void TAllPrinter::ZapiszPowstalyPlik(const QString& nazwa, bool gif, bool dbf)
{
    if (FTerazWydrukDoEmail) {
        ListMailFile().append(nazwa);
        return;
    }
    if (dbf)
        return;
    if (FNiePokazujInfo) {
        FPrintListFile.append(nazwa);
        return;
    }
    // Page images gather as "a;b", while a file of another kind replaces the whole text.
    // KomunikatPowstalePliki splits it at the semicolons.
    if (gif && !FUtworzonePliki.isEmpty())
        FUtworzonePliki += u';' + nazwa;
    else
        FUtworzonePliki = nazwa;
}

void TAllPrinter::KomunikatPowstalePliki()
{
    if (FNiePokazujInfo || FTerazWydrukDoEmail || FUtworzonePliki.isEmpty())
        return;
    Inf(QStringLiteral("Utworzono pliki:^") + FUtworzonePliki.split(u';').join(u'^'), 100);
}

// The quiet list is cleared on switching in either direction, so read it before turning the mode
// off.
void TAllPrinter::SetNiePokazujInfoPowstalePliki(bool value)
{
    FNiePokazujInfo = value;
    FPrintListFile.clear();
}

void TAllPrinter::SetTerazWydrukDoEmail(bool value)
{
    // While WieleWydrukowEmail() holds, the list is kept, so that files of earlier printouts in
    // the packet stay attached.
    if (value && !WieleWydrukowEmail())
        ListMailFile().clear();
    FTerazWydrukDoEmail = value;
}

void TAllPrinter::Dbf_StworzPlik() { Wyjscie().NowaTabela(); }

void TAllPrinter::Dbf_AddKolumne(const QString& Nazwa, char Typ, int Size, int Dziesietne)
{
    if (TDbfWriter* dbf = Wyjscie().Tabela())
        dbf->DodajPole({Nazwa, Typ, Size, Dziesietne});
}

bool TAllPrinter::JestBDECreateTable() { return Wyjscie().UtworzTabele(); }

void TAllPrinter::DBF_DodajRekord(const QString& tekst)
{
    // Field values arrive in one string separated by the character with code 0, in the order of
    // the columns.
    if (TDbfWriter* dbf = Wyjscie().Tabela())
        dbf->DodajRekord(tekst.split(QChar(0)));
}

void TAllPrinter::WlaczPaczkeEmail()
{
    if (FZapiszPlikBezWysylania)
        return;
    // Numbering and mail mode start with the outermost packet; a nested one just raises the depth.
    if (FGlebokoscPaczki == 0) {
        FNrWydruku = 0;
        SetTerazWydrukDoEmail(true);
    }
    ++FGlebokoscPaczki;
    if (OnSprPrawDoMail) {
        bool wolno = true;
        OnSprPrawDoMail(nullptr, wolno);
        if (!wolno) {
            // A refused packet must not stay open: the next printouts would never be sent or announced.
            if (--FGlebokoscPaczki == 0)
                FTerazWydrukDoEmail = false;
            ::Abort();
        }
    }
}

bool TAllPrinter::WyslijPaczkeEmail()
{
    if (FZapiszPlikBezWysylania)
        return false;
    const int bylo = FGlebokoscPaczki;
    // A surplus close leaves the depth at 0 instead of going negative. Going from 2 to 1 returns
    // false, and only the step from 1 to 0 sends.
    FGlebokoscPaczki = std::max(0, FGlebokoscPaczki - 1);
    if (bylo != 1)
        return false;
    FTerazWydrukDoEmail = false;
    return WyslijPaczke(QString(), QString(), true);
}

bool TAllPrinter::WyslijMailem(const QString& aAdres, const QString& aNazwa, bool aShowWindow)
{
    // Inside a packet the files wait for WyslijPaczkeEmail, so false here does not mean that
    // sending failed.
    if (WieleWydrukowEmail() && !FZapiszPlikBezWysylania)
        return false;
    return WyslijPaczke(aAdres, aNazwa, aShowWindow);
}

// Returns false with the list untouched when there is nothing to send or a required address is
// missing. True means the mail was passed on or saving without sending is set, not that it was
// delivered.
bool TAllPrinter::WyslijPaczke(const QString& aAdres, const QString& aNazwa, bool aShowWindow)
{
    QStringList& lista = ListMailFile();
    if (lista.isEmpty())
        return false;
    QString adres = aAdres;
    QString nazwa = aNazwa;
    QString temat;
    if (onEmail)
        onEmail(adres, nazwa, temat);
    if (adres.isEmpty() && !WyslacPomimoBrakuAdresu && !FZapiszPlikBezWysylania)
        return false;
    TMailWydrukow mail;
    // Blank parts are dropped, so "one; ;two" gives two recipients.
    for (const QString& czesc : adres.split(u';'))
        if (!czesc.trimmed().isEmpty())
            mail.Adresaci << czesc.trimmed();
    mail.Nazwa = nazwa;
    mail.Temat = temat;
    mail.Zalaczniki = lista;
    mail.PokazOkno = aShowWindow;
    // The files were made for this mail alone: the mail server's attempt removes them however it ends.
    mail.UsunZalaczniki = true;
    // The mail already holds its own copy of the names. Clearing before the hook runs keeps these
    // files out of the next mail even if the hook throws.
    lista.clear();
    const TFinally usun([this, &mail] {
        if (UsunZalacznikiZDysku)
            for (const QString& plik : mail.Zalaczniki)
                QFile::remove(plik);
    });
    if (!FZapiszPlikBezWysylania)
        WyslijMailWydrukowHook(mail);
    return true;
}

int TAllPrinter::PodpisPDFSzerokosc() const { return Zaokraglij(TPrintLength(FPodpisSzer) * Papier.pktNaMmSzer); }

int TAllPrinter::PodpisPDFWysokosc() const { return Zaokraglij(TPrintLength(FPodpisWys) * Papier.pktNaMmWys); }

int TAllPrinter::PodpisPDFMarginesBoczny() const { return Zaokraglij(TPrintLength(FPodpisMargBoczny) * Papier.pktNaMmSzer); }

// Measures from the bottom of the page up to the lower edge of the signature. With a page of 842
// points, 2.835 points per mm, a margin of 10 mm and a height of 20 mm: 842 - 28.35 - 57 gives
// 757.
int TAllPrinter::PodpisPDFMarginesGorny() const
{
    return Zaokraglij(TPrintLength(Papier.WysokoscPKT) - TPrintLength(FPodpisMargGorny) * Papier.pktNaMmWys
                      - TPrintLength(PodpisPDFWysokosc()));
}
