/*
 * Builds an XML signature as a libxml2 tree and has xmlsec compute its digests and signature
 * value. The entry point parses the source, lets the builder write a template whose DigestValue
 * and SignatureValue are empty, puts it into a new document or into the source, and adds line
 * feeds and tabs. Only then are the ids registered and the template signed, because the whitespace
 * in the signed parts is covered by the digests. After signing, only the text of SignatureValue,
 * which no digest covers, may still be laid out again.
 */
#include "platform/crypto/XadesSignature.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keyinfo.h>
#include <xmlsec/keys.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/openssl/evp.h>

#include <openssl/evp.h>

#include <memory>
#include <mutex>

namespace {

constexpr const char* DsNs = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* XadesNs = "http://uri.etsi.org/01903/v1.3.2#";
constexpr const char* C14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr const char* C14NWithComments = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315#WithComments";
constexpr const char* RsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
constexpr const char* RsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
constexpr const char* Sha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
constexpr const char* Enveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
constexpr const char* SignedPropertiesType = "http://uri.etsi.org/01903#SignedProperties";
constexpr int Base64Line = 64;

// Kept per thread, so that threads signing at the same time don't mix their messages. Each report
// replaces the one before, and the exceptions below quote what is left here.
thread_local QString LastXmlsecError;

// xmlsec calls this for every error it reports; the source file and line it passes are ignored.
// Null strings count as empty, and the result has the form "message (function object subject,
// reason)".
void CollectError(const char*, int, const char* func, const char* errorObject, const char* errorSubject, int reason,
                  const char* msg)
{
    LastXmlsecError = QStringLiteral("%1 (%2%3%4, %5)")
                          .arg(QString::fromUtf8(msg ? msg : ""))
                          .arg(QString::fromUtf8(func ? func : ""))
                          .arg(errorObject ? QStringLiteral(" ") + QString::fromUtf8(errorObject) : QString())
                          .arg(errorSubject ? QStringLiteral(" ") + QString::fromUtf8(errorSubject) : QString())
                          .arg(reason);
}

void InitXmlsec()
{
    static std::once_flag once;
    // When the function throws, the flag stays unset and the next call tries again. A version
    // check result of 1 means that the library fits the headers compiled against.
    std::call_once(once, [] {
        xmlInitParser();
        if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecCryptoAppInit(nullptr) < 0
            || xmlSecCryptoInit() < 0)
            throw Exception(QStringLiteral("Nie można uruchomić biblioteki xmlsec1."));
        // Installed only after start-up has succeeded, so a failure above is not collected and its
        // exception carries a fixed text.
        xmlSecErrorsSetCallback(CollectError);
    });
}

