#include "foundation/mail/WyslijEmail.h"
#include "testing/SmtpServer.h"
#include "testing/TempDir.h"
#include "testing/TimeBounds.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

QString Str(const QJsonObject& object, const char* key) { return object.value(QLatin1String(key)).toString(); }

void Address(TWyslijeMail& mail, const vhtest::SmtpServer& server)
{
    mail.SetHost(server.Host());
    mail.SetPort(server.Port());
    mail.SetOdNazwa(QStringLiteral("Serwer raportow"));
    mail.SetOdAdres(QStringLiteral("raporty@example.com"));
    mail.SetDoAdres(QStringLiteral("jan@example.com"));
    mail.SetTemat(QStringLiteral("Zestawienie sprzedaży"));
    mail.Wiadomosc().Add(QStringLiteral("Treść wiadomości"));
}

vhtest::SmtpServerOptions WithTls()
{
    vhtest::SmtpServerOptions options;
    options.StartTls = true;
    return options;
}

vhtest::SmtpServerOptions WithLogin()
{
    vhtest::SmtpServerOptions options;
    options.User = QStringLiteral("raporty");
    options.Password = QStringLiteral("Tajne-Hasl0");
    return options;
}

// The report server's variant: the whole message in UTF-8.
class TUtf8Mail : public TWyslijeMail {
public:
    void BudujWiadomosc() override
    {
        TWyslijeMail::BudujWiadomosc();
        IdMessage().CharSet = QStringLiteral("UTF-8");
    }
};

} // namespace

TEST(WyslijEmailSmtpTest, SendsToEveryRecipientWithBccOnlyInTheEnvelope)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    vhtest::TempDir dir;
    const QByteArray data("\x00\x01\xff\xfe raport", 11);
    TWyslijeMail mail;
    Address(mail, server);
    mail.SetDW(QStringLiteral("kopia@example.com"));
    mail.SetUDW(QStringLiteral("ukryta@example.com, druga@example.com"));
    mail.Zalacznik().Add(dir.Write(QStringLiteral("raport.xls"), data));
    QString output;
    ASSERT_TRUE(mail.WyslijMail(output)) << output.toStdString();
    const auto messages = server.WaitForMessages(1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].MailFrom, QStringLiteral("raporty@example.com"));
    EXPECT_EQ(messages[0].Recipients,
              QStringList({QStringLiteral("jan@example.com"), QStringLiteral("kopia@example.com"),
                           QStringLiteral("ukryta@example.com"), QStringLiteral("druga@example.com")}));
    EXPECT_TRUE(messages[0].Tls == false);
    const QJsonObject parsed = vhtest::ParseMail(messages[0].Data);
    EXPECT_EQ(Str(parsed, "subject"), QStringLiteral("Zestawienie sprzedaży"));
    EXPECT_EQ(Str(parsed, "from"), QStringLiteral("Serwer raportow <raporty@example.com>"));
    EXPECT_EQ(Str(parsed, "to"), QStringLiteral("jan@example.com"));
    EXPECT_EQ(Str(parsed, "cc"), QStringLiteral("kopia@example.com"));
    EXPECT_TRUE(parsed.value(QStringLiteral("bcc")).isNull());
    const QJsonArray parts = parsed.value(QStringLiteral("parts")).toArray();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(Str(parts[1].toObject(), "text"), QStringLiteral("Treść wiadomości\n"));
    EXPECT_EQ(Str(parts[1].toObject(), "charset"), QStringLiteral("iso-8859-2"));
    EXPECT_EQ(Str(parts[2].toObject(), "filename"), QStringLiteral("raport.xls"));
    EXPECT_EQ(vhtest::PartData(parts[2].toObject()), data);
}

TEST(WyslijEmailSmtpTest, Utf8VariantSendsTheBodyInUtf8)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    TUtf8Mail mail;
    Address(mail, server);
    mail.Wiadomosc().Add(QStringLiteral("Cena: 10 € – zażółć"));
    QString output;
    ASSERT_TRUE(mail.WyslijMail(output)) << output.toStdString();
    const auto messages = server.WaitForMessages(1);
    ASSERT_EQ(messages.size(), 1);
    const QJsonObject body = vhtest::ParseMail(messages[0].Data).value(QStringLiteral("parts")).toArray()[0].toObject();
    EXPECT_EQ(Str(body, "charset"), QStringLiteral("utf-8"));
    EXPECT_EQ(Str(body, "text"), QStringLiteral("Treść wiadomości\nCena: 10 € – zażółć\n"));
}

TEST(WyslijEmailSmtpTest, StartTlsIsTakenWhenOfferedWithoutUseSsl)
{
    VH_SMTP_SERVER(server, WithTls());
    TWyslijeMail mail;
    Address(mail, server);
    QString output;
    ASSERT_TRUE(mail.WyslijMail(output)) << output.toStdString();
    const auto messages = server.WaitForMessages(1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].Tls);
}

