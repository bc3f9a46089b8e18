/*
 * Gives fiscal printer drivers their common ground: the serial port, text and number formatting,
 * date checks and messages to the user. Before a document is printed, GotowaDoDokumentu
 * initialises the printer, has its clock read and compares the dates. The printer's time is kept
 * in the global DataCzasDrFisk, and the outcome of a document in its DokFiskalny. UtworzPort must
 * run before the port is used. The free functions at the end build dates, pad fields and run an
 * outside program with an optional time limit.
 */
#include "fiscal/drivers/DrukFisk.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/SysUtils.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>

TDateTime DataCzasDrFisk;

Tpozycja& TlistaPozycji::Add()
{
    FItems.push_back(std::make_unique<Tpozycja>());
    return *FItems.back();
}

Tpozycja& TlistaPozycji::Items(int32_t index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("Indeks pozycji dokumentu fiskalnego poza zakresem (%1)").arg(index));
    return *FItems[static_cast<size_t>(index)];
}

TdrukFisk::TdrukFisk() : Czekaj(&Global::WaitMs)
{
}

TdrukFisk::~TdrukFisk() = default;

void TdrukFisk::UstawCzasDrFisk(TDateTime aCzas)
{
    // A zero time means there is nothing to set, so neither the printer nor the remembered time is
    // touched.
    if (aCzas.Value() == 0)
        return;
    if (WyslijCzasDrFisk(aCzas))
        DataCzasDrFisk = aCzas;
    // The read-back does not depend on the result of the send, so after a refused one it still
    // asks the printer for its time.
    if (FOdczytCzasuPoUstawieniu && DrukarkaZainicjowana)
        PobierzDateCzas(true, 0);
}

// Sends nothing and reports failure, so UstawCzasDrFisk leaves the remembered time as it was.
bool TdrukFisk::WyslijCzasDrFisk(TDateTime) { return false; }

bool TdrukFisk::OtworzPortDrukarki(TBaud aRate, TParity aParity, THwHand aHwHand, TSwHand aSwHand, int32_t LenIn,
                                   int32_t LenOut)
{
    // The steps run in this order and stop at the first failure: open, set the line parameters,
    // flush. The port object must already have been made by UtworzPort.
    return FRS232->OpenCom(KonfFisk.NrPortuDrukarki, "+k")
           && FRS232->SetCom(aRate, aParity, aHwHand, aSwHand, LenIn, LenOut, "+k") && FRS232->Flush("+k");
}

void TdrukFisk::UtworzPort()
{
    FRS232 = std::make_unique<TRS232>(rsrsNormal);
}

TRS232& TdrukFisk::Port() const
{
    if (!FRS232)
        throw Exception(QStringLiteral("Sterownik drukarki fiskalnej nie ma portu szeregowego."));
    return *FRS232;
}

QByteArray TdrukFisk::ZamienStandardLiter(const QByteArray& we, uint8_t jakiTypLiter)
{
    return Global::convertToAnsiString(Global::ConvertPolishChars(Global::convertToString(we), jakiTypLiter));
}

QByteArray TdrukFisk::ZamienStandardLiterDlaParametrow(const QByteArray& AValue)
{
    return ZamienStandardLiter(AValue, FStronaKodowaDlaParametrow);
}

// Besides building the padded line, this shortens the item's own NazwaM. The name ends at the
// first line break or semicolon: "Chleb\r\n500 g" becomes "Chleb".
QByteArray TdrukFisk::IndeksDrukarki(TDokFisk& DokFisk)
{
    Tpozycja& poz = DokFisk.pozycje.AktPoz();
    QByteArray nazwa = poz.NazwaM;
    nazwa.replace("\r\n", ";");
    const qsizetype srednik = nazwa.indexOf(';');
    if (srednik >= 0)
        nazwa.truncate(srednik);
    poz.NazwaM = nazwa;
    // Letters are converted before the cut, so the widths count bytes as the printer gets them.
    const auto czesc = [this](const QByteArray& text, int32_t width) {
        return DrukFisk::DopelnijObetnij(ZamienStandardLiter(text, KonfFisk.PolskieZnaki), width);
    };
    return czesc(poz.IndexMat, KonfFisk.ilZnIndeks) + czesc(poz.IdentyfMat, KonfFisk.ilZnIdentyf)
           + czesc(nazwa, KonfFisk.ilZnNazwa);
}

