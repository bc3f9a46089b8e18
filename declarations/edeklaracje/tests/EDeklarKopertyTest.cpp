/*
 * Checks the building blocks of the messages to the gateways without any network: file names, the
 * security token of the customs channel, envelopes, message ids and the reading of replies.
 * Envelopes are read back with xmllint, so the escaping is judged by an independent parser. Names
 * that XML cannot carry have to be refused while the envelope is being built, before there is
 * anything to post.
 */
#include "declarations/edeklaracje/EDeklarKoperty.h"
#include "platform/rtl/Exception.h"
#include "testing/ToolRun.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using namespace EDeklarKoperty;

TEST(EDeklarKopertyTest, FileNamesOfTheGatewaysStayInTheirFolder)
{
    struct TCase {
        const char* form;
        const char* suffix;
        bool ubd;
        const char* expected;
    };
    // In the form name a slash becomes an underscore, while in the suffix it is dropped: "../y"
    // gives "..y". The collective gateway also gets underscores for hyphens and spaces and a plain
    // l for ł, and 0*1|2"<3>? shrinks to 0123. With no slash left, a name with dots cannot climb
    // out of its folder.
    const TCase cases[] = {
        {"VAT-7/K", "2024-05", false, "VAT-7_K_2024-05.xml"},
        {"VAT-7/K", "2024-05", true, "VAT_7_K_2024_05.xml"},
        {"PIT-11/A", "2024", false, "PIT-11_A_2024.xml"},
        {"ZUS DRA/ł", "0*1|2\"<3>?", true, "ZUS_DRA_l_0123.xml"},
        {"../../etc/x", "../y", false, ".._.._etc_x_..y.xml"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(NazwaPliku(QString::fromUtf8(c.form), QString::fromUtf8(c.suffix), c.ubd), QString::fromUtf8(c.expected))
            << c.form << " " << c.suffix;
}

TEST(EDeklarKopertyTest, TheCustomsCreationTimeIsUtcWithMilliseconds)
{
    // Warsaw is two hours ahead of UTC in May, so 16:05:09.731 becomes 14:05:09. The milliseconds
    // are written as 000, not as 731.
    const QDateTime warsaw(QDate(2024, 5, 3), QTime(16, 5, 9, 731), QTimeZone("Europe/Warsaw"));
    EXPECT_EQ(CzasUtworzenia(warsaw), QStringLiteral("2024-05-03T14:05:09.000Z"));
    const TZabezpieczenie z = Zabezpieczenie(QStringLiteral("jan"), QStringLiteral("tajne"), warsaw);
    EXPECT_EQ(z.Utworzono, QStringLiteral("2024-05-03T14:05:09.000Z"));
    // The nonce is 32 letters and digits, its Base64 form encodes exactly those characters, and a
    // second call with the same arguments must give another one.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{32}$")).match(z.Nonce).hasMatch()) << z.Nonce.toStdString();
    EXPECT_EQ(QByteArray::fromBase64(z.NonceBase64.toLatin1()), z.Nonce.toUtf8());
    EXPECT_NE(Zabezpieczenie(QStringLiteral("jan"), QStringLiteral("tajne"), warsaw).Nonce, z.Nonce);
    // The envelope must not carry the password in plain text.
    EXPECT_FALSE(KopertaIntrastat(z, QStringLiteral("a.xml"), "QUJD", QStringLiteral("https://x"), QStringLiteral("G"))
                     .contains("tajne"));
}

// The text an XPath expression finds in an envelope, read by xmllint; empty with its complaint when the
// envelope is not well-formed.
QString ReadBack(const QByteArray& envelope, const QString& xpath)
{
    // The dash makes xmllint read the envelope from its standard input, so no file is needed.
    const vhtest::TToolResult result = vhtest::RunTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), xpath, QStringLiteral("-")}, envelope);
    EXPECT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    // xmllint ends what it prints with a line break of its own.
    return result.Out.chopped(result.Out.endsWith(u'\n') ? 1 : 0);
}

