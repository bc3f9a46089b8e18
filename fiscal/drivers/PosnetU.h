#pragma once

#include "fiscal/drivers/DrukFisk.h"
#include "fiscal/port/RS232PosnetAbst.h"

#include <QCoreApplication>

// The Posnet receipt header of the own transport: the number of lines and "0$h".
class TOrginalPosnetHeaderProvider : public TPosnetHeaderProvider {
public:
    QByteArray getHeader(uint8_t aNrOfLines, const QByteArray& aNrDok) override;
};

// The Innova receipt header of the own transport: "0;1$h#", the document number and CR.
class TInnovaPosnetHeaderProvider : public TPosnetHeaderProvider {
public:
    QByteArray getHeader(uint8_t aNrOfLines, const QByteArray& aNrDok) override;
};

// What the drivers over the Posnet Thermal interface share: every printer operation is one call of the
// interface with its record, in the 2001 command set or the older one. A document has at most 255 positions:
// a longer one is refused before anything is sent and stays as it was.
class TdfPosnetThermal : public TdrukFisk {
public:
    ~TdfPosnetThermal() override;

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

    void WyslijPozycje(int32_t aNumer, const QByteArray& aTekst, Currency aIlosc, const QByteArray& aJm, char aVat,
                       Currency aCena, Currency aWartosc);
    void AnulujParagon();

    TRS232POSNETABST& Transport() const { return *FRS232POSNET; }
    bool NowyProtokol2001() const { return FNowyProtokol2001; }
    // The operator as the printer prints it: the initial, "." and the surname, at most 10 characters.
    static QByteArray KrotkaNazwaOperatora(const QByteArray& NazwaOperatora);

protected:
    TdfPosnetThermal(bool NowyProtokol2001, std::unique_ptr<TRS232POSNETABST> aTransport);
    bool WyslijCzasDrFisk(TDateTime aCzas) override;

    // The transport's USB argument.
    virtual bool PortUSB() const = 0;
    virtual void NaglowekParagonu(TDokFisk& DokFisk) = 0;
    virtual void KoniecParagonu(TDokFisk& DokFisk) = 0;
    virtual void WyslijNaglowekFaktury(TDokFisk& DokFisk) = 0;
    virtual void ZakonczFakture(TDokFisk& DokFisk) = 0;
    // The command named in the message of a failed invoice header.
    virtual QString NazwaNaglowkaFaktury() const = 0;
    // Brackets an invoice printout on the transport.
    virtual void StartFaktury(const TDokFisk&) {}
    virtual void StopFaktury() {}

    // The library's invoice header with the buyer lines cut to the given length.
    void WyslijLBFVHDR(const TDokFisk& DokFisk, int32_t dlugoscLinii);
    // The 2001 end of a receipt; the texts pass through the parameters' letters when asked.
    void ZakonczLBTRXEND1(const QByteArray& aNrDok, const QByteArray& aNazwaOperatora, Currency aWartosc,
                          Currency aGotowka, bool zamienLitery);

    std::unique_ptr<TRS232POSNETABST> FRS232POSNET;
    bool FNowyProtokol2001 = false;

private:
    bool ZaDuzoPozycji(const TDokFisk& DokFisk);
    bool WyslijPozycjeDokumentu(TDokFisk& DokFisk);
    // The end of a printout: cancelled on failure, else accepted and the drawer opened when configured.
    void ZakonczDokument(TDokFisk& DokFisk);
    // The number of receipts the printer has counted; false when it does not tell.
    bool LiczbaParagonow(uint32_t& aLiczba);
    // After a failed end: true when its answer was lost rather than refused, so the printer may have printed it.
    bool KoniecBezOdpowiedzi() const;
    // A document whose end went unanswered and whose outcome cannot be learnt: cancelled and marked unknown.
    void WynikNieznanyDokumentu(TDokFisk& DokFisk, bool aFaktura);
    void PokazStatus(const QList<QByteArray>& stawki, const QList<QByteArray>& totalizery, uint8_t Pe, uint8_t Pm,
                     uint8_t Pz, uint8_t Pyy, uint8_t Pmm, uint8_t Pdd, uint32_t NrOfReceipts, const char* Cash,
                     const char* SerialNr);
};

// Posnet printers over the Thermal interface: the maker's library (aDLL) or the own protocol on a serial or
// USB port.
class TdfPosnetU : public TdfPosnetThermal {
public:
    ~TdfPosnetU() override;

    // The header provider of the own transport comes from the finished driver.
    void UtworzPort() override;
    virtual void ZakonczTransakcje(TDokFisk& DokFisk, const QByteArray& aNrDok, Currency aWartosc, Currency aGotowka);
    virtual void WyslijNaglowek(const QByteArray& aNrDok);
    virtual std::unique_ptr<TPosnetHeaderProvider> UtworzDostawceNaglowka();

protected:
    // The library is looked for in the given folder.
    TdfPosnetU(bool NowyProtokol2001, bool aDLL, bool USB,
               const QString& folderBiblioteki = QCoreApplication::applicationDirPath());

    bool PortUSB() const override { return FUSB; }
    void NaglowekParagonu(TDokFisk& DokFisk) override;
    void KoniecParagonu(TDokFisk& DokFisk) override;
    void WyslijNaglowekFaktury(TDokFisk& DokFisk) override;
    void ZakonczFakture(TDokFisk& DokFisk) override;
    QString NazwaNaglowkaFaktury() const override { return QStringLiteral("LBTRSHDR"); }
    void StartFaktury(const TDokFisk& DokFisk) override;
    void StopFaktury() override;

    bool FUSB = false;

private:
    std::unique_ptr<TPosnetHeaderProvider> FDostawcaNaglowka;
};

// Innova printers over the Thermal interface: their own receipt header, and every receipt ends with the
// payment end.
class TdfInovaU : public TdfPosnetU {
public:
    void ZakonczTransakcje(TDokFisk& DokFisk, const QByteArray& aNrDok, Currency aWartosc, Currency aGotowka) override;
    std::unique_ptr<TPosnetHeaderProvider> UtworzDostawceNaglowka() override;

protected:
    using TdfPosnetU::TdfPosnetU;
};

// Posnet printers through the maker's library alone.
class TdfPosnetDLL : public TdfPosnetThermal {
public:
    // With fTrybOffLine the header announces the number of positions.
    void WyslijNaglowek(TDokFisk& DokFisk);
    void ZakonczParagon(TDokFisk& DokFisk);

protected:
    explicit TdfPosnetDLL(bool NowyProtokol2001,
                          const QString& folderBiblioteki = QCoreApplication::applicationDirPath());

    bool PortUSB() const override { return false; }
    void NaglowekParagonu(TDokFisk& DokFisk) override { WyslijNaglowek(DokFisk); }
    void KoniecParagonu(TDokFisk& DokFisk) override { ZakonczParagon(DokFisk); }
    void WyslijNaglowekFaktury(TDokFisk& DokFisk) override;
    void ZakonczFakture(TDokFisk& DokFisk) override;
    QString NazwaNaglowkaFaktury() const override { return QStringLiteral("LBTFVHDR"); }
};
