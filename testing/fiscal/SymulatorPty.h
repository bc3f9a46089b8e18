#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

namespace vhtest {

// A device at the far end of a pseudo-terminal pair: the code under test opens the slave (a serial port) and
// the simulator answers on the master from a thread of its own, byte by byte.
class TSymulatorPty {
public:
    TSymulatorPty();
    virtual ~TSymulatorPty();
    TSymulatorPty(const TSymulatorPty&) = delete;
    TSymulatorPty& operator=(const TSymulatorPty&) = delete;

    // The path of the slave, such as /dev/pts/3.
    QString Urzadzenie() const { return FSlavePath; }
    // Every byte that came from the code under test.
    QByteArray Odebrane() const;

protected:
    // Called on the simulator's thread for each byte; the derived class answers with Wyslij.
    virtual void Odebrano(uint8_t bajt) = 0;
    void Wyslij(const QByteArray& bajty);
    // Sends one byte when the line takes it within czekanieMs; false when it does not or the simulator stops.
    bool WyslijBajt(uint8_t bajt, int czekanieMs);
    // Stops the thread; a derived class calls it first in its destructor.
    void Zatrzymaj();

    mutable std::mutex FMutex;

private:
    void Petla();

    int FMaster = -1;
    int FSlave = -1;
    QString FSlavePath;
    QByteArray FOdebrane;
    std::atomic<bool> FKoniec{false};
    std::thread FWatek;
};

} // namespace vhtest
