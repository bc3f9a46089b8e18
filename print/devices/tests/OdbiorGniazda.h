#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

namespace drukarkatest {

// What the first connection to the listening socket sent until it closed, waiting a minute at most.
inline QByteArray OdbierzDoZamkniecia(QTcpServer& gniazdo)
{
    QByteArray odebrane;
    QElapsedTimer czas;
    czas.start();
    QTcpSocket* polaczenie = nullptr;
    while (czas.elapsed() < 60000) {
        if (!polaczenie && gniazdo.waitForNewConnection(100))
            polaczenie = gniazdo.nextPendingConnection();
        if (polaczenie) {
            polaczenie->waitForReadyRead(100);
            odebrane += polaczenie->readAll();
            if (polaczenie->state() == QAbstractSocket::UnconnectedState)
                break;
        }
    }
    return odebrane;
}

} // namespace drukarkatest
