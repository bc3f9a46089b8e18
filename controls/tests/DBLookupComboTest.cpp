/*
 * Checks a combo box that fills its list from a lookup table and keeps the chosen key in a field
 * of a query, and a second combo whose items come from a field definition. GroupCombo opens a
 * query over the users and binds a lookup combo to its group key; the test then shows the combo on
 * a form, moves the query or presses keys, and reads the list and the field. Tests that put the
 * row into edit cancel it before they end.
 */
#include "controls/lists/ValCombo.h"
#include "controls/lists/vhDBLookupComboBox.h"
#include "controls/tests/DataAwareBarsTestSupport.h"
#include "database/DefFields.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Exception.h"

#include <QAbstractItemView>

namespace {

// Adds to the shared database fixture a combo bound to the group of the current user.
class DBLookupComboTest : public DataAwareBarsTest {
protected:
    // Hands the query back through users, so the test can move it, and returns the combo without a
    // parent; the caller passes it to a test form. With activeOnly the list is narrowed to active
    // groups.
    TvhDBLookupComboBox* GroupCombo(TvhQuery*& users, bool activeOnly = false)
    {
        users = &Query(QStringLiteral("SELECT * FROM UZYTKOWNIK ORDER BY ID_UZYTKOWNIK"));
        auto* combo = new TvhDBLookupComboBox;
        // The table, key and display column are set before the combo is bound, since the list is
        // built from them.
        combo->ListTableName = QStringLiteral("GRUPAUZYT");
        combo->ListID_FieldName = QStringLiteral("ID_GRUPAUZYT");
        combo->ListDisplayFields = QStringLiteral("NAZWAGRUPY");
        combo->SetEnableFiltrColActive(activeOnly);
        combo->SetDataSource(Source());
        combo->SetDataField(QStringLiteral("ID_GRUPAUZYT"));
        return combo;
    }

