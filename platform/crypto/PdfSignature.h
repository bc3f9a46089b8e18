#pragma once

#include "platform/crypto/X509Certificate.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A PDF file protected by encryption: it is not signed.
class EPdfEncrypted : public Exception {
    using Exception::Exception;
};

// What a signature says and where its box stands.
struct TPdfSignatureRequest {
    enum TKind { Invisible = 0, Visible = 1, Certification = 2 };
    QString Author;
    QString Reason;
    int Kind = Invisible; // any other value signs invisibly
    // The box in points: size, and the offsets from the page's left and bottom edges.
    int Width = 0;
    int Height = 0;
    int X = 0;
    int Y = 0;
    // Font sizes of the box's title and texts in points; 0 or less fits them to the box.
    double TitleFontSize = 0;
    double TextFontSize = 0;
    // The signature handler's name written as the signature's /Filter.
    QString FilterName = QStringLiteral("Adobe.PPKMS");
    QDateTime SigningTime = QDateTime::currentDateTimeUtc();
};

// Signs PDF files: an incremental update of its own adds a signature field on the first page (a widget
// with a box for the visible kinds), the form's /SigFlags 3 and, for a certification, the DocMDP
// permission; the detached CMS signature (SHA-256, "adbe.pkcs7.detached") covers the /ByteRange.
namespace PdfSignature {

// Throws Exception when the bytes are no PDF file qpdf can read.
bool IsEncrypted(const QByteArray& pdf);
// The signed file. Throws EPdfEncrypted for an encrypted file, Exception for other failures.
QByteArray Sign(const QByteArray& pdf, const TX509Certificate& certificate, const TPdfSignatureRequest& request);
// The detached CMS signature (DER) of the signed bytes of a signed file, as a verifier reads it.
QByteArray SignatureOf(const QByteArray& signedPdf, QByteArray& signedBytes);

} // namespace PdfSignature
