/*
 * Works a fiscal printer through a separate driver program that is started anew for each
 * operation. Uruchom passes the settings and a function number as arguments, waits for the program
 * to end and then reads its error file; answers to queries come back in a result file. A receipt
 * is first written whole to a data file, and only then is the program run to print it. File names
 * carry the workstation number, so it is checked before files are touched. BladTrans is how a
 * failure travels from these steps to the methods above them.
 */
#include "fiscal/drivers/PorgZew.h"

#include "fiscal/drivers/RaportDrukFisk.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using namespace DrukFisk;

constexpr char TAB = '\t';
const QByteArray CRLF = "\r\n";

struct TProgramSterownika {
    const char16_t* plik;
    char litera;
    uint8_t tryb;
};

// Indexed by the printer kind, so the entries must follow the order of the enum. The letter goes
// into the pl= argument and the last number is the mode for Polish letters.
constexpr TProgramSterownika Programy[] = {{u"sPOSNET", 'M', 1}, {u"sELZAB", 'L', 2}, {u"sSPARK", 'B', 0}};

const TProgramSterownika& Program(TRodzSterowDrukFisk rodzaj)
{
    // A kind beyond rsdfSpark falls back to the rsdfPosnet entry instead of reading past the
    // table.
    return Programy[rodzaj <= rsdfSpark ? rodzaj : rsdfPosnet];
}

// The lines of a file as 8-bit texts; CR LF, LF and CR end a line and a last break adds no line.
bool CzytajLiniePliku(const QString& plik, QList<QByteArray>& linie)
{
    QFile file(plik);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dane = file.readAll();
    linie.clear();
    QByteArray linia;
    for (qsizetype i = 0; i < dane.size(); ++i) {
        const char c = dane[i];
        if (c == '\r' || c == '\n') {
            linie << linia;
            linia.clear();
            // The LF of a pair is skipped, or each CR LF would add an empty line. A blank line is
            // still kept: "a", CR LF, CR LF, "b" gives "a", "" and "b".
            if (c == '\r' && i + 1 < dane.size() && dane[i + 1] == '\n')
                ++i;
        } else {
            linia += c;
        }
    }
    // Text after the last break still counts as a line.
    if (!linia.isEmpty())
        linie << linia;
    return true;
}

QByteArray DataProgramu(TDateTime data)
{
    // Each part has two digits: the year 2024 gives 24 and month 3 gives 03.
    return LiczbaZZerami(data.Year() % 100, 2) + '-' + LiczbaZZerami(data.Month(), 2) + '-'
           + LiczbaZZerami(data.Day(), 2);
}

// Two characters from the 1-based place as a number, 0 when they are none.
uint16_t Para(const QByteArray& linia, qsizetype od)
{
    return static_cast<uint16_t>(LiczbaZTekstu(linia.mid(od - 1, 2)));
}

} // namespace

TdfPorgZew::TdfPorgZew(TRodzSterowDrukFisk ARodzSterow, const QString& aKatalog)
    : ProgramSterownika(QString::fromUtf16(Program(ARodzSterow).plik)), Katalog(aKatalog), FRodzSterow(ARodzSterow)
{
    FTyp = drfProgZew;
    // The driver is made either way; every run then fails with its own error.
    if (!QFileInfo::exists(SciezkaProgramu()))
        BladOk(QStringLiteral("Brak pliku sterownika"), 100);
}

uint8_t TdfPorgZew::TrybLiter() const
{
    return Program(FRodzSterow).tryb;
}

QString TdfPorgZew::SciezkaProgramu() const
{
    return QDir(Katalog).filePath(ProgramSterownika);
}

QString TdfPorgZew::Plik(const char* wzor) const
{
    // Workstation 12 turns the pattern df_dan%1.txt into df_dan12.txt in the driver's folder.
    return QDir(Katalog).filePath(QString::fromLatin1(wzor).arg(Global::convertToString(KonfFisk.NrStanow)));
}

QString TdfPorgZew::PlikDanych() const
{
    return Plik("df_dan%1.txt");
}

