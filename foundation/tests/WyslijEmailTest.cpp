#include "foundation/mail/WyslijEmail.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "testing/SmallDisk.h"
#include "testing/SmtpServer.h"
#include "testing/TempDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

QJsonObject PartOfType(const QJsonObject& mail, const QString& type, int skip = 0)
{
    for (const QJsonValue& value : mail.value(QStringLiteral("parts")).toArray())
        if (value.toObject().value(QStringLiteral("content_type")).toString() == type && skip-- == 0)
            return value.toObject();
    return {};
}

int CountOfType(const QJsonObject& mail, const QString& type)
{
    int count = 0;
    for (const QJsonValue& value : mail.value(QStringLiteral("parts")).toArray())
        count += value.toObject().value(QStringLiteral("content_type")).toString() == type ? 1 : 0;
    return count;
}

QString JsonText(const QJsonObject& object, const char* key) { return object.value(QLatin1String(key)).toString(); }

// The message as the sender would put it on the wire, read back by Python's email package.
class TMessageProbe : public TWyslijeMail {
public:
    QJsonObject Built()
    {
        BudujWiadomosc();
        return vhtest::ParseMail(IdMessage().Generate());
    }
    const TMimeMessage& Message() { return IdMessage(); }
};

// Takes the texts of message boxes instead of showing them.
class TMailMessageCapture {
public:
    TMailMessageCapture()
    {
        FRedirect.Active = true;
        FRedirect.TextReceiver = [this](const QString& text) { Texts << text; };
        MessageRedirect = &FRedirect;
    }
    ~TMailMessageCapture() { MessageRedirect = nullptr; }
    QStringList Texts;

private:
    TMessageRedirect FRedirect;
};

} // namespace

TEST(DekodujZnakiHexTest, DecodesEscapesAndKeepsWhatIsNoEscape)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("Zam=F3wienia_2017"), QStringLiteral("Zamówienia_2017")},
        {QStringLiteral("A=41"), QStringLiteral("AA")},
        {QStringLiteral("A=4"), QStringLiteral("A=4")},
        {QStringLiteral("100=ZZ"), QStringLiteral("100=ZZ")},
        {QStringLiteral("Raport="), QStringLiteral("Raport")},
        {QStringLiteral("=3D=3dx"), QStringLiteral("==x")},
        {QStringLiteral("Zwyk=B3y"), QStringLiteral("Zwyk\u00b3y")},
        {QStringLiteral("a_b=5F"), QStringLiteral("a_b_")},
        {QStringLiteral("=G1=41"), QStringLiteral("=G1A")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DekodujZnakiHex(c.text), c.expected) << c.text.toStdString();
    for (const auto& c : cases)
        EXPECT_EQ(DekodujZnakiHex(c.text, true), c.text);
    // Written with KodujZnakiHex, a decoded text comes back from the decoding as it was; so does any
    // text that does not end with "=".
    for (const auto& c : cases) {
        EXPECT_EQ(DekodujZnakiHex(KodujZnakiHex(c.expected)), c.expected) << c.expected.toStdString();
        if (!c.text.endsWith(u'=')) {
            EXPECT_EQ(DekodujZnakiHex(KodujZnakiHex(c.text)), c.text) << c.text.toStdString();
        }
    }
}

TEST(DekodujZnakiHexTest, IsoTextsAreHeaderDecodedAndPolishLettersPutRight)
{
    EXPECT_EQ(DekodujTekstISO(QStringLiteral("=?ISO-8859-2?Q?Zam=F3wienie_=B1=B6?=")), QStringLiteral("Zamówienie ąś"));
    EXPECT_EQ(DekodujTekstISO(QStringLiteral("=?iso-8859-2?B?v/Ozdw==?=")), QStringLiteral("żółw"));
    EXPECT_EQ(DekodujTekstISO(QString::fromUtf8("\u00a1\u00a6\u00ac\u00b1\u00b6\u00bc")), QStringLiteral("ĄŚŹąśź"));
    EXPECT_EQ(DekodujNaglowek(QStringLiteral("=?UTF-8?Q?=C5=BC?=")), QStringLiteral("=?UTF-8?Q?=C5=BC?="));
    EXPECT_EQ(DekodujNaglowek(QStringLiteral("=?ISO-8859-2?Q?a?= =?ISO-8859-2?Q?b?= c")), QStringLiteral("ab c"));
}

