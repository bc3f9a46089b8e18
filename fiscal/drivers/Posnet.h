#pragma once

#include "fiscal/drivers/DrukFisk.h"

#include <QDeadlineTimer>

// Posnet printers over the serial line with the Thermal frames built here: ESC "P", the body, the checksum,
// ESC "\". After a command the printer's status byte is asked with ENQ; its bit 0x04 tells that the command
// was taken. Receipts only: invoices are not printed.
class TdfPosnet : public TdrukFisk {
public:
    void PobierzDateCzas(bool WylKom, int32_t aCzekaj) override;
    void InicjujDrukarke() override;
    void CzytajCzasDrFisk(bool WylKom) override;
    void StatusDrFisk() override;
    void DobowyRaportFiskalny() override;
    void RaportOkresowy(TDateTime aOd, TDateTime aDo) override;
    void OtwarcieSzuflady() override;
    // Mazovia, whatever mode is asked.
    QByteArray ZamienStandardLiter(const QByteArray& we, uint8_t jakiTypLiter) override;
    void WysylajDoDrukarkiFisk(TDokFisk& DokFisk) override;
    void WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk) override;
    // The receipt header with the document number.
    virtual void WyslijNaglowek(const QByteArray& aNrDok);

    // Completes a frame that begins with ESC "P" by the checksum of what follows and the end bytes.
    static QByteArray DodajSumeKontrolna(const QByteArray& poczatek);
    // The line of the current position with its number; ERangeError (a text for the user) for a name or a printed
    // unit with a control character, which would split or end the frame.
    QByteArray RamkaPozycji(TDokFisk& DokFisk, int32_t numer);
    // The end of the receipt: the plain form, or the 2001 form with the cashier and the change.
    QByteArray RamkaZakonczenia(const TDokFisk& DokFisk) const;
    // The cashier of the 2001 end: the initial, "." and the surname, at most 10 characters.
    static QByteArray Kasjer(const QByteArray& NazwaOperatora);

protected:
    TdfPosnet();
    bool WyslijCzasDrFisk(TDateTime aCzas) override;

    // Sends a frame; with zEnq the status byte decides BladTrans, and no status byte at all or a failed send
    // (FStatusUtracony) is a failure too. A limit bounds the sending and all the reads of the status together.
    void Wyslij(const QByteArray& ramka, bool zEnq, int32_t limitMs = 0);
    // Sends the frame of a body and reads the one frame of the reply into BufDrFisk.
    void KomendaZOdpowiedzia(const QByteArray& body, bool zSuma);

    bool FHom2001 = false;
    bool FStatusUtracony = false;
    // While a receipt ends: the end's limit, which bounds every send and read until the end's outcome is known.
    QDeadlineTimer FTermin{QDeadlineTimer::Forever};

private:
    // The port's time-outs for one wait: what is left until the deadline, at most `zwykly`, and at least a moment,
    // so that a frame still goes out. Nothing changes without a deadline.
    void CzasyDoTerminu(const QDeadlineTimer& termin, int32_t zwykly);
    // The receipt counter of the status reply; false when it cannot be read.
    bool LiczbaParagonow(int64_t& liczba);
    // The end of the receipt and its outcome; a lost status is checked against the receipt counter.
    void ZakonczParagon(TDokFisk& DokFisk, bool znanyLicznik, int64_t licznikPrzed);
    void Anuluj();
    // After a failed command: the printer's status is asked, the command's name shown, BladTrans stays set.
    void RaportBledu(const char* nazwa);
};

// Posnet printers with the 2001 receipt header and end.
class TdfPosnet2001 : public TdfPosnet {
protected:
    TdfPosnet2001();
};

// Innova printers: the Posnet frames with their own receipt header, on a port that waits for its output.
class TdfInova : public TdfPosnet {
public:
    void UtworzPort() override;
    void WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk) override;
    void WyslijNaglowek(const QByteArray& aNrDok) override;

protected:
    TdfInova();
};
