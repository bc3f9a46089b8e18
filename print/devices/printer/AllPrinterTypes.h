#pragma once

#include "print/engine/PrintTypes.h"

#include <QString>
#include <cstdint>

// The output kinds of the multi-output printer. Stored in one byte; range tests depend on the order.
enum TRodzajDrukowania : uint8_t {
    rdGraficzny,
    rdTekstowy,
    rdDoPortu,
    rdDoPlikuTxt,
    rdDoDbf,
    rdNaEkran,
    rdNaEkranTxt,
    rdArkusz,
    rdGIF,
    rdPDF,
    rdRTF,
};

// How Polish letters reach a text printer. Scoped: the print engine's own letter enumeration uses the same names.
enum class TPolskieZnaki : uint8_t { Latin, Mazovia, BezPl };

// The port of the port kind; portUnknown is the port of the selected printer.
enum class TPorty : uint8_t { LPT1, LPT2, portUnknown };

enum class TPrinterState : uint8_t { psNoHandle, psHandleIC, psHandleDC };

enum TPrinterCapability : uint8_t { pcCopies = 1, pcOrientation = 2, pcCollation = 4 };
using TPrinterCapabilities = uint8_t;

// The page geometry of the current kind.
struct Tpapier {
    TPrintLength SzerokoscMM;
    TPrintLength WysokoscMM;
    uint16_t SzerokoscPKT = 0;
    uint16_t WysokoscPKT = 0;
    uint16_t iloscLiniiTxt = 0;
    TPrintLength WysLiniiTxtMM;
    uint16_t MarginesLewyMM = 0;
    uint16_t MarginesPrawyMM = 0;
    uint16_t MarginesDolnyMM = 0;
    uint16_t MarginesGornyMM = 0;
    TPrintLength SzerokoscMargMM;
    TPrintLength WysokoscMargMM;
    TPrintLength pktNaMmSzer;
    TPrintLength pktNaMmWys;
    TPrintLength CalWysMM;
    TPrintLength CalSzerMM;
    uint16_t CalWysPkt = 0;
    uint16_t CalSzerPkt = 0;
    TPrintLength MarGornyFiz;
    TPrintLength MarLewyFiz;
    TPrintLength pktNaMmWysOrg;
    TPrintLength pktNaMmSzerOrg;
};

// A font with its metrics in the units of the current kind.
struct TCzcionka {
    QString nazwa;
    int32_t kolor = 0;
    uint8_t size = 0;
    int32_t wysokosc = 0;
    TPrintLength SredniaSzerZn;
    int32_t Baza = 0;
    TPrintLength SzerZnTab;
    TPrintLength SzerTekstu;
    int32_t tmInternalLeading = 0;
    int32_t tmDescent = 0;
    int32_t tmExternalLeading = 0;
};

// The current character attributes; zag is the density 1 to 5.
struct TParamPoz {
    uint8_t zag = 1;
    bool wys = false;
    bool wytl = false;
    bool rozsze = false;
    bool podkr = false;
    bool Pochyl = false;
    TCzcionka Czcionka;
    uint8_t AlignWLinii = 4;
};

// One control-code set of a text-printer type, in the order of the file's keys.
struct TKodyDruk {
    QString Z1On, Z1Off, Z2On, Z2Off, Z3On, Z3Off, Z4On, Z4Off, Z5On, Z5Off;
    QString WysokiOn, WysokiOff, WytluscOn, WytluscOff, RozszerzOn, RozszerzOff;
    QString PodkreslOn, PodkreslOff, PochylOn, PochylOff;
    QString Init, close, koniecstr, Lpi8, Lpi6, Latin, Mazovia, KodyTextInit, KodyTextClose;
    TPrintLength WysStr;
};

// One entry of the printer list.
struct TPrinterDevice {
    QString Driver;
    QString Device;
    QString Port;
};
