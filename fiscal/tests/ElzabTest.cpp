/*
 * Runs the two Elzab drivers against a simulated printer that records the commands it receives. A
 * parameterised test gets its driver from Sterownik, serial for false and library for true, fills
 * FDok with Dokument and sends it. It then compares the command codes from Kody(), the outcome in
 * DokFiskalny (1 printed, 2 not printed, 3 unknown) and the messages in FShown. Failures are
 * arranged on the simulator before the call, by naming the command codes to refuse or to garble.
 * The ElzabBytesTest cases check the encoding without a line, and the last tests use the serial
 * driver alone.
 */
#include "fiscal/drivers/Elzab.h"
#include "fiscal/tests/FiscalDrivers.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "testing/fiscal/SymulatorElzab.h"

#include <functional>

namespace {

using fiscaltest::TDriverTest;
using vhtest::TSymulatorElzab;

const QString NieFiskalny = QStringLiteral("\rDokument nie jest przyjęty jako fiskalny.");
const QString OdrzuconaKomenda = QStringLiteral("Odebrano sygnał \"NAK\". Drukarka odrzuciła komendę.");

Currency Kwota(const char* text)
{
    return Currency::FromDecimalText(QString::fromLatin1(text));
}

// Both drivers against the simulator: the serial one on its line, the library one through the stand-in library,
// which reaches the same line.
class ElzabTest : public TDriverTest, public ::testing::WithParamInterface<bool> {
protected:
    // The simulator has to be declared before the guard, whose initial value is the simulator's
    // device path; the library finds the line through that environment variable.
    TSymulatorElzab FSymulator;
    vhtest::TEnvGuard FWinSeria{"WINSERIA_URZADZENIE", FSymulator.Urzadzenie().toLocal8Bit()};
    TDokFisk FDok;

    std::unique_ptr<TdfElzabWspolny> Sterownik() { return Sterownik(FSymulator); }

    std::unique_ptr<TdfElzabWspolny> Sterownik(const TSymulatorElzab& symulator)
    {
        std::unique_ptr<TdfElzabWspolny> elzab;
        if (GetParam())
            elzab = TdrukFisk::Utworz<TdfElzabDLL>(QStringLiteral(WINSERIA_DIR));
        else
            elzab = TdrukFisk::Utworz<TdfElzab>();
        Przygotuj(*elzab, symulator.Urzadzenie());
        elzab->KonfFisk.ilZnNazwa = 12;
        elzab->KonfFisk.PilGl = 3;
        return elzab;
    }

