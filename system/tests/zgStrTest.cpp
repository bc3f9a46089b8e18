#include "foundation/system/biblStr.h"
#include "tables/shared/zgStr.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(zgStrTest, ProgramNamesOnlyForKnownIdentifiers)
{
    for (int32_t id : {-13, -12, -11, -8, -6, -5, -2, -1}) {
        QString name;
        NazwaProgramuWgIdentyfikatora(id, name);
        EXPECT_FALSE(name.isEmpty()) << id;
    }
    QString eight, five;
    NazwaProgramuWgIdentyfikatora(-8, eight);
    NazwaProgramuWgIdentyfikatora(-5, five);
    EXPECT_EQ(eight, five);
    for (int32_t id : {-10, -9, -7, -4, -3, 0, 5, -14}) {
        QString name = QStringLiteral("x");
        NazwaProgramuWgIdentyfikatora(id, name);
        EXPECT_TRUE(name.isEmpty()) << id;
    }
}

TEST(zgStrTest, PreparedListsAndFilters)
{
    EXPECT_EQ(ListaDokladnosci(), (QVariantList{4, 3, 2, 1, 0, -1}));
    EXPECT_EQ(ListaDokladnosciTekst().first().toString(), QStringLiteral("0,0001"));
    EXPECT_EQ(ListaDokladnosciTekst().last().toString(), QStringLiteral("10"));
    EXPECT_EQ(FiltrKKHMiesieczny().OMR, Miesieczne);
    EXPECT_EQ(FiltrKKHRoczny().RodzajUjecia, ruBilansowe);
    EXPECT_TRUE(FiltrKKHOkresowy().ZakresKont.isEmpty());
}

TEST(zgStrTest, OneValueQueriesOnTheBrowseTransactions)
{
    QVariant result = 1;
    PodajzQueryVarSQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), true, result);
    EXPECT_FALSE(result.isValid());

    systest::TSystemAndCompany db;
    db.FirmaFile.Execute(QStringLiteral("INSERT INTO KONFFIRMY VALUES (7, 'siedem');"));
    EXPECT_EQ(PodajzQueryFirmy(QStringLiteral("WARTOSC"), QStringLiteral("KONFFIRMY"), QStringLiteral("NUMERPARAM = 7")).AsString(),
              QStringLiteral("siedem"));
    EXPECT_EQ(PodajzQueryVarFirmy(QStringLiteral("NUMERPARAM, WARTOSC"), QStringLiteral("KONFFIRMY"), QString()),
              (QVariantList{7, QStringLiteral("siedem")}));
    PodajzQueryVarSQL(QStringLiteral("SELECT LOGIN FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = 5"), true, result);
    EXPECT_EQ(result.toList().value(0).toString(), QStringLiteral("anowak"));

    // The foundation reaches the same routine through its hook.
    ASSERT_EQ(biblStr::GlobalQueryHook, &PodajzQueryVarSQL);
    biblStr::GlobalQueryHook(QStringLiteral("SELECT WARTOSC FROM KONFFIRMY"), false, result);
    EXPECT_EQ(result.toList().value(0).toString(), QStringLiteral("siedem"));
}

} // namespace
