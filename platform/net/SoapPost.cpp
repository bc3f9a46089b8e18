/*
 * Sends a finished envelope with libcurl as one blocking HTTP POST and tells whether a body is a
 * SOAP fault. Execute sets up a new handle for each post, lets Collect gather the body and
 * CheckStop watch the stop flag, and then either returns status and body or throws
 * ESoapTransportError worded by Cause. It does not look into the body: the caller judges the
 * status and may pass the body to IsSoapFault.
 */
#include "platform/net/SoapPost.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

struct TCurlFree {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct TSlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// libcurl hands over the body in pieces, hence the append. Returning any number other than the
// bytes offered would make it abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// A non-zero result makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which Cause
// words as an interrupted wait.
int CheckStop(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

// The cause in words of our own; the library's own words follow it.
QString Cause(CURLcode code, int timeoutMs)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("nie można połączyć się z serwerem: nikt nie przyjmuje połączeń pod tym adresem i portem");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("nie znaleziono komputera o tej nazwie");
    case CURLE_OPERATION_TIMEDOUT:
        // Rounded up to whole seconds, so a short limit is never told as 0 s: 1500 ms gives 2499 /
        // 1000 = 2, and 20000 ms stays 20.
        return QStringLiteral("serwer nie odpowiedział w ciągu %1 s").arg((timeoutMs + 999) / 1000);
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("przerwano oczekiwanie na odpowiedź");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("nie udało się nawiązać bezpiecznego połączenia (TLS) ani sprawdzić certyfikatu serwera");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("serwer zerwał połączenie przed końcem odpowiedzi");
    default:
        return QStringLiteral("błąd transmisji");
    }
}

const QString Soap11Ns = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString Soap12Ns = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");

} // namespace

TSoapPost::TSoapPost(QString url) : FUrl(std::move(url)) {}

QList<QByteArray> TSoapPost::Headers() const
{
    // SOAP 1.2 carries the action as a parameter of the content type, SOAP 1.1 in a header of its
    // own. The quotes stay when the action is empty.
    if (FVersion == TSoapVersion::Soap12)
        return {"Content-Type: application/soap+xml; charset=utf-8; action=\"" + FAction.toUtf8() + '"'};
    return {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"" + FAction.toUtf8() + '"'};
}

TSoapReply TSoapPost::Execute(const QByteArray& envelope) const
{
    // curl_global_init has to run once before the first handle is made; call_once keeps that true
    // when several threads post at the same time.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, TCurlFree> curl(curl_easy_init());
    if (!curl)
        throw ESoapError(QStringLiteral("Nie można utworzyć połączenia HTTP z %1.").arg(FUrl));
    CURL* h = curl.get();
    const QByteArray url = FUrl.toUtf8();
    const QByteArray caFile = FCaFile.toUtf8();
    std::unique_ptr<curl_slist, TSlistFree> headers;
    // curl_slist_append copies the string and returns the head of the list, so ownership goes out
    // through release and comes back through reset.
    for (const QByteArray& header : Headers())
        headers.reset(curl_slist_append(headers.release(), header.constData()));
    // No "Expect: 100-continue" round trip before the body.
    headers.reset(curl_slist_append(headers.release(), "Expect:"));
    TSoapReply reply;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its time-outs, which would not suit a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    // libcurl keeps only the pointer, so the envelope must stay unchanged until curl_easy_perform
    // returns. The explicit size spares it from looking for a terminating zero.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, envelope.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(envelope.size()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply.Body);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(FConnectTimeoutMs, 1)));
    // The limit covers connecting and answering together: the defaults give 10000 + 60000 = 70000
    // ms, and time not spent on connecting is left for the answer. The floor of 1 matters because
    // libcurl reads 0 as no limit here and as its own default for connecting.
    const int timeoutMs = std::max(FConnectTimeoutMs, 1) + std::max(FResponseTimeoutMs, 1);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    if (FStop) {
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CheckStop);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, FStop.get());
        // The progress callback is off by default; without this line CheckStop would not be
        // called.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
        const QString library = errorBuffer[0] ? QString::fromUtf8(errorBuffer).trimmed() : QString::fromUtf8(curl_easy_strerror(code));
        const QString detail = QStringLiteral("%1 (%2)").arg(Cause(code, timeoutMs), library);
        // Any byte of the request handed to the connection may have reached the peer.
        curl_off_t uploaded = 0;
        // The upload count covers the body and the request size the headers sent. Both are 0 when
        // no connection was made, and RequestSent is then false.
        long requestSize = 0;
        curl_easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &uploaded);
        curl_easy_getinfo(h, CURLINFO_REQUEST_SIZE, &requestSize);
        throw ESoapTransportError(QStringLiteral("Błąd połączenia z usługą %1: %2").arg(FUrl, detail),
                                  uploaded > 0 || requestSize > 0, code == CURLE_OPERATION_TIMEDOUT);
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.Status);
    return reply;
}

bool IsSoapFault(const QByteArray& body, QString& faultText)
{
    QXmlStreamReader xml(body);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Fault"))
            continue;
        if (xml.namespaceUri() != Soap11Ns && xml.namespaceUri() != Soap12Ns)
            continue;
        // Cleared only once a fault is found: the caller's text is left alone when the result is
        // false, and is empty for a fault without a reason.
        faultText.clear();
        // SOAP 1.1 says it in faultstring, SOAP 1.2 in Reason/Text.
        while (!xml.atEnd()) {
            // Reads at any depth, since Text lies inside Reason; the last match wins. Malformed
            // XML makes atEnd true, which ends the loop, and the body still counts as a fault.
            xml.readNext();
            if (xml.isStartElement() && (xml.name() == QLatin1String("faultstring") || xml.name() == QLatin1String("Text")))
                faultText = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            if (xml.isEndElement() && xml.name() == QLatin1String("Fault"))
                break;
        }
        return true;
    }
    return false;
}
