/*
 * Checks TEXRS232 on a pseudo-terminal whose other end is played by a simulator: TEcho returns
 * what it gets, TWolny stalls to keep a send pending. Otwarty ties port number 7 to the
 * simulator's device file and opens it. The last argument of SendBytes and ReceiveBytes chooses
 * between waiting for the transfer and running it in the background. Background transfers end in
 * the port's events on the main thread, so a test has to keep that thread's event loop turning
 * with Poczekaj until the handlers made by Zapisz have filled their TKoniec.
 */
#include "fiscal/port/EXRS232.h"
#include "fiscal/tests/FiscalTestSupport.h"
#include "platform/rtl/Exception.h"
#include "testing/fiscal/SymulatorPty.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <chrono>
#include <thread>

namespace {

using fiscaltest::TFiscalTest;

// A device that sends every byte back.
class TEcho final : public vhtest::TSymulatorPty {
public:
    ~TEcho() override { Zatrzymaj(); }

protected:
    void Odebrano(uint8_t bajt) override { Wyslij(QByteArray(1, static_cast<char>(bajt))); }
};

// A device that stalls on the first byte it reads until the test lets it go on (at most half a minute), so
// that a long send stays pending meanwhile.
class TWolny final : public vhtest::TSymulatorPty {
public:
    ~TWolny() override
    {
        // The release comes before the stop: Odebrano may still be waiting on the semaphore, for
        // up to 30 s, and the simulator could not end until it returns.
        Pusc();
        Zatrzymaj();
    }
    void Pusc() { FPusc.release(); }

protected:
    void Odebrano(uint8_t) override
    {
        // Only the first byte waits; later ones are drained at once. The semaphore keeps a release
        // made before that byte arrives, so the order of the two does not matter.
        if (!FCzekal)
            FPusc.tryAcquire(1, 30000);
        FCzekal = true;
    }

private:
    QSemaphore FPusc;
    bool FCzekal = false;
};

// The end of a background transfer as the caller's handler saw it.
struct TKoniec {
    int ile = 0;
    bool naGlownym = false;
    QObject* obiekt = nullptr;
};

// Events are processed on the calling thread, without which handlers queued for it would never
// run. The condition is evaluated once more after the loop, so one met at the last moment still
// counts.
bool Poczekaj(const std::function<bool()>& warunek, int ms = 5000)
{
    QElapsedTimer zegar;
    zegar.start();
    while (!warunek() && zegar.elapsed() < ms) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return warunek();
}

TOnRS232Send Zapisz(TKoniec& koniec)
{
    return [&koniec](TEXRS232*, QObject* ExObj) {
        ++koniec.ile;
        koniec.naGlownym = QThread::currentThread() == QCoreApplication::instance()->thread();
        koniec.obiekt = ExObj;
    };
}

class EXRS232Test : public TFiscalTest {
protected:
    std::unique_ptr<TEXRS232> Otwarty(const vhtest::TSymulatorPty& urzadzenie)
    {
        PortyCOM::UstawUrzadzeniePortu(7, urzadzenie.Urzadzenie());
        auto port = std::make_unique<TEXRS232>(7, true);
        EXPECT_TRUE(port->Connected());
        return port;
    }
};

TEST_F(EXRS232Test, AClosedPortRefusesTransfersAndKeepsItsSettings)
{
    TEXRS232 port;
    uint8_t bajty[2] = {1, 2};
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.GetComHandle(), -1);
    EXPECT_FALSE(port.SendBytes(bajty, 2, nullptr, true));
    EXPECT_FALSE(port.SendBytes(bajty, 2, nullptr, false));
    EXPECT_FALSE(port.ReceiveBytes(bajty, 2, nullptr, true));
    EXPECT_FALSE(port.Sending());
    // On a closed port the line settings cannot be changed, but the port number can. An open port
    // is the reverse, as the next test shows: number 9 is ignored there and 7 stays.
    const uint32_t przed = port.GetDCB().BaudRate;
    port.SetBaudRate(115200);
    EXPECT_EQ(port.GetDCB().BaudRate, przed);
    port.SetPortNumber(4);
    EXPECT_EQ(port.ComNumber(), 4);
    EXPECT_FALSE(port.OpenCom()) << "COM4 is no device here";
}

