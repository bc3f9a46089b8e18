/*
 * Runs employee, owner, earlier-employment, pay-formula and pay-component queries against a test
 * database and checks both the objects and the rows they leave behind. The fixture installs unique
 * indexes and triggers once, and before each test it empties the tables and hooks the shown
 * messages and the current user. Employee tests build a record through NowyPracownik, post it and
 * read the contractor data back through DaneKontrah, while Odmowy makes the database refuse a
 * chosen number of inserts first. Most tests loop over a table of cases, so whatever a case leaves
 * behind has to be rolled back, cleared or given a new id before the next one.
 */
#include "tables/KonfigHooks.h"
#include "tables/generated/document-lines-forms-payroll.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhDbError.h"
#include "database/vhFields.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <memory>

namespace {

using tablestest::SelectFields;

// Expected when the post gives up. It is compared with the whole of FShown, so it has to match the
// shown text character for character.
const QString kNieUdaloSie = QStringLiteral(
    "Nie udało się nadać numeru unikalnego dla pracownika. Możesz spróbować ponownie zapisać - program spróbuje "
    "wygenerować numer unikalny dla tego pracownika.");

// Employees and owners get a contractor with its data row from the database when they are first saved, as
// the company database does: the trigger fills ID_KONTRAH, which the saving object does not see. Employee
// numbers are unique (MK_NRRCP, and through the contractor's number MK_KONTRAH_NRKONTRAH). REFUSALS counts
// down the refusals of the next employee saves with the text in REFUSAL_TEXT.
class OwnerEmployeePayrollTest : public tablestest::TCompanyWritingTest {
protected:
    // Collects the texts passed to FRedirect, in order. SetUp does not clear it, so a test that
    // checks messages per case has to do so itself. It is declared before FRedirect, whose
    // callback writes to it, and therefore outlives it.
    QStringList FShown;
    TMessageRedirect FRedirect{true, [this](const QString& text) { FShown << text; }};

    // Runs once for the whole suite, so the indexes, triggers and generators stay in place between
    // tests and only rows and counters are reset in SetUp.
    static void SetUpTestSuite()
    {
        TCompanyWritingTest::SetUpTestSuite();
        // SET TERM is needed because the trigger bodies contain semicolons. PRACOWNIK_REFUSE has
        // position 0 and so fires before PRACOWNIK_KONTRAH: a refused insert never gets as far as
        // making a contractor. The refusal counter is a generator because generators ignore
        // transactions, so its decrement survives the failed insert; a counter in a table would be
        // undone with it and refuse forever. Starting GEN_KONTRAH at 1000 makes the ids drawn by
        // the triggers recognisable as those above 1000.
        File->Execute(QStringLiteral(
            "CREATE UNIQUE INDEX MK_NRRCP ON PRACOWNIK (NRRCP);\n"
            "CREATE UNIQUE INDEX MK_KONTRAH_NRKONTRAH ON KONTRAH (NRKONTRAH);\n"
            "CREATE GENERATOR REFUSALS;\n"
            "CREATE TABLE REFUSAL_TEXT (TEKST VARCHAR(200));\n"
            "GRANT ALL ON REFUSAL_TEXT TO PUBLIC;\n"
            "GRANT USAGE ON GENERATOR REFUSALS TO PUBLIC;\n"
            "CREATE EXCEPTION REFUSED 'refused';\n"
            "GRANT USAGE ON EXCEPTION REFUSED TO PUBLIC;\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER PRACOWNIK_REFUSE FOR PRACOWNIK BEFORE INSERT POSITION 0 AS\n"
            "DECLARE TEKST VARCHAR(200);\n"
            "BEGIN\n"
            "  IF (GEN_ID(REFUSALS, -1) >= 0) THEN BEGIN\n"
            "    SELECT TEKST FROM REFUSAL_TEXT INTO :TEKST;\n"
            "    EXCEPTION REFUSED TEKST;\n"
            "  END\n"
            "END^\n"
            "CREATE TRIGGER PRACOWNIK_KONTRAH FOR PRACOWNIK BEFORE INSERT POSITION 1 AS\n"
            "BEGIN\n"
            "  IF (COALESCE(NEW.ID_KONTRAH, 0) = 0) THEN BEGIN\n"
            "    NEW.ID_KONTRAH = GEN_ID(GEN_KONTRAH, 1);\n"
            "    INSERT INTO KONTRAH (ID_KONTRAH, NRKONTRAH) VALUES (NEW.ID_KONTRAH, NEW.NRUNIK);\n"
            "    INSERT INTO DANEKONTRAH (ID_DANEKONTRAH, ID_KONTRAH) VALUES (GEN_ID(GEN_DANEKONTRAH, 1), NEW.ID_KONTRAH);\n"
            "  END\n"
            "END^\n"
            "CREATE TRIGGER WLASCICIEL_KONTRAH FOR WLASCICIEL BEFORE INSERT AS\n"
            "BEGIN\n"
            "  IF (COALESCE(NEW.ID_KONTRAH, 0) = 0) THEN BEGIN\n"
            "    NEW.ID_KONTRAH = GEN_ID(GEN_KONTRAH, 1);\n"
            "    INSERT INTO KONTRAH (ID_KONTRAH) VALUES (NEW.ID_KONTRAH);\n"
            "    INSERT INTO DANEKONTRAH (ID_DANEKONTRAH, ID_KONTRAH) VALUES (GEN_ID(GEN_DANEKONTRAH, 1), NEW.ID_KONTRAH);\n"
            "  END\n"
            "END^\n"
            "SET TERM ; ^\n"
            "INSERT INTO REFUSAL_TEXT (TEKST) VALUES ('');\n"
            "SET GENERATOR GEN_KONTRAH TO 1000;\n"));
    }

