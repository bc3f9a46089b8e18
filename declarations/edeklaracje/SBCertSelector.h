#pragma once

#include "platform/crypto/X509Certificate.h"
#include "platform/rtl/DateTime.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A memory certificate store: the certificates in store order.
using TCertStore = QList<TX509CertificateRef>;

// What the chooser shows of one certificate.
class TCertData {
public:
    // All fields empty for no certificate.
    explicit TCertData(const TX509Certificate* ACert);
    TCertData clone() const { return *this; }

    QString OdciskPalca;     // the key-hash text
    QString WystawionyDla;   // the subject's common name
    QString WystawionyPrzez; // the issuer's common name
    QString PrzyjaznaNazwa;  // the friendly name of the store entry
    QString UzycieKlucza;    // the key-usage text
    TDateTime DataWygasniecia;
};

// Finds the certificates that may sign declarations. The store is the certificate folder shared with the
// PDF signing (TPodpisPDF::KatalogMagazynu()); chains verify against the CA folder named by the registry
// value "\Software\Kelmar\PodpisPDF\KatalogCA" and the system's trust store.
class TSBCertSelector {
public:
    // Within their dates with a verified chain, with their private key, and with a key-usage extension
    // that sets non-repudiation.
    static TCertStore GetAvailCertificates();
    // Within their dates with a verified chain and with their private key.
    static TCertStore GetAvailCertificatesMinFilter();

    // The same over a given store folder and CA folder at a given moment.
    static TCertStore GetAvailCertificates(const QString& storeFolder, const QString& caFolder, const QDateTime& at);
    static TCertStore GetAvailCertificatesMinFilter(const QString& storeFolder, const QString& caFolder,
                                                    const QDateTime& at);

    // The store's files that gave no certificate, with the reason of each.
    static QList<TCertificateFolder::TSkipped> SkippedFiles();
    static QList<TCertificateFolder::TSkipped> SkippedFiles(const QString& storeFolder);

    static QString KatalogCA();
    // The set usages in their fixed order, "Podpis cyfrowy, Bez odrzucania, ..."; empty without the
    // extension.
    static QString KeyUsageText(const TX509Certificate& ACert);
};
