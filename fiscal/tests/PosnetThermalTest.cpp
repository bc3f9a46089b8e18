/*
 * Drives the own serial transport against a simulated printer and compares the frame bodies that
 * arrive there, byte for byte. The two frame tests need no port; the others share a fixture that
 * binds port 3 to the simulator and opens it, which already sends 3#e, so counts of received
 * bodies start at one. A test sets how the simulator answers (a code for a command, silence, a
 * delay, a broken frame), calls the transport and then checks its result, Error(), the texts in
 * FShown and the bodies received. Reads use a short wait in place of the time-out asked for.
 */
#include "fiscal/port/RS232UsbPosnet.h"
#include "fiscal/tests/FiscalTestSupport.h"
#include "platform/rtl/Exception.h"
#include "testing/TimeBounds.h"
#include "testing/fiscal/SymulatorPosnet.h"

#include <QElapsedTimer>
#include <QMap>

namespace {

using fiscaltest::TFiscalTest;
using vhtest::TSymulatorPosnet;

// The own transport with the time-outs it asks for recorded and the waits for the printer made short.
class TThermalTestowy final : public TRS232USBPOSNET {
public:
    // Holds the time-outs as the transport asked for them, in order. The reads get Czekanie
    // instead, so a wait of 100000 can be checked without sitting through it.
    QList<uint32_t> Czasy;
    // Milliseconds a read really waits. It must stay below the 400 ms delay in
    // NoAnswerAsksWhetherToWaitResendOrGiveUp, which needs at least one wait to run out.
    uint32_t Czekanie = 150;

protected:
    uint32_t CzasOdczytu(uint32_t aCzas) override
    {
        Czasy << aCzas;
        return Czekanie;
    }
};

// Puts both arguments into the body so that a test can see them arrive: 2 lines and number 7 give
// "2;1$hX7\r".
class TNaglowek final : public TPosnetHeaderProvider {
public:
    QByteArray getHeader(uint8_t aNrOfLines, const QByteArray& aNrDok) override
    {
        return QByteArray::number(aNrOfLines) + ";1$hX" + aNrDok + '\r';
    }
};

// The result points into tekst and owns nothing, so tekst must outlive every use of it and stay
// unchanged meanwhile. The non-const reference keeps a temporary from being passed.
TEXTERNAL_NUMERIC Kwota(QByteArray& tekst)
{
    return {nullptr, tekst.data()};
}

class PosnetThermalTest : public TFiscalTest {
protected:
    // Must stay above FPort: members are destroyed in reverse order, so the port goes while its
    // device still exists.
    TSymulatorPosnet FSymulator;
    TThermalTestowy FPort;
    int FPytania = 0;
    // Answers to the question asked after a missing reply, taken from the front: 6 waits on, 7
    // sends again, 2 gives up. An empty list answers 2, so an unexpected question ends the command
    // instead of repeating it for ever.
    QList<int32_t> FOdpowiedzi;

    void SetUp() override
    {
        TFiscalTest::SetUp();
        // Has to come before OpenCom, which opens whatever device is bound to port 3.
        PortyCOM::UstawUrzadzeniePortu(3, FSymulator.Urzadzenie());
        FPort.FCoDalej = [this] {
            ++FPytania;
            return FOdpowiedzi.isEmpty() ? 2 : FOdpowiedzi.takeFirst();
        };
        ASSERT_TRUE(FPort.OpenCom(3, true, false, "+k"));
        // Opening sends a command and asks for a time-out of its own; dropping it leaves only
        // those the test causes.
        FPort.Czasy.clear();
    }

