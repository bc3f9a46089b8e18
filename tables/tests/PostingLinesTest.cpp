/*
 * Runs the same checks on two query classes, with a small struct per class naming its table, key,
 * document column and editable factory, and adds tests for single classes. The suite's setup
 * stores two accounts and two lines once, in documents 10 and 11, so a test that edits them rolls
 * back or cancels, apart from the last one. Otworz gives an editable query for one document;
 * stored values are read back by Zapisane after the transaction has ended.
 */
#include "tables/generated/shared.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhFields.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The book-keeping entry lines and the posting lines: both read their accounts' numbers through outer
// joins, write only their own columns and fill the base-currency amounts.
struct TPozycjaKKH {
    using Q = TQPOZYCJAKKHPlanKont;
    static constexpr const char* Tabela = "POZYCJAKKH";
    static constexpr const char* Id = "ID_POZYCJAKKH";
    static constexpr const char* Dokument = "ID_DOKUMENTKKH";
    // Compared as text with the class's condition, so the letter case has to match what
    // SelectDoEdycji writes, not the column name above.
    static constexpr const char* WarunekDokumentu = "Id_dokumentKKH=";
    static Q* Edytowalny(TvhTransaction* tr) { return TvhQuery::NewEditable<Q>(nullptr, tr, true, true, true); }
};

struct TPozPK {
    using Q = TQPOZPKPlanKont;
    static constexpr const char* Tabela = "POZPK";
    static constexpr const char* Id = "ID_POZPK";
    static constexpr const char* Dokument = "ID_NAGLPK";
    static constexpr const char* WarunekDokumentu = "Id_NaglPK=";
    static Q* Edytowalny(TvhTransaction* tr) { return Q::CreateEditable(nullptr, tr, true, true, true, false); }
};

template <class T>
class PostingLinesTest : public tablestest::TCompanyWritingTest {
protected:
    using Q = typename T::Q;

    // Hides the base setup, so it has to call it first: Exec needs the company database. The two
    // derived suites at the end inherit it and get the same rows.
    static void SetUpTestSuite()
    {
        TCompanyDatabaseTest::SetUpTestSuite();
        // The blanks around the number show the difference between the joined column, which keeps
        // them, and the remembered number, which loses them.
        Exec(QStringLiteral("INSERT INTO PLANKONT (ID_PLANKONT, KONTO, ID_WZORPLANUKONT, ID_SPISWZOROWKONT, NAZWA) "
                            "VALUES (1, ' 201-01 ', 21, 1, 'Odbiorcy')"));
        Exec(QStringLiteral("INSERT INTO PLANKONT (ID_PLANKONT, KONTO, ID_WZORPLANUKONT, ID_SPISWZOROWKONT, NAZWA) "
                            "VALUES (2, '700', 70, 2, 'Sprzedaż')"));
        Exec(QStringLiteral("INSERT INTO %1 (%2, %3, ID_KONTOWN, ID_KONTOMA, ID_WALUTA, LP, KWOTA, KWOTAPLN, KWOTAMA, "
                            "KWOTAMAPLN) VALUES (1, 10, 1, 999, 2, 1, 12.5, 50, 3, 12)")
                 .arg(QLatin1String(T::Tabela), QLatin1String(T::Id), QLatin1String(T::Dokument)));
        Exec(QStringLiteral("INSERT INTO %1 (%2, %3, ID_KONTOWN, ID_KONTOMA, LP) VALUES (2, 11, 2, 1, 1)")
                 .arg(QLatin1String(T::Tabela), QLatin1String(T::Id), QLatin1String(T::Dokument)));
    }

    // The caller owns the query. The open is checked with EXPECT_TRUE because the ASSERT macros
    // need a function returning void.
    std::unique_ptr<Q> Otworz(int dokument)
    {
        std::unique_ptr<Q> q(T::Edytowalny(Tr.get()));
        q->SelectDoEdycji(dokument);
        EXPECT_TRUE(q->vhOpen(QString()));
        return q;
    }

    static TField* Pole(TvhQuery& q, const char* nazwa) { return q.FieldByName(QLatin1String(nazwa)); }

    // A column of a stored line, read by an independent query.
    static QString Zapisane(int id, const char* kolumna)
    {
        // Does not run on Tr, so callers commit or roll back first; a value merely posted there
        // could be missed.
        TvhQuery q;
        q.SqlSet(QLatin1String(kolumna), QLatin1String(T::Tabela),
                 QLatin1String(T::Id) + QStringLiteral(" = ") + QString::number(id));
        EXPECT_TRUE(q.vhOpen(QString()));
        return q.Fields()[0]->AsString();
    }
};

using Rodzaje = ::testing::Types<TPozycjaKKH, TPozPK>;
// A further kind of line needs one more struct with the same names and an entry in Rodzaje.
TYPED_TEST_SUITE(PostingLinesTest, Rodzaje);

