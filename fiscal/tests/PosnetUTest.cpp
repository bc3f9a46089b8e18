#include "fiscal/drivers/PosnetU.h"
#include "fiscal/port/RS232UsbPosnet.h"
#include "fiscal/tests/FiscalDrivers.h"
#include "fiscal/tests/ThermalStandIn.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/SysUtils.h"
#include "testing/fiscal/SymulatorPosnet.h"

namespace {

using fiscaltest::TDriverTest;
using fiscaltest::TThermalStandIn;
using vhtest::TSymulatorPosnet;

class PosnetUTest : public TDriverTest {
protected:
    TSymulatorPosnet FSymulator;
    TDokFisk FDok;

    // Adds to the positions FDok already has, so a second call in one test needs a new FDok first.
    // The total stays 42.30 for any number of lines, while the lines are worth 5.00 each.
    void Dokument(int pozycje = 3)
    {
        FDok.DataD = TDateTime::FromQDate(FSymulator.Zegar.date());
        FDok.CiagDok = "PAR/1";
        FDok.WartoscBrutto = Currency::FromDecimalText(QStringLiteral("42.30"));
        FDok.Gotowka = Currency::FromDecimalText(QStringLiteral("50"));
        FDok.NazwaOperatora = "Jan Kowalski";
        const char* nazwy[] = {"Mleko", "Chleb", "Maslo"};
        for (int i = 0; i < pozycje; ++i) {
            // Names repeat after the third, so a document of 256 lines can be filled from three.
            Tpozycja& poz = FDok.pozycje.Add();
            poz.NazwaM = nazwy[i % 3];
            poz.ilosc = Currency::FromDecimalText(QStringLiteral("2"));
            poz.CenaBrutto = Currency::FromDecimalText(QStringLiteral("2.5"));
            poz.WartoscBrutto = Currency::FromDecimalText(QStringLiteral("5"));
        }
    }

    // The arguments go to the driver's constructor unchanged; for each driver here the first one
    // chooses the 2001 command set. Device and settings are applied after it is made and before
    // the test prints.
    template <typename Drukarka, typename... Argumenty>
    std::unique_ptr<Drukarka> Sterownik(Argumenty&&... argumenty)
    {
        auto drukarka = TdrukFisk::Utworz<Drukarka>(std::forward<Argumenty>(argumenty)...);
        Przygotuj(*drukarka, FSymulator.Urzadzenie());
        drukarka->KonfFisk.ilZnNazwa = 5;
        drukarka->KonfFisk.PilGl = 3;
        return drukarka;
    }
};

TEST(PosnetUHeaders, TheProvidersBuildTheHeaderBodies)
{
    TOrginalPosnetHeaderProvider posnet;
    TInnovaPosnetHeaderProvider innova;
    // The two headers differ in what they use: Posnet puts in the number of lines and ignores the
    // document number, Innova does the reverse.
    EXPECT_EQ(posnet.getHeader(2, "PAR/1"), "2;0$h");
    EXPECT_EQ(innova.getHeader(2, "PAR/1"), "0;1$h#PAR/1\r");
}

TEST(PosnetUHeaders, TheOperatorIsShortenedToTenCharacters)
{
    // A first name becomes an initial and a dot, then ten characters are kept: "J.Maria Kowalska"
    // ends as "J.Maria Ko". A leading blank is no first name, so " Nowak" gets no initial.
    const QList<QPair<QByteArray, QByteArray>> przypadki = {{"Jan Kowalski", "J.Kowalski"},
                                                            {"Administrator", "Administra"},
                                                            {" Nowak", "Nowak"},
                                                            {"Jan Maria Kowalska", "J.Maria Ko"},
                                                            {"", ""}};
    for (const auto& [nazwa, krotka] : przypadki)
        EXPECT_EQ(TdfPosnetThermal::KrotkaNazwaOperatora(nazwa), krotka) << nazwa.toStdString();
}

TEST_F(PosnetUTest, AReceiptInThe2001CommandSetOverTheOwnProtocol)
{
    Dokument();
    auto posnet = Sterownik<TdfPosnetU>(true, false, false);
    EXPECT_EQ(posnet->Typ(), drfPosnet);
    // Made without the library, the driver must work over the own transport.
    EXPECT_NE(dynamic_cast<TRS232USBPOSNET*>(&posnet->Transport()), nullptr);
    // The drawer is the last frame, 1$d, sent only after the receipt has ended.
    posnet->KonfFisk.WysuwSzuflada = true;
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    // 22#s stands right before the header: it asks the receipt count, needed later if the end goes
    // unanswered.
    EXPECT_EQ(FSymulator.Tresci(),
              (QList<QByteArray>{"3#e", "0#c", "0#c", "22#s", "0;0$h", "1;0$lMleko\r2.000\rA/2.50/5.00/0/",
                                 "2;0$lChleb\r2.000\rA/2.50/5.00/0/", "3;0$lMaslo\r2.000\rA/2.50/5.00/0/",
                                 "0;0;0;0;0;0;0;1;0;1;1$y\rJ.Kowalski\rPAR/1\r42.30/42.30/0/50.00/0/", "1$d"}));
    EXPECT_TRUE(FSymulator.Ramki().last().zSuma);
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
    // The clock read before the receipt is kept in DataCzasDrFisk.
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), FSymulator.Zegar);
}

