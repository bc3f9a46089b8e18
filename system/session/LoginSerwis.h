#pragma once

#include "platform/rtl/DateTime.h"

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

// What a service code carries: the operation letter, the technician's password as a salted hash (the
// code is signed, not secret, so the password itself is never in it), the firm's and the technician's
// symbols and the expiry as a two-digit year and a month (0: the expiry stays).
struct TKodSerwisowy {
    QChar Oper;
    QString HasloHash;
    QString SymbF;
    QString SymbU;
    int32_t Rk = 0;
    int32_t Mc = 0;
};

// Service codes are signed by the system's maker (Ed25519); the program holds only the public key:
// the PEM file named by VH_SERVICE_KEY_FILE, else "serwis.pub" beside the executable.
namespace KodSerwisowy {

QString PublicKeyPath();
// The code's text: its payload and signature, each in unpadded base64url, joined by ".". Raises Exception
// for fields the program would refuse (a year outside 0 to 99, a month outside 0 to 12, symbols too long).
QString Wystaw(const TKodSerwisowy& AKod, const QByteArray& APrivateKeyPem);
// The code's fields when its signature verifies under the public key; nothing for any other text.
// Raises Exception when the public key cannot be read.
std::optional<TKodSerwisowy> Odczytaj(const QString& AKod);

} // namespace KodSerwisowy

// The expiry of a registration: the last day of the month of year 2000 + the two-digit year.
TDateTime DataWaznosciSerwisu(int32_t ARk, int32_t AMc);


// One registration of the file "spserv.dat" in the installation's shared folder.
struct TRekordSerwisu {
    QString HasloHash;
    QString SymbF;
    QString SymbU;
    bool Czynne = false;
    int32_t Rk = 0;
    int32_t Mc = 0;
};

// The service technicians' registrations: registering or renewing a password from a signed service code,
// and finding the active registration of a password. Passwords are kept as salted hashes and every
// record carries a MAC under the installation's key (KonfigSekret), so a record changed or copied from
// another installation is never taken.
class TLoginSerwis {
public:
    TLoginSerwis();
    ~TLoginSerwis();
    TLoginSerwis(const TLoginSerwis&) = delete;
    TLoginSerwis& operator=(const TLoginSerwis&) = delete;

    bool OperacjaZKodu(const QString& Kod, const QString& AHaslo);
    bool OperacjaZPliku(const QString& NazwaPliku, const QString& AHaslo);
    bool ZnajdzHaslo(const QString& AHaslo);
    // Whether the loaded registration's expiry is on or after the latest of the dates.
    bool SprawdzDate(TDateTime ADate1, TDateTime ADate2, TDateTime ADate3, TDateTime ADate4) const;

    const QString& Inicjaly() const { return FInicjaly; }
    TDateTime DataWaznosci() const { return FDataWaznosci; }
    QChar Operacja() const { return FOperacja; }

    static QString NazwaPliku();
    // The size of a record without its filler.
    static constexpr int RozmiarRekordu = 304;

private:
    void OtworzPlik();
    void ZamknijPlik();
    // Positions on the first active registration of the password; false past the last one.
    bool Szukaj(const QString& AHaslo);
    bool CzytajRekord();
    void ZapiszRekord(qint64 APozycja, bool ANowy);
    void Zaladuj();

    std::unique_ptr<QFile> pl;
    TRekordSerwisu rServ;
    qint64 nrRec = 0;
    int32_t FDlugoscDod = 0;
    QChar oper;
    QString HasWe;
    QString SymbFWe;
    QString SymbUWe;
    int32_t Rkwe = 0;
    int32_t Mcwe = 0;
    QString FInicjaly;
    TDateTime FDataWaznosci;
    QChar FOperacja;
};
