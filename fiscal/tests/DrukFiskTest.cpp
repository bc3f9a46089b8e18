/*
 * Exercises the routines that printer drivers inherit from TdrukFisk, and the DrukFisk helpers,
 * with no printer attached. A test fills FDok through Pozycja, sets KonfFisk on FDrukarka, calls a
 * routine and reads the result from its return value, the document or the messages collected in
 * FShown. Questions to the user take their answers from PresetAnswers, which has to be filled
 * before the call. The date check gets its clock from Zegar by way of PobierzDateCzas and
 * DataCzasDrFisk.
 */
#include "fiscal/drivers/DrukFisk.h"
#include "fiscal/drivers/TworzDrukFisk.h"
#include "fiscal/tests/FiscalDrivers.h"
#include "fiscal/tests/FiscalTestSupport.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <QFile>
#include <QThread>
#include <cerrno>

namespace {

using fiscaltest::TFiscalTest;

// The base's own routines, with a printer clock the test sets.
class TDrukarkaTestowa : public TdrukFisk {
public:
    TDateTime Zegar;
    bool BezZegara = false;

    // The outcome goes into BladTrans and the time into DataCzasDrFisk. On a simulated failure
    // DataCzasDrFisk keeps its former value, so a caller has to look at BladTrans first.
    void PobierzDateCzas(bool, int32_t) override
    {
        BladTrans = BezZegara;
        if (!BladTrans)
            DataCzasDrFisk = Zegar;
    }
    void InicjujDrukarke() override {}
    void UstawCzasDrFisk(TDateTime) override {}
    void CzytajCzasDrFisk(bool) override {}
    void StatusDrFisk() override {}
    void DobowyRaportFiskalny() override {}
    void RaportOkresowy(TDateTime, TDateTime) override {}
    void OtwarcieSzuflady() override {}
    void WysylajDoDrukarkiFisk(TDokFisk&) override {}
    void WysylajFvDoDrukarkiFisk(TDokFisk&) override {}
};

// A driver whose status fills its window and may fail while filling it.
class TDrukarkaZOknem : public TDrukarkaTestowa {
public:
    bool BladWypelniania = false;

    // The text is set before the exception, so a failing fill leaves a window that is already
    // partly filled.
    void StatusDrFisk() override
    {
        PokazOknoStatusu(TStronaStatusu::Spark, [this](IfDrukFiskStatus& okno) {
            okno.UstawTekst(TPoleStatusu::L_NrKasjera, QStringLiteral("7"));
            if (BladWypelniania)
                throw Exception(QStringLiteral("Brak odpowiedzi"));
        });
    }
};

// A driver whose line needs the other handling.
class TDrukarkaObslugaNowa : public TDrukarkaTestowa {
public:
    void UtworzPort() override { FRS232 = std::make_unique<TRS232>(rsrsNew); }
};

// A driver that talks to its printer without the base's serial port.
class TDrukarkaBezPortu : public TDrukarkaTestowa {
public:
    // Makes no port; asking for one then has to end in an Exception, not in an empty reference.
    void UtworzPort() override {}
};

QByteArray Ansi(const QString& text)
{
    return Global::convertToAnsiString(text);
}

class DrukFiskTest : public TFiscalTest {
protected:
    std::unique_ptr<TDrukarkaTestowa> FDrukarka = TdrukFisk::Utworz<TDrukarkaTestowa>();
    TDokFisk FDok;

