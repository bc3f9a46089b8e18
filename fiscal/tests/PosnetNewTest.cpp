/*
 * Checks the newer printer protocol in three layers: building requests and parsing replies, the
 * wrapper around the loaded library, and the driver that turns a whole document into commands. The
 * library used here logs its calls and answers with scripted results, so failures can be placed on
 * a chosen command or on its n-th call. Scripting has to come before the operation it should
 * affect, and Wyczysc() drops both the log and the scripted answers. Driver tests then compare
 * three outcomes: the command list, the messages in FShown and the document's DokFiskalny.
 */
#include "fiscal/drivers/NewPosnet.h"
#include "fiscal/tests/FiscalDrivers.h"
#include "fiscal/tests/StandInBiblioteki.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "testing/TempDir.h"

#include <QRegularExpression>

namespace {

using fiscaltest::TDriverTest;
using fiscaltest::TFiscalTest;
using fiscaltest::TPoscmbthStandIn;

// Amounts are built from decimal text, so a value such as 0.1 does not pass through a binary
// fraction on its way to Currency.
Currency Kwota(const char* text)
{
    return Currency::FromDecimalText(QString::fromLatin1(text));
}

// A TDateTime counts days, with the time of day as the fraction, so the two encoded parts can
// simply be added.
TDateTime Data(int rok, int miesiac, int dzien, int godzina = 0, int minuta = 0)
{
    return TDateTime(TDateTime::EncodeDate(rok, miesiac, dzien).Value()
                     + TDateTime::EncodeTime(godzina, minuta, 0, 0).Value());
}

// Polish letters take two bytes each in UTF-8. Reading them as Latin-1, as Kwota may do with plain
// digits, would turn each into two wrong characters.
QString Tekst(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A name as the driver prints it: padded to the 20 characters of the tests' configuration.
QString Nazwa(const char* nazwa)
{
    return QString::fromLatin1(nazwa).leftJustified(20);
}

// Requests and replies.

TEST(PosnetNewRequestTest, FieldsKeepTheirOrderAndTheFirstOfARepeatedKeyIsRead)
{
    // The repeated "vt" is deliberate: both entries stay in the key list in the order added, yet a
    // read returns the first, 1 and not 2. Reads also ignore the case of the key.
    TRequest zadanie;
    zadanie.AddInt("vt", 1);
    zadanie.AddString("na", Global::convertToAnsiString(Tekst("Żółw")));
    zadanie.AddInt("vt", 2);
    zadanie.AddBool("st", true);
    zadanie.AddCurr("pr", Kwota("12.5"));
    EXPECT_EQ(zadanie.Klucze(), (QList<QByteArray>{"vt", "na", "vt", "st", "pr"}));
    EXPECT_EQ(zadanie.GetInt("VT"), 1);
    EXPECT_EQ(zadanie.GetString("Na"), Global::convertToAnsiString(Tekst("Żółw")));
    EXPECT_TRUE(zadanie.GetBool("st"));
    EXPECT_EQ(zadanie.GetCurr("pr"), Kwota("12.5"));
    EXPECT_TRUE(zadanie.isKeyPresent("PR"));
    EXPECT_FALSE(zadanie.isKeyPresent("xx"));
    try {
        // Reading an absent key must throw instead of returning a default, and the message has to
        // name the key.
        zadanie.GetNum("xx");
        FAIL() << "read a missing key";
    } catch (const EKeyNotFoundException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak klucza: xx"));
    }
}

TEST(PosnetNewRequestTest, CommandRequestsCutTheirTextsAndSkipAnEmptyDiscountName)
{
    // The limits are 40 characters for the name and 4 for the unit, so 45 letters shrink to 40 and
    // "sztuk" to "sztu". The empty discount name leaves no "rn" key between "rd" and "rp".
    TTrlineRequest linia(QByteArray(45, 'x'), 2, Kwota("3"));
    linia.AddJM("sztuk");
    linia.AddRabatNarzut(Kwota("10"), Kwota("1.5"), QByteArray(), true);
    EXPECT_EQ(linia.Klucze(), (QList<QByteArray>{"na", "vt", "pr", "jm", "rd", "rp", "rw"}));
    EXPECT_EQ(linia.GetString("na"), QByteArray(40, 'x'));
    EXPECT_EQ(linia.GetString("jm"), QByteArray("sztu"));

    TTrlineRequest nazwany("a", 0, Kwota("1"));
    // The amount-only discount has no percentage, so "rp" is absent. mid(3) skips the "na", "vt"
    // and "pr" that the constructor adds.
    nazwany.AddRabatNarzutKwot(Kwota("5"), QByteArray(30, 'r'), false);
    EXPECT_EQ(nazwany.Klucze().mid(3), (QList<QByteArray>{"rd", "rn", "rw"}));
    EXPECT_EQ(nazwany.GetString("rn").size(), 25);

    // A copy count of 0 and a false flag leave out "cc" and "ps". The 40-character limit applies
    // to the first buyer line before joining: 40 letters plus two line breaks and two short lines
    // give 46 characters.
    const Ttrfvinit minimalny("FV/1", "123", QByteArray(45, 'n'), "L2", "L3", "2024-03-15", "przelew", "Jan", "Ewa",
                              0, false);
    EXPECT_EQ(minimalny.Klucze(), (QList<QByteArray>{"nb", "ni", "na", "pd", "pt", "sc", "ss"}));
    EXPECT_EQ(minimalny.GetString("na"), QByteArray(40, 'n') + "\nL2\nL3");
    const Ttrfvinit pelny("FV/1", "123", "L1", "L2", "L3", "2024-03-15", "przelew", "Jan", "Ewa", 2, true);
    EXPECT_EQ(pelny.Klucze().mid(7), (QList<QByteArray>{"cc", "ps"}));
    EXPECT_EQ(pelny.GetInt("cc"), 2);
    EXPECT_EQ(pelny.GetString("ps"), QByteArray("1"));

    EXPECT_EQ(TftrInfoSet("jeden", "dwa").GetString("tx"), QByteArray("jeden\ndwa"));
    EXPECT_EQ(TTrNipSetRequest(QByteArray(25, '1')).GetString("ni").size(), 20);
    EXPECT_EQ(Tftrcfg(QByteArray(35, 'd')).GetString("sn").size(), 30);
}

TEST(PosnetNewRequestTest, ReplyValuesAreParsedByTheirKind)
{
    // The kind given to AddPos decides the parsing. An ftCurr value takes a comma or a point,
    // while ftNum takes a point and refuses the comma.
    TResponse odp;
    odp.AddPos("a", "12,50", ftCurr);
    odp.AddPos("b", "12.50", ftCurr);
    odp.AddPos("c", "1.5", ftNum);
    odp.AddPos("d", "42", ftInt);
    odp.AddPos("e", "2016-03-05,07:45", ftDateTime);
    odp.AddPos("f", "2016-03-05", ftDateTime);
    odp.AddPos("g", "2016-03-05", ftDate);
    // A date without leading zeros is not an error: it reads back as the zero date, so a caller
    // that needs a real date has to test for 0.
    odp.AddPos("h", "2016-3-5", ftDate);
    odp.AddPos("i", "ABC 1", ftAlfa);
    EXPECT_EQ(odp.GetCurr("a"), Kwota("12.5"));
    EXPECT_EQ(odp.GetCurr("b"), Kwota("12.5"));
    EXPECT_EQ(odp.GetNum("c"), Kwota("1.5"));
    EXPECT_EQ(odp.GetInt("d"), 42);
    EXPECT_EQ(odp.GetDateTime("e").ToQDateTime(), QDateTime(QDate(2016, 3, 5), QTime(7, 45)));
    EXPECT_EQ(odp.GetDateTime("f").ToQDateTime(), QDateTime(QDate(2016, 3, 5), QTime(0, 0)));
    EXPECT_EQ(odp.GetDate("g").ToQDate(), QDate(2016, 3, 5));
    EXPECT_EQ(odp.GetDate("h").Value(), 0.0);
    EXPECT_EQ(odp.GetString("i"), QByteArray("ABC 1"));

    const struct {
        const char* tekst;
        // The digits work the opposite way to C++: "0" is true and "1" is false. Letters read
        // naturally, and an empty text counts as false.
        bool wartosc;
    } logiczne[] = {{"0", true}, {"1", false}, {"T", true}, {"yes", true}, {"n", false}, {"", false}};
    for (const auto& c : logiczne) {
        TResponse b;
        b.AddPos("x", c.tekst, ftBool);
        EXPECT_EQ(b.GetBool("x"), c.wartosc) << c.tekst;
    }
    TResponse zle;
    // Bad values fail when they are added to the reply, not later when they are read. Mixing both
    // separators in one amount is refused too.
    EXPECT_THROW(zle.AddPos("x", "12,5.0", ftCurr), EConvertError);
    EXPECT_THROW(zle.AddPos("x", "dwa", ftInt), EConvertError);
    EXPECT_THROW(zle.AddPos("x", "1,5", ftNum), EConvertError);
}

// The library interface.

class PosnetNewLibTest : public TFiscalTest {
protected:
    TPoscmbthStandIn FBiblioteka;

    // Returns a connected wrapper with an empty log, so the tests using it see their own calls and
    // not those of Connect(). Results must be scripted after this call, because Wyczysc() would
    // drop them.
    std::unique_ptr<TPosnetNewLib> Polaczona()
    {
        auto lib = std::make_unique<TPosnetNewLib>(QStringLiteral(POSCMBTH_DIR));
        lib->Connect();
        FBiblioteka.Wyczysc();
        return lib;
    }
};

TEST_F(PosnetNewLibTest, AMissingLibraryOrEntryFailsTheConstructionByName)
{
    vhtest::TempDir pusty;
    try {
        TPosnetNewLib lib(pusty.Path());
        FAIL() << "made without its library";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Błąd ładowania bilioteki do obsługi drukarki fikalnej. "
                                                          "Prawdopodobnie brak pliku \"libposcmbth.so\".\r\rWystąpił błąd: ")))
            << e.Message().toStdString();
    }
    try {
        // This library loads but lacks one entry. The constructor must fail then and there and
        // name the entry, instead of leaving a null function pointer for a later call.
        TPosnetNewLib lib(QStringLiteral(POSCMBTH_NIEPELNA_DIR));
        FAIL() << "made without its last entry";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd ładowania funkcji \"POS_RepeatRequest\" z bibiloteki obsługi "
                                              "drukarki fiskalnej \"libposcmbth.so\"."));
    }
}