TEST(WyslijEmailBuildTest, SenderAddressesAndSubject)
{
    TMessageProbe mail;
    mail.SetOdAdres(QStringLiteral("Jan Kowalski <jan@example.com>"));
    mail.SetDoAdres(QStringLiteral("a@example.com, \"Nowak, Ewa\" <ewa@example.com>"));
    mail.SetDW(QStringLiteral("c@example.com"));
    mail.SetUDW(QStringLiteral("ukryty@example.com"));
    mail.SetReplyTo(QStringLiteral("odp@example.com"));
    mail.SetTemat(QStringLiteral("=?ISO-8859-2?Q?Zam=F3wienie?= nr=201"));
    mail.Wiadomosc().Add(QStringLiteral("Treść"));
    const QJsonObject built = mail.Built();
    EXPECT_EQ(mail.Message().From.Name, QStringLiteral("Jan Kowalski "));
    EXPECT_EQ(mail.Message().From.Address, QStringLiteral("jan@example.com"));
    EXPECT_EQ(JsonText(built, "from"), QStringLiteral("Jan Kowalski <jan@example.com>"));
    EXPECT_EQ(JsonText(built, "to"), QStringLiteral("a@example.com, \"Nowak, Ewa\" <ewa@example.com>"));
    EXPECT_EQ(JsonText(built, "cc"), QStringLiteral("c@example.com"));
    EXPECT_TRUE(built.value(QStringLiteral("bcc")).isNull());
    EXPECT_EQ(JsonText(built, "reply_to"), QStringLiteral("odp@example.com"));
    EXPECT_EQ(JsonText(built, "subject"), QStringLiteral("Zamówienie nr 1"));
    EXPECT_EQ(mail.Message().EnvelopeRecipients(),
              QStringList({QStringLiteral("a@example.com"), QStringLiteral("ewa@example.com"),
                           QStringLiteral("c@example.com"), QStringLiteral("ukryty@example.com")}));

    mail.SetOdNazwa(QStringLiteral("Serwer raportów"));
    mail.SetOdAdres(QStringLiteral("raporty@example.com"));
    EXPECT_EQ(JsonText(mail.Built(), "from"), QStringLiteral("Serwer raportów <raporty@example.com>"));
}

TEST(WyslijEmailBuildTest, PlainBodyInIso88592AndHtmlBodyAsQuotedPrintable)
{
    TMessageProbe plain;
    plain.Wiadomosc().Add(QStringLiteral("Zażółć gęślą jaźń"));
    plain.Wiadomosc().Add(QStringLiteral("cena=3D100"));
    QJsonObject built = plain.Built();
    QJsonObject part = PartOfType(built, QStringLiteral("text/plain"));
    EXPECT_EQ(JsonText(part, "charset"), QStringLiteral("iso-8859-2"));
    EXPECT_EQ(JsonText(part, "text"), QStringLiteral("Zażółć gęślą jaźń\ncena=100\n"));

    TMessageProbe html;
    html.Wiadomosc().Add(QStringLiteral("<html><body>Łódź</body></html>"));
    built = html.Built();
    part = PartOfType(built, QStringLiteral("text/html"));
    EXPECT_EQ(JsonText(part, "charset"), QStringLiteral("iso-8859-2"));
    EXPECT_EQ(JsonText(part, "transfer_encoding"), QStringLiteral("quoted-printable"));
    EXPECT_EQ(JsonText(part, "text"), QStringLiteral("<html><body>Łódź</body></html>\n"));
}

TEST(WyslijEmailBuildTest, AttachmentsAreByteIdenticalAndAddedAgainByEveryBuild)
{
    vhtest::TempDir dir;
    QByteArray binary;
    for (int i = 0; i < 3000; ++i)
        binary.append(static_cast<char>((i * 7) % 256));
    const QString pdf = dir.Write(QStringLiteral("Raport_żółć.pdf"), binary);
    const QString csv = dir.Write(QStringLiteral("dane.csv"), QByteArray("a;b\r\n1;2\r\n"));
    TMessageProbe mail;
    mail.Wiadomosc().Add(QStringLiteral("W załączeniu raport."));
    mail.Zalacznik().Add(pdf);
    mail.Zalacznik().Add(csv);
    QJsonObject built = mail.Built();
    EXPECT_EQ(built.value(QStringLiteral("parts")).toArray().at(0).toObject().value(QStringLiteral("content_type")),
              QStringLiteral("multipart/mixed"));
    EXPECT_EQ(JsonText(PartOfType(built, QStringLiteral("text/plain")), "text"), QStringLiteral("W załączeniu raport.\n"));
    const QJsonObject pdfPart = PartOfType(built, QStringLiteral("application/pdf"));
    EXPECT_EQ(JsonText(pdfPart, "filename"), QStringLiteral("Raport_żółć.pdf"));
    EXPECT_EQ(vhtest::PartData(pdfPart), binary);
    EXPECT_EQ(vhtest::PartData(PartOfType(built, QStringLiteral("text/csv"))), QByteArray("a;b\r\n1;2\r\n"));
    EXPECT_TRUE(built.value(QStringLiteral("defects")).toArray().isEmpty());

    built = mail.Built();
    EXPECT_EQ(CountOfType(built, QStringLiteral("application/pdf")), 2);
}

