/*
 * Checks character sets, quoted-printable, encoded header words, address lists and whole messages
 * of the mail builder. The codec functions are called directly, and their results are compared
 * with literal values or decoded back to the input. Whole messages are filled in field by field,
 * turned into bytes by Generate and given to vhtest::ParseMail, whose JSON answer holds the
 * decoded headers, the parts and the defects. That outside reading matters because an encoder and
 * a decoder sharing one mistake would still agree with each other.
 */
#include "platform/mail/MailCharset.h"
#include "platform/mail/MimeEncoding.h"
#include "platform/mail/MimeMessage.h"
#include "testing/SmtpServer.h"

#include <QJsonArray>
#include <gtest/gtest.h>

TEST(MailCharsetTest, Iso88592MatchesPythonsCodec)
{
    // The 96 bytes 0xA0 to 0xFF are all the characters ISO-8859-2 adds to ASCII, so the test
    // covers the whole table.
    QByteArray high;
    for (int b = 0xA0; b <= 0xFF; ++b)
        high.append(static_cast<char>(b));
    TMimeMessage message;
    message.CharSet = QStringLiteral("iso-8859-2");
    message.ContentTransferEncoding = QStringLiteral("base64");
    const QString text = MailCharset::Decode(high, QStringLiteral("ISO-8859-2"));
    message.Body << text;
    const QJsonObject parsed = vhtest::ParseMail(message.Generate());
    const QJsonArray parts = parsed.value(QStringLiteral("parts")).toArray();
    ASSERT_FALSE(parts.isEmpty()) << "Python read no part of the mail";
    QString decoded = parts.first().toObject().value(QStringLiteral("text")).toString();
    // The builder ends the body line with a line break that is not in text. The last character of
    // text is that of byte 0xFF, so the loop removes nothing of its own.
    while (decoded.endsWith(u'\n') || decoded.endsWith(u'\r'))
        decoded.chop(1);
    // Python has to read from the bytes what MailCharset::Decode made of them. The byte round trip
    // checked next would miss a wrong table that is used in both directions.
    EXPECT_EQ(decoded, text);
    EXPECT_EQ(MailCharset::Encode(text, QStringLiteral("iso-8859-2")), high);
    // The euro sign is not in ISO-8859-2: encoding writes a question mark for it instead of
    // failing. That is why Choose, given no character set, takes UTF-8 for "10 €" but ISO-8859-2
    // for "zażółć".
    EXPECT_EQ(MailCharset::Encode(QStringLiteral("€"), QStringLiteral("ISO-8859-2")), QByteArray("?"));
    EXPECT_EQ(MailCharset::Choose(QString(), QStringLiteral("zażółć")), QStringLiteral("ISO-8859-2"));
    EXPECT_EQ(MailCharset::Choose(QString(), QStringLiteral("10 €")), QStringLiteral("UTF-8"));
}

TEST(MimeEncodingTest, QuotedPrintableRoundTrips)
{
    const QByteArray cases[] = {
        "plain text",
        "trailing blank \r\nnext",
        "a=b",
        QByteArray(200, 'x'),
        "\xb1\xe6\xea\xb3\xf1\xf3\xb6\xbc\xbf",
        ".leading dot\r\n\r\nempty line above",
    };
    for (const QByteArray& data : cases) {
        const QByteArray encoded = Mime::EncodeQuotedPrintable(data);
        // Splitting at LF leaves the CR on the line, so 77 means 76 characters of encoded text.
        // The 200 x's fit only when soft line breaks divide them.
        for (const QByteArray& line : encoded.split('\n'))
            EXPECT_LE(line.size(), 77);
        EXPECT_FALSE(encoded.contains(" \r\n"));
        EXPECT_EQ(Mime::DecodeQuotedPrintable(encoded), data) << data.constData();
    }
}