TEST_F(PosnetNewLibTest, ConnectingOverComAndUsbAndDisconnecting)
{
    TPosnetNewLib lib(QStringLiteral(POSCMBTH_DIR));
    EXPECT_EQ(lib.ConnectionText(), QByteArray("COM1,9600,8,N,1,H"));
    // Parity turns the N into T and software flow control turns the H into S; the other parts of
    // the text keep their defaults.
    lib.ComParity = true;
    lib.ComFlowControl = fcSoftware_XON_XOFF;
    EXPECT_EQ(lib.ConnectionText(), QByteArray("COM1,9600,8,T,1,S"));
    lib.ComPort = 3;
    lib.Connect();
    EXPECT_TRUE(lib.Connected());
    // The order matters: the connection text has to be set before the device is opened, and the
    // status is asked last. Handle 1 comes from the creation and handle 2 from the opening, and
    // later calls differ in which one they take.
    EXPECT_EQ(FBiblioteka.Wywolania(),
              (QStringList{"POS_CreateDeviceHandle 1", "POS_SetDebugLevel 1 FFFFFFFE",
                           "POS_SetDeviceParam 1 20001 COM3,9600,8,T,1,S", "POS_OpenDevice 1",
                           "POS_SetDeviceParam 1 2000A 5", "POS_GetPrnDeviceStatus 2 1"}));
    FBiblioteka.Wyczysc();
    lib.Disconnect();
    EXPECT_FALSE(lib.Connected());
    // Teardown runs in reverse: the opened device 2 is closed before the handle 1 it came from is
    // destroyed.
    EXPECT_EQ(FBiblioteka.Wywolania(), (QStringList{"POS_CloseDevice 2", "POS_DestroyDeviceHandle 1"}));

    FBiblioteka.Wyczysc();
    // USB changes the creation argument from 1 to 2 and reads a device parameter before setting
    // the connection text. The COM settings changed above play no part in it.
    lib.ConnectionType = ctUSB;
    lib.Connect();
    EXPECT_EQ(FBiblioteka.Wywolania().mid(0, 4),
              (QStringList{"POS_CreateDeviceHandle 2", "POS_SetDebugLevel 1 FFFFFFFE", "POS_GetDeviceParam 1 20008",
                           "POS_SetDeviceParam 1 20007 USB:POSNET-1"}));
}

