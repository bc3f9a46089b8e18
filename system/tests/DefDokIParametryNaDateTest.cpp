#include "database/vhTransaction.h"
#include "platform/rtl/Exception.h"
#include "system/config/KonfiguracjaOxu.h"
#include "system/documents/DefDokFiltr.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "system/tests/ParamNaDateTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Parameter 1027 (global): 0 from 2013-01-01, 1 from 2014-01-01. Parameter 60 (per definition): 2 from
// 2015-01-01 for definitions 101 and 102, 4 from 2016-01-01 for 102 only. Parameter 999 is unknown to the
// program.
const QString DaneParametrow = QStringLiteral(R"(
INSERT INTO PARAMETRNADATE VALUES (1, 1027, 0);
INSERT INTO PARAMETRNADATE VALUES (2, 60, 1);
INSERT INTO PARAMETRNADATE VALUES (3, 999, 0);
INSERT INTO PARAMNADATEWART VALUES (11, 1, 1, '2014-01-01');
INSERT INTO PARAMNADATEWART VALUES (10, 1, 0, '2013-01-01');
INSERT INTO PARAMNADATEWART VALUES (20, 2, 2, '2015-01-01');
INSERT INTO PARAMNADATEWART VALUES (21, 2, 4, '2016-01-01');
INSERT INTO PARAMNADATEWART VALUES (30, 3, 7, '2010-05-01');
INSERT INTO PARAMNADATEDEFDOK VALUES (40, 20, 102);
INSERT INTO PARAMNADATEDEFDOK VALUES (41, 20, 101);
INSERT INTO PARAMNADATEDEFDOK VALUES (42, 21, 102);
)");

// Questions are answered with the given buttons while it lives; the texts of messages are collected.
class TOdpowiedzi {
public:
    // PresetAnswers is shared by the whole program, so only one such object should live at a time;
    // the destructor drops answers that were not used.
    explicit TOdpowiedzi(QList<TKomButtonType> AOdpowiedzi) { PresetAnswers = std::move(AOdpowiedzi); }
    ~TOdpowiedzi() { PresetAnswers.clear(); }
    // Destroying a copy would clear the answers while the original still needs them.
    TOdpowiedzi(const TOdpowiedzi&) = delete;
    TOdpowiedzi& operator=(const TOdpowiedzi&) = delete;

private:
    vhdbtest::TMessageCapture FKomunikaty;
};

// The value window as the window layer registers it: answers with a position (or number) and a date,
// or cancels, and keeps what it was shown.
class TValueWindow {
public:
    TValueWindow(bool AOk, int32_t AWartosc, TDateTime AOd)
    {
        // The function keeps a pointer to this object, which is why copying is forbidden and the
        // destructor has to unregister it. It writes its answer into wartosc and od even when it
        // reports a cancel, so a caller that ignored the returned false would store that answer.
        ParamNaDateOkna::PodajWartosc = [this, AOk, AWartosc, AOd](const QString& opis, const QStringList& wartosci,
                                                                  int32_t& wartosc, TDateTime& od) {
            Opis = opis;
            Wartosci = wartosci;
            Proponowana = wartosc;
            ProponowanaData = od;
            wartosc = AWartosc;
            od = AOd;
            return AOk;
        };
    }
    // Without a registered function, adding a value throws, so a test that forgets its window does
    // not silently reuse an old one.
    ~TValueWindow() { ParamNaDateOkna::PodajWartosc = nullptr; }
    TValueWindow(const TValueWindow&) = delete;
    TValueWindow& operator=(const TValueWindow&) = delete;

    QString Opis;
    QStringList Wartosci;
    // Starts at -1 so that an offered position 0 can be told from a window that was never opened.
    int32_t Proponowana = -1;
    TDateTime ProponowanaData;
};

class DefDokIParametryNaDateTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts from its own company
    // database.
    pndtest::TFirma Firma;
};

// The hour is added as a fraction of a day, 15 giving 0.625. This suits dates from 1899-12-30 on;
// for moments before it the tests convert from QDateTime instead.
TDateTime Dzien(int y, int m, int d, int h = 0) { return TDateTime(TDateTime::EncodeDate(y, m, d) + h / 24.0); }

