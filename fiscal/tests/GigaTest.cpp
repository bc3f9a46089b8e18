#include "fiscal/drivers/GigaDLL.h"
#include "fiscal/tests/FiscalDrivers.h"
#include "fiscal/tests/StandInBiblioteki.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "testing/TempDir.h"

#include <cstring>

namespace {

using fiscaltest::TDriverTest;
using fiscaltest::TFiscalTest;
using fiscaltest::TFPrnUserStandIn;

Currency Kwota(const char* text)
{
    return Currency::FromDecimalText(QString::fromLatin1(text));
}

QString Tekst(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A text as the stand-in records it: its Windows-1250 bytes one character each.
QString Zapisany(const char* utf8)
{
    // "Łąka" becomes four characters with the codes A3 B9 6B 61, so an expected text compares byte
    // for byte with the log.
    return QString::fromLatin1(Global::convertToAnsiString(Tekst(utf8)));
}

// The hardware status answer: not fiscal, battery normal at 3.6 V, RAM test failed, flash test passed, fiscal
// memory not ready for its test.
const QByteArray StatusSprzetu = QByteArray("OK") + "KPF" + "12345678" + "5260001122" + "01" + "1010010" + "0042"
                                 + "1000" + QByteArray(16, ' ') + "0110" + "36";

class GigaPortTest : public TFiscalTest {
protected:
    TFPrnUserStandIn FBiblioteka;
};

TEST_F(GigaPortTest, AMissingLibraryIsNamedAndTheAnswerLengthIsAskedAtCreation)
{
    vhtest::TempDir pusty;
    try {
        TRS232GIGA port(pusty.Path());
        FAIL() << "made without its library";
    } catch (const Exception& e) {
        // Only the start of the message is compared; whatever follows the file name is left open.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Błąd ładowania bilioteki do obsługi drukarki fikalnej. "
                                                          "Prawdopodobnie brak pliku \"libFPrnUser.so\".")))
            << e.Message().toStdString();
    }
    TRS232GIGA port(QStringLiteral(FPRNUSER_DIR));
    EXPECT_EQ(FBiblioteka.Wywolania(), QStringList{"GetReturnBufLength 30"});
    EXPECT_TRUE(port.cmZReport());
    EXPECT_EQ(FBiblioteka.Wywolania().last(), QStringLiteral("cmZReport len=80"));

    // A length beyond the answer buffer is never handed on.
    FBiblioteka.UstawWynik("GetReturnBufLength", 500);
    // The length is asked once per port, at creation, so the result of 500 has to be set before
    // this port is made. It comes through as 101.
    TRS232GIGA duzy(QStringLiteral(FPRNUSER_DIR));
    EXPECT_TRUE(duzy.cmOpenDrawer());
    EXPECT_EQ(FBiblioteka.Wywolania().last(), QStringLiteral("cmOpenDrawer len=101"));
}

TEST_F(GigaPortTest, SaleItemsGetTheDepartmentOfTheirRateAndFilteredTexts)
{
    TRS232GIGA port(QStringLiteral(FPRNUSER_DIR));
    const struct {
        char stawka;
        const char* jednostka;
        const char* nazwa;
        const char* wynik;
    } przypadki[] = {
        {'C', "Szt", "Mleko 3,2%", "cmSaleItem 1.5 \"szt\" 2.5 \"03\" \"Mleko 3 2 \" 0 0 len=80"},
        {'Z', "kg.", "Łąka-zielona", "cmSaleItem 1.5 \"kg \" 2.5 \"\" \"Łąka zielona\" 0 0 len=80"},
        {'A', "mąka", "x", "cmSaleItem 1.5 \"maka\" 2.5 \"01\" \"x\" 0 0 len=80"},
        {'I', "l", "y", "cmSaleItem 1.5 \"l\" 2.5 \"09\" \"y\" 0 0 len=80"},
    };
    for (const auto& p : przypadki) {
        // Drops the length query of the constructor and the call of the round before, so the log
        // must hold exactly one entry.
        FBiblioteka.Wyczysc();
        EXPECT_TRUE(port.cmSaleItem(1.5, Tekst(p.jednostka), 2.5, p.stawka, Tekst(p.nazwa), false, 0));
        EXPECT_EQ(FBiblioteka.Wywolania(), QStringList{Zapisany(p.wynik)});
    }
}

