#pragma once

#include "platform/crypto/X509Certificate.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The source is no well-formed XML.
class EXmlSignature : public Exception {
    using Exception::Exception;
};

// The shape of one XML signature (XML-DSig with XAdES 1.3.2 qualifying properties), built whole with its
// ids, objects and layout before it is signed once. Prefixes "ds" and "xades". Layout: a line feed and one
// tab per nesting level before every element of the signature, the same before the end tag of an element
// with child elements; Base64 texts longer than 64 characters in lines of 64 characters, each ended by a
// line feed, then the tabs of the element's own level. A copied document is kept as it is.
struct TXmlSignatureShape {
    enum TAlgorithm { RsaSha1, RsaSha256 };
    TAlgorithm Algorithm = RsaSha1;
    // C14N 1.0 with comments instead of without.
    bool C14NWithComments = false;

    // Ids of the signature's elements; an empty id is not written.
    QString SignatureId;
    QString SignedInfoId;
    QString SignatureValueId;
    QString KeyInfoId;

    // Enveloping: the source's root is copied into a ds:Object with this id and referenced as "#" + id;
    // the signature is the root of the result.
    QString ObjectId;
    QString ReferenceId;
    QString ReferenceType;

    // Enveloped: when set, the signature becomes the last element of the parent of the first element of
    // this local name and its one reference has the URI "" with the enveloped-signature transform; no
    // ds:Object and no qualifying properties are written, and the whole source is the result.
    QString EnvelopedBeside;

    // XAdES qualifying properties (in a ds:Object before the document's), referenced with the type
    // "http://uri.etsi.org/01903#SignedProperties".
    QString QualifyingTarget;
    QString SignedPropertiesId;
    QString SignedPropertiesReferenceId;
    QDateTime SigningTime = QDateTime::currentDateTime();
    // A data-object format with this MIME type for the data reference; none when empty.
    QString DataObjectMimeType;

    // ds:X509Data holds the issuer's serial and the subject's name before the certificate.
    bool KeyInfoNames = true;
};

namespace XadesSignature {

// An enveloping signature of one document with XAdES properties, its ids numbered 0 ("Signature-0",
// "Dokument-0", ...); its other fields keep their defaults.
TXmlSignatureShape EnvelopingShape();

// The signed document as UTF-8 with its XML declaration. Throws EXmlSignature for a source that is not
// well-formed, Exception for a signature it cannot build (no element of EnvelopedBeside, an id written
// twice) or sign.
QByteArray Sign(const QByteArray& xml, const TX509Certificate& certificate, const TXmlSignatureShape& shape);

} // namespace XadesSignature
