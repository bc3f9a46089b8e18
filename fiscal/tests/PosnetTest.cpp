/*
 * Runs the thermal receipt printer drivers against a simulated printer and checks the exact frames
 * sent, the messages shown and the outcome written back to the document. Some tests build single
 * frames with no traffic, while others send a whole receipt: clock and counter enquiries, header,
 * numbered lines, end, and a cancel where the receipt may still be open. Faults are set on the
 * simulator by command or frame content: refusals, odd status bytes, delays, silence or a held
 * line. The outcome in DokFiskalny reads 1 for printed, 2 for not accepted, 3 for unknown and 0
 * for untouched. The simulator keeps its settings, frames and receipt counter for its whole life,
 * so tests that need a clean start for a case make a new one.
 */
#include "fiscal/drivers/Posnet.h"
#include "fiscal/drivers/TworzDrukFisk.h"
#include "fiscal/port/RS232UsbPosnet.h"
#include "fiscal/tests/FiscalDrivers.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "testing/TimeBounds.h"
#include "testing/fiscal/SymulatorPosnet.h"

#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace {

using fiscaltest::TDriverTest;
using vhtest::TSymulatorPosnet;

// What the simulator reads on its own thread arrives a moment after the driver wrote it.
bool Poczekaj(const std::function<bool()>& warunek)
{
    QElapsedTimer zegar;
    zegar.start();
    // The condition is tested before the first sleep, so one already met costs nothing. It runs
    // many times, once more after the loop, and so must have no side effects; that last call also
    // counts an event that arrives just at the deadline.
    while (!warunek() && zegar.elapsed() < vhtest::EventWaitMs)
        QThread::msleep(2);
    return warunek();
}

// Holds a simulator answering status enquiries and a document to print. GoogleTest builds a new
// fixture for each test, so faults set on FSymulator do not reach the next one, but within a test
// they stay until cleared.
class PosnetTest : public TDriverTest {
protected:
    TSymulatorPosnet FSymulator{TSymulatorPosnet::TTryb::Enq};
    TDokFisk FDok;

    // Fills FDok with a receipt whose lines add up to its total: 5 + 3.7 + 0 = 8.70, paid with 10
    // in cash. It appends the lines, so a loop that calls it again first resets FDok, or the
    // second pass would hold six lines.
    void Dokument()
    {
        // The date comes from the simulated printer's clock, not the computer's, so the document
        // and the printer agree on the day whenever the test runs.
        FDok.DataD = TDateTime::FromQDate(FSymulator.Zegar.date());
        FDok.CiagDok = "PAR/1";
        FDok.WartoscBrutto = Currency::FromDecimalText(QStringLiteral("8.70"));
        FDok.Gotowka = Currency::FromDecimalText(QStringLiteral("10"));
        FDok.NazwaOperatora = "Jan Kowalski";
        for (const auto& [nazwa, ilosc, cena, wartosc] :
             {std::tuple{"Mleko", "2", "2.5", "5"}, std::tuple{"Chleb", "1", "3.7", "3.7"}, std::tuple{"Maslo", "1", "0", "0"}}) {
            Tpozycja& poz = FDok.pozycje.Add();
            poz.NazwaM = nazwa;
            poz.ilosc = Currency::FromDecimalText(QString::fromLatin1(ilosc));
            poz.CenaBrutto = Currency::FromDecimalText(QString::fromLatin1(cena));
            poz.WartoscBrutto = Currency::FromDecimalText(QString::fromLatin1(wartosc));
        }
    }

    template <typename Drukarka>
    std::unique_ptr<Drukarka> Sterownik()
    {
        return Sterownik<Drukarka>(FSymulator);
    }

    // Makes a driver tied to the given simulator's device. Callers declare the simulator before
    // the driver, so it is destroyed after the driver that talks to it.
    template <typename Drukarka>
    std::unique_ptr<Drukarka> Sterownik(const TSymulatorPosnet& symulator)
    {
        auto drukarka = TdrukFisk::Utworz<Drukarka>();
        Przygotuj(*drukarka, symulator.Urzadzenie());
        // With this at 5 the expected frames carry Mleko, Chleb and Maslo whole, as each has five
        // letters.
        drukarka->KonfFisk.ilZnNazwa = 5;
        drukarka->KonfFisk.PilGl = 3;
        return drukarka;
    }
};

