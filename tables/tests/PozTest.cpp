/*
 * Checks how a document line class handles flags packed into one column and goods texts kept in
 * side tables. Post appends one line with TQPOZ, posts it and reads back the ids of the POZ_KART
 * and POZ_EAN rows the line was given; comparing those ids with the first line's, and counting
 * rows, shows whether a side row was shared or added. The tests work on the suite's transaction Tr
 * without a commit, so reads go through Tr too.
 */
#include "tables/generated/document-lines-forms-payroll.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhDbError.h"
#include "database/vhFields.h"
#include "database/vhSQL.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using tablestest::SelectFields;

class PozTest : public tablestest::TCompanyDatabaseTest {
protected:
    // A member, so the mode holds from before the test body until the fixture is destroyed.
    TDbErrorHandlingTypeScope FMode{htBezOkna};

    static int Count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return Tr->PodajzQuery(QStringLiteral("COUNT(*)"), table, where).AsInteger();
    }

    struct TLine {
        QVariant Kartoteka;  // null: no goods card
        const char* NazwaSkr;
        const char* Sww;
        const char* Ean;
    };

    // Posts a new line; returns its ID_POZ_KART and ID_POZ_EAN (0 for NULL).
    static std::pair<int, int> Post(int id, const TLine& line)
    {
        std::unique_ptr<TQPOZ> poz(TvhQuery::NewEditable<TQPOZ>(nullptr, Tr.get(), true, true, false));
        // No row meets this condition, so the object opens empty and serves for the append alone.
        SelectFields(*poz, QStringLiteral("1 = 0"));
        EXPECT_TRUE(poz->vhOpen(QString()));
        EXPECT_TRUE(poz->vhAppend(QString()));
        poz->FieldByName(QStringLiteral("ID_POZ"))->SetAsInteger(id);
        // Without a card the field is left untouched and stays NULL, which is not the same as card
        // 0.
        if (!line.Kartoteka.isNull())
            poz->FieldByName(QStringLiteral("ID_KARTOTEKA"))->SetAsInteger(line.Kartoteka.toInt());
        poz->FieldByName(QStringLiteral("KART_NAZWASKR"))->SetAsString(QString::fromUtf8(line.NazwaSkr));
        // The long name, PKWIU and JM are the same in every line, so side rows can differ just by
        // what TLine gives.
        poz->FieldByName(QStringLiteral("KART_NAZWADL"))->SetAsString(QStringLiteral("Nazwa długa"));
        poz->FieldByName(QStringLiteral("KART_SWW"))->SetAsString(QString::fromUtf8(line.Sww));
        poz->FieldByName(QStringLiteral("KART_PKWIU"))->SetAsString(QStringLiteral("10.1"));
        poz->FieldByName(QStringLiteral("JM"))->SetAsString(QStringLiteral("szt"));
        poz->FieldByName(QStringLiteral("KART_EAN"))->SetAsString(QString::fromUtf8(line.Ean));
        EXPECT_TRUE(poz->vhPost(QString()));
        const auto ids = std::make_pair(Tr->PodajzQuery(QStringLiteral("ID_POZ_KART"), QStringLiteral("POZ"),
                                                        QStringLiteral("ID_POZ = %1").arg(id)).AsInteger(),
                                        Tr->PodajzQuery(QStringLiteral("ID_POZ_EAN"), QStringLiteral("POZ"),
                                                        QStringLiteral("ID_POZ = %1").arg(id)).AsInteger());
        return ids;
    }
};