TEST(WyslijEmailSmtpTest, UseSslVerifiesTheServerCertificate)
{
    VH_SMTP_SERVER(server, WithTls());
    TWyslijeMail untrusted;
    Address(untrusted, server);
    untrusted.SetUseSSL(true);
    QString output;
    EXPECT_FALSE(untrusted.WyslijMail(output));
    EXPECT_TRUE(output.contains(QStringLiteral("certificate"), Qt::CaseInsensitive)) << output.toStdString();

    TWyslijeMail trusted;
    Address(trusted, server);
    trusted.SetUseSSL(true);
    trusted.SetCACertificates(server.CertificateFile());
    ASSERT_TRUE(trusted.WyslijMail(output)) << output.toStdString();
    const auto messages = server.WaitForMessages(1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].Tls);
}

TEST(WyslijEmailSmtpTest, UseSslFailsAgainstAServerWithoutStartTls)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    TWyslijeMail mail;
    Address(mail, server);
    mail.SetUseSSL(true);
    QString output;
    EXPECT_FALSE(mail.WyslijMail(output));
    EXPECT_FALSE(output.isEmpty());
    QString error;
    EXPECT_FALSE(mail.TestujPolaczenie(error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(server.Messages().isEmpty());
}

TEST(WyslijEmailSmtpTest, LoginSucceedsAndAWrongPasswordIsAnAuthorisationError)
{
    VH_SMTP_SERVER(server, WithLogin());
    TWyslijeMail mail;
    Address(mail, server);
    mail.SetAutoryzacjaWymagana(true);
    mail.SetLogin(QStringLiteral("raporty"));
    mail.SetHaslo(QStringLiteral("Tajne-Hasl0"));
    QString output;
    ASSERT_TRUE(mail.WyslijMail(output)) << output.toStdString();
    auto messages = server.WaitForMessages(1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].Authenticated);

    mail.SetHaslo(QStringLiteral("Zle-Haslo-123"));
    bool called = false;
    mail.OnAfterConnectBeforeSend = [&](TWyslijeMail&) { called = true; };
    EXPECT_FALSE(mail.WyslijMail(output));
    EXPECT_EQ(output, QStringLiteral("Błąd autoryzacji."));
    EXPECT_FALSE(called);

    // Without logging in the server refuses the mail; the error names no password.
    mail.SetAutoryzacjaWymagana(false);
    EXPECT_FALSE(mail.WyslijMail(output));
    EXPECT_FALSE(output.isEmpty());
    EXPECT_FALSE(output.contains(QStringLiteral("Zle-Haslo-123")));
    EXPECT_FALSE(output.contains(QStringLiteral("Tajne-Hasl0")));
    EXPECT_EQ(server.Messages().size(), 1);
}

TEST(WyslijEmailSmtpTest, HookRunsAfterLoginBeforeTheMessageAndCanStopIt)
{
    VH_SMTP_SERVER(server, WithLogin());
    TWyslijeMail mail;
    Address(mail, server);
    mail.SetAutoryzacjaWymagana(true);
    mail.SetLogin(QStringLiteral("raporty"));
    mail.SetHaslo(QStringLiteral("Tajne-Hasl0"));
    int messagesSeenByHook = -1;
    mail.OnAfterConnectBeforeSend = [&](TWyslijeMail& sender) {
        EXPECT_EQ(&sender, &mail);
        messagesSeenByHook = static_cast<int>(server.Messages().size());
    };
    QString output;
    ASSERT_TRUE(mail.WyslijMail(output)) << output.toStdString();
    EXPECT_EQ(messagesSeenByHook, 0);
    EXPECT_EQ(server.WaitForMessages(1).size(), 1);

    mail.OnAfterConnectBeforeSend = [](TWyslijeMail&) { throw Exception(QStringLiteral("Przerwano przed wysłaniem")); };
    EXPECT_FALSE(mail.WyslijMail(output));
    EXPECT_EQ(output, QStringLiteral("Przerwano przed wysłaniem"));
    EXPECT_EQ(server.Messages().size(), 1);
}

TEST(WyslijEmailSmtpTest, ConnectionTest)
{
    VH_SMTP_SERVER(server, WithTls());
    TWyslijeMail mail;
    Address(mail, server);
    QString error;
    EXPECT_TRUE(mail.TestujPolaczenie(error)) << error.toStdString();
    mail.SetUseSSL(true);
    mail.SetCACertificates(server.CertificateFile());
    EXPECT_TRUE(mail.TestujPolaczenie(error)) << error.toStdString();
    mail.SetPort(vhtest::ClosedPort());
    EXPECT_FALSE(mail.TestujPolaczenie(error));
    EXPECT_TRUE(error.contains(QString::number(mail.Port()))) << error.toStdString();
    EXPECT_TRUE(server.Messages().isEmpty());
}

