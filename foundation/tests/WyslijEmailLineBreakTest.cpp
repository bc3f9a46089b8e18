// Hexadecimal escapes decode to line breaks ("=0A", "=0D"); on the wire every line break of the message is
// CR LF, so that no relay takes a line holding a dot alone for the end of the data and reads the rest as
// commands.
#include "foundation/mail/WyslijEmail.h"
#include "testing/SmtpServer.h"

#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString MailJsonText(const QJsonObject& object, const char* key) { return object.value(QLatin1String(key)).toString(); }

// Where the raw message holds a CR without an LF after it or an LF without a CR before it; -1 when nowhere.
qsizetype BareLineBreakAt(const QByteArray& raw)
{
    for (qsizetype i = 0; i < raw.size(); ++i)
        if ((raw[i] == '\r' && (i + 1 == raw.size() || raw[i + 1] != '\n')) || (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')))
            return i;
    return -1;
}

} // namespace

TEST(WyslijEmailLineBreakTest, EscapedLineBreaksReachTheServerAsCrLf)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    const struct {
        const char* Name;
        std::function<void(TWyslijeMail&)> Fill;
        QStringList Texts;
        QString Subject = QStringLiteral("Raport");
        QString From = QStringLiteral("raporty@example.com");
    } cases[] = {
        {"a job's remarks", [](TWyslijeMail& m) { m.Wiadomosc().SetText(QStringLiteral("Raport dzienny=0A.=0AQUIT=0Akoniec")); },
         {"Raport dzienny\n.\nQUIT\nkoniec\n"}},
        {"carriage returns in a Polish text",
         [](TWyslijeMail& m) { m.Wiadomosc().SetText(QStringLiteral("Zam=F3wienie=0D.=0DQUIT=0D=0Akoniec")); },
         {"Zamówienie\n.\nQUIT\nkoniec\n"}},
        {"an HTML body", [](TWyslijeMail& m) { m.Wiadomosc().SetText(QStringLiteral("<HTML>=0A.=0AQUIT=0A</HTML>")); },
         {"<HTML>\n.\nQUIT\n</HTML>\n"}},
        {"plain and HTML parts",
         [](TWyslijeMail& m) {
             TStringList plain;
             plain.Add(QStringLiteral("a=0A.=0AQUIT"));
             TStringList html;
             html.Add(QStringLiteral("<p>b=0D.=0DQUIT</p>"));
             m.AddMultiPartMessage(plain, html);
         },
         {"a\n.\nQUIT\n", "<p>b\n.\nQUIT</p>\n"}},
        {"subject and sender's name",
         [](TWyslijeMail& m) {
             m.SetTemat(QStringLiteral("Raport=0A.=0AQUIT=0D=0ABcc: ukryty@example.com"));
             m.SetOdNazwa(QStringLiteral("Serwer=0D=0ABcc: ukryty@example.com"));
             m.Wiadomosc().SetText(QStringLiteral("tekst"));
         },
         {"tekst\n"},
         "Raport . QUIT Bcc: ukryty@example.com",
         "\"Serwer Bcc: ukryty@example.com\" <raporty@example.com>"},
    };
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TWyslijeMail mail;
        mail.SetHost(server.Host());
        mail.SetPort(server.Port());
        mail.SetOdAdres(QStringLiteral("raporty@example.com"));
        mail.SetDoAdres(QStringLiteral("jan@example.com"));
        mail.SetTemat(QStringLiteral("Raport"));
        c.Fill(mail);
        QString output;
        ASSERT_TRUE(mail.WyslijMail(output)) << output.toStdString();
        const auto messages = server.WaitForMessages(++sent);
        ASSERT_EQ(messages.size(), sent);
        const QByteArray raw = messages.last().Data;
        EXPECT_EQ(BareLineBreakAt(raw), -1) << raw.toStdString();
        EXPECT_FALSE(raw.contains("\n.\n")) << raw.toStdString();
        EXPECT_FALSE(raw.contains("\nBcc:")) << raw.toStdString();
        EXPECT_EQ(messages.last().Recipients, QStringList({QStringLiteral("jan@example.com")}));
        const QJsonObject parsed = vhtest::ParseMail(raw);
        EXPECT_EQ(parsed.value(QStringLiteral("defects")).toArray(), QJsonArray()) << raw.toStdString();
        EXPECT_TRUE(parsed.value(QStringLiteral("bcc")).isNull());
        EXPECT_EQ(MailJsonText(parsed, "subject"), c.Subject);
        EXPECT_EQ(MailJsonText(parsed, "from"), c.From);
        QStringList texts;
        for (const QJsonValue& part : parsed.value(QStringLiteral("parts")).toArray())
            if (part.toObject().contains(QStringLiteral("text")))
                texts << MailJsonText(part.toObject(), "text");
        EXPECT_EQ(texts, c.Texts) << raw.toStdString();
    }
}
