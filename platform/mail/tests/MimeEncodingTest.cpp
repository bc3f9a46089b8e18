#include "platform/mail/MailCharset.h"
#include "platform/mail/MimeEncoding.h"
#include "platform/mail/MimeMessage.h"
#include "testing/SmtpServer.h"

#include <QJsonArray>
#include <gtest/gtest.h>

TEST(MailCharsetTest, Iso88592MatchesPythonsCodec)
{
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
    while (decoded.endsWith(u'\n') || decoded.endsWith(u'\r'))
        decoded.chop(1);
    EXPECT_EQ(decoded, text);
    EXPECT_EQ(MailCharset::Encode(text, QStringLiteral("iso-8859-2")), high);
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
    const QString longText = QString(40, u'ą') + QStringLiteral(" 😀 €");
    const QByteArray folded = Mime::EncodeHeaderText(longText, QStringLiteral("ISO-8859-2"));
    for (const QByteArray& line : folded.split('\n'))
        EXPECT_LE(line.trimmed().size(), 75);
    EXPECT_EQ(Mime::DecodeHeader(QString::fromLatin1(folded)), longText);
    EXPECT_EQ(Mime::DecodeHeader(QStringLiteral("=?utf-8?B?xbzDs8WCdw==?= i =?ISO-8859-2?Q?=BF?=")),
              QStringLiteral("żółw i ż"));

    const TMailAddressList list = Mime::ParseAddressList(
        QStringLiteral(" a@example.com , \"Nowak, Ewa\" <ewa@example.com>,,Jan Kowalski <jan@example.com>"));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].Address, QStringLiteral("a@example.com"));
    EXPECT_EQ(list[1].Name, QStringLiteral("Nowak, Ewa"));
    EXPECT_EQ(list[1].Address, QStringLiteral("ewa@example.com"));
    EXPECT_EQ(list[2].Name, QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(Mime::FormatAddress(list[1], QString()), QByteArray("\"Nowak, Ewa\" <ewa@example.com>"));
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
    image.Data = QByteArray("\x89PNG\r\n\x1a\n\0\0", 10);
    const QJsonObject parsed = vhtest::ParseMail(message.Generate());
    EXPECT_EQ(parsed.value(QStringLiteral("subject")).toString(), message.Subject);
    EXPECT_EQ(parsed.value(QStringLiteral("from")).toString(), QStringLiteral("Serwer raportów <raporty@example.com>"));
    EXPECT_EQ(parsed.value(QStringLiteral("to")).toString(), QStringLiteral("Łukasz Żółw <l@example.com>"));
    const QJsonArray parts = parsed.value(QStringLiteral("parts")).toArray();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].toObject().value(QStringLiteral("content_type")).toString(), QStringLiteral("multipart/related"));
    EXPECT_EQ(parts[1].toObject().value(QStringLiteral("charset")).toString(), QStringLiteral("utf-8"));
    EXPECT_EQ(parts[1].toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("<img src=\"cid:logo\"> Cena 5 €\n"));
    EXPECT_EQ(parts[2].toObject().value(QStringLiteral("content_id")).toString(), QStringLiteral("<logo>"));
    EXPECT_EQ(vhtest::PartData(parts[2].toObject()), image.Data);
    EXPECT_TRUE(parsed.value(QStringLiteral("defects")).toArray().isEmpty());
}