TEST_F(PosnetUTest, ARefusedSecondLineCancelsTheTransaction)
{
    Dokument();
    // Refuses by text inside the body rather than by command, so the first line passes and the
    // second fails.
    FSymulator.KodDlaTresci["Chleb"] = 1;
    auto posnet = Sterownik<TdfPosnetU>(false, false, false);
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    // The third line never goes out; 0$e closes the transaction the header had opened. The older
    // set asks the status with 0#s, and its lines carry no discount.
    EXPECT_EQ(FSymulator.Tresci().mid(3),
              (QList<QByteArray>{"0#s", "0;0$h", "1$lMleko\r2.000\rA/2.50/5.00/", "2$lChleb\r2.000\rA/2.50/5.00/",
                                 "0$e"}));
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Zasygnalizowano błąd wykonania rozkazu.")});
}

TEST_F(PosnetUTest, TheOlderCommandSetEndsWithItsOwnFrame)
{
    Dokument(1);
    auto posnet = Sterownik<TdfPosnetU>(false, false, false);
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    // The number PAR/1 travels as the one extra line, hence the leading 1. Here the fifth
    // parameter is 1 too, while the library driver passes Pg=0 for the same kind of receipt.
    EXPECT_EQ(FSymulator.Tresci().last(), "1;0;0;0;1;0;0;0;0;0;0$xPAR/1\r\r\r\r\r\r\r\r42.30/0/50.00/0/0/0/0/0/0/");
}

TEST_F(PosnetUTest, InnovaHasItsOwnHeaderAndEndsWithThePaymentEnd)
{
    Dokument(1);
    auto innova = Sterownik<TdfInovaU>(true, false, false);
    EXPECT_EQ(innova->Typ(), drfPosnet);
    innova->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    // The last frame gives the cash first and the total second. There is no $y frame, although the
    // 2001 set was chosen.
    EXPECT_EQ(FSymulator.Tresci().mid(3),
              (QList<QByteArray>{"22#s", "0;1$h#PAR/1\r", "1;0$lMleko\r2.000\rA/2.50/5.00/0/",
                                 "1;0$e001\r50.00/42.30/"}));
}

TEST_F(PosnetUTest, ARefusedHeaderLeavesTheDocumentAsItWas)
{
    Dokument();
    FSymulator.KodDla["$h"] = 2;
    auto posnet = Sterownik<TdfPosnetU>(true, false, false);
    posnet->WysylajDoDrukarkiFisk(FDok);
    // No transaction was opened, so there is nothing to cancel: the header stays the last frame
    // and the document can be sent again.
    EXPECT_EQ(FDok.DokFiskalny, 0);
    EXPECT_EQ(FSymulator.Tresci().last(), "0;0$h");
    EXPECT_EQ(FShown, (QStringList{QStringLiteral("Zasygnalizowano błąd wykonania rozkazu."),
                                   QStringLiteral("Błąd podczas wysyłania nagłówka dokumentu [LBTRSHDR].")}));
}