// Looks for the newest value dated no later than the moment asked and, for a parameter of kind 1,
// linked to the definition. For 60 on 2016-06-01, definition 102 gets 4 from the 2016 row, 101
// falls back to 2 from the 2015 row, and 103, linked to neither, gets -1.
TEST_F(DefDokIParametryNaDateTest, ValueInForceOnADateForADefinition)
{
    Firma.Execute(DaneParametrow);
    TDefDokIParametryNaDate params;
    params.CreateParameters();
    // For a parameter of kind 0 the definition plays no part, so 555 gets the same 1 as 0 does.
    // The result is -1 for a date before the first value, for number 60 asked with the wrong kind
    // and for a parameter without rows.
    const struct {
        int32_t nr;
        int32_t rodzaj;
        TDateTime data;
        int32_t defDok;
        int32_t wartosc;
    } cases[] = {
        {1027, 0, Dzien(2012, 12, 31), 0, -1},
        {1027, 0, Dzien(2013, 6, 30), 0, 0},
        {1027, 0, Dzien(2014, 1, 1, 15), 0, 1},
        {1027, 0, Dzien(2014, 1, 1, 15), 555, 1},
        // The newest value up to the date does not list 101; the older one does.
        {60, 1, Dzien(2016, 6, 1), 101, 2},
        {60, 1, Dzien(2016, 6, 1), 102, 4},
        {60, 1, Dzien(2015, 6, 1), 102, 2},
        {60, 1, Dzien(2016, 6, 1), 103, -1},
        {60, 1, Dzien(2016, 6, 1), 0, -1},
        {60, 0, Dzien(2016, 6, 1), 101, -1},
        {2178, 0, Dzien(2020, 1, 1), 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(params.FindParamValue(c.nr, c.rodzaj, c.data, c.defDok), c.wartosc)
            << c.nr << "/" << c.rodzaj << " " << c.data.ToQDateTime().toString(Qt::ISODate).toStdString() << " "
            << c.defDok;
}

// A value is in force from the very start of its day; before 1899-12-30 the time of a day is a number further
// from the whole day, which must not make the value's own day come after the moment asked.
TEST_F(DefDokIParametryNaDateTest, AValueDatedBeforeTheZeroDateIsInForceAllItsDay)
{
    // Neighbouring days carry different values, so taking the wrong day changes the result.
    Firma.Execute(QStringLiteral(R"(
INSERT INTO PARAMETRNADATE VALUES (1, 1027, 0);
INSERT INTO PARAMETRNADATE VALUES (2, 60, 1);
INSERT INTO PARAMNADATEWART VALUES (10, 1, 0, '1700-03-01');
INSERT INTO PARAMNADATEWART VALUES (11, 1, 1, '1800-01-01');
INSERT INTO PARAMNADATEWART VALUES (20, 2, 2, '1799-12-31');
INSERT INTO PARAMNADATEWART VALUES (21, 2, 4, '1800-01-01');
INSERT INTO PARAMNADATEDEFDOK VALUES (40, 20, 101);
INSERT INTO PARAMNADATEDEFDOK VALUES (41, 21, 101);
)"));
    TDefDokIParametryNaDate params;
    params.CreateParameters();
    // As a number 1800-01-01 is -36522 and 15:00 on that day is -36522.625, which is smaller. A
    // plain comparison would place the moment before the value's own day and return the older
    // value.
    const TDateTime o15 = TDateTime::FromQDateTime(QDateTime(QDate(1800, 1, 1), QTime(15, 0)));
    EXPECT_EQ(params.FindParamValue(1027, 0, o15, 0), 1);
    EXPECT_EQ(params.FindParamValue(60, 1, o15, 101), 4);
    // The last second of the previous day must still get the older values, so the remedy for the
    // case above may not reach a day too far.
    const TDateTime przed = TDateTime::FromQDateTime(QDateTime(QDate(1799, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(params.FindParamValue(1027, 0, przed, 0), 0);
    EXPECT_EQ(params.FindParamValue(60, 1, przed, 101), 2);
}

// The value in force against a model of the rule over dates on both sides of 1899-12-30, each asked at
// several times of its day, the day before and the day after.
TEST_F(DefDokIParametryNaDateTest, TheValueInForceFollowsTheRuleOverManyDates)
{
    // The dates must stay in ascending order, because the model below takes the last one that
    // fits. They gather around 1899-12-30, where the sign of the number changes, and around the
    // ends of the range.
    const QList<QDate> dni{QDate(1, 1, 1),       QDate(1600, 2, 29),  QDate(1799, 12, 31), QDate(1800, 1, 1),
                           QDate(1850, 6, 15),   QDate(1899, 12, 28), QDate(1899, 12, 29), QDate(1899, 12, 30),
                           QDate(1899, 12, 31),  QDate(1900, 1, 1),   QDate(1900, 3, 1),   QDate(2013, 1, 1),
                           QDate(2014, 1, 1),    QDate(9999, 12, 30)};
    QString sql = QStringLiteral("INSERT INTO PARAMETRNADATE VALUES (1, 1027, 0);\n");
    // Each value equals its index in dni, so a result names the date it came from: index 2 becomes
    // row 102 with value 2 from 1799-12-31.
    for (int i = 0; i < dni.size(); ++i)
        sql += QStringLiteral("INSERT INTO PARAMNADATEWART VALUES (%1, 1, %2, '%3');\n")
                   .arg(100 + i)
                   .arg(i)
                   .arg(dni[i].toString(Qt::ISODate));
    Firma.Execute(sql);
    TDefDokIParametryNaDate params;
    params.CreateParameters();
    // States the rule in QDateTime terms, independent of the TDateTime number: a value holds from
    // midnight of its day, and -1 means that none has started. UTC on both sides keeps clock
    // changes out of the comparison.
    const auto model = [&](const QDateTime& moment) {
        int32_t result = -1;
        for (int i = 0; i < dni.size(); ++i)
            if (QDateTime(dni[i], QTime(0, 0), Qt::UTC) <= moment)
                result = i;
        return result;
    };
    int pytania = 0;
    for (const QDate& dzien : dni)
        for (const int przesuniecie : {-1, 0, 1})
            for (const QTime czas : {QTime(0, 0), QTime(0, 0, 0, 1), QTime(6, 0), QTime(12, 0), QTime(15, 0),
                                     QTime(23, 59, 59, 999)}) {
                const QDate d = dzien.addDays(przesuniecie);
                // Only the day before 0001-01-01 falls outside the limits; the day after
                // 9999-12-30 is still allowed.
                if (d < QDate(1, 1, 1) || d > QDate(9999, 12, 31))
                    continue;
                const QDateTime moment(d, czas, Qt::UTC);
                ++pytania;
                EXPECT_EQ(params.FindParamValue(1027, 0, TDateTime::FromQDateTime(moment), 0), model(moment))
                    << moment.toString(Qt::ISODateWithMs).toStdString();
            }
    // Guards against loops that skip nearly everything and so pass without checking. 14 dates, 3
    // shifts and 6 times make 252 questions, less the 6 of the skipped day, which leaves 246.
    EXPECT_GT(pytania, 200);
}

// Follows the data from the tables into the lists, checking the order at each level. The rows of
// DaneParametrow are inserted out of order on purpose, value 11 before 10 and link 40 before 41,
// so a list kept in insertion order would fail.
TEST_F(DefDokIParametryNaDateTest, LoadsParametersValuesAndLinksWithTheirTexts)
{
    Firma.Execute(DaneParametrow);
    TDefDokIParametryNaDate params;
    params.CreateParameters();
    ASSERT_EQ(params.listaParamNaDate.Count(), 3);
    // Ordered by kind, then number.
    const TParamNaDate* p999 = params.listaParamNaDate.GetParamNaDate(0);
    const TParamNaDate* p1027 = params.listaParamNaDate.GetParamNaDate(1);
    const TParamNaDate* p60 = params.listaParamNaDate.GetParamNaDate(2);
    // An index outside the list gives null at both ends and does not throw.
    EXPECT_EQ(params.listaParamNaDate.GetParamNaDate(3), nullptr);
    EXPECT_EQ(params.listaParamNaDate.GetParamNaDate(-1), nullptr);
    EXPECT_EQ(p60->OpisParam, QStringLiteral("Miesiąc zapisania do VAT"));
    EXPECT_EQ(p1027->OpisParam, QStringLiteral("Korekty sprzedaży - data sprzedaży domyślnie"));
    // A parameter the program does not know is still loaded, with its number as the description;
    // its value 7 is described the same way.
    EXPECT_EQ(p999->OpisParam, QStringLiteral("999"));
    EXPECT_EQ(p999->ListaParamNaDateWart.GetParamNaDateWart(0)->OpisWart, QStringLiteral("7"));
    // Values in date order with their texts.
    ASSERT_EQ(p1027->ListaParamNaDateWart.Count(), 2);
    // Row 10 comes first because its date, 2013-01-01, is the earlier one.
    EXPECT_EQ(p1027->ListaParamNaDateWart.GetParamNaDateWart(0)->ID_PARAMNADATEWART, 10);
    EXPECT_EQ(p1027->ListaParamNaDateWart.GetParamNaDateWart(1)->OpisWart,
              QStringLiteral("Jako data sprzedaży dok. źródłowego (korygowanego)"));
    // This search wants the exact date. A day later it finds nothing, although the value 1 is
    // still in force then.
    EXPECT_EQ(p1027->ListaParamNaDateWart.GetParamNaDateWartByWart(1, Dzien(2014, 1, 1))->ID_PARAMNADATEWART, 11);
    EXPECT_EQ(p1027->ListaParamNaDateWart.GetParamNaDateWartByWart(1, Dzien(2014, 1, 2)), nullptr);
    // Links ordered by the definitions' short names, described by short name and description.
    const TListaParamNaDateDefDok& links = p60->ListaParamNaDateWart.GetParamNaDateWart(0)->listaParamNaDateDefDok;
    // Definition 101 is FV and 102 is PAR, so link 41 comes before link 40.
    ASSERT_EQ(links.Count(), 2);
    EXPECT_EQ(links.GetParamNaDateDefDok(0)->OpisDefDok, QStringLiteral("FV Faktura VAT"));
    EXPECT_EQ(links.GetParamNaDateDefDok(1)->OpisDefDok, QStringLiteral("PAR Paragon"));
    EXPECT_EQ(links.GetParamNaDateDefDok(1)->ID_PARAMNADATEDEFDOK, 40);
    EXPECT_EQ(params.listaOpisParam.GetOpisWart(60, 1, 4), QStringLiteral("Wpisuj zgodnie z datą sprzedaży"));
    // Value 3 has no text under parameter 60, and 60 is not known as kind 0, so both lookups
    // return the number as text.
    EXPECT_EQ(params.listaOpisParam.GetOpisWart(60, 1, 3), QStringLiteral("3"));
    EXPECT_EQ(params.listaOpisParam.GetOpisParamOpis(60, 0), QStringLiteral("60"));
    // A reload replaces the lists whole.
    Firma.Execute(QStringLiteral("DELETE FROM PARAMNADATEWART WHERE ID_PARAMNADATEWART = 10;"));
    params.CreateParameters();
    // Still 3 and not 6: loading again does not append to what was there. The deleted value is
    // gone from its parameter as well.
    EXPECT_EQ(params.listaParamNaDate.Count(), 3);
    EXPECT_EQ(params.listaParamNaDate.GetParamNaDateByNrIRodz(1027, 0)->ListaParamNaDateWart.Count(), 1);
}

// The descriptions do not depend on the database: with no dated parameters stored, all six are
// still present.
TEST_F(DefDokIParametryNaDateTest, KnownParametersAndTheirValueTexts)
{
    TDefDokIParametryNaDate params;
    params.CreateParameters();
    EXPECT_EQ(params.listaParamNaDate.Count(), 0);
    const TListaOpisParam& opisy = params.listaOpisParam;
    ASSERT_EQ(opisy.Count(), 6);
    // Pairs of number and kind in the order in which the list holds them, which is not sorted by
    // either.
    const int32_t order[][2] = {{1027, 0}, {2178, 0}, {664, 0}, {60, 1}, {2269, 0}, {2281, 0}};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(opisy.GetOpisParam(i)->NRPARAM, order[i][0]);
        EXPECT_EQ(opisy.GetOpisParam(i)->RODZAJPOLA, order[i][1]);
        // Only parameter 60 carries a condition for choosing definitions, the others leave it
        // empty.
        EXPECT_EQ(opisy.GetOpisParam(i)->SqlWhereForDefDok.isEmpty(), order[i][0] != 60);
    }
    // Parameter 664 has no fixed values, which is why the value window later takes a plain number
    // for it.
    EXPECT_EQ(opisy.GetOpisParam(2)->ListaWartParam.Count(), 0);
    EXPECT_EQ(opisy.GetOpisParam(5)->OPIS, QStringLiteral("Firma prowadzona jest na Ryczałcie"));
    EXPECT_EQ(opisy.GetOpisWart(2269, 0, 1), QStringLiteral("Tak"));
    EXPECT_EQ(opisy.GetOpisWart(2178, 0, 1), QStringLiteral("Ustaw na datę najmłodszej WZ"));
}

TEST_F(DefDokIParametryNaDateTest, TheVatMonthOffersLeaveEmptyOnlyToSalesAndCorrections)
{
    TDefDokIParametryNaDate params;
    params.CreateParameters();
    // Value 1 of parameter 60 is the one that leaves the month empty, and it is the only one that
    // comes and goes here. An unknown definition is treated like one outside the permitted groups,
    // so 999 gets the shorter list.
    const struct {
        int32_t defDok;
        QList<int32_t> values;
    } cases[] = {
        {101, {0, 1, 2, 4}}, // group 10
        {103, {0, 2, 4}},    // group 20, kind 205
        {104, {0, 1, 2, 4}}, // a correction kind of group 10's list
        {999, {0, 2, 4}},    // no such definition
    };
    for (const auto& c : cases) {
        QList<int32_t> values;
        for (const TWartParam& value : params.LoadOpisWart(60, 1, c.defDok))
            values << value.WARTOSC;
        EXPECT_EQ(values, c.values) << c.defDok;
    }
    const QList<TWartParam> korekty = params.LoadOpisWart(1027, 0, 0);
    ASSERT_EQ(korekty.size(), 2);
    EXPECT_EQ(korekty[0].OPIS, QStringLiteral("Jako data wystawienia korekty"));
    // A parameter without described values gives an empty list, not an error.
    EXPECT_TRUE(params.LoadOpisWart(664, 0, 0).isEmpty());
}

TEST_F(DefDokIParametryNaDateTest, FindOrCreateAddsEachRowOnce)
{
    TvhTransaction tr;
    tr.SetDefaultDatabase(&Firma.Db);
    // Given a transaction from outside, the object works inside it and neither starts nor commits
    // it.
    TDefDokIParametryNaDate params(&tr);
    tr.vhBeginTrans(QString());
    // The first call inserts the row and the second finds it, so both return one key. Values are
    // told apart by number as well as date: 0 and 1 on 2020-02-01 become two rows, as line by line
    // output after the commit confirms.
    const int32_t id = params.DajIdParametru(2178, 0);
    EXPECT_EQ(params.DajIdParametru(2178, 0), id);
    const int32_t wart = params.DajIdWartosci(id, 1, Dzien(2020, 2, 1));
    EXPECT_EQ(params.DajIdWartosci(id, 1, Dzien(2020, 2, 1)), wart);
    EXPECT_NE(params.DajIdWartosci(id, 0, Dzien(2020, 2, 1)), wart);
    const int32_t link = params.DajIdDefDok(wart, 101);
    EXPECT_EQ(params.DajIdDefDok(wart, 101), link);
    // The caller's transaction is left to the caller: nothing is visible outside it yet.
    EXPECT_TRUE(tr.Active());
    // Read through Firma and not through tr, so rows that are not committed must not show.
    EXPECT_TRUE(pndtest::Wartosci(Firma).isEmpty());
    tr.vhCommit(QString());
    EXPECT_EQ(pndtest::Wartosci(Firma), (QStringList{"2178/0|0|2020-02-01", "2178/0|1|2020-02-01"}));
    EXPECT_EQ(Firma.Rows(QStringLiteral("SELECT ID_PARAMNADATEWART, ID_DEFDOK FROM PARAMNADATEDEFDOK")),
              QStringList{QStringLiteral("%1|101").arg(wart)});
}

TEST_F(DefDokIParametryNaDateTest, DeletingAValueLeavesItsLinksAndDeletingALinkOnlyTheLink)
{
    Firma.Execute(DaneParametrow);
    TDefDokIParametryNaDate params;
    params.CreateParameters();
    // Link 41 ties value 20 to definition 101; link 40 to definition 102 remains, hence the count
    // of 1 in the refreshed list.
    params.DeleteDefDokWithWindow(41);
    EXPECT_EQ(params.listaParamNaDate.GetParamNaDateByIdWart(20)
                  ->ListaParamNaDateWart.GetParamNaDateWart(0)
                  ->listaParamNaDateDefDok.Count(),
              1);
    // Value 21 has link 42, and that row stays in its table: the final query still finds 40 and
    // 42.
    params.DeleteWartParamWithWindow(21);
    EXPECT_EQ(params.listaParamNaDate.GetParamNaDateByIdWart(21), nullptr);
    // A key that no longer exists deletes nothing.
    params.DeleteWartParamWithWindow(21);
    EXPECT_FALSE(params.TransEdit()->Active());
    EXPECT_EQ(Firma.Rows(QStringLiteral("SELECT ID_PARAMNADATEDEFDOK FROM PARAMNADATEDEFDOK ORDER BY 1")),
              (QStringList{"40", "42"}));
    // Five values were inserted and one deleted; the repeated delete took nothing more.
    EXPECT_EQ(Firma.Rows(QStringLiteral("SELECT COUNT(*) FROM PARAMNADATEWART")), QStringList{"4"});
}

TEST_F(DefDokIParametryNaDateTest, FillingParameter1027ForADatabaseWithoutDatedValues)
{
    TDefDokIParametryNaDate params;
    // With no values stored, 0 is written from 2000-01-01 and 1 from 2014-01-01.
    params.AddParamsToBD();
    EXPECT_EQ(pndtest::Wartosci(Firma), (QStringList{"1027/0|0|2000-01-01", "1027/0|1|2014-01-01"}));
    EXPECT_FALSE(params.TransEdit()->Active());

    // The value in force today goes into the first date.
    Firma.Execute(QStringLiteral("DELETE FROM PARAMNADATEWART;"));
    // Only the values were deleted, so the parameter's own row is still there. The expected list
    // shows that key 10101 belongs to 1027.
    Firma.Execute(QStringLiteral("INSERT INTO PARAMNADATEWART VALUES (5, 10101, 1, '2010-01-01');"));
    // The value of 2010 is the newest one up to today, so 2000-01-01 now receives 1 where the
    // empty database gave 0. The existing row is kept between the two added dates.
    params.AddParamsToBD();
    EXPECT_EQ(pndtest::Wartosci(Firma),
              (QStringList{"1027/0|1|2000-01-01", "1027/0|1|2010-01-01", "1027/0|1|2014-01-01"}));
}

TEST_F(DefDokIParametryNaDateTest, TheInvoicingConfigurationReadsParameter1027OnADay)
{
    // The undated setting is the fallback used when no dated value covers the day.
    Firma.Execute(QStringLiteral("INSERT INTO KONFFIRMY VALUES (1027, '1');"));
    TkonfOxu konf;
    EXPECT_EQ(konf.GetParam1027NaDzien(Dzien(2013, 6, 1)), 1);
    Firma.Execute(DaneParametrow);
    // 2012 lies before the first dated value and falls back to the setting, 1; 2013 gets the dated
    // 0, which shows that a dated 0 is not mistaken for a missing value. The earlier answer, given
    // before the rows existed, does not stick.
    const struct {
        TDateTime data;
        int32_t wartosc;
    } cases[] = {{Dzien(2012, 6, 1), 1}, {Dzien(2013, 6, 1), 0}, {Dzien(2014, 6, 1), 1}};
    for (const auto& c : cases)
        EXPECT_EQ(konf.GetParam1027NaDzien(c.data), c.wartosc) << c.data.ToQDate().toString(Qt::ISODate).toStdString();
    // The company change prepares them as well.
    Firma.Execute(QStringLiteral("DELETE FROM PARAMNADATEWART WHERE ID_PARAMNADATEWART = 10;"));
    // The change of company loads the parameters again. With row 10 deleted, a direct search for
    // 2013 finds nothing and returns -1, because the fallback belongs to GetParam1027NaDzien and
    // not to FindParamValue.
    konf.PoZmianieFirmy();
    EXPECT_EQ(konf.FDefDokIParametryNaDate->FindParamValue(1027, 0, Dzien(2013, 6, 1), 0), -1);
}

// No window is registered here, so whatever needs one has to throw, and it must not leave the edit
// transaction open behind it.
TEST_F(DefDokIParametryNaDateTest, ThePickerAndTheBrowseNeedTheirWindows)
{
    Firma.Execute(DaneParametrow);
    TDefDokIParametryNaDate params;
    params.CreateParameters();
    EXPECT_THROW(params.Run(), Exception);
    EXPECT_FALSE(params.TransEdit()->Active());
    EXPECT_THROW(params.AddWartParamWithWindow(60, 1), Exception);
    EXPECT_FALSE(params.TransEdit()->Active());
    // A value of a global parameter takes no definitions: nothing is asked.
    params.AddDefDokWithWindow(11);
    params.AddDefDokWithWindow(0);
}

// The value window is offered the parameter's texts and today; it answers with a position, and the value
// stored is the one that position names. A parameter without texts stores the number as given.
TEST_F(DefDokIParametryNaDateTest, TheValueWindowAnswersAPositionAndTheNamedValueIsStored)
{
    Firma.Execute(DaneParametrow);
    TDefDokIParametryNaDate params;
    params.CreateParameters();
    {
        // Position 3 is the fourth text, whose value is 4, because parameter 60 has no value 3.
        // Storing the position itself would give a value without a text. The block ends the
        // window's life before the next one registers.
        TValueWindow okno(true, 3, Dzien(2018, 1, 1));
        params.AddWartParamWithWindow(60, 1);
        EXPECT_EQ(okno.Opis, QStringLiteral("Miesiąc zapisania do VAT"));
        EXPECT_EQ(okno.Wartosci, (QStringList{"Wpisuj zgodnie z datą dokumentu", "Pozostaw pusty",
                                              "Wpisuj zgodnie z terminem płatności", "Wpisuj zgodnie z datą sprzedaży"}));
        // The window opens on the first position and today's date.
        EXPECT_EQ(okno.Proponowana, 0);
        EXPECT_EQ(double(okno.ProponowanaData), double(TDateTime::Today()));
    }
    {
        // There are no texts to choose from, so 45 is stored as the value itself. No row of 664
        // existed before, and adding the value creates the parameter too.
        TValueWindow okno(true, 45, Dzien(2019, 3, 1));
        params.AddWartParamWithWindow(664, 0);
        EXPECT_TRUE(okno.Wartosci.isEmpty());
    }
    {
        // The window fills in an answer but reports a cancel, so no row dated 2020-01-01 may
        // appear in the list below.
        TValueWindow okno(false, 1, Dzien(2020, 1, 1));
        params.AddWartParamWithWindow(1027, 0);
    }
    {
        // Parameter 1027 has two texts, so position 9 names nothing; the call throws instead of
        // storing it.
        TValueWindow okno(true, 9, Dzien(2020, 1, 1));
        EXPECT_THROW(params.AddWartParamWithWindow(1027, 0), Exception);
    }
    // Checked after the cancel and the exception, either of which could have left the transaction
    // open.
    EXPECT_FALSE(params.TransEdit()->Active());
    EXPECT_EQ(pndtest::Wartosci(Firma),
              (QStringList{"60/1|2|2015-01-01", "60/1|4|2016-01-01", "60/1|4|2018-01-01", "664/0|45|2019-03-01",
                           "999/0|7|2010-05-01", "1027/0|0|2013-01-01", "1027/0|1|2014-01-01"}));
    EXPECT_NE(params.listaParamNaDate.GetParamNaDateByNrIRodz(664, 0), nullptr);
}

TEST_F(DefDokIParametryNaDateTest, ThePickerLinksTheMarkedOrTheChosenDefinitions)
{
    Firma.Execute(DaneParametrow);
    TDefDokIParametryNaDate params;
    params.CreateParameters();
    // Searches the lists anew at each call, because a change may have replaced them. Value 21 sits
    // at index 1, after the value of 2015.
    const auto linki = [&params] {
        QStringList texts;
        for (const auto& link : params.listaParamNaDate.GetParamNaDateByIdWart(21)
                                    ->ListaParamNaDateWart.GetParamNaDateWart(1)
                                    ->listaParamNaDateDefDok)
            texts << link->OpisDefDok;
        return texts;
    };
    {
        // Yes takes the marked definitions and leaves out the chosen 103. Of 101, -5 and 102, the
        // first is linked, the negative key is passed over and 102, linked already, is not added
        // twice.
        TOdpowiedzi odpowiedzi({TKomButtonType::kTak});
        pndtest::TPicker picker(true, 103, {101, -5, 102});
        params.AddDefDokWithWindow(21);
        EXPECT_EQ(picker.Warunki, QStringList{QStringLiteral("(d.Id_GrupaDok in (10)) and (d.id_rodzajdok not in "
                                                             "(17, 30, 40, 41, 117, 118, 130, 160))")});
    }
    EXPECT_EQ(linki(), (QStringList{"FV Faktura VAT", "PAR Paragon"}));
    {
        // No takes only the chosen 103, the FZ invoice, and the marked 104 is ignored.
        TOdpowiedzi odpowiedzi({TKomButtonType::kNie});
        pndtest::TPicker picker(true, 103, {104});
        params.AddDefDokWithWindow(21);
    }
    EXPECT_EQ(linki(), (QStringList{"FV Faktura VAT", "FZ Faktura zakupu", "PAR Paragon"}));
    {
        // Cancelling the picker changes nothing, even with 104 as the chosen definition.
        pndtest::TPicker picker(false, 104, {});
        params.AddDefDokWithWindow(21);
    }
    EXPECT_EQ(linki(), (QStringList{"FV Faktura VAT", "FZ Faktura zakupu", "PAR Paragon"}));
    EXPECT_FALSE(params.TransEdit()->Active());
}

TEST(DefDokFiltrTest, ConditionOfThePicker)
{
    // The defaults stand for the plainest filter, so each case below spells out only what it
    // changes.
    const auto filtr = [](QString grupy, bool tylkoAktywne = false, TRodzModul modul = TRodzModul::rmGM,
                          bool wszystkie = false) {
        TDefDokFiltr f;
        f.GrupyDok = grupy;
        f.TylkoAktywne = tylkoAktywne;
        f.RodzModul = modul;
        f.ShowActivAndNotActiv = wszystkie;
        return f;
    };
    // Sets every part of the condition at once to fix their order and the "and" between them. The
    // space in "17, 30" is gone from the result, so the list is rebuilt from its numbers.
    TDefDokFiltr pelny = filtr(QStringLiteral("10"), true, TRodzModul::rmGMFK);
    pelny.RodzajeDok = QStringLiteral("5;10");
    pelny.BezRodzajeDok = QStringLiteral("17, 30");
    pelny.BezDefDok = QStringLiteral("7");
    pelny.ShowPodlegaIntrastat = true;
    // A group list that is empty, "0" or "x;10" adds no condition on groups. Only active
    // definitions are taken unless ShowActivAndNotActiv is set, and TylkoAktywne wins over that.
    // The module picks the column: AKTYWNY for rmGM, AktywnyKH for rmFK, either of them for
    // rmGMFK.
    const struct {
        TDefDokFiltr filtr;
        const char* where;
    } cases[] = {
        {filtr(QStringLiteral("10;20")), "((R.Id_GrupaDok = 10) or (R.Id_GrupaDok = 20)) and (D.AKTYWNY = 1)"},
        {filtr(QStringLiteral("0")), "(D.AKTYWNY = 1)"},
        {filtr(QString()), "(D.AKTYWNY = 1)"},
        {filtr(QStringLiteral("x;10")), "(D.AKTYWNY = 1)"},
        {filtr(QString(), true, TRodzModul::rmFK), "(D.AktywnyKH = 1)"},
        {filtr(QString(), true, TRodzModul::rmGM, true), "(D.Aktywny = 1)"},
        {filtr(QString(), false, TRodzModul::rmGM, true), ""},
        {pelny, "((R.Id_GrupaDok = 10)) and ((R.Id_RodzajDok = 5) or (R.Id_RodzajDok = 10)) and "
                "(R.Id_RodzajDok not in (17,30)) and (D.Id_DefDok not in (7)) and "
                "((D.Aktywny = 1) OR (D.AktywnyKH = 1)) and (D.PODLEGAINTRASTAT = 1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.filtr.GetWhereSql(), QString::fromUtf8(c.where)) << c.where;
}

TEST(DefDokFiltrTest, ListsOfIdsHoldNothingButIntegers)
{
    // Takes a plain function pointer, so the lambdas passed in cannot capture anything. Each call
    // starts from a new filter, and the exception comes from GetWhereSql, as the setters only
    // assign text.
    const auto where = [](void (*set)(TDefDokFiltr&)) {
        TDefDokFiltr f;
        set(f);
        return f.GetWhereSql();
    };
    // The lists become part of the SQL text, so an item that is not an integer must stop the
    // building of the condition. An empty item counts as one too, whether after the last separator
    // in "5;" or between two in "1,,2".
    EXPECT_THROW(where([](TDefDokFiltr& f) { f.GrupyDok = QStringLiteral("10;1) or (1=1"); }), Exception);
    EXPECT_THROW(where([](TDefDokFiltr& f) { f.RodzajeDok = QStringLiteral("5;"); }), Exception);
    EXPECT_THROW(where([](TDefDokFiltr& f) { f.BezRodzajeDok = QStringLiteral("17) or (1=1"); }), Exception);
    EXPECT_THROW(where([](TDefDokFiltr& f) { f.BezDefDok = QStringLiteral("1,,2"); }), Exception);
}

} // namespace