    Tpozycja& Pozycja(const QByteArray& index, const QByteArray& identyf, const QByteArray& nazwa)
    {
        Tpozycja& poz = FDok.pozycje.Add();
        poz.IndexMat = index;
        poz.IdentyfMat = identyf;
        poz.NazwaM = nazwa;
        return poz;
    }
};

TEST_F(DrukFiskTest, PrintedNameIsCutAtTheFirstLineBreakAndPadded)
{
    Pozycja("", "", "Mleko\r\nUHT;1L");
    FDrukarka->KonfFisk.ilZnNazwa = 10;
    // The name ends at the carriage return, so the rest is gone before the padding: five letters
    // and five spaces fill the width of 10. The cut is also written back to the position, without
    // the padding.
    EXPECT_EQ(FDrukarka->IndeksDrukarki(FDok), QByteArray("Mleko     "));
    EXPECT_EQ(FDok.pozycje.AktPoz().NazwaM, QByteArray("Mleko"));
}

TEST_F(DrukFiskTest, PrintedNameJoinsTheThreePartsInTheirWidths)
{
    Pozycja("12345", "X", "Ab");
    // The index is cut to "123", the identifier is padded to "X " and the name to "Ab  ", nine
    // bytes in all.
    FDrukarka->KonfFisk.ilZnIndeks = 3;
    FDrukarka->KonfFisk.ilZnIdentyf = 2;
    FDrukarka->KonfFisk.ilZnNazwa = 4;
    EXPECT_EQ(FDrukarka->IndeksDrukarki(FDok), QByteArray("123X Ab  "));
}

TEST_F(DrukFiskTest, PolishLettersOfThePrintedNameFollowTheConfiguredMode)
{
    Pozycja("", "", Ansi(QStringLiteral("Żółć")));
    FDrukarka->KonfFisk.ilZnNazwa = 4;
    // Modes 0 and 4 leave the bytes alone, 3 drops the diacritics, 1 and 2 use other codes. The
    // loop converts the same position five times, so the conversion must not write its result back
    // to NazwaM as the line-break cut does.
    const struct {
        uint8_t mode;
        QByteArray bytes;
    } cases[] = {{0, Ansi(QStringLiteral("Żółć"))},
                 {1, QByteArray("\xA1\xA2\x92\x8D")},
                 {2, QByteArray("\xBD\xA2\x88\x86")},
                 {3, QByteArray("Zolc")},
                 {4, Ansi(QStringLiteral("Żółć"))}};
    for (const auto& c : cases) {
        FDrukarka->KonfFisk.PolskieZnaki = c.mode;
        EXPECT_EQ(FDrukarka->IndeksDrukarki(FDok), c.bytes) << int(c.mode);
    }
    // The mode for parameters is separate from PolskieZnaki, which the loop left at 4: ł becomes
    // 0x88, the code that mode 2 gave it in the name.
    FDrukarka->SetStronaKodowaDlaParametrow(2);
    EXPECT_EQ(FDrukarka->ZamienStandardLiterDlaParametrow(Ansi(QStringLiteral("ł"))), QByteArray("\x88"));
}

TEST_F(DrukFiskTest, NumberTextsKeepTheirSeparatorsInAnyLocale)
{
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        TFormatSettingsGuard guard;
        FormatSettings().DecimalSeparator = separator;
        EXPECT_EQ(TdrukFisk::CurrencyToString(Currency::FromDecimalText("12.5"), '.', 2), QByteArray("12.50"));
        EXPECT_EQ(TdrukFisk::CurrencyToString(Currency::FromDecimalText("12.5"), ',', 2), QByteArray("12,50"));
        EXPECT_EQ(TdrukFisk::CurrencyToString(Currency::FromDecimalText("12.5"), '.', -1),
                  TdrukFisk::CurrencyToString(Currency::FromDecimalText("12.5"), '.', 0));
        EXPECT_EQ(TdrukFisk::CurrencyToString(Currency(3), '.', 6), QByteArray("3.000000"));
        EXPECT_EQ(TdrukFisk::CurrencyToString(Currency::FromDecimalText("-12.5"), ',', 2), QByteArray("-12,50"));
        EXPECT_DOUBLE_EQ(static_cast<double>(TdrukFisk::StringToFloat("1,5")), 1.5);
        EXPECT_DOUBLE_EQ(static_cast<double>(TdrukFisk::StringToFloat("1.5")), 1.5);
        EXPECT_THROW(TdrukFisk::StringToFloat("1x5"), EConvertError);
        // The process's separator is left as it was.
        EXPECT_EQ(FormatSettings().DecimalSeparator, separator);
    }
}

TEST_F(DrukFiskTest, AmountTextsRoundAHalfAwayFromZero)
{
    // 12.345 and 12.355 together tell this rounding from rounding to the even digit, which would
    // give 12.34 for the first and 12.36 for the second. -0.004 rounds to zero and loses its minus
    // sign.
    const struct {
        const char* kwota;
        int32_t miejsca;
        QByteArray tekst;
    } cases[] = {{"12.345", 2, "12.35"},   {"-12.345", 2, "-12.35"}, {"12.355", 2, "12.36"},
                 {"-12.355", 2, "-12.36"}, {"12.3449", 2, "12.34"},  {"-12.3449", 2, "-12.34"},
                 {"2.5", 0, "3"},          {"-2.5", 0, "-3"},        {"0.5", -1, "1"},
                 {"-0.004", 2, "0.00"},    {"0.0005", 3, "0.001"},   {"-0.0005", 3, "-0.001"},
                 {"7.1234", 4, "7.1234"}};
    for (const auto& c : cases)
        EXPECT_EQ(TdrukFisk::CurrencyToString(Currency::FromDecimalText(c.kwota), '.', c.miejsca), c.tekst)
            << c.kwota << " " << c.miejsca;
}

TEST_F(DrukFiskTest, TwoDigitYearsBelowFiftyAreThisCentury)
{
    EXPECT_EQ(DrukFisk::KodujDate(49, 1, 1).ToQDate(), QDate(2049, 1, 1));
    EXPECT_EQ(DrukFisk::KodujDate(50, 1, 1).ToQDate(), QDate(1950, 1, 1));
    EXPECT_EQ(DrukFisk::KodujCzas(10, 20, 30, 0).ToQTime(), QTime(10, 20, 30));
}

