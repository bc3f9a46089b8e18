/*
 * Turns an operation name and its arguments into a SOAP 1.1 request, and the answer back into a
 * string. Call runs the steps in order: Envelope writes the request, a TSoapPost made for that one
 * call sends it with the client's time-outs and stop flag, and ParseResponse reads the body.
 * Failures of the post, an unexpected status and unusable content reach the caller as ESoapError
 * or a class derived from it.
 */
#include "platform/net/SoapClient.h"
#include "platform/net/SoapPost.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString EnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// The text of a fault's "faultstring", read from the position after the Fault element's start.
QString FaultText(QXmlStreamReader& xml)
{
    // readNextStartElement gives false at the end tag of Fault, so only its direct children are
    // looked at; without a faultstring the text stays empty.
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("faultstring"))
            text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else
            xml.skipCurrentElement();
    }
    return text;
}

} // namespace

TSoapClient::TSoapClient(QString endpoint, QString namespaceUri)
    : FEndpoint(std::move(endpoint)), FNamespace(std::move(namespaceUri))
{
}

QByteArray TSoapClient::Envelope(const QString& operation, const QList<TSoapArg>& args) const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    // Declared before any element is open, both prefixes land on Envelope. The service's namespace
    // gets a prefix rather than being the default, so the unprefixed arguments below belong to no
    // namespace.
    xml.writeNamespace(EnvelopeNs, QStringLiteral("soap"));
    xml.writeNamespace(FNamespace, QStringLiteral("ns"));
    xml.writeStartElement(EnvelopeNs, QStringLiteral("Envelope"));
    xml.writeStartElement(EnvelopeNs, QStringLiteral("Body"));
    xml.writeStartElement(FNamespace, operation);
    for (const TSoapArg& arg : args)
        xml.writeTextElement(QString(), arg.Name, arg.Value);
    xml.writeEndDocument();
    return out;
}

std::optional<QString> TSoapClient::ParseResponse(const QByteArray& response, const QString& operation)
{
    const QString wrapper = operation + QStringLiteral("Response");
    QXmlStreamReader xml(response);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Envelope") || xml.namespaceUri() != EnvelopeNs)
        throw ESoapError(QStringLiteral("Odpowiedź usługi na %1 nie jest kopertą SOAP 1.1.").arg(operation));
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Body")) {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("Fault") && xml.namespaceUri() == EnvelopeNs)
                throw ESoapError(QStringLiteral("Usługa odrzuciła %1: %2").arg(operation, FaultText(xml)));
            if (xml.name() != wrapper) {
                xml.skipCurrentElement();
                continue;
            }
            // Stays unset without a return element, while an empty one gives an empty string; of
            // several, the last counts.
            std::optional<QString> result;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("return"))
                    result = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                else
                    xml.skipCurrentElement();
            }
            // Broken XML ends the loop above just as the wrapper's end tag does, so without this
            // check a cut-off answer would pass for a result.
            if (xml.hasError())
                break;
            return result;
        }
        break;
    }
    if (xml.hasError())
        throw ESoapError(QStringLiteral("Błędna odpowiedź usługi na %1: %2").arg(operation, xml.errorString()));
    throw ESoapError(QStringLiteral("Odpowiedź usługi nie zawiera wyniku %1.").arg(operation));
}

std::optional<QString> TSoapClient::Call(const QString& operation, const QList<TSoapArg>& args) const
{
    TSoapPost post(FEndpoint);
    post.SetConnectTimeoutMs(FConnectTimeoutMs);
    post.SetResponseTimeoutMs(FResponseTimeoutMs);
    post.SetStop(FStop);
    const TSoapReply reply = post.Execute(Envelope(operation, args));
    // A fault comes with status 500 and says more than the status does.
    if (reply.Status != 200 && !(reply.Status == 500 && reply.Body.contains("Fault")))
        throw ESoapError(QStringLiteral("Usługa %1 odpowiedziała na %2 kodem HTTP %3.").arg(FEndpoint, operation).arg(reply.Status));
    // A fault sent with status 500 comes here too and is thrown with its own text.
    return ParseResponse(reply.Body, operation);
}
