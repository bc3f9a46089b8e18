/*
 * Tests the serial port class, from the computation of the line settings up to bytes travelling
 * over a pseudo-terminal. Port() builds a TRS232 on a counting wrapper round the real device, and
 * the wrapper writes its counts into the fixture's map, so a test can check both what a call
 * returned and which device operations it caused. The devices on the far end are simulators that
 * either stay silent or answer. A port number has to be mapped to a simulator's device before
 * OpenCom is called with it. Failure texts are collected in FShown.
 */
#include "fiscal/port/QtSerialDevice.h"
#include "fiscal/port/RS232.h"
#include "fiscal/tests/FiscalTestSupport.h"
#include "platform/rtl/Exception.h"
#include "testing/fiscal/SymulatorPty.h"

#include <QElapsedTimer>
#include <QMap>

namespace {

using fiscaltest::TFiscalTest;

// The real serial interface, with a count of how often each operation reached it.
class TLiczacyPort final : public ISerialDevice {
public:
    // Keeps a reference, so the map has to outlive the port; the caller can go on reading the
    // counts after giving the port away.
    explicit TLiczacyPort(QMap<QString, int>& liczniki) : FLiczniki(liczniki) {}

    // In these one-line forwards the comma operator counts first and then returns the device's own
    // result, so a failed call is counted too.
    bool Open(const QString& devicePath) override { return Licz("Open"), FPort.Open(devicePath); }
    void Close() override { Licz("Close"), FPort.Close(); }
    bool IsOpen() const override { return FPort.IsOpen(); }
    bool GetState(TDCB& state) override { return Licz("GetState"), FPort.GetState(state); }
    bool SetState(const TDCB& state) override { return Licz("SetState"), FPort.SetState(state); }
    bool SetQueueSizes(int32_t in, int32_t out) override { return Licz("SetQueueSizes"), FPort.SetQueueSizes(in, out); }
    bool SetTimeouts(const TCommTimeouts& t) override { return Licz("SetTimeouts"), FPort.SetTimeouts(t); }
    int64_t Write(const QByteArray& bytes) override { return Licz("Write"), FPort.Write(bytes); }
    bool ReadByte(uint8_t& byte) override { return Licz("ReadByte"), FPort.ReadByte(byte); }
    bool Purge() override { return Licz("Purge"), FPort.Purge(); }
    bool ClearError() override { return Licz("ClearError"), FPort.ClearError(); }
    bool GetEventMask(uint32_t& mask) override { return Licz("GetEventMask"), FPort.GetEventMask(mask); }
    bool SetEventMask(uint32_t mask) override { return Licz("SetEventMask"), FPort.SetEventMask(mask); }
    bool WaitEvent() override { return Licz("WaitEvent"), FPort.WaitEvent(); }

private:
    // operator[] creates a missing entry at 0 before the increment; an operation that was not
    // called has no entry, and value() then gives 0.
    void Licz(const char* nazwa) { ++FLiczniki[QString::fromLatin1(nazwa)]; }

    QMap<QString, int>& FLiczniki;
    TQtSerialDevice FPort;
};

// A device that echoes nothing back: the port's reads time out.
class TCichyUrzadzenie final : public vhtest::TSymulatorPty {
public:
    // Stops the simulator while Odebrano still resolves to this class; once the base destructor
    // runs, a virtual call would no longer reach it.
    ~TCichyUrzadzenie() override { Zatrzymaj(); }

protected:
    void Odebrano(uint8_t) override {}
};

// A device that answers every byte with the byte plus one.
class TNastepnyBajt final : public vhtest::TSymulatorPty {
public:
    ~TNastepnyBajt() override { Zatrzymaj(); }

protected:
    // The sum is an int and the cast keeps its low byte: 0x41 is answered with 0x42, 0xFF with
    // 0x00.
    void Odebrano(uint8_t bajt) override { Wyslij(QByteArray(1, static_cast<char>(bajt + 1))); }
};

class RS232Test : public TFiscalTest {
protected:
    QMap<QString, int> FLiczniki;

