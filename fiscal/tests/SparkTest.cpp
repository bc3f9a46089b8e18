/*
 * Tests the Spark printer driver, first the frames it builds and then whole operations against a
 * simulated printer on a serial line. A printing test fills FDok with Dokument, makes a driver
 * with Sterownik and runs one operation; the simulator records the frames as Komendy and can be
 * told to refuse, garble or keep silent. The outcome is read from FDok.DokFiskalny, BladTrans, the
 * shown texts and the recorded waits. FDok, FShown, FCzekania and the global DataCzasDrFisk last
 * from one round of a loop to the next, so a round clears the ones its checks rely on.
 */
#include "fiscal/drivers/Spark.h"
#include "fiscal/tests/FiscalDrivers.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "testing/fiscal/SymulatorSpark.h"

namespace {

using fiscaltest::TDriverTest;
using vhtest::TSymulatorSpark;

// The document holds names as ANSI bytes, so texts with Polish letters have to be converted before
// they go into an item or the letter conversion.
QByteArray Ansi(const QString& text)
{
    return Global::convertToAnsiString(text);
}

// Builds the line the printer should get. The digits come ready made, because the width of the
// quantity differs between firmwares; the name is padded with spaces or cut to 28 bytes.
QByteArray Linia(char stawka, const QByteArray& cena, const QByteArray& ilosc, const QByteArray& nazwa)
{
    return stawka + cena + ilosc + "01" + nazwa.leftJustified(28, ' ', true);
}

class SparkTest : public TDriverTest {
protected:
    TDokFisk FDok;

    // Items are added to whatever FDok.pozycje already holds, so a test that calls this in a loop
    // has to empty the list after each round.
    void Dokument(const QDate& data)
    {
        FDok.DataD = TDateTime::FromQDate(data);
        FDok.CiagDok = "PAR/123/2026/ABCDEFGH";
        for (const auto& [stawka, cena, ilosc, nazwa] :
             {std::tuple{'b', "1.99", "2.5", QStringLiteral("Mleko")}, std::tuple{'A', "10", "1", QStringLiteral("Żółć")}}) {
            Tpozycja& poz = FDok.pozycje.Add();
            poz.ZnakStawki = stawka;
            poz.CenaBrutto = Currency::FromDecimalText(QString::fromLatin1(cena));
            poz.ilosc = Currency::FromDecimalText(QString::fromLatin1(ilosc));
            poz.NazwaM = Ansi(nazwa);
        }
    }