TEST_F(PosnetTest, FramesFollowTheThermalLayout)
{
    EXPECT_EQ(TdfPosnet::DodajSumeKontrolna("\x1BP0#r"), QByteArray("\x1BP0#r9E\x1B\\"));
    Dokument();
    auto posnet = Sterownik<TdfPosnet>();
    FDok.pozycje.NraktPoz = 0;
    EXPECT_EQ(posnet->RamkaPozycji(FDok, 3), TRS232USBPOSNET::BuildFrame("3$lMleko\r    2.000\rA/      2.50/5.00/"));
    // With units switched on, the unit follows the quantity in a padded field and loses its dot:
    // "szt." becomes "szt" and two spaces. The quantity and price keep their padding.
    posnet->KonfFisk.DrukowacJM = true;
    FDok.pozycje.AktPoz().Jm = "szt.";
    EXPECT_EQ(posnet->RamkaPozycji(FDok, 3),
              TRS232USBPOSNET::BuildFrame("3$lMleko\r    2.000 szt  \rA/      2.50/5.00/"));
    EXPECT_EQ(posnet->RamkaZakonczenia(FDok), TRS232USBPOSNET::BuildFrame("1;0$e01A\r10.00/8.70/"));

    // A cashier's name becomes the initial, a dot and the surname; a name of one word is cut to
    // ten characters, so Administrator gives Administra. A leading space means an empty first
    // name, which leaves just the dot, and an empty name stays empty.
    const QList<QPair<QByteArray, QByteArray>> kasjerzy = {
        {"Jan Kowalski", "J.Kowalski"}, {"Administrator", "Administra"}, {" Nowak", ".Nowak"}, {"", ""}};
    for (const auto& [nazwa, kasjer] : kasjerzy)
        EXPECT_EQ(TdfPosnet::Kasjer(nazwa), kasjer) << nazwa.toStdString();

    auto posnet2001 = Sterownik<TdfPosnet2001>();
    // Cash below the total: 8 paid for 10 is sent as 10.00 paid and 0.00 change, so the frame
    // never shows a payment short of the total or a negative change.
    FDok.WartoscBrutto = Currency::FromDecimalText(QStringLiteral("10"));
    FDok.Gotowka = Currency::FromDecimalText(QStringLiteral("8"));
    EXPECT_EQ(posnet2001->RamkaZakonczenia(FDok),
              TRS232USBPOSNET::BuildFrame("0;0;0;0;1;0;0;1;0;0;1;0$y\rJ.Kowalski\rPAR/1\r10.00/10.00/0.00/10.00/0.00/"));
}

TEST_F(PosnetTest, AReceiptGoesOutWithAStatusEnquiryAfterEachCommand)
{
    Dokument();
    auto posnet = Sterownik<TdfPosnet>();
    // The drawer accounts for the last two frames expected below, 0#c and 1$d. Without this
    // setting a printed receipt ends with its end frame, as other tests here check.
    posnet->KonfFisk.WysuwSzuflada = true;
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    EXPECT_EQ(FSymulator.Tresci(),
              (QList<QByteArray>{"0#c", "0#c", "0#s", "0;1$hKOMP. PAR/1\r", "1$lMleko\r    2.000\rA/      2.50/5.00/",
                                 "2$lChleb\r    1.000\rA/      3.70/3.70/", "3$lMaslo\r    1.000\rA/      0.00/0.00/",
                                 "1;0$e01A\r10.00/8.70/", "0#c", "1$d"}));
    EXPECT_TRUE(FSymulator.Ramki()[0].zSuma);
    EXPECT_FALSE(FSymulator.Ramki().last().zSuma) << "the drawer goes without checksum";
    // Six commands are confirmed by a status enquiry: the header, three lines, the end and the
    // drawer. The four frames with # are questions answered by their own reply, so they add none:
    // 10 frames - 4 = 6.
    EXPECT_EQ(FSymulator.IleEnq(), 6);
    // This is the time the simulator answers to 0#c, so it shows that the reply was parsed and
    // kept.
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2026, 12, 13), QTime(10, 20)));
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
    EXPECT_EQ(FCzekania, (QList<int>{2000, 2000}));
    EXPECT_FALSE(posnet->BladTrans);
}

