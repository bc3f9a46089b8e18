/*
 * A finished PDF is signed by way of a private working copy: the input is copied, read back,
 * signed in memory, written to the copy and from there to the output, which is touched only in the
 * last step. Certificates come from a store folder opened on first use or from a single file, and
 * the caller passes the chosen one to PodpiszPDF. Expected failures show a message and answer
 * false or none.
 */
#include "print/devices/pdf/PodpisPDF.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "platform/crypto/PdfSignature.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>

QString TPodpisPDF::KatalogMagazynu()
{
    TRegistry registry;
    if (registry.OpenKey(QStringLiteral("\\Software\\Kelmar\\PodpisPDF"), false)) {
        const QString folder = registry.ReadString(QStringLiteral("KatalogCertyfikatow"));
        // An empty value counts as not set, so the folder in the user's configuration is used.
        if (!folder.isEmpty())
            return folder;
    }
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Kelmar/Certyfikaty"));
}

const QList<TPdfCertificateRef>& TPodpisPDF::Certyfikaty() const
{
    // The store object is created once and kept, so the references handed out live as long as this
    // signer does and must not outlast it.
    if (!fWinCertStorage)
        fWinCertStorage.emplace(fKatalogMagazynu ? *fKatalogMagazynu : KatalogMagazynu());
    return fWinCertStorage->Certificates();
}

const QList<TCertificateFolder::TSkipped>& TPodpisPDF::PominieteWMagazynie() const
{
    // Called only for its effect: it makes sure the store exists before it is dereferenced.
    Certyfikaty();
    return fWinCertStorage->Skipped();
}

QStringList TPodpisPDF::OpisyCertyfikatow() const
{
    QStringList opisy;
    for (const TPdfCertificateRef& cert : Certyfikaty())
        opisy << QStringLiteral("Właściciel: ") + cert->SubjectCommonName() + QStringLiteral(", Emitent: ")
                     + cert->IssuerCommonName();
    return opisy;
}

TPdfCertificateRef TPodpisPDF::CertyfikatNr(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Certyfikaty().size())
        return nullptr;
    return Certyfikaty().at(aIndex);
}

TPdfCertificateRef TPodpisPDF::CertyfikatZHasha(const QString& aHash) const
{
    for (const TPdfCertificateRef& cert : Certyfikaty())
        if (cert->PublicKeyHash() == aHash)
            return cert;
    return nullptr;
}

TPdfCertificateRef TPodpisPDF::CertyfikatZPliku(const QString& aPlik, const QString& aHaslo) const
{
    try {
        return TX509Certificate::LoadFromFile(aPlik, aHaslo);
    } catch (const ECertificateFormat&) {
        BladOk(QStringLiteral("Nie można odczytać pliku z certyfikatem"), 100);
        return nullptr;
    }
}

bool TPodpisPDF::SprawdzPoprawnosc(const TPdfCertificateRef& aCert)
{
    // The null test comes first, so a missing certificate answers false. The time is taken at each
    // call, so the answer can change as a certificate expires.
    return aCert && aCert->SigningProblems(QDateTime::currentDateTimeUtc()).isEmpty();
}

Currency TPodpisPDF::mmNaPT(Currency aValue)
{
    // Raw counts ten-thousandths, and 72 / 25.339 is scaled by 1000 to stay in whole numbers. For
    // 10 mm: 100000 * 72000 / 25339 gives 284146, rest 24506; twice the rest exceeds the divisor,
    // so it becomes 284147, or 28.4147 points.
    const int64_t numerator = aValue.Raw() * 72000;
    constexpr int64_t denominator = 25339;
    int64_t quotient = numerator / denominator;
    const int64_t twiceRest = 2 * std::abs(numerator % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0))
        quotient += numerator < 0 ? -1 : 1;
    return Currency::FromRaw(quotient);
}