TEST_F(GigaPortTest, TheAnswerHoldsTheClockAndEveryCommandKeepsItsOwnError)
{
    TRS232GIGA port(QStringLiteral(FPRNUSER_DIR));
    // The answer is two leading characters, then day, month, four-digit year, hour, minute and
    // second: 2 + 14 = 16 bytes, copied without a terminator.
    std::memcpy(port.rb.dane.data(), "xx31122023235959", 16);
    EXPECT_EQ(port.RBToDateTime().ToQDateTime(), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)));
    // Here the minutes are not digits.
    std::memcpy(port.rb.dane.data(), "xx3112202323xx59", 16);
    EXPECT_THROW(port.RBToDateTime(), EConvertError);
    // All digits, but 31 February is no date, so checking the characters alone would not be
    // enough.
    std::memcpy(port.rb.dane.data(), "xx31022023235959", 16);
    EXPECT_THROW(port.RBToDateTime(), EConvertError);

    FBiblioteka.UstawWynik("cmSoftwareStatus", 12);
    FBiblioteka.UstawWynik("cmPayment", 28);
    EXPECT_FALSE(port.cmSoftwareStatus());
    EXPECT_EQ(port.GetGigaLastError(), 12);
    EXPECT_FALSE(port.cmPayment(0, QString(), 10));
    EXPECT_EQ(port.GetGigaLastError(), 28);
    // A command that works sets the error back to 0; the 28 of the payment before it must not
    // linger.
    EXPECT_TRUE(port.cmOpenDrawer());
    EXPECT_EQ(port.GetGigaLastError(), 0);
}

// Codes with no text of their own, such as 11, 57, 95 and -1, fall back to the unknown error. Code
// 0 does have a text, though GetGigaLastError also gives 0 after a command that worked, so the
// text means something only once a command has failed.
TEST(GigaErrorNamesTest, EveryCodeHasItsText)
{
    const struct {
        int32_t kod;
        const char* tekst;
    } przypadki[] = {
        {0, "Drukarka nie odpowiada. Prawdopodobnie brak połączenia z drukarką."},
        {9, "Nie można wykonać operacji z powodu braku zakończenia przez\r\nurządzenie innej operacjizmieniającej "
            "zawartość pamięci fiskalnej."},
        {11, "Nieznany błąd."},
        {13, "Błąd zaprogramowania czasu."},
        {38, "Fiskalny / miesięczny raport - nie znaleziono właściwego numeru / daty."},
        {42, "Błąd zaprogramowania daty."},
        {57, "Nieznany błąd."},
        {90, "Błąd zapisu do pamięci Flash ROM."},
        {95, "Nieznany błąd."},
        {-1, "Nieznany błąd."},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TRS232GIGA::GetGigaErrorName(p.kod), Tekst(p.tekst)) << p.kod;
}

class GigaDriverTest : public TDriverTest {
protected:
    TFPrnUserStandIn FBiblioteka;
    TDokFisk FDok;

    void SetUp() override
    {
        TDriverTest::SetUp();
        // 15 March 2024, 10:30:00, the same day as the document made by Dokument().
        FBiblioteka.UstawOdpowiedz("cmSoftwareStatus", "xx15032024103000");
    }

    // Makes a driver that has not opened the printer yet: the first operation does that, so its
    // call list starts with OpenFPrn. Port 4 appears there as COM4.
    std::unique_ptr<TdfGigaDLL> Sterownik()
    {
        auto drukarka = TdrukFisk::Utworz<TdfGigaDLL>(QStringLiteral(FPRNUSER_DIR));
        drukarka->KonfFisk.NrPortuDrukarki = 4;
        drukarka->KonfFisk.GigaKasjer = "5";
        drukarka->KonfFisk.GigaHaslo = "haslo";
        // The driver pads names to this width, so "Towar 1" is sent with three spaces after it.
        drukarka->KonfFisk.ilZnNazwa = 10;
        // Forgets the length query made at creation and the calls of any driver made earlier in
        // the test, so a test can ask for the exact list of calls.
        FBiblioteka.Wyczysc();
        FBiblioteka.UstawOdpowiedz("cmSoftwareStatus", "xx15032024103000");
        return drukarka;
    }

