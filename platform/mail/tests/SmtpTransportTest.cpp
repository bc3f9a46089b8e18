#include "platform/mail/SmtpTransport.h"
#include "testing/SmtpServer.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

// A server that takes the whole message and then stays silent, the connection open, answering neither the end of
// the data nor QUIT: a send gives up one time-out after the end of the data, and a stop ends it at once, the
// connection dropped either way without waiting for the server any longer (in TLS as well). A server that answers
// the message but not QUIT keeps the message sent, and a stop ends the wait for its goodbye as well.
TEST(SmtpTransportTest, ASilentServerIsLeftAfterOneTimeOutOrAtOnceWhenStopped)
{
    const struct {
        const char* Name;
        bool Stop;
        bool Tls;
        bool SilentQuit;
    } cases[] = {{"time-out", false, false, false},
                 {"stop", true, false, false},
                 {"stop in TLS", true, true, false},
                 {"stop at QUIT", true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        vhtest::SmtpServerOptions options;
        options.StallAfterData = !c.SilentQuit;
        options.SilentQuit = c.SilentQuit;
        options.StartTls = c.Tls;
        VH_SMTP_SERVER(server, options);
        TSmtpSettings settings;
        settings.Host = server.Host();
        settings.Port = server.Port();
        settings.RequireTls = c.Tls;
        if (c.Tls)
            settings.CaCertificates = server.CertificateFile();
        settings.ReadTimeoutMs = c.Stop ? 20000 : 2000;
        const auto stop = std::make_shared<std::atomic<bool>>(false);
        settings.Stop = stop;
        // The stop comes once the server holds the message, while the sender waits for its answer.
        std::chrono::steady_clock::time_point stopped;
        std::thread stopper;
        if (c.Stop)
            stopper = std::thread([&server, &stop, &stopped] {
                QElapsedTimer limit;
                limit.start();
                while (server.Stalled() == 0 && limit.elapsed() < 10000)
                    QThread::msleep(10);
                stopped = std::chrono::steady_clock::now();
                *stop = true;
            });
        QElapsedTimer timer;
        timer.start();
        bool timedOut = false;
        bool failed = false;
        try {
            TSmtpTransport(settings).Send(QStringLiteral("raporty@example.com"), {QStringLiteral("jan@example.com")},
                                          "Subject: Zestawienie\r\n\r\nTresc\r\n");
        } catch (const ESmtpTimeout&) {
            timedOut = true;
            failed = true;
        } catch (const ESmtpError&) {
            failed = true;
        }
        const qint64 took = timer.elapsed();
        const auto returned = std::chrono::steady_clock::now();
        if (stopper.joinable())
            stopper.join();
        EXPECT_EQ(failed, !c.SilentQuit);
        EXPECT_EQ(timedOut, !c.Stop);
        if (c.Stop) {
            const auto afterStop =
                std::chrono::duration_cast<std::chrono::milliseconds>(returned - stopped);
            EXPECT_LT(afterStop.count(), 1500) << "the send ends at once after the stop";
        } else {
            EXPECT_LT(took, 3000) << "one time-out of 2 s after the end of the data, not two";
        }
        const QList<double> waited = server.StallSeconds();
        ASSERT_EQ(waited.size(), 1);
        EXPECT_GE(waited[0], 0.0) << "the connection is closed when the send returns";
        EXPECT_LT(waited[0], c.Stop ? 2.5 : 3.0) << "seconds the server held the connection after the data";
        EXPECT_EQ(server.Messages().size(), c.SilentQuit ? 1 : 0);
    }
}
