#pragma once

#include "fiscal/drivers/DrukFisk.h"

// Spark printers over the serial line: STX, the command, ETX and an XOR checksum; the printer answers ACK,
// NAK or a reply frame. TdfSpark behaves as the 1.05 firmware.
class TdfSpark : public TdrukFisk {
public:
    void PobierzDateCzas(bool WylKom, int32_t aCzekaj) override;
    void InicjujDrukarke() override;
    void CzytajCzasDrFisk(bool WylKom) override;
    void StatusDrFisk() override;
    void DobowyRaportFiskalny() override;
    void RaportOkresowy(TDateTime aOd, TDateTime aDo) override;
    void OtwarcieSzuflady() override;
    // Spark takes Windows-1250 letters (mapped to its own table per line), whatever mode is asked.
    QByteArray ZamienStandardLiter(const QByteArray& we, uint8_t jakiTypLiter) override;
    void WysylajDoDrukarkiFisk(TDokFisk& DokFisk) override;
    void WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk) override;

    void ZalogujKasjera();
    void WylogujKasjera();
    void OtworzDrukarke();
    void ZamknjiDrukarke();

    // The frame of a command: STX, the command, ETX and the checksum.
    static QByteArray Ramka(const QByteArray& komenda);
    // XOR of every byte after STX up to and including ETX.
    static uint8_t SumaKontrolna(const QByteArray& odStxDoEtx);
    // The Windows-1250 Polish letters in the printer's code table; names over 255 bytes raise ERangeError.
    static QByteArray PolskieLiteryDrukarki(const QByteArray& text);
    // The line of the current position; ERangeError (a text for the user) for a price or quantity beyond its
    // field or a name with a control character, which the frame cannot carry.
    QByteArray RamkaPozycji(TDokFisk& DokFisk);

protected:
    TdfSpark();
    bool WyslijCzasDrFisk(TDateTime aCzas) override;

    bool Spark108 = false;

private:
    bool FOdpowiedzUtracona = false;

    // Sets BladTrans unless ACK came; FOdpowiedzUtracona when no answer of the printer's came at all.
    void PotwierdzonaWysylka(int32_t aOpoznienie);
    void KomendaZOdpowiedzia(const QByteArray& komenda, bool zSuma);
    // One send of the receipt; on failure the printer is asked whether it took the document.
    bool WyslijParagonu(const QByteArray& komenda, int32_t aOpoznienie);
    void SprawdzenieBledu();
    // The end of the receipt and its outcome; a lost acknowledgement is checked by cancelling: a receipt that the
    // printer still lets cancel was not printed.
    void ZakonczParagon(TDokFisk& DokFisk);
    static QByteArray DwieCyfry(int value);
    static QByteArray Rok(int year);
};

class TdfSpark105 : public TdfSpark {
public:
    void WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk) override;

protected:
    TdfSpark105();
};

class TdfSpark108 : public TdfSpark {
public:
    void WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk) override;

protected:
    TdfSpark108();
};
