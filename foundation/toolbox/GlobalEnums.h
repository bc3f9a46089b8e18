#pragma once

#include <QString>
#include <bitset>
#include <cstdint>
#include <functional>

// Small types that many subsystems exchange. Several are stored by ordinal in configuration tables and
// settings files, so the order of every enumeration is fixed.
namespace Global {

// The keys that edit and browse actions are bound to; F0 stands for no key.
enum Tklawisz : uint8_t {
    F0, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    CtrlF1, CtrlF2, CtrlF3, CtrlF4, CtrlF5, CtrlF6, CtrlF7, CtrlF8, CtrlF9, CtrlF10, CtrlF11, CtrlF12,
    CtrlC,
    ShiftF1, ShiftF2, ShiftF3, ShiftF4, ShiftF5, ShiftF6, ShiftF7, ShiftF8, ShiftF9, ShiftF10, ShiftF11, ShiftF12,
    AltF1, AltF2, AltF3, AltF4, AltF5, AltF6, AltF7, AltF8, AltF9, AltF10, AltF11, AltF12,
    ShiftCtrlF2, ShiftCtrlF3, ShiftCtrlF5, ShiftCtrlF7, ShiftCtrlF8, ShiftCtrlE,
    CtrlK, CtrlB, CtrlUp, CtrlDown, CtrlZ, CtrlA,
};

// A Boolean that may not be known yet.
enum TNullBoolean : uint8_t { nbNull, nbFalse, nbTrue };

// How a routine reports an error: a message on the screen or an exception.
enum TInfoAboutErrors : uint8_t { ieToScreen, ieException };

// The wait cursor: the hourglass, or the small arrow with the hourglass.
enum TRodzajKlepydra : uint8_t { rklZwykla, rklMalaStrzalka };

// Archiving with the framework's own packer format or with another archiver.
enum TRodzajArchiwizacja : uint8_t { raVhp, raInny };

// The external archiver used when archiving is not done with the own format.
enum TPakerKind : uint8_t { pkNone, pk7Zip, pkWinZip, pkWinRar };

// Which rows an operation takes.
enum TKtorePozycje : uint8_t { kpAktualny, kpZaznaczone, kpWszystkie };

// Where a report goes.
enum TTypReportDruk : uint8_t { trdDrukarka, trdMail, trdExport };

// Who created a service object: the desktop program, the REST host, a plug-in host.
enum TServiceCreatedBy : uint8_t { scbSolvane, scbRest, scbPlugins };

// Intrastat declaration direction: arrivals, dispatches.
enum TTypDeklarIntrastat : uint8_t { tdiPrzywoz, tdiWywoz };

// Intrastat declaration kind: declaration, change, correction.
enum TRodzajDeklarIntrastat : uint8_t { rdiZgloszenie, rdiZmianaZglo, rdiKorektaZglo };

// The choice made in a print dialog.
enum TwybDruk : uint8_t { wdAnuluj, wdPodglad, wdDruk, wdOpcje, wdWyslij, wdXML, wdEDeklaracje };

// The kind of record a go-to-record jump of the desktop opens.
enum TTypeGoTO : uint8_t {
    gtNone,
    gtPracownik,
    gtKontrah,
    gtRozliczenieSplaty,
    gtDrzewoSpraw,
    gtZasobZP,
    gtOsobaKontrah,
    gtZlecRekl,
    gtKbiDok,
    gtZlecPr,
    gtZlecenieZP,
    gtZlecenieSerwisowe,
    gtUmowSerwis,
    gtUmowZKontrahInne,
    gtPromTow,
    gtNagl,
    gtKartoteka,
    gtListPrzewozowy,
    gtDysp,
    gtSekDok,
    gtTechnologiaZP,
    gtOperacjaTechZP,
    gtOperacjaPR,
    gtBOM,
    gtSrodkiTrwale,
    gtWyposazenie,
    gtWRD,
    gtSerwisPrzedmiot,
    gtJednostkaLOG,
    gtKJ_Def,
    gtKJ_Karta,
};

// A set of 8-bit characters and a set of bytes, indexed by the byte value.
using zbZnakow = std::bitset<256>;
using zbBajtow = std::bitset<256>;

// A short text of at most 20 characters: longer texts are cut on assignment. It converts to and from
// QString implicitly, so that it stands wherever a text does.
class TParametr {
public:
    static constexpr int MaxLength = 20;

    TParametr() = default;
    TParametr(const QString& text) : FText(text.left(MaxLength)) {}
    const QString& Text() const { return FText; }
    operator const QString&() const { return FText; }
    bool operator==(const TParametr&) const = default;

private:
    QString FText;
};

// Raised when an edit window shown as an MDI child closes; the handler sets AResult.
using TOnCloseWhenIfMDI = std::function<void(bool& AResult)>;
// The same with the id of the edited record.
using TOnCloseWhenIfMDIAndID = std::function<void(bool& AResult, int32_t AID)>;

} // namespace Global
