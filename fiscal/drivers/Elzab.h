#pragma once

#include "fiscal/drivers/DrukFisk.h"
#include "fiscal/port/RS232Elzab.h"

// What the two Elzab drivers share: the ESC commands with their fixed-width data, the receipt, the reports
// and the status check that explains the printer's two status bytes. How a command reaches the printer (the
// serial line or the maker's library) is each driver's.
class TdfElzabWspolny : public TdrukFisk {
public:
    void PobierzDateCzas(bool WylKom, int32_t aCzekaj) override;
    void UstawCzasDrFisk(TDateTime aCzas) override;
    void CzytajCzasDrFisk(bool WylKom) override;
    void StatusDrFisk() override;
    void DobowyRaportFiskalny() override;
    void RaportOkresowy(TDateTime aOd, TDateTime aDo) override;
    void OtwarcieSzuflady() override;
    // Code page 852, whatever mode is asked.
    QByteArray ZamienStandardLiter(const QByteArray& we, uint8_t jakiTypLiter) override;
    // Fewer than ten letters, digits, commas and full stops are made up with dots; then padded to the widths.
    QByteArray IndeksDrukarki(TDokFisk& DokFisk) override;
    void WysylajDoDrukarkiFisk(TDokFisk& DokFisk) override;
    void WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk) override;

    void send_string(const QByteArray& s, bool SprawdzBlad);
    void SprBlad();
    // Grosze as 4 bytes, lowest first; ERangeError for a negative amount or one beyond 32 bits.
    static QByteArray real_to_4byte(Currency liczba);
    void header(Currency kwota);
    void drukuj(int32_t nr, const QByteArray& nazwa, Currency ilosc, const QByteArray& Jedn, char ptu, Currency Cena,
                Currency Wartosc);
    QByteArray LiniaParagonu(const QByteArray& nazwa, Currency ilosc, const QByteArray& Jedn, char ptu, Currency Cena,
                             Currency Wartosc) const;
    void AnulujDok();
    virtual void zatwierdzPOZYCJE(Currency rabat, Currency wplata, Currency total, const QByteArray& NrDok) = 0;
    void zatwierdzDok();
    uint16_t Nr_paragonu();

    // The clock shift in the printer's unit; the sign gives the direction.
    int32_t OIleCzas = 0;

protected:
    // One command: ESC, the command byte and its data; with czekajNaAck the printer's ACK is awaited.
    virtual void Komenda(uint8_t kod, const QByteArray& dane, bool czekajNaAck) = 0;
    // A query answered by ACK or NAK and n data bytes, which land at the start of BufDrFisk.
    virtual void Zapytanie(uint8_t kod, int n) = 0;
    virtual bool WyslijBajty(const QByteArray& bajty) = 0;
    virtual bool OdbierzBajt(uint8_t& bajt) = 0;
    // The serial driver changes the port's time-outs around the clock query.
    virtual void CzasyOczekiwania(int32_t) {}
    // Whether the periodic report explains the status also after a success.
    virtual bool StatusPoRaporcieZawsze() const = 0;
    void SprawdzStatus(bool tylkoPoBledzie);

    // The last awaited answer did not come or was neither ACK nor NAK: the printer may have done the command.
    bool FOdpowiedzUtracona = false;
    // The last query was answered by NAK.
    bool FNakZapytania = false;

private:
    // The header, every line and their count checked before anything is sent; an empty text when all fit.
    QString NiewysylalnyParagon(TDokFisk& DokFisk);
    // The printer's receipt number; false when it cannot be read.
    bool LicznikParagonow(uint16_t& nr);
    // The confirmation of the receipt and its outcome; a lost answer is checked against the receipt number.
    void ZatwierdzParagon(TDokFisk& DokFisk, bool znanyLicznik, uint16_t nrPrzed);
};

// Elzab over the serial line.
class TdfElzab : public TdfElzabWspolny {
public:
    void InicjujDrukarke() override;
    void zatwierdzPOZYCJE(Currency rabat, Currency wplata, Currency total, const QByteArray& NrDok) override;

protected:
    TdfElzab();

    void Komenda(uint8_t kod, const QByteArray& dane, bool czekajNaAck) override;
    void Zapytanie(uint8_t kod, int n) override;
    bool WyslijBajty(const QByteArray& bajty) override;
    bool OdbierzBajt(uint8_t& bajt) override;
    void CzasyOczekiwania(int32_t czas) override;
    bool StatusPoRaporcieZawsze() const override { return true; }
};

// Elzab through the maker's library port.
class TdfElzabDLL : public TdfElzabWspolny {
public:
    ~TdfElzabDLL() override;
    void InicjujDrukarke() override;
    void zatwierdzPOZYCJE(Currency rabat, Currency wplata, Currency total, const QByteArray& NrDok) override;

    TBuforBajtow BufBajtowOdebr{};
    TBuforBajtow BufBajtowDoPOsl{};

protected:
    // The folder of the maker's library; the executable's by default. Raises when the library is unusable.
    explicit TdfElzabDLL(const QString& folderBiblioteki = QCoreApplication::applicationDirPath());

    void Komenda(uint8_t kod, const QByteArray& dane, bool czekajNaAck) override;
    void Zapytanie(uint8_t kod, int n) override;
    bool WyslijBajty(const QByteArray& bajty) override;
    bool OdbierzBajt(uint8_t& bajt) override;
    bool StatusPoRaporcieZawsze() const override { return false; }

private:
    std::unique_ptr<TRS232ELZAB> FRS232ELZAB;
};