// Only the pointer type changes and nothing is copied. Temporaries such as text.toUtf8() may be
// passed because they live to the end of the full expression and the libxml2 calls used here copy
// the text.
const xmlChar* X(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

struct TDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using TDoc = std::unique_ptr<xmlDoc, TDocFree>;

// Destroying the context also destroys the signKey stored in it, so the signing key needs no
// release of its own.
struct TDSigCtxFree {
    void operator()(xmlSecDSigCtx* context) const { xmlSecDSigCtxDestroy(context); }
};

// The input is read as UTF-8 whatever its declaration says, and nothing is fetched from the
// network. Failures come out as EXmlSignature with the parser's message and line number.
TDoc Parse(const QByteArray& xml)
{
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    xmlDoc* doc = xmlCtxtReadMemory(parser, xml.constData(), int(xml.size()), nullptr, "UTF-8",
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    QString message;
    if (!doc) {
        const xmlError* error = xmlCtxtGetLastError(parser);
        message = error && error->message ? QString::fromUtf8(error->message).trimmed()
                                          : QStringLiteral("nieczytelny dokument");
        if (error)
            message += QStringLiteral(" (wiersz %1)").arg(error->line);
    }
    // The error record belongs to the parser context, so its text has to be copied into the
    // message before this call.
    xmlFreeParserCtxt(parser);
    if (!doc)
        throw EXmlSignature(message);
    // The callers use the root element without a check of their own, so a document without one
    // ends here.
    if (!xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        throw EXmlSignature(QStringLiteral("dokument nie ma elementu głównego"));
    }
    return TDoc(doc);
}

// Builds the signature's elements in one document and registers the ids it writes.
class TBuilder {
public:
    // The document is borrowed: it has to outlive the builder, and new nodes are created for it.
    explicit TBuilder(xmlDoc* doc) : FDoc(doc) {}

    // Has to be the first call, because it declares the "ds" prefix that the other methods reuse
    // through FDs. The node has no parent yet, so the document does not free it until it is
    // inserted.
    xmlNode* Signature(const QString& id)
    {
        xmlNode* node = xmlNewDocNode(FDoc, nullptr, X("Signature"), nullptr);
        FDs = xmlNewNs(node, X(DsNs), X("ds"));
        xmlSetNs(node, FDs);
        SetId(node, id);
        return node;
    }

    // Appends as the last child, so the order of calls is the order of elements in the document.
    xmlNode* Ds(xmlNode* parent, const char* name, const QString& id = {})
    {
        xmlNode* node = xmlNewChild(parent, FDs, X(name), nullptr);
        SetId(node, id);
        return node;
    }

    xmlNode* DsText(xmlNode* parent, const char* name, const QString& text)
    {
        xmlNode* node = Ds(parent, name);
        // Adds the text as raw characters, so an issuer name with "R&D" is escaped on output. The
        // content argument of xmlNewChild would take "&" as the start of an entity reference.
        xmlNodeAddContent(node, X(text.toUtf8().constData()));
        return node;
    }

    xmlNode* Algorithm(xmlNode* parent, const char* name, const char* algorithm)
    {
        xmlNode* node = Ds(parent, name);
        xmlNewProp(node, X("Algorithm"), X(algorithm));
        return node;
    }

    xmlNode* Xades(xmlNode* parent, const char* name, const QString& text = {})
    {
        // The first call declares the "xades" prefix on its own element and writes no text. It
        // therefore has to create the outermost XAdES element, and the later ones have to lie
        // below it to be in the prefix's scope.
        if (!FXades) {
            xmlNode* node = xmlNewChild(parent, nullptr, X(name), nullptr);
            FXades = xmlNewNs(node, X(XadesNs), X("xades"));
            xmlSetNs(node, FXades);
            return node;
        }
        xmlNode* node = xmlNewChild(parent, FXades, X(name), nullptr);
        if (!text.isEmpty())
            xmlNodeAddContent(node, X(text.toUtf8().constData()));
        return node;
    }

    void Attribute(xmlNode* node, const char* name, const QString& value)
    {
        if (!value.isEmpty())
            xmlNewProp(node, X(name), X(value.toUtf8().constData()));
    }

    // Besides writing the attribute, remembers it for RegisterIds. The stored pointer is valid
    // only while the node is in memory.
    void SetId(xmlNode* node, const QString& id)
    {
        if (id.isEmpty())
            return;
        const QByteArray value = id.toUtf8();
        xmlAttr* attribute = xmlNewProp(node, X("Id"), X(value.constData()));
        FIds.append({attribute, value});
    }

    // After the signature stands in its document: the ids become known to the reference resolver.
    void RegisterIds()
    {
        // Without a DTD, libxml2 does not treat "Id" as an identifier, so a reference such as
        // "#Dokument-0" would find nothing. A null result means that the document already knows
        // the value, for example when two ids of the shape are equal.
        for (const auto& [attribute, value] : FIds)
            if (!xmlAddID(nullptr, FDoc, X(value.constData()), attribute))
                throw Exception(QStringLiteral("identyfikator %1 występuje w dokumencie dwa razy")
                                        .arg(QString::fromUtf8(value)));
    }

private:
    xmlDoc* FDoc;
    xmlNs* FDs = nullptr;
    xmlNs* FXades = nullptr;
    QList<QPair<xmlAttr*, QByteArray>> FIds;
};

QString Tabs(int depth)
{
    return QString(std::max(depth, 0), QLatin1Char('\t'));
}

// The namespace is checked too, so an element of the same name outside XML-DSig keeps its text.
bool IsBase64Element(const xmlNode* node)
{
    static const QList<QByteArray> names{"SignatureValue", "X509Certificate", "DigestValue"};
    return node->ns && xmlStrEqual(node->ns->href, X(DsNs))
           && names.contains(QByteArray(reinterpret_cast<const char*>(node->name)));
}

void SetText(xmlNode* node, const QString& text)
{
    // Emptied first and then filled as raw text, since xmlNodeSetContent would interpret entity
    // references in the text.
    xmlNodeSetContent(node, nullptr);
    xmlNodeAddContent(node, X(text.toUtf8().constData()));
}

// Long Base64 in lines of 64 characters, each ended by a line feed, then the element's own tabs.
void LayOutBase64(xmlNode* node, int depth)
{
    // xmlNodeGetContent returns an allocated copy that the caller has to free.
    xmlChar* content = xmlNodeGetContent(node);
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(content));
    xmlFree(content);
    // Removes line breaks already present, so the result doesn't depend on how the text was
    // wrapped before.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    // Exactly 64 characters still stay on one line with no line feed. 172 characters become lines
    // of 64, 64 and 44, and the end tag then stands on a line of its own after the tabs.
    if (text.size() <= Base64Line) {
        SetText(node, text);
        return;
    }
    QString lines;
    for (qsizetype at = 0; at < text.size(); at += Base64Line)
        lines += text.mid(at, Base64Line) + QLatin1Char('\n');
    SetText(node, lines + Tabs(depth));
}

bool IsBlank(const xmlNode* node)
{
    return node->type == XML_TEXT_NODE && xmlIsBlankNode(const_cast<xmlNode*>(node));
}

// Tabs and line feeds around the elements of the signature; the copied document is not entered.
void LayOut(xmlNode* element, int depth, const xmlNode* keep)
{
    // The kept element still gets a line feed and tabs before its start tag, because its parent's
    // loop writes them; only its inside stays untouched.
    if (element == keep)
        return;
    // Collected first, because unlinking a node clears the links that the loop would follow.
    QList<xmlNode*> children;
    for (xmlNode* child = element->children; child; child = child->next)
        children.append(child);
    const bool hasElements
        = std::any_of(children.begin(), children.end(), [](const xmlNode* c) { return c->type == XML_ELEMENT_NODE; });
    // An element without child elements keeps its text, except for Base64, which is wrapped. The
    // values still empty before signing stay empty.
    if (!hasElements) {
        if (IsBase64Element(element))
            LayOutBase64(element, depth);
        return;
    }
    // Old blank text goes first, or it would add to the whitespace inserted below.
    for (xmlNode* child : children) {
        if (IsBlank(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
    }
    for (xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        // The text goes in front of the child, so the child's next pointer still leads on
        // correctly. For a child of the root (depth 0) it is a line feed and one tab.
        xmlAddPrevSibling(child, xmlNewDocText(element->doc, X(("\n" + Tabs(depth + 1)).toUtf8().constData())));
        LayOut(child, depth + 1, keep);
    }
    xmlAddChild(element, xmlNewDocText(element->doc, X(("\n" + Tabs(depth)).toUtf8().constData())));
}

// Counts the element ancestors: 0 for the root, 1 for its children. The document node above the
// root is not counted.
int Depth(const xmlNode* node)
{
    int depth = 0;
    for (const xmlNode* up = node->parent; up && up->type == XML_ELEMENT_NODE; up = up->parent)
        ++depth;
    return depth;
}

// Searches in document order, going into an element's children before its next sibling. The name
// is compared without prefix or namespace.
xmlNode* FindElement(xmlNode* node, const QByteArray& localName)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (localName == reinterpret_cast<const char*>(node->name))
            return node;
        if (xmlNode* found = FindElement(node->children, localName))
            return found;
    }
    return nullptr;
}

void Reference(TBuilder& build, xmlNode* signedInfo, const QString& id, const QString& uri, const QString& type,
               bool enveloped)
{
    xmlNode* reference = build.Ds(signedInfo, "Reference", id);
    // Written directly, because Attribute leaves out empty values and the enveloped signature
    // needs URI="" to refer to the whole document.
    xmlNewProp(reference, X("URI"), X(uri.toUtf8().constData()));
    build.Attribute(reference, "Type", type);
    if (enveloped)
        build.Algorithm(build.Ds(reference, "Transforms"), "Transform", Enveloped);
    // The references are digested with SHA-1 under both signature algorithms. The digest value
    // stays empty here and is filled in by xmlsec.
    build.Algorithm(reference, "DigestMethod", Sha1);
    build.Ds(reference, "DigestValue");
}

void QualifyingProperties(TBuilder& build, xmlNode* signature, const TX509Certificate& certificate,
                          const TXmlSignatureShape& shape)
{
    // The inner call creates the ds:Object, then the first Xades call declares the prefix on
    // QualifyingProperties, the ancestor of all other XAdES elements.
    xmlNode* qualifying = build.Xades(build.Ds(signature, "Object"), "QualifyingProperties");
    build.Attribute(qualifying, "Target", shape.QualifyingTarget);
    xmlNode* properties = build.Xades(qualifying, "SignedProperties");
    build.SetId(properties, shape.SignedPropertiesId);
    xmlNode* signatureProperties = build.Xades(properties, "SignedSignatureProperties");
    // Converted to a fixed offset because Qt writes local times without one; the text then ends
    // in, for example, "12:00:00+02:00".
    build.Xades(signatureProperties, "SigningTime", shape.SigningTime.toOffsetFromUtc(shape.SigningTime.offsetFromUtc())
                                                        .toString(Qt::ISODate));
    xmlNode* cert = build.Xades(build.Xades(signatureProperties, "SigningCertificate"), "Cert");
    xmlNode* digest = build.Xades(cert, "CertDigest");
    build.Algorithm(digest, "DigestMethod", Sha1);
    // The digest covers the DER of the whole certificate. Its 20 bytes give 28 Base64 characters,
    // so the layout leaves it on one line.
    build.DsText(digest, "DigestValue",
                 QString::fromLatin1(QCryptographicHash::hash(certificate.Der(), QCryptographicHash::Sha1).toBase64()));
    xmlNode* issuerSerial = build.Xades(cert, "IssuerSerial");
    build.DsText(issuerSerial, "X509IssuerName", certificate.IssuerName());
    build.DsText(issuerSerial, "X509SerialNumber", certificate.SerialNumber());
    if (!shape.DataObjectMimeType.isEmpty()) {
        xmlNode* format = build.Xades(build.Xades(properties, "SignedDataObjectProperties"), "DataObjectFormat");
        // Points to the id of the ds:Reference, not of the ds:Object, so a shape with a MIME type
        // also needs a ReferenceId.
        build.Attribute(format, "ObjectReference", QLatin1Char('#') + shape.ReferenceId);
        build.Xades(format, "MimeType", shape.DataObjectMimeType);
    }
}

void KeyInfo(TBuilder& build, xmlNode* signature, const TX509Certificate& certificate,
             const TXmlSignatureShape& shape)
{
    xmlNode* data = build.Ds(build.Ds(signature, "KeyInfo", shape.KeyInfoId), "X509Data");
    if (shape.KeyInfoNames) {
        xmlNode* issuerSerial = build.Ds(data, "X509IssuerSerial");
        build.DsText(issuerSerial, "X509IssuerName", certificate.IssuerName());
        build.DsText(issuerSerial, "X509SerialNumber", certificate.SerialNumber());
        build.DsText(data, "X509SubjectName", certificate.SubjectName());
    }
    // Written as one long line here; LayOut wraps it before signing.
    build.DsText(data, "X509Certificate", QString::fromLatin1(certificate.Der().toBase64()));
}

void SignTemplate(xmlNode* signature, const TX509Certificate& certificate)
{
    if (!certificate.PrivateKey())
        throw Exception(QStringLiteral("Certyfikat %1 nie ma klucza prywatnego.").arg(certificate.SubjectCommonName()));
    std::unique_ptr<xmlSecDSigCtx, TDSigCtxFree> context(xmlSecDSigCtxCreate(nullptr));
    // The adopting call takes over one reference to the key. The extra one taken here leaves the
    // certificate its own, and it is given back below when the adoption fails.
    EVP_PKEY_up_ref(certificate.PrivateKey());
    xmlSecKeyDataPtr keyData = xmlSecOpenSSLEvpKeyAdopt(certificate.PrivateKey());
    if (!keyData) {
        EVP_PKEY_free(certificate.PrivateKey());
        throw Exception(QStringLiteral("Klucz prywatny nie nadaje się do podpisu XML: %1").arg(LastXmlsecError));
    }
    context->signKey = xmlSecKeyCreate();
    // From here the key data belongs to the key, and the key to the context. Only when this call
    // fails does the key data have to be destroyed by hand.
    if (xmlSecKeySetValue(context->signKey, keyData) < 0) {
        xmlSecKeyDataDestroy(keyData);
        throw Exception(QStringLiteral("Klucz prywatny nie nadaje się do podpisu XML: %1").arg(LastXmlsecError));
    }
    // The key info is written whole in the template; xmlsec writes no key data of its own into it.
    xmlSecPtrListAdd(&context->keyInfoWriteCtx.enabledKeyData,
                     const_cast<void*>(static_cast<const void*>(xmlSecKeyDataNameId)));
    // Allows just the two kinds of URI that Reference writes, "" and "#id"; references to files or
    // network addresses are refused.
    context->enabledReferenceUris = xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument;
    // Cleared so that the message below comes from this attempt and not from an earlier one on the
    // same thread.
    LastXmlsecError.clear();
    // A call that returns without error is not enough; the signature counts only when the status
    // says it succeeded.
    if (xmlSecDSigCtxSign(context.get(), signature) < 0 || context->status != xmlSecDSigStatusSucceeded)
        throw Exception(QStringLiteral("Podpis XML nie powiódł się: %1").arg(LastXmlsecError));
}

} // namespace