long double TdrukFisk::StringToFloat(const QByteArray& S)
{
    // The text is tried as it stands first. If that fails, the separator is swapped: where a comma
    // is expected, "12.50" is read as "12,50".
    QString text = QString::fromLatin1(S);
    long double value = 0;
    if (TryStrToFloat(text, value))
        return value;
    // The other separator, without touching the process's formats.
    if (!text.contains(u'.'))
        text.replace(u',', u'.');
    else
        text.replace(u'.', u',');
    if (TryStrToFloat(text, value))
        return value;
    throw EConvertError(QStringLiteral("\"%1\" nie jest poprawną liczbą").arg(QString::fromLatin1(S)));
}

// Printers and receipts round a half away from zero, as fixed notation does.
QByteArray TdrukFisk::CurrencyToString(Currency Value, char DecSep, int32_t Digits)
{
    // A Currency holds four decimals in an integer, so 12.345 is 123450. For two digits the unit
    // is 100, (123450 + 50) / 100 gives 1235, and the text is "12", the separator and "35".
    static constexpr uint64_t Potegi[] = {1, 10, 100, 1000, 10000};
    const int32_t digits = Digits < 0 ? 0 : Digits;
    // No more than four decimals exist; further digits asked for are filled with zeros at the end.
    const int32_t kept = std::min(digits, 4);
    const uint64_t jednostka = Potegi[4 - kept];
    const bool ujemna = Value.Raw() < 0;
    // Negating as unsigned also works for the smallest 64-bit value, which has no positive
    // counterpart.
    const uint64_t modul = ujemna ? 0 - static_cast<uint64_t>(Value.Raw()) : static_cast<uint64_t>(Value.Raw());
    const uint64_t zaokraglona = (modul + jednostka / 2) / jednostka;
    QByteArray text = QByteArray::number(static_cast<quint64>(zaokraglona / Potegi[kept]));
    if (digits > 0) {
        text.append(DecSep);
        // Leading zeros of the fraction are put back: a remainder of 5 at two digits is "05".
        text.append(QByteArray::number(static_cast<quint64>(zaokraglona % Potegi[kept])).rightJustified(kept, '0'));
        text.append(QByteArray(digits - kept, '0'));
    }
    // An amount that rounds to zero loses its sign: -0.004 at two digits is "0.00" with a dot as
    // separator.
    if (ujemna && zaokraglona != 0)
        text.prepend('-');
    return text;
}

bool TdrukFisk::RowneDatyDrFiskiNAGL(TDokFisk& DokFisk, bool AInfo)
{
    // The clock is read anew before the comparison, and a failed transmission counts as dates that
    // differ.
    PobierzDateCzas(false, 0);
    if (BladTrans)
        return false;
    if (DokFisk.DataD.DatePart() == DataCzasDrFisk.DatePart())
        return true;
    // With permission a different date is accepted, after a question if AInfo is set and silently
    // otherwise. Without permission the answer is no, and AInfo decides only whether a message
    // appears.
    if (KonfFisk.AktUserWlamywacz || KonfFisk.KonfOxuPozwolNaDrukZInnaData) {
        if (!AInfo)
            return true;
        return Pytanie(QStringLiteral("Data dokumentu jest różna od daty w drukarce. Czy na pewno drukować dokument?"));
    }
    if (AInfo)
        BladOk(QStringLiteral("Data dokumentu jest różna od daty w drukarce. Wydruk dokumentu nie jest możliwy."), 100);
    return false;
}

bool TdrukFisk::GotowaDoDokumentu(TDokFisk& DokFisk)
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana) {
        // Only a failed initialisation marks the document; a refusal because of the date leaves
        // DokFiskalny unchanged.
        DokFisk.DokFiskalny = 2;
        return false;
    }
    return RowneDatyDrFiskiNAGL(DokFisk, true);
}

