/*
 * Checks how TvhSerwerInfo deals with a server that refuses the connection, without needing a
 * server. The location files point at a loopback port that was just released, so each login fails.
 * The fixture puts recorders in place of the message window and the password question, and the
 * tests compare what was asked and shown. The plain test at the end uses neither and looks at the
 * error state and at the time taken.
 */
#include "database/vhSerwerInfo.h"
#include "foundation/mail/LokalizacjaBazyFile.h"
#include "foundation/messages/PytanieOHaslo.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "testing/TempDir.h"
#include "testing/TimeBounds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <functional>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback port nothing listens on: one the system just handed out and that was closed again.
int FreePort()
{
    // If no socket can be had, bind fails as well and the function returns 0.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero here, which tells bind to pick a free one; getsockname then reads back
    // which one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
                       && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    // The socket never listened, and once it is closed a connection to this port is refused at
    // once instead of waiting for a timeout.
    close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}

// A location file naming a loopback port nothing listens on.
QString RefusingLocation(const vhtest::TempDir& dir)
{
    const int port = FreePort();
    const QString path = QDir(dir.Path()).filePath(QStringLiteral("baza.set"));
    TLokalizacjaBazyFile location(path);
    // Remote access over TCP makes the client connect to the port.
    location.SetRemoteSerwer(true);
    location.SetSerwerName(QStringLiteral("127.0.0.1/%1").arg(port));
    location.SetProtocolName(npTCP);
    // Callers receive only the path, so the settings have to be on disk before it is returned.
    location.Save();
    return path;
}

// The message window of the test: records the texts shown.
QStringList Shown;

// Instances are made by the registered factory and the tests never hold one, which is why the
// texts go to a list outside the class.
class TRecordingKomunikat : public ITKomunikatyForm {
public:
    // Answers with the default button straight away, so no test waits for a user. The other
    // overload does the same for its own set of arguments.
    TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>&, TKomButtonType aDomyslnyPrzycisk,
                          TKomRodzajOkna, const QString&, const QString&, int, const TArrayKDodIkony&, int,
                          const QString&) override
    {
        Shown << aKomunikat;
        return aDomyslnyPrzycisk;
    }
    TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>&, TKomButtonType aDomyslnyPrzycisk,
                          const QString&, const QList<TKomKDodIkona>&, TKomRodzajOkna, const QString&, int,
                          int) override
    {
        Shown << aKomunikat;
        return aDomyslnyPrzycisk;
    }
};

class SerwerInfoPasswordTest : public ::testing::Test {
protected:
    SerwerInfoPasswordTest()
    {
        // The list outlives each test and would still hold the texts of the previous one.
        Shown.clear();
        RegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"),
                                    [] { return std::make_unique<TRecordingKomunikat>(); });
        PytanieOHasloHook = [this](const QString& ALabel, QString& AValue, int AMaxLength) {
            // Joins the question and the length limit, so one comparison covers both: the expected
            // text ends in "/200".
            Questions << ALabel + u'/' + QString::number(AMaxLength);
            AValue = QStringLiteral("nie-to-haslo");
            // True stands for a confirmed answer, so the login is tried again with this password.
            // It fails as well, since nothing listens on the port.
            return true;
        };
    }
    ~SerwerInfoPasswordTest() override
    {
        // The hook captures this fixture and must not be called once it is gone.
        PytanieOHasloHook = nullptr;
        // One test points this at a local of its own, so it must not carry over into the next.
        MessageRedirect = nullptr;
        UnRegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"));
    }

    vhtest::TempDir Dir;
    // Written into Dir, which therefore has to be declared first.
    QString Location = RefusingLocation(Dir);
    QStringList Questions;
};

// Where a window can answer, a failed login asks once for the administrator's password and tries it; a
// password that fails too is reported after a pause.
TEST_F(SerwerInfoPasswordTest, AWindowIsAskedForTheAdministratorsPassword)
{
    QElapsedTimer timer;
    timer.start();
    TvhSerwerInfo info(true, Location);
    EXPECT_FALSE(info.vhFetchAll(true));
    // The pause before the second failure is reported lasts at least a second.
    EXPECT_GE(timer.elapsed(), 1000);
    EXPECT_EQ(Questions, QStringList{QStringLiteral("Proszę podać hasło dla użytkownika bazy \"SYSDBA\": /200")});
    // The administrator's name stays set even though the login with it failed.
    EXPECT_EQ(info.UserName(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Podano nieprawidłowe hasło - nie można odczytać wszystkich danych!")});
    EXPECT_FALSE(info.LastErrorMessage().isEmpty());
}

// Without a window (no password question filled, or the unattended answers standing in for the windows)
// nobody is asked and no password is tried: the failure keeps the server's message.
TEST_F(SerwerInfoPasswordTest, WithoutAWindowNothingIsAsked)
{
    // The redirect would record its texts in the same list, so an empty list at the end rules out
    // a message by either route.
    TMessageRedirect redirect{true, [](const QString& text) { Shown << text; }};
    const std::function<void()> bezOkna[] = {
        [] { PytanieOHasloHook = nullptr; },
        [&redirect] { MessageRedirect = &redirect; },
    };
    for (const auto& ustaw : bezOkna) {
        ustaw();
        TvhSerwerInfo info(true, Location);
        EXPECT_FALSE(info.vhFetchAll(true));
        // The user name would have become SYSDBA if a second login had been tried.
        EXPECT_NE(info.UserName(), QStringLiteral("SYSDBA"));
        EXPECT_FALSE(info.LastErrorMessage().isEmpty());
    }
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_TRUE(Shown.isEmpty());
}

TEST(SerwerInfoTest, ARefusedConnectionIsReportedAndLeavesTheVersionEmpty)
{
    const int port = FreePort();
    // FreePort() returns 0 when it could not get a port, and the rest would prove nothing.
    ASSERT_NE(port, 0);
    vhtest::TempDir dir;
    const QString path = QDir(dir.Path()).filePath(QStringLiteral("baza.set"));
    TLokalizacjaBazyFile location(path);
    location.SetRemoteSerwer(true);
    location.SetSerwerName(QStringLiteral("127.0.0.1/%1").arg(port));
    location.SetProtocolName(npTCP);
    location.Save();

    QElapsedTimer timer;
    timer.start();
    TvhSerwerInfo info(true, path);
    EXPECT_FALSE(info.vhFetchAll(true));
    EXPECT_FALSE(info.Fetched());
    EXPECT_NE(info.LastErrorCode(), 0);
    EXPECT_FALSE(info.LastErrorMessage().isEmpty());
    // A refused connection must not be mistaken for a server that lacks the services.
    EXPECT_FALSE(info.ServicesUnsupported());

    // Filled beforehand, so that empty strings afterwards prove the call cleared them and did not
    // merely leave them alone.
    QString version = QStringLiteral("stara");
    QString implementation = QStringLiteral("stara");
    ReadServerVersion(version, implementation, path);
    EXPECT_TRUE(version.isEmpty());
    EXPECT_TRUE(implementation.isEmpty());
    // The limit covers both attempts together: a refusal has to come back without any waiting.
    EXPECT_LT(timer.elapsed(), vhtest::AtOnceMs);
}

} // namespace
