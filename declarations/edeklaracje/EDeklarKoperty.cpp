#include "declarations/edeklaracje/EDeklarKoperty.h"

#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"

#include <QCryptographicHash>
#include <QUuid>
#include <QXmlStreamReader>
#include <optional>
#include <openssl/rand.h>

namespace EDeklarKoperty {

namespace {

const QString Soap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
const QString Wsa = QStringLiteral("http://www.w3.org/2005/08/addressing");
const QString Alfabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

// A text for an element or an attribute of an envelope. A character XML 1.0 does not allow (a control
// character other than tab, LF and CR, half of a surrogate pair, U+FFFE, U+FFFF) would make the whole
// envelope malformed, so the text is refused before anything is posted. Tab, LF and CR go as character
// references: an attribute value would otherwise turn them into blanks.
QString Tekst(const QString& aPole, const QString& aText)
{
    QString result;
    result.reserve(aText.size());
    for (qsizetype i = 0; i < aText.size(); ++i) {
        const QChar c = aText[i];
        if (c.isHighSurrogate() && i + 1 < aText.size() && aText[i + 1].isLowSurrogate()) {
            result += c;
            result += aText[++i];
            continue;
        }
        const char16_t code = c.unicode();
        if ((code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r') || c.isSurrogate() || code >= 0xFFFE)
            throw Exception(QStringLiteral("%1 zawiera znak niedozwolony w XML (U+%2 na pozycji %3); dokument nie został wysłany.")
                                .arg(aPole, QString::number(code, 16).toUpper().rightJustified(4, u'0'))
                                .arg(i + 1));
        switch (code) {
        case u'<':
            result += QStringLiteral("&lt;");
            break;
        case u'>':
            result += QStringLiteral("&gt;");
            break;
        case u'&':
            result += QStringLiteral("&amp;");
            break;
        case u'"':
            result += QStringLiteral("&quot;");
            break;
        case u'\t':
        case u'\n':
        case u'\r':
            result += QStringLiteral("&#%1;").arg(int(code));
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString NowyNonce()
{
    QString nonce;
    while (nonce.size() < 32) {
        unsigned char bytes[48];
        if (RAND_bytes(bytes, sizeof bytes) != 1)
            throw Exception(QStringLiteral("Generator liczb losowych nie dał wartości nonce."));
        // Only bytes below 248 (4 × 62) keep the letters equally likely.
        for (unsigned char b : bytes)
            if (b < 248 && nonce.size() < 32)
                nonce += Alfabet[b % 62];
    }
    return nonce;
}

QByteArray Sha1(const QByteArray& aData) { return QCryptographicHash::hash(aData, QCryptographicHash::Sha1); }

} // namespace

QString NazwaPliku(const QString& aNazwaPitu, const QString& aRozszerzenie, bool aUBD)
{
    QString name = QString(aNazwaPitu).replace(QLatin1Char('/'), QLatin1Char('_')) + QLatin1Char('_')
                   + Global::RemoveFileNameChars(aRozszerzenie);
    if (aUBD)
        name = Global::ReplaceSpecialChars(Global::RemovePolishLetters(name), true);
    return name + QStringLiteral(".xml");
}

QString NowyMessageId()
{
    return QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QByteArray KopertaEDeklaracje(const QByteArray& aBase64, bool aUproszczony, const QString& aMessageId)
{
    const QString operacja = aUproszczony ? QStringLiteral("ns1:sendUnsignDocument") : QStringLiteral("ns1:sendDocument");
    const QString akcja = aUproszczony ? AkcjaWyslijNiepodpisany : AkcjaWyslij;
    return (QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>")
            + QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:wsa=\"%2\">").arg(Soap12, Wsa)
            + QStringLiteral("<soapenv:Header><wsa:To>%1</wsa:To><wsa:MessageID>%2</wsa:MessageID>"
                             "<wsa:Action>%3</wsa:Action></soapenv:Header>")
                  .arg(Tekst(QStringLiteral("Adres bramki"), BramkaProdukcyjna),
                       Tekst(QStringLiteral("Identyfikator komunikatu"), aMessageId), akcja)
            + QStringLiteral("<soapenv:Body><%1 xmlns:ns1=\"%2/xsd\"><ns1:document>")
                  .arg(operacja, Tekst(QStringLiteral("Adres bramki"), BramkaProdukcyjna)))
               .toUtf8()
           + aBase64
           + QStringLiteral("</ns1:document></%1></soapenv:Body></soapenv:Envelope>").arg(operacja).toUtf8();
}

QByteArray KopertaUBD(const QByteArray& aBase64, bool aUproszczony)
{
    const QString operacja = aUproszczony ? QStringLiteral("ns:WyslijNiepodpisanyDokumentZbiorczyPytanie")
                                          : QStringLiteral("ns:WyslijDokumentZbiorczyPytanie");
    return (QStringLiteral("<soap:Envelope xmlns:soap=\"%1\" xmlns:ns=\"%2\"><soap:Header/><soap:Body><%3><ns:Dokument>")
                .arg(Soap12, NsUBD, operacja))
               .toUtf8()
           + aBase64 + QStringLiteral("</ns:Dokument></%1></soap:Body></soap:Envelope>").arg(operacja).toUtf8();
}

QString CzasUtworzenia(const QDateTime& aUtc)
{
    return aUtc.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + QStringLiteral(".000Z");
}

TZabezpieczenie Zabezpieczenie(const QString& aUzytkownik, const QString& aHaslo, const QDateTime& aUtc,
                               const QString& aNonce)
{
    TZabezpieczenie z;
    z.Uzytkownik = aUzytkownik;
    z.Nonce = aNonce.isEmpty() ? NowyNonce() : aNonce;
    z.Utworzono = CzasUtworzenia(aUtc);
    const QByteArray haslo = Sha1(aHaslo.toUtf8()).toBase64();
    z.Skrot = QString::fromLatin1(Sha1(z.Nonce.toUtf8() + z.Utworzono.toUtf8() + haslo).toBase64());
    z.NonceBase64 = QString::fromLatin1(z.Nonce.toUtf8().toBase64());
    return z;
}

QByteArray KopertaIntrastat(const TZabezpieczenie& aZab, const QString& aNazwaPliku, const QByteArray& aBase64,
                            const QString& aAdres, const QString& aGuid)
{
    const QString wsse = QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");
    const QString wsu = QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd");
    const QString sequence = QStringLiteral("   <wsrm:Sequence>   <wsrm:Identifier>soap:Client</wsrm:Identifier>"
                                            "   <wsrm:MessageNumber>1</wsrm:MessageNumber>   </wsrm:Sequence>");
    const QString head =
        QStringLiteral("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">")
        + QStringLiteral("   <SOAP-ENV:Header xmlns:wsa=\"%1\" xmlns:wsrm=\"http://docs.oasis-open.org/ws-rx/wsrm/200702\">")
              .arg(Wsa)
        + QStringLiteral("   <wsse:Security xmlns:wsse=\"%1\" xmlns:wsu=\"%2\">").arg(wsse, wsu)
        + QStringLiteral("   <wsse:UsernameToken wsu:Id=\"ecipseap_policy\">")
        + QStringLiteral("   <wsse:Username>%1</wsse:Username>").arg(Tekst(QStringLiteral("Nazwa użytkownika"), aZab.Uzytkownik))
        + QStringLiteral("   <wsse:Password Type=\"http://docs.oasis-open.org/wss/2004/01/"
                         "oasis-200401-wss-username-token-profile-1.0#PasswordDigest\">%1</wsse:Password>")
              .arg(aZab.Skrot)
        + QStringLiteral("   <wsse:Nonce EncodingType=\"http://docs.oasis-open.org/wss/2004/01/"
                         "oasis-200401-wss-soap-message-security-1.0#Base64Binary\">%1</wsse:Nonce>")
              .arg(aZab.NonceBase64)
        + QStringLiteral("   <wsu:Created>%1</wsu:Created>   </wsse:UsernameToken>   </wsse:Security>").arg(aZab.Utworzono)
        + sequence + sequence
        + QStringLiteral("   <wsa:Action>AcceptDocument</wsa:Action>   <wsa:MessageID>ws:uuid:%1</wsa:MessageID>")
              .arg(Tekst(QStringLiteral("Identyfikator komunikatu"), aGuid))
        + QStringLiteral("   <wsa:To>%1</wsa:To>   </SOAP-ENV:Header>").arg(Tekst(QStringLiteral("Adres kanału celnego"), aAdres))
        + QStringLiteral("   <SOAP-ENV:Body>   <AcceptDocumentRequest xmlns=\"%1\">   <document xmlns=\"%2\">"
                         "   <content filename=\"%3\" mime=\"application/xml\">")
              .arg(NsIntrastatUsluga, NsIntrastatDokument, Tekst(QStringLiteral("Nazwa pliku"), aNazwaPliku));
    return head.toUtf8() + aBase64
           + QByteArrayLiteral("</content>   <targetSystems>   <system>INTRRASTAT</system>   </targetSystems>"
                               "   </document>   </AcceptDocumentRequest>   </SOAP-ENV:Body>   </SOAP-ENV:Envelope>");
}

bool OdczytajOdpowiedz(const QByteArray& aOdpowiedz, const QString& aPrefiks, QString& aRefId, int& aStatus)
{
    const QString ref = aPrefiks + QStringLiteral("refId");
    const QString status = aPrefiks + QStringLiteral("status");
    // The tags are matched as the gateway writes them, prefix included.
    QXmlStreamReader xml(aOdpowiedz);
    xml.setNamespaceProcessing(false);
    std::optional<QString> refText;
    std::optional<QString> statusText;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.qualifiedName();
        if (!refText && name == ref)
            refText = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (!statusText && name == status)
            statusText = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    // A reply cut short or otherwise broken says nothing, whatever tags it began.
    if (xml.hasError() || !refText || !statusText)
        return false;
    aRefId = *refText;
    bool ok = false;
    aStatus = statusText->trimmed().toInt(&ok);
    if (!ok)
        aStatus = 0;
    return true;
}

QString OpisStatusu(const QByteArray& aOdpowiedz, const QString& aPrefiks)
{
    const QString opis = aPrefiks + QStringLiteral("statusOpis");
    QXmlStreamReader xml(aOdpowiedz);
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.qualifiedName() == opis) {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            return xml.hasError() ? QString() : text;
        }
    }
    return {};
}

} // namespace EDeklarKoperty
