#pragma once

#include "database/joinMaker.h"
#include "system/invoicing/biblOxuTypy.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

// Whether the company database carries the extended columns (reservations, links of order lines to
// production); the table objects ask it through tables::KonfigHooks before adding those columns.
bool SaKolumnyRozszerzone();

// Kind maps of document definitions.

// The correction kind of a kind; -1 when it has none.
int32_t PodajRodzajKorekty(int32_t AId_RodzajDok);
// The packaging kind of a kind in its group; 0 when none.
int32_t PodajRodzajOpakowan(int32_t AId_GrupaDok, int32_t AId_RodzajDok);
// -1, 0 or 1; with AZKwota the sign of the movement sign times the amount.
int32_t ZnakRuchuDok(int32_t AId_GrupaDok, int32_t AId_SpisDok, int32_t AId_RodzajDok, bool AZKwota, double AKwota);
// The comma-separated correction kinds of a kind.
QString PodajRodzajeKorekt(int32_t AId_RodzajDok, bool AZDodatkowymi);
bool JestKorektaGrupy10(int32_t AId_RodzajDok);
bool JestKorekta(int32_t AId_RodzajDok);

// How a value is taken, by its code 0 to 22.
constexpr int32_t IloscOpisowSposobuPobierania = 23;
const std::array<QString, IloscOpisowSposobuPobierania>& OpisySposobuPobierania();

// The join node of one feature column.
std::unique_ptr<TJoinTable> UtworzJoinTableCechy(int32_t ATableDefId, const QString& ATableCaption,
                                                 const QString& ATablePrefix, const QString& AColumn,
                                                 const QString& AAlias, const QString& ALabel,
                                                 const QString& AJoinColumn, const QString& AOwnerJoinColumn,
                                                 TJoinType AJoinType, int32_t ATypCechy, int32_t ANumer);
// The columns text of a feature column, by the feature type and the projection option.
QString KolumnyCechy(const QString& AColumn, const QString& AAlias, const QString& ALabel, int32_t ATypCechy,
                     int32_t ANumer, bool ARzutujCechy);

// Puts the dash after the synthetic part of an account number.
void PoprawKreskeKonta(QString& ANrKonta);
void PoprawKreskeKonta(QString& ANrKonta, int32_t ADlugoscSyntetyki);

void FormatWyswietlania(int32_t ADecimals, bool ASeparatorTysiecy, bool, QString& AFormat);