TYPED_TEST(PostingLinesTest, SelectsTheLinesOfOneDocumentWithTheirAccounts)
{
    auto q = this->Otworz(10);
    EXPECT_EQ(q->SqlWhereProg(), QLatin1String(TypeParam::WarunekDokumentu) + QStringLiteral("10"));
    // Editing with every switch on keeps the joined statement: no one-row select replaces it.
    EXPECT_TRUE(q->SqlFrom().contains(QStringLiteral("LEFT OUTER JOIN PLANKONT K2")));
    EXPECT_EQ(q->vhRecordCount(QString()), 1);
    EXPECT_EQ(this->Pole(*q, "KONTOWN")->AsString(), QStringLiteral(" 201-01 "));
    // There is no account 999, so its joined columns are NULL and the line is still counted; an
    // inner join would have lost it.
    EXPECT_TRUE(this->Pole(*q, "KONTOMA")->IsNull());
    EXPECT_EQ(this->Pole(*q, "ID_WZORPLANUKONTWN")->AsInteger(), 21);
}

// A line in the base currency posts its amounts as the base-currency amounts, whatever was typed there;
// a line in another currency keeps what was typed. Without a base currency set, currency 0 is the base.
TYPED_TEST(PostingLinesTest, NewLinesFillTheBaseCurrencyAmounts)
{
    // Typed are 100 and 40 with base amounts 5 and 7. With base 1 and currency 1 the post stores
    // 100 and 40; with currency 2 it stores 5 and 7.
    struct TCase {
        int Podstawowa;
        int Waluta;
        const char* KwotaPLN;
        const char* KwotaMaPLN;
    } const cases[] = {{1, 1, "100", "40"}, {1, 2, "5", "7"}, {0, 0, "100", "40"}, {0, 1, "5", "7"}};
    int id = 100;
    for (const TCase& c : cases) {
        auto q = this->Otworz(20);
        // Has to be set before the append, which copies it to ID_WALUTA.
        q->Id_WalutaPodstawowa = c.Podstawowa;
        ASSERT_TRUE(q->vhAppend(QString()));
        EXPECT_EQ(this->Pole(*q, "ID_WALUTA")->AsInteger(), c.Podstawowa);
        EXPECT_EQ(this->Pole(*q, "KURS")->AsCurrency(), Currency(1));
        EXPECT_EQ(q->MKwota, Currency());
        EXPECT_EQ(q->MKontoWn, QString());
        this->Pole(*q, TypeParam::Id)->SetAsInteger(id);
        this->Pole(*q, TypeParam::Dokument)->SetAsInteger(20);
        this->Pole(*q, "ID_WALUTA")->SetAsInteger(c.Waluta);
        this->Pole(*q, "KWOTA")->SetAsCurrency(100);
        this->Pole(*q, "KWOTAPLN")->SetAsCurrency(5);
        this->Pole(*q, "KWOTAMA")->SetAsCurrency(40);
        this->Pole(*q, "KWOTAMAPLN")->SetAsCurrency(7);
        ASSERT_TRUE(q->vhPost(QString()));
        ASSERT_TRUE(this->Tr->vhCommit(QString()));
        EXPECT_EQ(this->Zapisane(id, "KWOTAPLN"), QLatin1String(c.KwotaPLN)) << c.Podstawowa << " " << c.Waluta;
        EXPECT_EQ(this->Zapisane(id, "KWOTAMAPLN"), QLatin1String(c.KwotaMaPLN)) << c.Podstawowa << " " << c.Waluta;
        EXPECT_EQ(this->Zapisane(id, "KURS"), QStringLiteral("1"));
        ++id;
    }
}

// An edit or a delete remembers the line as it was; an insert clears what was remembered.
TYPED_TEST(PostingLinesTest, EditAndDeleteRememberTheLine)
{
    auto q = this->Otworz(10);
    ASSERT_TRUE(q->vhEdit(QString()));
    this->Pole(*q, "KWOTA")->SetAsCurrency(99);
    // The copy is taken by vhEdit, so the 99 typed after it does not show.
    EXPECT_EQ(q->MKwota, Currency::FromDecimalText(QStringLiteral("12.5")));
    EXPECT_EQ(q->MKwotaPLN, Currency(50));
    EXPECT_EQ(q->MKwotaMa, Currency(3));
    EXPECT_EQ(q->MKwotaMaPLN, Currency(12));
    EXPECT_EQ(q->MId_Waluta, 2);
    EXPECT_EQ(q->MId_KontoWn, 1);
    EXPECT_EQ(q->MId_KontoMa, 999);
    // The id 999 is remembered, but its number is empty because the join found no account.
    EXPECT_EQ(q->MKontoMa, QString());
    ASSERT_TRUE(q->vhPost(QString()));
    // Puts 12.5 back for the other tests, which share the stored lines.
    ASSERT_TRUE(this->Tr->vhRollback(QString()));

    auto inna = this->Otworz(11);
    ASSERT_TRUE(inna->vhDelete(QString()));
    EXPECT_EQ(inna->MId_KontoWn, 2);
    EXPECT_EQ(inna->MKontoWn, QStringLiteral("700"));
    // Both kinds of line remember the chart's padded number without its blanks.
    EXPECT_EQ(inna->MKontoMa, QStringLiteral("201-01"));
    EXPECT_EQ(inna->MId_Waluta, 0);
    ASSERT_TRUE(this->Tr->vhRollback(QString()));
    EXPECT_EQ(this->Zapisane(2, "LP"), QStringLiteral("1"));
}

