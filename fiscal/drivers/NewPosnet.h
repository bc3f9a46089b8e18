#pragma once

#include "fiscal/drivers/DrukFisk.h"
#include "fiscal/port/PosnetNewLib.h"

// Posnet printers of the new protocol, through the maker's library: every operation is a request of the
// library interface, whose exceptions the driver shows with the operation's message. It counts as
// initialised only while it is connected, so an operation after a failed connection tries again.
class TdfNewPosnet : public TdrukFisk {
public:
    ~TdfNewPosnet() override;

    void PobierzDateCzas(bool WylKom, int32_t aCzekaj) override;
    // No serial port of the base: the library owns the link.
    void UtworzPort() override;
    void InicjujDrukarke() override;
    void CzytajCzasDrFisk(bool WylKom) override;
    void StatusDrFisk() override;
    void DobowyRaportFiskalny() override;
    void RaportOkresowy(TDateTime aOd, TDateTime aDo) override;
    void OtwarcieSzuflady() override;
    void WysylajDoDrukarkiFisk(TDokFisk& DokFisk) override;
    void WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk) override;
    virtual void ZakonczTransakcje(TDokFisk& DokFisk, const QByteArray& aNumerDok, Currency aWartosc,
                                   Currency aGotowka);

    // "Symbol stawki vat produktu poza symbolami ABCDEFG" for a rate letter outside A to G, before anything
    // of the line is sent.
    void WyslijPozycje(TDokFisk& DokFisk, const QByteArray& aNazwa, bool aRabat);
    // 0 unless the payment form is forced to one of 2 to 8.
    uint8_t KodFormyPlatnosci() const;
    void UstawStopke(const QByteArray& aNumerDok);
    void ZakonczFakture(Currency aWartosc);

    TPosnetNewLib& PosLib() const { return *fPosLib; }
    bool ConnUSB() const { return FConnUSB; }

protected:
    // The folder of the maker's library; the executable's by default. Raises when the library is unusable.
    explicit TdfNewPosnet(bool AIsUsbConn, const QString& folderBiblioteki = QCoreApplication::applicationDirPath());
    bool WyslijCzasDrFisk(TDateTime aCzas) override;

private:
    enum class TKoniec { Wydrukowany, Niewydrukowany, Nieznany };

    // Prints the document (a receipt, or an invoice) through the given steps; a failure cancels it and marks it 2.
    // An end whose answer is lost is judged by the printer's counter of such documents: counted, it is printed (1)
    // and nothing follows it; not counted, a failure; unknown, cancelled and marked unknown (3).
    void Drukuj(TDokFisk& DokFisk, bool aFaktura, const QString& aBlad, const std::function<void()>& aKroki);
    // The number of the printer's last receipt, or invoice; false when the printer does not tell.
    bool Licznik(bool aFaktura, int64_t& aLicznik);
    TKoniec KoniecBezOdpowiedzi(bool aFaktura, bool aZnanyLicznik, int64_t aLicznikPrzed);
    // Runs the printer command; its device error is shown after the operation's text.
    bool Wykonaj(const QString& aBlad, const std::function<void()>& aKomenda);

    std::unique_ptr<TPosnetNewLib> fPosLib;
    bool FConnUSB = false;
    // Set once the end of the document is sent.
    bool FWKoncu = false;
};