    // Ports made in one test share FLiczniki, so their counts add up until the map is cleared.
    std::unique_ptr<TRS232> Port(TRodzajObslugi rodzaj = rsrsNormal)
    {
        return std::make_unique<TRS232>(rodzaj, std::make_unique<TLiczacyPort>(FLiczniki));
    }
};

TEST(RS232LineTest, FlagWordAndLimitsFollowTheHandshakes)
{
    const struct {
        THwHand hw;
        TSwHand sw;
        // Each handshake adds its own bits to 0x0011: HHRtsCts 0x2004, HSXonXoff 0x0300, and both
        // together give 0x2315.
        uint32_t flags;
    } cases[] = {{HHNo, HSNo, 0x0011}, {HHRtsCts, HSNo, 0x2015}, {HHNo, HSXonXoff, 0x0311}, {HHRtsCts, HSXonXoff, 0x2315}};
    for (const auto& c : cases) {
        const TDCB state = RS232::StanLinii(B9, PE, c.hw, c.sw, 4096);
        EXPECT_EQ(state.Flags, c.flags) << int(c.hw) << int(c.sw);
        // The limits are a quarter and three quarters of the 4096-byte queue.
        EXPECT_EQ(state.XonLim, 1024);
        EXPECT_EQ(state.XoffLim, 3072);
        EXPECT_EQ(state.Parity, 2);
        EXPECT_EQ(state.ByteSize, 8);
        EXPECT_EQ(state.StopBits, 0);
        EXPECT_EQ(state.XonChar, 0x11);
        EXPECT_EQ(state.XoffChar, 0x13);
    }
    // Three quarters of 87380 is exactly 65535, the most 16 bits hold; one byte more passes that
    // and is refused rather than cut.
    EXPECT_EQ(RS232::StanLinii(B9, PN, HHNo, HSNo, 87380).XoffLim, 65535);
    EXPECT_THROW(RS232::StanLinii(B9, PN, HHNo, HSNo, 87381), ERangeError);
    EXPECT_THROW(RS232::StanLinii(B9, PN, HHNo, HSNo, -1), ERangeError);
}

TEST(RS232LineTest, SpeedsOfTheEnumeration)
{
    // Indexed by the enumeration's value, so the order has to match TBaud, with B9 at 0 and no
    // gaps up to B256.
    const uint32_t speeds[] = {9600, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
    for (int i = B9; i <= B256; ++i)
        EXPECT_EQ(RS232::Predkosc(static_cast<TBaud>(i)), speeds[i]);
}

TEST_F(RS232Test, PortNumbersMapToDevicesBySetting)
{
    // Without a setting, COM n is /dev/ttyS(n-1); a setting replaces that for its own number only.
    EXPECT_EQ(PortyCOM::UrzadzeniePortu(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(PortyCOM::UrzadzeniePortu(4), QStringLiteral("/dev/ttyS3"));
    PortyCOM::UstawUrzadzeniePortu(1, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(PortyCOM::UrzadzeniePortu(1), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(PortyCOM::UrzadzeniePortu(2), QStringLiteral("/dev/ttyS1"));
}

TEST_F(RS232Test, OpeningTheOpenNumberAgainDoesNotReopen)
{
    TCichyUrzadzenie pierwszy, drugi;
    PortyCOM::UstawUrzadzeniePortu(3, pierwszy.Urzadzenie());
    PortyCOM::UstawUrzadzeniePortu(4, drugi.Urzadzenie());
    auto port = Port();
    ASSERT_TRUE(port->OpenCom(3, "+k"));
    EXPECT_TRUE(port->OpenCom(3, "+k"));
    EXPECT_EQ(FLiczniki.value("Open"), 1);
    // Switching to a different number closes the device that was open: two opens and one close in
    // all.
    EXPECT_TRUE(port->OpenCom(4, "+k"));
    EXPECT_EQ(FLiczniki.value("Open"), 2);
    EXPECT_EQ(FLiczniki.value("Close"), 1);
    EXPECT_EQ(port->Port, 4);
    EXPECT_TRUE(port->Is_Open);
    EXPECT_TRUE(FShown.isEmpty());
}

TEST_F(RS232Test, FailuresAreShownOnlyWithTheReportSwitch)
{
    PortyCOM::UstawUrzadzeniePortu(7, FConfig.File("brak"));
    auto port = Port();
    EXPECT_FALSE(port->OpenCom(7, ""));
    EXPECT_TRUE(FShown.isEmpty());
    EXPECT_FALSE(port->OpenCom(7, "+k"));
    ASSERT_EQ(FShown.size(), 1);
    EXPECT_EQ(FShown[0], QStringLiteral("Błąd komunikacji z drukarką fiskalną podcza wykonywania operacji:\r"
                                        "Otwarcie portu COM7."));
    EXPECT_FALSE(port->SendString("abc", "+k"));
    EXPECT_TRUE(FShown.last().endsWith(QStringLiteral("Wysłanie ciągu znaków do portu.")));
}

TEST_F(RS232Test, EqualTimeOutsTouchThePortOnce)
{
    TCichyUrzadzenie urzadzenie;
    PortyCOM::UstawUrzadzeniePortu(1, urzadzenie.Urzadzenie());
    auto port = Port();
    ASSERT_TRUE(port->OpenCom(1, "+k"));
    EXPECT_TRUE(port->SetTimeOuts(100, 100, "+k"));
    EXPECT_TRUE(port->SetTimeOuts(100, 100, "+k"));
    EXPECT_EQ(FLiczniki.value("SetTimeouts"), 1);
    // By the Win32 meaning of these fields a transfer may take multiplier times bytes plus
    // constant milliseconds: 5 bytes get 100 ms to read and 5 * 2 + 100 = 110 ms to write.
    EXPECT_EQ(port->TimeOuts.ReadIntervalTimeout, 1u);
    EXPECT_EQ(port->TimeOuts.ReadTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(port->TimeOuts.ReadTotalTimeoutConstant, 100u);
    EXPECT_EQ(port->TimeOuts.WriteTotalTimeoutMultiplier, 2u);
    EXPECT_EQ(port->TimeOuts.WriteTotalTimeoutConstant, 100u);
    EXPECT_THROW(port->SetTimeOuts(-1, 100, ""), ERangeError);
}

TEST_F(RS232Test, QueueSizesAreSetOnlyWhenTheyChange)
{
    TCichyUrzadzenie urzadzenie;
    PortyCOM::UstawUrzadzeniePortu(1, urzadzenie.Urzadzenie());
    auto port = Port();
    ASSERT_TRUE(port->OpenCom(1, "+k"));
    EXPECT_TRUE(port->SetCom(B9, PE, HHRtsCts, HSNo, 256, 256, "+k"));
    EXPECT_TRUE(port->SetCom(B19, PN, HHNo, HSXonXoff, 256, 256, "+k"));
    // Both calls ask for 256 and 256, so the second sets just the line state.
    EXPECT_EQ(FLiczniki.value("SetQueueSizes"), 1);
    EXPECT_EQ(FLiczniki.value("SetState"), 2);
    EXPECT_EQ(port->Rate, B19);
    EXPECT_EQ(port->SwHand, HSXonXoff);
    EXPECT_EQ(port->BufIN, 256);
    EXPECT_TRUE(FShown.isEmpty());
}

TEST_F(RS232Test, CustomSpeedsAndHandshakesAreAcceptedOnAPseudoTerminal)
{
    TCichyUrzadzenie urzadzenie;
    PortyCOM::UstawUrzadzeniePortu(1, urzadzenie.Urzadzenie());
    for (const TBaud rate : {B56, B128, B256}) {
        auto port = Port(rsrsNew);
        ASSERT_TRUE(port->OpenCom(1, "+k"));
        EXPECT_TRUE(port->SetCom(rate, PE, HHRtsCts, HSXonXoff, 4096, 4096, "+k")) << int(rate);
    }
    EXPECT_TRUE(FShown.isEmpty());
}

TEST_F(RS232Test, ALineThatCannotBeSetIsAFailure)
{
    auto port = Port();
    EXPECT_FALSE(port->SetCom(B9, PE, HHNo, HSNo, 256, 256, "+k"));
    ASSERT_FALSE(FShown.isEmpty());
    EXPECT_TRUE(FShown[0].endsWith(QStringLiteral("Ustawienie parametrów transmisji.")));
    EXPECT_EQ(port->Rate, B9);
    // PE was asked for and PN is still there: refused settings do not reach the fields. The rate
    // above equals the one asked for, so only the parity shows this.
    EXPECT_EQ(port->Parity, PN);
}

TEST_F(RS232Test, BytesGoOutAndComeBack)
{
    for (const TRodzajObslugi rodzaj : {rsrsNormal, rsrsNew}) {
        // Declared before the port, so it outlives it and the port closes while its device still
        // exists.
        TNastepnyBajt urzadzenie;
        PortyCOM::UstawUrzadzeniePortu(2, urzadzenie.Urzadzenie());
        FLiczniki.clear();
        auto port = Port(rodzaj);
        ASSERT_TRUE(port->OpenCom(2, "+k"));
        ASSERT_TRUE(port->SetCom(B9, PE, HHRtsCts, HSNo, 256, 256, "+k"));
        ASSERT_TRUE(port->SetTimeOuts(1000, 1000, "+k"));
        EXPECT_TRUE(port->SendString(QByteArray(), "+k"));
        EXPECT_TRUE(port->SendByte(0x41, "+k"));
        uint8_t bajt = 0;
        EXPECT_TRUE(port->RecByte(bajt, "+k"));
        EXPECT_EQ(bajt, 0x42);
        EXPECT_TRUE(port->SendChar('x', "+k"));
        char znak = 0;
        EXPECT_TRUE(port->RecChar(znak, "+k"));
        EXPECT_EQ(znak, 'y');
        EXPECT_TRUE(port->Flush("+k"));
        EXPECT_EQ(urzadzenie.Odebrane(), QByteArray("Ax"));
        // The new handling waits for the output to drain after each write and clears errors before each read.
        EXPECT_EQ(FLiczniki.value("WaitEvent"), rodzaj == rsrsNew ? 3 : 0);
        // The three waits above come from SendString, SendByte and SendChar, the empty string
        // included; the two clears belong to RecByte and RecChar.
        EXPECT_EQ(FLiczniki.value("ClearError"), rodzaj == rsrsNew ? 2 : 0);
        EXPECT_EQ(FLiczniki.value("SetEventMask"), rodzaj == rsrsNew ? 1 : 0);
    }
    EXPECT_TRUE(FShown.isEmpty());
}

TEST_F(RS232Test, AReceiveThatTimesOutShowsTheOperation)
{
    TCichyUrzadzenie urzadzenie;
    PortyCOM::UstawUrzadzeniePortu(1, urzadzenie.Urzadzenie());
    auto port = Port();
    ASSERT_TRUE(port->OpenCom(1, "+k"));
    ASSERT_TRUE(port->SetTimeOuts(200, 200, "+k"));
    uint8_t bajt = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(port->RecByte(bajt, "+k"));
    // Below the 200 ms asked for, to leave room for timer granularity; a read that fails at once
    // would still be caught.
    EXPECT_GE(elapsed.elapsed(), 150);
    ASSERT_EQ(FShown.size(), 1);
    EXPECT_EQ(FShown[0], QStringLiteral("Błąd komunikacji z drukarką fiskalną podcza wykonywania operacji:\r"
                                        "Odebranie znaku z portu."));
    port->CloseCom();
    EXPECT_FALSE(port->Is_Open);
    EXPECT_FALSE(port->SendByte(1, ""));
}

} // namespace