TEST_F(PozTest, FlagsUseTheirBitOfTheSwitchColumn)
{
    // Each row is new, so PRZELACZNIK1 holds the one bit set, and a neighbouring bit touched by
    // mistake would show against Stored.
    struct TCase {
        const char* Name;
        std::function<void(TQPOZ&)> Set;
        std::function<bool(const TQPOZ&)> Get;
        int Stored;
    } const cases[] = {
        {"CenaZEdi_p1", [](TQPOZ& p) { p.SetCenaZEdi_p1(true); }, &TQPOZ::CenaZEdi_p1, 0x80},
        {"Usluga_Intrastat", [](TQPOZ& p) { p.SetUsluga_Intrastat(true); }, &TQPOZ::Usluga_Intrastat, 0x100000},
        {"ROZLICZEWI", [](TQPOZ& p) { p.SetROZLICZEWI(true); }, &TQPOZ::ROZLICZEWI, 0x1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TQPOZ poz;
        SelectFields(poz, QStringLiteral("1 = 0"));
        poz.CreateEditable(Tr.get(), true, true, false);
        ASSERT_TRUE(poz.vhOpen(QString()));
        ASSERT_TRUE(poz.vhAppend(QString()));
        c.Set(poz);
        EXPECT_TRUE(c.Get(poz));
        EXPECT_EQ(poz.FieldByName(QStringLiteral("PRZELACZNIK1"))->AsInteger(), c.Stored);
        EXPECT_EQ(poz.NaprEwivat7_p1(), false);
        poz.vhCancel(QString());
    }
}

TEST_F(PozTest, DataFieldsLeaveOutTheGoodsTexts)
{
    std::unique_ptr<TQPOZ> plain(TvhQuery::NewEditable<TQPOZ>(nullptr, Tr.get(), true, true, false));
    std::unique_ptr<TQPOZ> reorg(TQPOZ::MCreateReorgzDOS(nullptr, Tr.get()));
    for (TQPOZ* poz : {plain.get(), reorg.get()}) {
        const QStringList fields = poz->GetDataFieldsPub(true).split(u';');
        EXPECT_TRUE(fields.contains(QStringLiteral("UWAGI")));
        for (const char* name : {"KART_NAZWASKR", "KART_NAZWADL", "KART_SWW", "KART_PKWIU", "KART_EAN", "JM", "WARTMAG"})
            EXPECT_FALSE(fields.contains(QLatin1String(name))) << name;
        // Only the object made by MCreateReorgzDOS lists WARTKART; WARTMAG is left out of both
        // lists.
        EXPECT_EQ(fields.contains(QStringLiteral("WARTKART")), poz == reorg.get());
    }
}

// Lines share the side rows of equal goods texts and bar codes; any difference adds a row.
TEST_F(PozTest, PostFilesTheGoodsTextsOnce)
{
    const auto first = Post(1, {5, "Śruba", "S1", "590"});
    EXPECT_NE(first.first, 0);
    EXPECT_NE(first.second, 0);
    // A bar code row belongs to a card: the line without a card has the same 590 and still gets
    // another row. The empty SWW counts as a different text, so it adds a POZ_KART row but keeps
    // the bar code row.
    struct TCase {
        const char* Name;
        TLine Line;
        bool SameKart;
        bool SameEan;
    } const cases[] = {
        {"same texts", {5, "Śruba", "S1", "590"}, true, true},
        {"other short name", {5, "Śrubą", "S1", "590"}, false, true},
        {"other SWW", {5, "Śruba", "S2", "591"}, false, false},
        {"no card", {QVariant(), "Śruba", "S1", "590"}, false, false},
        {"empty SWW", {5, "Śruba", "", "590"}, false, true},
    };
    int id = 2;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int kartBefore = Count(QStringLiteral("POZ_KART"));
        const auto ids = Post(id++, c.Line);
        EXPECT_EQ(ids.first == first.first, c.SameKart);
        EXPECT_EQ(ids.second == first.second, c.SameEan);
        EXPECT_EQ(Count(QStringLiteral("POZ_KART")), kartBefore + (c.SameKart ? 0 : 1));
    }
    // Repeated lines without a card, with an empty SWW or without a bar code add no further side rows.
    const int kart = Count(QStringLiteral("POZ_KART"));
    const int ean = Count(QStringLiteral("POZ_EAN"));
    Post(20, {QVariant(), "Śruba", "S1", "590"});
    Post(21, {5, "Śruba", "", "590"});
    // The empty bar code leaves ID_POZ_EAN NULL, read as 0; the texts equal the first line's, so
    // POZ_KART does not grow either.
    EXPECT_EQ(Post(22, {5, "Śruba", "S1", ""}).second, 0);
    EXPECT_EQ(Count(QStringLiteral("POZ_KART")), kart);
    EXPECT_EQ(Count(QStringLiteral("POZ_EAN")), ean);
    EXPECT_EQ(Count(QStringLiteral("POZ_KART"), QStringLiteral("ID_KARTOTEKA IS NULL")), 1);
}

} // namespace
