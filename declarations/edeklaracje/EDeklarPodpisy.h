#pragma once

#include "platform/crypto/X509Certificate.h"

#include <QList>
#include <QString>
#include <functional>

// Where the e-declaration services are reached: their addresses and the authorities trusted for them.
struct TEDeklarAdresy {
    QString EDeklaracje;
    QString EDeklaracjeUBD;
    QString Intrastat;
    // The addressee named in the customs envelope: the channel's test port, whatever address is posted to.
    QString IntrastatAdresat;
    // PEM file of the trusted authorities; empty means the system's trust store.
    QString PlikCA;
    int CzasPolaczeniaMs = 10000;
    int CzasOdpowiedziMs = 60000;
    // The configured endpoints.
    static TEDeklarAdresy Skonfigurowane();
};

// The signers a wizard signs with: (source file, signed file, certificate); failures raise.
struct TEDeklarPodpisy {
    std::function<void(const QString&, const QString&, const TX509CertificateRef&)> XAdES;
    std::function<void(const QString&, const QString&, const TX509CertificateRef&)> XAdESPUESC;
    std::function<void(const QString&, const QString&, const TX509CertificateRef&)> PKCS7;
    // The signers of the certificate store's files.
    static TEDeklarPodpisy Domyslne();
    // The certificates that may sign declarations, and the chooser window over them (null: none chosen).
    static QList<TX509CertificateRef> DostepneCertyfikaty();
    static TX509CertificateRef WybierzCertyfikat(const QList<TX509CertificateRef>& aDostepne);
};