TEST(MimeEncodingTest, HeaderWordsAndAddresses)
{
    EXPECT_EQ(Mime::EncodeHeaderText(QStringLiteral("Raport"), QStringLiteral("ISO-8859-2")), QByteArray("Raport"));
    EXPECT_EQ(Mime::EncodeHeaderText(QStringLiteral("Zażółć"), QStringLiteral("ISO-8859-2")),
              QByteArray("=?ISO-8859-2?Q?Za=BF=F3=B3=E6?="));
    // Forty ą take 120 characters as Q escapes, so one encoded word of at most 75 cannot hold
    // them. The emoji and the euro sign are not in ISO-8859-2, so the requested set is not enough,
    // and the emoji is two UTF-16 units that must not be torn apart between words.
    const QString longText = QString(40, u'ą') + QStringLiteral(" 😀 €");
    const QByteArray folded = Mime::EncodeHeaderText(longText, QStringLiteral("ISO-8859-2"));
    for (const QByteArray& line : folded.split('\n'))
        EXPECT_LE(line.trimmed().size(), 75);
    EXPECT_EQ(Mime::DecodeHeader(QString::fromLatin1(folded)), longText);
    EXPECT_EQ(Mime::DecodeHeader(QStringLiteral("=?utf-8?B?xbzDs8WCdw==?= i =?ISO-8859-2?Q?=BF?=")),
              QStringLiteral("żółw i ż"));

    // The comma inside the quotes does not separate, the empty entry between the two commas is
    // dropped and the blanks around an address are removed, which leaves three entries.
    const TMailAddressList list = Mime::ParseAddressList(
        QStringLiteral(" a@example.com , \"Nowak, Ewa\" <ewa@example.com>,,Jan Kowalski <jan@example.com>"));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].Address, QStringLiteral("a@example.com"));
    EXPECT_EQ(list[1].Name, QStringLiteral("Nowak, Ewa"));
    EXPECT_EQ(list[1].Address, QStringLiteral("ewa@example.com"));
    EXPECT_EQ(list[2].Name, QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(Mime::FormatAddress(list[1], QString()), QByteArray("\"Nowak, Ewa\" <ewa@example.com>"));
}

// A mailbox in a header is one address: a line break would start a header line of its own, a blank,
// comma, semicolon or angle bracket would make it more addresses than were given.
TEST(MimeEncodingTest, AnAddressIsOneMailboxOrItIsRefused)
{
    const QString control = QStringLiteral("zawiera znak sterujący.");
    const QString more = QStringLiteral("nie jest pojedynczym adresem.");
    // An empty Fault means that the address is accepted, and the empty address is. Where a value
    // holds both a line break and a blank, as the RCPT TO one does, the control character is the
    // fault reported. Control characters are shown as \x and two hex digits, so in \x85b the b is
    // the address's own last letter.
    const struct {
        QString Address;
        QString Fault;
    } cases[] = {
        {"jan@example.com", ""},
        {"jan.kowalski+raporty@dział.example.pl", ""},
        {"a=b@example.com", ""},
        {"", ""},
        {"a@example.com\r\nBcc: e@example.com", "Adres e-mail \"a@example.com\\x0D\\x0ABcc: e@example.com\" " + control},
        {"a@example.com\nRCPT TO:c@example.com", "Adres e-mail \"a@example.com\\x0ARCPT TO:c@example.com\" " + control},
        {QStringLiteral("a@example.com") + QChar(0x7f), "Adres e-mail \"a@example.com\\x7F\" " + control},
        {QStringLiteral("a@example.com") + QChar(0x85) + QStringLiteral("b"), "Adres e-mail \"a@example.com\\x85b\" " + control},
        {"a@example.com,b@example.com", "Adres e-mail \"a@example.com,b@example.com\" " + more},
        {"a@example.com;b@example.com", "Adres e-mail \"a@example.com;b@example.com\" " + more},
        {"a@example.com b@example.com", "Adres e-mail \"a@example.com b@example.com\" " + more},
        {"a@example.com>, <b@example.com", "Adres e-mail \"a@example.com>, <b@example.com\" " + more},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Address.toStdString());
        EXPECT_EQ(Mime::MailboxFault(c.Address), c.Fault);
        if (c.Fault.isEmpty()) {
            EXPECT_NO_THROW(Mime::FormatAddress({QStringLiteral("Jan"), c.Address}, QString()));
            continue;
        }
        try {
            Mime::FormatAddress({QStringLiteral("Jan"), c.Address}, QString());
            ADD_FAILURE() << "written as one mailbox";
        } catch (const EMailAddressError& e) {
            EXPECT_EQ(e.Message(), c.Fault);
        }
    }

    // Every address header of a message goes through the same check.
    const TMailAddress injected{QString(), QStringLiteral("a@example.com\r\nBcc: e@example.com")};
    for (TMailAddressList TMimeMessage::*list : {&TMimeMessage::Recipients, &TMimeMessage::CCList, &TMimeMessage::ReplyTo}) {
        TMimeMessage message;
        // The sender is valid, so the error can come only from the list under test.
        message.From = {QString(), QStringLiteral("raporty@example.com")};
        (message.*list) = {injected};
        EXPECT_THROW(message.Generate(), EMailAddressError);
    }
    TMimeMessage message;
    message.From = injected;
    EXPECT_THROW(message.Generate(), EMailAddressError);
    // A line break in a name is encoded, never written as it is.
    message.From = {QStringLiteral("Jan\r\nBcc: e@example.com"), QStringLiteral("jan@example.com")};
    const QByteArray generated = message.Generate();
    EXPECT_FALSE(generated.contains("\r\nBcc:")) << generated.constData();
    EXPECT_EQ(vhtest::ParseMail(generated).value(QStringLiteral("defects")).toArray(), QJsonArray()) << generated.constData();
}