QString TdfPorgZew::PlikWyniku() const
{
    return Plik("df_wyn%1.txt");
}

QString TdfPorgZew::PlikBledu() const
{
    return Plik("df_err%1.txt");
}

QByteArray TdfPorgZew::ZamienStandardLiter(const QByteArray& we, uint8_t)
{
    return TdrukFisk::ZamienStandardLiter(we, TrybLiter());
}

QByteArray TdfPorgZew::ParametryProgramu(int32_t nf, const QByteArray& extra) const
{
    QByteArray parametry = "ci=" + QByteArray::number(KonfFisk.NrPrzerwania) + ';' + "ca=" + KonfFisk.AdresPortu + ';'
                           + "pl=" + Program(FRodzSterow).litera + ';' + "nf=" + QByteArray::number(nf) + ';';
    // The rp= argument is given only to the rsdfPosnet program.
    if (FRodzSterow == rsdfPosnet)
        parametry += "rp=" + QByteArray::number(KonfFisk.RodzProtok) + ';';
    parametry += "ns=" + KonfFisk.NrStanow + ';';
    if (!extra.isEmpty())
        parametry += ' ' + extra;
    // The separators become spaces, at which Uruchom cuts the text into arguments. A space or
    // semicolon inside a value would cut it too.
    return parametry.replace(';', ' ');
}

void TdfPorgZew::ZglosBlad(int32_t n, const QString& szczegol)
{
    const QStringList Teksty = {
        QString(),
        QStringLiteral("DATA dokumentu różna od DATY w drukarce."),
        QStringLiteral("Nie można otworzyć pliku błędu \"%1\"").arg(PlikBledu()),
        QStringLiteral("Brak zadanego katalogu"),
        QStringLiteral("Błąd wywołania programu "),
        QStringLiteral("Nie moźna założyć pliku danych \"%1\"").arg(PlikDanych()),
        QString(),
    };
    // The number and the flag are set before the message, and callers rely on the flag:
    // WysylajDoDrukarkiFisk stops on it after a failed data file.
    NrBladTrans = n;
    BladTrans = true;
    QString tekst = QStringLiteral("Błąd : ") + QString::number(n) + QStringLiteral("\r\n")
                    + (n >= 0 && n < Teksty.size() ? Teksty[n] : QString());
    // The detail, such as the program's path or the system's error text, follows on a line of its
    // own.
    if (!szczegol.isEmpty())
        tekst += u'\r' + szczegol;
    BladOkAnsi(Global::convertToAnsiString(tekst), 100);
}

bool TdfPorgZew::StanowiskoPoprawne()
{
    const QString stanowisko = Global::convertToString(KonfFisk.NrStanow);
    // One character that is neither letter nor digit refuses the whole number: "12" passes, "1/2"
    // does not. An empty number passes and gives names such as df_dan.txt.
    for (const QChar ch : stanowisko) {
        if (!ch.isLetterOrNumber()) {
            BladTrans = true;
            BladOk(QStringLiteral("Numer stanowiska \"%1\" może zawierać tylko litery i cyfry, bo nazywa pliki "
                                  "sterownika drukarki fiskalnej.")
                       .arg(stanowisko),
                   100);
            return false;
        }
    }
    return true;
}

// The function numbers used here are 1 and 2 for a receipt, 3 to set the clock, 4 to read it, 5
// for status, 6 for the daily report, 7 for the periodic one and 8 for the drawer. Each false
// result leaves BladTrans set.
bool TdfPorgZew::Uruchom(int32_t nf, const QByteArray& extra)
{
    if (!StanowiskoPoprawne())
        return false;
    const QStringList argumenty =
        Global::convertToString(ParametryProgramu(nf, extra)).split(u' ', Qt::SkipEmptyParts);
    const QString program = SciezkaProgramu();
    // Files of an earlier run must not pass for this run's answer.
    QFile::remove(PlikBledu());
    QFile::remove(PlikWyniku());
    if (!UruchomIPoczekaj(program, 0, argumenty, Czekaj, KonfFisk.LimitCzasuProgramu * 1000)) {
        ZglosBlad(4, program);
        return false;
    }
    QList<QByteArray> linie;
    // The error file has to exist even after a good run; when it cannot be opened, the run counts
    // as failed.
    if (!CzytajLiniePliku(PlikBledu(), linie)) {
        ZglosBlad(6);
        return false;
    }
    // An empty file or an empty first line means success. Text in the first line is the program's
    // own error, and the file is shown to the operator.
    if (!linie.isEmpty() && !linie.first().isEmpty()) {
        BladTrans = true;
        PokazPlik(PlikBledu());
        return false;
    }
    return true;
}