    template <typename Drukarka>
    std::unique_ptr<Drukarka> Sterownik(const TSymulatorSpark& symulator)
    {
        auto drukarka = TdrukFisk::Utworz<Drukarka>();
        Przygotuj(*drukarka, symulator.Urzadzenie());
        drukarka->KonfFisk.ilZnNazwa = 30;
        return drukarka;
    }
};

TEST_F(SparkTest, FramesEndWithTheXorOfTheirBytes)
{
    // The opening 0x02 stays out of the sum: 0x37 xor 0x03 is 0x34, while with 0x02 it would be
    // 0x36. The literal is split because the digit 7 would otherwise be read as part of the hex
    // escape.
    EXPECT_EQ(TdfSpark::Ramka("7"), QByteArray("\x02" "7\x03\x34"));
    EXPECT_EQ(TdfSpark::SumaKontrolna(QByteArray("\x02" "7\x03")), 0x34);
    EXPECT_EQ(TdfSpark::PolskieLiteryDrukarki(Ansi(QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż x"))),
              QByteArray("\xA1\xA3\xA6\xAA\xAC\xAD\xB1\xB6\xB7\xC1\xC3\xC6\xCA\xCC\xCD\xD1\xD6\xD7 x"));
    EXPECT_THROW(TdfSpark::PolskieLiteryDrukarki(QByteArray(256, 'a')), ERangeError);
}

TEST_F(SparkTest, LineFramesFollowTheFirmware)
{
    Dokument(QDate(2026, 12, 13));
    const auto spark105 = TdrukFisk::Utworz<TdfSpark105>();
    const auto spark108 = TdrukFisk::Utworz<TdfSpark108>();
    EXPECT_EQ(spark105->Typ(), drfSpark);
    EXPECT_EQ(TdrukFisk::Utworz<TdfSpark>()->Typ(), drfSpark);
    EXPECT_EQ(spark108->Typ(), drfSpark108);
    for (TdfSpark* spark : {static_cast<TdfSpark*>(spark105.get()), static_cast<TdfSpark*>(spark108.get())})
        spark->KonfFisk.ilZnNazwa = 30;
    FDok.pozycje.NraktPoz = 0;
    // 1.99 goes out as 199 hundredths in eight digits. The quantity 2.5 is 2500 thousandths in
    // eight digits here and 250 hundredths in five digits for the 108.
    EXPECT_EQ(spark105->RamkaPozycji(FDok), TdfSpark::Ramka(Linia(0x22, "00000199", "00002500", "Mleko")));
    EXPECT_EQ(spark108->RamkaPozycji(FDok), TdfSpark::Ramka(Linia(0x22, "00000199", "00250", "Mleko")));
    FDok.pozycje.NraktPoz = 1;
    // Price 10 and quantity 1 give the same digits: 1000 hundredths and 1000 thousandths.
    EXPECT_EQ(spark105->RamkaPozycji(FDok), TdfSpark::Ramka(Linia(0x21, "00001000", "00001000", "\xB7\xCD\xCA\xC3")));
    FDok.pozycje.AktPoz().ZnakStawki = '1';
    EXPECT_EQ(spark105->RamkaPozycji(FDok).at(1), 0x20);
}

TEST_F(SparkTest, AReceiptGoesOutFrameByFrame)
{
    for (const bool wersja108 : {false, true}) {
        TSymulatorSpark symulator(wersja108);
        Dokument(QDate(2026, 12, 13));
        std::unique_ptr<TdfSpark> spark;
        if (wersja108)
            spark = Sterownik<TdfSpark108>(symulator);
        else
            spark = Sterownik<TdfSpark105>(symulator);
        spark->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, 1);
        const QList<QByteArray> komendy = symulator.Komendy();
        ASSERT_EQ(komendy.size(), 6);
        EXPECT_EQ(komendy[0], "S1");
        EXPECT_EQ(komendy[1], "S1");
        // The document number is cut to 16 characters: the 21 of PAR/123/2026/ABCDEFGH end at ABC.
        EXPECT_EQ(komendy[2], "PC0100001PAR/123/2026/ABC");
        EXPECT_EQ(komendy[3], Linia(0x22, "00000199", wersja108 ? "00250" : "00002500", "Mleko"));
        EXPECT_EQ(komendy[5], "18");
        EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), symulator.Zegar);
        EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
        EXPECT_EQ(FCzekania, (QList<int>{50, 50, 50, 50, 50}));
        FCzekania.clear();
        FDok.pozycje = TlistaPozycji();
    }
}

TEST_F(SparkTest, ARefusedLineCancelsTheReceipt)
{
    TSymulatorSpark symulator;
    // 0x22 opens the line for rate b, so the printer takes the header and refuses the first item.
    symulator.NakDla = {QByteArray(1, 0x22)};
    Dokument(QDate(2026, 12, 13));
    auto spark = Sterownik<TdfSpark>(symulator);
    spark->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    const QList<QByteArray> komendy = symulator.Komendy();
    ASSERT_EQ(komendy.size(), 5);
    EXPECT_EQ(komendy[3].at(0), 0x22);
    EXPECT_EQ(komendy[4], "7");
    EXPECT_EQ(symulator.IleEnq(), 1);
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Dokument nie jest przyjęty jako fiskalny.")});
    EXPECT_TRUE(spark->BladTrans);
}

// The end printed with its acknowledgement garbled is not reported as not printed: the printer refuses the cancel
// of a receipt it has closed. An end it refused (its NAK garbled) is cancelled.
TEST_F(SparkTest, AGarbledAcknowledgementOfTheEndIsCheckedByTheCancel)
{
    // wydrukowany tells whether the printer closed the receipt before its answer was garbled. If
    // so, the result is DokFiskalnyNieznany rather than 2, which goes with a document not
    // accepted.
    const struct {
        bool wydrukowany;
        int32_t wynik;
        QString komunikat;
    } przypadki[] = {
        {true, DrukFisk::DokFiskalnyNieznany, QStringLiteral("Drukarka fiskalna nie potwierdziła zakończenia paragonu")},
        {false, 2, QStringLiteral("Dokument nie jest przyjęty jako fiskalny.")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wydrukowany);
        TSymulatorSpark symulator;
        symulator.ZnieksztalconeDla = {"18"};
        if (!p.wydrukowany)
            symulator.NakDla = {"18"};
        Dokument(QDate(2026, 12, 13));
        auto spark = Sterownik<TdfSpark>(symulator);
        spark->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, p.wynik);
        EXPECT_EQ(symulator.IleParagonow(), p.wydrukowany ? 1 : 0);
        // The five commands skipped are the two S1, the header and two lines. Both cases send the
        // same 18 and 7, so only the printer's answer to the cancel tells them apart.
        EXPECT_EQ(symulator.Komendy().mid(5), (QList<QByteArray>{"18", "7"}));
        ASSERT_EQ(FShown.size(), 1);
        EXPECT_TRUE(FShown[0].startsWith(p.komunikat)) << FShown[0].toStdString();

        // The next receipt goes out as usual.
        symulator.ZnieksztalconeDla.clear();
        symulator.NakDla.clear();
        FShown.clear();
        TDokFisk nastepny;
        // Takes the date of the first document, because a receipt of another day would not be
        // printed.
        nastepny.DataD = FDok.DataD;
        nastepny.pozycje.Add().NazwaM = "Chleb";
        spark->WysylajDoDrukarkiFisk(nastepny);
        EXPECT_EQ(nastepny.DokFiskalny, 1);
        EXPECT_EQ(symulator.IleParagonow(), p.wydrukowany ? 2 : 1);
        FDok.pozycje = TlistaPozycji();
        FShown.clear();
    }
}

