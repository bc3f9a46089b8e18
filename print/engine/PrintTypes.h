#pragma once

#include "platform/rtl/Currency.h"
#include "system/config/PrintType.h"

#include <cstdint>

// The print engine's shared vocabulary. Every enumeration is stored by ordinal in settings, so the order
// of the values is fixed.

// Millimetres with four decimals; every sum, difference, product and quotient rounds at once.
using TPrintLength = Currency;

enum TPrAction : uint8_t { paPreview, paPrintWrite, paSendEmail };

enum TPageOrderType : uint8_t { potNormal, potDownto, potFirstOdd, potAscEveryPage };

enum TCanvasParametr : uint8_t {
    cpSredniaSzerokoscZnaku,
    cpSzerokoscZnakuTab,
    cpPrzesuniecieTabSzerokosc,
    cpWysokoscZnakuTab,
    cpPrzesuniecieTabWysokosc,
    cpWysokoscZnakuTabPodkreslenie,
    cpPrzesuniecienakuTabPodkreslenie,
    cpZiarnoZnak,
    cpZiarnoLinia,
    cpWysokoscRoundRect,
    cpSzerokoscRoundRect,
    cpSzerokoscRamki,
    cpWysokoscRamki,
};

enum TPrintSaveToRegisterKind : uint8_t { psConfiguration, psYes, psNo };

enum TPolishLetters : uint8_t { Latin, Mazovia, WithOutPl };

enum TCalcFileExtention : uint8_t { cfeCSV, cfeTXT, cfeARK };

enum TCalcFileSeparator : uint8_t { cfsSemiColon, cfsTab, cfsLine, cfsComma };

enum TDBFVersion : uint8_t { dvBDE, dvFoxPro };

enum TTxtTableKind : uint8_t { tkSimple, tkOneLine };

enum TPrintAlign : uint8_t { paLeft, paCenter, paRight, paJustify };

enum TPrintAlignVert : uint8_t { pavUp, pavCenter, pavDown };

enum TSumType : uint8_t { stNone, stTotalSum, stEveryPage, stBalance };

enum TUnderlineType : uint8_t { utAuto, utNever, utAlways };

enum TShowParametr : uint8_t { spShow, spNo, spYes };

enum TPrintEditPopupClickType : uint8_t { pepcWymus, pepcWzor, pepcCustom };

// The printer's page orientation.
enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

// A font style set: bold, italic, underline, strike-out.
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

namespace PrintLength {

// Device pixels as millimetres at the resolution, to the print length's precision.
TPrintLength FromPixels(double pixels, double dotsPerInch);
// A length as whole device pixels: round(length × pixels per millimetre), ties to even.
int64_t ToPixels(TPrintLength length, double pixelsPerMillimetre);
// The whole part of a length-valued ratio (a count of repeats, a reduced font size).
int64_t Whole(TPrintLength value);

} // namespace PrintLength
