/*
 * Checks what happens when a card is given a code that other goods cards already hold. The suite
 * setup commits six cards and seven codes; a test then configures an editable TQEAN and passes it
 * to Zapisz, which tries one insert and rolls it back. The outcome is judged by the result of the
 * post, the text kept in LastCiagKom and the messages a redirect collects in FShown.
 * MessageRedirect points at a fixture member, so it has to be cleared before the fixture is
 * destroyed.
 */
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhDbError.h"
#include "database/vhFields.h"
#include "database/vhSQL.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tablestest::SelectFields;

class EanTest : public tablestest::TCompanyDatabaseTest {
protected:
    TDbErrorHandlingTypeScope FMode{htBezOkna};
    QStringList FShown;
    // Declared after FShown, which its callback appends to: members are destroyed in reverse
    // order, so the list outlives the callback.
    TMessageRedirect FRedirect{true, [this](const QString& text) { FShown << text; }};

    void SetUp() override { MessageRedirect = &FRedirect; }
    void TearDown() override
    {
        MessageRedirect = nullptr;
        TCompanyDatabaseTest::TearDown();
    }

    // A failed ASSERT only leaves this function, so the caller would still go on to its next
    // statement.
    static void Exec(const QString& sql)
    {
        if (!Tr->Active()) {
            ASSERT_TRUE(Tr->vhBeginTrans(QString()));
        }
        TvhSQL statement;
        statement.SetTransaction(Tr.get());
        statement.SetSQL(sql);
        ASSERT_TRUE(statement.vhExecQuery(QString())) << sql.toStdString();
        ASSERT_TRUE(Tr->vhCommit(QString()));
    }

    static void SetUpTestSuite()
    {
        TCompanyDatabaseTest::SetUpTestSuite();
        for (int id = 1; id <= 6; ++id)
            Exec(QStringLiteral("INSERT INTO KARTOTEKA (ID_KARTOTEKA, INDEKS, NAZWASKR) VALUES (%1, 'K%1', 'Towar %1')")
                     .arg(id));
        // Code 590 belongs to card 1, 591 to card 2, and 592 to the five cards 2 to 6, which is
        // more than the message lists.
        const char* codes[] = {"1, 1, '590'", "2, 2, '591'", "3, 2, '592'", "4, 3, '592'", "5, 4, '592'",
                               "6, 5, '592'", "7, 6, '592'"};
        for (const char* code : codes)
            Exec(QStringLiteral("INSERT INTO EAN (ID_EAN, ID_KARTOTEKA, EAN) VALUES (%1)").arg(QLatin1String(code)));
    }

    // Saves a new code of the card; true when the row was written.
    bool Zapisz(TQEAN& ean, int kartoteka, const QString& kod)
    {
        // The condition matches no row, so the query opens empty, ready for the append.
        SelectFields(ean, QStringLiteral("1 = 0"));
        EXPECT_TRUE(ean.vhOpen(QString()));
        EXPECT_TRUE(ean.vhAppend(QString()));
        // The id lies above the seeded 1 to 7 and can be used again because the insert is rolled
        // back below.
        ean.FieldByName(QStringLiteral("ID_EAN"))->SetAsInteger(100);
        ean.FieldByName(QStringLiteral("ID_KARTOTEKA"))->SetAsInteger(kartoteka);
        ean.FieldByName(QStringLiteral("EAN"))->SetAsString(kod);
        bool saved = false;
        try {
            saved = ean.vhPost(QString());
        } catch (const EAbort&) {
            // A refused post ends in EAbort with the new row still pending; saved stays false and
            // the row is dropped.
            ean.vhCancel(QString());
        }
        if (Tr->Active())
            Tr->vhRollback(QString());
        return saved;
    }
};

TEST_F(EanTest, DuplicateCodesAreRefusedOrAskedAbout)
{
    const QString one = QStringLiteral("Podany kod: \"591\" jest już określony dla:\r\rK2\tTowar 2\r\r");
    // Three of the five holders are named and the dots stand for cards 5 and 6.
    const QString many =
        QStringLiteral("Podany kod: \"592\" jest już określony dla:\r\rK2\tTowar 2\rK3\tTowar 3\rK4\tTowar 4\r...\r\r");
    const QString zabronione = QStringLiteral("Zapisanie kartoteki z takim kodem jest zabronione.");
    const QString pytanie = QStringLiteral("Czy na pewno zapisać taki kod?");
    struct TCase {
        const char* Name;
        int Kartoteka;
        QString Kod;
        // Nowy decides the ending of the text: true asks the question, false states the ban.
        bool Nowy;
        bool ShowInfo;
        bool Saved;
        QString Text;  // LastCiagKom
        bool Shown;
    } const cases[] = {
        {"unique", 1, QStringLiteral("599"), false, true, true, QString(), false},
        {"own card's code", 1, QStringLiteral("590"), false, true, true, QString(), false},
        {"one other card", 1, QStringLiteral("591"), false, true, false, one + zabronione, true},
        {"five other cards", 1, QStringLiteral("592"), false, true, false, many + zabronione, true},
        {"question answered no", 1, QStringLiteral("591"), true, true, false, one + pytanie, true},
        {"no question without info", 1, QStringLiteral("591"), true, false, true, one + pytanie, false},
        {"refused without info", 1, QStringLiteral("591"), false, false, false, one + zabronione, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FShown.clear();
        std::unique_ptr<TQEAN> ean(TvhQuery::NewEditable<TQEAN>(nullptr, Tr.get(), true, true, false));
        ean->SetSprawdzUnikNowyEan(c.Nowy);
        ean->SetShowInfoOnPost(c.ShowInfo);
        EXPECT_EQ(Zapisz(*ean, c.Kartoteka, c.Kod), c.Saved);
        // The text is kept even when ShowInfo is off and nothing reaches FShown.
        EXPECT_EQ(ean->LastCiagKom(), c.Text);
        EXPECT_EQ(FShown, c.Shown ? QStringList{c.Text} : QStringList{});
    }
}

TEST_F(EanTest, QuestionAnsweredYesSavesTheCode)
{
    PresetAnswers = {TKomButtonType::kTak};
    std::unique_ptr<TQEAN> ean(TvhQuery::NewEditable<TQEAN>(nullptr, Tr.get(), true, true, false));
    ean->SetSprawdzUnikNowyEan(true);
    EXPECT_TRUE(Zapisz(*ean, 1, QStringLiteral("591")));
    // An empty list proves that the question was really asked and used up the preset answer.
    EXPECT_TRUE(PresetAnswers.isEmpty());
    PresetAnswers.clear();
}

} // namespace
