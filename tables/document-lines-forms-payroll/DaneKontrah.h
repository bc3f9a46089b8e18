#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>

class TvhQuery;

// The contractor data row that repeats an owner's or employee's name, tax numbers and address.
namespace danekontrah {

// The digits of a tax number in their order; without any, the accounting number in decimal.
QString NipW(const QString& nip, int32_t nrUnik);

// The address texts in the order the row is written.
inline constexpr std::array<const char*, 8> AdresKolumny = {"MIEJSCOWOSC", "KODPOCZTOWY",    "POCZTA", "ULICA",
                                                            "NRDOMU",      "NRLOKALU", "GMINADZIELNICA", "POWIAT"};

struct TDaneKontrah {
    int32_t IdKontrah = 0;
    QVariant IdKraj;         // null writes NULL
    QVariant IdWojewodztwo;  // null writes NULL
    QString NazwaDl;
    QString Nip;
    QString NipW;
    std::array<QString, 8> Adres;
    std::optional<QString> Pesel;  // employees only
};

// Rewrites the row of the contractor on the object's transaction; every value is a parameter. A failure
// reaches the caller; the statement is freed either way.
void Zapisz(TvhQuery& obiekt, const TDaneKontrah& dane);

// Reads the object's row afresh: closes it and opens it again, with the row's id as the first parameter
// when its statement has parameters, otherwise positioning on the row by its id column.
void OdczytajPonownie(TvhQuery& obiekt, const QString& kolumnaId, int32_t id);

// The id as written: 0 and null give null.
QVariant IdLubNull(int32_t id);

} // namespace danekontrah