namespace {

// The private copy, written straight through: a write the disk did not take keeps the system's cause.
class TKopiaRobocza : public QTemporaryFile {
public:
    using QTemporaryFile::QTemporaryFile;
    // Without a buffer a failed write shows in the count that write returns, which the callers
    // compare, and not in some later flush.
    bool Otworz() { return open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
    QString Przyczyna() const { return FBlad != 0 ? TWholeFile::ErrorText(FBlad) : errorString(); }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        // Cleared first, so that a leftover code from an earlier call is not taken for this one's
        // cause. Only the first failure is kept, and a short write that sets no code is recorded
        // as EIO.
        errno = 0;
        const qint64 zapisane = QTemporaryFile::writeData(data, len);
        if (zapisane != len && FBlad == 0)
            FBlad = errno != 0 ? errno : EIO;
        return zapisane;
    }

private:
    int FBlad = 0;
};

} // namespace

bool TPodpisPDF::PodpiszPDF(const TPdfCertificateRef& aCert, const QString& aPlikWejscie, const QString& aPlikWyjscie,
                            const QString& aAutor, const QString& aPowod, int aTypPodPisu, const QString& aKatalogTemp,
                            int aWysokosc, int aSzerokosc, int aX, int aY)
{
    if (!aCert) {
        BladOk(QStringLiteral("Nie znaleziono certyfikatu!"), 100);
        return false;
    }
    // A private copy no one else can have made or read, removed whatever happens.
    const QString folder = aKatalogTemp.isEmpty() ? Global::GetTempDir() : aKatalogTemp;
    TKopiaRobocza copy(QDir(folder).filePath(QFileInfo(aPlikWejscie).fileName() + QStringLiteral(".XXXXXX")));
    QFile input(aPlikWejscie);
    // The copy is opened first: if that fails, the input is never opened and has no error, which
    // is how the branch below tells a fault of the input from one of the temporary folder.
    const bool otwarte = copy.Otworz() && input.open(QIODevice::ReadOnly);
    if (!otwarte || copy.write(input.readAll()) != input.size()) {
        if (input.error() != QFileDevice::NoError)
            BladOk(QStringLiteral("Nie udało się utworzyć pliku tymczasowego!"), 100);
        else
            BladOk(QStringLiteral("Nie udało się utworzyć pliku tymczasowego w katalogu \"%1\": %2.").arg(folder, copy.Przyczyna()),
                   100);
        return false;
    }
    input.close();
    // Writing left the position at the end, so it must go back to the start before reading. This
    // exception and the one after signing lie outside the try blocks and reach the caller.
    if (!copy.seek(0))
        throw EInOutError(QStringLiteral("Nie można odczytać pliku tymczasowego %1").arg(copy.fileName()));
    const QByteArray document = copy.readAll();
    try {
        if (PdfSignature::IsEncrypted(document)) {
            Inf(QStringLiteral("Nie można podpisać zakodowanego pliku."), 100);
            return false;
        }
        TPdfSignatureRequest request;
        request.Author = aAutor;
        request.Reason = aPowod;
        request.Kind = aTypPodPisu;
        request.Width = aSzerokosc;
        request.Height = aWysokosc;
        request.X = aX;
        request.Y = aY;
        // The font sizes are held in millimetres, while the signature request takes points like
        // the box.
        request.TitleFontSize = mmNaPT(fFontTytul).ToDouble();
        request.TextFontSize = mmNaPT(fFontTekst).ToDouble();
        const QByteArray signedDocument = PdfSignature::Sign(document, *aCert, request);
        // Emptied before the signed bytes are written, so nothing of the unsigned document can
        // remain behind them.
        if (!copy.resize(0) || copy.write(signedDocument) != signedDocument.size())
            throw EInOutError(
                QStringLiteral("Nie można zapisać pliku tymczasowego \"%1\": %2.").arg(copy.fileName(), copy.Przyczyna()));
    } catch (const std::exception& e) {
        BladOk(QStringLiteral("Błąd: ") + ExceptionMessage(e), 100);
        return false;
    }
    if (!copy.seek(0))
        throw EInOutError(QStringLiteral("Nie można odczytać pliku tymczasowego %1").arg(copy.fileName()));
    try {
        // The input is already closed and the whole result is in the copy, so the output may be
        // the same path as the input. Leaving the block before Commit abandons the new content.
        TWholeFile output(aPlikWyjscie, TWholeFile::TAccess::Usual);
        output.Write(copy.readAll());
        output.Commit();
    } catch (const EInOutError& e) {
        BladOk(e.Message(), 100);
        return false;
    }
    return true;
}