    // Called by the framework before each test and again by some tests at the start of each case,
    // so it must be repeatable. Resetting the counter matters because a test may end with refusals
    // left over, which would hit the next test's inserts.
    void SetUp() override
    {
        MessageRedirect = &FRedirect;
        // The contractor tests expect this 7 in ID_UZYTKOWNIK.
        tables::KonfigHooks.AktUser = [] { return 7; };
        Odmowy(0, QString());
        // Rows that carry an ID_KONTRAH are deleted before the KONTRAH rows they refer to.
        for (const char* table : {"PRACOWNIK", "WLASCICIEL", "ADRES", "DANEKONTRAH", "KONTRAH"})
            Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
    // MessageRedirect points at a member of this fixture object, so it is cleared before the
    // object goes away.
    void TearDown() override
    {
        MessageRedirect = nullptr;
        tables::KonfigHooks = {};
        TCompanyWritingTest::TearDown();
    }

    // Makes the next ile employee inserts fail with tekst. The trigger decrements first and
    // refuses while the result is at least 0: with 2 the inserts see 1 and 0 and are refused, the
    // third sees -1 and passes. Every insert into PRACOWNIK counts, also one made directly by a
    // test. The text goes between quotes as it is, so it may hold no apostrophe, and TEKST takes
    // 200 characters.
    static void Odmowy(int ile, const QString& tekst)
    {
        File->Execute(QStringLiteral("SET GENERATOR REFUSALS TO %1;").arg(ile));
        Exec(QStringLiteral("UPDATE REFUSAL_TEXT SET TEKST = '%1'").arg(tekst));
    }

    // Opens an editable employee query on Tr that finds no row, since the ids used in these tests
    // start at 1. The id is a parameter rather than a fixed condition, so the same statement can
    // fetch the row once it is saved. The caller owns the result.
    static std::unique_ptr<TQPRACOWNIK> Pracownicy()
    {
        std::unique_ptr<TQPRACOWNIK> pracownik(TvhQuery::NewEditable<TQPRACOWNIK>(nullptr, Tr.get(), true, true, false));
        SelectFields(*pracownik, QStringLiteral("ID_PRACOWNIK = :ID"));
        pracownik->ParamByName(QStringLiteral("ID")).SetAsInteger(0);
        EXPECT_TRUE(pracownik->vhOpen(QString()));
        return pracownik;
    }

    // A new employee with the numbers the insert proposed unless given.
    static std::unique_ptr<TQPRACOWNIK> NowyPracownik(int id, const QVariant& nrUnik = QVariant(),
                                                      const QVariant& nrRcp = QVariant())
    {
        // The checks here are EXPECT because ASSERT can only be used in a function returning void.
        auto pracownik = Pracownicy();
        EXPECT_TRUE(pracownik->vhAppend(QString()));
        pracownik->ID_PRACOWNIK->SetAsInteger(id);
        pracownik->NAZWISKO->SetAsString(QStringLiteral("Nowak"));
        pracownik->IMIE->SetAsString(QStringLiteral("Jan"));
        // An invalid QVariant means the argument was not given, and the number proposed by
        // vhAppend stays.
        if (nrUnik.isValid())
            pracownik->NRUNIK->SetValue(nrUnik);
        if (nrRcp.isValid())
            pracownik->NRRCP->SetValue(nrRcp);
        return pracownik;
    }

    // Returns the values in the order of kolumny. It reads through Tr, the transaction the records
    // are posted in, so it sees rows that are not committed yet.
    static QVariantList DaneKontrah(int idKontrah, const QString& kolumny)
    {
        return Tr->GetFromQueryVar(QStringLiteral("SELECT ") + kolumny + QStringLiteral(" FROM DANEKONTRAH WHERE ID_KONTRAH = ")
                                   + QString::number(idKontrah));
    }
};

// Each number continues from its own column: 5 and 9 give 6 and 10, and a NULL time-recorder
// number counts as none, giving 1. Nothing is posted; the proposal is already there after
// vhAppend.
TEST_F(OwnerEmployeePayrollTest, NewEmployeeIsProposedTheNextNumbers)
{
    struct TCase {
        const char* Name;
        const char* Istniejacy;  // the values of an employee already there, or nothing
        int NrUnik;
        int NrRcp;
    } const cases[] = {
        {"first employee", nullptr, 1, 1},
        {"after numbers 5 and 9", "5, 9", 6, 10},
        {"after an employee without a time-recorder number", "3, NULL", 4, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clearing PRACOWNIK is enough here: the row inserted below has ID_KONTRAH 1, so the
        // trigger makes no contractor whose number could clash in the next case.
        Exec(QStringLiteral("DELETE FROM PRACOWNIK"));
        if (c.Istniejacy)
            Exec(QStringLiteral("INSERT INTO PRACOWNIK (ID_PRACOWNIK, ID_KONTRAH, NRUNIK, NRRCP) VALUES (1, 1, %1)")
                     .arg(QLatin1String(c.Istniejacy)));
        auto pracownik = NowyPracownik(2);
        EXPECT_EQ(pracownik->NRUNIK->AsInteger(), c.NrUnik);
        EXPECT_EQ(pracownik->NRRCP->AsInteger(), c.NrRcp);
        // Tells a real 0 from a field that was left null.
        EXPECT_FALSE(pracownik->JEST_PIELEGNACYJNY->IsNull());
        EXPECT_EQ(pracownik->JEST_PIELEGNACYJNY->AsInteger(), 0);
        EXPECT_TRUE(pracownik->WolajO_NRUnik());
        pracownik->vhCancel(QString());
    }
}

// NIPW keeps only the digits of NIP, so "PL 52a6-x" becomes "526". With no digit at all, as in ""
// or "brak", it takes the employee's NRUNIK instead.
TEST_F(OwnerEmployeePayrollTest, TaxNumberDigitsAndTimeRecorderNumberOnPost)
{
    struct TCase {
        const char* Nip;
        int NrUnik;
        const char* NipW;
    } const cases[] = {
        {"123-456-78-90", 17, "1234567890"},
        {"", 17, "17"},
        {"PL 52a6-x", 18, "526"},
        {"brak", 19, "19"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Nip);
        auto pracownik = NowyPracownik(2, c.NrUnik);
        // Removes the proposed number so that the post has to fill it, which it does with NRUNIK.
        pracownik->NRRCP->Clear();
        pracownik->NIP->SetAsString(QString::fromUtf8(c.Nip));
        ASSERT_TRUE(pracownik->vhPost(QString()));
        EXPECT_EQ(pracownik->NIPW->AsString(), QString::fromUtf8(c.NipW));
        EXPECT_EQ(pracownik->NRRCP->AsInteger(), c.NrUnik);
        EXPECT_EQ(DaneKontrah(pracownik->ID_KONTRAH->AsInteger(), QStringLiteral("NIPW")).value(0).toString(),
                  QString::fromUtf8(c.NipW));
        // The next case saves id 2 again, and the second case also repeats number 17, which the
        // unique indexes would refuse if the first employee were still there.
        Tr->vhRollback(QString());
    }
    EXPECT_TRUE(FShown.isEmpty());
}

// The refusals of a post for a taken number: which numbers are drawn again and what the user reads.
TEST_F(OwnerEmployeePayrollTest, TakenNumbersAreDrawnAgain)
{
    struct TCase {
        const char* Name;
        int NrUnik;
        int NrRcp;
        int Odmowy;  // counted refusals with the text below, before the unique indexes are consulted
        QString Tekst;
        // Given to SetWolajO_NRUnik. False silences the message about a changed accounting number
        // only; a changed time-recorder number is still reported.
        bool Wolaj;
        int NowyNrUnik;
        int NowyNrRcp;
        QStringList Komunikaty;
    } const cases[] = {
        {"time-recorder number taken", 2, 10, 0, QString(), true, 2, 11,
         {QStringLiteral("Zmieniono numer RCP na: 11 w celu zachowania unikalności.")}},
        {"time-recorder number taken, not told about accounting numbers", 2, 10, 0, QString(), false, 2, 11,
         {QStringLiteral("Zmieniono numer RCP na: 11 w celu zachowania unikalności.")}},
        {"accounting number taken", 1, 50, 0, QString(), true, 2, 50,
         {QStringLiteral("Zmieniono numer księgowy na: 2 w celu zachowania unikalności.")}},
        {"accounting number taken, silently", 1, 50, 0, QString(), false, 2, 50, {}},
        {"number used in the books", 5, 50, 1, QStringLiteral("Pozycja z takim numerem jest wykorzystywana w księgowości"),
         true, 2, 50, {QStringLiteral("Zmieniono numer księgowy na: 2 w celu zachowania unikalności.")}},
        {"exception 44 only retries", 5, 50, 2, QStringLiteral("Wyjątek 44"), true, 5, 50, {}},
        {"five refusals, then saved", 5, 50, 5, QStringLiteral("Pracownik o takim numerze RCP już istnieje."), true, 5,
         11, {QStringLiteral("Zmieniono numer RCP na: 11 w celu zachowania unikalności.")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the rows of the previous case and sets the refusal counter back to 0.
        SetUp();
        // ID_KONTRAH 0 makes the trigger create a contractor with NRKONTRAH 1, which is what makes
        // accounting number 1 taken; 10 is taken through MK_NRRCP. The redrawn numbers follow from
        // this row: 1 + 1 = 2 and 10 + 1 = 11. It has to be inserted before Odmowy, because it
        // would use up a refusal itself.
        Exec(QStringLiteral("INSERT INTO PRACOWNIK (ID_PRACOWNIK, ID_KONTRAH, NRUNIK, NRRCP) VALUES (1, 0, 1, 10)"));
        Odmowy(c.Odmowy, c.Tekst);
        auto pracownik = NowyPracownik(2, c.NrUnik, c.NrRcp);
        pracownik->SetWolajO_NRUnik(c.Wolaj);
        ASSERT_TRUE(pracownik->vhPost(QString()));
        // In the case of five refusals, 50 is replaced by 11 and stays 11, as no refused insert
        // was stored to push the number higher. Hence a single message, and the sixth attempt is
        // saved.
        EXPECT_EQ(pracownik->NRUNIK->AsInteger(), c.NowyNrUnik);
        EXPECT_EQ(pracownik->NRRCP->AsInteger(), c.NowyNrRcp);
        EXPECT_EQ(Tr->GetFromQueryVar(QStringLiteral("SELECT NRUNIK, NRRCP FROM PRACOWNIK WHERE ID_PRACOWNIK = 2")),
                  (QVariantList{c.NowyNrUnik, c.NowyNrRcp}));
        EXPECT_EQ(FShown, c.Komunikaty);
        FShown.clear();
        Tr->vhRollback(QString());
    }
}

// One refusal more than the post will retry: the sixth failure shows the general message and
// throws the database error on to the caller. The record stays in insert state, so it can be
// corrected or cancelled.
TEST_F(OwnerEmployeePayrollTest, SixthRefusalIsReportedAndReachesTheCaller)
{
    Odmowy(6, QStringLiteral("Pracownik o takim numerze RCP już istnieje."));
    // Sets an error handling type that the post must find unchanged when it fails; the check of
    // TopDbErrorHandlingType below would notice one left behind by the retries.
    TDbErrorHandlingTypeScope zOknem(htOknoIAbort);
    auto pracownik = NowyPracownik(2, 4, 4);
    // Stays empty if nothing is thrown, so the check for the text then fails.
    QString polMessage;
    try {
        pracownik->vhPost(QString());
    } catch (const EVhDbError& e) {
        polMessage = e.PolMessage();
    }
    EXPECT_TRUE(polMessage.contains(QStringLiteral("Pracownik o takim numerze RCP już istnieje."))) << polMessage.toStdString();
    EXPECT_EQ(FShown, QStringList{kNieUdaloSie});
    EXPECT_EQ(pracownik->State(), dsInsert);
    // PRACOWNIK is empty in this test, so the number drawn in place of 4 is 1.
    EXPECT_EQ(pracownik->NRRCP->AsInteger(), 1);
    EXPECT_EQ(TopDbErrorHandlingType(), htOknoIAbort);
    pracownik->vhCancel(QString());
}

TEST_F(OwnerEmployeePayrollTest, OtherErrorsAreNotRetried)
{
    // Two refusals are set so that a retry would show: a single attempt leaves the counter at 1, a
    // second would bring it to 0.
    Odmowy(2, QStringLiteral("Inny błąd"));
    auto pracownik = NowyPracownik(2, 4, 4);
    const QString failure = tablestest::FailureOf([&] { pracownik->vhPost(QString()); });
    EXPECT_TRUE(failure.contains(QStringLiteral("Inny błąd"))) << failure.toStdString();
    EXPECT_TRUE(FShown.isEmpty());
    EXPECT_EQ(pracownik->NRUNIK->AsInteger(), 4);
    EXPECT_EQ(pracownik->NRRCP->AsInteger(), 4);
    // One refusal was used, the second is left.
    EXPECT_EQ(Tr->GetFromQueryVar(QStringLiteral("SELECT GEN_ID(REFUSALS, 0) FROM RDB$DATABASE")).value(0).toInt(), 1);
    pracownik->vhCancel(QString());
}

// The employee's contractor row: name, numbers and the first address of type 1, every text as typed.
TEST_F(OwnerEmployeePayrollTest, EmployeeContractorRowIsRewritten)
{
    struct TCase {
        const char* Name;
        const char* Adres;  // a row of ADRES for the employee, or nothing
        QVariantList Oczekiwane;  // ID_KRAJ, ID_WOJEWODZTWO, MIEJSCOWOSC, ULICA, NRLOKALU
    } const cases[] = {
        {"address of type 1", "1, 1, 0, 3, 'Kraków', 'Aleja ''Róż''', '5'",
         {1, 3, QStringLiteral("Kraków"), QStringLiteral("Aleja 'Róż'"), QStringLiteral("5")}},
        {"address with a country", "1, 1, 48, NULL, 'Łódź', 'Długa', ''", {48, QVariant(), QStringLiteral("Łódź"), QStringLiteral("Długa"), QString()}},
        {"only an address of another type", "2, 2, 48, 3, 'Gdańsk', 'Krótka', '1'", {1, QVariant(), QString(), QString(), QString()}},
        {"no address", nullptr, {1, QVariant(), QString(), QString(), QString()}},
    };
    // A country of 0 or a missing address of type 1 gives country 1, while 48 is kept. The address
    // of type 2 is ignored even though it is the employee's only one.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        // The address refers to employee 2 before that employee is saved, because the contractor
        // row is written during the post. The doubled apostrophes in the case belong to the SQL
        // literal; the stored street has single ones.
        if (c.Adres)
            Exec(QStringLiteral("INSERT INTO ADRES (ID_ADRES, TYPADRESU, ID_KRAJ, ID_WOJEWODZTWO, MIEJSCOWOSC, ULICA, "
                                "NRLOKALU, ID_PRACOWNIK) VALUES (%1, 2)")
                     .arg(QString::fromUtf8(c.Adres)));
        auto pracownik = NowyPracownik(2);
        // The apostrophe has to reach NAZWADL unchanged.
        pracownik->NAZWISKO->SetAsString(QStringLiteral("O'Neill"));
        pracownik->NIP->SetAsString(QStringLiteral("12-3"));
        pracownik->PESEL->SetAsString(QStringLiteral("90010112345"));
        ASSERT_TRUE(pracownik->vhPost(QString()));
        // The id was filled in by the trigger, so finding it in the object shows that the post
        // read the row again.
        const int idKontrah = pracownik->ID_KONTRAH->AsInteger();
        ASSERT_GT(idKontrah, 1000);
        EXPECT_EQ(pracownik->ID_PRACOWNIK->AsInteger(), 2);
        const QVariantList dane = DaneKontrah(
            idKontrah, QStringLiteral("ID_KRAJ, ID_WOJEWODZTWO, MIEJSCOWOSC, ULICA, NRLOKALU, NAZWADL, NIP, NIPW, PESEL, "
                                      "ID_UZYTKOWNIK, DATAZMIANY, POWIAT"));
        // Guards the indexing below.
        ASSERT_EQ(dane.size(), 12);
        // Null values on both sides are turned into an invalid QVariant, so a null column compares
        // equal whatever type it carries.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(dane[i].isNull() ? QVariant() : dane[i], c.Oczekiwane[i].isNull() ? QVariant() : c.Oczekiwane[i])
                << i;
        EXPECT_EQ(dane[5].toString(), QStringLiteral("O'Neill Jan"));
        EXPECT_EQ(dane[6].toString(), QStringLiteral("12-3"));
        EXPECT_EQ(dane[7].toString(), QStringLiteral("123"));
        EXPECT_EQ(dane[8].toString(), QStringLiteral("90010112345"));
        EXPECT_EQ(dane[9].toInt(), 7);
        EXPECT_FALSE(dane[10].isNull());
        EXPECT_EQ(dane[11].toString(), QString());
        Tr->vhRollback(QString());
    }
}

// The owner's contractor row from the owner's own columns; the row is read again whether or not the
// object's statement takes the id as a parameter.
TEST_F(OwnerEmployeePayrollTest, OwnerContractorRowIsRewritten)
{
    struct TCase {
        const char* Name;
        QString Where;
        int Kraj;
        QVariant OczekiwanyKraj;
    } const cases[] = {
        {"statement with the id as parameter", QStringLiteral("ID_WLASCICIEL = :ID"), 0, QVariant()},
        {"statement without parameters", QString(), 48, 48},
    };
    // The cases are not rolled back, so each owner gets its own id and number.
    int id = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TQWLASCICIEL> wlasciciel(
            TvhQuery::NewEditable<TQWLASCICIEL>(nullptr, Tr.get(), true, true, false));
        SelectFields(*wlasciciel, c.Where);
        // Without a condition the statement has no parameter ID to set.
        if (!c.Where.isEmpty())
            wlasciciel->ParamByName(QStringLiteral("ID")).SetAsInteger(0);
        ASSERT_TRUE(wlasciciel->vhOpen(QString()));
        ASSERT_TRUE(wlasciciel->vhAppend(QString()));
        wlasciciel->ID_WLASCICIEL->SetAsInteger(id);
        wlasciciel->NAZWISKO->SetAsString(QStringLiteral("Darc"));
        wlasciciel->IMIE->SetAsString(QStringLiteral("Joanna"));
        wlasciciel->NIP->SetAsString(QStringLiteral("777-1"));
        wlasciciel->NRUNIK->SetAsInteger(id);
        wlasciciel->ID_KRAJ->SetAsInteger(c.Kraj);
        wlasciciel->MIEJSCOWOSC->SetAsString(QStringLiteral("Kraków"));
        wlasciciel->ULICA->SetAsString(QStringLiteral("Plac Nowy"));
        ASSERT_TRUE(wlasciciel->vhPost(QString()));
        EXPECT_EQ(wlasciciel->ID_WLASCICIEL->AsInteger(), id);
        EXPECT_EQ(wlasciciel->NIPW->AsString(), QStringLiteral("7771"));
        const QVariantList dane =
            DaneKontrah(wlasciciel->ID_KONTRAH->AsInteger(),
                        QStringLiteral("ID_KRAJ, ID_WOJEWODZTWO, NAZWADL, NIP, NIPW, MIEJSCOWOSC, ULICA, ID_UZYTKOWNIK"));
        ASSERT_EQ(dane.size(), 8);
        // Unlike for an employee, country 0 becomes null here and not 1. Converting to int makes
        // the comparison independent of the type the column is returned as.
        EXPECT_EQ(dane[0].isNull() ? QVariant() : QVariant(dane[0].toInt()), c.OczekiwanyKraj);
        EXPECT_TRUE(dane[1].isNull());
        EXPECT_EQ(dane.mid(2, 5), (QVariantList{QStringLiteral("Darc Joanna"), QStringLiteral("777-1"),
                                                QStringLiteral("7771"), QStringLiteral("Kraków"),
                                                QStringLiteral("Plac Nowy")}));
        EXPECT_EQ(dane[7].toInt(), 7);
        ++id;
    }
}

// Both dates are required and the end may equal the start: 45000 to 45000 is posted, 45001 to
// 45000 is refused. A refusal shows its message, raises EAbort and leaves the record in insert
// state.
TEST_F(OwnerEmployeePayrollTest, EarlierEmploymentNeedsAValidDateRange)
{
    const QString brak = QStringLiteral("Musisz podać datę rozpoczęcia i zakończenia zatrudnienia!");
    const QString odwrotnie = QStringLiteral("Data zakończenia zatrudnienia musi być większa lub równa dacie rozpoczęcia!");
    struct TCase {
        const char* Name;
        // Dates as day numbers; 0 leaves the field unset.
        double Od;
        double Do;
        QString Komunikat;  // empty: posted
    } const cases[] = {
        {"no start", 0, 45000, brak},       {"no end", 45000, 0, brak},
        {"end before start", 45001, 45000, odwrotnie}, {"same day", 45000, 45000, QString()},
        {"a year", 44000, 44365, QString()},
    };
    int id = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FShown.clear();
        std::unique_ptr<TQPRZEBZATRUD> okres(TvhQuery::NewEditable<TQPRZEBZATRUD>(nullptr, Tr.get(), true, true, false));
        // A condition that is never true opens the query with no rows, ready for the append.
        SelectFields(*okres, QStringLiteral("1 = 0"));
        ASSERT_TRUE(okres->vhOpen(QString()));
        ASSERT_TRUE(okres->vhAppend(QString()));
        okres->ID_PRZEBZATRUD->SetAsInteger(id++);
        if (c.Od != 0)
            okres->DATAPRACYOD->SetAsDateTime(TDateTime(c.Od));
        if (c.Do != 0)
            okres->DATAPRACYDO->SetAsDateTime(TDateTime(c.Do));
        bool przerwane = false;
        try {
            EXPECT_TRUE(okres->vhPost(QString()));
        } catch (const EAbort&) {
            przerwane = true;
        }
        EXPECT_EQ(przerwane, !c.Komunikat.isEmpty());
        EXPECT_EQ(okres->State(), przerwane ? dsInsert : dsBrowse);
        EXPECT_EQ(FShown, c.Komunikat.isEmpty() ? QStringList{} : QStringList{c.Komunikat});
    }
}

// Runs of blanks shrink to one and blanks at the end disappear, but one at the start remains: "
// A" is saved as " A", and "A  +   B " as "A + B".
TEST_F(OwnerEmployeePayrollTest, FormulaBlanksAreTidiedBeforePost)
{
    struct TCase {
        const char* Wzor;
        const char* Zapisany;
    } const cases[] = {
        {"A  +   B ", "A + B"}, {" A+B", " A+B"}, {"  A", " A"}, {"", ""}, {"A ", "A"}, {"A   ", "A"},
    };
    int id = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Wzor);
        std::unique_ptr<TQUDZIALSKLADNIKA> udzial(
            TvhQuery::NewEditable<TQUDZIALSKLADNIKA>(nullptr, Tr.get(), true, true, false));
        SelectFields(*udzial, QStringLiteral("1 = 0"));
        ASSERT_TRUE(udzial->vhOpen(QString()));
        ASSERT_TRUE(udzial->vhAppend(QString()));
        udzial->ID_ALGORYTM->SetAsInteger(1);
        udzial->ID_SKLADNIK->SetAsInteger(id);
        udzial->WZORA->SetAsString(QString::fromUtf8(c.Wzor));
        ASSERT_TRUE(udzial->vhPost(QString()));
        EXPECT_EQ(udzial->WZORA->AsString(), QString::fromUtf8(c.Zapisany));
        // Checks the stored text as well as the field. COALESCE lets an empty formula pass whether
        // it is kept as '' or as null. The id is raised only here, after its last use in the case.
        EXPECT_EQ(Tr->GetFromQueryVar(QStringLiteral("SELECT COALESCE(WZORA, '') FROM UDZIALSKLADNIKA WHERE ID_SKLADNIK = %1")
                                          .arg(id++))
                      .value(0)
                      .toString(),
                  QString::fromUtf8(c.Zapisany));
    }
}