    // With nothing received the index is -1, for which value() returns an empty array instead of
    // reading outside the list.
    QByteArray Ostatnia() const { return FSymulator.Tresci().value(FSymulator.Tresci().size() - 1); }
};

TEST(PosnetThermalFrames, TheChecksumIsFFXorTheBodyInUpperCaseHex)
{
    // For "0#r", 30 xor 23 xor 72 is 61 in hex, and FF xor 61 is 9E. The single byte FF gives 00,
    // so the leading zero must be written and a byte above 7F must not be sign-extended.
    const QList<QPair<QByteArray, QByteArray>> przypadki = {
        {"0#r", "9E"}, {"3#e", "8A"}, {"22#s", "AF"}, {"0$dABC", "CF"}, {QByteArray(1, '\xFF'), "00"}};
    for (const auto& [tresc, suma] : przypadki) {
        EXPECT_EQ(TRS232USBPOSNET::SumaKontrolna(tresc), suma) << tresc.toStdString();
        EXPECT_EQ(TRS232USBPOSNET::BuildFrame(tresc), "\x1BP" + tresc + suma + "\x1B\\");
    }
    EXPECT_EQ(TRS232USBPOSNET::BuildFrame("0#c", false), QByteArray("\x1BP0#c\x1B\\"));
}

TEST(PosnetThermalFrames, CopyToSpaceKeepsTheTextUpToTheFirstBlank)
{
    const QList<QPair<QByteArray, QByteArray>> przypadki = {{"12.50 zł", "12.50"}, {"3", "3"}, {"", ""}, {" 5", ""}};
    for (const auto& [z, na] : przypadki) {
        QByteArray x = z;
        // Only the first character is a question mark, the rest are zeros. For "" and " 5" the
        // check therefore holds only if CopyToSpace writes the terminator itself.
        char y[32] = {'?'};
        EXPECT_EQ(CopyToSpace(x.data(), y), 0);
        EXPECT_EQ(QByteArray(y), na);
    }
}

TEST_F(PosnetThermalTest, ErrorTextsComeFromTheTableAndOnlyWithTheReportSwitch)
{
    EXPECT_EQ(TRS232POSNETABST::TekstBledu(-27), QStringLiteral("Nieznana (nierozpoznana) komenda."));
    EXPECT_EQ(TRS232POSNETABST::TekstBledu(-20), QStringLiteral("Brak odpowiedzi w wyznaczonym czasie."));
    EXPECT_EQ(TRS232POSNETABST::TekstBledu(5), QStringLiteral("Nieznany błąd nr: 5"));
    FPort.ShowPosnetError("+k");
    EXPECT_TRUE(FShown.isEmpty()) << "no failure, no text";
    FSymulator.KodDla["$d"] = 3;
    // The port was opened with "+k", so this refusal shows its text by itself. That is the first
    // of the two texts expected below; the call with an empty switch adds none and the one with
    // "+k" adds the second.
    EXPECT_FALSE(FPort.LBDSP(1, ""));
    // The printer answered 3, yet the transport reports a refused command as -25.
    EXPECT_EQ(FPort.Error(), -25);
    FPort.ShowPosnetError("");
    FPort.ShowPosnetError("+k");
    EXPECT_EQ(FShown, (QStringList{QStringLiteral("Zasygnalizowano błąd wykonania rozkazu."),
                                   QStringLiteral("Zasygnalizowano błąd wykonania rozkazu.")}));
}

TEST_F(PosnetThermalTest, OpeningSetsTheErrorModeAndAnUnknownPortFails)
{
    EXPECT_EQ(FSymulator.Tresci(), QList<QByteArray>{"3#e"});
    EXPECT_EQ(FPort.DllVersion(), "TRS232USBPOSNET class");
    const DCB stan = FPort.Com().GetDCB();
    EXPECT_EQ(stan.BaudRate, 9600u);
    // Bits 12 and 13 of the DCB flags are the RTS control field; 1 keeps the line enabled.
    EXPECT_EQ((stan.Flags >> 12) & 3u, 1u);
    EXPECT_EQ(stan.Flags & DCB::fOutX, 0u);
    // The last two flags are swapped against SetUp, which turns on XON/XOFF output control and CTS
    // flow control. Opening a port that is already open succeeds.
    ASSERT_TRUE(FPort.OpenCom(3, false, true, "+k"));
    EXPECT_EQ(FSymulator.Tresci(), (QList<QByteArray>{"3#e", "3#e"})) << "the error mode is set whatever is asked";
    EXPECT_EQ(FPort.Com().GetDCB().Flags & (DCB::fOutX | DCB::fOutxCtsFlow), DCB::fOutX | DCB::fOutxCtsFlow);

    // No device is bound to port 12. The failure is the same with and without "+k"; the switch
    // decides only whether a text is shown.
    EXPECT_FALSE(FPort.OpenCom(12, true, false, ""));
    EXPECT_EQ(FPort.Error(), -4);
    EXPECT_TRUE(FShown.isEmpty());
    EXPECT_FALSE(FPort.OpenCom(12, true, false, "+k"));
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Błąd tworzenia pliku dla portu.")});
}

TEST_F(PosnetThermalTest, EveryCommandWaitsItsOwnTime)
{
    TLBDAYREP_PARAMS raport{};
    TO_LBTRXEND_PARAMS koniec{};
    EXPECT_TRUE(FPort.LBDAYREP(raport));
    // The mode passed is 0, but the body sent is still 3#e.
    EXPECT_TRUE(FPort.LBSERM(0));
    EXPECT_TRUE(FPort.O_LBTREXIT_PAY(koniec));
    // Between Start and Stop the same payment end asks for 14000 instead of 7000. The exit after
    // Stop shows that the longer time does not stick.
    FPort.StartWydrukFVSolvane();
    EXPECT_TRUE(FPort.O_LBTREXIT_PAY(koniec));
    FPort.StopWydrukFVSolvane();
    EXPECT_TRUE(FPort.O_LBTREXIT());
    EXPECT_EQ(FPort.Czasy, (QList<uint32_t>{100000, 3000, 7000, 14000, 7000}));
    // mid(1) leaves out the 3#e sent by SetUp. The zeroed record shows that amounts not set go out
    // as 0.
    EXPECT_EQ(FSymulator.Tresci().mid(1),
              (QList<QByteArray>{"0#r", "3#e", "1;0$e001\r0/0/", "1;0$e001\r0/0/", "0$e"}));
    // Odebrane holds the raw bytes with escapes and checksum, Tresci only the bodies.
    EXPECT_TRUE(FSymulator.Odebrane().contains("\x1BP0#r9E\x1B\\"));
}

TEST_F(PosnetThermalTest, BodiesCarryTheRecordsFieldsInOrder)
{
    // Named variables, because the records below keep pointers into these buffers until the last
    // call that uses them.
    QByteArray nazwa = "Mleko", ilosc = "2.000", cena = "2.50", wartosc = "5.00", rabat = "0.50";
    TLBTRSLN_PARAMS linia{};
    linia.Pi = 3;
    linia.Name = nazwa.data();
    linia.Quantity = Kwota(ilosc);
    linia.Vat = 'A';
    linia.Price = Kwota(cena);
    linia.Gross = Kwota(wartosc);
    EXPECT_TRUE(FPort.LBTRSLN(linia));
    // The newer line carries position, Pr, name, quantity, rate, price, gross and discount; a
    // discount not set is written as 0.
    EXPECT_EQ(Ostatnia(), "3;0$lMleko\r2.000\rA/2.50/5.00/0/");
    EXPECT_TRUE(FPort.O_LBTRSLN(linia));
    // The older line leaves out both Pr and the discount while Pr is 0.
    EXPECT_EQ(Ostatnia(), "3$lMleko\r2.000\rA/2.50/5.00/");
    linia.Pr = 1;
    EXPECT_TRUE(FPort.O_LBTRSLN(linia));
    // With Pr set, the older line gains a discount field, and one not set stays empty where the
    // newer command writes 0.
    EXPECT_EQ(Ostatnia(), "3;1$lMleko\r2.000\rA/2.50/5.00//");
    linia.Discount = Kwota(rabat);
    EXPECT_TRUE(FPort.LBTRSLN(linia));
    EXPECT_EQ(Ostatnia(), "3;1$lMleko\r2.000\rA/2.50/5.00/0.50/");

    EXPECT_TRUE(FPort.LBDSP(0, "ABC"));
    EXPECT_TRUE(FSymulator.Odebrane().contains("\x1BP0$dABCCF\x1B\\"));

    QByteArray dlugi = "12345678901234567890", kasjer = "ABCDEFGHIJKLMNOPQRST";
    // Both texts are longer than the command takes: the first is cut to 8 characters, the cashier
    // to 13, A to M.
    TLBSETCK_PARAMS zegar{24, 12, 31, 14, 5, 0, dlugi.data(), kasjer.data()};
    EXPECT_TRUE(FPort.LBSETCK(zegar));
    EXPECT_EQ(Ostatnia(), "24;12;31;14;5;0$c12345678\rABCDEFGHIJKLM\r");
    // Without a cashier both texts are left out, although the register number is still set.
    zegar.Cashier = nullptr;
    EXPECT_TRUE(FPort.LBSETCK(zegar));
    EXPECT_EQ(Ostatnia(), "24;12;31;14;5;0$c");

    // The number alone is not sent. Only with a cashier do the two texts follow, the cashier
    // first, although the number is the first argument.
    EXPECT_TRUE(FPort.LBTREXITCAN("1", ""));
    EXPECT_EQ(Ostatnia(), "0$e");
    EXPECT_TRUE(FPort.LBTREXITCAN("1", "Jan"));
    EXPECT_EQ(Ostatnia(), "0$eJan\r1\r");

    TLBFSKREP_D_PARAMS okres{99, 3, 15, 1, 1, 2, 0, nullptr, nullptr};
    EXPECT_TRUE(FPort.LBFSKREP(okres));
    EXPECT_EQ(Ostatnia(), "99;3;15;1;1;2;0#o");

    QByteArray kod = "K1", l1 = "PAR/1", l2 = "druga", suma = "42.30", gotowka = "50.00";
    char* linie[] = {l1.data(), l2.data()};
    TO_LBTRXEND_PARAMS koniec{};
    // Pn tells how many entries of Line to read. Lines beyond the two given still go out as empty
    // texts, so the amounts keep their place.
    koniec.Pn = 2;
    koniec.Pg = 1;
    koniec.Code = kod.data();
    koniec.Line = linie;
    koniec.Total = Kwota(suma);
    koniec.Cash = Kwota(gotowka);
    EXPECT_TRUE(FPort.O_LBTRXEND(koniec));
    EXPECT_EQ(Ostatnia(), "2;0;0;0;1;0;0;0;0;0;0$xK1\rPAR/1\rdruga\r\r\r\r\r\r\r42.30/0/50.00/0/0/0/0/0/0/");
    const int wyslane = static_cast<int>(FSymulator.Tresci().size());
    // Line has only two entries, so a count of 6 must be refused before the array is read.
    koniec.Pn = 6;
    EXPECT_THROW(FPort.O_LBTRXEND(koniec), ERangeError);
    EXPECT_EQ(FSymulator.Tresci().size(), wyslane) << "refused before anything is sent";

    QByteArray numer = "PAR/1", kasjerKr = "J.Kowalski";
    TLBTRXEND1_PARAMS koniec2001{};
    // Pns, Pr and Pg are the eighth, tenth and eleventh parameters. The register number is not set
    // and leaves an empty text before the cashier.
    koniec2001.Pns = 1;
    koniec2001.Pg = 1;
    koniec2001.Pr = 1;
    koniec2001.Cashier = kasjerKr.data();
    koniec2001.SystemNr = numer.data();
    koniec2001.Total = Kwota(suma);
    koniec2001.Dsp = Kwota(suma);
    koniec2001.Cash = Kwota(gotowka);
    EXPECT_TRUE(FPort.LBTRXEND1(koniec2001));
    EXPECT_EQ(Ostatnia(), "0;0;0;0;0;0;0;1;0;1;1$y\rJ.Kowalski\rPAR/1\r42.30/42.30/0/50.00/0/");

    MY_LBFVHDR_PARAMS faktura;
    // Only the first parameter is set here; the 1 in third place comes without being asked for.
    // Texts not set keep their separators, which leaves 123 in fifth place.
    faktura.Pl = 2;
    faktura.NUMER = "FV/1";
    faktura.NIP = "123";
    EXPECT_TRUE(FPort.MY_LBFVHDR(faktura));
    EXPECT_EQ(Ostatnia(), "2;0;1;0;0;0;0;0;0$hFV/1\r\r\r\r123\r\r\r\r\r\r");
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
}

TEST_F(PosnetThermalTest, TheReceiptHeaderComesFromItsProvider)
{
    // Without a provider there is no header body, so the call fails before sending; the one body
    // counted below is the opening 3#e.
    EXPECT_FALSE(FPort.LBTRSHDR(2, "7"));
    EXPECT_EQ(FPort.Error(), -29);
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Nie jest możliwe wygenerowanie ramki (bufor zbyt krótki).")});
    EXPECT_EQ(FSymulator.Tresci().size(), 1);
    TNaglowek naglowek;
    FPort.SetHeaderProvider(&naglowek);
    EXPECT_TRUE(FPort.LBTRSHDR(2, "7"));
    EXPECT_EQ(Ostatnia(), "2;1$hX7\r");
}

TEST_F(PosnetThermalTest, OperationsWithoutAFrameAnswerFalseNamingThemselves)
{
    TLBFVHDR_PARAMS faktura{};
    TLBTREXIT_PARAMS wyjscie{};
    TLBTREXIT_A_PARAMS wyjscieA{};
    EXPECT_FALSE(FPort.LBFVHDR(faktura));
    EXPECT_FALSE(FPort.LBTREXIT(wyjscie));
    EXPECT_FALSE(FPort.LBTREXIT_A(wyjscieA));
    ASSERT_EQ(FShown.size(), 3);
    EXPECT_TRUE(FShown[0].contains(QStringLiteral("LBFVHDR")));
    // The blank after the name matters: without it, the text for LBTREXIT_A would match too.
    EXPECT_TRUE(FShown[1].contains(QStringLiteral("LBTREXIT ")));
    EXPECT_TRUE(FShown[2].contains(QStringLiteral("LBTREXIT_A")));
    EXPECT_EQ(FSymulator.Tresci().size(), 1);
}

TEST_F(PosnetThermalTest, TheClockQueryGoesWithoutChecksumAndAnswersThePrintersCode)
{
    TLBSENDCK_RESPONSE zegar{};
    EXPECT_TRUE(FPort.LBSENDCK(zegar));
    EXPECT_EQ(FSymulator.Ramki().last().tresc, "0#c");
    EXPECT_FALSE(FSymulator.Ramki().last().zSuma);
    EXPECT_EQ((QList<int>{zegar.Pyy, zegar.Pmm, zegar.Pdd, zegar.Ph, zegar.Pm, zegar.Ps}),
              (QList<int>{26, 12, 13, 10, 20, 30}));

    FSymulator.KodDla["#c"] = 12;
    FSymulator.KodDla["$l"] = 12;
    // The clock query reports the printer's own code, 12, for which there is no table text. The
    // line below gets the same code but reports -25.
    EXPECT_FALSE(FPort.LBSENDCK(zegar));
    EXPECT_EQ(FPort.Error(), 12);
    TLBTRSLN_PARAMS linia{};
    EXPECT_FALSE(FPort.LBTRSLN(linia));
    EXPECT_EQ(FPort.Error(), -25);
    EXPECT_EQ(FShown, (QStringList{QStringLiteral("Nieznany błąd nr: 12"),
                                   QStringLiteral("Zasygnalizowano błąd wykonania rozkazu.")}));
}

TEST_F(PosnetThermalTest, StatusAnswersFillTheRecordForTheirNumberOfRates)
{
    uint8_t stawki = 0;
    TO_LBFSTRS_RESPONSE status{};
    ASSERT_TRUE(FPort.O_LBFSTRQ(stawki, status));
    EXPECT_EQ(stawki, 3);
    // The answer held three rates, so this is the part of the record that was filled.
    const TO_LBFSTRS_RESPONSE3& r = status.NrOfRatesEq3;
    EXPECT_EQ((QList<int>{r.Pe, r.Pm, r.Pz, r.Pyy, r.Pmm, r.Pdd}), (QList<int>{0, 0, 2, 26, 12, 1}));
    EXPECT_EQ((QList<QByteArray>{r.Vat[0], r.Vat[1], r.Vat[2]}), (QList<QByteArray>{"23.00", "8.00", "5.00"}));
    EXPECT_EQ((QList<QByteArray>{r.Tot[0], r.Tot[1], r.Tot[2]}), (QList<QByteArray>{"100.00", "20.00", "3.50"}));
    // EXPECT_EQ takes its arguments by reference, and a reference cannot bind to a packed field.
    EXPECT_EQ(uint32_t(r.NrOfReceipts), 42u); // a copy: the record is packed
    EXPECT_EQ(QByteArray(r.TotZ), "0.00");
    EXPECT_EQ(QByteArray(r.Cash), "150.00");
    EXPECT_EQ(QByteArray(r.SerialNr), "ABC12345678");
    // Three rates make nineteen fields, so index 18 is the last one, the serial number.
    EXPECT_EQ(FPort.Parametry()[18], "ABC12345678");

    // The checksum a printer appends after a last separator is a twentieth field that the count drops.
    FSymulator.NrUnikatowy = "XYZ/";
    FSymulator.SumaWOdpowiedzi = true;
    ASSERT_TRUE(FPort.O_LBFSTRQ(stawki, status));
    EXPECT_EQ(stawki, 3);
    EXPECT_EQ(QByteArray(status.NrOfRatesEq3.SerialNr), "XYZ");

    TLBFSTRS1_RESPONSE pelny{};
    FSymulator.NrUnikatowy = "ABC";
    FSymulator.SumaWOdpowiedzi = false;
    ASSERT_TRUE(FPort.LBFSTRQ(pelny));
    EXPECT_EQ(Ostatnia(), "22#s");
    EXPECT_EQ(QByteArray(pelny.VatA), "23.00");
    // The newer record has rates A to G; those past the simulator's three read 0.00.
    EXPECT_EQ(QByteArray(pelny.VatG), "0.00");
    EXPECT_EQ(QByteArray(pelny.TotC), "3.50");
    EXPECT_EQ(uint32_t(pelny.NrOfReceipts), 42u); // a copy: the record is packed
    EXPECT_EQ(QByteArray(pelny.Cash), "150.00");
    EXPECT_EQ(QByteArray(pelny.SerialNr), "ABC");

    // An answer of more fields than the record holds is refused, not read past its end.
    FSymulator.Stawki = QList<QByteArray>(50, "1.00");
    FSymulator.Totalizery = QList<QByteArray>(50, "2.00");
    EXPECT_THROW(FPort.O_LBFSTRQ(stawki, status), ERangeError);
}

// A device that keeps sending without a frame end, fast or slow: the answer ends within its time-out as a
// broken frame, with no question and no second send.
TEST_F(PosnetThermalTest, BytesWithoutAFrameEndAreABrokenAnswer)
{
    for (const int odstep : {0, 10}) {
        SCOPED_TRACE(odstep);
        TSymulatorPosnet symulator;
        PortyCOM::UstawUrzadzeniePortu(4, symulator.Urzadzenie());
        TThermalTestowy port;
        // This port is not the fixture's, so it needs its own callback. The comma operator counts
        // the question and then answers 2, give up.
        port.FCoDalej = [this] { return ++FPytania, 2; };
        // A time-out a loaded machine keeps, and a stream that outlasts the bound by far.
        port.Czekanie = 1000;
        ASSERT_TRUE(port.OpenCom(4, false, false, "+k"));
        // Set only after opening, whose 3#e needs a proper answer.
        symulator.StrumienOdstepMs = odstep;
        // Twice the bound checked below, so a read that ended only with the stream would fail the
        // time check.
        symulator.StrumienMs = 2 * static_cast<int>(vhtest::EndsAfterTimeOutsMs(port.Czekanie));
        FPytania = 0;
        FShown.clear();
        TLBDAYREP_PARAMS raport{};
        QElapsedTimer zegar;
        zegar.start();
        EXPECT_FALSE(port.LBDAYREP(raport));
        EXPECT_LT(zegar.elapsed(), vhtest::EndsAfterTimeOutsMs(port.Czekanie));
        EXPECT_EQ(port.Error(), -20);
        EXPECT_EQ(FPytania, 0);
        EXPECT_EQ(symulator.Tresci(), (QList<QByteArray>{"3#e", "0#r"}));
        EXPECT_EQ(FShown, QStringList{QStringLiteral("Brak odpowiedzi w wyznaczonym czasie.")});
    }
}

TEST_F(PosnetThermalTest, NoAnswerAsksWhetherToWaitResendOrGiveUp)
{
    TLBDAYREP_PARAMS raport{};
    // Wait on: the late answer is taken without sending again.
    FSymulator.OpoznienieMs = 400;
    // With waits of 150 ms, an answer after 400 ms takes about two questions. Six answers leave
    // room for a slow machine, which is also why only a minimum is checked.
    FOdpowiedzi = {6, 6, 6, 6, 6, 6};
    EXPECT_TRUE(FPort.LBDAYREP(raport));
    EXPECT_GE(FPytania, 1);
    EXPECT_EQ(FSymulator.Tresci(), (QList<QByteArray>{"3#e", "0#r"}));

    // Send again: the same frame goes out once more and its answer counts.
    FSymulator.OpoznienieMs = 0;
    FSymulator.PominRamek = 1;
    FPytania = 0;
    FOdpowiedzi = {7};
    EXPECT_TRUE(FPort.LBDAYREP(raport));
    EXPECT_EQ(FPytania, 1);
    EXPECT_EQ(FSymulator.Tresci().mid(2), (QList<QByteArray>{"0#r", "0#r"}));

    // Give up.
    FSymulator.Milczy = true;
    FPytania = 0;
    FOdpowiedzi = {2};
    EXPECT_FALSE(FPort.LBDAYREP(raport));
    EXPECT_EQ(FPort.Error(), -20);
    EXPECT_EQ(FPytania, 1);
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Brak odpowiedzi w wyznaczonym czasie.")});
}

TEST_F(PosnetThermalTest, TheBuiltInQuestionOffersThreeAnswers)
{
    FPort.FCoDalej = &TRS232USBPOSNET::ZapytanieWbudowane;
    FSymulator.Milczy = true;
    // The first answer waits on, the second gives up. Both must be used up, which shows that
    // waiting on leads to another question.
    PresetAnswers = {TKomButtonType::kTak, TKomButtonType::kAnuluj};
    TLBDAYREP_PARAMS raport{};
    EXPECT_FALSE(FPort.LBDAYREP(raport));
    EXPECT_EQ(FPort.Error(), -20);
    EXPECT_TRUE(PresetAnswers.isEmpty()) << "asked twice: wait on, then give up";
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Brak odpowiedzi w wyznaczonym czasie.")});
    EXPECT_EQ(FSymulator.Tresci().size(), 2) << "waiting on sends nothing";

    // With nobody to ask the answer is to give up.
    FShown.clear();
    EXPECT_FALSE(FPort.LBDAYREP(raport));
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Brak odpowiedzi w wyznaczonym czasie.")});
}

TEST_F(PosnetThermalTest, ABrokenFrameOrDataWithoutStatusEndWithoutAQuestion)
{
    FSymulator.ZepsutaRamka = true;
    TLBDAYREP_PARAMS raport{};
    EXPECT_FALSE(FPort.LBDAYREP(raport));
    EXPECT_EQ(FPort.Error(), -20);
    EXPECT_EQ(FPytania, 0);

    FSymulator.ZepsutaRamka = false;
    // Leaves a refusal code behind from the display command, so the next step can show that an
    // answer lacking its status does not pick it up.
    FSymulator.KodDla["$d"] = 4;
    EXPECT_FALSE(FPort.LBDSP(0, "x"));
    EXPECT_EQ(FPort.Error(), -25);
    FSymulator.BezStatusu = true;
    const int przed = static_cast<int>(FSymulator.Tresci().size());
    uint8_t stawki = 0;
    TO_LBFSTRS_RESPONSE status{};
    EXPECT_FALSE(FPort.O_LBFSTRQ(stawki, status));
    EXPECT_EQ(FPort.Error(), -20);
    EXPECT_EQ(FSymulator.Tresci().size(), przed + 1) << "the stale code is no reason to send again";
    EXPECT_EQ(FPytania, 0);
}

} // namespace
