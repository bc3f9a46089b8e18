#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstdint>
#include <span>

class QIODevice;

// Plain text routines of the toolbox. Only code 32 counts as a blank, comparisons are ordinal and
// case-sensitive unless the name says otherwise, positions start at 1. "Ansi" strings are QByteArray
// in Windows-1250.
namespace Global {

// Code page of the fiscal printer's texts: 0 none, 1 Mazovia, 2 code page 852. Set by the fiscal
// printer drivers when they start.
inline uint8_t FiscalCodePageMode = 0;

// Replacing and comparing.
int32_t Zastap(const QString& oldText, const QString& newText, QString& text);
QString ZastapF(const QString& oldText, const QString& newText, const QString& text);
QByteArray ZastapFAnsi(const QByteArray& oldText, const QByteArray& newText, const QByteArray& text);
bool SameTextAnsi(const QString& first, const QString& second);
int32_t PosNoCase(const QString& sought, const QString& text);
QChar CharAtPos(const QString& text, int32_t position);
QString TextForPrint(const QString& text);
QString AppendWithSep(const QString& text, const QString& addition, const QString& separator);

// Filling and cutting.
QString Txt(const QString& text, int32_t width, QChar side, QChar fill);
// Width 0..255, text and format up to 255 characters; anything longer raises ERangeError.
QString TxtFormat(const QString& text, int32_t width, const QString& format);
QString TxtFormatInt(int32_t value, int32_t width, const QString& format);
void TrimSpacesVar(QString& text);
QString RepeatChar(QChar ch, int32_t count);
QString RepeatText(const QString& text, int32_t count);
QString TakNie(bool value);
// The first count characters as a UTF-8 column counts them (platform/rtl/CodePoints): pairs stay whole.
QString LeftCodePoints(const QString& text, qsizetype count);

// Character removal and Polish letters.
QString RemovePolishLetters(const QString& text);
QString ReplaceSpecialChars(const QString& text, bool alsoBlanks);
QString RemoveFileNameChars(const QString& text);
QString KeepDigitsAndDecimalSep(const QString& text);
QString RemoveDashes(const QString& text);
// Mode 1 Mazovia, 2 code page 852, 3 base letters; other modes leave the text as it is.
QString ConvertPolishChars(const QString& text, int32_t mode);
QString ConvertPolishCharsByMode(const QString& text);

// Conversions and output.
QString convertToString(const QByteArray& ansi);
QByteArray convertToAnsiString(const QString& text);
// Fills size + 1 bytes of the buffer (raises ERangeError when it is smaller or size is negative).
void StrToCharArray(const QString& text, int32_t size, std::span<char> buffer);
// Raises EInOutError when the device refuses the bytes.
void WriteTextUtf8(const QString& text, QIODevice& stream);

// Postal address lines.
QString AdresUlica(const QString& poczta, const QString& miejscowosc, const QString& ulica, const QString& nrDomu,
                   const QString& nrLokalu);
QString AdresPoczta(const QString& kodPocztowy, const QString& poczta);
QString AdresPelny(const QString& kodPocztowy, const QString& poczta, const QString& miejscowosc,
                   const QString& ulica, const QString& nrDomu, const QString& nrLokalu);

} // namespace Global
