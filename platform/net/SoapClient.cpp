#include "platform/net/SoapClient.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

const QString EnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

struct TCurlFree {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct TSlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

size_t Collect(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// The text of a fault's "faultstring", read from the position after the Fault element's start.
QString FaultText(QXmlStreamReader& xml)
{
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
            std::optional<QString> result;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("return"))
                    result = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                else
                    xml.skipCurrentElement();
            }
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
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, TCurlFree> curl(curl_easy_init());
    if (!curl)
        throw ESoapError(QStringLiteral("Nie można utworzyć połączenia HTTP z %1.").arg(FEndpoint));
    CURL* h = curl.get();
    const QByteArray url = FEndpoint.toUtf8();
    const QByteArray body = Envelope(operation, args);
    std::unique_ptr<curl_slist, TSlistFree> headers(curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8"));
    headers.reset(curl_slist_append(headers.release(), "SOAPAction: \"\""));
    QByteArray response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(body.size()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &response);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(FConnectTimeoutMs, 1)));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(std::max(FConnectTimeoutMs, 1) + std::max(FResponseTimeoutMs, 1)));
    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
        const QString detail = errorBuffer[0] ? QString::fromUtf8(errorBuffer).trimmed() : QString::fromUtf8(curl_easy_strerror(code));
        throw ESoapError(QStringLiteral("Błąd połączenia z usługą %1: %2").arg(FEndpoint, detail));
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // A fault comes with status 500 and says more than the status does.
    if (status != 200 && !(status == 500 && response.contains("Fault")))
        throw ESoapError(QStringLiteral("Usługa %1 odpowiedziała na %2 kodem HTTP %3.").arg(FEndpoint, operation).arg(status));
    return ParseResponse(response, operation);
}