TEST_F(PosnetTest, ARefusedLineIsReportedAndTheReceiptCancelled)
{
    Dokument();
    // The key is matched against the frame's content, so only the second line is refused and the
    // first still passes.
    FSymulator.KodDlaTresci["Chleb"] = 1;
    auto posnet = Sterownik<TdfPosnet>();
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    const QList<QByteArray> tresci = FSymulator.Tresci();
    // Three enquiries, the header and two lines make six frames; the status question and the
    // cancel bring them to eight. The third line and the end are not sent once a line has been
    // refused.
    ASSERT_EQ(tresci.size(), 8);
    EXPECT_TRUE(tresci[5].startsWith("2$lChleb"));
    EXPECT_EQ(tresci[6], "0#s");
    EXPECT_EQ(tresci[7], "0$e");
    EXPECT_EQ(FShown, QStringList{QStringLiteral("[LBTRSLN]\rDokument nie jest przyjęty jako fiskalny.")});
    EXPECT_TRUE(posnet->BladTrans);

    // A refused header ends the receipt where it is: no cancel, the document as it was.
    TDokFisk drugi;
    drugi.DataD = FDok.DataD;
    // This key is the command itself, so the header is refused whatever it carries. The earlier
    // refusal for Chleb is still set but does not matter, as this document has no lines.
    FSymulator.KodDla["$h"] = 1;
    FShown.clear();
    posnet->WysylajDoDrukarkiFisk(drugi);
    EXPECT_EQ(drugi.DokFiskalny, 0);
    EXPECT_EQ(FSymulator.Tresci().last(), "0#s");
    EXPECT_EQ(FShown, QStringList{QStringLiteral("[LBTRSHDR]\rDokument nie jest przyjęty jako fiskalny.")});
}

TEST_F(PosnetTest, TheStatusByteDecidesWhetherACommandWasTaken)
{
    auto posnet = Sterownik<TdfPosnet>();
    // Only a status byte confirms a command: bytes without its two bits do not, whatever else they carry.
    const QList<QPair<QByteArray, bool>> przypadki = {{"\x64", true},          {"\x62", false},
                                                      {"\x01\x02\x04", false}, {"\x04\x04\x01", false},
                                                      {"DDD", false},          {"\x01\x6C", true}};
    for (const auto& [bajty, przyjeta] : przypadki) {
        FSymulator.BajtyEnq = bajty;
        FShown.clear();
        posnet->OtwarcieSzuflady();
        // The flag must follow the latest command: the last case is accepted right after a refused
        // one, so an error kept from before would fail here.
        EXPECT_EQ(posnet->BladTrans, !przyjeta) << bajty.toHex().toStdString();
        EXPECT_EQ(FShown, przyjeta ? QStringList() : QStringList{QStringLiteral("Otwarcie szuflady nie jest możliwe.")})
            << bajty.toHex().toStdString();
    }
}

// The end whose status is lost is judged by the printer's receipt counter, read before the header and again.
TEST_F(PosnetTest, AnEndWithoutItsStatusIsJudgedByTheReceiptCounter)
{
    const struct {
        bool przyjete;
        QByteArray bajtyEnq;
        int32_t wynik;
    } przypadki[] = {
        {false, "DDD", 2},
        {true, "DDD", 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.bajtyEnq.toHex().toStdString() + (p.przyjete ? " printed" : " refused"));
        // A new simulator starts its receipt counter at 42 and its list of frames empty, which the
        // counts and indexes below rely on.
        TSymulatorPosnet symulator(TSymulatorPosnet::TTryb::Enq);
        // These bytes lack the marking bits of a status, so the driver cannot tell from them
        // whether the end was taken and has to ask for the counter.
        symulator.BajtyEnqDlaTresci["$e01A"] = p.bajtyEnq;
        if (!p.przyjete)
            symulator.KodDlaTresci["$e01A"] = 1;
        FDok = TDokFisk();
        Dokument();
        auto posnet = Sterownik<TdfPosnet>(symulator);
        posnet->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, p.wynik);
        // The driver compares the readings in frames 2 and 8. From 42 to 43 the receipt was
        // printed and nothing more is sent; 42 both times means it was not, and a status question
        // and the cancel follow.
        EXPECT_EQ(symulator.LiczbaParagonow, p.przyjete ? 43 : 42);
        const QList<QByteArray> tresci = symulator.Tresci();
        ASSERT_GE(tresci.size(), 9);
        EXPECT_EQ(tresci[2], "0#s");
        EXPECT_EQ(tresci[7], "1;0$e01A\r10.00/8.70/");
        EXPECT_EQ(tresci[8], "0#s");
        if (p.przyjete) {
            EXPECT_EQ(tresci.size(), 9);
            EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
        } else {
            EXPECT_EQ(tresci.mid(9), (QList<QByteArray>{"0#s", "0$e"}));
            EXPECT_EQ(FShown, QStringList{QStringLiteral("[LBTREXIT]\rDokument nie jest przyjęty jako fiskalny.")});
        }
        FShown.clear();
    }
}