// RozdzKoszt exists only in objects made by NewEditable, and its lifetime depends on the owner
// passed in: with an owner it belongs to that owner, without one it goes with the pay component
// query.
TEST_F(OwnerEmployeePayrollTest, PayComponentValuesCarryAnEditableCostDistribution)
{
    TQWARTOSCSKLADNIKA zwykly;
    EXPECT_EQ(zwykly.RozdzKoszt, nullptr);

    // Declared before the query so that it is destroyed after it.
    QObject wlasciciel;
    std::unique_ptr<TQWARTOSCSKLADNIKA> zWlascicielem(
        TvhQuery::NewEditable<TQWARTOSCSKLADNIKA>(&wlasciciel, Tr.get(), true, true, false));
    ASSERT_NE(zWlascicielem->RozdzKoszt, nullptr);
    EXPECT_EQ(zWlascicielem->RozdzKoszt->parent(), &wlasciciel);
    EXPECT_EQ(zWlascicielem->RozdzKoszt->QueryType(), qtEdit);
    EXPECT_EQ(zWlascicielem->RozdzKoszt->Transaction(), Tr.get());
    // A QPointer turns null when its object is destroyed, so it can be checked after the query is
    // gone.
    const QPointer<TQROZDZIELKOSZT> rozdzWlasciciela = zWlascicielem->RozdzKoszt;
    // Only the query is deleted; the cost distribution lives on until wlasciciel is destroyed at
    // the end of the test.
    zWlascicielem.reset();
    EXPECT_FALSE(rozdzWlasciciela.isNull());

    auto* bezWlasciciela = TvhQuery::NewEditable<TQWARTOSCSKLADNIKA>(nullptr, Tr.get(), true, true, false);
    ASSERT_NE(bezWlasciciela->RozdzKoszt, nullptr);
    EXPECT_EQ(bezWlasciciela->RozdzKoszt->QueryType(), qtEdit);
    const QPointer<TQROZDZIELKOSZT> rozdz = bezWlasciciela->RozdzKoszt;
    delete bezWlasciciela;
    EXPECT_TRUE(rozdz.isNull());
}

} // namespace