// A line the frame cannot carry whole is refused before anything goes to the printer.
TEST_F(SparkTest, ALineBeyondItsFieldsIsRefusedBeforeAnythingIsSent)
{
    // The limits follow from the field widths. A price of 1000000.00 is 100000000 hundredths, nine
    // digits for eight places; a quantity of 100000 is 100000000 thousandths, also nine. The 108
    // has five places for hundredths, so 999.99 fits and 1000, that is 100000, does not. A 0x03 in
    // a name would end the frame early.
    const struct {
        bool wersja108;
        const char* cena;
        const char* ilosc;
        QByteArray nazwa;
        QString powod;
    } przypadki[] = {
        {false, "1000000", "1", "Mleko", QStringLiteral("Pozycja 2: cena 1000000,00")},
        {false, "-0.01", "1", "Mleko", QStringLiteral("Pozycja 2: cena -0,01")},
        {false, "1", "-1", "Mleko", QStringLiteral("Pozycja 2: ilość -1,000")},
        {false, "1", "100000", "Mleko", QStringLiteral("Pozycja 2: ilość 100000,000")},
        {true, "1", "1000", "Mleko", QStringLiteral("Pozycja 2: ilość 1000,000")},
        {false, "1", "1", QByteArray("Mle\x03ko"), QStringLiteral("Pozycja 2: nazwa zawiera znak sterujący")},
        {false, "1", "1", QByteArray("Mle\rko"), QStringLiteral("Pozycja 2: nazwa zawiera znak sterujący")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.powod.toStdString());
        TSymulatorSpark symulator(p.wersja108);
        Dokument(QDate(2026, 12, 13));
        // Index 1 is the second item, which the messages count from one as Pozycja 2. The first
        // item stays valid, so an empty Komendy shows that the whole document is checked before
        // sending starts.
        Tpozycja& poz = FDok.pozycje.Items(1);
        poz.CenaBrutto = Currency::FromDecimalText(QString::fromLatin1(p.cena));
        poz.ilosc = Currency::FromDecimalText(QString::fromLatin1(p.ilosc));
        poz.NazwaM = p.nazwa;
        std::unique_ptr<TdfSpark> spark;
        if (p.wersja108)
            spark = Sterownik<TdfSpark108>(symulator);
        else
            spark = Sterownik<TdfSpark105>(symulator);
        spark->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, 2);
        EXPECT_TRUE(symulator.Komendy().isEmpty());
        ASSERT_EQ(FShown.size(), 1);
        EXPECT_TRUE(FShown[0].startsWith(QStringLiteral("Paragon nie został wysłany do drukarki fiskalnej.\r") + p.powod))
            << FShown[0].toStdString();
        FShown.clear();
        FDok.pozycje = TlistaPozycji();
    }
    // The largest values that fit go out.
    TSymulatorSpark symulator;
    Dokument(QDate(2026, 12, 13));
    FDok.pozycje.Items(1).CenaBrutto = Currency::FromDecimalText(QStringLiteral("999999.99"));
    FDok.pozycje.Items(1).ilosc = Currency::FromDecimalText(QStringLiteral("99999.999"));
    auto spark = Sterownik<TdfSpark>(symulator);
    spark->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 1);
    // Skips the rate byte: eight nines of price, 999999.99, then eight nines of quantity,
    // 99999.999.
    EXPECT_EQ(symulator.Komendy()[4].mid(1, 16), QByteArray("9999999999999999"));
}

