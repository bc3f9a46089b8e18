#pragma once

#include "fiscal/drivers/DrukFisk.h"
#include "fiscal/port/RS232Giga.h"

#include <QStringList>

// The Elemis GIGA printer through the maker's library: every operation is one call of the port, whose failure
// is shown with the action and the printer's error number and name. Receipts only.
class TdfGigaDLL : public TdrukFisk {
public:
    ~TdfGigaDLL() override;

    void PobierzDateCzas(bool WylKom, int32_t aCzekaj) override;
    void InicjujDrukarke() override;
    void UstawCzasDrFisk(TDateTime aCzas) override;
    void CzytajCzasDrFisk(bool WylKom) override;
    void StatusDrFisk() override;
    void DobowyRaportFiskalny() override;
    void RaportOkresowy(TDateTime aOd, TDateTime aDo) override;
    void OtwarcieSzuflady() override;
    // No conversion, whatever mode is asked.
    QByteArray ZamienStandardLiter(const QByteArray& we, uint8_t jakiTypLiter) override;
    void WysylajDoDrukarkiFisk(TDokFisk& DokFisk) override;
    void WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk) override;

    // The sixteen lines of the status page, each label padded to 46 characters.
    static QStringList LinieStatusu(const THardwareStatus& status);

    TRS232GIGA& RS232GIGA() const { return *FRS232GIGA; }

protected:
    // The folder of the maker's library; the executable's by default. Raises when the library is unusable.
    explicit TdfGigaDLL(const QString& folderBiblioteki = QCoreApplication::applicationDirPath());
    bool WyslijCzasDrFisk(TDateTime aCzas) override;

private:
    // The action, CR LF, "Błąd nr - ", the port's last error and its name.
    void BladGiga(const QString& akcja) const;
    void AnulujParagon();

    std::unique_ptr<TRS232GIGA> FRS232GIGA;
};