    // Adds to the fixture's document, so a second call in one test would append more items to the
    // first ones.
    void Dokument(int ile)
    {
        FDok.DataD = TDateTime::EncodeDate(2024, 3, 15);
        // The payment sent is this amount, not the item total: two items come to 2 x 2 x 1.25 = 5,
        // yet cmPayment gets 10.
        FDok.Gotowka = Kwota("10");
        for (int i = 0; i < ile; ++i) {
            Tpozycja& poz = FDok.pozycje.Add();
            poz.NazwaM = "Towar " + QByteArray::number(i + 1);
            poz.ZnakStawki = 'A';
            poz.Jm = "szt";
            poz.ilosc = Kwota("2");
            poz.CenaBrutto = Kwota("1.25");
        }
    }

    // The logged calls without their answer length, which says nothing about the order of work. A
    // call logged without a length, such as OpenFPrn, stays whole.
    QStringList Rozkazy() const
    {
        QStringList wynik;
        for (const QString& w : FBiblioteka.Wywolania())
            wynik << w.section(QStringLiteral(" len="), 0, 0);
        return wynik;
    }
};

TEST_F(GigaDriverTest, AReceiptOpensLogsOnSellsPaysAndOpensTheDrawer)
{
    Dokument(2);
    auto drukarka = Sterownik();
    drukarka->KonfFisk.WysuwSzuflada = true;
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
    // 1 stands for a printed receipt. The tests below expect 2 after a refused log-on, item or
    // payment, and 0 when the clock could not be read.
    EXPECT_EQ(FDok.DokFiskalny, 1);
    EXPECT_EQ(drukarka->Typ(), drfGiga);
    EXPECT_EQ(Rozkazy(), (QStringList{"OpenFPrn \"COM4\" 9600", "cmClerkLogon 5 \"haslo\"", "cmSoftwareStatus",
                                      "cmSoftwareStatus", "cmSaleItem 2 \"szt\" 1.25 \"01\" \"Towar 1   \" 0 0",
                                      "cmSaleItem 2 \"szt\" 1.25 \"01\" \"Towar 2   \" 0 0", "cmPayment 0 \"\" 10",
                                      "cmOpenDrawer"}));
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    // The printer stays open after the receipt and is closed when the driver is destroyed.
    drukarka.reset();
    EXPECT_EQ(FBiblioteka.Wywolania().last(), QStringLiteral("CloseFPrn"));
}

TEST_F(GigaDriverTest, ARefusedSecondItemCancelsTheReceiptAndTheThirdIsNeverSent)
{
    Dokument(3);
    FBiblioteka.UstawOdpowiedz("cmSoftwareStatus", "xx15032024103000");
    auto drukarka = Sterownik();
    // The last argument picks the call that fails, here the second sale; the first item is
    // accepted, so there is an open receipt to cancel.
    FBiblioteka.UstawWynik("cmSaleItem", 17, 2);
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    EXPECT_EQ(FShown, QStringList{Tekst("Błąd drukowania pozycji.\r\nBłąd nr - 17: Błąd w ilości sprzedawanych "
                                        "produktów.")});
    const QStringList rozkazy = Rozkazy();
    EXPECT_EQ(FBiblioteka.Wywolania("cmSaleItem").size(), 2);
    // The cancel is the last call: neither the third item, a payment nor the drawer may follow it.
    EXPECT_EQ(rozkazy.last(), QStringLiteral("cmReceiptCancel \"\""));
    EXPECT_TRUE(FBiblioteka.Wywolania("cmPayment").isEmpty());
}

TEST_F(GigaDriverTest, AFailedPaymentAndAFailedCancelAreBothShown)
{
    Dokument(1);
    auto drukarka = Sterownik();
    FBiblioteka.UstawWynik("cmPayment", 28);
    FBiblioteka.UstawWynik("cmReceiptCancel", 47);
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    // The payment's message comes first and the cancel's is added after it, so the cause is not
    // hidden by the failed clean-up.
    EXPECT_EQ(FShown, (QStringList{Tekst("Błąd zapłaty.\r\nBłąd nr - 28: Brak pieniędzy w szufladzie."),
                                   Tekst("Błąd anulowania paragonu.\r\nBłąd nr - 47: Przekroczono parametr ilości "
                                         "anulacji.")}));
}