void TdfPorgZew::PokazPlik(const QString& plik)
{
    QList<QByteArray> linie;
    CzytajLiniePliku(plik, linie);
    // A missing or empty file shows nothing and raises nothing.
    if (linie.isEmpty())
        return;
    if (!PokazRaportDrukFisk)
        throw Exception(QStringLiteral("Przeglądarka raportu drukarki fiskalnej nie jest dostępna w tym programie."));
    // The mode is global and must be set before the lines are converted, so that they are read
    // with this printer's letters.
    Global::FiscalCodePageMode = TrybLiter();
    QStringList tekst;
    for (const QByteArray& linia : linie)
        tekst << Global::ConvertPolishCharsByMode(Global::convertToString(linia));
    PokazRaportDrukFisk(QStringLiteral("Informacje z sterownika drukarki"), tekst);
}

void TdfPorgZew::InicjujDrukarke()
{
    // There is no link to open: the flag only lets the operations go on, and a fault shows up when
    // the program is run.
    DrukarkaZainicjowana = true;
}

void TdfPorgZew::PobierzDateCzas(bool, int32_t)
{
    DataCzasDrFisk = TDateTime();
    BladTrans = false;
    if (!DrukarkaZainicjowana || !Uruchom(4, QByteArray()))
        return;
    QList<QByteArray> linie;
    if (!CzytajLiniePliku(PlikWyniku(), linie)) {
        // No clock was read: nothing is shown, but the caller must not take 0 for the printer's date.
        BladTrans = true;
        return;
    }
    // A line that is missing comes back empty here, so a short file is not read past its end.
    const QByteArray data = linie.value(0);
    const QByteArray czas = linie.value(1);
    TDateTime wynik;
    // The parts start at places 1, 4 and 7: "24-03-15" gives 24, 3 and 15. The time is cut the
    // same way and added to the date.
    if (!data.isEmpty())
        wynik = KodujDate(Para(data, 1), Para(data, 4), Para(data, 7));
    if (!czas.isEmpty())
        wynik = TDateTime(wynik.Value() + KodujCzas(Para(czas, 1), Para(czas, 4), Para(czas, 7), 0).Value());
    DataCzasDrFisk = wynik;
}

void TdfPorgZew::CzytajCzasDrFisk(bool WylKom)
{
    BladTrans = false;
    InicjujDrukarke();
    if (DrukarkaZainicjowana)
        PobierzDateCzas(WylKom, 0);
}

bool TdfPorgZew::WyslijCzasDrFisk(TDateTime aCzas)
{
    BladTrans = false;
    InicjujDrukarke();
    int godzina = 0, minuta = 0, sekunda = 0, ms = 0;
    aCzas.DecodeTime(godzina, minuta, sekunda, ms);
    // Seconds are decoded but not sent; 9 hours 5 minutes goes as cz=09:05.
    return Uruchom(3, "da=" + DataProgramu(aCzas) + " cz=" + LiczbaZZerami(godzina, 2) + ':' + LiczbaZZerami(minuta, 2));
}

void TdfPorgZew::StatusDrFisk()
{
    BladTrans = false;
    InicjujDrukarke();
    if (Uruchom(5, QByteArray()))
        PokazPlik(PlikWyniku());
}

void TdfPorgZew::DobowyRaportFiskalny()
{
    BladTrans = false;
    InicjujDrukarke();
    Uruchom(6, QByteArray());
}