namespace XadesSignature {

// QualifyingTarget has to stay "#" plus SignatureId, so a caller who changes one changes both.
// ReferenceId stays empty and must be set along with a DataObjectMimeType. The signing time is the
// moment this shape is created, not the moment of signing.
TXmlSignatureShape EnvelopingShape()
{
    TXmlSignatureShape shape;
    shape.SignatureId = QStringLiteral("Signature-0");
    shape.SignedInfoId = QStringLiteral("SignedInfo-0");
    shape.SignatureValueId = QStringLiteral("SignatureValue-0");
    shape.KeyInfoId = QStringLiteral("KeyInfo-0");
    shape.ObjectId = QStringLiteral("Dokument-0");
    shape.QualifyingTarget = QStringLiteral("#Signature-0");
    shape.SignedPropertiesId = QStringLiteral("SignedProperties-0");
    shape.SignedPropertiesReferenceId = QStringLiteral("SignedProperties-Reference0");
    return shape;
}

QByteArray Sign(const QByteArray& xml, const TX509Certificate& certificate, const TXmlSignatureShape& shape)
{
    InitXmlsec();
    TDoc source = Parse(xml);
    TDoc result;
    xmlDoc* target = nullptr;
    // An enveloping signature gets a document of its own; an enveloped one is built for the source
    // document, which then becomes the output.
    if (shape.EnvelopedBeside.isEmpty()) {
        result.reset(xmlNewDoc(X("1.0")));
        target = result.get();
    } else {
        target = source.get();
    }
    TBuilder build(target);
    xmlNode* signature = build.Signature(shape.SignatureId);
    xmlNode* signedInfo = build.Ds(signature, "SignedInfo", shape.SignedInfoId);
    build.Algorithm(signedInfo, "CanonicalizationMethod", shape.C14NWithComments ? C14NWithComments : C14N);
    build.Algorithm(signedInfo, "SignatureMethod",
                    shape.Algorithm == TXmlSignatureShape::RsaSha256 ? RsaSha256 : RsaSha1);
    xmlNode* copied = nullptr;
    if (shape.EnvelopedBeside.isEmpty()) {
        Reference(build, signedInfo, shape.ReferenceId, QLatin1Char('#') + shape.ObjectId, shape.ReferenceType, false);
        if (!shape.SignedPropertiesId.isEmpty())
            Reference(build, signedInfo, shape.SignedPropertiesReferenceId, QLatin1Char('#') + shape.SignedPropertiesId,
                      QString::fromLatin1(SignedPropertiesType), false);
    } else {
        Reference(build, signedInfo, QString(), QString(), QString(), true);
    }
    build.Ds(signature, "SignatureValue", shape.SignatureValueId);
    KeyInfo(build, signature, certificate, shape);
    if (shape.EnvelopedBeside.isEmpty()) {
        if (!shape.SignedPropertiesId.isEmpty())
            QualifyingProperties(build, signature, certificate, shape);
        xmlNode* object = build.Ds(signature, "Object", shape.ObjectId);
        // A deep copy made for the target document, so the source tree stays as it is and is freed
        // separately.
        copied = xmlDocCopyNode(xmlDocGetRootElement(source.get()), target, 1);
        xmlAddChild(object, copied);
        // From here the result owns the signature and frees it.
        xmlDocSetRootElement(target, signature);
        LayOut(signature, 0, copied);
    } else {
        xmlNode* beside = FindElement(xmlDocGetRootElement(source.get()), shape.EnvelopedBeside.toUtf8());
        // The root is refused as well: its parent is the document node, and a signature beside it
        // would be a second root.
        if (!beside || !beside->parent || beside->parent->type != XML_ELEMENT_NODE) {
            // The signature is not linked into a tree yet, so freeing the document would not free
            // it.
            xmlFreeNode(signature);
            throw Exception(QStringLiteral("dokument nie ma elementu %1 wewnątrz elementu głównego")
                                    .arg(shape.EnvelopedBeside));
        }
        xmlNode* parent = beside->parent;
        const int depth = Depth(beside);
        xmlNode* last = parent->last;
        // Blank text before the parent's end tag stays behind the signature and indents that tag
        // as before. Without it, "<a><b/></a>" with b as the element gets a line feed after the
        // signature, so "</a>" starts a new line.
        if (last && IsBlank(last)) {
            xmlAddPrevSibling(last, signature);
        } else {
            xmlAddChild(parent, signature);
            xmlAddChild(parent, xmlNewDocText(target, X(("\n" + Tabs(depth - 1)).toUtf8().constData())));
        }
        xmlAddPrevSibling(signature, xmlNewDocText(target, X(("\n" + Tabs(depth)).toUtf8().constData())));
        LayOut(signature, depth, nullptr);
    }
    // Has to come after the signature is in the document and before signing, when xmlsec looks up
    // the "#id" references.
    build.RegisterIds();
    SignTemplate(signature, certificate);
    // xmlsec has just written the value with line breaks of its own. A full LayOut at this point
    // would alter signed whitespace and invalidate the digests.
    for (xmlNode* child = signature->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, X("SignatureValue")))
            LayOutBase64(child, Depth(child));

    xmlChar* memory = nullptr;
    int size = 0;
    // Format 0 writes the tree without indentation of its own, which would change the signed
    // content.
    xmlDocDumpFormatMemoryEnc(target, &memory, &size, "UTF-8", 0);
    const QByteArray output(reinterpret_cast<const char*>(memory), size);
    xmlFree(memory);
    return output;
}

} // namespace XadesSignature