TEST_F(PosnetNewLibTest, FailedConnectionsRaiseTheirExceptions)
{
    TPosnetNewLib lib(QStringLiteral(POSCMBTH_DIR));
    // The three steps of connecting fail differently. A zero handle from creation or opening
    // raises EDeviceConnectionException, while a non-zero printer status after a successful
    // opening raises EDeviceException with that status in its text.
    FBiblioteka.UstawWynik("POS_CreateDeviceHandle", 0);
    EXPECT_THROW(lib.Connect(), EDeviceConnectionException);
    // Besides the log this drops the scripted zero handle, so the next attempt gets past creation
    // and fails at the opening.
    FBiblioteka.Wyczysc();
    FBiblioteka.UstawWynik("POS_OpenDevice", 0);
    FBiblioteka.UstawWynik("POS_GetError", 0x2A);
    try {
        lib.Connect();
        FAIL() << "opened";
    } catch (const EDeviceConnectionException& e) {
        EXPECT_EQ(e.Message(), Tekst("Błąd przy otwieraniu urządzenia: 0000002A Błąd 2A"));
    }
    // A failed opening must not leave the object looking connected, or a later command would use a
    // handle that does not exist.
    EXPECT_FALSE(lib.Connected());
    FBiblioteka.Wyczysc();
    FBiblioteka.UstawWynik("POS_GetPrnDeviceStatus", 7);
    try {
        lib.Connect();
        FAIL() << "connected";
    } catch (const EDeviceException& e) {
        EXPECT_EQ(e.Message(), Tekst("Bład: 00000007 - Błąd 7"));
    }
}