TEST(WyslijEmailBuildTest, MissingAttachmentFailsTheSendWithItsName)
{
    TWyslijeMail mail;
    mail.SetHost(QStringLiteral("127.0.0.1"));
    mail.SetDoAdres(QStringLiteral("a@example.com"));
    mail.Zalacznik().Add(QStringLiteral("/nie/ma/takiego.pdf"));
    QString output;
    EXPECT_FALSE(mail.WyslijMail(output));
    EXPECT_TRUE(output.contains(QStringLiteral("/nie/ma/takiego.pdf"))) << output.toStdString();
}

TEST(WyslijEmailBuildTest, PortOutsideItsRangeIsARangeError)
{
    TWyslijeMail mail;
    mail.SetPort(70000);
    EXPECT_THROW(mail.BudujWiadomosc(), ERangeError);
    QString error;
    EXPECT_FALSE(mail.TestujPolaczenie(error));
    EXPECT_TRUE(error.contains(QStringLiteral("70000")));
}

TEST(WyslijEmailBuildTest, MultiPartMessageWithAndWithoutFiles)
{
    TMessageProbe mail;
    TStringList plain;
    plain.Add(QStringLiteral("Zam=F3wiony tekst"));
    TStringList html;
    html.Add(QStringLiteral("<p>Tekst HTML</p>"));
    mail.AddMultiPartMessage(plain, html);
    EXPECT_EQ(plain.Strings(0), QStringLiteral("Zamówiony tekst"));
    QJsonObject built = mail.Built();
    EXPECT_EQ(built.value(QStringLiteral("parts")).toArray().at(0).toObject().value(QStringLiteral("content_type")),
              QStringLiteral("multipart/alternative"));
    EXPECT_EQ(JsonText(PartOfType(built, QStringLiteral("text/plain")), "text"), QStringLiteral("Zamówiony tekst\n"));
    EXPECT_EQ(JsonText(PartOfType(built, QStringLiteral("text/plain")), "charset"), QStringLiteral("iso-8859-2"));
    EXPECT_EQ(JsonText(PartOfType(built, QStringLiteral("text/html")), "text"), QStringLiteral("<p>Tekst HTML</p>\n"));

    vhtest::TempDir dir;
    TMessageProbe withFile;
    withFile.Zalacznik().Add(dir.Write(QStringLiteral("a.bin"), QByteArray("\x01\x02\x03", 3)));
    withFile.AddMultiPartMessage(plain, html);
    built = withFile.Built();
    const QJsonArray parts = built.value(QStringLiteral("parts")).toArray();
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[0].toObject().value(QStringLiteral("content_type")), QStringLiteral("multipart/mixed"));
    EXPECT_EQ(parts[1].toObject().value(QStringLiteral("content_type")), QStringLiteral("multipart/alternative"));
    EXPECT_EQ(parts[2].toObject().value(QStringLiteral("content_type")), QStringLiteral("text/plain"));
    EXPECT_EQ(parts[3].toObject().value(QStringLiteral("content_type")), QStringLiteral("text/html"));
    EXPECT_EQ(vhtest::PartData(parts[4].toObject()), QByteArray("\x01\x02\x03", 3));
}