class BookkeepingEntryLinesTest : public PostingLinesTest<TPozycjaKKH> {};

TEST_F(BookkeepingEntryLinesTest, RemembersTheTemplateAccounts)
{
    auto q = Otworz(11);
    ASSERT_TRUE(q->vhEdit(QString()));
    // Index 0 belongs to ID_KONTOWN and index 1 to ID_KONTOMA: account 2 has template 70, account
    // 1 template 21.
    EXPECT_EQ(q->MId_WzorPlanuKont[0], 70);
    EXPECT_EQ(q->MId_WzorPlanuKont[1], 21);
    q->vhCancel(QString());
    ASSERT_TRUE(q->vhAppend(QString()));
    EXPECT_EQ(q->MId_WzorPlanuKont[0], 0);
    EXPECT_EQ(q->MId_WzorPlanuKont[1], 0);
    EXPECT_EQ(q->MKontoMa, QString());
    EXPECT_FALSE(q->StopCalculate);
}

class PostingLinesOfHeadersTest : public PostingLinesTest<TPozPK> {};

TEST_F(PostingLinesOfHeadersTest, RemembersTrimmedNumbersAndFillsAmountsOnRequest)
{
    auto q = Otworz(11);
    ASSERT_TRUE(q->vhEdit(QString()));
    EXPECT_EQ(q->MKontoMa, QStringLiteral("201-01"));
    q->Id_WalutaPodstawowa = 0;
    q->KWOTA->SetAsCurrency(8);
    q->KWOTAMA->SetAsCurrency(9);
    // Copies at once, without a post: the line's currency is NULL and the base 0, so 8 and 9
    // become the base amounts.
    q->PrzepiszKwotyPLN();
    EXPECT_EQ(q->KWOTAPLN->AsCurrency(), Currency(8));
    EXPECT_EQ(q->KWOTAMAPLN->AsCurrency(), Currency(9));
    q->vhCancel(QString());
}

TEST_F(PostingLinesOfHeadersTest, EditableFormsOrderOrSelectOneLine)
{
    // With the last switch on and no document chosen, the query orders by ID_SPISWZOROWKONT before
    // Lp and returns both stored lines.
    std::unique_ptr<TQPOZPKPlanKont> wgWzoru(
        TQPOZPKPlanKont::CreateEditable(nullptr, Tr.get(), true, true, false, true));
    EXPECT_EQ(wgWzoru->SqlOrderBy(), QStringLiteral("P.ID_SPISWZOROWKONT, P.Lp"));
    EXPECT_EQ(wgWzoru->SqlWhereProg(), QString());
    ASSERT_TRUE(wgWzoru->vhOpen(QString()));
    EXPECT_EQ(wgWzoru->vhRecordCount(QString()), 2);

    std::unique_ptr<TQPOZPKPlanKont> wszystkie(
        TQPOZPKPlanKont::MyCreateEditable(nullptr, Tr.get(), true, false, false));
    EXPECT_EQ(wszystkie->SqlOrderBy(), QStringLiteral("P.Lp"));
    EXPECT_EQ(wszystkie->SqlWhereProg(), QString());

    // The fourth argument turns the same factory from all lines to a single one; its parameter
    // needs a value before the open.
    std::unique_ptr<TQPOZPKPlanKont> jedna(TQPOZPKPlanKont::MyCreateEditable(nullptr, Tr.get(), true, true, false));
    EXPECT_EQ(jedna->SqlWhereProg(), QStringLiteral("ID_POZPK = :ID_POZPK"));
    jedna->ParamByName(QStringLiteral("ID_POZPK")).SetValue(2);
    ASSERT_TRUE(jedna->vhOpen(QString()));
    EXPECT_EQ(jedna->vhRecordCount(QString()), 1);
    EXPECT_EQ(jedna->KONTOWN->AsString(), QStringLiteral("700"));
    ASSERT_TRUE(jedna->vhEdit(QString()));
    jedna->OPIS->SetAsString(QStringLiteral("Korekta"));
    ASSERT_TRUE(jedna->vhPost(QString()));
    ASSERT_TRUE(Tr->vhCommit(QString()));
    EXPECT_EQ(Zapisane(2, "OPIS"), QStringLiteral("Korekta"));
}

} // namespace