TEST_F(PosnetUTest, MoreThan255PositionsAreRefusedBeforeAnythingIsSent)
{
    // One more than the 255 that the byte for the number of lines can hold. Receipt and invoice
    // are both refused, each with its own text, before even the port's opening command goes out.
    Dokument(256);
    auto posnet = Sterownik<TdfPosnetU>(true, false, false);
    posnet->WysylajDoDrukarkiFisk(FDok);
    posnet->WysylajFvDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 0);
    EXPECT_TRUE(FSymulator.Tresci().isEmpty());
    ASSERT_EQ(FShown.size(), 2);
    EXPECT_TRUE(FShown[0].contains(QStringLiteral("256")));
}

TEST_F(PosnetUTest, AnInvoiceOverTheOwnProtocol)
{
    Dokument(1);
    FDok.FVnumer = "FV/7";
    // One character over the limit: 40 arrive. The form of payment is cut to 20, "przelew bankowy
    // 14 d".
    FDok.FVDaneNab1 = QByteArray(41, 'a');
    FDok.FVDaneNab2 = "ul. Prosta 1";
    FDok.FVNIP = "123-456-78-90";
    FDok.FVJestTerminPlat = true;
    FDok.FVTerminPlat = TDateTime::FromQDate(QDate(2026, 12, 27));
    FDok.FVFormaPlat = "przelew bankowy 14 dni";
    FDok.FVNazwaOdb = "Odbiorca";
    FDok.FVNazwaWyst = "Wystawca";
    FDok.FVWydrukZSolvane = true;
    auto posnet = Sterownik<TdfPosnetU>(false, false, false);
    posnet->WysylajFvDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    // The date follows the format of the system, so the expected text is made the same way instead
    // of being written out.
    const QByteArray termin = Global::convertToAnsiString(DateToStr(FDok.FVTerminPlat));
    // The skipped third address line keeps its separator. The invoice ends with the payment end,
    // not with the $x frame of an older receipt.
    EXPECT_EQ(FSymulator.Tresci().mid(3),
              (QList<QByteArray>{"1;0;1;0;0;0;0;0;0$hFV/7\r" + QByteArray(40, 'a') + "\rul. Prosta 1\r\r123-456-78-90\r"
                                     + termin + "\rprzelew bankowy 14 d\rOdbiorca\rWystawca\r\r",
                                 "1$lMleko\r2.000\rA/2.50/5.00/", "1;0$e001\r50.00/42.30/"}));
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
}

// The printer counts no invoices: one whose end goes unanswered is cancelled and its outcome is unknown.
TEST_F(PosnetUTest, AnInvoiceWhoseEndGoesUnansweredIsUnknown)
{
    Dokument(1);
    FDok.FVnumer = "FV/7";
    // The simulator falls silent from the invoice end on, so the cancelling 0$e gets no answer
    // either. That makes two time-out texts before the one about the unknown outcome.
    FSymulator.MilczyPo = "$e001";
    auto posnet = Sterownik<TdfPosnetU>(false, false, false);
    // Would open the drawer after a printed invoice; the last frame being 0$e shows that an
    // unknown one leaves it shut.
    posnet->KonfFisk.WysuwSzuflada = true;
    posnet->WysylajFvDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, DrukFisk::DokFiskalnyNieznany);
    EXPECT_EQ(FSymulator.Tresci().last(), "0$e");
    const QString brakOdpowiedzi = QStringLiteral("Brak odpowiedzi w wyznaczonym czasie.");
    EXPECT_EQ(FShown, (QStringList{brakOdpowiedzi, brakOdpowiedzi,
                                   QStringLiteral("Drukarka fiskalna nie potwierdziła zakończenia faktury i nie można "
                                                  "ustalić, czy ją wydrukowała.\rSprawdź wydruk i stan drukarki, zanim "
                                                  "wydrukujesz fakturę ponownie.")}));
}