TEST_F(PosnetNewLibTest, StoredValuesBecomeTheParameterTexts)
{
    using namespace Global;
    // Currency goes out in hundredths without a separator and with at least three digits: 0.05
    // becomes 005, and 1.234 loses its third decimal to become 123. A TNum keeps its decimals
    // behind a comma, without trailing zeros. Booleans are inverted, as in replies. Hours and
    // minutes get no leading zeros, so 7:05 is sent as 7:5. Text leaves in a single-byte code
    // page, where Ł is the byte A3.
    const struct {
        std::shared_ptr<TObject> wartosc;
        QByteArray tekst;
    } przypadki[] = {
        {std::make_shared<TCurr>(Kwota("100")), "10000"},
        {std::make_shared<TCurr>(Kwota("99.99")), "9999"},
        {std::make_shared<TCurr>(Kwota("0.1")), "010"},
        {std::make_shared<TCurr>(Kwota("12")), "1200"},
        {std::make_shared<TCurr>(Kwota("0.05")), "005"},
        {std::make_shared<TCurr>(Kwota("-3.1")), "-310"},
        {std::make_shared<TCurr>(Kwota("1.234")), "123"},
        {std::make_shared<TNum>(Kwota("1.5")), "1,5"},
        {std::make_shared<TNum>(Kwota("2")), "2"},
        {std::make_shared<TBooleanObj>(true), "0"},
        {std::make_shared<TBooleanObj>(false), "1"},
        {std::make_shared<Tint>(-7), "-7"},
        {std::make_shared<TDateObj>(Data(2024, 3, 5)), "2024-03-05"},
        {std::make_shared<TDateTimeObj>(Data(2016, 3, 5, 7, 5)), "2016-03-05,7:5"},
        {std::make_shared<TStr>(Tekst("Łza")), "\xA3za"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TPosnetNewLib::ParamText(p.wartosc.get()), p.tekst) << p.tekst.toStdString();
    // A class without a text form must be refused, not sent as an empty or guessed value.
    const Global::TInt64 inny(1);
    EXPECT_THROW(TPosnetNewLib::ParamText(&inny), EInvalidParamClassException);
}

TEST_F(PosnetNewLibTest, ACommandIsCreatedPushedPostedAwaitedCheckedAndDestroyed)
{
    const auto lib = Polaczona();
    TTrlineRequest linia("Mleko", 1, Kwota("2.5"));
    linia.AddIloscTow(Kwota("1.5"));
    // Parameters are pushed in the order they were added to the request, since the wrapper walks
    // its list from the front. Here 2 is the opened device and 100 the request handle that every
    // step after the creation uses.
    lib->trline(linia);
    EXPECT_EQ(FBiblioteka.Wywolania(),
              (QStringList{"POS_CreateRequest 2 trline", "POS_PushRequestParam 100 na=Mleko",
                           "POS_PushRequestParam 100 vt=1", "POS_PushRequestParam 100 pr=250",
                           "POS_PushRequestParam 100 il=1,5", "POS_PostRequest 100 0",
                           "POS_WaitForRequestCompleted 100 10000", "POS_GetRequestStatus 100",
                           "POS_DestroyRequest 100"}));

    FBiblioteka.Wyczysc();
    TRequest zly;
    zly.AddObject(QStringLiteral("xx"), new Global::TInt64(1));
    // The value is converted while parameters are being pushed, after the request exists. The
    // failure must therefore stop the posting and still destroy the request once.
    EXPECT_THROW(lib->ExecuteRequest("trline", &zly), EInvalidParamClassException);
    EXPECT_TRUE(FBiblioteka.Wywolania("POS_PostRequest").isEmpty());
    EXPECT_EQ(FBiblioteka.Wywolania("POS_DestroyRequest").size(), 1);
}

TEST_F(PosnetNewLibTest, LibraryCodesBecomeExceptionsAndTheRequestIsAlwaysDestroyed)
{
    const auto lib = Polaczona();
    // Runs an action and returns the text of its EDeviceException, or an empty string when nothing
    // is thrown. Time-outs are caught here as well, so ERequestTimeoutException has to stay
    // derived from EDeviceException.
    const auto komunikat = [&lib](const std::function<void()>& akcja) {
        try {
            akcja();
        } catch (const EDeviceException& e) {
            return e.Message();
        }
        return QString();
    };
    FBiblioteka.UstawWynik("POS_WaitForRequestCompleted", 0x10003);
    EXPECT_EQ(komunikat([&lib] { lib->trinit(true); }),
              QStringLiteral("Przekroczono czas oczekiwania na wykonanie rozkazu: trinit"));
    EXPECT_THROW(lib->trinit(true), ERequestTimeoutException);
    // After a time-out the wrapper asks for the printer's status. A non-zero one replaces the text
    // of the exception but not its type, which callers need to tell a lost answer from a refusal.
    FBiblioteka.UstawWynik("POS_GetPrnDeviceStatus", 0x5);
    EXPECT_EQ(komunikat([&lib] { lib->trinit(true); }), Tekst("Bład: 00000005 - Błąd 5"));
    // The printer's state after a time-out does not tell whether the command was carried out.
    EXPECT_THROW(lib->trinit(true), ERequestTimeoutException);

    FBiblioteka.Wyczysc();
    // The suffix after the colon ties the result to one command, so opendrwr below must go through
    // without an exception.
    FBiblioteka.UstawWynik("POS_GetRequestStatus:prncancel", 0x3A01);
    EXPECT_EQ(komunikat([&lib] { lib->prncancel(); }), Tekst("Bład: 00003A01 - Błąd 3A01"));
    lib->opendrwr();

    FBiblioteka.Wyczysc();
    // A request that cannot be created is explained by the library's last error. With no error
    // set, the text falls back to a general one that names the command.
    FBiblioteka.UstawWynik("POS_CreateRequest", 0);
    EXPECT_EQ(komunikat([&lib] { lib->opendrwr(); }), Tekst("Nieznany bład podczas wykonania opendrwr"));
    FBiblioteka.UstawWynik("POS_GetError", 0x11);
    EXPECT_EQ(komunikat([&lib] { lib->opendrwr(); }), Tekst("Bład: 00000011 - Błąd 11"));

    FBiblioteka.Wyczysc();
    // The reply has a field, but not the "da" that the clock needs. The exception arises while the
    // reply is read, after the command succeeded, and the request must be destroyed on that path
    // too.
    FBiblioteka.UstawOdpowiedz("rtcget", "xx", "1");
    try {
        lib->rtcget();
        FAIL() << "read a missing field";
    } catch (const EResponseFieldNotFoundException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola odpowiedzi: da"));
    }
    EXPECT_EQ(FBiblioteka.Wywolania("POS_DestroyRequest").size(), 1);
}

TEST_F(PosnetNewLibTest, StatusRepliesFillTheirRecords)
{
    const auto lib = Polaczona();
    FBiblioteka.UstawOdpowiedz("rtcget", "da", "2024-03-15,10:30");
    EXPECT_EQ(lib->rtcget().ToQDateTime(), QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    FBiblioteka.UstawOdpowiedz("sprn", "pr", "3");
    EXPECT_EQ(lib->sprn(), smPodPokrywa);
    // Seeds all the fields the record reads, since a missing one raises an exception. The calls
    // below then replace the values whose meaning is tested, the last one set for a key being the
    // one that counts.
    for (const char* klucz : {"fs", "cl", "rd", "vt", "va", "vb", "vc", "vd", "ve", "vf", "vg", "rw", "nu"})
        FBiblioteka.UstawOdpowiedz("sfsk", klucz, "2");
    FBiblioteka.UstawOdpowiedz("sfsk", "fs", "0");
    // A fraction in a whole-number field is dropped, not rounded: "4,9" gives 4.
    FBiblioteka.UstawOdpowiedz("sfsk", "cl", "4,9");
    FBiblioteka.UstawOdpowiedz("sfsk", "va", "23,00");
    FBiblioteka.UstawOdpowiedz("sfsk", "rw", "2024-01-02");
    FBiblioteka.UstawOdpowiedz("sfsk", "nu", "ABC123");
    const T_SFSK_RESPONSE fsk = lib->sfsk();
    // The reply "0" gives true here, through the same inverted booleans as in the parsing test.
    EXPECT_TRUE(fsk.trybFiskalny);
    EXPECT_EQ(fsk.ileZerowanRam, 4);
    EXPECT_EQ(fsk.warProcStawA, Kwota("23"));
    EXPECT_EQ(fsk.dataOstRaprotu.ToQDate(), QDate(2024, 1, 2));
    EXPECT_EQ(fsk.numer, QByteArray("ABC123"));
    const QStringList rozkazy = FBiblioteka.Rozkazy();
    EXPECT_EQ(rozkazy, (QStringList{"rtcget", "sprn", "sfsk"}));
}

// The driver.

class NewPosnetTest : public TDriverTest {
protected:
    TPoscmbthStandIn FBiblioteka;
    TDokFisk FDok;

    // The base set-up runs first. The clock reply is needed by the driver tests because a document
    // is refused when the printer's clock cannot be read.
    void SetUp() override
    {
        TDriverTest::SetUp();
        FBiblioteka.UstawOdpowiedz("rtcget", "da", "2024-03-15,10:30");
    }

    // Makes the driver without touching the library; the connection comes with the first real
    // operation, so results may be scripted before or after this call. Czekaj is replaced so that
    // waits are noted in FCzekania instead of slowing the tests.
    std::unique_ptr<TdfNewPosnet> Sterownik()
    {
        auto drukarka = TdrukFisk::Utworz<TdfNewPosnet>(false, QStringLiteral(POSCMBTH_DIR));
        drukarka->KonfFisk.NrPortuDrukarki = 4;
        drukarka->KonfFisk.ilZnNazwa = 20;
        drukarka->Czekaj = [this](int ms) { FCzekania << ms; };
        return drukarka;
    }

    // Fills a consistent receipt: 1.5 × 2.5 = 3.75 and 1 × 5 = 5 add up to 8.75, paid with 10. The
    // second rate is a lower-case 'b' to show that case does not matter. The "We" price and value
    // equal the plain ones, so no line carries a discount.
    void Dokument()
    {
        FDok.DataD = Data(2024, 3, 15, 8);
        FDok.CiagDok = "PAR/1";
        FDok.WartoscBrutto = Kwota("8.75");
        FDok.Gotowka = Kwota("10");
        FDok.FVNIP = "5260001122";
        const struct {
            const char* nazwa;
            char stawka;
            const char* ilosc;
            const char* cena;
            const char* wartosc;
        } pozycje[] = {{"Mleko", 'A', "1.5", "2.5", "3.75"}, {"Chleb", 'b', "1", "5", "5"}};
        for (const auto& p : pozycje) {
            Tpozycja& poz = FDok.pozycje.Add();
            poz.NazwaM = p.nazwa;
            poz.ZnakStawki = p.stawka;
            poz.Jm = "sztuk";
            poz.ilosc = Kwota(p.ilosc);
            poz.CenaBrutto = Kwota(p.cena);
            poz.WartoscBrutto = Kwota(p.wartosc);
            poz.CenaWeBrutto = Kwota(p.cena);
            poz.WartWeBrutto = Kwota(p.wartosc);
        }
    }

    // Leaves out the clock and counter queries so that the expected lists hold the document's own
    // commands. Tests about those queries read FBiblioteka.Rozkazy() directly.
    QStringList Rozkazy() const
    {
        QStringList wynik;
        for (const QString& r : FBiblioteka.Rozkazy())
            if (r != QStringLiteral("rtcget") && r != QStringLiteral("scnt"))
                wynik << r;
        return wynik;
    }
};

TEST_F(NewPosnetTest, AReceiptGoesOutAsRequests)
{
    Dokument();
    auto drukarka = Sterownik();
    drukarka->KonfFisk.DrukowacJM = true;
    drukarka->KonfFisk.WysuwSzuflada = true;
    FDok.FDrukujNIP = true;
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
    EXPECT_EQ(FDok.DokFiskalny, 1);
    EXPECT_EQ(drukarka->Typ(), drfNewPosnet);
    EXPECT_TRUE(drukarka->DrukarkaZainicjowana);
    EXPECT_EQ(FBiblioteka.Wywolania("POS_SetDeviceParam").first(),
              QStringLiteral("POS_SetDeviceParam 1 20001 COM4,9600,8,N,1,H"));
    // Rates A and b become 0 and 1, and amounts are in hundredths while quantities keep their
    // comma. The tax number and the payment come after the lines and before the end. The end
    // repeats the 10.00 paid and the 8.75 total, and the drawer opens after the receipt is closed.
    EXPECT_EQ(Rozkazy(), (QStringList{
                             "ftrcfg sn=PAR/1",
                             "trinit bm=0",
                             "trline na=" + Nazwa("Mleko") + " vt=0 pr=250 il=1,5 wa=375 jm=sztu",
                             "trline na=" + Nazwa("Chleb") + " vt=1 pr=500 il=1 wa=500 jm=sztu",
                             "trnipset ni=5260001122",
                             "trpayment ty=0 wa=1000",
                             "trend fp=1000 to=875",
                             "opendrwr",
                         }));
    // The clock read before printing is kept in this global, with the printer's 10:30 and not the
    // document's 8:00.
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
}

TEST_F(NewPosnetTest, DiscountsArePrintedOnlyWithAnAmount)
{
    Dokument();
    FDok.FDrukujRabat = true;
    // The line is printed at its price before the discount, 5.50, and the 0.50 goes separately as
    // rw=050, which leaves the 5.00 already in the document's total. The first line has no
    // discount amount and gets no discount fields even with printing of discounts switched on.
    Tpozycja& poz = FDok.pozycje.Items(1);
    poz.CenaWeBrutto = Kwota("5.5");
    poz.WartWeBrutto = Kwota("5.5");
    poz.WartBonifBrutto = Kwota("0.5");
    poz.BonifPoz = Kwota("10");
    auto drukarka = Sterownik();
    drukarka->WysylajDoDrukarkiFisk(FDok);
    const QString procent = Global::FloatToStrRounded(10, 2, QStringLiteral("-s"));
    const QStringList rozkazy = Rozkazy();
    EXPECT_EQ(rozkazy[2], "trline na=" + Nazwa("Mleko") + " vt=0 pr=250 il=1,5 wa=375");
    EXPECT_EQ(rozkazy[3], "trline na=" + Nazwa("Chleb") + " vt=1 pr=550 il=1 wa=550 rd=1 rn=" + procent + "% rw=050");
    EXPECT_EQ(FDok.DokFiskalny, 1);
}

TEST_F(NewPosnetTest, ARateOutsideAToGCancelsTheReceiptAndReachesTheCaller)
{
    Dokument();
    // The rate is checked when its line is built, so the first line has already gone out. The open
    // receipt has to be cancelled before the exception passes on to the caller.
    FDok.pozycje.Items(1).ZnakStawki = 'h';
    auto drukarka = Sterownik();
    try {
        drukarka->WysylajDoDrukarkiFisk(FDok);
        FAIL() << "printed a rate outside A to G";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Symbol stawki vat produktu poza symbolami ABCDEFG"));
    }
    EXPECT_EQ(FDok.DokFiskalny, 2);
    const QStringList rozkazy = Rozkazy();
    EXPECT_EQ(rozkazy.size(), 4);
    EXPECT_TRUE(rozkazy[2].startsWith(QStringLiteral("trline na=Mleko")));
    EXPECT_EQ(rozkazy[3], QStringLiteral("prncancel"));
}

TEST_F(NewPosnetTest, APrinterErrorCancelsTheReceiptWithAMessage)
{
    Dokument();
    // The last argument is the number of the call that gets this result, so the first line
    // succeeds and the second fails. Without it both lines would get the code.
    FBiblioteka.UstawWynik("POS_GetRequestStatus:trline", 0x20, 2);
    auto drukarka = Sterownik();
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    EXPECT_EQ(FShown, QStringList{Tekst("Nieudany wydruk paragonu:\rBład: 00000020 - Błąd 20")});
    // Skips ftrcfg, trinit and the two lines; nothing but the cancel may follow the failed line.
    EXPECT_EQ(Rozkazy().mid(4), QStringList{"prncancel"});
}

TEST_F(NewPosnetTest, AFailedCancelIsTheOnlyMessageOfTheReceipt)
{
    Dokument();
    FBiblioteka.UstawWynik("POS_GetRequestStatus:trline", 0x20, 2);
    // When the cancel fails as well, its code 3A01 replaces the line's 20 in the message, so the
    // user sees one window and not two.
    FBiblioteka.UstawWynik("POS_GetRequestStatus:prncancel", 0x3A01);
    auto drukarka = Sterownik();
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    EXPECT_EQ(FShown, QStringList{Tekst("Nieudany wydruk paragonu:\rBład: 00003A01 - Błąd 3A01")});
}

TEST_F(NewPosnetTest, AnEndWhoseAnswerIsLostIsJudgedByThePrintersCounter)
{
    const QString czasMinal = QStringLiteral("Przekroczono czas oczekiwania na wykonanie rozkazu: trend");
    const QString nieznany = QStringLiteral("Drukarka fiskalna nie potwierdziła zakończenia paragonu i nie można ustalić, "
                                            "czy go wydrukowała.\rSprawdź wydruk i stan drukarki, zanim wydrukujesz "
                                            "paragon ponownie.");
    const QString nieznanaFaktura = QStringLiteral("Drukarka fiskalna nie potwierdziła zakończenia faktury i nie można "
                                                   "ustalić, czy ją wydrukowała.\rSprawdź wydruk i stan drukarki, "
                                                   "zanim wydrukujesz fakturę ponownie.");
    const QString bladStanu = Tekst("Bład: 00000005 - Błąd 5");
    // The counter before the document and after its lost end; null: the printer does not answer, "x": an answer
    // that is no number. The state: the printer's status code asked after the time-out.
    const struct {
        // The verdict depends on the counter's step. A rise of one, 41 to 42, means printed; no
        // change means not printed, so the document is cancelled and reported. A jump of two, a
        // missing answer or a text that is no number leaves the result unknown. A status of 5
        // changes the message of a failed document but not the verdict.
        bool faktura;
        const char* przed;
        const char* po;
        int32_t wynik;
        bool anulowany;
        QString komunikat;
        int64_t stan = 0;
    } przypadki[] = {
        {false, "41", "42", 1, false, {}},
        {false, "41", "41", 2, true, Tekst("Nieudany wydruk paragonu:\r") + czasMinal},
        {false, "41", nullptr, DrukFisk::DokFiskalnyNieznany, true, nieznany},
        {false, nullptr, "42", DrukFisk::DokFiskalnyNieznany, true, nieznany},
        {false, "41", "43", DrukFisk::DokFiskalnyNieznany, true, nieznany},
        {false, "41", "x", DrukFisk::DokFiskalnyNieznany, true, nieznany},
        {false, "41,00", "42,00", 1, false, {}},
        {false, "41", "42", 1, false, {}, 5},
        {false, "41", "41", 2, true, Tekst("Nieudany wydruk paragonu:\r") + bladStanu, 5},
        {true, "7", "8", 1, false, {}},
        {true, "7", "7", 2, true, Tekst("Nieudany wydruk faktury:\r") + czasMinal},
        {true, "7", nullptr, DrukFisk::DokFiskalnyNieznany, true, nieznanaFaktura},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.faktura ? "faktura " : "paragon ") + (p.przed ? p.przed : "-") + " "
                     + (p.po ? p.po : "-") + " " + std::to_string(p.stan));
        FBiblioteka.Wyczysc();
        FShown.clear();
        // The cases share one test, so the document, the messages and the scripted answers all
        // have to be rebuilt by hand. The clock reply set in SetUp() has gone with Wyczysc() and
        // must be given again.
        FDok = TDokFisk();
        Dokument();
        FBiblioteka.UstawOdpowiedz("rtcget", "da", "2024-03-15,10:30");
        // Receipts are judged by the "bn" counter and invoices by "fn". The other fields stay at
        // 5, so reading the wrong one would show no rise and fail the cases that expect a printed
        // document.
        const char* pole = p.faktura ? "fn" : "bn";
        // The suffixes #1 and #2 attach a value to the first and the second scnt query. A null
        // value scripts no fields at all, which makes that query fail.
        for (const auto& [n, wartosc] : {std::pair{"#1", p.przed}, std::pair{"#2", p.po}}) {
            if (wartosc == nullptr)
                continue;
            for (const char* klucz : {"rd", "hn", "bn", "fn", "nu"})
                FBiblioteka.UstawOdpowiedz("scnt", (QByteArray(klucz) + n).constData(), "5");
            FBiblioteka.UstawOdpowiedz("scnt", (QByteArray(pole) + n).constData(), wartosc);
        }
        // Only the first document's end goes unanswered.
        FBiblioteka.UstawWynik("POS_WaitForRequestCompleted:trend", 0x10003, 1);
        // The first status is the connection's.
        FBiblioteka.UstawWynik("POS_GetPrnDeviceStatus", p.stan, 2);
        auto drukarka = Sterownik();
        drukarka->KonfFisk.WysuwSzuflada = true;
        if (p.faktura)
            drukarka->WysylajFvDoDrukarkiFisk(FDok);
        else
            drukarka->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, p.wynik);
        EXPECT_EQ(FShown, p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat});
        const QStringList rozkazy = FBiblioteka.Rozkazy();
        const qsizetype koniec = rozkazy.indexOf(QRegularExpression(QStringLiteral("trend .*")));
        // Stops here if no end was sent, because the positions compared below would be
        // meaningless.
        ASSERT_GT(koniec, 0);
        // The counter has to be read immediately before the document's first command; read any
        // earlier or later, it would be no reliable base for the comparison.
        EXPECT_EQ(rozkazy.indexOf(QStringLiteral("scnt")), rozkazy.indexOf(QRegularExpression(QStringLiteral("(ftrcfg|trfvinit) .*"))) - 1);
        // A counter unknown before the document is not asked again.
        QStringList poKoncu;
        if (p.przed != nullptr)
            poKoncu << QStringLiteral("scnt");
        if (p.anulowany)
            poKoncu << QStringLiteral("prncancel");
        else
            poKoncu << QStringLiteral("opendrwr");
        EXPECT_EQ(rozkazy.mid(koniec + 1), poKoncu);
        // Whatever became of it, the driver prints the next document.
        FShown.clear();
        // Cleared so that the 1 expected below must come from the second document and not from the
        // first.
        FDok.DokFiskalny = 0;
        if (p.faktura)
            drukarka->WysylajFvDoDrukarkiFisk(FDok);
        else
            drukarka->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, 1);
        EXPECT_EQ(FShown, QStringList());
    }
}

