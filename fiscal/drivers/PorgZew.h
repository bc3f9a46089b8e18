#pragma once

#include "fiscal/drivers/DrukFisk.h"

#include <QCoreApplication>
#include <QStringList>

// Any printer through the external driver program of its family: every operation writes what the program
// needs, runs it hidden with its parameter words and reads its error file and, for some functions, its result
// file. The program and the files "df_dan", "df_wyn" and "df_err" followed by the workstation number lie in
// the executable's folder. Invoices are not printed.
class TdfPorgZew : public TdrukFisk {
public:
    void PobierzDateCzas(bool WylKom, int32_t aCzekaj) override;
    void InicjujDrukarke() override;
    void CzytajCzasDrFisk(bool WylKom) override;
    void StatusDrFisk() override;
    void DobowyRaportFiskalny() override;
    void RaportOkresowy(TDateTime aOd, TDateTime aDo) override;
    void OtwarcieSzuflady() override;
    // The program's code page, whatever mode is asked.
    QByteArray ZamienStandardLiter(const QByteArray& we, uint8_t jakiTypLiter) override;
    void WysylajDoDrukarkiFisk(TDokFisk& DokFisk) override;
    void WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk) override;

    TRodzSterowDrukFisk RodzSterow() const { return FRodzSterow; }
    // The letter conversion mode of the program: 1 Mazovia (Posnet), 2 code page 852 (Elzab), 0 none (Spark).
    uint8_t TrybLiter() const;
    // The words for one function as the program gets them: "ci=4 ca=3F8 pl=M nf=6 rp=0 ns=1 " and so on.
    QByteArray ParametryProgramu(int32_t nf, const QByteArray& extra) const;
    // The data file's bytes for a receipt.
    QByteArray DanePliku(TDokFisk& DokFisk);
    // Initial, point and the rest of the operator's name, ten characters at most.
    static QByteArray SkrotOperatora(const QByteArray& aNazwa);
    QString PlikDanych() const;
    QString PlikWyniku() const;
    QString PlikBledu() const;
    QString SciezkaProgramu() const;

    // The program file name beside the executable; "sPOSNET", "sELZAB" or "sSPARK" by the kind.
    QString ProgramSterownika;
    // The folder of the program and its files.
    QString Katalog;

protected:
    explicit TdfPorgZew(TRodzSterowDrukFisk ARodzSterow,
                        const QString& aKatalog = QCoreApplication::applicationDirPath());
    bool WyslijCzasDrFisk(TDateTime aCzas) override;

private:
    // Runs one function; false when the run or the program failed (BladTrans set).
    bool Uruchom(int32_t nf, const QByteArray& extra);
    void ZglosBlad(int32_t n, const QString& szczegol = QString());
    // The workstation number names the files: letters and digits only.
    bool StanowiskoPoprawne();
    void ZapiszPlikDanych(TDokFisk& DokFisk);
    // The file's lines back in Windows-1250, in the report viewer.
    void PokazPlik(const QString& plik);
    QString Plik(const char* wzor) const;

    TRodzSterowDrukFisk FRodzSterow;
};