// A document number with a control character would end the header frame: nothing is sent.
TEST_F(SparkTest, ADocumentNumberWithAControlCharacterIsRefusedBeforeAnythingIsSent)
{
    TSymulatorSpark symulator;
    Dokument(QDate(2026, 12, 13));
    FDok.CiagDok = "PAR/\x03/1";
    auto spark = Sterownik<TdfSpark>(symulator);
    spark->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 2);
    EXPECT_TRUE(symulator.Komendy().isEmpty());
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Paragon nie został wysłany do drukarki fiskalnej.\rNumer dokumentu "
                                                 "zawiera znak sterujący, którego drukarka Spark nie przyjmie.")});
}

TEST_F(SparkTest, ADocumentOfAnotherDayIsNotPrinted)
{
    TSymulatorSpark symulator;
    Dokument(QDate(2026, 12, 12));
    auto spark = Sterownik<TdfSpark>(symulator);
    spark->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 0);
    // The two S1 went out before the document was turned down. The result 0 differs from both 1, a
    // printed receipt, and 2, one not accepted.
    EXPECT_EQ(symulator.Komendy().size(), 2);
    EXPECT_EQ(FShown.size(), 1);
}

TEST_F(SparkTest, ASilentOrBrokenPrinterIsNotConnected)
{
    for (const bool milczy : {true, false}) {
        TSymulatorSpark symulator;
        // One fault per round: no answer at all, or an answer that arrives broken. Both have to
        // end the same way, with the port closed again.
        symulator.Milczy = milczy;
        symulator.ZepsutaOdpowiedz = !milczy;
        Dokument(QDate(2026, 12, 13));
        auto spark = Sterownik<TdfSpark>(symulator);
        spark->WysylajDoDrukarkiFisk(FDok);
        EXPECT_EQ(FDok.DokFiskalny, 2);
        EXPECT_FALSE(spark->DrukarkaZainicjowana);
        EXPECT_FALSE(spark->Port().Is_Open);
        EXPECT_EQ(FShown, QStringList{QStringLiteral("Brak połączenia z drukarką fiskalną.")});
        FShown.clear();
        FDok.pozycje = TlistaPozycji();
    }
}

TEST_F(SparkTest, ClockIsReadAtTheFirmwaresPlace)
{
    for (const bool wersja108 : {false, true}) {
        TSymulatorSpark symulator(wersja108);
        // Day, month, hour, minute and second all differ, so a field read from the wrong place
        // shows up.
        symulator.Zegar = QDateTime(QDate(2049, 1, 2), QTime(23, 58, 7));
        std::unique_ptr<TdfSpark> spark;
        if (wersja108)
            spark = Sterownik<TdfSpark108>(symulator);
        else
            spark = Sterownik<TdfSpark>(symulator);
        // Cleared so that the time of the previous round or test cannot pass for the one read
        // here.
        DataCzasDrFisk = TDateTime();
        spark->CzytajCzasDrFisk(false);
        EXPECT_TRUE(spark->DrukarkaZainicjowana);
        EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), symulator.Zegar);
        EXPECT_EQ(FCzekania, QList<int>{500});
        EXPECT_EQ(spark->Port().ReadTO, 5000);
        FCzekania.clear();
    }
    EXPECT_TRUE(FShown.isEmpty());
}

TEST_F(SparkTest, SettingTheClockSendsTheAskedDateAndTime)
{
    TSymulatorSpark symulator;
    auto spark = Sterownik<TdfSpark>(symulator);
    spark->InicjujDrukarke();
    ASSERT_TRUE(spark->DrukarkaZainicjowana);
    spark->UstawCzasDrFisk(TDateTime::FromQDateTime(QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5))));
    // The date travels as ddmmyy and the time as hhmmss. Before them the driver sends 6 and zz,
    // the commands of WylogujKasjera and ZamknjiDrukarke, and after them o0100001 and 500001,
    // which open the printer and log the cashier in again.
    EXPECT_EQ(symulator.Komendy(), (QList<QByteArray>{"S1", "6", "zz", "S1", "PG020127", "PF030405", "o0100001", "500001"}));
    EXPECT_EQ(FCzekania, (QList<int>{500, 500, 1000, 1500}));
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5)));
    // An empty time sends nothing: the count stays at the eight commands above.
    spark->UstawCzasDrFisk(TDateTime());
    EXPECT_EQ(symulator.Komendy().size(), 8);
}