    // The date is taken from the simulator's clock, so the document's day agrees with the
    // printer's. The total of 12.34 differs on purpose from the 6.00 of the two lines, which shows
    // where a command takes its amount from. Positions are appended, so a test that calls this
    // again resets FDok first.
    void Dokument()
    {
        FDok.DataD = TDateTime::FromQDate(FSymulator.Zegar.date());
        FDok.CiagDok = Global::convertToAnsiString(QStringLiteral("PAR/ł/1"));
        FDok.WartoscBrutto = Kwota("12.34");
        for (const char* nazwa : {"Mleko 3,2%", "Chleb"}) {
            Tpozycja& poz = FDok.pozycje.Add();
            poz.NazwaM = nazwa;
            poz.Jm = "szt";
            poz.ilosc = Kwota("1.5");
            poz.CenaBrutto = Kwota("2");
            poz.WartoscBrutto = Kwota("3");
        }
    }
};

TEST(ElzabBytesTest, AmountsAreFourBytesOfGrosze)
{
    // 12.34 is 1234 grosze, 0x04D2, sent with the lowest byte first; 700 is 70000, 0x11170.
    // 42949672.96 would be 2 to the power 32, one more than four bytes hold, and a negative amount
    // has no encoding.
    EXPECT_EQ(TdfElzabWspolny::real_to_4byte(Kwota("12.34")), QByteArray("\xD2\x04\x00\x00", 4));
    EXPECT_EQ(TdfElzabWspolny::real_to_4byte(Kwota("700")), QByteArray("\x70\x11\x01\x00", 4));
    EXPECT_THROW(TdfElzabWspolny::real_to_4byte(Kwota("-0.01")), ERangeError);
    EXPECT_THROW(TdfElzabWspolny::real_to_4byte(Kwota("42949672.96")), ERangeError);
}

TEST(ElzabBytesTest, TheReceiptLineHasFortyNineBytes)
{
    const auto elzab = TdrukFisk::Utworz<TdfElzab>();
    const struct {
        // The quantity 1.5 is sent as a whole number with PilGl decimal places: 3 places give 1500
        // (0x05DC), 1 place gives 15. With 0 places the half is cut off, not rounded, and leaves
        // 1; a negative PilGl counts as 0.
        int32_t pilGl;
        QByteArray ilosc;
        char miejsca;
    } cases[] = {{3, QByteArray("\xDC\x05\x00\x00", 4), 3}, {0, QByteArray("\x01\x00\x00\x00", 4), 0},
                 {-2, QByteArray("\x01\x00\x00\x00", 4), 0}, {1, QByteArray("\x0F\x00\x00\x00", 4), 1}};
    for (const auto& c : cases) {
        elzab->KonfFisk.PilGl = c.pilGl;
        const QByteArray linia = elzab->LiniaParagonu("Mleko", Kwota("1.5"), "litr", 'B', Kwota("2"), Kwota("3"));
        ASSERT_EQ(linia.size(), 49);
        // The layout is 30 bytes of name field, 4 of quantity, 1 for its decimal places, 4 of
        // unit, 4 of price, 2 for the tax rate and 4 of value. The price 2.00 is 200 (0xC8) and
        // the value 3.00 is 300 (0x012C).
        EXPECT_EQ(linia.left(30), QByteArray(" Mleko                       0"));
        EXPECT_EQ(linia.mid(30, 4), c.ilosc) << c.pilGl;
        EXPECT_EQ(linia.at(34), c.miejsca);
        EXPECT_EQ(linia.mid(35, 4), QByteArray("litr"));
        EXPECT_EQ(linia.mid(39, 4), QByteArray("\xC8\x00\x00\x00", 4));
        // The literal is split because the B would otherwise be read as a further hexadecimal
        // digit of the escape.
        EXPECT_EQ(linia.mid(43, 2), QByteArray("\x1B" "B"));
        EXPECT_EQ(linia.mid(45, 4), QByteArray("\x2C\x01\x00\x00", 4));
    }
}

TEST(ElzabBytesTest, ShortNamesAreMadeUpWithDots)
{
    const auto elzab = TdrukFisk::Utworz<TdfElzab>();
    TDokFisk dok;
    dok.pozycje.Add().NazwaM = "ABC";
    elzab->KonfFisk.ilZnIndeks = 5;
    elzab->KonfFisk.ilZnNazwa = 15;
    dok.pozycje.AktPoz().IndexMat = "";
    // Letters, digits and commas are counted, and dots bring the count up to ten: three letters
    // take seven dots. The blanks of the empty index are dropped in front of such a name and the
    // field is filled to 20 at its end. The next name has 13 such characters after its cut to 15,
    // so it gets no dots and keeps the five leading blanks.
    EXPECT_EQ(elzab->IndeksDrukarki(dok), QByteArray("ABC.......") + QByteArray(10, ' '));
    dok.pozycje.AktPoz().NazwaM = "Chleb razowy 500g";
    EXPECT_EQ(elzab->IndeksDrukarki(dok), QByteArray("     Chleb razowy 50"));
    dok.pozycje.AktPoz().NazwaM = Global::convertToAnsiString(QStringLiteral("Żółw"));
    EXPECT_EQ(elzab->IndeksDrukarki(dok).left(10), QByteArray("\xBD\xA2\x88w......"));
}

TEST_P(ElzabTest, AReceiptGoesOutCommandByCommand)
{
    Dokument();
    auto elzab = Sterownik();
    // Adds the W at the end of the command list; receipts sent without this setting stop at the
    // confirmation.
    elzab->KonfFisk.WysuwSzuflada = true;
    elzab->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
    // The receipt number is read before the header.
    EXPECT_EQ(FSymulator.Kody(), QByteArray("5u5f \x06\x06\x07\x09$W"));
    // Counted from 0, entry 4 is the header with the document's total, 1234 grosze, entries 5 and
    // 6 are the two lines, and entry 8 carries the document number.
    const QList<TSymulatorElzab::TKomenda> komendy = FSymulator.Komendy();
    EXPECT_EQ(komendy[4].dane, QByteArray("\xD2\x04\x00\x00", 4));
    // Eight letters, digits and commas: two dots make up the ten.
    EXPECT_EQ(komendy[5].dane.mid(1, 28), QByteArray("Mleko 3,2%..").leftJustified(28));
    EXPECT_EQ(komendy[6].dane.mid(1, 28), QByteArray("Chleb.....").leftJustified(28));
    // The serial driver sends the number in code page 852, the library driver as it stands.
    EXPECT_EQ(komendy[8].dane, GetParam() ? QByteArray("6PAR/\xB3/1\n") : QByteArray("6PAR/\x88/1\n"));
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), FSymulator.Zegar);
}