TEST(MimeMessageTest, NestedPartsAndNamesReadBackByPython)
{
    TMimeMessage message;
    message.From = {QStringLiteral("Serwer raportów"), QStringLiteral("raporty@example.com")};
    message.Recipients = {{QStringLiteral("Łukasz Żółw"), QStringLiteral("l@example.com")}};
    message.Subject = QStringLiteral("Zestawienie ") + QString(30, u'ś') + QStringLiteral(" koniec");
    message.SetContentType(QStringLiteral("multipart/related"));
    TMimePart& html = message.AddPart(TMimePart::TKind::Text);
    html.SetContentType(QStringLiteral("text/html; charset=\"UTF-8\""));
    html.Body << QStringLiteral("<img src=\"cid:logo\"> Cena 5 €");
    TMimePart& image = message.AddPart(TMimePart::TKind::Attachment);
    image.ContentType = QStringLiteral("image/png");
    image.ContentID = QStringLiteral("<logo>");
    image.ContentDisposition = QStringLiteral("inline");
    // The length is given because the data ends in two zero bytes, and a constructor without it
    // would stop at the first. The CR and LF bytes must come back unchanged too.
    image.Data = QByteArray("\x89PNG\r\n\x1a\n\0\0", 10);
    const QJsonObject parsed = vhtest::ParseMail(message.Generate());
    EXPECT_EQ(parsed.value(QStringLiteral("subject")).toString(), message.Subject);
    EXPECT_EQ(parsed.value(QStringLiteral("from")).toString(), QStringLiteral("Serwer raportów <raporty@example.com>"));
    EXPECT_EQ(parsed.value(QStringLiteral("to")).toString(), QStringLiteral("Łukasz Żółw <l@example.com>"));
    const QJsonArray parts = parsed.value(QStringLiteral("parts")).toArray();
    // The multipart container is listed as a part of its own, ahead of the text and the image.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].toObject().value(QStringLiteral("content_type")).toString(), QStringLiteral("multipart/related"));
    EXPECT_EQ(parts[1].toObject().value(QStringLiteral("charset")).toString(), QStringLiteral("utf-8"));
    EXPECT_EQ(parts[1].toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("<img src=\"cid:logo\"> Cena 5 €\n"));
    EXPECT_EQ(parts[2].toObject().value(QStringLiteral("content_id")).toString(), QStringLiteral("<logo>"));
    EXPECT_EQ(vhtest::PartData(parts[2].toObject()), image.Data);
    EXPECT_TRUE(parsed.value(QStringLiteral("defects")).toArray().isEmpty());
}