// An end without its status, after which the printer does not give its receipt counter, may have printed: the outcome
// is unknown, and a receipt still open is cancelled.
TEST_F(PosnetTest, AnEndWhoseCounterCannotBeReadHasAnUnknownOutcome)
{
    Dokument();
    FSymulator.BajtyEnqDlaTresci["$e01A"] = "DDD";
    // Only the status question goes unanswered from the end on. The first counter reading, taken
    // before the header, still succeeds, so the receipt starts normally.
    FSymulator.StatusMilczyPo = "$e01A";
    auto posnet = Sterownik<TdfPosnet>();
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 3);
    // The simulator did print, but the driver has no second reading to compare with 42. It must
    // therefore report 3, not 2, or the user would be told to trust a failure and could print the
    // receipt twice.
    EXPECT_EQ(FSymulator.LiczbaParagonow, 43);
    // Index 7 is the end frame: three enquiries, the header and three lines come before it.
    EXPECT_EQ(FSymulator.Tresci().mid(7), (QList<QByteArray>{"1;0$e01A\r10.00/8.70/", "0#s", "0$e"}));
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Drukarka fiskalna nie potwierdziła zakończenia paragonu i nie można "
                                                 "ustalić, czy go wydrukowała.\rSprawdź wydruk i stan drukarki, zanim "
                                                 "wydrukujesz paragon ponownie.")});
    EXPECT_TRUE(posnet->BladTrans);
}

// A receipt counter that does not come in time before the header could come later and be read as the header's
// answer: the receipt is not started.
TEST_F(PosnetTest, ACounterAnsweredLateBeforeTheHeaderStopsTheReceiptBeforeItStarts)
{
    Dokument();
    // The delay of 6500 ms is longer than the port's usual read timeout of 5000, so the answer
    // comes after the driver has stopped waiting for it.
    FSymulator.OpoznienieDla["#s"] = 6500;
    auto posnet = Sterownik<TdfPosnet>();
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    // No cancel follows, because the header was not sent and there is no open receipt.
    EXPECT_EQ(FSymulator.Tresci(), (QList<QByteArray>{"0#c", "0#c", "0#s"}));
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Paragon nie został wysłany do drukarki fiskalnej.\rDrukarka fiskalna "
                                                 "nie odpowiedziała na pytanie o licznik paragonów.")});
}

// The end keeps its limit as a whole, the receipt counter's reading and the cancel after a lost status included:
// the status is awaited for half of a short one. A printer that answers the counter has printed the receipt; one silent
// from the end on leaves the outcome unknown.
TEST_F(PosnetTest, TheWholeEndKeepsItsLimit)
{
    constexpr int32_t Limit = 2000;
    const QString nieznany = QStringLiteral("Drukarka fiskalna nie potwierdziła zakończenia paragonu i nie można ustalić, "
                                            "czy go wydrukowała.\rSprawdź wydruk i stan drukarki, zanim wydrukujesz "
                                            "paragon ponownie.");
    const struct {
        bool milczyPoKoncu;
        int32_t wynik;
        QList<QByteArray> poKoncu;
        QStringList komunikaty;
    } przypadki[] = {
        {false, 1, {"0#s"}, {}},
        {true, 3, {"0#s", "0$e"}, {nieznany}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.milczyPoKoncu ? "silent from the end on" : "the end's status lost");
        TSymulatorPosnet symulator(TSymulatorPosnet::TTryb::Enq);
        // An empty answer to the enquiry makes the driver wait out its time for the status, unlike
        // DDD, where bytes do come.
        symulator.BajtyEnqDlaTresci["$e01A"] = QByteArray();
        if (p.milczyPoKoncu)
            symulator.MilczyPo = "$e01A";
        FDok = TDokFisk();
        Dokument();
        auto posnet = Sterownik<TdfPosnet>(symulator);
        posnet->KonfFisk.LimitCzasuZakonczenia = Limit;
        QElapsedTimer zegar;
        zegar.start();
        posnet->WysylajDoDrukarkiFisk(FDok);
        const qint64 czas = zegar.elapsed();
        // What comes before the end takes a moment, a slow machine adds to it; a usual wait after a lost status
        // would add seconds.
        EXPECT_GE(czas, Limit / 2);
        // The margin is half a usual wait, so one full usual wait added on top of the limit would
        // fail the test.
        EXPECT_LT(czas, Limit + DrukFisk::CzasZwykly / 2);
        EXPECT_EQ(FDok.DokFiskalny, p.wynik);
        EXPECT_EQ(symulator.LiczbaParagonow, 43);
        EXPECT_EQ(symulator.Tresci().mid(7), QList<QByteArray>{"1;0$e01A\r10.00/8.70/"} + p.poKoncu);
        EXPECT_EQ(FShown, p.komunikaty);
        // The end works with shorter waits of its own, and the port must have its usual read
        // timeout back afterwards for the commands that follow.
        EXPECT_EQ(posnet->Port().ReadTO, 5000);
        FShown.clear();
    }
}

