/*
 * Checks the list of company bank accounts against a small database, and checks that a branch
 * manager built by its factory has run its initialisation hook. A list test builds a TfBankiFirmy,
 * calls Mcreate with false for the plain list or true for the dictionary, and then reads the
 * window's query, grid model and actions. The schema text supplies five accounts, of which just
 * two may appear. The manager test needs no rows and uses an unopened query.
 */
#include "windows/lists/oBankiFirmy.h"
#include "windows/lists/uDefOdzialMgrAbstract.h"

#include "controls/buttons/vhMenuPanel.h"
#include "controls/grids/DataSetTableModel.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/Field.h"
#include "tables/generated/Registry.h"
#include "database/tests/FirmaTest.h"
#include "windows/tests/BankiFirmySchema.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

QString Schema()
{
    // Accounts 10 and 11 must be listed and the other three must not. Account 12 has 0 as its
    // fourth value where the listed ones have 1, account 13 has 1 as its third where they have 2,
    // and account 14 points to bank 99, which has no BANK row.
    return wintest::BankiFirmySchema(QStringLiteral(R"(
INSERT INTO BANK VALUES (1, 'Bank Polski');
INSERT INTO BANK VALUES (2, 'Bank Śląski');
INSERT INTO DEFKBI VALUES (10, 1, 2, 1, 'Rachunek główny', '11 1000 0000');
INSERT INTO DEFKBI VALUES (11, 2, 2, 1, 'Rachunek walutowy', '22 2000 0000');
INSERT INTO DEFKBI VALUES (12, 1, 2, 0, 'Zamknięty', '33');
INSERT INTO DEFKBI VALUES (13, 1, 1, 1, 'Kasa', '');
INSERT INTO DEFKBI VALUES (14, 99, 2, 1, 'Bez banku', '44');
)"));
}

class BankiFirmyTest : public vhdbtest::TFirmaTest {
protected:
    BankiFirmyTest() : TFirmaTest(Schema())
    {
        // Done in the constructor, so the ids are assigned before a test body creates its window.
        tables::AssignTableDefinitionIds();
    }
};

TEST_F(BankiFirmyTest, ListsActiveCompanyAccountsWithTheirBanks)
{
    TfBankiFirmy list;
    list.Mcreate(false);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Banki firmy"));
    EXPECT_EQ(list.PlikDoDruku, list.QueryMain()) << "printing uses the list's query";
    EXPECT_TRUE(list.P_przyciski()->MenuOrderSet());
    TvhQuery& query = *list.QueryMain();
    QStringList names;
    QStringList labels;
    for (int i = 0; i < query.FieldCount(); ++i) {
        names << query.Fields()[i]->FieldName();
        labels << query.Fields()[i]->DisplayLabel();
    }
    // Index 1 is left out of the name comparison; that column is covered by its label below and by
    // reading ID_DEFKBI from the rows.
    EXPECT_EQ(names.mid(0, 1) + names.mid(2), (QStringList{"NazwaB", "NazwaD", "KONTOBANKOWE"}));
    EXPECT_EQ(labels[0], QStringLiteral("Nazwa banku"));
    EXPECT_EQ(labels[1], QStringLiteral("Id definicji KBI"));
    EXPECT_EQ(labels[2], QStringLiteral("Nazwa konta"));
    EXPECT_EQ(labels[3], QStringLiteral("Nr konta"));
    QStringList rows;
    for (bool more = query.vhFirst(QString()); more; more = query.vhNext(QString()))
        rows << query.FieldByName(QStringLiteral("ID_DEFKBI"))->AsString() + u' '
                    + query.FieldByName(QStringLiteral("NazwaB"))->AsString() + u' '
                    + query.FieldByName(QStringLiteral("NazwaD"))->AsString();
    // Sorting frees the comparison from the order in which the query returns the rows. Both ids
    // have two digits, so text order is also id order.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"10 Bank Polski Rachunek główny", "11 Bank Śląski Rachunek walutowy"}));
    EXPECT_EQ(list.GridModel()->rowCount(), 2);
}

TEST_F(BankiFirmyTest, TheListIsReadOnlyAndTheDictionaryKeepsItsOwnId)
{
    TfBankiFirmy dictionary;
    dictionary.Mcreate(true);
    EXPECT_EQ(dictionary.WindowId(), TfBankiFirmy::kWindowId);
    for (QAction* action : {dictionary.AD_Pokaz, dictionary.AD_Dodaj, dictionary.AD_Popraw, dictionary.AD_Usun}) {
        EXPECT_FALSE(action->isEnabled());
        EXPECT_FALSE(action->isVisible());
    }
    dictionary.show();
    const int rows = dictionary.QueryMain()->RecordCount();
    // The row count was taken before these keys and must be the same after them, with no modal
    // window left open.
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F8})
        QTest::keyClick(&dictionary, key);
    EXPECT_EQ(dictionary.QueryMain()->RecordCount(), rows);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A manager that tells which of its hooks ran.
class TProbnyMgr : public TDefOdzialMgrAbstract {
public:
    using TDefOdzialMgrAbstract::TDefOdzialMgrAbstract;
    // Records what is already stored when the hook runs. A hook called before Create had passed on
    // the query and the text "M" would leave the flag false.
    void Init() override { Initialised = fQueryMain != nullptr && fId_MscWystDok_TablePref == QStringLiteral("M"); }
    bool PokazOkienkoSlownikow() override { return false; }
    bool SlownikiDefiniowaneDostepne() override { return false; }
    void SetSqlWhereDefAnalForJoinTable(TJoinTable*) override {}
    void GetNewFiltrDefAfterChangeContext() override {}
    bool WszystkieSlownikiPodane() override { return true; }
    QString GetCaptionForFiltrAction() override { return QString(); }
    bool Initialised = false;
};

TEST_F(BankiFirmyTest, ABranchManagerRunsItsInitialisationHookWhenCreated)
{
    QWidget owner;
    TvhQuery query;
    auto manager = TDefOdzialMgrAbstract::Create<TProbnyMgr>(&owner, nullptr, &query, QStringLiteral("M"));
    EXPECT_TRUE(manager->Initialised);
    // The first argument of Create becomes the parent, and Qt deletes children together with their
    // parent.
    EXPECT_EQ(manager->parent(), &owner);
}

} // namespace