TEST_F(DrukFiskTest, ADateOrTimeThatDoesNotExistIsShownAndEndsSilently)
{
    // The message comes before EAbort, so a caller that catches EAbort has nothing more to show.
    // The year appears widened, 2026 for 26. The time message further down joins the list as its
    // second entry.
    EXPECT_THROW(DrukFisk::KodujDate(26, 2, 30), EAbort);
    ASSERT_EQ(FShown.size(), 1);
    EXPECT_EQ(FShown[0], QStringLiteral("Błąd przetwarzania daty.\r\rRok : 2026\rMiesiąc : 2\rDzień : 30"));
    EXPECT_THROW(DrukFisk::KodujCzas(25, 0, 0, 0), EAbort);
    EXPECT_EQ(FShown[1], QStringLiteral("Błąd przetwarzania czasu.\r\rGodzina : 25\rMinuta : 0\rSekunda : 0\rMSekunda : 0"));
}

TEST_F(DrukFiskTest, DateCheckAsksOnlyThoseAllowedToPrintWithAnotherDate)
{
    FDrukarka->Zegar = TDateTime::EncodeDate(2026, 12, 13) + TDateTime::EncodeTime(8, 0, 0, 0);
    FDok.DataD = TDateTime::EncodeDate(2026, 12, 13) + TDateTime::EncodeTime(23, 59, 0, 0);
    EXPECT_TRUE(FDrukarka->RowneDatyDrFiskiNAGL(FDok, true));
    EXPECT_TRUE(FShown.isEmpty());

    // With neither permission set, a day's difference is refused outright. The second argument
    // decides on talking: with false the answer is the same, but no message is added.
    FDok.DataD = TDateTime::EncodeDate(2026, 12, 12);
    EXPECT_FALSE(FDrukarka->RowneDatyDrFiskiNAGL(FDok, true));
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Data dokumentu jest różna od daty w drukarce. Wydruk dokumentu nie "
                                                 "jest możliwy.")});
    EXPECT_FALSE(FDrukarka->RowneDatyDrFiskiNAGL(FDok, false));
    EXPECT_EQ(FShown.size(), 1);

    // Each round sets one permission and clears the other, so either alone is enough to be asked.
    // The emptied PresetAnswers proves that the question took its answer; with false as the second
    // argument the date passes without a question.
    for (const bool wlamywacz : {true, false}) {
        FDrukarka->KonfFisk.AktUserWlamywacz = wlamywacz;
        FDrukarka->KonfFisk.KonfOxuPozwolNaDrukZInnaData = !wlamywacz;
        PresetAnswers = {TKomButtonType::kTak};
        EXPECT_TRUE(FDrukarka->RowneDatyDrFiskiNAGL(FDok, true));
        PresetAnswers = {TKomButtonType::kNie};
        EXPECT_FALSE(FDrukarka->RowneDatyDrFiskiNAGL(FDok, true));
        EXPECT_TRUE(PresetAnswers.isEmpty());
        EXPECT_TRUE(FDrukarka->RowneDatyDrFiskiNAGL(FDok, false));
    }
    EXPECT_EQ(FShown.size(), 1);

    // A clock that cannot be read refuses the document, although the last round left another date
    // permitted.
    FDrukarka->BezZegara = true;
    EXPECT_FALSE(FDrukarka->RowneDatyDrFiskiNAGL(FDok, false));
}

TEST_F(DrukFiskTest, ClockIsShownUnlessTheTransmissionFailed)
{
    DataCzasDrFisk = TDateTime::EncodeDate(2026, 12, 13) + TDateTime::EncodeTime(10, 20, 0, 0);
    FDrukarka->WyswDataiCzasDrFisk();
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Data i czas drukarki fiskalnej.\r\rData: 2026-12-13\rCzas: 10:20")});
    FDrukarka->BladTrans = true;
    FDrukarka->WyswDataiCzasDrFisk();
    EXPECT_EQ(FShown.size(), 1);
}