void TdrukFisk::OdmowaWysylki(TDokFisk& DokFisk, const QString& powod)
{
    BladOk(QStringLiteral("Paragon nie został wysłany do drukarki fiskalnej.\r%1").arg(powod), 100);
    DokFisk.DokFiskalny = 2;
}

void TdrukFisk::WynikNieznany(TDokFisk& DokFisk, bool aFaktura)
{
    BladOk(aFaktura ? QStringLiteral("Drukarka fiskalna nie potwierdziła zakończenia faktury i nie można ustalić, "
                                     "czy ją wydrukowała.\rSprawdź wydruk i stan drukarki, zanim wydrukujesz "
                                     "fakturę ponownie.")
                    : QStringLiteral("Drukarka fiskalna nie potwierdziła zakończenia paragonu i nie można ustalić, "
                                     "czy go wydrukowała.\rSprawdź wydruk i stan drukarki, zanim wydrukujesz "
                                     "paragon ponownie."),
           100);
    // Kept apart from the 2 of a refused document, because here the printer may have printed it
    // and a repeat could make a second one.
    DokFisk.DokFiskalny = DrukFisk::DokFiskalnyNieznany;
}

void TdrukFisk::WyswDataiCzasDrFisk()
{
    // After a failed transmission DataCzasDrFisk may not be the printer's current time, so nothing
    // is shown.
    if (BladTrans)
        return;
    Inf(QStringLiteral("Data i czas drukarki fiskalnej.\r\rData: %1\rCzas: %2")
            .arg(FormatDateTime(QStringLiteral("ddddd"), DataCzasDrFisk),
                 FormatDateTime(QStringLiteral("t"), DataCzasDrFisk)),
        100);
}

IfDrukFiskStatus& TdrukFisk::OknoStatusu()
{
    // The window is made on first use by a factory that the program must have installed.
    if (!fDrukFiskStatus) {
        if (!UtworzOknoStatusuDrukFisk)
            throw Exception(QStringLiteral("Okno statusu drukarki fiskalnej nie jest dostępne w tym programie."));
        fDrukFiskStatus = UtworzOknoStatusuDrukFisk();
    }
    return *fDrukFiskStatus;
}

void TdrukFisk::ZwolnijOknoStatusu()
{
    fDrukFiskStatus.reset();
}

void TdrukFisk::PokazOknoStatusu(TStronaStatusu strona, const std::function<void(IfDrukFiskStatus&)>& wypelnij)
{
    // Set up before the window is created, so it is released even when filling or showing it
    // throws.
    const TFinally zwolnij([this] { ZwolnijOknoStatusu(); });
    IfDrukFiskStatus& okno = OknoStatusu();
    wypelnij(okno);
    okno.PokazStrone(strona);
    okno.ShowModal();
}

namespace {

// QProcess gives the system error of a failed start only as its text ("execvp: " and the error's text).
int KodBleduSystemu(const QProcess& process)
{
    const QString tekst = process.errorString();
    // Looks for the error code whose text ends the message: on Linux "execvp: No such file or
    // directory" gives 2. The colon in front keeps a short text from matching the tail of a longer
    // one.
    for (int kod = 1; kod < 256; ++kod) {
        if (tekst.endsWith(QStringLiteral(": ") + qt_error_string(kod)))
            return kod;
    }
    return process.error() == QProcess::Timedout ? ETIMEDOUT : -1;
}

} // namespace