TEST_F(GigaDriverTest, ARefusedLogOnClosesThePrinterAndShowsItsOwnError)
{
    Dokument(1);
    auto drukarka = Sterownik();
    FBiblioteka.UstawWynik("cmClerkLogon", 65, 1);
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    EXPECT_FALSE(drukarka->DrukarkaZainicjowana);
    // The printer is closed after the refusal, yet the message must still carry code 65. Reading
    // the error only after the close would report another command's result.
    EXPECT_EQ(FShown, QStringList{Tekst("Błąd logowania kasjera.\r\nBłąd nr - 65: Błąd logowania kasjera.")});
    EXPECT_EQ(Rozkazy(), (QStringList{"OpenFPrn \"COM4\" 9600", "cmClerkLogon 5 \"haslo\"", "CloseFPrn"}));

    // Only the first log-on was set to fail, so opening and logging on again now succeeds.
    drukarka->OtwarcieSzuflady();
    EXPECT_TRUE(drukarka->DrukarkaZainicjowana) << "the next operation opens again";
    EXPECT_EQ(Rozkazy().last(), QStringLiteral("cmOpenDrawer"));

    FShown.clear();
    auto bezPolaczenia = Sterownik();
    FBiblioteka.UstawWynik("OpenFPrn", 3);
    bezPolaczenia->DobowyRaportFiskalny();
    EXPECT_EQ(FShown, QStringList{Tekst("Błąd połączenia z drukarką.\r\nBłąd nr - 3: Błędy w komunikacie.")});
    EXPECT_TRUE(FBiblioteka.Wywolania("cmZReport").isEmpty());

    // A fresh driver also empties the log, so the check for no OpenFPrn below sees this driver's
    // calls only. The cashier text is converted before the port is opened, and the conversion
    // error reaches the caller.
    auto zlyKasjer = Sterownik();
    zlyKasjer->KonfFisk.GigaKasjer = "Anna";
    EXPECT_THROW(zlyKasjer->DobowyRaportFiskalny(), EConvertError);
    EXPECT_TRUE(FBiblioteka.Wywolania("OpenFPrn").isEmpty()) << "nothing is opened for a cashier that is no number";
}

TEST_F(GigaDriverTest, AClockThatCannotBeReadRefusesTheReceipt)
{
    Dokument(1);
    auto drukarka = Sterownik();
    FBiblioteka.UstawWynik("cmSoftwareStatus", 12);
    // The kept clock already holds the document's date, so a driver that went by it instead of the
    // failed reading would find nothing wrong and print.
    DataCzasDrFisk = FDok.DataD;
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 0);
    EXPECT_TRUE(drukarka->BladTrans);
    EXPECT_EQ(FShown, QStringList{Tekst("Odczyt czasu drukarki nie jest możliwy\r\nBłąd nr - 12: Błąd "
                                        "zaprogramowania czasu.")});
    EXPECT_TRUE(FBiblioteka.Wywolania("cmSaleItem").isEmpty());
}

// A time the printer refused is not taken for its clock.
TEST_F(GigaDriverTest, ARefusedClockIsNotKept)
{
    auto drukarka = Sterownik();
    FBiblioteka.UstawWynik("cmSetTime", 13);
    // ClockAndReports leaves the very time used here in this global, so it is cleared to keep the
    // result free of the order of tests.
    DataCzasDrFisk = TDateTime();
    drukarka->UstawCzasDrFisk(TDateTime(TDateTime::EncodeDate(2024, 3, 16).Value() + TDateTime::EncodeTime(9, 5, 7, 0).Value()));
    EXPECT_EQ(FShown.size(), 1);
    // Asks only that the refused time was not kept, not which value is there instead.
    EXPECT_NE(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2024, 3, 16), QTime(9, 5, 7)));
}