TEST_F(EXRS232Test, TheLineStateIsChangedOneFieldAtATime)
{
    TEcho echo;
    auto port = Otwarty(echo);
    EXPECT_GE(port->GetComHandle(), 0);
    port->SetPortNumber(9);
    EXPECT_EQ(port->ComNumber(), 7);
    port->SetBaudRate(19200);
    port->SetByteSize(7);
    port->SetParity(2);
    port->SetStopBits(2);
    DCB stan = port->GetDCB();
    EXPECT_EQ(stan.DCBlength, 28u);
    EXPECT_EQ(stan.BaudRate, 19200u);
    EXPECT_EQ(stan.ByteSize, 7);
    EXPECT_EQ(stan.Parity, 2);
    EXPECT_EQ(stan.StopBits, 2);

    port->SetSoftwareMode();
    const DCB przed = port->GetDCB();
    // DTR control is a two-bit field at bit 4, so 2 shows up as 0x20 under the mask 0x30. The
    // other flags, among them the XON/XOFF pair of the software mode, must survive. RTS control
    // has two bits as well, so 4 is out of range.
    port->DCBfDtrControl(2);
    const DCB po = port->GetDCB();
    EXPECT_EQ(po.Flags & 0x30u, 0x20u);
    EXPECT_EQ(po.Flags & ~0x30u, przed.Flags & ~0x30u);
    EXPECT_EQ(po.Flags & (DCB::fOutX | DCB::fInX), DCB::fOutX | DCB::fInX);
    EXPECT_THROW(port->DCBfRtsControl(4), ERangeError);

    port->SetNullModemMode();
    stan = port->GetDCB();
    EXPECT_EQ(stan.Flags & (DCB::fOutX | DCB::fInX | DCB::fOutxCtsFlow | DCB::fParity), 0u);
    EXPECT_EQ((stan.Flags >> 12) & 3u, 1u);
    EXPECT_EQ((stan.Flags >> 4) & 3u, 1u);
    port->SetHardwareMode();
    stan = port->GetDCB();
    EXPECT_EQ(stan.Flags & (DCB::fOutxCtsFlow | DCB::fOutxDsrFlow | DCB::fDsrSensitivity),
              DCB::fOutxCtsFlow | DCB::fOutxDsrFlow | DCB::fDsrSensitivity);
    EXPECT_EQ((stan.Flags >> 12) & 3u, 2u);
    port->CloseCom();
    EXPECT_EQ(port->GetComHandle(), -1);
}

TEST_F(EXRS232Test, AWaitingReceiveEndsWithTheReadTimeOut)
{
    TEcho echo;
    auto port = Otwarty(echo);
    // Nothing was sent, so no echo can arrive and the receive runs into its 200 ms limit. The
    // check asks for 150 to leave the timers some slack.
    port->SetReadTotalTimeoutConstant(200);
    uint8_t bajt = 0;
    QElapsedTimer zegar;
    zegar.start();
    EXPECT_FALSE(port->ReceiveBytes(&bajt, 1, nullptr, true));
    EXPECT_GE(zegar.elapsed(), 150);
    EXPECT_FALSE(port->Receiving());

    uint8_t wyslane[3] = {'a', 'b', 'c'};
    uint8_t odebrane[3] = {};
    EXPECT_TRUE(port->SendBytes(wyslane, 3, nullptr, true));
    EXPECT_TRUE(port->ReceiveBytes(odebrane, 3, nullptr, true));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(odebrane), 3), "abc");
}

