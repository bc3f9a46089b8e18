#pragma once

#include "windows/edit/formaEDYCJA.h"

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TPodpisPDF;
class TQEdit;
class TSlownikBtn;
struct TUstaw;
struct TRamkaPodpisuPDF;
class TvhComboBox;

// "Konfiguracja podpisu PDF": author, reason, kind, the box of a visible signature and the certificate,
// from a file or from the certificate store.
class TfUstawieniaPodpisPDF : public TformaEDYCJAWsp {
    Q_OBJECT

public:
    // aKatalogMagazynu: the certificate store's folder; the configured one when empty.
    explicit TfUstawieniaPodpisPDF(const QString& aKatalogMagazynu = QString());
    ~TfUstawieniaPodpisPDF() override;

    // The file dialog's filter as the system writes it, and in the form Qt's dialog reads.
    static QString FiltrCertyfikatow() { return QStringLiteral("Certyfikat PKCS#12|*.pfx;*.p12|Wszystkie|*.*"); }
    static QString FiltrDialogu(const QString& aFiltr);
    // The window on a printer's signing settings, modal: OK takes its data into aUstaw; the signature box
    // goes back into aRamka however it closes. True when it closed with OK.
    static bool Edytuj(TUstaw& aUstaw, TRamkaPodpisuPDF& aRamka);

    void SetStartData(const QString& aAutor, const QString& aPowod, int aRodzaj, bool aCertZPliku,
                      const QString& aCertZPlikuPath, const QString& aCertZPlikuHaslo, bool aCertZKlucz,
                      const QString& aCertZKluczPath);
    void GetEndData(QString& aAutor, QString& aPowod, int& aRodzaj, bool& aCertZPliku, QString& aCertZPlikuPath,
                    QString& aCertZPlikuHaslo, bool& aCertZKlucz, QString& aCertZKluczPath) const;

    void BBzapiszClick(QObject* Sender) override;
    void FormActivate() override;

    // Asks for the certificate file with the filter; an empty answer leaves the path alone.
    std::function<QString(QWidget* parent, const QString& filter)> WybierzPlik;

    QLineEdit* E_Autor = nullptr;
    QLineEdit* E_powod = nullptr;
    TvhComboBox* CB_Rodzaj = nullptr;
    QGroupBox* GB_Ustawienia = nullptr;
    QGroupBox* GB_Przesuniecie = nullptr;
    QGroupBox* GB_Rozmiar = nullptr;
    TQEdit* QE_X = nullptr;
    TQEdit* QE_Y = nullptr;
    TQEdit* QE_S = nullptr;
    TQEdit* QE_W = nullptr;
    QRadioButton* RB_Cert_Plik = nullptr;
    QRadioButton* RB_Cert_klucz = nullptr;
    QLabel* L_Plik = nullptr;
    QLineEdit* E_PlikCert = nullptr;
    TSlownikBtn* SB_Plik_Cert = nullptr;
    QLabel* L_Haslo = nullptr;
    QLineEdit* E_Haslo = nullptr;
    QLabel* L_Urzadzenie = nullptr;
    TvhComboBox* CB_Cert = nullptr;
    // The store's files that gave no certificate, with their reasons; hidden when there are none.
    QLabel* L_Pominiete = nullptr;

private:
    void BuildControls();
    void CB_RodzajChange();
    void RB_Cert_PlikClick();
    void RB_Cert_kluczClick();
    void UstawZrodlo();
    void SB_Plik_CertClick();
    void PokazPominiete();

    std::unique_ptr<TPodpisPDF> FPodpisPDF;
};