// A long receipt may end late: its status is awaited for all but a moment of the end's limit, and an end answered a
// good while after the half of it has printed the receipt, with no cancel after it.
TEST_F(PosnetTest, AnEndAnsweredLateWithinItsLimitIsPrinted)
{
    constexpr int32_t Limit = 8000;
    Dokument();
    // 6150 ms lies past half of the limit, 4000, but within the 8000. Had the driver waited only
    // half, it would have asked for the counter, and the frames below would show another 0#s.
    FSymulator.OpoznienieDlaTresci["$e01A"] = 6150;
    auto posnet = Sterownik<TdfPosnet>();
    posnet->KonfFisk.LimitCzasuZakonczenia = Limit;
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    EXPECT_EQ(FSymulator.LiczbaParagonow, 43);
    EXPECT_EQ(FSymulator.Tresci().mid(7), QList<QByteArray>{"1;0$e01A\r10.00/8.70/"});
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
    EXPECT_FALSE(posnet->BladTrans);
}

// A header whose status is lost may have opened the receipt: it is cancelled and the next receipt prints.
TEST_F(PosnetTest, AHeaderWithoutItsStatusIsCancelled)
{
    Dokument();
    // Unlike a refused header, which ends the receipt without a cancel, a header with no readable
    // answer may have been taken, so the cancel has to follow.
    FSymulator.BajtyEnqDlaTresci["$h"] = "DDD";
    auto posnet = Sterownik<TdfPosnet>();
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    EXPECT_EQ(FSymulator.Tresci().mid(3), (QList<QByteArray>{"0;1$hKOMP. PAR/1\r", "0#s", "0$e"}));
    EXPECT_EQ(FShown, QStringList{QStringLiteral("[LBTRSHDR]\rDokument nie jest przyjęty jako fiskalny.")});

    // The simulator returns to its normal answers. The same driver then prints, which shows that
    // neither it nor the printer is left inside the first receipt; the counter goes up by one for
    // both attempts together.
    FSymulator.BajtyEnqDlaTresci.clear();
    FShown.clear();
    TDokFisk nastepny;
    nastepny.DataD = FDok.DataD;
    nastepny.pozycje.Add().NazwaM = "Chleb";
    posnet->WysylajDoDrukarkiFisk(nastepny);
    EXPECT_EQ(nastepny.DokFiskalny, 1);
    // Only the second receipt was counted: 42 + 1.
    EXPECT_EQ(FSymulator.LiczbaParagonow, 43);
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
}

