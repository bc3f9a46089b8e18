#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The names and SOAP envelopes of the three e-declaration services: the tax gateway, the
// collective-declarations (UBD) gateway and the customs web channel (Intrastat).
namespace EDeklarKoperty {

// Base address of the tax gateway's production service: its wsa:To and the root of its schema namespace.
inline const QString BramkaProdukcyjna = QStringLiteral("https://bramka.e-deklaracje.mf.gov.pl");
inline const QString NsUBD = QStringLiteral("http://e-deklaracje.mf.gov.pl/schematy/DI/UslugiUBD/2013/11/05");
inline const QString NsIntrastatUsluga =
    QStringLiteral("http://www.mf.gov.pl/uslugiBiznesowe/WsPull/Usluga/2014/01_v2_0");
inline const QString NsIntrastatDokument = QStringLiteral("http://www.mf.gov.pl/schematy/SISC/WsChannel/2014/01_v2_0");

inline const QString AkcjaWyslij = QStringLiteral("urn:sendDocument");
inline const QString AkcjaWyslijNiepodpisany = QStringLiteral("urn:sendUnsignDocument");
inline const QString AkcjaUBD = QStringLiteral("urn:WyslijDokumentZbiorczy");
inline const QString AkcjaUBDNiepodpisany = QStringLiteral("urn:WyslijNiepodpisanyDokumentZbiorczy");
inline const QString AkcjaIntrastat = QStringLiteral("ws:AcceptDocumentRequest");

// The XML file name of a form: "/" of the name becomes "_", the suffix loses the characters a file name
// cannot hold (so no name holds "/"). For the UBD gateway the name part also loses Polish letters and special characters.
QString NazwaPliku(const QString& aNazwaPitu, const QString& aRozszerzenie, bool aUBD);

// "urn:uuid:" with a new GUID in upper case.
QString NowyMessageId();

// The envelope builders throw Exception, naming the field, for a text holding a character XML 1.0 does not allow.
QByteArray KopertaEDeklaracje(const QByteArray& aBase64, bool aUproszczony, const QString& aMessageId);
QByteArray KopertaUBD(const QByteArray& aBase64, bool aUproszczony);

// The WS-Security values of one customs post.
struct TZabezpieczenie {
    QString Uzytkownik;
    QString Nonce;        // 32 characters of letters and digits
    QString Utworzono;    // "yyyy-MM-ddThh:mm:ss.000Z"
    QString Skrot;        // password digest
    QString NonceBase64;
};
QString CzasUtworzenia(const QDateTime& aUtc);
// aNonce empty: a new one from the system's random source.
TZabezpieczenie Zabezpieczenie(const QString& aUzytkownik, const QString& aHaslo, const QDateTime& aUtc,
                               const QString& aNonce = QString());
// aAdresat: the wsa:To of the envelope.
QByteArray KopertaIntrastat(const TZabezpieczenie& aZab, const QString& aNazwaPliku, const QByteArray& aBase64,
                            const QString& aAdres, const QString& aGuid);

// The reference id and status of a gateway's reply; false when the reply is not well-formed XML or either
// element is missing.
bool OdczytajOdpowiedz(const QByteArray& aOdpowiedz, const QString& aPrefiks, QString& aRefId, int& aStatus);
// The description of the status a gateway's reply gives (its statusOpis), trimmed; empty when it gives none.
QString OpisStatusu(const QByteArray& aOdpowiedz, const QString& aPrefiks);

} // namespace EDeklarKoperty