TEST_P(ElzabTest, ARefusedConfirmationCancelsTheReceipt)
{
    // The confirmation $ is refused after the header and the lines were taken, so a receipt is
    // open. The driver asks for the status with T and U and then cancels the receipt with #.
    FSymulator.NakDla = {'$'};
    FSymulator.Status2 = 0x10;
    Dokument();
    auto elzab = Sterownik();
    elzab->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    EXPECT_EQ(FSymulator.Kody(), QByteArray("5u5f \x06\x06\x07\x09$TU#"));
    // The library port shows every refused exchange itself.
    QStringList expected{QStringLiteral("Nastąpiło unieważnienie paragonu.") + NieFiskalny};
    // The library's own message comes first because it appears during the refused exchange, before
    // the driver explains the status.
    if (GetParam())
        expected.prepend(OdrzuconaKomenda);
    EXPECT_EQ(FShown, expected);
}

// A header refused, or one whose answer is garbled (the printer may have opened the receipt, which is then
// cancelled), leaves the document not printed, with a message; the next receipt prints.
TEST_P(ElzabTest, AHeaderNotTakenIsNotPrintedAndSaysSo)
{
    // A clear refusal means that no receipt was opened, so no # follows. In the third case the
    // printer refuses too, but its answer is garbled: the driver cannot tell and has to cancel as
    // in the second.
    const struct {
        bool odrzucony;
        bool znieksztalcony;
        QByteArray kody;
    } przypadki[] = {
        {true, false, "5u5f TU"},
        {false, true, "5u5f TU#"},
        {true, true, "5u5f TU#"},
    };
    const QString komunikat = QStringLiteral("Drukarka fiskalna nie przyjęła nagłówka paragonu.") + NieFiskalny;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kody.toStdString());
        // Each case has its own simulator, so its command record starts empty. The second guard
        // points the library at this simulator instead of the fixture's, and is set before the
        // driver is made.
        TSymulatorElzab symulator;
        vhtest::TEnvGuard winSeria{"WINSERIA_URZADZENIE", symulator.Urzadzenie().toLocal8Bit()};
        if (p.odrzucony)
            symulator.NakDla = {' '};
        if (p.znieksztalcony)
            symulator.ZnieksztalconeDla = {' '};
        FDok = TDokFisk();
        Dokument();
        auto elzab = Sterownik(symulator);
        elzab->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, 2);
        EXPECT_EQ(symulator.Kody(), p.kody);
        ASSERT_FALSE(FShown.isEmpty());
        EXPECT_EQ(FShown.last(), komunikat);

        // The same driver sends again, which shows that a failed header leaves nothing behind in
        // it that would stop the next receipt.
        symulator.NakDla.clear();
        symulator.ZnieksztalconeDla.clear();
        FShown.clear();
        FDok = TDokFisk();
        Dokument();
        elzab->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, 1);
        EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
    }
}

// A confirmation whose answer is garbled is judged by the receipt number, read before the header and again.
TEST_P(ElzabTest, AGarbledConfirmationIsJudgedByTheReceiptNumber)
{
    // The answer to $ is garbled in both rounds, so the driver sees no difference between them
    // until it repeats f. A number gone from 1234 to 1235 means printed, and nothing more is sent.
    // An unchanged 1234 means not printed, and the status query and the cancelling # follow.
    for (const bool wydrukowany : {true, false}) {
        SCOPED_TRACE(wydrukowany);
        TSymulatorElzab symulator;
        vhtest::TEnvGuard winSeria{"WINSERIA_URZADZENIE", symulator.Urzadzenie().toLocal8Bit()};
        symulator.ZnieksztalconeDla = {'$'};
        if (!wydrukowany)
            symulator.NakDla = {'$'};
        FDok = TDokFisk();
        Dokument();
        auto elzab = Sterownik(symulator);
        elzab->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, wydrukowany ? 1 : 2);
        EXPECT_EQ(symulator.NrParagonu, wydrukowany ? 1235 : 1234);
        EXPECT_EQ(symulator.Kody(), wydrukowany ? QByteArray("5u5f \x06\x06\x07\x09$f")
                                                 : QByteArray("5u5f \x06\x06\x07\x09$fTU#"));
        FShown.clear();
    }
}

