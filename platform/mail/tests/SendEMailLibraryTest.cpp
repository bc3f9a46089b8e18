/*
 * Loads the mail library at run time and calls its C functions, mostly against a test SMTP server.
 * A test changes a few fields of a TCall; Call turns the fields into Windows-1250 bytes, makes the
 * C call and decodes the answer. Where a server runs, what it received is checked as well as the
 * returned text. The time-outs are state of the whole process that the library keeps between
 * calls, while the timed-out flag belongs to the calling thread and is cleared at the start of
 * each send.
 */
#include "platform/rtl/CodePage.h"
#include "testing/SmtpServer.h"
#include "testing/TempDir.h"
#include "testing/TimeBounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLibrary>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

using TSendEMail = const char* (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                                   const char*, const char*, const char*, const char*, const char*, const char*,
                                   const char*, int32_t, int32_t, int32_t);

// The library's texts: Windows-1250.
QByteArray Ansi(const QString& text) { return CodePage::Encode(text, CodePage::Ansi); }

class SendEMailLibraryTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use FSend
    // without checking it.
    void SetUp() override
    {
        FLibrary.setFileName(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libvhSendEMail.so")));
        ASSERT_TRUE(FLibrary.load()) << FLibrary.errorString().toStdString();
        // resolve returns an untyped pointer, so the compiler cannot check this cast: TSendEMail
        // has to be kept in step with the order and types of SendEMail's parameters by hand.
        FSend = reinterpret_cast<TSendEMail>(FLibrary.resolve("SendEMail"));
        ASSERT_NE(FSend, nullptr);
    }

    // The defaults make a complete message that goes to blind copies only, so a test sets just
    // what it is about. The dash in the subject exists in Windows-1250 but not in ISO-8859-2.
    struct TCall {
        QString Host = QStringLiteral("127.0.0.1");
        QString Login, Haslo;
        QString Data = QStringLiteral("2024-03-05");
        QString OdNazwa = QStringLiteral("Serwer raportow");
        QString OdAdres = QStringLiteral("raporty@example.com");
        QString DoAdres, ReplyTo, DW;
        QString UDW = QStringLiteral("jan@example.com,ewa@example.com");
        QString Temat = QStringLiteral("Sprzedaż – marzec");
        QString Wiadomosc = QStringLiteral("Zażółć gęślą jaźń");
        QString Zalacznik;
        bool Autoryzacja = false;
        bool UseSSL = false;
        int Port = 25;
    };

    QString Call(const TCall& c)
    {
        // The order is that of the C function's parameters, from 0 for Host to 12 for Zalacznik.
        // All of them are const char*, so a swapped pair would compile and send the wrong text.
        const QByteArray texts[] = {Ansi(c.Host),    Ansi(c.Login), Ansi(c.Haslo),   Ansi(c.Data),     Ansi(c.OdNazwa),
                                    Ansi(c.OdAdres), Ansi(c.DoAdres), Ansi(c.ReplyTo), Ansi(c.DW),       Ansi(c.UDW),
                                    Ansi(c.Temat),   Ansi(c.Wiadomosc), Ansi(c.Zalacznik)};
        const char* result = FSend(texts[0].constData(), texts[1].constData(), texts[2].constData(),
                                   texts[3].constData(), texts[4].constData(), texts[5].constData(),
                                   texts[6].constData(), texts[7].constData(), texts[8].constData(),
                                   texts[9].constData(), texts[10].constData(), texts[11].constData(),
                                   texts[12].constData(), c.Autoryzacja ? 1 : 0, c.UseSSL ? 1 : 0, c.Port);
        // The pointer leads into a buffer of the library that the next call on this thread
        // overwrites, so the text is copied out at once.
        return CodePage::Decode(QByteArray(result), CodePage::Ansi);
    }

    // Destroying a QLibrary does not unload the library, so time-outs set in one test would still
    // hold for the next one in the same process.
    QLibrary FLibrary;
    TSendEMail FSend = nullptr;
};

} // namespace