namespace {

// A message as a mail program saves it: alternative text and HTML inside a mixed message with a
// PDF, quoted-printable and base64 parts.
QStringList RawMimeText(const QByteArray& pdf)
{
    QStringList lines{
        QStringLiteral("This is a multi-part message in MIME format."),
        QStringLiteral("--------------OUTER"),
        QStringLiteral("Content-Type: multipart/alternative;"),
        QStringLiteral(" boundary=\"------------INNER\""),
        QString(),
        QStringLiteral("--------------INNER"),
        QStringLiteral("Content-Type: text/plain; charset=\"iso-8859-2\""),
        QStringLiteral("Content-Transfer-Encoding: quoted-printable"),
        QString(),
        QStringLiteral("Dzie=F1 dobry, w za=B3=B1czeniu zestawienie bardzo d=B3ugiego tekstu, kt=F3ry="),
        QStringLiteral(" ci=B1gnie si=EA."),
        QString(),
        QStringLiteral("--------------INNER"),
        QStringLiteral("Content-Type: text/html; charset=\"UTF-8\""),
        QStringLiteral("Content-Transfer-Encoding: base64"),
        QString(),
        QString::fromLatin1(QByteArray("<p>Dzień dobry</p>").toBase64()),
        QString(),
        QStringLiteral("--------------INNER--"),
        QString(),
        QStringLiteral("--------------OUTER"),
        QStringLiteral("Content-Type: application/pdf; name=\"zestawienie.pdf\""),
        QStringLiteral("Content-Transfer-Encoding: base64"),
        QStringLiteral("Content-Disposition: attachment; filename=\"zestawienie.pdf\""),
        QString(),
    };
    const QByteArray encoded = pdf.toBase64();
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines << QString::fromLatin1(encoded.mid(i, 76));
    lines << QString() << QStringLiteral("--------------OUTER--") << QString()
          << QStringLiteral("From - Mon Jan 01 00:00:00 2024") << QStringLiteral("to jest już poza wiadomością");
    return lines;
}

} // namespace

TEST(WyslijEmailBuildTest, RawMimeTextIsRebuiltWithItsBodiesAndAttachments)
{
    QByteArray pdf;
    for (int i = 0; i < 500; ++i)
        pdf.append(static_cast<char>(255 - i % 256));
    TMessageProbe mail;
    for (const QString& line : RawMimeText(pdf))
        mail.Wiadomosc().Add(line);
    const QJsonObject built = mail.Built();
    const QJsonArray parts = built.value(QStringLiteral("parts")).toArray();
    ASSERT_EQ(parts.size(), 5) << QJsonDocument(built).toJson().toStdString();
    EXPECT_EQ(parts[0].toObject().value(QStringLiteral("content_type")), QStringLiteral("multipart/mixed"));
    EXPECT_EQ(parts[1].toObject().value(QStringLiteral("content_type")), QStringLiteral("multipart/alternative"));
    EXPECT_EQ(JsonText(parts[2].toObject(), "text"),
              QStringLiteral("Dzień dobry, w załączeniu zestawienie bardzo długiego tekstu, który ciągnie się.\n"));
    EXPECT_EQ(JsonText(parts[3].toObject(), "text"), QStringLiteral("<p>Dzień dobry</p>\n"));
    EXPECT_EQ(JsonText(parts[4].toObject(), "filename"), QStringLiteral("zestawienie.pdf"));
    EXPECT_EQ(vhtest::PartData(parts[4].toObject()), pdf);
    EXPECT_TRUE(built.value(QStringLiteral("defects")).toArray().isEmpty());
}

TEST(WyslijEmailBuildTest, RawAlternativeFoundByItsHtmlHeader)
{
    TMessageProbe mail;
    for (const QString& line :
         {QStringLiteral("--b1"), QStringLiteral("Content-Type: text/plain"), QString(), QStringLiteral("czysty"),
          QStringLiteral("--b1"), QStringLiteral("Content-Type: text/html"), QString(), QStringLiteral("<b>html</b>"),
          QStringLiteral("--b1--")})
        mail.Wiadomosc().Add(line);
    const QJsonObject built = mail.Built();
    EXPECT_EQ(built.value(QStringLiteral("parts")).toArray().at(0).toObject().value(QStringLiteral("content_type")),
              QStringLiteral("multipart/alternative"));
    EXPECT_EQ(JsonText(PartOfType(built, QStringLiteral("text/plain")), "text"), QStringLiteral("czysty\n"));
    EXPECT_EQ(JsonText(PartOfType(built, QStringLiteral("text/html")), "text"), QStringLiteral("<b>html</b>\n"));
}