// A confirmation whose answer is garbled, after which the printer refuses its receipt number, may have printed: the
// outcome is unknown, and a receipt still open is cancelled.
TEST_P(ElzabTest, AConfirmationWhoseReceiptNumberCannotBeReadHasAnUnknownOutcome)
{
    FSymulator.ZnieksztalconeDla = {'$'};
    // The number is refused only after $, so the reading before the header still succeeds and the
    // receipt gets started. The simulator's counter at 1235 shows that this receipt was in fact
    // printed; the driver cannot learn that and reports 3, which a caller must not treat as the
    // plain failure 2.
    FSymulator.NakNumeruPo = '$';
    Dokument();
    auto elzab = Sterownik();
    elzab->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 3);
    EXPECT_EQ(FSymulator.NrParagonu, 1235);
    EXPECT_EQ(FSymulator.Kody(), QByteArray("5u5f \x06\x06\x07\x09$f#"));
    ASSERT_FALSE(FShown.isEmpty());
    EXPECT_EQ(FShown.last(), QStringLiteral("Drukarka fiskalna nie potwierdziła zakończenia paragonu i nie można ustalić, "
                                            "czy go wydrukowała.\rSprawdź wydruk i stan drukarki, zanim wydrukujesz "
                                            "paragon ponownie."));
    EXPECT_TRUE(elzab->BladTrans);
}

// A receipt the printer's fields cannot carry is refused before anything is sent, and the next one prints.
TEST_P(ElzabTest, AReceiptBeyondItsFieldsIsRefusedBeforeAnythingIsSent)
{
    // Each entry spoils one thing in an otherwise good document. The quantity 4294967.296 with
    // three decimal places becomes 4294967296, one more than four bytes hold. Messages number the
    // positions from 1, while Items counts from 0.
    const struct {
        std::function<void(TDokFisk&)> zmiana;
        QString powod;
    } przypadki[] = {
        {[](TDokFisk& d) { d.pozycje.Items(1).CenaBrutto = Kwota("-1"); },
         QStringLiteral("Pozycja 2: cena -1,00 nie mieści się w polu drukarki Elzab.")},
        {[](TDokFisk& d) { d.pozycje.Items(0).WartoscBrutto = Kwota("-3"); },
         QStringLiteral("Pozycja 1: wartość -3,00 nie mieści się w polu drukarki Elzab.")},
        {[](TDokFisk& d) { d.pozycje.Items(1).ilosc = Kwota("4294967.296"); },
         QStringLiteral("Pozycja 2: ilość 4294967,2960 nie mieści się w polu drukarki Elzab.")},
        {[](TDokFisk& d) { d.pozycje.Items(1).ilosc = Kwota("-1"); },
         QStringLiteral("Pozycja 2: ilość -1,0000 nie mieści się w polu drukarki Elzab.")},
        {[](TDokFisk& d) { d.WartoscBrutto = Kwota("-12.34"); },
         QStringLiteral("Wartość paragonu -12,34 nie mieści się w polu drukarki Elzab.")},
        {[](TDokFisk& d) { d.pozycje = TlistaPozycji(); }, QStringLiteral("Paragon musi mieć od 1 do 256 pozycji, ma 0.")},
        {[](TDokFisk& d) { d.CiagDok = "PAR/\n/1"; },
         QStringLiteral("Numer dokumentu zawiera znak sterujący, którego drukarka Elzab nie przyjmie.")},
        {[](TDokFisk& d) {
             // Added to the two positions of Dokument this makes 257, one over the limit.
             for (int i = 0; i < 255; ++i)
                 d.pozycje.Add().NazwaM = "Bulka";
         },
         QStringLiteral("Paragon musi mieć od 1 do 256 pozycji, ma 257.")},
    };
    // One driver and one simulator serve all the cases, so the empty command list also proves that
    // none of the earlier cases sent anything.
    auto elzab = Sterownik();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.powod.toStdString());
        FDok = TDokFisk();
        Dokument();
        p.zmiana(FDok);
        elzab->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, 2);
        EXPECT_TRUE(FSymulator.Kody().isEmpty()) << FSymulator.Kody().toHex().toStdString();
        EXPECT_EQ(FShown, QStringList{QStringLiteral("Paragon nie został wysłany do drukarki fiskalnej.\r") + p.powod});
        FShown.clear();
    }
    FDok = TDokFisk();
    Dokument();
    elzab->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
}