    // Returns the texts in list order, so a comparison checks the sorting as well as the content.
    static QStringList Items(const QComboBox& combo)
    {
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        return texts;
    }
};

TEST_F(DBLookupComboTest, TheSelectIsBuiltFromTheProperties)
{
    TvhDBLookupComboBox combo;
    combo.ListTableName = QStringLiteral("GRUPAUZYT");
    combo.ListID_FieldName = QStringLiteral("ID_GRUPAUZYT");
    combo.ListDisplayFields = QStringLiteral("NAZWAGRUPY");
    // With no order given, the list is sorted by the display column, and rkAll adds no condition.
    EXPECT_EQ(combo.BuildSelect(rkAll), QStringLiteral("SELECT ID_GRUPAUZYT, NAZWAGRUPY FROM GRUPAUZYT ORDER BY NAZWAGRUPY"));
    combo.ListDisplayFields = QStringLiteral("NAZWA;OPIS");
    combo.ListTableWhere = QStringLiteral("ID > 0");
    combo.ListOrderBy = QStringLiteral("ID");
    // The semicolon list becomes separate columns, and the activity condition is joined to the
    // combo's own with AND. The comparison is literal, down to the two spaces before AND.
    EXPECT_EQ(combo.BuildSelect(rkActive),
              QStringLiteral("SELECT ID_GRUPAUZYT, NAZWA, OPIS FROM GRUPAUZYT WHERE ID > 0  AND (AKTYWNY = 1) ORDER BY ID"));
    // Without a condition of its own the activity test has to open the WHERE clause itself, with
    // no AND left over.
    combo.ListTableWhere.clear();
    EXPECT_EQ(combo.BuildSelect(rkNotActive),
              QStringLiteral("SELECT ID_GRUPAUZYT, NAZWA, OPIS FROM GRUPAUZYT WHERE (AKTYWNY = 0) ORDER BY ID"));
}

TEST_F(DBLookupComboTest, ShowsTheGroupOfTheRowAndWritesTheChosenOne)
{
    TvhQuery* users = nullptr;
    TvhDBLookupComboBox* combo = GroupCombo(users);
    TTestForm form(combo);
    ASSERT_TRUE(form.Active);
    EXPECT_EQ(Items(*combo), (QStringList{QStringLiteral("Administratorzy"), QStringLiteral("Dawni"), QStringLiteral("Księgowość")}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Administratorzy"));
    users->Next();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Dawni"));
    combo->setFocus();
    // Down goes from Dawni to the next name, Księgowość, and its key 1 is in the field at once,
    // with focus still in the combo.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(users->State(), dsEdit);
    EXPECT_EQ(users->FieldByName(QStringLiteral("ID_GRUPAUZYT"))->AsInteger(), 1);
    users->Cancel();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Dawni"));
}

TEST_F(DBLookupComboTest, AnInactiveGroupIsShownLastInItalicsWhileTheRowHoldsIt)
{
    TvhQuery* users = nullptr;
    TvhDBLookupComboBox* combo = GroupCombo(users, true);
    TTestForm form(combo);
    ASSERT_TRUE(form.Active);
    EXPECT_EQ(Items(*combo), (QStringList{QStringLiteral("Administratorzy"), QStringLiteral("Księgowość")}));
    users->Next();
    // The second user belongs to the inactive Dawni. By name it would stand second, but it is
    // added after the active groups, at index 2.
    EXPECT_EQ(Items(*combo), (QStringList{QStringLiteral("Administratorzy"), QStringLiteral("Księgowość"), QStringLiteral("Dawni")}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Dawni"));
    EXPECT_TRUE(combo->itemData(2, Qt::FontRole).value<QFont>().italic());
    EXPECT_EQ(combo->Id_RecNotActive(), 3);
    // Going back to a user with an active group takes the extra item out of the list again.
    users->Prior();
    EXPECT_EQ(Items(*combo), (QStringList{QStringLiteral("Administratorzy"), QStringLiteral("Księgowość")}));
}

TEST_F(DBLookupComboTest, ARefusedGroupIsToldAndShownBackAndTheNextChoiceIsWritten)
{
    TvhQuery* users = nullptr;
    TvhDBLookupComboBox* combo = GroupCombo(users);
    TTestForm form(combo);
    ASSERT_TRUE(form.Active);
    TField* group = users->FieldByName(QStringLiteral("ID_GRUPAUZYT"));
    const int32_t before = group->AsInteger();
    bool refuse = true;
    // The handler throws while the field is being set. It reads refuse by reference, so the test
    // can lift the refusal later without replacing the handler.
    group->OnValidate = [&refuse](TField*) {
        if (refuse)
            throw Exception(QStringLiteral("Grupa zablokowana"));
    };
    TMessageCatcher messages;
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(messages.Texts.size(), 1) << messages.Texts.join(u'|').toStdString();
    EXPECT_TRUE(messages.Texts.first().contains(QStringLiteral("Grupa zablokowana"))) << messages.Texts.first().toStdString();
    EXPECT_EQ(group->AsInteger(), before);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Administratorzy"));

    refuse = false;
    const qsizetype told = messages.Texts.size();
    // The refusal put the combo back on Administratorzy, so Down reaches Dawni once more. Had the
    // index stayed on Dawni, this key would have chosen Księgowość.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(messages.Texts.size(), told);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Dawni"));
    EXPECT_EQ(group->AsInteger(), combo->currentData().toInt());
    EXPECT_NE(group->AsInteger(), before);
    users->Cancel();
}

TEST_F(DBLookupComboTest, TheEmptyItemClearsTheField)
{
    TvhQuery* users = nullptr;
    TvhDBLookupComboBox* combo = GroupCombo(users);
    combo->NullValueEmptyItem = true;
    TTestForm form(combo);
    ASSERT_TRUE(form.Active);
    // NullValueEmptyItem was set after the combo had been bound, so the list is loaded again
    // before its first item is examined.
    combo->RefreshLockupList();
    EXPECT_EQ(combo->itemData(0).toInt(), TvhDBLookupComboBox::EmptyItemKey);
    combo->setFocus();
    // Home picks the first item, the empty one. The field becomes null; the item's key is not
    // stored as a value.
    QTest::keyClick(combo, Qt::Key_Home);
    EXPECT_TRUE(users->FieldByName(QStringLiteral("ID_GRUPAUZYT"))->IsNull());
    users->Cancel();
}

TEST_F(DBLookupComboTest, AReadOnlyComboCanBeBrowsedWithoutChangingTheValue)
{
    TvhQuery* users = nullptr;
    TvhDBLookupComboBox* combo = GroupCombo(users);
    combo->SetReadOnly(true);
    TTestForm form(combo);
    ASSERT_TRUE(form.Active);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    combo->showPopup();
    combo->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is sent by hand to imitate a choice
    // made by the user in the list.
    emit combo->activated(2);
    combo->hidePopup();
    // After browsing by key, popup and index, the text is again that of the field, and no edit was
    // started.
    EXPECT_EQ(combo->currentText(), QStringLiteral("Administratorzy"));
    EXPECT_EQ(users->State(), dsBrowse);
}

TEST_F(DBLookupComboTest, AClosedDataSetLoadsTheListOnceItOpens)
{
    // The last argument leaves the query closed, so the combo is bound before there is any row to
    // show.
    TvhQuery& users = Query(QStringLiteral("SELECT * FROM UZYTKOWNIK ORDER BY ID_UZYTKOWNIK"), false, false);
    auto* combo = new TvhDBLookupComboBox;
    combo->ListTableName = QStringLiteral("GRUPAUZYT");
    combo->ListID_FieldName = QStringLiteral("ID_GRUPAUZYT");
    combo->ListDisplayFields = QStringLiteral("NAZWAGRUPY");
    combo->SetDataSource(Source());
    combo->SetDataField(QStringLiteral("ID_GRUPAUZYT"));
    TTestForm form(combo);
    EXPECT_EQ(combo->count(), 0);
    // Opening the query is enough to load the list and select the group; the test makes no refresh
    // call.
    users.Open();
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Administratorzy"));
}

TEST(ValueComboTest, ItemsComeFromTheFieldDefinitionsValueList)
{
    TdefPola definition;
    definition.FieldName = QStringLiteral("RODZAJ");
    definition.FieldType = ftInteger;
    definition.rodzajPola = rpDataSet;
    // Values and captions are paired by position: 1 is Sprzedaż and 2 is Zakup, so the caption at
    // index 1 is Zakup.
    definition.wartosci = QVariantList{1, 2};
    definition.opisy = QVariantList{QStringLiteral("Sprzedaż"), QStringLiteral("Zakup")};
    TDBValueComboBox combo;
    combo.SetItemsFromField(&definition);
    ASSERT_EQ(combo.Items().Count(), 2);
    EXPECT_EQ(combo.Items().Strings(1), QStringLiteral("Zakup"));
    // The value lists stay filled; only the kind changes, and with rpData they give no items.
    definition.rodzajPola = rpData;
    TDBValueComboBox other;
    other.SetItemsFromField(&definition);
    EXPECT_EQ(other.Items().Count(), 0);
}

} // namespace