TEST(EDeklarKopertyTest, NamesXmlCannotHoldAreRefusedBeforeAnythingIsPosted)
{
    const TZabezpieczenie good = Zabezpieczenie(QStringLiteral("jan"), QStringLiteral("tajne"), QDateTime::currentDateTimeUtc());
    // Copies the good token and replaces the user name alone, so a refusal can come only from the
    // name under test.
    const auto customs = [&good](const QString& user, const QString& file) {
        TZabezpieczenie z = good;
        z.Uzytkownik = user;
        return KopertaIntrastat(z, file, "QUJD", QStringLiteral("https://x/seap_wsChannel/DocumentHandlingPort"), QStringLiteral("G"));
    };
    // The bad character follows "ja", hence position 3 counted from one in the expected message.
    // The cases cover control characters, the two halves of a surrogate pair standing alone, a
    // high half at the very end with nothing after it, and the two noncharacters FFFE and FFFF.
    const struct {
        QString Text;
        const char* Code;
    } refused[] = {
        {QStringLiteral("ja") + QChar(0x01) + u'n', "0001"},
        {QStringLiteral("ja") + QChar(0x0B) + u'n', "000B"},
        {QStringLiteral("ja") + QChar(0x1F) + u'n', "001F"},
        {QStringLiteral("ja") + QChar(0x00) + u'n', "0000"},
        {QStringLiteral("ja") + QChar(0xD83D) + u'n', "D83D"},
        {QStringLiteral("ja") + QChar(0xDE00) + u'n', "DE00"},
        {QStringLiteral("ja") + QChar(0xD83D), "D83D"},
        {QStringLiteral("ja") + QChar(0xFFFE) + u'n', "FFFE"},
        {QStringLiteral("ja") + QChar(0xFFFF) + u'n', "FFFF"},
    };
    const auto refusal = [](const char* field, const char* code) {
        return QStringLiteral("%1 zawiera znak niedozwolony w XML (U+%2 na pozycji 3); dokument nie został wysłany.")
            .arg(QString::fromUtf8(field), QLatin1String(code));
    };
    for (const auto& r : refused) {
        // The text is shown as hex in a failure, because control characters would be unreadable in
        // the test's output.
        const std::string shown = r.Text.toUtf8().toHex().toStdString();
        try {
            customs(r.Text, QStringLiteral("a.xml"));
            ADD_FAILURE() << "user " << shown;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message().toStdString(), refusal("Nazwa użytkownika", r.Code).toStdString()) << shown;
        }
        try {
            customs(QStringLiteral("jan"), r.Text);
            ADD_FAILURE() << "file " << shown;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message().toStdString(), refusal("Nazwa pliku", r.Code).toStdString()) << shown;
        }
        // The message id of the tax gateway passes the same check as the names of the customs
        // channel.
        try {
            KopertaEDeklaracje("QUJD", false, r.Text);
            ADD_FAILURE() << "message id " << shown;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message().toStdString(), refusal("Identyfikator komunikatu", r.Code).toStdString()) << shown;
        }
    }

    // What XML can hold comes back as it was, tab, line breaks and characters beyond 16 bits included.
    const QString accepted[] = {
        QStringLiteral("jan.kowalski"),
        QStringLiteral("Żółć <&> \"' ]]>"),
        QStringLiteral("a\tb\nc\rd\r\n"),
        QStringLiteral("uśmiech ") + QString::fromUcs4(U"\U0001F600"),
    };
    // Each text is used as element content and as an attribute. A raw carriage return would come
    // back from a parser as a line feed, and a raw tab or line break in an attribute as a space,
    // so the equality holds only when they are escaped. U+1F600 is the pair D83D DE00, whose
    // halves are refused when alone.
    for (const QString& text : accepted) {
        const QByteArray envelope = customs(text, text + QStringLiteral(".xml"));
        EXPECT_EQ(ReadBack(envelope, QStringLiteral("string(//*[local-name()='Username'])")).toStdString(), text.toStdString());
        EXPECT_EQ(ReadBack(envelope, QStringLiteral("string(//*[local-name()='content']/@filename)")).toStdString(),
                  (text + QStringLiteral(".xml")).toStdString());
    }
    EXPECT_EQ(ReadBack(KopertaEDeklaracje("QUJD", true, NowyMessageId()), QStringLiteral("string(//*[local-name()='document'])"))
                  .toStdString(),
              "QUJD");
}

TEST(EDeklarKopertyTest, RepliesAreSearchedForTheReferenceIdAndStatus)
{
    struct TCase {
        const char* reply;
        const char* prefix;
        bool found;
        const char* refId;
        int status;
    };
    // A reply counts as found only when it is well-formed and has both elements under the given
    // prefix. A status that is not a number still counts and is read as 0.
    const TCase cases[] = {
        {"<a><ns:refId>ABC123</ns:refId><ns:status>300</ns:status></a>", "ns:", true, "ABC123", 300},
        {"<a><ns:refId>ABC123</ns:refId></a>", "ns:", false, "", 0},
        {"<a><refId>R</refId><status>x</status></a>", "", true, "R", 0},
        {"<a><refId>R</refId><status>200</status></a>", "ns:", false, "", 0},
        // Cut short inside the status, or not closed: nothing is taken from it.
        {"<a><ns:refId>ABC123</ns:refId><ns:status>30", "ns:", false, "", 0},
        {"<a><ns:refId>ABC123</ns:refId><ns:status>300</ns:status>", "ns:", false, "", 0},
        {"<a><ns:refId>AB<ns:status>300</ns:status></a>", "ns:", false, "", 0},
    };
    for (const TCase& c : cases) {
        QString refId;
        // Starting from -1 shows that a status of 0 was really written by the call and not just
        // left over.
        int status = -1;
        EXPECT_EQ(OdczytajOdpowiedz(c.reply, QString::fromUtf8(c.prefix), refId, status), c.found) << c.reply;
        if (c.found) {
            EXPECT_EQ(refId, QString::fromUtf8(c.refId));
            EXPECT_EQ(status, c.status);
        }
    }
}

TEST(EDeklarKopertyTest, MessageIdsAreUpperCaseUuidUrns)
{
    // The pattern demands upper-case hex digits, and two calls must not give the same id.
    const QString id = NowyMessageId();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^urn:uuid:[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(id)
                    .hasMatch())
        << id.toStdString();
    EXPECT_NE(NowyMessageId(), id);
}

} // namespace
