// A message carries its line breaks as CR LF only: a lone CR or LF in a text (a decoded "=0A" of a job's
// remarks, a file saved on Linux) is a line break of the text, and a line holding a dot alone between
// lone LFs is what relays take for the end of the data.
#include "platform/mail/MimeEncoding.h"
#include "platform/mail/MimeMessage.h"
#include "platform/mail/fuzz/MailExercise.h"
#include "platform/rtl/Exception.h"
#include "testing/SmtpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString JsonText(const QJsonObject& object, const char* key) { return object.value(QLatin1String(key)).toString(); }

bool HasBareBreak(const QByteArray& bytes)
{
    return QByteArray(bytes).replace("\r\n", "").contains('\r') || QByteArray(bytes).replace("\r\n", "").contains('\n');
}

} // namespace

TEST(MimeLineBreakTest, EveryLineBreakOfATextBodyGoesOutAsCrLf)
{
    const struct {
        QString ContentType;
        QString Encoding;
        QString Line;
        QString Sent;
        QString Text;
    } cases[] = {
        {"", "", "Raport dzienny\n.\nQUIT\nkoniec", "7bit", "Raport dzienny\n.\nQUIT\nkoniec\n"},
        {"", "", "Raport dzienny\r.\rQUIT\r\n\rkoniec", "7bit", "Raport dzienny\n.\nQUIT\n\nkoniec\n"},
        {"", "", "Zażółć\n.\nQUIT\r", "quoted-printable", "Zażółć\n.\nQUIT\n\n"},
        {"text/html", "quoted-printable", "<HTML>\n.\n</HTML>", "quoted-printable", "<HTML>\n.\n</HTML>\n"},
        {"text/plain; charset=UTF-8", "8bit", "zażółć\n.\nQUIT", "8bit", "zażółć\n.\nQUIT\n"},
        {"text/plain", "binary", "a\rb\n.\nc", "binary", "a\nb\n.\nc\n"},
        {"text/plain", "7bit", "a\n.\nQUIT", "7bit", "a\n.\nQUIT\n"},
        {"text/plain", "base64", "a\n.\nQUIT", "base64", "a\n.\nQUIT\n"},
        // A character set whose bytes hold LF bytes that are no line break goes out as base64.
        {"text/plain; charset=UTF-16", "8bit", QStringLiteral("A\u010A\u0D0A\nb"), "base64", QStringLiteral("A\u010A\u0D0A\nb\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.ContentType + u' ' + c.Encoding + u' ' + c.Line).toStdString());
        TMimeMessage message;
        message.From = {QString(), QStringLiteral("raporty@example.com")};
        message.SetContentType(c.ContentType);
        message.ContentTransferEncoding = c.Encoding;
        message.Body << c.Line;
        const QByteArray generated = message.Generate();
        EXPECT_FALSE(HasBareBreak(generated)) << generated.toStdString();
        const QJsonObject parsed = vhtest::ParseMail(generated);
        EXPECT_EQ(parsed.value(QStringLiteral("defects")).toArray(), QJsonArray());
        const QJsonObject part = parsed.value(QStringLiteral("parts")).toArray().first().toObject();
        EXPECT_EQ(JsonText(part, "transfer_encoding"), c.Sent);
        EXPECT_EQ(JsonText(part, "text").replace(QStringLiteral("\r\n"), QStringLiteral("\n")), c.Text);
    }

    // The texts of parts, and a mail attached as a message, whose lines are not encoded.
    TMimeMessage message;
    message.From = {QString(), QStringLiteral("raporty@example.com")};
    message.SetContentType(QStringLiteral("multipart/mixed"));
    TMimePart& text = message.AddPart(TMimePart::TKind::Text);
    text.Body << QStringLiteral("Raport dzienny\n.\nQUIT\nkoniec");
    TMimePart& mail = message.AddPart(TMimePart::TKind::Attachment);
    mail.FileName = QStringLiteral("stara.eml");
    mail.Data = "From: a@example.com\nSubject: stara\n\nlinia\n.\nQUIT\r";
    const QByteArray generated = message.Generate();
    EXPECT_FALSE(HasBareBreak(generated)) << generated.toStdString();
    const QJsonArray parts = vhtest::ParseMail(generated).value(QStringLiteral("parts")).toArray();
    QStringList texts;
    for (const QJsonValue& part : parts)
        texts << JsonText(part.toObject(), "text");
    EXPECT_TRUE(texts.contains(QStringLiteral("Raport dzienny\n.\nQUIT\nkoniec\n"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("linia\n.\nQUIT\n"))) << texts.join(u'|').toStdString();
}

// A subject or a name is one line: its line breaks go as blanks, also where it is written as encoded
// words (a reader decodes them). A value written as it stands (a type, a character set, an identifier)
// that holds a line break is refused, naming its field.
TEST(MimeLineBreakTest, NoLineBreakReachesAHeader)
{
    TMimeMessage named;
    named.From = {QStringLiteral("Jan\rNowak"), QStringLiteral("jan@example.com")};
    named.Recipients = {{QStringLiteral("Ewa\n.\nQUIT"), QStringLiteral("ewa@example.com")},
                        {QStringLiteral("Łukasz\r\nŻółw"), QStringLiteral("l@example.com")}};
    named.Subject = QStringLiteral("Raport\n.\nQUIT\r\nBcc: ukryty@example.com");
    named.CCList = {{QStringLiteral("Zażółć\n.\nQUIT\r\nBcc: ukryty@example.com"), QStringLiteral("c@example.com")}};
    const QByteArray generated = named.Generate();
    EXPECT_EQ(MailExercise::Fault(generated), QString()) << generated.toStdString();
    const QJsonObject parsed = vhtest::ParseMail(generated);
    EXPECT_EQ(JsonText(parsed, "subject"), QStringLiteral("Raport . QUIT Bcc: ukryty@example.com")) << generated.toStdString();
    EXPECT_EQ(JsonText(parsed, "from"), QStringLiteral("Jan Nowak <jan@example.com>"));
    EXPECT_EQ(JsonText(parsed, "to"), QStringLiteral("\"Ewa . QUIT\" <ewa@example.com>, Łukasz Żółw <l@example.com>"));
    EXPECT_EQ(JsonText(parsed, "cc"), QStringLiteral("\"Zażółć . QUIT Bcc: ukryty@example.com\" <c@example.com>"));
    EXPECT_TRUE(parsed.value(QStringLiteral("bcc")).isNull());

    TMimeMessage encoded;
    encoded.ContentTransferEncoding = QStringLiteral(" 8bit\n");
    encoded.Body << QStringLiteral("tekst");
    EXPECT_TRUE(encoded.Generate().contains("\r\nContent-Transfer-Encoding: 8bit\r\n\r\n")) << encoded.Generate().toStdString();

    const struct {
        std::function<void(TMimeMessage&)> Set;
        QString Error;
    } cases[] = {
        {[](TMimeMessage& m) { m.ContentType = QStringLiteral("text/plain\nBcc: u@example.com"); },
         "Nagłówek Content-Type: \"text/plain\\x0ABcc: u@example.com\" zawiera znak sterujący."},
        {[](TMimeMessage& m) { m.CharSet = QStringLiteral("iso-8859-2\r\nBcc: u@example.com"); },
         "Nagłówek Content-Type: \"iso-8859-2\\x0D\\x0ABcc: u@example.com\" zawiera znak sterujący."},
        {[](TMimeMessage& m) {
             TMimePart& part = m.AddPart(TMimePart::TKind::Attachment);
             part.ContentType = QStringLiteral("image/png");
             part.ContentID = QStringLiteral("<logo\r>");
         },
         "Nagłówek Content-ID: \"<logo\\x0D>\" zawiera znak sterujący."},
        {[](TMimeMessage& m) {
             TMimePart& part = m.AddPart(TMimePart::TKind::Text);
             part.Body << QStringLiteral("tekst");
             part.ContentDisposition = QStringLiteral("inline\n");
         },
         "Nagłówek Content-Disposition: \"inline\\x0A\" zawiera znak sterujący."},
        {[](TMimeMessage& m) {
             TMimePart& part = m.AddPart(TMimePart::TKind::Attachment);
             part.ContentType = QStringLiteral("application/pdf\rBcc: u@example.com");
         },
         "Nagłówek Content-Type: \"application/pdf\\x0DBcc: u@example.com\" zawiera znak sterujący."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Error.toStdString());
        TMimeMessage message;
        message.Body << QStringLiteral("tekst");
        c.Set(message);
        try {
            const QByteArray written = message.Generate();
            ADD_FAILURE() << written.toStdString();
        } catch (const EMailHeaderError& e) {
            EXPECT_EQ(e.Message(), c.Error);
        }
    }
}

// The hostile inputs the mail fuzzer keeps, replayed through its own path: each ends in the builder's
// error or in a message whose every line ends in CR LF and whose header holds only fields.
TEST(MimeLineBreakTest, TheFuzzerCorpusBuildsCleanMessagesOrIsRefused)
{
    const QDir corpus(QStringLiteral(MAIL_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << corpus.path().toStdString();
    int built = 0;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        try {
            const QByteArray message = MailExercise::Run(file.readAll());
            EXPECT_EQ(MailExercise::Fault(message), QString()) << message.toStdString();
            ++built;
        } catch (const Exception& e) {
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
    EXPECT_GT(built, files.size() / 2);
}