TEST_F(DrukFiskTest, TheStatusWindowIsShownOnTheDriversPageAndReleasedAlsoWhenFillingFails)
{
    fiscaltest::TZapisOknaStatusu::TZapis zapis;
    // The windows write into zapis, which outlives them, so showing and releasing can be counted
    // after a window is gone. The factory holds a reference to this local record and is therefore
    // taken out before the test returns.
    UtworzOknoStatusuDrukFisk = [&zapis] { return std::make_unique<fiscaltest::TZapisOknaStatusu>(zapis); };
    auto drukarka = TdrukFisk::Utworz<TDrukarkaZOknem>();
    drukarka->StatusDrFisk();
    EXPECT_EQ(zapis.Teksty.value(TPoleStatusu::L_NrKasjera), QStringLiteral("7"));
    EXPECT_EQ(zapis.Strona, TStronaStatusu::Spark);
    EXPECT_EQ(zapis.Pokazano, 1);
    EXPECT_EQ(zapis.Zwolniono, 1);
    drukarka->BladWypelniania = true;
    EXPECT_THROW(drukarka->StatusDrFisk(), Exception);
    EXPECT_EQ(zapis.Pokazano, 1) << "a window that could not be filled is not shown";
    EXPECT_EQ(zapis.Zwolniono, 2);
    UtworzOknoStatusuDrukFisk = nullptr;
}

TEST_F(DrukFiskTest, PositionsAreReachedThroughTheCurrentIndex)
{
    Pozycja("A", "", "");
    Pozycja("B", "", "");
    // NraktPoz counts from 0: with two positions, 1 is the second one, while 2 is past the end and
    // throws.
    FDok.pozycje.NraktPoz = 1;
    EXPECT_EQ(FDok.pozycje.AktPoz().IndexMat, QByteArray("B"));
    FDok.pozycje.NraktPoz = 2;
    EXPECT_THROW(FDok.pozycje.AktPoz(), EListError);
    EXPECT_EQ(FDok.DokFiskalny, 0);
}

TEST_F(DrukFiskTest, EachDriverMakesItsOwnPort)
{
    EXPECT_EQ(FDrukarka->Port().RodzajObslugi(), rsrsNormal);
    EXPECT_FALSE(FDrukarka->Port().Is_Open);
    EXPECT_EQ(TdrukFisk::Utworz<TDrukarkaObslugaNowa>()->Port().RodzajObslugi(), rsrsNew);
    EXPECT_THROW(TdrukFisk::Utworz<TDrukarkaBezPortu>()->Port(), Exception);
    EXPECT_EQ(UtworzDrukFisk(drfSpark)->Port().RodzajObslugi(), rsrsNormal);
}

TEST_F(DrukFiskTest, DriversAreMadeForTheKindsThatHaveThem)
{
    // No printer gives a null driver, while a kind that cannot be set up throws: a caller has both
    // to deal with.
    EXPECT_EQ(UtworzDrukFisk(drfNone), nullptr);
    EXPECT_EQ(UtworzDrukFisk(drfSpark)->Typ(), drfSpark);
    EXPECT_EQ(UtworzDrukFisk(drfSpark108)->Typ(), drfSpark108);
    EXPECT_EQ(UtworzDrukFisk(drfElzab)->Typ(), drfElzab);
    EXPECT_THROW(UtworzDrukFisk(drfGiga), Exception) << "the maker's library is not beside the tests";
    EXPECT_THROW(UtworzDrukFisk(drfProgZew), Exception) << "no program kind is configured for it";
}

TEST_F(DrukFiskTest, ProgramsAreRunAndAwaited)
{
    QList<int> czekania;
    const auto czekaj = [&czekania](int ms) {
        czekania << ms;
        QThread::msleep(static_cast<unsigned long>(ms));
    };
    EXPECT_FALSE(DrukFisk::UruchomIPoczekaj(FConfig.File("brak"), 0, QString(), czekaj));
    EXPECT_TRUE(czekania.isEmpty());
    const QString znacznik = FConfig.File("znacznik");
    // The marker is written after 0.7 s, so it exists on return only if the program was awaited to
    // its end. The first wait of 500 ms is too short for that, which forces at least one more of
    // 200 ms.
    EXPECT_TRUE(DrukFisk::UruchomIPoczekaj(QStringLiteral("/bin/sh"), 0,
                                           QStringLiteral("-c \"sleep 0.7; touch '%1'\"").arg(znacznik), czekaj));
    EXPECT_TRUE(QFileInfo::exists(znacznik));
    ASSERT_GE(czekania.size(), 2);
    EXPECT_EQ(czekania.first(), 500);
    EXPECT_EQ(czekania.count(200), czekania.size() - 1);
    EXPECT_TRUE(FShown.isEmpty());
}

TEST_F(DrukFiskTest, AProgramThatCannotStartShowsTheSystemErrorNumber)
{
    // The file exists but has no right to execute, so the start itself fails with EACCES. Unlike
    // the missing file above, this shows a message.
    const QString program = FConfig.File("bez-prawa-uruchomienia");
    QFile plik(program);
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write("#!/bin/sh\n");
    plik.close();
    int czekania = 0;
    EXPECT_FALSE(DrukFisk::UruchomIPoczekaj(program, 0, QString(), [&czekania](int) { ++czekania; }));
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Blad uruchamiania, kod: %1").arg(EACCES)});
    EXPECT_EQ(czekania, 0);
}

} // namespace