TEST_F(GigaDriverTest, ClockAndReports)
{
    auto drukarka = Sterownik();
    // An empty time sets nothing: the printer is opened, the cashier logged on and the status
    // read, but no cmSetTime is sent.
    drukarka->UstawCzasDrFisk(TDateTime());
    EXPECT_EQ(Rozkazy(), (QStringList{"OpenFPrn \"COM4\" 9600", "cmClerkLogon 5 \"haslo\"", "cmSoftwareStatus"}));
    // The printer remains open, so the list below starts at cmSetTime with no second OpenFPrn or
    // log-on.
    FBiblioteka.Wyczysc();
    drukarka->UstawCzasDrFisk(TDateTime(TDateTime::EncodeDate(2024, 3, 16).Value()
                                        + TDateTime::EncodeTime(9, 5, 7, 0).Value()));
    drukarka->DobowyRaportFiskalny();
    drukarka->RaportOkresowy(TDateTime::EncodeDate(2024, 3, 1), TDateTime::EncodeDate(2024, 3, 31));
    FBiblioteka.UstawWynik("cmOpenDrawer", 28);
    drukarka->OtwarcieSzuflady();
    // Numbers go out without leading zeros (9:5:7 and 1.3.2024). cmSetTime carries the time of day
    // alone, while the kept clock takes the date as well.
    EXPECT_EQ(Rozkazy(), (QStringList{"cmSetTime 9:5:7", "cmZReport", "cmMemReportByDate 1 1.3.2024 31.3.2024",
                                      "cmOpenDrawer"}));
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2024, 3, 16), QTime(9, 5, 7)));
    EXPECT_EQ(FShown, QStringList{Tekst("Błąd otwarcia szuflady.\r\nBłąd nr - 28: Brak pieniędzy w szufladzie.")});
    TDokFisk faktura;
    drukarka->WysylajFvDoDrukarkiFisk(faktura);
    EXPECT_EQ(faktura.DokFiskalny, 0);
}

TEST_F(GigaDriverTest, TheStatusPageShowsSixteenLines)
{
    auto drukarka = Sterownik();
    FBiblioteka.UstawOdpowiedz("cmHardwareStatus", StatusSprzetu);
    drukarka->StatusDrFisk();
    EXPECT_EQ(FOkno.Pokazano, 1);
    EXPECT_EQ(FOkno.Strona, TStronaStatusu::Giga);
    const QStringList linie = FOkno.LinieGiga;
    ASSERT_EQ(linie.size(), 16);
    // The value starts at column 46 on each line; the label and its colon come before it, with a
    // space at column 45.
    for (const QString& linia : linie)
        EXPECT_EQ(linia.indexOf(u':') < 46 && linia.at(45) == u' ', true) << linia.toStdString();
    const auto wartosc = [&linie](int i) { return linie[i].mid(46); };
    EXPECT_EQ(linie[0], QStringLiteral("Numer NIP:").leftJustified(46) + QStringLiteral("5260001122"));
    EXPECT_EQ(wartosc(1), QStringLiteral("01"));
    EXPECT_EQ(wartosc(2), QStringLiteral("Niefiskalny"));
    EXPECT_EQ(wartosc(3), QStringLiteral("Nie"));
    EXPECT_EQ(wartosc(6), QStringLiteral("0042"));
    EXPECT_EQ(wartosc(7), QStringLiteral("Normalny"));
    EXPECT_EQ(wartosc(8), QStringLiteral("3.6V"));
    EXPECT_EQ(wartosc(10), Tekst("Błędny"));
    EXPECT_EQ(wartosc(11), QStringLiteral("OK"));
    EXPECT_EQ(wartosc(12), QStringLiteral("OK"));
    EXPECT_EQ(wartosc(13), QStringLiteral("KPF"));
    EXPECT_EQ(wartosc(14), QStringLiteral("12345678"));
    EXPECT_EQ(wartosc(15), Tekst("Błąd"));

    FShown.clear();
    FBiblioteka.UstawWynik("cmHardwareStatus", 1);
    drukarka->StatusDrFisk();
    EXPECT_EQ(FShown, QStringList{Tekst("Błąd odczytu statusu drukarki.\r\nBłąd nr - 1: Niepoprawna operacja.")});
    // Still 1 from the first call: a failed reading shows its message and no window.
    EXPECT_EQ(FOkno.Pokazano, 1);
}

} // namespace