// A frame that cannot be sent while the printer holds the line with XOFF may have gone out in part: a header is
// cancelled, an end is judged by the receipt counter.
TEST_F(PosnetTest, AFrameThatCannotBeSentIsTreatedAsOneWhoseStatusIsLost)
{
    const QString nieFiskalny = QStringLiteral("\rDokument nie jest przyjęty jako fiskalny.");
    // The line is held just before the answer to the frame matching xoffPo, so the next frame is
    // the one that gets stuck: the header after 0#s, the end after Maslo. The field od is the
    // index where that stuck frame would have stood, so the frames compared start with what was
    // sent after it.
    const struct {
        QByteArray xoffPo;
        int xonPoMs;
        bool licznikMilczy;
        int32_t wynik;
        qsizetype od;
        QList<QByteArray> ramki;
        QStringList komunikaty;
    } przypadki[] = {
        // The header never reached the printer, which refuses the cancel.
        {"0#s", 5400, false, 2, 3, {"0#s", "0$e", "0#s"},
         {QStringLiteral("[LBTRSHDR]") + nieFiskalny, QStringLiteral("[LBTREXIT]") + nieFiskalny}},
        // The end cannot go out in the part of its limit given to its status; XON comes in the time after it, which
        // serves the receipt counter.
        {"Maslo", 2900, false, 2, 7, {"0#s", "0#s", "0$e"}, {QStringLiteral("[LBTREXIT]") + nieFiskalny}},
        {"Maslo", 2900, true, 3, 7, {"0#s", "0$e"},
         {QStringLiteral("Drukarka fiskalna nie potwierdziła zakończenia paragonu i nie można ustalić, czy go "
                         "wydrukowała.\rSprawdź wydruk i stan drukarki, zanim wydrukujesz paragon ponownie.")}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.xoffPo.toStdString() + (p.licznikMilczy ? " without the counter" : ""));
        TSymulatorPosnet symulator(TSymulatorPosnet::TTryb::Enq);
        symulator.XoffPrzedOdpowiedziaNa = p.xoffPo;
        // XON comes after 5400 ms for the header and 2900 ms for the end, whose whole limit is
        // 4000 ms, so some of that limit is left for the counter.
        symulator.XonPoMs = p.xonPoMs;
        if (p.licznikMilczy)
            symulator.StatusMilczyPo = p.xoffPo;
        FDok = TDokFisk();
        Dokument();
        auto posnet = Sterownik<TdfPosnet>(symulator);
        posnet->KonfFisk.LimitCzasuZakonczenia = 4000;
        posnet->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, p.wynik);
        // Nothing was printed in these cases. With the counter silent the driver still reports 3,
        // since what it sees is the same as when the receipt did come out.
        EXPECT_EQ(symulator.LiczbaParagonow, 42);
        EXPECT_EQ(symulator.Tresci().mid(p.od), p.ramki);
        EXPECT_EQ(FShown, p.komunikaty);
        FShown.clear();
    }
}

// A name with a control character would split the line frame: nothing is sent.
TEST_F(PosnetTest, ANameWithAControlCharacterIsRefusedBeforeAnythingIsSent)
{
    for (const QByteArray& nazwa : {QByteArray("Mle\rko"), QByteArray("Mle\x1Bko")}) {
        Dokument();
        // Items counts from 0 while the message counts from 1, so index 1 is reported as Pozycja
        // 2.
        FDok.pozycje.Items(1).NazwaM = nazwa;
        auto posnet = Sterownik<TdfPosnet>();
        posnet->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, 2);
        // Not even the clock enquiry goes out: the texts are checked before the first exchange
        // with the printer.
        EXPECT_TRUE(FSymulator.Ramki().isEmpty());
        EXPECT_EQ(FShown, QStringList{QStringLiteral("Paragon nie został wysłany do drukarki fiskalnej.\rPozycja 2: nazwa "
                                                     "zawiera znak sterujący, którego drukarka Posnet nie przyjmie.")});
        FShown.clear();
        FDok = TDokFisk();
    }
}

TEST_F(PosnetTest, ReportsAndTheClock)
{
    auto posnet = Sterownik<TdfPosnet>();
    posnet->DobowyRaportFiskalny();
    // The daily report is not followed by a status enquiry, so the call may return before the
    // simulator has read the frame, and the test has to wait for its bytes.
    EXPECT_TRUE(Poczekaj([&] { return FSymulator.Odebrane().endsWith("\x1BP0#r9E\x1B\\"); }));
    EXPECT_EQ(FSymulator.IleEnq(), 0);
    posnet->RaportOkresowy(TDateTime::FromQDate(QDate(1999, 3, 15)), TDateTime::FromQDate(QDate(2001, 1, 2)));
    // Years are sent as their last two digits without leading zeros: 1999 gives 99 and 2001 gives
    // 1.
    EXPECT_EQ(FSymulator.Tresci().last(), "99;3;15;1;1;2#o");
    // 1899 would also shorten to 99 and pass for 1999, so it is refused with an exception.
    EXPECT_THROW(posnet->RaportOkresowy(TDateTime::FromQDate(QDate(1899, 3, 15)), TDateTime::FromQDate(QDate(2001, 1, 2))),
                 ERangeError);
    const int przed = static_cast<int>(FSymulator.Tresci().size());
    // A default TDateTime stands for no time given, and nothing is sent for it.
    posnet->UstawCzasDrFisk(TDateTime());
    EXPECT_EQ(FSymulator.Tresci().size(), przed);
    posnet->UstawCzasDrFisk(TDateTime::FromQDateTime(QDateTime(QDate(2024, 12, 31), QTime(14, 5, 30))));
    // The frame has 0 for the seconds, while the value kept in DataCzasDrFisk still has the 30
    // that were passed in.
    EXPECT_EQ(FSymulator.Tresci().last(), "24;12;31;14;5;0$c");
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2024, 12, 31), QTime(14, 5, 30)));
    // Reading the clock puts the simulator's own time back in DataCzasDrFisk. That differs from
    // the time set next, so the last check can tell whether a refused time was kept.
    posnet->CzytajCzasDrFisk(false);
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2026, 12, 13), QTime(10, 20)));
    FSymulator.KodDla["$c"] = 1;
    posnet->UstawCzasDrFisk(TDateTime::FromQDate(QDate(2024, 12, 31)));
    EXPECT_EQ(FSymulator.Tresci().last(), "0#s");
    EXPECT_TRUE(posnet->BladTrans);
    EXPECT_EQ(FShown, QStringList{QStringLiteral("[LBSETCK]\rUstawienie czasu drukarki fiskalnej nie jest możliwe.")});
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2026, 12, 13), QTime(10, 20))) << "a refused time is not kept";
}