// The counter serves only a lost end: an answer that is no number does not stop the document.
TEST_F(NewPosnetTest, AnUnreadableCounterDoesNotStopTheDocument)
{
    Dokument();
    for (const char* klucz : {"rd", "hn", "fn", "nu"})
        FBiblioteka.UstawOdpowiedz("scnt", klucz, "5");
    // "bn" is the field a receipt relies on. Its bad value raises a conversion error in the
    // counter query, and that error must stay inside the query: no message, and the receipt runs
    // through to the drawer.
    FBiblioteka.UstawOdpowiedz("scnt", "bn", "x");
    auto drukarka = Sterownik();
    drukarka->KonfFisk.WysuwSzuflada = true;
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    EXPECT_TRUE(FShown.isEmpty());
    EXPECT_EQ(FBiblioteka.Rozkazy().last(), QStringLiteral("opendrwr"));
}

TEST_F(NewPosnetTest, ALostAnswerBeforeTheEndCancelsWithoutAskingTheCounter)
{
    Dokument();
    FBiblioteka.UstawOdpowiedz("scnt", "bn", "41");
    // A time-out before the end needs no comparison, since a receipt without its end cannot be
    // complete. The single scnt is the one asked before the document.
    FBiblioteka.UstawWynik("POS_WaitForRequestCompleted:trline", 0x10003);
    auto drukarka = Sterownik();
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    EXPECT_EQ(FShown, QStringList{Tekst("Nieudany wydruk paragonu:\rPrzekroczono czas oczekiwania na wykonanie rozkazu: trline")});
    const QStringList rozkazy = FBiblioteka.Rozkazy();
    EXPECT_EQ(rozkazy.count(QStringLiteral("scnt")), 1);
    EXPECT_EQ(rozkazy.last(), QStringLiteral("prncancel"));
}

