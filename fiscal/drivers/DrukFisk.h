#pragma once

#include "fiscal/drivers/DrukFiskStatus.h"
#include "fiscal/port/RS232.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "system/config/RodzajDrukFisk.h"

#include <QByteArray>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// One position of a fiscal document; texts in Windows-1250.
struct Tpozycja {
    QByteArray IndexMat;
    QByteArray IdentyfMat;
    QByteArray NazwaM;
    char ZnakStawki = 'A';
    QByteArray Jm;
    Currency ilosc;
    Currency CenaBrutto;
    Currency WartoscBrutto;
    Currency CenaWeBrutto;
    Currency WartWeBrutto;
    Currency WartBonifBrutto;
    Currency BonifPoz;
};

// The positions of one document in printing order; drivers walk them by NraktPoz.
class TlistaPozycji {
public:
    Tpozycja& Add();
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // EListError outside the list.
    Tpozycja& Items(int32_t index) const;
    Tpozycja& AktPoz() const { return Items(NraktPoz); }

    int32_t NraktPoz = 0;

private:
    std::vector<std::unique_ptr<Tpozycja>> FItems;
};

// A sale to be registered on a fiscal printer, independent of the printer. DokFiskalny is the outcome: 0 as
// made, 1 accepted as fiscal, 2 not printed, 3 unknown (the printer took the end of the receipt but its answer was
// lost and it could not be asked afterwards: the user is told to look at the printer; a caller never prints such
// a document again on its own).
struct TDokFisk {
    TDateTime DataD;
    int32_t DokFiskalny = 0;
    QByteArray CiagDok;
    Currency Gotowka;
    Currency WartoscBrutto;
    QByteArray NazwaOperatora;
    QByteArray FVnumer;
    QByteArray FVNIP;
    QByteArray FVDaneNab1;
    QByteArray FVDaneNab2;
    QByteArray FVDaneNab3;
    bool FVJestTerminPlat = false;
    TDateTime FVTerminPlat;
    QByteArray FVFormaPlat;
    QByteArray FVNazwaOdb;
    QByteArray FVNazwaWyst;
    bool FVWydrukZSolvane = false;
    bool FDrukujNIP = false;
    bool FDrukujRabat = false;
    bool FVDrukujMiesceNaPodpis = false;
    TlistaPozycji pozycje;
};

// The printer configuration the caller fills.
struct TKonfFisk {
    int32_t ilZnIndeks = 0;
    int32_t ilZnIdentyf = 0;
    int32_t ilZnNazwa = 0;
    uint8_t PolskieZnaki = 0;
    std::array<uint8_t, 23> ZnakiStawki{};
    int32_t PilGl = 0;
    bool DrukowacJM = false;
    bool WysuwSzuflada = false;
    int32_t NrPortuDrukarki = 0;
    int32_t RodzProtok = 0;
    int32_t NrPrzerwania = 0;
    QByteArray AdresPortu;
    bool AktUserWlamywacz = false;
    QByteArray NrStanow;
    QByteArray GigaKasjer;
    QByteArray GigaHaslo;
    bool KonfOxuPozwolNaDrukZInnaData = false;
    // An external driver program still running after this many seconds is ended and reported as error 4.
    int32_t LimitCzasuProgramu = 300;
    // The milliseconds a Posnet printer has for the end of a receipt and its status, all reads together.
    int32_t LimitCzasuZakonczenia = 60000;
};

// The printer clock last read by a driver, or last set by the program and accepted by the printer; 0 until
// first read.
extern TDateTime DataCzasDrFisk;

// The abstract fiscal-printer driver. Drivers report failures by messages, by BladTrans and
// DrukarkaZainicjowana and by the document's DokFiskalny; they raise nothing of their own but the silent
// abort after a date or time the printer gave that does not exist.
// Drivers are made only by Utworz, so that the port comes from the finished driver's own UtworzPort; their
// constructors are protected and no driver class is final.
class TdrukFisk {
public:
    virtual ~TdrukFisk();
    TdrukFisk(const TdrukFisk&) = delete;
    TdrukFisk& operator=(const TdrukFisk&) = delete;

