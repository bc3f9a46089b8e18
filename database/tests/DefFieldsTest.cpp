/*
 * Checks the table registry and the field definition lists: how ids are given and refused, how
 * definitions are added, looked up and shared, and how stored values are turned into descriptions.
 * FiltrDefFields builds the five-field list that several tests start from, and FailureOf turns an
 * expected exception into text to compare. Registering a list writes the table's name into its
 * definitions. The global registry is shared by the tests of the process and keeps their tables,
 * so those tests compare ids relatively and use table names of their own.
 */
#include "database/DefFields.h"

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The message of the exception the call raises; empty when it raises none.
template <typename Call>
QString FailureOf(Call call)
{
    // Only the platform's Exception is caught; another type passes through and fails the test.
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// The table the filter windows register, as they build it.
std::shared_ptr<TdefPol> FiltrDefFields()
{
    // The tests depend on the order and the number of these calls: ID_FILTRDEF is expected at
    // position 0, and five definitions become ten in the self-assignment test.
    auto pol = std::make_shared<TdefPol>();
    const QString none;
    pol->DodajPoleDef("ID_FILTRDEF", ftInteger, 0, false, false, none, none, none, rpData, rwInne, false, false);
    pol->DodajPoleDef("ID_UZYTKOWNIK", ftInteger, 0, false, false, none, none, none, rpData, rwInne, false, false);
    // A text field needs a length above zero or DodajPoleDef raises; the memo below may have 0.
    pol->DodajPoleDef("NAZWA", ftString, 80, false, true, "Nazwa filtru", none, none, rpData, rwInne, false, false);
    pol->DodajPoleDef("OPIS", ftMemo, 0, false, true, "Opis", none, none, rpData, rwInne, false, false);
    pol->DodajPoleDef("WYWOLAJ", ftSmallint, 0, true, true, "Wywołaj dla wszystkich", none, none, rpData, rwTak,
        false, false);
    return pol;
}

TEST(TdefTabelTest, IdsFollowRegistrationAndUnknownIdsFail)
{
    // A registry of its own, so the ids start at 0 whatever the global one holds.
    TdefTabel registry;
    auto first = std::make_unique<TdefTabeli>();
    first->NazwaTabeli = "FILTRDEF";
    auto second = std::make_unique<TdefTabeli>();
    second->NazwaTabeli = "FILTRDEF_USER";
    EXPECT_EQ(registry.Add(std::move(first)), 0);
    EXPECT_EQ(registry.Add(std::move(second)), 1);
    EXPECT_EQ(registry.Get(1)->NazwaTabeli, "FILTRDEF_USER");
    // With two tables the valid ids are 0 and 1, so these are the nearest wrong ids on both sides.
    for (int id : {-1, 2})
        EXPECT_EQ(FailureOf([&] { registry.Get(id); }), "Nie ma definicji pliku o takim numerze.") << id;
    // Names are compared without regard to case but as a whole, so the mere beginning "FILTR"
    // finds nothing. An unknown name gives null, where an unknown id raises.
    EXPECT_EQ(registry.Find("filtrdef_user"), registry.Get(1));
    EXPECT_EQ(registry.Find("FILTR"), nullptr);
}

TEST(DefFieldsRegistryTest, RegisteredTableIsFoundByIdAndNameAndStampsItsFields)
{
    // Taken before registering, because other tests may already have added tables; the new id must
    // equal this count.
    const int before = GlobalDefTabel().Count();
    auto pol = FiltrDefFields();
    TdefPola* nazwa = pol->PodajPole("nazwa");
    ASSERT_NE(nazwa, nullptr);
    // Before registration a definition belongs to no table, and its table name is empty.
    EXPECT_EQ(nazwa->NazwaTabeli(), QString());

    const int32_t id = RegisterDefTabeli("FILTRDEF_REG", "ignored", pol);
    EXPECT_EQ(id, before);
    EXPECT_EQ(GetDefTabeli(id)->NazwaTabeli, "FILTRDEF_REG");
    // The second argument of RegisterDefTabeli is not kept: "ignored" was passed, and the alias
    // stays empty.
    EXPECT_EQ(GetDefTabeli(id)->AliasTabeli, QString());
    // The registry holds the same list, not a copy, so later changes to the list are seen through
    // both.
    EXPECT_EQ(GetDefTabeli(id)->defPol, pol);
    EXPECT_EQ(FindDefTabeli("filtrdef_reg"), GetDefTabeli(id));
    EXPECT_EQ(FindDefTabeli("NO_SUCH_TABLE"), nullptr);
    for (int i = 0; i < pol->Count(); ++i)
        EXPECT_EQ(pol->PodajPole(i)->NazwaTabeli(), "FILTRDEF_REG") << i;
    EXPECT_EQ(FailureOf([&] { GetDefTabeli(GlobalDefTabel().Count()); }), "Nie ma definicji pliku o takim numerze.");
    EXPECT_EQ(FailureOf([] { GetDefTabeli(-1); }), "Nie ma definicji pliku o takim numerze.");
}

TEST(DefFieldsRegistryTest, OneListUnderTwoTablesIsSharedAndStampedWithTheLatter)
{
    auto pol = FiltrDefFields();
    const int32_t first = RegisterDefTabeli("SHARED_A", QString(), pol);
    const int32_t second = RegisterDefTabeli("SHARED_B", QString(), pol);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(GetDefTabeli(first)->defPol, GetDefTabeli(second)->defPol);
    // A definition has room for one table name, so the later registration overwrites the earlier.
    // Fields reached through SHARED_A also answer "SHARED_B".
    EXPECT_EQ(pol->PodajPole(0)->NazwaTabeli(), "SHARED_B");
}

TEST(DefFieldsRegistryTest, JoinTableFieldNameJoinsWithUnderscore)
{
    EXPECT_EQ(JoinTableFieldName("KONTRAHENT", "NAZWA"), "KONTRAHENT_NAZWA");
}

TEST(TdefPolTest, DodajPoleDefFillsTheDefinitionAndTakesTheLabelAsDescription)
{
    TdefPol pol;
    // The empty argument after the default expression "0" is the description, so the label is used
    // for it. The next call passes "Treść" there, which wins over its label.
    pol.DodajPoleDef("WYWOLAJ_DLA_MNIE", ftSmallint, 0, true, true, "Wywołaj dla aktualnego Użytkownika", "0",
        QString(), rpData, rwTak, true, false);
    pol.DodajPoleDef("DEFFILTRU", ftMemo, 0, false, false, "Definicja filtru", QString(), "Treść", rpData, rwInne,
        false, true);
    const TdefPola* first = pol.PodajPole(0);
    EXPECT_EQ(first->FieldName, "WYWOLAJ_DLA_MNIE");
    EXPECT_EQ(first->FieldType, ftSmallint);
    EXPECT_TRUE(first->required);
    EXPECT_TRUE(first->visible);
    EXPECT_EQ(first->DefaultExpression, "0");
    EXPECT_EQ(first->OpisPola, "Wywołaj dla aktualnego Użytkownika");
    EXPECT_EQ(first->rodzajWysw, rwTak);
    EXPECT_TRUE(first->UpperCase);
    EXPECT_FALSE(first->PseudoMemoField);
    // This member and the value lists are not arguments of DodajPoleDef and must keep their
    // initial state.
    EXPECT_FALSE(first->AllowRequiredStringEmpty);
    EXPECT_EQ(first->ListaWartosci, nullptr);
    EXPECT_FALSE(first->wartosci.isValid());
    EXPECT_FALSE(first->opisy.isValid());
    EXPECT_EQ(pol.LastPoleDef()->OpisPola, "Treść");
    EXPECT_TRUE(pol.LastPoleDef()->PseudoMemoField);
}

TEST(TdefPolTest, TextAndBlobWithoutSizeAreRefused)
{
    struct Case {
        TFieldType type;
        int32_t size;
        bool refused;
    };
    // Size 0 is refused for ftString and ftBlob but accepted for ftMemo, which needs no length.
    // Size 1 is the smallest that a text may have.
    const Case cases[] = {
        {ftString, 0, true},
        {ftBlob, 0, true},
        {ftString, 1, false},
        {ftMemo, 0, false},
        {ftInteger, 0, false},
    };
    for (const Case& c : cases) {
        // A new list for each row, so the count is 1 after an accepted call and 0 after a refused
        // one, which must add nothing.
        TdefPol pol;
        const QString failure = FailureOf([&] {
            pol.DodajPoleDef("NAZWA", c.type, c.size, false, true, "Nazwa", QString(), QString(), rpData, rwInne,
                false, false);
        });
        EXPECT_EQ(failure, c.refused ? QStringLiteral("Podaj długość pole o nazwie : NAZWA") : QString()) << c.type;
        EXPECT_EQ(pol.Count(), c.refused ? 0 : 1) << c.type;
    }
}

TEST(TdefPolTest, LookupsByPositionAndName)
{
    TdefPol empty;
    // An empty list answers null for its last definition, but asking for a position raises. A
    // lookup by an unknown name gives null as well.
    EXPECT_EQ(empty.LastPoleDef(), nullptr);
    EXPECT_EQ(FailureOf([&] { empty.PodajPole(0); }), "Nie ma definicji pola o takim numerze.");

    auto pol = FiltrDefFields();
    EXPECT_EQ(pol->PodajPole("id_filtrdef"), pol->PodajPole(0));
    EXPECT_EQ(pol->PodajPole("BRAK"), nullptr);
    EXPECT_EQ(pol->LastPoleDef(), pol->PodajPole(pol->Count() - 1));
    for (int index : {-1, pol->Count()})
        EXPECT_EQ(FailureOf([&] { pol->PodajPole(index); }), "Nie ma definicji pola o takim numerze.") << index;
}

TEST(TdefPolTest, SetLastPoleDataSetNeedsAValueListDefinition)
{
    TdefPol pol;
    // With no definition to attach the values to, the call does nothing and raises nothing.
    pol.SetLastPoleDataSet(QVariantList{1}, QVariantList{"Jeden"});
    EXPECT_EQ(pol.Count(), 0);

    pol.DodajPoleDef("STATUS", ftInteger, 0, false, true, "Status", QString(), "Stan", rpData, rwInne, false, false);
    // The message names the field by its description "Stan", not by "STATUS" or the label. The
    // kind is checked before anything is stored, so both lists stay unset.
    EXPECT_EQ(FailureOf([&] { pol.SetLastPoleDataSet(QVariantList{1}, QVariantList{"Jeden"}); }),
        "Błąd definicji typów w polu \"Stan\" :Wartości i opisy są tylko dla pól rodzaju : rpDataSet");
    EXPECT_FALSE(pol.LastPoleDef()->wartosci.isValid());
    EXPECT_FALSE(pol.LastPoleDef()->opisy.isValid());

    pol.DodajPoleDef("RODZAJ", ftInteger, 0, false, true, "Rodzaj", QString(), QString(), rpDataSet, rwInne, false,
        false);
    pol.SetLastPoleDataSet(QVariantList{1, 2}, QVariantList{"Jeden", "Dwa"});
    EXPECT_EQ(pol.LastPoleDef()->wartosci.toList(), (QVariantList{1, 2}));
    EXPECT_EQ(pol.LastPoleDef()->opisy.toList(), (QVariantList{"Jeden", "Dwa"}));
}

TEST(TdefPolTest, AssignedDefinitionsAreTheSameObjectsAndOutliveTheirSource)
{
    auto target = std::make_unique<TdefPol>();
    // Declared outside the block so that the pointer can still be compared after the source list
    // is destroyed.
    TdefPola* shared = nullptr;
    {
        auto source = FiltrDefFields();
        target->AssignDefPol(source.get());
        // Null adds nothing and does not clear what the target already has.
        target->AssignDefPol(nullptr);
        ASSERT_EQ(target->Count(), source->Count());
        shared = source->PodajPole("NAZWA");
        EXPECT_EQ(target->PodajPole("NAZWA"), shared);
    }
    // The source list is gone; the definitions it handed over stay alive in the target.
    EXPECT_EQ(target->PodajPole("NAZWA"), shared);
    EXPECT_EQ(shared->DisplayLabel, "Nazwa filtru");

    // Assigning appends instead of replacing, even from the list itself: 5 definitions become 10,
    // and position 5 holds the same object as position 0. The copying must stop at the original
    // five although the list grows meanwhile.
    target->AssignDefPol(target.get());
    EXPECT_EQ(target->Count(), 10);
    EXPECT_EQ(target->PodajPole(5), target->PodajPole(0));
}

TEST(TdefPolaTest, PobierzOpisNamesStoredValues)
{
    TdefPola field;
    field.rodzajPola = rpDataSet;
    // Values and descriptions are paired by position. The second 2 is there to show which
    // description is taken for a duplicate.
    field.wartosci = QVariantList{1, 2, 2};
    field.opisy = QVariantList{"Jeden", "Dwa", "Drugie dwa"};
    struct Case {
        QString value;
        QString description;
    };
    const Case cases[] = {
        {"1", "Jeden"},
        {"2", "Dwa"},         // the first match wins
        {"7", "7"},           // not in the list: the value itself
        {"abc", "abc"},       // does not convert to the stored kind: the value itself
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field.PobierzOpis(c.value), c.description) << c.value.toStdString();

    TdefPola texts;
    texts.rodzajPola = rpDataSet;
    // Text values are matched with regard to case. "B" is found at position 1, but the
    // descriptions end at position 0, so the value itself comes back.
    texts.wartosci = QVariantList{"A", "B"};
    texts.opisy = QVariantList{"Aktywny"};
    EXPECT_EQ(texts.PobierzOpis("A"), "Aktywny");
    EXPECT_EQ(texts.PobierzOpis("a"), "a");
    EXPECT_EQ(texts.PobierzOpis("B"), "B");  // no description at that position

    // The lists are still filled, but they count only for rpDataSet, so the value is returned
    // unchanged.
    field.rodzajPola = rpData;
    EXPECT_EQ(field.PobierzOpis("1"), "1");
    TdefPola withoutLists;
    withoutLists.rodzajPola = rpDataSet;
    EXPECT_EQ(withoutLists.PobierzOpis("1"), "1");
}

TEST(TdefPolaTest, RwSumowacHoldsForSummableKindsOnly)
{
    // Kinds missing here are expected not to be summable, so a new summable kind has to be added
    // to this set as well.
    const std::set<int> summable = {rwIlosc, rwIloscZero, rwWartosc, rwWartoscZero, rwWaga, rwCztery,
        rwWartoscBezWal, rwIloscGM, rwIloscZeroGM, rwBezPrecinka, rwIloscCzas, rwIloscCzasZero, rwCzasInt,
        rwIloscKPCzynnosci, rwIloscZZerem, rwIloscCzasSec, rwWartoscTrzy};
    TdefPola field;
    // Goes through the numbers from 0 to RodzajWyswCount - 1, so a kind added within that range is
    // checked without a change to the loop.
    for (int kind = 0; kind < RodzajWyswCount; ++kind) {
        field.rodzajWysw = TrodzajWysw(kind);
        EXPECT_EQ(field.rwSumowac(), summable.count(kind) == 1) << kind;
    }
    // These three are checked by name too, so adding one of them to the set by mistake does not
    // hide the rule.
    field.rodzajWysw = rwCena;
    EXPECT_FALSE(field.rwSumowac());
    field.rodzajWysw = rwProcent;
    EXPECT_FALSE(field.rwSumowac());
    field.rodzajWysw = rwData;
    EXPECT_FALSE(field.rwSumowac());
}

} // namespace