TEST_F(NewPosnetTest, TheForcedPaymentFormCountsOnlyFromTwoToEight)
{
    auto drukarka = Sterownik();
    const struct {
        bool wymus;
        int32_t rodzaj;
        // The range is closed at both ends: 2 and 8 pass through, while 1 and 9 give 0. Without
        // forcing, even a valid 5 gives 0, the same code the ordinary receipt sends as ty=0.
        uint8_t kod;
    } przypadki[] = {{false, 5, 0}, {true, 1, 0}, {true, 2, 2}, {true, 8, 8}, {true, 9, 0}};
    for (const auto& p : przypadki) {
        drukarka->SetWymusSpPlatnosci(p.wymus);
        drukarka->SetRodzajSpPlatnosci(p.rodzaj);
        EXPECT_EQ(drukarka->KodFormyPlatnosci(), p.kod) << p.rodzaj;
    }
}

TEST_F(NewPosnetTest, AnInvoiceSendsItsBuyerAndNoPayment)
{
    Dokument();
    FDok.FVnumer = "FV/7/2024";
    FDok.FVDaneNab1 = "Firma";
    FDok.FVDaneNab2 = "ul. Polna 1";
    FDok.FVDaneNab3 = "Lublin";
    FDok.FVTerminPlat = Data(2024, 3, 29);
    FDok.FVFormaPlat = "przelew";
    FDok.FVNazwaOdb = "Jan Nowak";
    FDok.FVNazwaWyst = "Ewa Lis";
    FDok.FDrukujRabat = true;
    auto drukarka = Sterownik();
    drukarka->WysylajFvDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    const QStringList rozkazy = Rozkazy();
    // The four commands are the opening, two lines and the end. The buyer's tax number travels in
    // the opening, so there is no trnipset, and without trpayment the end carries the total alone,
    // with no amount paid.
    ASSERT_EQ(rozkazy.size(), 4);
    // The due date is sent in the form of the current format settings, so the expected text is
    // made by the same function instead of being written out.
    const QString termin = DateToStr(Data(2024, 3, 29));
    // The log shows a line break as a backslash and an n, hence the doubled backslashes between
    // the buyer's lines.
    EXPECT_EQ(rozkazy[0], QStringLiteral("trfvinit nb=FV/7/2024 ni=5260001122 na=Firma\\nul. Polna 1\\nLublin pd=%1 "
                                         "pt=przelew sc=Jan Nowak ss=Ewa Lis")
                              .arg(termin));
    EXPECT_EQ(rozkazy[3], QStringLiteral("trend to=875"));
}