TEST_F(PosnetTest, TheStatusWindowShowsTheReplyFieldByField)
{
    auto posnet = Sterownik<TdfPosnet>();
    posnet->StatusDrFisk();
    EXPECT_EQ(FOkno.Pokazano, 1);
    EXPECT_EQ(FOkno.Zwolniono, 1);
    EXPECT_EQ(FOkno.Strona, TStronaStatusu::Posnet);
    const auto& t = FOkno.Teksty;
    EXPECT_EQ(t[TPoleStatusu::L_KodBleduWykonania], QStringLiteral("0"));
    EXPECT_EQ(t[TPoleStatusu::L_TrybPracy], QStringLiteral("fiskalny"));
    EXPECT_EQ(t[TPoleStatusu::L_LiczbaZerowanRAM], QStringLiteral("2"));
    // The expected text goes through DateToStr as well, so the check holds under whatever date
    // format is in force.
    EXPECT_EQ(t[TPoleStatusu::L_DataZapisu], DateToStr(TDateTime::FromQDate(QDate(2026, 12, 1))));
    EXPECT_EQ(t[TPoleStatusu::M_StawkiVAT], QStringLiteral("Stawka podatkowa PTU A 23.00\nStawka podatkowa PTU B 8.00\n"
                                                          "Stawka podatkowa PTU C 5.00"));
    EXPECT_EQ(t[TPoleStatusu::M_Totalizer], QStringLiteral("Totalizer A 100.00\nTotalizer B 20.00\nTotalizer C 3.50"));
    EXPECT_EQ(t[TPoleStatusu::L_LiczbaParagonow], QStringLiteral("42"));
    EXPECT_EQ(t[TPoleStatusu::L_TotalizerZ], QStringLiteral("0.00"));
    EXPECT_EQ(t[TPoleStatusu::L_StanGotowki], QStringLiteral("150.00"));
    EXPECT_EQ(t[TPoleStatusu::L_NumerUnikatowy], QStringLiteral("ABC12345678"));

    // A rate that is no number shows nothing.
    FSymulator.Stawki[1] = "x";
    EXPECT_THROW(posnet->StatusDrFisk(), EConvertError);
    EXPECT_EQ(FOkno.Pokazano, 1);
}

// A document number, a 2001 cashier or a printed unit with a control character would split or end its frame: nothing
// is sent.
TEST_F(PosnetTest, ATextOfTheReceiptWithAControlCharacterIsRefusedBeforeAnythingIsSent)
{
    const struct {
        // The cashier goes out only in the 2001 end frame, so that case needs the 2001 driver. The
        // document number is tried on both: one sends it in the header, the other in the end.
        bool wersja2001;
        std::function<void(TDokFisk&)> zmiana;
        QString powod;
    } przypadki[] = {
        {false, [](TDokFisk& d) { d.CiagDok = "PAR\r/1"; },
         QStringLiteral("Numer dokumentu zawiera znak sterujący, którego drukarka Posnet nie przyjmie.")},
        {true, [](TDokFisk& d) { d.CiagDok = "PAR\x1B/1"; },
         QStringLiteral("Numer dokumentu zawiera znak sterujący, którego drukarka Posnet nie przyjmie.")},
        {true, [](TDokFisk& d) { d.NazwaOperatora = "Jan Ko\rwalski"; },
         QStringLiteral("Nazwa kasjera zawiera znak sterujący, którego drukarka Posnet nie przyjmie.")},
        {false, [](TDokFisk& d) { d.pozycje.Items(1).Jm = "sz\rt"; },
         QStringLiteral("Pozycja 2: jednostka miary zawiera znak sterujący, którego drukarka Posnet nie przyjmie.")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.powod.toStdString());
        FDok = TDokFisk();
        Dokument();
        p.zmiana(FDok);
        std::unique_ptr<TdfPosnet> posnet;
        if (p.wersja2001)
            posnet = Sterownik<TdfPosnet2001>();
        else
            posnet = Sterownik<TdfPosnet>();
        // The unit is sent only with this setting on, and the case with a broken unit depends on
        // it.
        posnet->KonfFisk.DrukowacJM = true;
        posnet->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, 2);
        EXPECT_TRUE(FSymulator.Ramki().isEmpty());
        EXPECT_EQ(FShown, QStringList{QStringLiteral("Paragon nie został wysłany do drukarki fiskalnej.\r") + p.powod});
        FShown.clear();
    }
}

