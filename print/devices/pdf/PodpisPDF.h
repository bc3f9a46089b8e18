#pragma once

#include "platform/crypto/X509Certificate.h"
#include "platform/rtl/Currency.h"

#include <QString>
#include <QStringList>

#include <optional>

using TPdfCertificateRef = TX509CertificateRef;

// Signs finished PDF files with a certificate from a file (DER, PEM, PKCS#12) or from the user's
// certificate store, a folder of PEM and PKCS#12 files named by the registry value
// "\Software\Kelmar\PodpisPDF\KatalogCertyfikatow".
class TPodpisPDF {
public:
    // The store of the configured folder (KatalogMagazynu()).
    TPodpisPDF() = default;
    explicit TPodpisPDF(const QString& aKatalogMagazynu) : fKatalogMagazynu(aKatalogMagazynu) {}

    static QString KatalogMagazynu();

    void SetfontTytul(Currency value) { fFontTytul = value; }
    void SetfontTekst(Currency value) { fFontTekst = value; }

    // One text per certificate of the store, in the store's order: "Właściciel: " CN ", Emitent: " issuer CN.
    QStringList OpisyCertyfikatow() const;
    // The store's files that gave no certificate, with the reason of each.
    const QList<TCertificateFolder::TSkipped>& PominieteWMagazynie() const;
    // The store's certificate at that place of the list; none outside it (no item chosen).
    TPdfCertificateRef CertyfikatNr(int aIndex) const;
    // The first certificate whose public-key hash (40 lower-case hex digits) equals the text exactly.
    TPdfCertificateRef CertyfikatZHasha(const QString& aHash) const;
    // Shows "Nie można odczytać pliku z certyfikatem" and answers none for a file it cannot read.
    TPdfCertificateRef CertyfikatZPliku(const QString& aPlik, const QString& aHaslo) const;
    // The certificate can sign now: it is within its dates, its private key belongs to it and its key
    // usage allows signatures.
    static bool SprawdzPoprawnosc(const TPdfCertificateRef& aCert);
    // Millimetres to points with the divisor 25.339, four decimals, halves to even.
    static Currency mmNaPT(Currency aValue);
    // Signs the input into the output; the output stays as it was after any failure. aTypPodPisu: 0
    // invisible, 1 visible box, 2 certification with the box, other values invisible. The box in points,
    // x from the left and y from the bottom edge of the first page.
    bool PodpiszPDF(const TPdfCertificateRef& aCert, const QString& aPlikWejscie, const QString& aPlikWyjscie,
                    const QString& aAutor, const QString& aPowod, int aTypPodPisu, const QString& aKatalogTemp,
                    int aWysokosc, int aSzerokosc, int aX, int aY);

    // The store's certificates; the folder is read at the first question, so a signer that never signs
    // from the store never reads it.
    const QList<TPdfCertificateRef>& Certyfikaty() const;

private:
    std::optional<QString> fKatalogMagazynu;
    mutable std::optional<TCertificateFolder> fWinCertStorage;
    Currency fFontTytul;
    Currency fFontTekst;
};
