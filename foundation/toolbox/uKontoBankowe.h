#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

// Bank account numbers: the international form with its country layouts and mod-97 check, and the
// Polish domestic form of 26 digits. Texts that are not digits where digits are needed raise EConvertError.
namespace KontoBankowe {

int32_t Modulo97(const QString& digits);
QString NormalizujKonto(const QString& text);
bool KontoZgodneZWzorcem(const QString& normalised);
QString LiteraNaLiczbe(QChar c);
QString ZamienLitery(const QString& text);
bool SumaKontrolnaIBANPoprawna(const QString& normalised);

// The two check digits of a Polish account for its 24 digits.
QString GetKodNpKontaBankowego(const QString& konto);
// A Polish account from a fixed code and a contractor number, preceded by its check digits.
QString GetKontoNpKoduStalegoINrKontrah(const QString& kod, int64_t nr, bool doDlugosci);
// An empty text is valid.
bool KontoJestPrawidlowe(const QString& konto);

} // namespace KontoBankowe