TEST_F(PosnetUTest, ReportsClockAndDrawer)
{
    auto posnet = Sterownik<TdfPosnetU>(true, false, false);
    // Years go out as two digits without a leading zero: 1999 becomes 99 and 2001 becomes 1.
    posnet->RaportOkresowy(TDateTime::FromQDate(QDate(1999, 3, 15)), TDateTime::FromQDate(QDate(2001, 1, 2)));
    posnet->DobowyRaportFiskalny();
    // An empty time sends nothing; only the next call shows up below.
    posnet->UstawCzasDrFisk(TDateTime());
    // The 30 seconds are dropped and 0 is sent in their place.
    posnet->UstawCzasDrFisk(TDateTime::FromQDateTime(QDateTime(QDate(2024, 12, 31), QTime(14, 5, 30))));
    posnet->OtwarcieSzuflady();
    EXPECT_EQ(FSymulator.Tresci().mid(2),
              (QList<QByteArray>{"99;3;15;1;1;2;0#o", "0#r", "24;12;31;14;5;0$c", "0#c", "1$d"}));
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), FSymulator.Zegar) << "the clock is read back";
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
}

// A time the printer refused is not taken for its clock, also when the clock cannot be read back.
TEST_F(PosnetUTest, ARefusedClockIsNotKept)
{
    auto posnet = Sterownik<TdfPosnetU>(true, false, false);
    // Gives DataCzasDrFisk a known value first; without it the last check could not tell a kept
    // clock from one never read.
    posnet->CzytajCzasDrFisk(false);
    ASSERT_EQ(DataCzasDrFisk.ToQDateTime(), FSymulator.Zegar);
    FSymulator.KodDla["$c"] = 1;
    FSymulator.KodDla["#c"] = 1;
    posnet->UstawCzasDrFisk(TDateTime::FromQDateTime(QDateTime(QDate(2024, 12, 31), QTime(14, 5, 30))));
    EXPECT_TRUE(FSymulator.Tresci().contains("24;12;31;14;5;0$c"));
    EXPECT_TRUE(FShown.contains(QStringLiteral("Ustawianie czasu drukarki fiskalnej nie jest możliwe.")))
        << FShown.join(u'|').toStdString();
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), FSymulator.Zegar);
}

TEST_F(PosnetUTest, TheStatusWindowShowsTheRatesTheAnswerHas)
{
    auto stary = Sterownik<TdfPosnetU>(false, false, false);
    stary->StatusDrFisk();
    EXPECT_EQ(FOkno.Pokazano, 1);
    EXPECT_EQ(FOkno.Strona, TStronaStatusu::Posnet);
    // The older answer holds three rates, so the lists stop at C. The newer one, further down, has
    // seven and shows the missing ones as 0.00.
    auto t = FOkno.Teksty;
    EXPECT_EQ(t[TPoleStatusu::M_StawkiVAT], QStringLiteral("A: 23.00\nB: 8.00\nC: 5.00"));
    EXPECT_EQ(t[TPoleStatusu::M_Totalizer], QStringLiteral("A: 100.00\nB: 20.00\nC: 3.50"));
    EXPECT_EQ(t[TPoleStatusu::L_TrybPracy], QStringLiteral("Szkoleniowy"));
    EXPECT_EQ(t[TPoleStatusu::L_LiczbaZerowanRAM], QStringLiteral("2"));
    EXPECT_EQ(t[TPoleStatusu::L_LiczbaParagonow], QStringLiteral("42"));
    EXPECT_EQ(t[TPoleStatusu::L_DataZapisu], DateToStr(TDateTime::FromQDate(QDate(2026, 12, 1))));
    EXPECT_EQ(t[TPoleStatusu::L_StanGotowki], QStringLiteral("150.00"));
    EXPECT_EQ(t[TPoleStatusu::L_NumerUnikatowy], QStringLiteral("ABC12345678"));
    EXPECT_EQ(t[TPoleStatusu::L_TotalizerZ], QString());
    // Both drivers use the simulator's one device, so the first gives it up before the second
    // opens it.
    stary->Transport().CloseCom();

    auto nowy = Sterownik<TdfPosnetU>(true, false, false);
    nowy->StatusDrFisk();
    EXPECT_EQ(FOkno.Pokazano, 2);
    EXPECT_EQ(FOkno.Teksty[TPoleStatusu::M_StawkiVAT],
              QStringLiteral("A: 23.00\nB: 8.00\nC: 5.00\nD: 0.00\nE: 0.00\nF: 0.00\nG: 0.00"));
    EXPECT_EQ(FSymulator.Tresci().last(), "22#s");

    // A refused request shows its error, not the window.
    FSymulator.KodDla["#s"] = 1;
    nowy->StatusDrFisk();
    EXPECT_EQ(FOkno.Pokazano, 2);
    EXPECT_TRUE(nowy->BladTrans);
}