TEST_F(SendEMailLibraryTest, SendsBlindCopiesWithAttachments)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    vhtest::TempDir dir;
    QByteArray pdf;
    // The values run from 0 to 250 and start again, so the file holds zero, CR and LF bytes that
    // must all arrive unchanged.
    for (int i = 0; i < 1000; ++i)
        pdf.append(static_cast<char>(i % 251));
    TCall call;
    call.Port = server.Port();
    call.Zalacznik = dir.Write(QStringLiteral("raport_marzec.pdf"), pdf) + QStringLiteral("\r\n") +
                     dir.Write(QStringLiteral("b.txt"), QByteArray("abc")) + QStringLiteral("\r\n");
    ASSERT_EQ(Call(call), QStringLiteral("OK"));
    const auto messages = server.WaitForMessages(1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].Recipients, QStringList({QStringLiteral("jan@example.com"), QStringLiteral("ewa@example.com")}));
    const QJsonObject parsed = vhtest::ParseMail(messages[0].Data);
    EXPECT_EQ(parsed.value(QStringLiteral("subject")).toString(), QStringLiteral("Sprzedaż – marzec"));
    // DoAdres is empty, so there is no To header. The blind copies stand in the envelope only; a
    // Bcc header would show them to every recipient.
    EXPECT_TRUE(parsed.value(QStringLiteral("to")).isNull());
    EXPECT_TRUE(parsed.value(QStringLiteral("bcc")).isNull());
    EXPECT_TRUE(parsed.value(QStringLiteral("date")).toString().startsWith(QStringLiteral("Tue, 05 Mar 2024")));
    const QJsonArray parts = parsed.value(QStringLiteral("parts")).toArray();
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[1].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("Zażółć gęślą jaźń\n"));
    EXPECT_EQ(parts[2].toObject().value(QStringLiteral("filename")).toString(), QStringLiteral("raport_marzec.pdf"));
    EXPECT_EQ(vhtest::PartData(parts[2].toObject()), pdf);
    EXPECT_EQ(vhtest::PartData(parts[3].toObject()), QByteArray("abc"));
}

TEST_F(SendEMailLibraryTest, LoginAndTls)
{
    vhtest::SmtpServerOptions options;
    options.StartTls = true;
    options.User = QStringLiteral("raporty");
    options.Password = QStringLiteral("Hasło-1");
    VH_SMTP_SERVER(server, options);
    TCall call;
    call.Port = server.Port();
    call.Autoryzacja = true;
    call.Login = QStringLiteral("raporty");
    call.Haslo = QStringLiteral("Hasło-1");
    ASSERT_EQ(Call(call), QStringLiteral("OK"));
    auto messages = server.WaitForMessages(1);
    ASSERT_EQ(messages.size(), 1);
    // UseSSL is off in this call, yet the message went over TLS: the option makes TLS a
    // requirement, it is not what turns it on.
    EXPECT_TRUE(messages[0].Tls);
    EXPECT_TRUE(messages[0].Authenticated);

    call.Haslo = QStringLiteral("Złe-hasło");
    EXPECT_EQ(Call(call), QStringLiteral("Błąd autoryzacji."));

    // A certificate nobody vouches for stops a send that requires TLS; the error keeps the password out.
    call.Haslo = QStringLiteral("Hasło-1");
    call.UseSSL = true;
    const QString untrusted = Call(call);
    EXPECT_NE(untrusted.toUpper(), QStringLiteral("OK"));
    EXPECT_FALSE(untrusted.contains(call.Haslo));
    // OpenSSL takes its trusted certificates from the file this variable names. It is set for one
    // call and removed before the result is checked, so that later tests do not inherit it.
    qputenv("SSL_CERT_FILE", server.CertificateFile().toLocal8Bit());
    const QString trusted = Call(call);
    qunsetenv("SSL_CERT_FILE");
    EXPECT_EQ(trusted, QStringLiteral("OK"));
    EXPECT_EQ(server.WaitForMessages(2).size(), 2);
}

TEST_F(SendEMailLibraryTest, FailuresComeBackAsText)
{
    TCall call;
    call.Port = vhtest::ClosedPort();
    const QString refused = Call(call);
    EXPECT_TRUE(refused.contains(QString::number(call.Port))) << refused.toStdString();
    // The port is still closed, but attachments are added before the connection is tried, so the
    // missing file is the error that comes back.
    call.Zalacznik = QStringLiteral("/nie/ma/pliku.pdf\r\n");
    EXPECT_TRUE(Call(call).contains(QStringLiteral("/nie/ma/pliku.pdf")));
    // The port range is checked before anything else: the missing attachment is still set, yet the
    // answer names the port.
    call.Port = 70000;
    EXPECT_TRUE(Call(call).contains(QStringLiteral("70000")));
}

// An address with a line break or more than one address in it is refused before anything is sent:
// no command of its own, no header line, no recipient that was not given.
TEST_F(SendEMailLibraryTest, AnAddressThatIsNotOneMailboxIsRefusedBeforeAnythingIsSent)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    const struct {
        const char* Name;
        QString TCall::*Field;
        QString Value;
        QString Fault;
    } cases[] = {
        {"blind copy with a command", &TCall::UDW, "a@example.com\r\nRCPT TO:c@example.com",
         "Adres e-mail \"a@example.com\\x0D\\x0ARCPT TO:c@example.com\" zawiera znak sterujący."},
        {"addressee with a header", &TCall::DoAdres, "a@example.com\r\nBcc: e@example.com",
         "Adres e-mail \"a@example.com\\x0D\\x0ABcc: e@example.com\" zawiera znak sterujący."},
        {"sender with a command", &TCall::OdAdres, "raporty@example.com\r\nRCPT TO:c@example.com",
         "Adres e-mail \"raporty@example.com\\x0D\\x0ARCPT TO:c@example.com\" zawiera znak sterujący."},
        {"two addresses in one", &TCall::UDW, "a@example.com b@example.com",
         "Adres e-mail \"a@example.com b@example.com\" nie jest pojedynczym adresem."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TCall call;
        call.Port = server.Port();
        call.*c.Field = c.Value;
        const QString answer = Call(call);
        EXPECT_TRUE(answer.endsWith(c.Fault)) << answer.toStdString();
    }
    EXPECT_TRUE(server.Messages().isEmpty());
}