TEST_F(EXRS232Test, BackgroundTransfersEndOnTheMainThreadWithTheCallersHandlersBack)
{
    TEcho echo;
    auto port = Otwarty(echo);
    port->SetReadTotalTimeoutConstant(2000);
    TKoniec wyslano, blad, odebrano, bladOdbioru;
    port->OnSend = Zapisz(wyslano);
    port->OnSendError = Zapisz(blad);
    port->OnReceive = Zapisz(odebrano);
    port->OnReceiveError = Zapisz(bladOdbioru);
    QObject obiekt;
    uint8_t odebrane[4] = {};
    uint8_t wyslane[4] = {'P', 'o', 's', 'n'};
    // The receive starts before there is anything to read, so it is pending while the send runs:
    // the two directions must not block each other.
    ASSERT_TRUE(port->ReceiveBytes(odebrane, 4, &obiekt, false));
    EXPECT_FALSE(port->ReceiveBytes(odebrane, 4, nullptr, false)) << "one receive at a time";
    ASSERT_TRUE(port->SendBytes(wyslane, 4, &obiekt, false));
    ASSERT_TRUE(Poczekaj([&] { return wyslano.ile == 1 && odebrano.ile == 1; }));
    EXPECT_TRUE(wyslano.naGlownym);
    EXPECT_TRUE(odebrano.naGlownym);
    EXPECT_EQ(wyslano.obiekt, &obiekt);
    EXPECT_EQ(odebrano.obiekt, &obiekt);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(odebrane), 4), "Posn");
    EXPECT_EQ(blad.ile + bladOdbioru.ile, 0);
    // The port's events are the caller's own again.
    port->OnSend(port.get(), nullptr);
    port->OnReceive(port.get(), nullptr);
    EXPECT_EQ(wyslano.ile, 2);
    EXPECT_EQ(odebrano.ile, 2);

    // With no byte on its way the receive times out: the error handler is called and the count of
    // good receives stays at 2.
    port->SetReadTotalTimeoutConstant(100);
    ASSERT_TRUE(port->ReceiveBytes(odebrane, 1, &obiekt, false));
    ASSERT_TRUE(Poczekaj([&] { return bladOdbioru.ile == 1; }));
    EXPECT_TRUE(bladOdbioru.naGlownym);
    EXPECT_EQ(odebrano.ile, 2);
    EXPECT_TRUE(Poczekaj([&] { return !port->Receiving(); }));
}

TEST_F(EXRS232Test, ASecondBackgroundSendIsRefusedWhileTheFirstRuns)
{
    TWolny wolny;
    auto port = Otwarty(wolny);
    TKoniec wyslano;
    port->OnSend = Zapisz(wyslano);
    // With the reader stalled, 256 KB is far more than a pseudo-terminal buffers, so the send
    // cannot finish before Pusc. Until then a further send is refused, whether it would wait or
    // run in the background.
    QByteArray duzo(256 * 1024, 'x');
    uint8_t jeden = 'y';
    ASSERT_TRUE(port->SendBytes(reinterpret_cast<uint8_t*>(duzo.data()), static_cast<uint32_t>(duzo.size()), nullptr,
                                false));
    EXPECT_TRUE(port->Sending());
    EXPECT_FALSE(port->SendBytes(&jeden, 1, nullptr, false));
    EXPECT_FALSE(port->SendBytes(&jeden, 1, nullptr, true));
    wolny.Pusc();
    ASSERT_TRUE(Poczekaj([&] { return wyslano.ile == 1; }, 20000));
    EXPECT_TRUE(wyslano.naGlownym);
    EXPECT_TRUE(port->SendBytes(&jeden, 1, nullptr, true));
}

TEST_F(EXRS232Test, APortClosedDuringABackgroundReceiveDropsItsEvents)
{
    TEcho echo;
    auto port = Otwarty(echo);
    TKoniec odebrano, blad;
    port->OnReceive = Zapisz(odebrano);
    port->OnReceiveError = Zapisz(blad);
    uint8_t bajt = 0;
    ASSERT_TRUE(port->ReceiveBytes(&bajt, 1, nullptr, false));
    // The port is destroyed while its receive is still pending. The events are processed once
    // afterwards, so an end already queued for the main thread would be noticed here.
    port.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(odebrano.ile + blad.ile, 0);
}

} // namespace