// Keeps the document and the simulator of the base and adds the library. Its log has a line per
// call with the name and the values passed, where ~ stands for a value not given.
class PosnetDLLTest : public PosnetUTest {
protected:
    TThermalStandIn FBiblioteka;
};

TEST_F(PosnetDLLTest, AReceiptThroughTheLibraryPassesItsRecords)
{
    Dokument(1);
    auto posnet = Sterownik<TdfPosnetDLL>(true, TThermalStandIn::Folder());
    EXPECT_EQ(posnet->Typ(), drfPosnetDLL);
    // The date of the library's clock, as the simulator's need not match it.
    FDok.DataD = TDateTime::FromQDate(QDate(2026, 12, 13));
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    // The same order as over the own protocol, clock, status, header, lines, end, but as library
    // calls. Rest is 50.00 less 42.30, so 7.70.
    EXPECT_EQ(FBiblioteka.Wywolania(),
              (QStringList{QStringLiteral("Port_Open PortName=com1 BoundRate=9600"), QStringLiteral("LBSERM Mode=3"),
                           QStringLiteral("LBSENDCK"), QStringLiteral("LBSENDCK"), QStringLiteral("LBFSTRQ"),
                           QStringLiteral("LBTRSHDR aNrOfLines=0"),
                           QStringLiteral("LBTRSLN Pi=1 Pr=0 Name=Mleko Quantity=2.000 Vat=A Price=2.50 Gross=5.00 Discount=~"),
                           QStringLiteral("LBTRXEND1 Pn=0 Pc=0 Py=0 Pdsp=0 Px=0 Pkb=0 Pkz=0 Pns=1 Pfn=0 Pr=1 Pg=1 CashRegNr= "
                                          "Cashier=J.Kowalski SystemNr=PAR/1 Total=42.30 Dsp=42.30 Discount=0 Cash=50.00 "
                                          "Rest=7.70")}));
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();

    // Forgets the calls so far, so the checks below see only the second receipt.
    FBiblioteka.Wyczysc();
    // Cash equal to the total leaves no rest, and an empty number turns Pns to 0 and passes no
    // SystemNr. Off-line mode makes the header announce its one line, where on-line it gave 0.
    FDok.Gotowka = FDok.WartoscBrutto;
    FDok.CiagDok.clear();
    posnet->SetTrybOffLine(true);
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FBiblioteka.Wywolania("LBTRSHDR"), QStringList{QStringLiteral("LBTRSHDR aNrOfLines=1")});
    const QString koniec = FBiblioteka.Wywolania("LBTRXEND1").value(0);
    EXPECT_TRUE(koniec.contains(QStringLiteral("Pns=0 Pfn=0 Pr=0 Pg=1"))) << koniec.toStdString();
    EXPECT_TRUE(koniec.contains(QStringLiteral("SystemNr=~"))) << koniec.toStdString();
    EXPECT_TRUE(koniec.endsWith(QStringLiteral("Rest=~"))) << koniec.toStdString();
}