    template <typename Sterownik, typename... Argumenty>
    static std::unique_ptr<Sterownik> Utworz(Argumenty&&... argumenty);

    virtual void PobierzDateCzas(bool WylKom, int32_t aCzekaj) = 0;
    // The base makes the plain port; a driver with another port, or none, overrides it.
    virtual void UtworzPort();
    virtual void InicjujDrukarke() = 0;
    // Nothing for 0; otherwise the time becomes DataCzasDrFisk once the printer accepted it, and a driver that
    // reads its clock back then holds the printer's own there.
    virtual void UstawCzasDrFisk(TDateTime aCzas);
    virtual void CzytajCzasDrFisk(bool WylKom) = 0;
    virtual void StatusDrFisk() = 0;
    virtual void DobowyRaportFiskalny() = 0;
    virtual void RaportOkresowy(TDateTime aOd, TDateTime aDo) = 0;
    virtual void OtwarcieSzuflady() = 0;
    virtual QByteArray ZamienStandardLiter(const QByteArray& we, uint8_t jakiTypLiter);
    virtual QByteArray IndeksDrukarki(TDokFisk& DokFisk);
    virtual void WysylajDoDrukarkiFisk(TDokFisk& DokFisk) = 0;
    virtual void WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk) = 0;

    TrodzajDrukFisk Typ() const { return FTyp; }
    uint8_t StronaKodowaDlaParametrow() const { return FStronaKodowaDlaParametrow; }
    void SetStronaKodowaDlaParametrow(uint8_t value) { FStronaKodowaDlaParametrow = value; }
    bool WymusSpPlatnosci() const { return fWymusSpPlatnosci; }
    void SetWymusSpPlatnosci(bool value) { fWymusSpPlatnosci = value; }
    int32_t RodzajSpPlatnosci() const { return fRodzajSpPlatnosci; }
    void SetRodzajSpPlatnosci(int32_t value) { fRodzajSpPlatnosci = value; }
    bool TrybOffLine() const { return fTrybOffLine; }
    void SetTrybOffLine(bool value) { fTrybOffLine = value; }

    // Number texts with their own separators; the process's formats are never touched.
    static long double StringToFloat(const QByteArray& S);
    static QByteArray CurrencyToString(Currency Value, char DecSep, int32_t Digits);
    QByteArray ZamienStandardLiterDlaParametrow(const QByteArray& AValue);
    bool RowneDatyDrFiskiNAGL(TDokFisk& DokFisk, bool AInfo);
    // The printer started and its date that of the document (asked where allowed); a printer that did not
    // start marks the document as not printed (DokFiskalny 2).
    bool GotowaDoDokumentu(TDokFisk& DokFisk);
    void WyswDataiCzasDrFisk();

    // Raises when the driver made no serial port.
    TRS232& Port() const;

    QByteArray BufDrFisk;
    bool DrukarkaZainicjowana = false;
    bool BladTrans = false;
    int32_t NrBladTrans = 0;
    QByteArray seqTrans;
    TKonfFisk KonfFisk;
    // The busy waits between commands; tests put a clock of their own here.
    std::function<void(int)> Czekaj;

