/*
 * Picks the certificates fit for signing out of a store folder and describes them for display. The
 * public overloads without arguments fill in the configured store folder, the CA folder and the
 * current UTC time, then call the overloads that take them. Both kinds of search end in Qualifying
 * and differ only in whether non-repudiation is demanded. Nothing is cached, so each call opens
 * the store folder again.
 */
#include "declarations/edeklaracje/SBCertSelector.h"

#include "platform/rtl/Registry.h"
#include "print/devices/pdf/PodpisPDF.h"

#include <openssl/x509v3.h>

namespace {

// Keeps the store's order and drops a certificate at its first failed test: private key, chain at
// the given moment, then key usage.
TCertStore Qualifying(const QString& storeFolder, const QString& caFolder, const QDateTime& at,
                      bool nonRepudiation)
{
    TCertStore result;
    const TCertificateFolder store(storeFolder);
    for (const TX509CertificateRef& cert : store.Certificates()) {
        if (!cert->KeyMatches() || !cert->ChainProblem(caFolder, at).isEmpty())
            continue;
        const std::optional<uint32_t> usage = cert->KeyUsage();
        // A missing key-usage extension counts as a refusal here, not as permission. With the
        // extension, a mask of 0xC0 passes because it contains the 0x40 bit, while 0x80 alone does
        // not.
        if (nonRepudiation && !(usage && (*usage & KU_NON_REPUDIATION)))
            continue;
        result.append(cert);
    }
    return result;
}

} // namespace

// Copies the texts out and does not keep the pointer, so the data stays usable after the
// certificate is gone.
TCertData::TCertData(const TX509Certificate* ACert)
{
    if (!ACert)
        return;
    OdciskPalca = ACert->PublicKeyHash();
    WystawionyDla = ACert->SubjectCommonName();
    WystawionyPrzez = ACert->IssuerCommonName();
    PrzyjaznaNazwa = ACert->FriendlyName();
    UzycieKlucza = TSBCertSelector::KeyUsageText(*ACert);
    // Expiry is shown in local time, so 23:30 UTC can appear as the next day.
    DataWygasniecia = TDateTime::FromQDateTime(ACert->NotAfter().toLocalTime());
}

TCertStore TSBCertSelector::GetAvailCertificates()
{
    return GetAvailCertificates(TPodpisPDF::KatalogMagazynu(), KatalogCA(), QDateTime::currentDateTimeUtc());
}

TCertStore TSBCertSelector::GetAvailCertificatesMinFilter()
{
    return GetAvailCertificatesMinFilter(TPodpisPDF::KatalogMagazynu(), KatalogCA(), QDateTime::currentDateTimeUtc());
}

TCertStore TSBCertSelector::GetAvailCertificates(const QString& storeFolder, const QString& caFolder,
                                                 const QDateTime& at)
{
    return Qualifying(storeFolder, caFolder, at, true);
}

TCertStore TSBCertSelector::GetAvailCertificatesMinFilter(const QString& storeFolder, const QString& caFolder,
                                                          const QDateTime& at)
{
    return Qualifying(storeFolder, caFolder, at, false);
}

QList<TCertificateFolder::TSkipped> TSBCertSelector::SkippedFiles()
{
    return SkippedFiles(TPodpisPDF::KatalogMagazynu());
}

// Lists only files that yielded no certificate; those that Qualifying turned down are not reported
// here.
QList<TCertificateFolder::TSkipped> TSBCertSelector::SkippedFiles(const QString& storeFolder)
{
    return TCertificateFolder(storeFolder).Skipped();
}

QString TSBCertSelector::KatalogCA()
{
    TRegistry registry;
    // If the key cannot be opened, the searches go on with an empty CA folder name.
    if (!registry.OpenKey(QStringLiteral("\\Software\\Kelmar\\PodpisPDF"), false))
        return {};
    return registry.ReadString(QStringLiteral("KatalogCA"));
}

QString TSBCertSelector::KeyUsageText(const TX509Certificate& ACert)
{
    // The order of this table is the order of the names in the text.
    static const QList<QPair<uint32_t, QString>> names{
        {KU_DIGITAL_SIGNATURE, QStringLiteral("Podpis cyfrowy")},
        {KU_NON_REPUDIATION, QStringLiteral("Bez odrzucania")},
        {KU_KEY_ENCIPHERMENT, QStringLiteral("Transport klucza")},
        {KU_DATA_ENCIPHERMENT, QStringLiteral("Szyfrowanie danych")},
        {KU_KEY_AGREEMENT, QStringLiteral("Uzgadnianie klucza")},
        {KU_KEY_CERT_SIGN, QStringLiteral("Podpisywanie certyfikatu")},
        {KU_CRL_SIGN, QStringLiteral("Podpisywanie listy CRL")},
        {KU_ENCIPHER_ONLY, QStringLiteral("Tylko szyfrowanie")},
        {KU_DECIPHER_ONLY, QStringLiteral("Tylko odszyfrowywanie")},
    };
    const std::optional<uint32_t> usage = ACert.KeyUsage();
    if (!usage)
        return {};
    QStringList set;
    // A mask of 0xC0 matches the first two entries and gives "Podpis cyfrowy, Bez odrzucania".
    for (const auto& [bit, name] : names)
        if (*usage & bit)
            set << name;
    return set.join(QStringLiteral(", "));
}
