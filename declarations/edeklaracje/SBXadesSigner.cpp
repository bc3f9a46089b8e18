/*
 * Signs a file with a given certificate and writes the result to another file, as an XML signature
 * in one of three shapes or as a PKCS#7 signature. The XML methods only fill in a
 * TXmlSignatureShape and leave the work to SignXml; the PKCS#7 signer follows the same steps
 * itself. In both, the certificate is checked first, the source is read whole, and the destination
 * is touched only once the signature exists. Errors from reading, signing and writing are mostly
 * recast as ESignException with a Polish text for the user. The free functions at the end wrap a
 * signer for a single call.
 */
#include "declarations/edeklaracje/SBXadesSigner.h"

#include "declarations/edeklaracje/DostepDeklaracji.h"

#include "platform/crypto/Pkcs7Signature.h"
#include "platform/crypto/XadesSignature.h"
#include "platform/rtl/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString NoCertificate
    = QStringLiteral("TSBXadesSigner.Sign : Nie podano certifikatu który ma być użyty do podpisu!");

// Turns the optional pointer into a reference, so the code after it needs no null checks. The
// certificate stays owned by the caller.
const TX509Certificate& Required(const TX509Certificate* certificate)
{
    if (!certificate)
        throw ESignException(NoCertificate);
    return *certificate;
}

// The caller supplies the start of the error text, to which the file name and the reason are
// added. The file is closed again on return, before any target is opened.
QByteArray ReadSource(const QString& file, const QString& failure)
{
    QFile source(file);
    if (const int readError = TWholeFile::OpenToRead(source); readError != 0)
        throw ESignException(failure + file + QStringLiteral(": ") + TWholeFile::ErrorText(readError, TWholeFile::TUse::Read));
    return source.readAll();
}

void WriteSigned(const QString& file, const QByteArray& data)
{
    // A failure leaves the earlier file as it was.
    try {
        TWholeFile target(file, DostepDeklaracji(file));
        target.Write(data);
        // Without Commit the new content does not replace the target. EInOutError is recast so
        // that callers meet write failures as ESignException too.
        target.Commit();
    } catch (const EInOutError& e) {
        throw ESignException(QStringLiteral("Nieudany zapis podpisanego pliku ") + file + QStringLiteral(": ")
                             + e.Message());
    }
}

// The source read and parsed, the signature built and signed in its shape, the result written.
void SignXml(const TX509Certificate* certificate, const QString& srcFilename, const QString& destFilename,
             const TXmlSignatureShape& shape)
{
    // Checked before the source is opened, so a missing certificate is reported even when the file
    // is unreadable as well.
    const TX509Certificate& cert = Required(certificate);
    const QString readFailure = QStringLiteral("Błąd poczas odczytu dokumentu xml ");
    const QByteArray source = ReadSource(srcFilename, readFailure);
    QByteArray signedXml;
    try {
        signedXml = XadesSignature::Sign(source, cert, shape);
    } catch (const EXmlSignature& error) {
        throw ESignException(readFailure + srcFilename + QStringLiteral(": ") + error.Message());
    } catch (const Exception& error) {
        throw ESignException(QStringLiteral("Nieudany zapis podpisanych danych: ") + error.Message());
    }
    WriteSigned(destFilename, signedXml);
}

// A default-constructed QDateTime is invalid, so a signer whose SigningTime was not set signs with
// the current time.
QDateTime Now(const QDateTime& preset)
{
    return preset.isValid() ? preset : QDateTime::currentDateTime();
}

} // namespace

void TSBXadesSigner::Sign(const QString& srcFilename, const QString& destFilename)
{
    TXmlSignatureShape shape = XadesSignature::EnvelopingShape();
    shape.SigningTime = Now(SigningTime);
    SignXml(Certificate, srcFilename, destFilename, shape);
}