TEST_F(PosnetDLLTest, TheOlderCommandSetEndsWithoutTheFlagOfThePayment)
{
    Dokument(1);
    auto posnet = Sterownik<TdfPosnetDLL>(false, TThermalStandIn::Folder());
    FDok.DataD = TDateTime::FromQDate(QDate(2026, 12, 13));
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    EXPECT_TRUE(FBiblioteka.Wywolania("LBSERM").isEmpty()) << "the error mode goes with the 2001 set";
    EXPECT_EQ(FBiblioteka.Wywolania("O_LBTRSLN").size(), 1);
    EXPECT_EQ(FBiblioteka.Wywolania("O_LBTRXEND"),
              QStringList{QStringLiteral("O_LBTRXEND Pn=1 Pc=0 Py=0 Px=0 Pg=0 Pk=0 Pz=0 Pb=0 Po1=0 Po2=0 Pr=0 Code=~ "
                                         "Line=PAR/1 Total=42.30 Discount=~ Cash=50.00 Rest=~")});

    // Refuses the line of the next receipt, so the same driver must now cancel with the older
    // set's exit.
    FBiblioteka.UstawWynik("O_LBTRSLN", -25);
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    EXPECT_EQ(FBiblioteka.Wywolania().last(), QStringLiteral("O_LBTREXIT"));
}

// An end whose answer is lost is judged by the printer's receipt count, asked before the header and after the end:
// one more, it is printed; the same, it failed; no count, or another, the outcome is unknown. A refused end fails
// without asking.
TEST_F(PosnetDLLTest, AnEndWhoseAnswerIsLostIsJudgedByTheReceiptCount)
{
    const QString brakOdpowiedzi = QStringLiteral("Brak odpowiedzi w wyznaczonym czasie.");
    const QString odmowa = QStringLiteral("Zasygnalizowano błąd wykonania rozkazu.");
    const QString nieznany = QStringLiteral("Drukarka fiskalna nie potwierdziła zakończenia paragonu i nie można ustalić, "
                                            "czy go wydrukowała.\rSprawdź wydruk i stan drukarki, zanim wydrukujesz "
                                            "paragon ponownie.");
    // The count after the end; -1: the status is not answered.
    const struct {
        // True for the 2001 command set. The names of the status, end and cancel calls depend on
        // it.
        bool nowy;
        // What the end returns. With -20, -21 and -24 the answer is missing or unusable, so the
        // count decides; -25 and a plain printer code such as 3 are refusals and settle it at
        // once.
        int32_t kodKonca;
        int32_t po;
        // The expected DokFiskalny. The count before the header is 41, so 42 means printed, 41
        // failed and 43 unknown.
        int32_t wynik;
        // Names of the calls expected after the end: the status if the count is asked, then the
        // drawer for a printed receipt or the cancelling call for the others.
        QStringList poKoncu;
        QStringList komunikaty;
    } przypadki[] = {
        {true, -20, 42, 1, {"LBFSTRQ", "LBDSP"}, {brakOdpowiedzi}},
        {true, -20, 41, 2, {"LBFSTRQ", "LBTREXITCAN"}, {brakOdpowiedzi}},
        {true, -20, -1, DrukFisk::DokFiskalnyNieznany, {"LBFSTRQ", "LBTREXITCAN"},
         {brakOdpowiedzi, brakOdpowiedzi, nieznany}},
        {true, -24, 43, DrukFisk::DokFiskalnyNieznany, {"LBFSTRQ", "LBTREXITCAN"},
         {QStringLiteral("Nieprawidłowa wartość sumy konrolnej."), nieznany}},
        {true, -25, 42, 2, {"LBTREXITCAN"}, {odmowa}},
        {true, 3, 42, 2, {"LBTREXITCAN"}, {QStringLiteral("Nieznany błąd nr: 3")}},
        {false, -21, 42, 1, {"O_LBFSTRQ", "LBDSP"}, {QStringLiteral("Za długie oczekiwanie na odpowiedź.")}},
        {false, -20, 41, 2, {"O_LBFSTRQ", "O_LBTREXIT"}, {brakOdpowiedzi}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.kodKonca) + " " + std::to_string(p.po) + (p.nowy ? " 2001" : ""));
        // Also drops the results set by the previous case; a status failure left over would spoil
        // the next one.
        FBiblioteka.Wyczysc();
        FShown.clear();
        // Dokument only adds positions, so without a new record each case would print one line
        // more than the last.
        FDok = TDokFisk();
        Dokument(1);
        FDok.DataD = TDateTime::FromQDate(QDate(2026, 12, 13));
        const char* koniec = p.nowy ? "LBTRXEND1" : "O_LBTRXEND";
        // The number after # picks the call: the first status comes before the header, the second
        // after the end, so only the second is made to fail or differ.
        const char* status = p.nowy ? "LBFSTRQ#2" : "O_LBFSTRQ#2";
        // Only the first receipt's end fails.
        FBiblioteka.UstawWynik((QByteArray(koniec) + "#1").constData(), p.kodKonca);
        FBiblioteka.UstawWynik("Paragony", 41);
        if (p.po < 0)
            FBiblioteka.UstawWynik(status, -20);
        else
            FBiblioteka.UstawWynik("Paragony#2", p.po);
        auto posnet = Sterownik<TdfPosnetDLL>(p.nowy, TThermalStandIn::Folder());
        posnet->KonfFisk.WysuwSzuflada = true;
        posnet->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, p.wynik);
        EXPECT_EQ(FShown, p.komunikaty);
        QStringList wywolania;
        // Keeps the name in front of the first blank and drops the values, as only the order
        // matters here.
        for (const QString& w : FBiblioteka.Wywolania())
            wywolania << w.section(u' ', 0, 0);
        const qsizetype naglowek = wywolania.indexOf(QStringLiteral("LBTRSHDR"));
        // Stops the test both when no header was sent, index -1, and when nothing came before it,
        // as the next line reads the entry in front.
        ASSERT_GT(naglowek, 0);
        EXPECT_EQ(wywolania[naglowek - 1], QString::fromLatin1(p.nowy ? "LBFSTRQ" : "O_LBFSTRQ"));
        EXPECT_EQ(wywolania.mid(wywolania.indexOf(QString::fromLatin1(koniec)) + 1), p.poKoncu);
        // Whatever became of it, the driver prints the next receipt.
        FShown.clear();
        // Cleared so that the 1 checked below can only come from this second receipt.
        FDok.DokFiskalny = 0;
        posnet->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, 1);
        EXPECT_EQ(FShown, QStringList());
    }
}

