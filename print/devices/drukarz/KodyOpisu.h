/*
 * Defines the alphabet of the report markup and the way small numbers are carried inside it.
 * Builders join these constants through Kod, and a reader recognises a code by SOH followed by the
 * code character. The code characters all differ, so one character identifies a code whatever
 * group it belongs to; a new code must keep that.
 */
#pragma once

#include <QChar>
#include <QString>

// The markup of line-report descriptions: the character 1 followed by one code character.
namespace KodyOpisu {

inline constexpr QChar SOH(1);

// The two characters of a code.
inline QString Kod(QChar c) { return QString(SOH) + c; }
// The codes are char16_t constants, so this overload lets them be passed directly, without
// wrapping each one in a QChar.
inline QString Kod(char16_t c) { return Kod(QChar(c)); }

// Item openings.
inline constexpr char16_t Tekst = u'Y';
inline constexpr char16_t Pole = u'Z';
inline constexpr char16_t PoleWTab = u'j';
inline constexpr char16_t Proc = u'w';
inline constexpr char16_t ProcTab = u'x';
inline constexpr char16_t Ramka = u'[';
inline constexpr char16_t Bitmapa = u'z';
inline constexpr char16_t ObiektWydruku = u'|';
inline constexpr char16_t Czcionka = u'b';
inline constexpr char16_t ZdarzenieInfo = u'p';
// One closing code serves all item kinds, so only the opening tells which kind of item is being
// ended.
inline constexpr char16_t KoniecPozycji = u'0';

// Line codes.
inline constexpr char16_t KoniecLinii = u'/';
inline constexpr char16_t BlokOn = u'(';
inline constexpr char16_t BlokOff = u')';
inline constexpr char16_t KolumnaOn = u'h';
inline constexpr char16_t KolumnaOff = u'i';
inline constexpr char16_t NowaStrona = u'+';
inline constexpr char16_t KoniecPetli = u'.';
inline constexpr char16_t PustyPrzebieg = u',';
inline constexpr char16_t PominLinie = u'-';
inline constexpr char16_t Separator = u's';

// Events.
inline constexpr char16_t ZdarzenieNorm = u'c';
inline constexpr char16_t ZdarzeniePoz = u'o';
inline constexpr char16_t KoniecNazwy = u'q';

// Page numbers.
inline constexpr char16_t NrStrony = u'f';
inline constexpr char16_t IloscStron = u'd';
inline constexpr char16_t NrKolumny = u'g';
inline constexpr char16_t IloscKolumn = u'e';
inline constexpr char16_t EtykietaStrony = u'r';

// Options.
inline constexpr char16_t DoLewej = u'\\';
inline constexpr char16_t DoSrodka = u'^';
inline constexpr char16_t DoPrawej = u']';
inline constexpr char16_t DoPrawejObcinajKoniec = u'{';
inline constexpr char16_t Znacznik = u'u';
inline constexpr char16_t Gwiazdki = u'y';
inline constexpr char16_t Powtarzaj = u't';
inline constexpr char16_t CzescLewa = u'_';
inline constexpr char16_t CzescSrodek = u'a';
inline constexpr char16_t CzescPrawa = u'`';

// State codes.
inline constexpr char16_t Zag1 = 0x02;
inline constexpr char16_t Zag2 = 0x03;
inline constexpr char16_t Zag3 = 0x05;
inline constexpr char16_t Zag4 = 0x07;
inline constexpr char16_t Zag5 = 0x09;
inline constexpr char16_t WysokiOn = 0x0B;
inline constexpr char16_t WysokiOff = 0x0C;
inline constexpr char16_t WytluscOn = 0x0D;
inline constexpr char16_t WytluscOff = 0x0E;
inline constexpr char16_t PodkreslOn = 0x11;
inline constexpr char16_t PodkreslOff = 0x12;
inline constexpr char16_t PochylOn = 0x13;
inline constexpr char16_t PochylOff = 0x14;
inline constexpr char16_t KodyTextOn = 0x15;
inline constexpr char16_t KodyTextOff = 0x16;
inline constexpr char16_t AlignGora = u'k';
inline constexpr char16_t AlignSrodek = u'l';
inline constexpr char16_t AlignDol = u'm';
inline constexpr char16_t AlignBaza = u'n';

// Items whose opening is followed by one parameter character.
inline bool MaParametr(QChar otwarcie)
{
    // A reader has to step over the parameter by its place before looking for codes, because
    // ZapiszLiczbeWprost can write it as character 1, the same as SOH. A text item has no
    // parameter: its options or content follow at once.
    const char16_t c = otwarcie.unicode();
    return c == Pole || c == PoleWTab || c == Proc || c == ProcTab || c == Bitmapa || c == Czcionka;
}

// A number travelling as one character: 1 is written as the character 255.
QChar ZapiszLiczbe(int liczba);
// The same without the exchange of 1 (the spacing and event fields).
QChar ZapiszLiczbeWprost(int liczba);
// Undoes ZapiszLiczbe: 255 becomes 1 and 30 stays 30. A 1 written directly also reads as 1, so
// both ways of writing share this reader.
inline int CzytajLiczbe(QChar c) { return c.unicode() == 255 ? 1 : c.unicode(); }

} // namespace KodyOpisu