void TdfPorgZew::RaportOkresowy(TDateTime aOd, TDateTime aDo)
{
    BladTrans = false;
    InicjujDrukarke();
    Uruchom(7, "od=" + DataProgramu(aOd) + " do=" + DataProgramu(aDo));
}

void TdfPorgZew::OtwarcieSzuflady()
{
    BladTrans = false;
    InicjujDrukarke();
    Uruchom(8, QByteArray());
}

QByteArray TdfPorgZew::SkrotOperatora(const QByteArray& aNazwa)
{
    // Initial, full stop and the rest after the first space, cut to 10 bytes: "AB CDEF" gives
    // "A.CDEF", and "AB CDEFGHIJKLM" gives "A.CDEFGHIJ". A name without a space is only cut, and a
    // leading space is dropped.
    const qsizetype odstep = aNazwa.indexOf(' ');
    QByteArray skrot;
    if (odstep < 0)
        skrot = aNazwa;
    else if (odstep == 0)
        skrot = aNazwa.mid(1);
    else
        skrot = aNazwa.left(1) + '.' + aNazwa.mid(odstep + 1);
    return skrot.left(10);
}

QByteArray TdfPorgZew::DanePliku(TDokFisk& DokFisk)
{
    QByteArray dane = DokFisk.CiagDok + TAB + '0' + TAB + '0' + TAB + CurrencyToString(DokFisk.WartoscBrutto, '.', 2)
                      + TAB + SkrotOperatora(DokFisk.NazwaOperatora) + CRLF;
    int32_t lp = 0;
    for (int32_t i = 0; i < DokFisk.pozycje.Count(); ++i) {
        DokFisk.pozycje.NraktPoz = i;
        // Lines worth zero are left out before lp is raised, so the numbers have no gap: of three
        // lines with a zero second one, the others become 1 and 2.
        if (DokFisk.pozycje.AktPoz().WartoscBrutto == Currency())
            continue;
        const QByteArray nazwa = IndeksDrukarki(DokFisk);
        const Tpozycja& poz = DokFisk.pozycje.AktPoz();
        dane += QByteArray::number(++lp) + TAB + nazwa + TAB + CurrencyToString(poz.ilosc, '.', KonfFisk.PilGl) + TAB
                + poz.Jm.left(5) + TAB + poz.ZnakStawki + TAB + CurrencyToString(poz.CenaBrutto, '.', 2) + TAB
                + CurrencyToString(poz.WartoscBrutto, '.', 2) + CRLF;
    }
    return dane;
}

void TdfPorgZew::ZapiszPlikDanych(TDokFisk& DokFisk)
{
    if (!StanowiskoPoprawne())
        return;
    // The program reads the file whole: a full disk leaves the earlier one as it was, never a cut receipt.
    try {
        TWholeFile plik(PlikDanych(), TWholeFile::TAccess::Usual);
        plik.Write(DanePliku(DokFisk));
        plik.Commit();
    } catch (const EInOutError& e) {
        ZglosBlad(5, e.Message());
    }
}

void TdfPorgZew::WysylajDoDrukarkiFisk(TDokFisk& DokFisk)
{
    BladTrans = false;
    InicjujDrukarke();
    ZapiszPlikDanych(DokFisk);
    // When the data file was not written, the program is not run, as it could print an earlier
    // receipt; DokFiskalny keeps its value.
    if (BladTrans)
        return;
    // The program is told by os=T or os=N whether to open the drawer, so no separate run follows
    // for it.
    Uruchom(KonfFisk.AktUserWlamywacz ? 2 : 1,
            "da=" + DataProgramu(DokFisk.DataD) + " os=" + (KonfFisk.WysuwSzuflada ? 'T' : 'N'));
    // The result of Uruchom need not be kept, because its failures set BladTrans.
    DokFisk.DokFiskalny = BladTrans ? 2 : 1;
}

// Invoices send nothing, and the document's mark is not touched.
void TdfPorgZew::WysylajFvDoDrukarkiFisk(TDokFisk&)
{
}