TEST_F(NewPosnetTest, AFailedConnectionIsShownAndTriedAgainByTheNextOperation)
{
    Dokument();
    // Fails the first creation of the handle and no other. The receipt ends with 2 and one
    // message, and the driver must stay uninitialised so that the daily report below connects
    // afresh.
    FBiblioteka.UstawWynik("POS_CreateDeviceHandle", 0, 1);
    auto drukarka = Sterownik();
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    EXPECT_FALSE(drukarka->DrukarkaZainicjowana);
    EXPECT_EQ(FShown, QStringList{Tekst("Brak połączenia z drukarką fiskalną:\rNie można utworzyć uchwytu urządzenia")});
    drukarka->DobowyRaportFiskalny();
    EXPECT_EQ(FBiblioteka.Wywolania("POS_CreateDeviceHandle").size(), 2);
    EXPECT_TRUE(drukarka->DrukarkaZainicjowana);
    EXPECT_EQ(Rozkazy(), QStringList{"dailyrep"});
}

TEST_F(NewPosnetTest, AClockThatCannotBeReadStopsTheReceiptBeforeAnythingIsSent)
{
    Dokument();
    FBiblioteka.UstawWynik("POS_GetRequestStatus:rtcget", 0x31);
    auto drukarka = Sterownik();
    // The stored clock is set to suit the document, so the test shows that an old value does not
    // stand in for a failed reading.
    DataCzasDrFisk = FDok.DataD;
    drukarka->WysylajDoDrukarkiFisk(FDok);
    // Nothing was opened on the printer, so the result stays 0 instead of the 2 of a cancelled
    // receipt, and no prncancel is sent.
    EXPECT_EQ(FDok.DokFiskalny, 0);
    EXPECT_TRUE(drukarka->BladTrans);
    EXPECT_EQ(FShown, QStringList{Tekst("Odczytanie czasu i daty drukarki fiskalnej nie jest możliwe:\rBład: "
                                        "00000031 - Błąd 31")});
    EXPECT_TRUE(Rozkazy().isEmpty());
}

