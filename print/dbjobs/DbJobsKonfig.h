#pragma once

#include <QString>

#include <cstdint>

// What the database print jobs read of the program's configuration and session, in plain values: the
// configuration and the print engine each declare the print enumerations, so they meet only in this
// unit's source.
namespace DbJobsKonfig {

// The company master data as the configuration holds it.
struct TDaneFirmy {
    QString NazwaSkrocona;
    QString NazwaFirmy;
    QString AdresPoczta;
    QString AdresUlica;
    QString Ulica;
    QString NrDomu;
    QString NrLokalu;
    QString Miejscowosc;
    QString KodPocztowy;
    QString Poczta;
    QString Nip;
    QString Regon;
    QString Telefon;
    QString Pieczec;
};

// False when the program has no configuration; the reads below then give empty values.
bool Present();
QString AktFirmaIdent();
QString AktUserName();
bool BazaFkWgMiejsc();
TDaneFirmy DaneFirmy();
// The user's place of issue; 0 when the session names none.
int32_t Id_MscWyst();

} // namespace DbJobsKonfig