// Refused recipients are left out and come back after the status line: address, TAB, the server's reply.
TEST_F(SendEMailLibraryTest, RefusedRecipientsComeBackAfterTheStatus)
{
    vhtest::SmtpServerOptions options;
    // One refusal is permanent (550) and one temporary (450). Both are skipped alike, and neither
    // stops the message to the recipient between them.
    options.RefuseRecipients = {{QStringLiteral("stary@example.com"), 550}, {QStringLiteral("zajety@example.com"), 450}};
    VH_SMTP_SERVER(server, options);
    TCall call;
    call.Port = server.Port();
    call.UDW = QStringLiteral("stary@example.com,jan@example.com,zajety@example.com");
    EXPECT_EQ(Call(call), QStringLiteral("OK\r\nstary@example.com\t550 5.1.1 No such mailbox\r\n"
                                         "zajety@example.com\t450 4.2.1 Mailbox busy, try later"));
    const auto messages = server.WaitForMessages(1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].Recipients, QStringList({"jan@example.com"}));

    call.UDW = QStringLiteral("stary@example.com,zajety@example.com");
    const QStringList lines = Call(call).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
    EXPECT_NE(lines[0], QStringLiteral("OK"));
    EXPECT_EQ(lines.mid(1), QStringList({"stary@example.com\t550 5.1.1 No such mailbox",
                                         "zajety@example.com\t450 4.2.1 Mailbox busy, try later"}));
    // Still the one message of the first call: with every recipient refused, nothing may be
    // delivered, and the wait gives a stray second message the chance to show up.
    EXPECT_EQ(server.WaitForMessages(2, 500).size(), 1);
}

// A server that takes the message and never answers its end (nor QUIT): the call gives up one time-out after the
// end of the data, and the library says the server did not answer in time; a refused connection is not a time-out.
TEST_F(SendEMailLibraryTest, TimeOutsBoundTheWaitForAServerThatHangs)
{
    using TSetTimeouts = void (*)(int32_t, int32_t);
    using TTimedOut = int32_t (*)();
    const auto setTimeouts = reinterpret_cast<TSetTimeouts>(FLibrary.resolve("SendEMailSetTimeouts"));
    const auto timedOut = reinterpret_cast<TTimedOut>(FLibrary.resolve("SendEMailTimedOut"));
    ASSERT_NE(setTimeouts, nullptr);
    ASSERT_NE(timedOut, nullptr);
    vhtest::SmtpServerOptions options;
    options.StallAfterData = true;
    VH_SMTP_SERVER(server, options);

    // Both limits are 2 seconds and stay in force for all later calls, so the test puts the
    // defaults back at its end with negative values.
    setTimeouts(2000, 2000);
    TCall call;
    call.Port = server.Port();
    QElapsedTimer timer;
    timer.start();
    const QString answer = Call(call);
    EXPECT_NE(answer, QStringLiteral("OK"));
    EXPECT_LT(timer.elapsed(), vhtest::EndsAfterTimeOutsMs(2000)) << answer.toStdString();
    EXPECT_EQ(timedOut(), 1) << answer.toStdString();
    EXPECT_EQ(server.Stalled(), 1);
    // The server's own measure of how long the connection stayed open after the stall. Less than
    // two time-outs means that the library did not wait a second one for an answer to QUIT.
    const QList<double> waited = server.StallSeconds();
    ASSERT_EQ(waited.size(), 1);
    EXPECT_GE(waited[0], 0.0) << "the connection is closed when the call returns";
    EXPECT_LT(waited[0], vhtest::LessThanTwoTimeOutsS(2000)) << "one time-out of 2 s, not two";
    EXPECT_TRUE(server.Messages().isEmpty());

    call.Port = vhtest::ClosedPort();
    EXPECT_NE(Call(call), QStringLiteral("OK"));
    // The flag was 1 after the hung call. A refused connection fails with another error, so the
    // value cleared at the start of the send has to remain.
    EXPECT_EQ(timedOut(), 0);
    setTimeouts(-1, -1);
}