TEST_F(NewPosnetTest, ReportsClockDrawerAndTheirMessages)
{
    auto drukarka = Sterownik();
    // An empty time is ignored before the driver even connects, which the empty log proves.
    drukarka->UstawCzasDrFisk(TDateTime());
    EXPECT_TRUE(FBiblioteka.Wywolania().isEmpty());
    drukarka->UstawCzasDrFisk(Data(2024, 3, 16, 9, 5));
    drukarka->RaportOkresowy(Data(2024, 3, 1), Data(2024, 3, 31));
    FBiblioteka.UstawWynik("POS_GetRequestStatus:opendrwr", 0x44);
    drukarka->OtwarcieSzuflady();
    // The report's dates go out without a time, while the clock setting has one, unpadded: 9:05 is
    // sent as 9:5.
    EXPECT_EQ(Rozkazy(), (QStringList{"rtcset da=2024-03-16,9:5", "periodicrepbydates fd=2024-03-01 td=2024-03-31 su=1",
                                      "opendrwr"}));
    EXPECT_EQ(FShown, QStringList{Tekst("Otwarcie szuflady nie jest możliwe:\rBład: 00000044 - Błąd 44")});
}

// A time the printer refused is not taken for its clock, also when the clock cannot be read back.
TEST_F(NewPosnetTest, ARefusedClockIsNotKept)
{
    auto drukarka = Sterownik();
    // Both setting and reading back are refused. The user gets one message, about the setting, and
    // DataCzasDrFisk keeps its earlier 8:00 instead of the refused 9:05.
    FBiblioteka.UstawWynik("POS_GetRequestStatus:rtcset", 0x31);
    FBiblioteka.UstawWynik("POS_GetRequestStatus:rtcget", 0x31);
    DataCzasDrFisk = Data(2024, 3, 1, 8, 0);
    drukarka->UstawCzasDrFisk(Data(2024, 3, 16, 9, 5));
    EXPECT_EQ(Rozkazy(), QStringList{"rtcset da=2024-03-16,9:5"});
    EXPECT_EQ(FShown, QStringList{Tekst("Ustawianie czasu drukarki fiskalnej nie jest możliwe:\rBład: 00000031 - Błąd 31")});
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
}

TEST_F(NewPosnetTest, TheStatusWindowShowsTheFiscalAndTotalsReplies)
{
    // Both replies need all their fields, so a neutral value goes in first and the tested ones
    // replace it. With "fs" left at "1", which reads as false, the window must show the training
    // mode.
    for (const char* klucz : {"fs", "cl", "rd", "vt", "va", "vb", "vc", "vd", "ve", "vf", "vg", "nu"})
        FBiblioteka.UstawOdpowiedz("sfsk", klucz, "1");
    FBiblioteka.UstawOdpowiedz("sfsk", "cl", "3");
    FBiblioteka.UstawOdpowiedz("sfsk", "rw", "2024-01-02");
    FBiblioteka.UstawOdpowiedz("sfsk", "nu", "ABC123");
    for (const char* klucz : {"no", "fa", "fb", "fc", "fd", "fe", "ff", "fg", "fn", "pa", "pb", "pc", "pd", "pe",
                              "pf", "pg", "pn", "ct", "cn", "cc", "va", "vb", "vc", "vd", "ve", "vf", "vg"})
        FBiblioteka.UstawOdpowiedz("stot", klucz, "0");
    FBiblioteka.UstawOdpowiedz("stot", "pn", "17");
    FBiblioteka.UstawOdpowiedz("stot", "va", "23,00");
    FBiblioteka.UstawOdpowiedz("stot", "pa", "100,50");
    // Twelve digits before the comma and four after it make 16, enough to reveal a loss of digits
    // if the amount were formatted through a less exact type.
    FBiblioteka.UstawOdpowiedz("stot", "pb", "123456789012,3456");
    TFormatSettingsGuard ustawienia;
    // The separator is global state shared with the formatting code, and the expected amounts
    // below are written with a comma.
    FormatSettings().DecimalSeparator = u',';
    auto drukarka = Sterownik();
    drukarka->StatusDrFisk();
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
    EXPECT_EQ(FOkno.Pokazano, 1);
    EXPECT_EQ(FOkno.Strona, TStronaStatusu::Posnet);
    EXPECT_EQ(FOkno.Teksty[TPoleStatusu::L_KodBleduWykonania], Tekst("Brak błędu"));
    EXPECT_EQ(FOkno.Teksty[TPoleStatusu::L_TrybPracy], QStringLiteral("Szkoleniowy"));
    EXPECT_EQ(FOkno.Teksty[TPoleStatusu::L_LiczbaZerowanRAM], QStringLiteral("3"));
    EXPECT_EQ(FOkno.Teksty[TPoleStatusu::L_LiczbaParagonow], QStringLiteral("17"));
    EXPECT_EQ(FOkno.Teksty[TPoleStatusu::L_NumerUnikatowy], QStringLiteral("ABC123"));
    EXPECT_EQ(FOkno.Teksty[TPoleStatusu::L_DataZapisu], QStringLiteral("-"));
    // The rates shown come from the totals reply: its "va" is 23,00 and its "vb" is 0, while the
    // fiscal reply has 1 in both. Trailing zeros are dropped, here and in the totals, where 100,50
    // is shown as 100,5.
    EXPECT_TRUE(FOkno.Teksty[TPoleStatusu::M_StawkiVAT].startsWith(QStringLiteral("A: 23\nB: 0\n")));
    EXPECT_TRUE(FOkno.Teksty[TPoleStatusu::M_Totalizer].startsWith(QStringLiteral("A: 100,5\nB: 123456789012,3456\nC: 0\n")))
        << "every digit of the amount, in the settings' form";
}

} // namespace
