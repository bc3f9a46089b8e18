/*
 * Exercises the serial transport TRS232POSNET against a test library that logs the calls it
 * receives as text. A test makes a transport from that library's folder, scripts return codes with
 * UstawWynik where a failure is wanted, calls the transport and compares Wywolania() with the
 * expected entries. Messages meant for the user gather in FShown, which lets a test tell a silent
 * refusal from a reported one.
 */
#include "fiscal/port/RS232Posnet.h"
#include "fiscal/tests/FiscalTestSupport.h"
#include "fiscal/tests/ThermalStandIn.h"
#include "platform/rtl/Exception.h"
#include "testing/TempDir.h"

namespace {

using fiscaltest::TFiscalTest;
using fiscaltest::TThermalStandIn;

class PosnetLibraryTest : public TFiscalTest {
protected:
    TThermalStandIn FBiblioteka;
};

TEST_F(PosnetLibraryTest, AMissingLibraryIsNamedWhenTheTransportIsMade)
{
    // An empty folder makes the load fail inside the constructor. The check stops at the start of
    // the message because the loader's own reason follows it.
    vhtest::TempDir pusty;
    try {
        TRS232POSNET port(pusty.Path());
        FAIL() << "made without its library";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral(
            "Błąd ładowania bilioteki do obsługi drukarki fikalnej. Prawdopodobnie brak pliku \"libThermalServiceLibrary.so\".\r\rWystąpił błąd: ")))
            << e.Message().toStdString();
    }
}

TEST_F(PosnetLibraryTest, OpeningCallsPortOpenAndTheErrorModeOnlyWhenAsked)
{
    TRS232POSNET port(TThermalStandIn::Folder());
    EXPECT_EQ(port.DllVersion(), "1.02");
    // The second argument decides whether LBSERM follows Port_Open: false leaves a single entry
    // here, true adds it for port 4 below.
    EXPECT_TRUE(port.OpenCom(3, false, true, "+k"));
    EXPECT_TRUE(port.FPortIsOpen);
    EXPECT_EQ(FBiblioteka.Wywolania(), QStringList{QStringLiteral("Port_Open PortName=com3 BoundRate=9600")});
    EXPECT_TRUE(port.OpenCom(4, true, false, "+k"));
    // Opening while a port is open closes that port first. mid(1) skips the entry left by the
    // first opening.
    EXPECT_EQ(FBiblioteka.Wywolania().mid(1),
              (QStringList{QStringLiteral("Port_Close"), QStringLiteral("Port_Open PortName=com4 BoundRate=9600"),
                           QStringLiteral("LBSERM Mode=3")}));

    FBiblioteka.Wyczysc();
    FBiblioteka.UstawWynik("Port_Open", -4);
    EXPECT_FALSE(port.OpenCom(5, true, false, ""));
    EXPECT_FALSE(port.FPortIsOpen);
    EXPECT_TRUE(FShown.isEmpty()) << "reported only as the caller asks";
    EXPECT_FALSE(port.OpenCom(5, true, false, "+k"));
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Błąd tworzenia pliku dla portu.")});
}

TEST_F(PosnetLibraryTest, TheLibrarysCodesBecomeTheErrorAndItsText)
{
    TRS232POSNET port(TThermalStandIn::Folder());
    FBiblioteka.UstawWynik("LBDSP", -27);
    FBiblioteka.UstawWynik("O_LBTREXIT", 5);
    EXPECT_FALSE(port.LBDSP(1, ""));
    EXPECT_EQ(port.Error(), -27);
    EXPECT_FALSE(port.O_LBTREXIT());
    EXPECT_EQ(port.Error(), 5);
    TLBDAYREP_PARAMS raport{};
    EXPECT_TRUE(port.LBDAYREP(raport));
    // Code -27 has a text of its own, while 5 has none and falls back to the general text with its
    // number. The successful LBDAYREP adds no message.
    EXPECT_EQ(FShown, (QStringList{QStringLiteral("Nieznana (nierozpoznana) komenda."), QStringLiteral("Nieznany błąd nr: 5")}));
    EXPECT_EQ(FBiblioteka.Wywolania("LBDAYREP"),
              QStringList{QStringLiteral("LBDAYREP _Date=0 Py=0 Pm=0 Pd=0 CashRegNr=~ Cashier=~")});
}

