#pragma once

#include "print/devices/printer/AllPrinterTypes.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstdint>

// The control codes of text-printer types, kept in "KodyDruk.ini" in the installation's shared folder,
// and the encodings of Polish letters on text printers.
namespace KodyDruk {

// The shared folder: key SHARED_DIR of section MAIN of "baza.set" beside the executable; a missing file
// is reported and gives an empty folder.
QString GetSharedDir();
QString NazwaPliku();

// A code byte as it travels in text: a private-use character of its own, so that it never meets a letter
// of the same value and keeps its byte through the translation of Polish letters.
QChar ZnakKodu(uint8_t bajt);
QString ZnakiKodu(const QByteArray& bajty);

// "27#64", "#27#64" and "27##64" give ESC "@" as code characters; a piece that is not a number empties the
// whole code.
QString Dekoduj(const QString& kod);

// Reads the type's section into the stored form and decodes it; nothing for an empty name.
void Czytaj(const QString& drukarka, TKodyDruk& kodyIni, TKodyDruk& kody);
// Writes the stored form to the type's section and decodes it again; nothing for an empty name.
void Zapisz(const QString& drukarka, const TKodyDruk& kodyIni, TKodyDruk& kody);
// Decodes every stored code that is sent.
void DekodujWszystkie(const TKodyDruk& kodyIni, TKodyDruk& kody);
// Section DBF, key StaraWersja "T": dBASE tables instead of FoxPro.
bool StaraWersjaDbf();

// Windows-1250 bytes with the 18 Polish letters replaced for the encoding.
QByteArray TlumaczAnsi(const QByteArray& txt, TPolskieZnaki znaki);
// Text for the printer: Windows-1250, translated.
QByteArray Tekst(const QString& txt, TPolskieZnaki znaki);
// Text with embedded codes for the printer: code characters give their bytes, every other run is converted
// to Windows-1250 and, when asked, translated.
QByteArray Kody(const QString& txt, TPolskieZnaki znaki, bool tlumacz = true);
// The same bytes appended to an output's own buffer.
void DopiszTekst(QByteArray& bajty, const QString& txt, TPolskieZnaki znaki);
void DopiszKody(QByteArray& bajty, const QString& txt, TPolskieZnaki znaki, bool tlumacz);

} // namespace KodyDruk