TEST_P(ElzabTest, StatusBitsAreExplainedInOrder)
{
    // 0x82 has two bits set and 0x02 has one, which makes three messages, shown in a fixed order.
    FSymulator.NakDla = {'%'};
    FSymulator.Status1 = 0x82;
    FSymulator.Status2 = 0x02;
    auto elzab = Sterownik();
    elzab->DobowyRaportFiskalny();
    QStringList expected{QStringLiteral("W pamięci jest dokument do wydrukowania.") + NieFiskalny,
                         QStringLiteral("Brak komunikacji z kontrolerem drukarki.") + NieFiskalny,
                         QStringLiteral("Brak papieru.") + NieFiskalny};
    if (GetParam())
        expected.prepend(OdrzuconaKomenda);
    EXPECT_EQ(FShown, expected);
    // The stored document is printed after the printer was initialised again.
    EXPECT_EQ(FSymulator.Kody(), QByteArray("5u%TU5u*"));
    EXPECT_TRUE(elzab->BladTrans);
}

TEST_P(ElzabTest, TheClockIsShiftedAfterTwoYes)
{
    auto elzab = Sterownik();
    // -1 comes out as 1. The command's data are a byte that is 0 here and 1 for the shift of 25,
    // then the shift as two decimal digits: 0 and 1 here, 2 and 5 below.
    elzab->OIleCzas = -1;
    PresetAnswers = {TKomButtonType::kTak, TKomButtonType::kTak};
    elzab->UstawCzasDrFisk(TDateTime());
    EXPECT_EQ(elzab->OIleCzas, 1);
    ASSERT_EQ(FSymulator.Kody(), QByteArray("5u6"));
    EXPECT_EQ(FSymulator.Komendy().last().dane, QByteArray("\x00\x00\x01", 3));

    elzab->OIleCzas = 25;
    // A No to the second question leaves only 5u on the line: the printer has been contacted, but
    // the clock command 6 is not sent.
    PresetAnswers = {TKomButtonType::kTak, TKomButtonType::kNie};
    elzab->UstawCzasDrFisk(TDateTime());
    EXPECT_EQ(FSymulator.Kody(), QByteArray("5u65u"));
    PresetAnswers = {TKomButtonType::kTak, TKomButtonType::kTak};
    elzab->UstawCzasDrFisk(TDateTime());
    EXPECT_EQ(FSymulator.Komendy().last().dane, QByteArray("\x01\x02\x05", 3));
}

TEST_P(ElzabTest, PeriodicReportsAskForTheirKind)
{
    auto elzab = Sterownik();
    const TDateTime od = TDateTime::EncodeDate(2026, 11, 1);
    const TDateTime doDnia = TDateTime::EncodeDate(2026, 12, 31);
    // Yes asks for the report with code ), No for the one with code (.
    PresetAnswers = {TKomButtonType::kTak};
    elzab->RaportOkresowy(od, doDnia);
    PresetAnswers = {TKomButtonType::kNie};
    elzab->RaportOkresowy(od, doDnia);
    // The serial driver explains the status after every periodic report.
    EXPECT_EQ(FSymulator.Kody(), GetParam() ? QByteArray("5u)5u(") : QByteArray("5u)TU5u(TU"));
    // Both dates are sent as year, month and day with one digit to a byte: 2026-11-01 is 2 6 1 1 0
    // 1. The length is given because the zero byte would otherwise end the text.
    const QByteArray cyfry("\x02\x06\x01\x01\x00\x01\x02\x06\x01\x02\x03\x01", 12);
    for (const TSymulatorElzab::TKomenda& k : FSymulator.Komendy()) {
        if (k.kod == ')' || k.kod == '(') {
            EXPECT_EQ(k.dane, cyfry);
        }
    }
    EXPECT_TRUE(FShown.isEmpty());
}