TEST_F(PosnetLibraryTest, WhatTheLibraryDoesNotServeAnswersFalse)
{
    TRS232POSNET port(TThermalStandIn::Folder());
    TO_LBTRXEND_PARAMS koniec{};
    // This call is refused silently, while the three below each show a message, hence exactly
    // three texts in FShown.
    EXPECT_FALSE(port.O_LBTREXIT_PAY(koniec));
    EXPECT_TRUE(FShown.isEmpty());
    TLBFVHDR_PARAMS faktura{};
    TLBTREXIT_PARAMS wyjscie{};
    TLBTREXIT_A_PARAMS wyjscieA{};
    EXPECT_FALSE(port.LBFVHDR(faktura));
    EXPECT_FALSE(port.LBTREXIT(wyjscie));
    EXPECT_FALSE(port.LBTREXIT_A(wyjscieA));
    ASSERT_EQ(FShown.size(), 3);
    EXPECT_TRUE(FShown[0].contains(QStringLiteral("LBFVHDR")));
    EXPECT_TRUE(FShown[2].contains(QStringLiteral("LBTREXIT_A")));
    EXPECT_TRUE(FBiblioteka.Wywolania().isEmpty());
}

TEST_F(PosnetLibraryTest, TheLibraryStaysLoadedForTheTransportsStillAlive)
{
    auto pierwszy = std::make_unique<TRS232POSNET>(TThermalStandIn::Folder());
    TRS232POSNET drugi(TThermalStandIn::Folder());
    // Destroying the first transport must not unload the library under the second one, whose
    // function pointers would then lead nowhere.
    pierwszy.reset();
    EXPECT_TRUE(drugi.OpenCom(1, false, false, "+k"));
    EXPECT_EQ(FBiblioteka.Wywolania(), QStringList{QStringLiteral("Port_Open PortName=com1 BoundRate=9600")});
}

TEST_F(PosnetLibraryTest, RecordsReachTheLibraryInItsLayout)
{
    TRS232POSNET port(TThermalStandIn::Folder());
    // The record holds raw pointers into these arrays, so they must live and stay unchanged until
    // O_LBTRSLN returns.
    QByteArray nazwa = "Mleko", ilosc = "2.000 szt", cena = "2.50", wartosc = "5.00";
    TLBTRSLN_PARAMS linia{};
    linia.Pi = 3;
    linia.Name = nazwa.data();
    // With CopyToSpace the text is cut at the first space, so "2.000 szt" arrives as "2.000". The
    // prices below have no such function and arrive whole.
    linia.Quantity = {&CopyToSpace, ilosc.data()};
    linia.Vat = 'B';
    linia.Price = {nullptr, cena.data()};
    linia.Gross = {nullptr, wartosc.data()};
    EXPECT_TRUE(port.O_LBTRSLN(linia));
    EXPECT_EQ(FBiblioteka.Wywolania("O_LBTRSLN"),
              QStringList{QStringLiteral(
                  "O_LBTRSLN Pi=3 Pr=0 Name=Mleko Quantity=2.000 Vat=B Price=2.50 Gross=5.00 Discount=~")});

    TLBSENDCK_RESPONSE zegar{};
    EXPECT_TRUE(port.LBSENDCK(zegar));
    EXPECT_EQ((QList<int>{zegar.Pyy, zegar.Pmm, zegar.Pdd, zegar.Ph, zegar.Pm, zegar.Ps}),
              (QList<int>{26, 12, 13, 10, 20, 30}));
    TLBFSTRS1_RESPONSE status{};
    EXPECT_TRUE(port.LBFSTRQ(status));
    EXPECT_EQ(uint32_t(status.NrOfReceipts), 42u); // a copy: the record is packed
    EXPECT_EQ(QByteArray(status.VatB), "8.00");
    EXPECT_EQ(QByteArray(status.TotC), "3.50");
    EXPECT_EQ(QByteArray(status.SerialNr), "ABC12345678");
    TO_LBFSTRS_RESPONSE stary{};
    // The rate count returned here tells which layout of the reply to read: 3 goes with
    // NrOfRatesEq3.
    uint8_t stawki = 0;
    EXPECT_TRUE(port.O_LBFSTRQ(stawki, stary));
    EXPECT_EQ(stawki, 3);
    EXPECT_EQ(QByteArray(stary.NrOfRatesEq3.Tot[1]), "20.00");
    EXPECT_EQ(QByteArray(stary.NrOfRatesEq3.TotZ), "0.00");
    EXPECT_EQ(uint32_t(stary.NrOfRatesEq3.NrOfReceipts), 42u); // a copy: the record is packed

    EXPECT_TRUE(port.LBTRSHDR(4, "PAR/1"));
    EXPECT_EQ(FBiblioteka.Wywolania("LBTRSHDR"), QStringList{QStringLiteral("LBTRSHDR aNrOfLines=4")});
}

} // namespace