// A count not answered before the header could come late, for the header's answer: nothing is sent. One refused
// tells nothing of a late answer: the receipt goes out.
TEST_F(PosnetDLLTest, AReceiptCountNotAnsweredStopsTheReceiptBeforeItStarts)
{
    Dokument(1);
    FDok.DataD = TDateTime::FromQDate(QDate(2026, 12, 13));
    auto posnet = Sterownik<TdfPosnetDLL>(true, TThermalStandIn::Folder());
    FBiblioteka.UstawWynik("LBFSTRQ", -20);
    posnet->WysylajDoDrukarkiFisk(FDok);
    // The receipt counts as failed though nothing was started; no header was sent, so no
    // cancelling call is needed.
    EXPECT_EQ(FDok.DokFiskalny, 2);
    EXPECT_TRUE(FBiblioteka.Wywolania("LBTRSHDR").isEmpty());
    EXPECT_EQ(FShown, (QStringList{QStringLiteral("Brak odpowiedzi w wyznaczonym czasie."),
                                   QStringLiteral("Paragon nie został wysłany do drukarki fiskalnej.\rDrukarka fiskalna "
                                                  "nie odpowiedziała na pytanie o licznik paragonów.")}));

    FShown.clear();
    FDok.DokFiskalny = 0;
    // Replaces the time-out by a refusal. The printer did answer, so the receipt goes out with the
    // refusal text as the only message.
    FBiblioteka.UstawWynik("LBFSTRQ", -25);
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Zasygnalizowano błąd wykonania rozkazu.")});
}