TEST_F(PosnetTest, TheVariantsChangeTheHeaderAndTheEnd)
{
    Dokument();
    auto posnet2001 = Sterownik<TdfPosnet2001>();
    EXPECT_EQ(posnet2001->Typ(), drfPosnet2001);
    posnet2001->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    // The 2001 header is bare; the cashier and the document number move to the end frame. Its
    // amounts finish with cash and change: 10.00 - 8.70 = 1.30.
    EXPECT_EQ(FSymulator.Tresci()[3], "0$h");
    EXPECT_EQ(FSymulator.Tresci().last(), "0;0;0;0;1;0;0;1;0;0;1;0$y\rJ.Kowalski\rPAR/1\r8.70/8.70/0.00/10.00/1.30/");

    // Both drivers use the same simulated device, so the first gives up its port before the second
    // is initialised.
    posnet2001->Port().CloseCom();
    auto inova = Sterownik<TdfInova>();
    EXPECT_EQ(inova->Typ(), drfInnova);
    EXPECT_EQ(inova->Port().RodzajObslugi(), rsrsNew);
    EXPECT_EQ(Sterownik<TdfPosnet>()->Port().RodzajObslugi(), rsrsNormal);
    // The header is sent directly here, without the receipt call, so the driver has to be
    // initialised first. The comma operator runs that and then tests the flag.
    ASSERT_TRUE((inova->InicjujDrukarke(), inova->DrukarkaZainicjowana));
    inova->WyslijNaglowek("12/2024");
    const QByteArray poczatek = "\x1BP0;1$h#12/2024\r";
    // This header has # before the number in place of "KOMP. ". The checksum skips the two bytes
    // ESC P, hence mid(2), and the final 05 is the status enquiry that follows the frame.
    EXPECT_TRUE(FSymulator.Odebrane().endsWith(poczatek + TRS232USBPOSNET::SumaKontrolna(poczatek.mid(2)) + "\x1B\\" + "\x05"))
        << FSymulator.Odebrane().right(30).toHex().toStdString();
    EXPECT_FALSE(inova->BladTrans);

    const int przed = static_cast<int>(FSymulator.Tresci().size());
    TDokFisk faktura;
    // Invoices are not handled by these two drivers: the call sends no frame and leaves the
    // document at 0, so the closed port of the 2001 driver does not matter.
    for (TdfPosnet* drukarka : {static_cast<TdfPosnet*>(inova.get()), static_cast<TdfPosnet*>(posnet2001.get())}) {
        drukarka->WysylajFvDoDrukarkiFisk(faktura);
        EXPECT_EQ(faktura.DokFiskalny, 0);
    }
    EXPECT_EQ(FSymulator.Tresci().size(), przed);
}

TEST_F(PosnetTest, DriversAreMadeForThePosnetKinds)
{
    EXPECT_EQ(UtworzDrukFisk(drfPosnet)->Typ(), drfPosnet);
    EXPECT_EQ(UtworzDrukFisk(drfPosnet2001)->Typ(), drfPosnet2001);
    EXPECT_EQ(UtworzDrukFisk(drfInnova)->Typ(), drfInnova);
    // The port's mode must also be right when the driver comes from the factory, not just from the
    // fixture's own helper.
    EXPECT_EQ(UtworzDrukFisk(drfInnova)->Port().RodzajObslugi(), rsrsNew);
}

} // namespace