TEST(WyslijEmailSmtpTest, RefusedConnectionAndSilentServer)
{
    TWyslijeMail refused;
    refused.SetHost(QStringLiteral("127.0.0.1"));
    refused.SetPort(vhtest::ClosedPort());
    refused.SetOdAdres(QStringLiteral("a@example.com"));
    refused.SetDoAdres(QStringLiteral("b@example.com"));
    QString output;
    EXPECT_FALSE(refused.WyslijMail(output));
    EXPECT_TRUE(output.contains(QStringLiteral("127.0.0.1"))) << output.toStdString();

    // Accepts connections (the kernel completes them) but never greets.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    TWyslijeMail mail;
    mail.SetHost(QStringLiteral("127.0.0.1"));
    mail.SetPort(silent.serverPort());
    mail.SetOdAdres(QStringLiteral("a@example.com"));
    mail.SetDoAdres(QStringLiteral("b@example.com"));
    mail.SetTimeoutRead(1000);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(mail.WyslijMail(output));
    EXPECT_LT(timer.elapsed(), vhtest::EndsAfterTimeOutsMs(1000));
    EXPECT_FALSE(output.isEmpty());
}

// A recipient refused at RCPT: by default the whole send fails; with PomijajOdrzuconych the refused are
// left out with the server's reply, and only when nobody is left does the send fail.
TEST(WyslijEmailSmtpTest, RefusedRecipientsAreLeftOutWhenAsked)
{
    vhtest::SmtpServerOptions options;
    options.RefuseRecipients = {{QStringLiteral("stary@example.com"), 550}, {QStringLiteral("zajety@example.com"), 450}};
    VH_SMTP_SERVER(server, options);
    const TSmtpRefusal stary{QStringLiteral("stary@example.com"), QStringLiteral("550 5.1.1 No such mailbox")};
    const TSmtpRefusal zajety{QStringLiteral("zajety@example.com"), QStringLiteral("450 4.2.1 Mailbox busy, try later")};
    const struct {
        const char* Name;
        bool Pomijaj;
        QString DoAdres;
        bool Wyslano;
        QList<TSmtpRefusal> Odrzuceni;
        QStringList Received;
    } cases[] = {
        {"refusal fails the send", false, "stary@example.com, jan@example.com", false, {}, {}},
        {"550 left out", true, "stary@example.com, jan@example.com", true, {stary}, {"jan@example.com"}},
        {"450 left out", true, "jan@example.com, zajety@example.com", true, {zajety}, {"jan@example.com"}},
        {"nobody left", true, "stary@example.com, zajety@example.com", false, {stary, zajety}, {}},
    };
    qsizetype received = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TWyslijeMail mail;
        Address(mail, server);
        mail.SetDoAdres(c.DoAdres);
        mail.SetPomijajOdrzuconych(c.Pomijaj);
        QString output;
        EXPECT_EQ(mail.WyslijMail(output), c.Wyslano) << output.toStdString();
        EXPECT_EQ(mail.Odrzuceni(), c.Odrzuceni);
        EXPECT_EQ(output.isEmpty(), c.Wyslano);
        const auto messages = server.WaitForMessages(static_cast<int>(received) + (c.Received.isEmpty() ? 0 : 1), 2000);
        ASSERT_EQ(messages.size(), received + (c.Received.isEmpty() ? 0 : 1));
        if (!c.Received.isEmpty()) {
            EXPECT_EQ(messages.last().Recipients, c.Received);
        }
        received = messages.size();
    }
}

// An address that holds a line break once its escapes are decoded never reaches the wire, neither as an
// SMTP command of its own nor as a header line: the send fails before anything is sent, naming the address.
TEST(WyslijEmailSmtpTest, AnAddressWithALineBreakFailsTheSendBeforeAnythingIsSent)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    const struct {
        const char* Name;
        void (TWyslijeMail::*Set)(const QString&);
        QString Value;
        QString Shown;
    } cases[] = {
        {"escaped command", &TWyslijeMail::SetDoAdres, "a@example.com=0D=0ARCPT=20TO=3Ac@example.com",
         "a@example.com\\x0D\\x0ARCPT TO:c@example.com"},
        {"escaped header", &TWyslijeMail::SetDoAdres, "a@example.com=0D=0ABcc=3Ae@example.com",
         "a@example.com\\x0D\\x0ABcc:e@example.com"},
        {"line break in a copy", &TWyslijeMail::SetDW, "a@example.com\r\nBcc: e@example.com", "a@example.com\\x0D\\x0ABcc: e@example.com"},
        {"line break in a blind copy", &TWyslijeMail::SetUDW, "a@example.com\nRCPT TO:c@example.com",
         "a@example.com\\x0ARCPT TO:c@example.com"},
        {"line break in the sender", &TWyslijeMail::SetOdAdres, "raporty@example.com\r\nRCPT TO:c@example.com",
         "raporty@example.com\\x0D\\x0ARCPT TO:c@example.com"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TWyslijeMail mail;
        Address(mail, server);
        (mail.*c.Set)(c.Value);
        QString output;
        EXPECT_FALSE(mail.WyslijMail(output));
        EXPECT_TRUE(output.contains(QStringLiteral("Adres e-mail \"") + c.Shown + QStringLiteral("\" zawiera znak sterujący.")))
            << output.toStdString();
    }
    EXPECT_TRUE(server.Messages().isEmpty());
}