TEST_F(PosnetDLLTest, AnInvoiceStopsAtItsHeaderTheLibraryCannotSend)
{
    Dokument(1);
    auto posnet = Sterownik<TdfPosnetDLL>(true, TThermalStandIn::Folder());
    FDok.DataD = TDateTime::FromQDate(QDate(2026, 12, 13));
    posnet->WysylajFvDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 0);
    ASSERT_EQ(FShown.size(), 2);
    // The first text comes from the transport, which has no such command, the second from the
    // driver. The document stays at 0 and no line follows.
    EXPECT_TRUE(FShown[0].contains(QStringLiteral("LBFVHDR")));
    EXPECT_EQ(FShown[1], QStringLiteral("Błąd podczas wysyłania nagłówka dokumentu [LBTFVHDR]."));
    EXPECT_TRUE(FBiblioteka.Wywolania("LBTRSLN").isEmpty());
}

TEST_F(PosnetDLLTest, ReportsAndTheClockThroughTheLibrary)
{
    auto posnet = Sterownik<TdfPosnetDLL>(true, TThermalStandIn::Folder());
    posnet->RaportOkresowy(TDateTime::FromQDate(QDate(1999, 3, 15)), TDateTime::FromQDate(QDate(2001, 1, 2)));
    // As over the own protocol, the seconds are passed as 0, and the clock is read back
    // afterwards. DataCzasDrFisk therefore ends with the library's time, not the one set here.
    posnet->UstawCzasDrFisk(TDateTime::FromQDateTime(QDateTime(QDate(2024, 12, 31), QTime(14, 5, 30))));
    posnet->OtwarcieSzuflady();
    posnet->DobowyRaportFiskalny();
    EXPECT_EQ(FBiblioteka.Wywolania("LBFSKREP_D"),
              QStringList{QStringLiteral("LBFSKREP_D Py1=99 Pm1=3 Pd1=15 Py2=1 Pm2=1 Pd2=2 Pt=0 CashRegNr=~ Cashier=~")});
    EXPECT_EQ(FBiblioteka.Wywolania("LBSETCK"),
              QStringList{QStringLiteral("LBSETCK Py=24 Pm=12 Pd=31 Ph=14 Pmn=5 Ps=0 CashRegNr=~ Cashier=~")});
    EXPECT_EQ(FBiblioteka.Wywolania("LBDSP"), QStringList{QStringLiteral("LBDSP Mode=1 Disp=")});
    EXPECT_EQ(FBiblioteka.Wywolania("LBDAYREP"),
              QStringList{QStringLiteral("LBDAYREP _Date=0 Py=0 Pm=0 Pd=0 CashRegNr=~ Cashier=~")});
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30)));

    auto stary = Sterownik<TdfPosnetDLL>(false, TThermalStandIn::Folder());
    stary->StatusDrFisk();
    EXPECT_EQ(FOkno.Pokazano, 1);
    EXPECT_EQ(FOkno.Teksty[TPoleStatusu::M_StawkiVAT], QStringLiteral("A: 23.00\nB: 8.00\nC: 5.00"));
    EXPECT_EQ(FOkno.Teksty[TPoleStatusu::L_TrybPracy], QStringLiteral("Fiskalny"));
}

TEST_F(PosnetDLLTest, PosnetUMadeWithTheLibraryUsesIt)
{
    Dokument(1);
    auto posnet = Sterownik<TdfPosnetU>(true, true, true, TThermalStandIn::Folder());
    // The same driver class now has to sit on the library transport. The empty simulator below
    // confirms that nothing went over the own protocol.
    EXPECT_NE(dynamic_cast<TRS232POSNET*>(&posnet->Transport()), nullptr);
    FDok.DataD = TDateTime::FromQDate(QDate(2026, 12, 13));
    posnet->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    EXPECT_EQ(FBiblioteka.Wywolania("LBTRSHDR"), QStringList{QStringLiteral("LBTRSHDR aNrOfLines=0")});
    EXPECT_TRUE(FSymulator.Tresci().isEmpty());
}

} // namespace