TEST(WyslijEmailFileTest, PlainBodyIsSavedAfterTheHeadersAndReturned)
{
    vhtest::TempDir dir;
    TWyslijeMail mail;
    mail.SetOdAdres(QStringLiteral("a@example.com"));
    mail.SetDoAdres(QStringLiteral("b@example.com"));
    mail.SetTemat(QStringLiteral("Zestawienie"));
    mail.Wiadomosc().Add(QStringLiteral("Pierwsza linia"));
    mail.Wiadomosc().Add(QStringLiteral("Druga=21"));
    const QString file = dir.File(QStringLiteral("mail.eml"));
    EXPECT_EQ(mail.WyslijMailDoPliku(file), QStringLiteral("Pierwsza linia\nDruga=21\n"));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QJsonObject parsed = vhtest::ParseMail(saved.readAll());
    EXPECT_EQ(JsonText(parsed, "subject"), QStringLiteral("Zestawienie"));
    EXPECT_EQ(JsonText(parsed, "to"), QStringLiteral("b@example.com"));
    EXPECT_EQ(JsonText(PartOfType(parsed, QStringLiteral("text/plain")), "text"),
              QStringLiteral("Pierwsza linia\nDruga=21\n"));
}

TEST(WyslijEmailFileTest, RawMimeBodyKeepsItsBoundaryAndThePlainTextIsReturned)
{
    vhtest::TempDir dir;
    TWyslijeMail mail;
    mail.SetDoAdres(QStringLiteral("b@example.com"));
    for (const QString& line : RawMimeText(QByteArray("%PDF-1.4")))
        mail.Wiadomosc().Add(line);
    const QString file = dir.File(QStringLiteral("mail.eml"));
    EXPECT_EQ(mail.WyslijMailDoPliku(file),
              QStringLiteral("Dzień dobry, w załączeniu zestawienie bardzo długiego tekstu, który ciągnie się.\n"));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QJsonObject parsed = vhtest::ParseMail(saved.readAll());
    EXPECT_EQ(vhtest::PartData(PartOfType(parsed, QStringLiteral("application/pdf"))), QByteArray("%PDF-1.4"));
    EXPECT_EQ(JsonText(PartOfType(parsed, QStringLiteral("text/html")), "text"), QStringLiteral("<p>Dzień dobry</p>\n"));
}

TEST(WyslijEmailFileTest, UnwritableFileIsShownToTheUser)
{
    TMailMessageCapture capture;
    TWyslijeMail mail;
    mail.Wiadomosc().Add(QStringLiteral("x"));
    EXPECT_EQ(mail.WyslijMailDoPliku(QStringLiteral("/nie/ma/folderu/mail.eml")), QString());
    ASSERT_EQ(capture.Texts.size(), 1);
    EXPECT_TRUE(capture.Texts[0].contains(QStringLiteral("/nie/ma/folderu/mail.eml")));
}

// A message saved over the user's file on a full disk says why in Polish and leaves that file byte for byte.
TEST(WyslijEmailFileTest, ASaveOnAFullDiskFailsAndKeepsTheEarlierFile)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    const QByteArray earlier = QByteArray("wcześniejsza wiadomość\r\n").repeated(200);
    const QString file = disk.Write(QStringLiteral("mail.eml"), earlier);
    disk.Fill();
    TMailMessageCapture capture;
    TWyslijeMail mail;
    mail.SetDoAdres(QStringLiteral("b@example.com"));
    for (int i = 0; i < 2000; ++i)
        mail.Wiadomosc().Add(QStringLiteral("Linia treści wiadomości numer %1").arg(i));
    EXPECT_EQ(mail.WyslijMailDoPliku(file), QString());
    EXPECT_EQ(capture.Texts,
              QStringList{QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(file)});
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), earlier);
    EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("mail.eml")});
}

TEST(WyslijEmailFileTest, InteractiveSendShowsItsErrorToTheUser)
{
    TMailMessageCapture capture;
    TWyslijeMail mail;
    mail.SetHost(QStringLiteral("127.0.0.1"));
    mail.SetPort(vhtest::ClosedPort());
    mail.SetOdAdres(QStringLiteral("a@example.com"));
    mail.SetDoAdres(QStringLiteral("b@example.com"));
    mail.Wyslij();
    ASSERT_EQ(capture.Texts.size(), 1);
    EXPECT_TRUE(capture.Texts[0].contains(QString::number(mail.Port()))) << capture.Texts[0].toStdString();
}
