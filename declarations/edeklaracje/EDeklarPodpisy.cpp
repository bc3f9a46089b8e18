/*
 * Binds the signing functions, the search for usable certificates and the chooser window into the
 * replaceable set of functions that a wizard signs with.
 */
#include "declarations/edeklaracje/EDeklarPodpisy.h"

#include "declarations/edeklaracje/CertChooser.h"
#include "declarations/edeklaracje/SBCertSelector.h"
#include "declarations/edeklaracje/SBXadesSigner.h"

TEDeklarPodpisy TEDeklarPodpisy::Domyslne()
{
    TEDeklarPodpisy p;
    // A null certificate passes through get() as a null pointer, and the signer then raises
    // ESignException.
    p.XAdES = [](const QString& src, const QString& dst, const TX509CertificateRef& cert) { SignXAdESFile(src, dst, cert.get()); };
    p.XAdESPUESC = [](const QString& src, const QString& dst, const TX509CertificateRef& cert) {
        SignXAdESFile_PUESC(src, dst, cert.get());
    };
    p.PKCS7 = [](const QString& src, const QString& dst, const TX509CertificateRef& cert) { SignPKCS7File(src, dst, cert.get()); };
    return p;
}

QList<TX509CertificateRef> TEDeklarPodpisy::DostepneCertyfikaty() { return TSBCertSelector::GetAvailCertificates(); }

TX509CertificateRef TEDeklarPodpisy::WybierzCertyfikat(const QList<TX509CertificateRef>& aDostepne)
{
    TCertChooser chooser;
    // The chooser gets a pointer to the caller's list, which outlives this local window.
    chooser.SetCertStore(&aDostepne);
    chooser.SetSkipped(TSBCertSelector::SkippedFiles());
    return chooser.exec() == mrOk ? chooser.SelectedCert() : nullptr;
}