TEST_P(ElzabTest, StatusFillsTheElzabPage)
{
    auto elzab = Sterownik();
    elzab->StatusDrFisk();
    EXPECT_EQ(FOkno.Pokazano, 1);
    EXPECT_EQ(FOkno.Zwolniono, 1);
    EXPECT_EQ(FOkno.Strona, TStronaStatusu::Elzab);
    EXPECT_EQ(FOkno.DrukFisk, nullptr);
    EXPECT_EQ(FOkno.Teksty.value(TPoleStatusu::L_NrParagonu), "1234");
    EXPECT_EQ(FOkno.Teksty.value(TPoleStatusu::L_PTUA), "23");
    EXPECT_EQ(FOkno.Teksty.value(TPoleStatusu::L_PTUB), "8");
    EXPECT_EQ(FOkno.Teksty.value(TPoleStatusu::L_PTUC), "5");
    EXPECT_EQ(FOkno.Teksty.value(TPoleStatusu::L_PTUD), "0");
    EXPECT_EQ(FOkno.Teksty.value(TPoleStatusu::L_NrUnikatowyElzab), "ABC12345678");
    EXPECT_EQ(elzab->Nr_paragonu(), 1234);
}

TEST_P(ElzabTest, ASilentPrinterIsNotConnected)
{
    // With no answer at all the document counts as not printed. Only the last message is compared,
    // as others may come before it.
    FSymulator.Milczy = true;
    Dokument();
    auto elzab = Sterownik();
    elzab->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    EXPECT_FALSE(elzab->DrukarkaZainicjowana);
    EXPECT_EQ(FShown.last(), QStringLiteral("Brak połączenia z drukarką fiskalną."));
}

// The parameter is named the way Sterownik reads it, so a failing test tells which driver it ran.
INSTANTIATE_TEST_SUITE_P(SerialAndLibrary, ElzabTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Library") : std::string("Serial");
                         });

class ElzabSerialTest : public TDriverTest {};

TEST_F(ElzabSerialTest, BytesBeforeTheAnswerAreSkipped)
{
    TSymulatorElzab symulator;
    // Seven stray bytes are skipped and the clock is still read correctly. The last test sends
    // 1001 of them, which is more than the driver will search through, and the read fails.
    symulator.SmieciPrzedOdpowiedzia = 7;
    const auto elzab = TdrukFisk::Utworz<TdfElzab>();
    Przygotuj(*elzab, symulator.Urzadzenie());
    elzab->CzytajCzasDrFisk(false);
    EXPECT_TRUE(elzab->DrukarkaZainicjowana);
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), symulator.Zegar);
    EXPECT_EQ(elzab->Port().ReadTO, 5000);
    EXPECT_TRUE(FShown.isEmpty());
}

// A receipt number that does not come in time before the header could come later and be read as the header's
// answer: the receipt is not started.
TEST_F(ElzabSerialTest, AReceiptNumberAnsweredLateStopsTheReceiptBeforeItStarts)
{
    TSymulatorElzab symulator;
    // The delay is longer than the 5000 ms the port waits for an answer, so the number counts as
    // not received. The command list ends at f: no header was sent and there is no receipt to
    // cancel.
    symulator.OpoznienieDla['f'] = 6500;
    const auto elzab = TdrukFisk::Utworz<TdfElzab>();
    Przygotuj(*elzab, symulator.Urzadzenie());
    elzab->KonfFisk.ilZnNazwa = 12;
    TDokFisk dok;
    dok.DataD = TDateTime::FromQDate(symulator.Zegar.date());
    dok.WartoscBrutto = Kwota("3");
    Tpozycja& poz = dok.pozycje.Add();
    poz.NazwaM = "Chleb";
    poz.ilosc = Kwota("1");
    poz.CenaBrutto = Kwota("3");
    poz.WartoscBrutto = Kwota("3");
    elzab->WysylajDoDrukarkiFisk(dok);
    EXPECT_EQ(dok.DokFiskalny, 2);
    EXPECT_EQ(symulator.Kody(), QByteArray("5u5f"));
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Paragon nie został wysłany do drukarki fiskalnej.\rDrukarka fiskalna "
                                                 "nie odpowiedziała na pytanie o licznik paragonów.")});
}

TEST_F(ElzabSerialTest, AnAnswerLostInNoiseIsAFailure)
{
    TSymulatorElzab symulator;
    symulator.SmieciPrzedOdpowiedzia = 1001;
    const auto elzab = TdrukFisk::Utworz<TdfElzab>();
    Przygotuj(*elzab, symulator.Urzadzenie());
    elzab->CzytajCzasDrFisk(false);
    EXPECT_FALSE(elzab->DrukarkaZainicjowana);
    EXPECT_EQ(FShown, (QStringList{QStringLiteral("Odczytanie czasu i daty drukarki fiskalnej nie jest możliwe"),
                                   QStringLiteral("Brak połączenia z drukarką fiskalną.")}));
}

} // namespace
