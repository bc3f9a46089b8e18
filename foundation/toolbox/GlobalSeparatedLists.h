#pragma once

#include <QChar>
#include <QString>

#include <cstdint>

// Lists kept in one text with fields divided by a single separator character, numbered from 1. An
// empty text has no fields; a trailing separator makes the last field empty; there is no quoting.
namespace Global {

int32_t GetIloscPol(const QString& list, QChar separator = u';');
QString GetNazwaPola(const QString& list, int32_t number, QChar separator = u';');
void SetNazwaPola(const QString& value, QString& list, int32_t number, QChar separator = u';');
int32_t GetNrPola(const QString& text, const QString& list, QChar separator = u';');
bool JestPoleNaLiscie(const QString& text, const QString& list, QChar separator = u';');
void UsunPoleZListy(const QString& text, QString& list, QChar separator = u';', bool onlyOne = false);
QString PobierzPierwszePole(QString& list, QChar separator = u';');
void DodajPole(const QString& field, QString& list, QChar separator = u';');
void WstawPole(const QString& field, QString& list, int32_t position, QChar separator = u';');
void UsunPoleNr(QString& list, int32_t number, QChar separator = u';');
QString ZamienPola(const QString& list, int32_t first, int32_t second, QChar separator = u';');
QString SortujPola(const QString& list, QChar separator = u';');
// Each field of a ";" list as ` "field"`, ready to be appended to a command line.
QString QuoteListFields(const QString& list);
// The ";" list of the field names a stored user filter refers to.
QString FilterFieldNames(const QString& filterDefinition);

} // namespace Global