void TSBXadesSigner::Sign_JPK(const QString& srcFilename, const QString& destFilename, int SignMethod,
                              const QString& AObjectID)
{
    // SignXml checks this again; doing it here reports a missing certificate ahead of a bad object
    // id.
    Required(Certificate);
    // The object id becomes part of XML ids.
    static const QRegularExpression idCharacters(QStringLiteral("^[A-Za-z0-9._-]*$"));
    if (!idCharacters.match(AObjectID).hasMatch())
        throw ESignException(QStringLiteral("Nieudany zapis podpisanych danych: identyfikator obiektu \"%1\" może "
                                            "zawierać tylko litery łacińskie, cyfry, kropki, łączniki i podkreślenia.")
                                 .arg(AObjectID));
    TXmlSignatureShape shape;
    // Only 1 selects RSA with SHA-1; any other number gives RSA with SHA-256.
    shape.Algorithm = SignMethod == 1 ? TXmlSignatureShape::RsaSha1 : TXmlSignatureShape::RsaSha256;
    // The ids all derive from AObjectID and must stay in step. For "7" the signature id is "id-7",
    // and QualifyingTarget below has to be "#id-7" to point at that same signature.
    shape.SignatureId = QStringLiteral("id-") + AObjectID;
    shape.SignatureValueId = QStringLiteral("value-id-") + AObjectID;
    shape.ObjectId = QStringLiteral("xmldsig-") + AObjectID + QStringLiteral("-object");
    shape.ReferenceId = QStringLiteral("xmldsig-") + AObjectID + QStringLiteral("-ref0");
    shape.ReferenceType = QStringLiteral("http://www.w3.org/2000/09/xmldsig#Object");
    shape.QualifyingTarget = QStringLiteral("#id-") + AObjectID;
    shape.SignedPropertiesId = QStringLiteral("xades-id-") + AObjectID;
    shape.DataObjectMimeType = QStringLiteral("text/xml");
    shape.SigningTime = Now(SigningTime);
    SignXml(Certificate, srcFilename, destFilename, shape);
}

// Uses fixed ids, so two such signatures in one document would clash. SigningTime is not passed to
// this shape, and the algorithm stays at the shape's default.
void TSBXadesSigner::Sign_PUESC(const QString& srcFilename, const QString& destFilename)
{
    TXmlSignatureShape shape;
    shape.C14NWithComments = true;
    shape.SignatureId = QStringLiteral("Signature-0");
    shape.SignedInfoId = QStringLiteral("SignedInfo-0");
    shape.SignatureValueId = QStringLiteral("SignatureValue-0");
    shape.KeyInfoId = QStringLiteral("KeyInfo-0");
    // Names the element that the signature is tied to, so this shape is meant for documents that
    // contain "Deklaracja".
    shape.EnvelopedBeside = QStringLiteral("Deklaracja");
    shape.KeyInfoNames = false;
    SignXml(Certificate, srcFilename, destFilename, shape);
}

// Treats the source as plain bytes, so unlike the XML methods it accepts files of any format.
void TSBPKCS7Signer::Sign(const QString& srcFilename, const QString& destFilename)
{
    const TX509Certificate& cert = Required(Certificate);
    const QByteArray content = ReadSource(srcFilename, QStringLiteral("Błąd poczas odczytu pliku "));
    QByteArray signature;
    try {
        signature = Pkcs7Signature::Sign(content, cert);
    } catch (const EPkcs7Sign& error) {
        throw ESignException(QStringLiteral("Bład #")
                             + QString::number(error.Code(), 16).toUpper().rightJustified(4, QLatin1Char('0'))
                             + QStringLiteral(" podczas podpisywania pliku"));
    }
    WriteSigned(destFilename, signature);
}

// The signer lives for this one call and only borrows ACert. SigningTime is left unset, so the
// current time is used.
void SignXAdESFile(const QString& srcFilename, const QString& destFilename, const TX509Certificate* ACert)
{
    TSBXadesSigner signer;
    signer.Certificate = ACert;
    signer.Sign(srcFilename, destFilename);
}

void SignXAdESFile_PUESC(const QString& srcFilename, const QString& destFilename, const TX509Certificate* ACert)
{
    TSBXadesSigner signer;
    signer.Certificate = ACert;
    signer.Sign_PUESC(srcFilename, destFilename);
}

void SignPKCS7File(const QString& srcFilename, const QString& destFilename, const TX509Certificate* ACert)
{
    TSBPKCS7Signer signer;
    signer.Certificate = ACert;
    signer.Sign(srcFilename, destFilename);
}
