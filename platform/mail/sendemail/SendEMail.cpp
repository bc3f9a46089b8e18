// The one-function mail library: one message per call, texts in the system's 8-bit code page
// (Windows-1250), sent over the same SMTP transport and MIME builder as the rest of the system.

#include "platform/mail/MimeEncoding.h"
#include "platform/mail/MimeMessage.h"
#include "platform/mail/SmtpTransport.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <QDate>
#include <QRegularExpression>
#include <cstdint>

namespace {

QString Text(const char* bytes)
{
    return bytes ? CodePage::Decode(QByteArray(bytes), CodePage::Ansi) : QString();
}

QStringList Lines(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(breaks);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Set by SendEMailSetTimeouts for the calls that follow; negative: the transport's default.
int32_t gConnectTimeoutMs = -1;
int32_t gReadTimeoutMs = -1;
// Whether the last call on this thread ended because the server did not answer in time.
thread_local bool gTimedOut = false;

struct TSendEMailArguments {
    QString Host, Login, Haslo, Data, OdNazwa, OdAdres, DoAdres, ReplyTo, DW, UDW, Temat, Wiadomosc, Zalacznik;
    bool AutoryzacjaWymagana;
    bool UseSSL;
    int32_t Port;
};

QList<TSmtpRefusal> Send(const TSendEMailArguments& a)
{
    if (a.Port < 0 || a.Port > 65535)
        throw ERangeError(QStringLiteral("Port SMTP %1 jest poza zakresem 0..65535.").arg(a.Port));
    TMimeMessage message;
    const QDate date = QDate::fromString(a.Data.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        message.Date = QDateTime(date, QTime(0, 0));
    message.From = a.OdNazwa.isEmpty() && a.OdAdres.contains(u'<') ? Mime::ParseAddress(a.OdAdres)
                                                                  : TMailAddress{a.OdNazwa, a.OdAdres.trimmed()};
    message.Recipients = Mime::ParseAddressList(a.DoAdres);
    message.ReplyTo = Mime::ParseAddressList(a.ReplyTo);
    message.CCList = Mime::ParseAddressList(a.DW);
    message.BCCList = Mime::ParseAddressList(a.UDW);
    message.Subject = a.Temat;
    message.Body = Lines(a.Wiadomosc);
    if (a.Wiadomosc.contains(QStringLiteral("<HTML>"), Qt::CaseInsensitive))
        message.ContentType = QStringLiteral("text/html");
    for (const QString& path : Lines(a.Zalacznik))
        if (!path.trimmed().isEmpty())
            message.AddFileAttachment(path.trimmed());

    TSmtpSettings settings;
    settings.Host = a.Host.trimmed();
    settings.Port = a.Port;
    settings.Authenticate = a.AutoryzacjaWymagana;
    settings.UserName = a.Login;
    settings.Password = a.Haslo;
    settings.RequireTls = a.UseSSL;
    settings.ConnectTimeoutMs = gConnectTimeoutMs;
    settings.ReadTimeoutMs = gReadTimeoutMs;
    settings.SkipRefusedRecipients = true;
    return TSmtpTransport(settings).Send(message.From.Address, message.EnvelopeRecipients(), message.Generate());
}

// One line per refused recipient after the status line: address, TAB, the server's reply.
QString WithRefusals(const QString& status, const QList<TSmtpRefusal>& refusals)
{
    QString text = status;
    for (const TSmtpRefusal& refusal : refusals)
        text += QStringLiteral("\r\n") + refusal.Recipient + u'\t' + refusal.Reply;
    return text;
}

} // namespace

// Returns "OK" or the error's text (Windows-1250); the text stays valid until the next call on the
// same thread. A recipient the server refuses is left out and the others get the message: the status
// line is then followed by one line per refused recipient (address, TAB, the server's reply); when
// every recipient is refused the status is the error's text.
extern "C" __attribute__((visibility("default"))) const char*
SendEMail(const char* Host, const char* Login, const char* Haslo, const char* Data, const char* OdNazwa,
          const char* OdAdres, const char* DoAdres, const char* ReplyTo, const char* DW, const char* UDW,
          const char* Temat, const char* Wiadomosc, const char* Zalacznik, int32_t AutoryzacjaWymagana,
          int32_t UseSLL, int32_t Port)
{
    thread_local QByteArray result;
    QString error;
    gTimedOut = false;
    try {
        const QList<TSmtpRefusal> refused =
            Send({Text(Host), Text(Login), Text(Haslo), Text(Data), Text(OdNazwa), Text(OdAdres), Text(DoAdres),
                  Text(ReplyTo), Text(DW), Text(UDW), Text(Temat), Text(Wiadomosc), Text(Zalacznik),
                  AutoryzacjaWymagana != 0, UseSLL != 0, Port});
        result = CodePage::Encode(WithRefusals(QStringLiteral("OK"), refused), CodePage::Ansi);
        return result.constData();
    } catch (const ESmtpTimeout& e) {
        gTimedOut = true;
        error = e.Message();
    } catch (const ESmtpRecipientsRefused& e) {
        error = WithRefusals(e.Message(), e.Refusals());
    } catch (const ESmtpAuthenticationError&) {
        error = QStringLiteral("Błąd autoryzacji.");
    } catch (const Exception& e) {
        error = e.Message();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Nothing across the library's C boundary; an error without a text is named as unknown.
        error = QStringLiteral("Nieznany błąd wysyłania poczty.");
    }
    result = CodePage::Encode(error, CodePage::Ansi);
    return result.constData();
}

// How long the calls that follow wait for the server to accept the connection and to answer each
// command, in milliseconds; negative: the transport's default. Programs that do not call it keep the
// one call above as it always was.
extern "C" __attribute__((visibility("default"))) void SendEMailSetTimeouts(int32_t ConnectMs, int32_t ReadMs)
{
    gConnectTimeoutMs = ConnectMs;
    gReadTimeoutMs = ReadMs;
}

// 1 when the last SendEMail on this thread failed because the server did not answer in time.
extern "C" __attribute__((visibility("default"))) int32_t SendEMailTimedOut() { return gTimedOut ? 1 : 0; }
