#include "database/vhSerwerInfo.h"
#include "foundation/mail/LokalizacjaBazyFile.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback port nothing listens on: one the system just handed out and that was closed again.
int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
                       && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}

TEST(SerwerInfoTest, ARefusedConnectionIsReportedAndLeavesTheVersionEmpty)
{
    const int port = FreePort();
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
    EXPECT_FALSE(info.ServicesUnsupported());

    QString version = QStringLiteral("stara");
    QString implementation = QStringLiteral("stara");
    ReadServerVersion(version, implementation, path);
    EXPECT_TRUE(version.isEmpty());
    EXPECT_TRUE(implementation.isEmpty());
    EXPECT_LT(timer.elapsed(), 10000);
}

} // namespace
