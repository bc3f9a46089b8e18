/*
 * Tests a printer port that reaches its device through a shared library loaded at run time. The
 * fixture starts a simulated printer and passes its device name to the library in an environment
 * variable, so bytes travel from port to library to simulator and back. Errors end in one of three
 * ways checked here: an exception, a false result, or a false result plus a text in FShown.
 */
#include "fiscal/port/RS232Elzab.h"
#include "fiscal/tests/FiscalTestSupport.h"
#include "platform/rtl/Exception.h"
#include "testing/fiscal/SymulatorElzab.h"

namespace {

using fiscaltest::TFiscalTest;

class RS232ElzabTest : public TFiscalTest {
protected:
    vhtest::TSymulatorElzab FSymulator;
    // Initialised from FSymulator, so it has to stay declared after it: members are built in
    // declaration order.
    vhtest::TEnvGuard FWinSeria{"WINSERIA_URZADZENIE", FSymulator.Urzadzenie().toLocal8Bit()};
};

// An empty result means nothing was thrown; anything not derived from Exception passes through to
// the test framework.
QString Komunikat(const std::function<void()>& operacja)
{
    try {
        operacja();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

TEST_F(RS232ElzabTest, AMissingLibraryOrEntryFailsConstruction)
{
    const QString brak = Komunikat([this] { TRS232ELZAB port(FConfig.Path()); });
    EXPECT_TRUE(brak.startsWith(QStringLiteral("Błąd ładowania bilioteki do obsługi drukarki fikalnej. Prawdopodobnie "
                                               "brak pliku \"libWinSeria.so\".\r\rWystąpił błąd: ")))
        << brak.toStdString();
    EXPECT_EQ(Komunikat([] { TRS232ELZAB port(QStringLiteral(WINSERIA_NIEPELNA_DIR)); }),
              QStringLiteral("Błąd ładowania funkcji \"RSSequence\" z bibiloteki obsługi drukarki fiskalnej "
                             "\"libWinSeria.so\"."));
}

TEST_F(RS232ElzabTest, LibraryErrorsAreShownWithTheReportSwitch)
{
    TRS232ELZAB port(QStringLiteral(WINSERIA_DIR));
    EXPECT_EQ(port.DllVersion(), QStringLiteral("2.50"));
    EXPECT_FALSE(port.SendByte(1, ""));
    EXPECT_TRUE(FShown.isEmpty());
    EXPECT_FALSE(port.SendByte(1, "+k"));
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Port nie jest otwarty.")});

    ASSERT_TRUE(port.OpenCom(1, "+k"));
    EXPECT_TRUE(port.FPortIsOpen);
    EXPECT_EQ(port.FError, 0);
    EXPECT_FALSE(port.SendString(QByteArray(), "+k"));
    EXPECT_EQ(FShown.last(), QStringLiteral("Błąd drukarki nr: 7"));
    // 256 does not fit in a byte; this throws even with the empty switch, instead of returning
    // false.
    EXPECT_THROW(port.OpenCom(256, ""), ERangeError);
}

TEST_F(RS232ElzabTest, ARefusedSequenceIsShownEvenWithoutTheSwitch)
{
    FSymulator.NakDla = {'f'};
    TRS232ELZAB port(QStringLiteral(WINSERIA_DIR));
    ASSERT_TRUE(port.OpenCom(1, ""));
    TBuforBajtow odebrane{};
    const TBuforBajtow wyslane{};
    EXPECT_FALSE(port.RSSSequence('f', 3, 1, odebrane, wyslane));
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Odebrano sygnał \"NAK\". Drukarka odrzuciła komendę.")});
    // The same port takes the next command after a refusal, with no reopening.
    EXPECT_TRUE(port.RSSSequence('q', 12, 1, odebrane, wyslane));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(odebrane.data()), 11), QByteArray("ABC12345678"));
}

TEST_F(RS232ElzabTest, BytesAndStringsGoThroughTheLibrary)
{
    TRS232ELZAB port(QStringLiteral(WINSERIA_DIR));
    ASSERT_TRUE(port.OpenCom(1, "+k"));
    EXPECT_TRUE(port.SendString("\x1B" "T", "+k"));
    uint8_t bajt = 0;
    EXPECT_TRUE(port.RecByte(bajt, "+k"));
    EXPECT_EQ(bajt, 0x06);
    // Starts at 1 so that the 0 checked below can only have come from the read.
    char znak = 1;
    EXPECT_TRUE(port.RecChar(znak, "+k"));
    EXPECT_EQ(znak, 0);
    EXPECT_TRUE(port.SendChar(0x1B, "+k"));
    EXPECT_TRUE(port.SendByte('u', "+k"));
    EXPECT_TRUE(port.Flush(""));
    port.CloseCom();
    EXPECT_FALSE(port.FPortIsOpen);
    EXPECT_TRUE(FShown.isEmpty());
}

} // namespace