protected:
    TdrukFisk();

    // Creates the status window through the installed factory when the driver holds none.
    IfDrukFiskStatus& OknoStatusu();
    void ZwolnijOknoStatusu();
    // Fills the status window, shows it modally on the driver's page and releases it, also when a step fails.
    void PokazOknoStatusu(TStronaStatusu strona, const std::function<void(IfDrukFiskStatus&)>& wypelnij);
    // Sends the clock to the printer; true when the printer accepted it. None here: a driver that cannot
    // set a given time keeps nothing.
    virtual bool WyslijCzasDrFisk(TDateTime aCzas);
    // A document that cannot be sent whole: the reason is shown, nothing is sent, the document is not printed.
    void OdmowaWysylki(TDokFisk& DokFisk, const QString& powod);
    // The end of a receipt (or an invoice) went out and its answer was lost, and the printer could not tell whether
    // it printed.
    void WynikNieznany(TDokFisk& DokFisk, bool aFaktura = false);
    // Opens the configured serial port with the driver's line settings and empties its buffers; false
    // when any step failed (each step reports its own failure).
    bool OtworzPortDrukarki(TBaud aRate, TParity aParity, THwHand aHwHand, TSwHand aSwHand, int32_t LenIn,
                            int32_t LenOut);

    std::unique_ptr<TRS232> FRS232;
    std::unique_ptr<IfDrukFiskStatus> fDrukFiskStatus;
    TrodzajDrukFisk FTyp = drfNone;
    uint8_t FStronaKodowaDlaParametrow = 0;
    bool fWymusSpPlatnosci = false;
    int32_t fRodzajSpPlatnosci = 0;
    bool fTrybOffLine = false;
    // After setting the clock, accepted or not, the printer's own clock is read back quietly.
    bool FOdczytCzasuPoUstawieniu = false;
};

namespace DrukFisk {

// The driver made whole before its port: its UtworzPort is the one that runs.
template <typename Sterownik>
class TUtworzony final : public Sterownik {
public:
    template <typename... Argumenty>
    explicit TUtworzony(Argumenty&&... argumenty) : Sterownik(std::forward<Argumenty>(argumenty)...)
    {
        this->UtworzPort();
    }
};

} // namespace DrukFisk

template <typename Sterownik, typename... Argumenty>
std::unique_ptr<Sterownik> TdrukFisk::Utworz(Argumenty&&... argumenty)
{
    return std::make_unique<DrukFisk::TUtworzony<Sterownik>>(std::forward<Argumenty>(argumenty)...);
}

// Routines the drivers share.
namespace DrukFisk {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr uint8_t ENQ = 0x05;
constexpr uint8_t ACK = 0x06;
constexpr uint8_t NAK = 0x15;
constexpr char ESC = 0x1B;
// The serial drivers wait longer for the clock than for the other commands.
constexpr int32_t CzasZegara = 3000;
constexpr int32_t CzasZwykly = 5000;

QString BrakPolaczenia();
QString BrakZegara();
// The receipt counter asked before a receipt got no answer in time: an answer coming later would be read as the
// header's, so the receipt is not started.
QString BrakLicznika();

// A year below 50 is 2000 + year, another 1900 + year. A date that does not exist is shown and ends the
// operation with the silent abort; so is a time.
TDateTime KodujDate(uint16_t year, uint16_t month, uint16_t day);
TDateTime KodujCzas(uint16_t hour, uint16_t minute, uint16_t second, uint16_t msec);
// 0 when the text is no integer.
int32_t LiczbaZTekstu(const QByteArray& text);
// Runs the program and waits for its end, polling through the driver's wait; false when it does not exist or
// cannot be started (the system error number is shown).
bool UruchomIPoczekaj(const QString& program, int showMode, const QString& parameters,
                      const std::function<void(int)>& czekaj);
// The same with the arguments as they stand, no shell or splitting between; a program still running after
// limitMs (0: no limit) is ended and gives false.
bool UruchomIPoczekaj(const QString& program, int showMode, const QStringList& arguments,
                      const std::function<void(int)>& czekaj, int limitMs);
// The two digits of a report year: counted from 2000 from then on, from 1900 before; ERangeError before 1900.
int32_t RokRaportu(int32_t rok);
// The text left-aligned, padded with spaces and cut to exactly the width, byte for byte.
QByteArray DopelnijObetnij(const QByteArray& text, int32_t width);
// The number right-aligned and zero-padded to the width; a longer number is not cut.
QByteArray LiczbaZZerami(int64_t value, int32_t width);
// Whether a text holds a control character (below space, or DEL), which would break a printer's frame.
bool MaZnakSterujacy(const QByteArray& text);
// The outcome of a document whose printing cannot be known.
constexpr int32_t DokFiskalnyNieznany = 3;

} // namespace DrukFisk