namespace DrukFisk {

QString BrakPolaczenia()
{
    return QStringLiteral("Brak połączenia z drukarką fiskalną.");
}

QString BrakZegara()
{
    return QStringLiteral("Odczytanie czasu i daty drukarki fiskalnej nie jest możliwe");
}

QString BrakLicznika()
{
    return QStringLiteral("Drukarka fiskalna nie odpowiedziała na pytanie o licznik paragonów.");
}

TDateTime KodujDate(uint16_t year, uint16_t month, uint16_t day)
{
    // Expects a two-digit year: 49 becomes 2049 and 50 becomes 1950.
    const int pelnyRok = year < 50 ? 2000 + year : 1900 + year;
    TDateTime result;
    if (!TDateTime::TryEncodeDate(pelnyRok, month, day, result)) {
        BladOk(QStringLiteral("Błąd przetwarzania daty.\r\rRok : %1\rMiesiąc : %2\rDzień : %3")
                   .arg(pelnyRok)
                   .arg(month)
                   .arg(day),
               100);
        Abort();
    }
    return result;
}

TDateTime KodujCzas(uint16_t hour, uint16_t minute, uint16_t second, uint16_t msec)
{
    TDateTime result;
    if (!TDateTime::TryEncodeTime(hour, minute, second, msec, result)) {
        BladOk(QStringLiteral("Błąd przetwarzania czasu.\r\rGodzina : %1\rMinuta : %2\rSekunda : %3\rMSekunda : %4")
                   .arg(hour)
                   .arg(minute)
                   .arg(second)
                   .arg(msec),
               100);
        Abort();
    }
    return result;
}

int32_t LiczbaZTekstu(const QByteArray& text)
{
    int32_t value = 0;
    // Text that is not a number gives 0, so the caller can't tell it from a real zero.
    return TryStrToInt(QString::fromLatin1(text), value) ? value : 0;
}

bool UruchomIPoczekaj(const QString& program, int showMode, const QString& parameters,
                      const std::function<void(int)>& czekaj)
{
    // The parameters are split with quotes respected, and the limit of 0 means waiting without
    // end.
    return UruchomIPoczekaj(program, showMode, QProcess::splitCommand(parameters), czekaj, 0);
}

bool UruchomIPoczekaj(const QString& program, int, const QStringList& arguments, const std::function<void(int)>& czekaj,
                      int limitMs)
{
    // True means that the program ran to its end, whatever its exit code. A missing file, a failed
    // start and an exceeded limit give false.
    if (!QFileInfo::exists(program))
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // A group of its own, so that a program ended for its time takes the processes it started with it.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
    if (!process.waitForStarted()) {
        Blad(QStringLiteral("Blad uruchamiania, kod: %1").arg(KodBleduSystemu(process)));
        return false;
    }
    QElapsedTimer czas;
    czas.start();
    // The caller supplies the waiting, so it decides what goes on meanwhile. The limit is checked
    // only between waits and can be overrun by about one of them.
    czekaj(500);
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(0)) {
        // The negative id signals the whole process group, whose number is the child's own after
        // setpgid(0, 0). The wait that follows collects the killed child.
        if (limitMs > 0 && czas.hasExpired(limitMs)) {
            ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
            process.waitForFinished();
            return false;
        }
        czekaj(200);
    }
    return true;
}

int32_t RokRaportu(int32_t rok)
{
    // Turns 2024 into 24 and 1999 into 99; a year before 1900 would come out negative.
    if (rok < 1900)
        throw ERangeError(QStringLiteral("Rok %1 poza zakresem raportu drukarki fiskalnej").arg(rok));
    return rok >= 2000 ? rok - 2000 : rok - 1900;
}

QByteArray DopelnijObetnij(const QByteArray& text, int32_t width)
{
    if (width <= 0)
        return QByteArray();
    // "Chleb" at width 3 is "Chl", at width 7 it gets two spaces.
    return text.left(width).leftJustified(width, ' ');
}

QByteArray LiczbaZZerami(int64_t value, int32_t width)
{
    // 7 at width 4 is "0007"; a longer number is not cut, so 12345 stays whole.
    return QByteArray::number(value).rightJustified(width, '0');
}

bool MaZnakSterujacy(const QByteArray& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](char ch) {
        // Where char is signed, bytes from 0x80 up are negative and national letters would count
        // as control characters without this cast.
        const auto bajt = static_cast<uint8_t>(ch);
        return bajt < 0x20 || bajt == 0x7F;
    });
}

} // namespace DrukFisk