// A time the printer refused is not taken for its clock.
TEST_F(SparkTest, ARefusedClockIsNotKept)
{
    // Refusing either half is enough. PG and PF are just the beginnings of the date and time
    // commands, so NakDla works on a prefix.
    for (const char* odmowa : {"PG", "PF"}) {
        SCOPED_TRACE(odmowa);
        TSymulatorSpark symulator;
        symulator.NakDla = {odmowa};
        auto spark = Sterownik<TdfSpark>(symulator);
        DataCzasDrFisk = TDateTime();
        spark->UstawCzasDrFisk(TDateTime::FromQDateTime(QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5))));
        EXPECT_TRUE(spark->BladTrans);
        EXPECT_NE(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5)));
    }
}

TEST_F(SparkTest, ReportsDrawerAndCashierCommands)
{
    TSymulatorSpark symulator;
    auto spark = Sterownik<TdfSpark>(symulator);
    spark->DobowyRaportFiskalny();
    spark->RaportOkresowy(TDateTime::EncodeDate(2026, 12, 1), TDateTime::EncodeDate(2026, 12, 31));
    spark->OtwarcieSzuflady();
    spark->ZalogujKasjera();
    spark->WylogujKasjera();
    spark->OtworzDrukarke();
    spark->ZamknjiDrukarke();
    // Each report is preceded by its own S1, and the period is sent as two ddmmyy dates, 011226
    // and 311226. The five calls after the reports give one short command each, in call order.
    EXPECT_EQ(symulator.Komendy(), (QList<QByteArray>{"S1", "I\xE0Z", "S1", "I\xEEZ011226311226", "0", "500001", "6",
                                                      "o0100001", "zz"}));
    EXPECT_FALSE(spark->BladTrans);
    EXPECT_TRUE(FShown.isEmpty());
}

TEST_F(SparkTest, StatusFillsTheSparkPage)
{
    TSymulatorSpark symulator;
    // The order of the fields decides which label each one fills; the sales are in hundredths, so
    // 12345 is shown as 123,45.
    symulator.PolaStatusu = {"3", "12345", "17", "15", "5250000000", "ABC12345678"};
    auto spark = Sterownik<TdfSpark>(symulator);
    spark->StatusDrFisk();
    EXPECT_EQ(FOkno.Pokazano, 1);
    EXPECT_EQ(FOkno.Zwolniono, 1);
    EXPECT_EQ(FOkno.Strona, TStronaStatusu::Spark);
    EXPECT_EQ(FOkno.DrukFisk, spark.get());
    EXPECT_EQ(FOkno.Teksty.value(TPoleStatusu::L_NrKasjera), "3");
    EXPECT_EQ(FOkno.Teksty.value(TPoleStatusu::L_Sprzedaz), "123,45");
    EXPECT_EQ(FOkno.Teksty.value(TPoleStatusu::L_NrPar), "17");
    EXPECT_EQ(FOkno.Teksty.value(TPoleStatusu::L_NrFisk), "15");
    EXPECT_EQ(FOkno.Teksty.value(TPoleStatusu::L_TAXKod), "5250000000");
    EXPECT_EQ(FOkno.Teksty.value(TPoleStatusu::L_NrUnikatowySPARK), "ABC12345678");
}

TEST_F(SparkTest, StatusWithSalesThatAreNoNumberShowsNoWindow)
{
    TSymulatorSpark symulator;
    // The sales field is the second and abc does not convert, so the exception leaves before the
    // window is shown; the window still has to be released.
    symulator.PolaStatusu = {"3", "abc"};
    auto spark = Sterownik<TdfSpark>(symulator);
    EXPECT_THROW(spark->StatusDrFisk(), EConvertError);
    EXPECT_EQ(FOkno.Pokazano, 0);
    EXPECT_EQ(FOkno.Zwolniono, 1);
}

TEST_F(SparkTest, AStatusThatCannotBeAskedForShowsNoEarlierReply)
{
    // The printer's line names no device: nothing can be sent.
    auto spark = TdrukFisk::Utworz<TdfSpark>();
    Przygotuj(*spark, FConfig.File("brak-urzadzenia"));
    // A complete earlier reply with valid sales. Had the driver read it, the status would have
    // been filled in without an exception, so the buffer has to be emptied when the request cannot
    // be sent.
    spark->BufDrFisk = QByteArray("\x02S1") + "3\n12345\n17\n15\n5250000000\nABC12345678\n\x03";
    EXPECT_THROW(spark->StatusDrFisk(), EConvertError);
    EXPECT_TRUE(spark->BladTrans);
    EXPECT_TRUE(spark->BufDrFisk.isEmpty());
    EXPECT_EQ(FOkno.Pokazano, 0);
    EXPECT_TRUE(FOkno.Teksty.isEmpty());
    EXPECT_TRUE(FShown.contains(QStringLiteral("Brak połączenia z drukarką fiskalną.")));
}

} // namespace
