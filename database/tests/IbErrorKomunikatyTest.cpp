/*
 * Checks how Firebird error texts are turned into Polish messages for the user. One group of
 * functions cuts a constraint name, index name or exception number out of the server's text; the
 * other looks a name up in a table of messages. The table tests run once for each TNamedText row,
 * and the plain tests cover the cutting and the names that must give nothing. The cut names come
 * out in upper case because the lookups tell upper from lower case. A failed search gives an empty
 * string, or 0 for a number.
 */
#include "database/IbErrorKomunikaty.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

using namespace IbErrorKomunikaty;

namespace {

// Points at string literals, which live as long as the program, so rows can be copied freely. The
// texts hold Polish letters and are read as UTF-8 in the tests.
struct TNamedText {
    const char* Name;
    const char* Text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TNamedText. Without it a failing row would be shown as raw bytes instead of its key name.
void PrintTo(const TNamedText& row, std::ostream* os) { *os << row.Name; }

// Empty, because it only ties the rows to their test. Each table has its own fixture class, so
// that its rows run against its own lookup function.
class ForeignKeyTableTest : public ::testing::TestWithParam<TNamedText> {};

TEST_P(ForeignKeyTableTest, NameGivesItsText)
{
    // The whole text is compared, blanks and punctuation included, so a change of wording in the
    // table needs the same change in the row below.
    EXPECT_EQ(ForeignKeyMessage(QString::fromUtf8(GetParam().Name)), QString::fromUtf8(GetParam().Text));
}

// A sample of the table, chosen for its special cases, not a full copy. ForeignKeyMessage searches
// both halves, so the rows may come from either.
INSTANTIATE_TEST_SUITE_P(
    Rows, ForeignKeyTableTest,
    ::testing::Values(
        TNamedText{"FK_DANEKONT_KONTRAH_P_KONTRAH", "Nie można usunąć kontrahenta, ponieważ jest nabywcą dla innych kontrahentów."},
        TNamedText{"FK_KARTOTEK_KARTOTEKA_JM", "Nie można usunąć jednostki miary, ponieważ jest wykorzystywana w kartotekach magazynowych."},
        TNamedText{"FK_SKLADSTA_SKLSZSTPL_STALAPLA", "Nie można usunąć stałej płacowej, ponieważ została ona już użyta zaszeregowaniu."},
        TNamedText{"FK_ZALACZNIKEMAIL_KORSERYJNA", "Nie można usunąć korespondencji seryjnej, ponieważ posiada załączniki"},
        TNamedText{"FK_CZYNKPRTECH_SPISKPRTECH", "Nie można usunąć  karty pracy - spis, ponieważ zawiera karty pracy czynności."},
        TNamedText{"FK_KARTPOWIAZANA_KARTOTEKAPOW", "Nie można usunąć kartoreki, ponieważ powiązana jest ona z inną kartoteką."},
        // Written twice in the table; the first row with its double blank counts.
        TNamedText{"FK_POZDEKRE_DEF_DEK_P_DEFDEKRD", "Nie można usunąć  definicji dekretu, ponieważ ma ona zdefiniowane pozycje."},
        TNamedText{"FK_NAGLPK_NAGLPKDEF_DEFDEKRD", "Nie można usunąć  definicji dekretu, ponieważ jest ona używana w dokumentach."},
        // The alert definitions' two keys.
        TNamedText{"FK_ALERT_ALERTKONF", "Nie można usunąć rodzaju alertu, ponieważ jest powiązany z utworzonymi alertami."},
        TNamedText{"FK_ALERTKONFUZYT_ALERTKONF", "Nie można usunąć rodzaju alertu, ponieważ posiada zdefiniowanych odbiorców."},
        // The three texts outside the pattern.
        TNamedText{"FK_KPRZPMATDOD_KARTPR", "Kartoteka nie jest używana w produkcji."},
        TNamedText{"FK_NAGL_MAG_NAGL__MAGAZYN", "W definicji urządzenia zewnętrznego nie wybrano magazynu."},
        TNamedText{"FK_REALIZPOZDYSPPRZYG_PRZYG", "Operacja niemożliwa. Wystawiono realizację pozycji dyspozycji."},
        // The last key, found through the second half.
        TNamedText{"FK_ZWOLUZYT_DZIENUZYT", "Nie można usunąć dnia pracy operatora, ponieważ jest wykorzystywany w zwolnieniach operatorów."}));

class UniqueKeyTableTest : public ::testing::TestWithParam<TNamedText> {};

TEST_P(UniqueKeyTableTest, NameGivesItsText)
{
    EXPECT_EQ(UniqueKeyMessage(QString::fromUtf8(GetParam().Name)), QString::fromUtf8(GetParam().Text));
}

// The names start with PK_, MK_ or neither, as MSCSKL_KOD does, so the lookup must not depend on a
// prefix.
INSTANTIATE_TEST_SUITE_P(Rows, UniqueKeyTableTest,
                         ::testing::Values(TNamedText{"PK_WYSTCECHYKONTRAH", "Zdefiniowano już wartość tej cechy dla tego kontrahenta."},
                                           TNamedText{"MK_ZLEC_NRUNIK", "Zlecenie o takim numerze już istnieje."},
                                           TNamedText{"MK_OZNNRWYDRMZ", "Miesjce zakupu o takim kodzie na wydruk już istnieje."},
                                           TNamedText{"MK_MIEJSCESP_ZAMKDNI", "Pozycja na ten dzień już istnieje"},
                                           TNamedText{"MK_KOD", "Symbol o takim kodzie już istnieje."},
                                           TNamedText{"MSCSKL_KOD", "Miejsce składowania o takim kodzie już istnieje."}));

class ExceptionNameTableTest : public ::testing::TestWithParam<TNamedText> {};

TEST_P(ExceptionNameTableTest, NameGivesItsText)
{
    EXPECT_EQ(ExceptionNameMessage(QString::fromUtf8(GetParam().Name)), QString::fromUtf8(GetParam().Text));
}

// The first two names differ only in their ending, "_MSMZ" against "_MS", and have different
// texts. The lookup therefore has to match whole names, not beginnings.
INSTANTIATE_TEST_SUITE_P(
    Rows, ExceptionNameTableTest,
    ::testing::Values(
        TNamedText{"MAGAZYN_PODLEGAKKH_MSMZ",
                   "Pole \"Magazyn podlega księgowaniu\" można zmieniać tylko gdy nie określono miejsc zakupu i sprzedaży."},
        TNamedText{"MAGAZYN_PODLEGAKKH_MS",
                   "Próba przywiązania magazynu do miejsca sprzedaży o niezgodnym znaczniku \"Podlega księgowaniu\"."},
        TNamedText{"STANMAG_NIEAKT_AJESTSTAN", "Na kartotece, na danym magazynie, jeden ze stanów <> 0. Nie można ustawić, że jest nieaktywna."},
        TNamedText{"LOG_POZZR_BLOKADAREZ",
                   "Nie można zmniejszyć/usunąć rezerwacji ponieważ wygenerowano dyspozycje wydania na większą ilość."}));

TEST(IbErrorKomunikatyTest, UnknownOrDifferentlyWrittenNamesGiveNothing)
{
    EXPECT_EQ(ForeignKeyMessage(QStringLiteral("FK_CHILD_PARENT")), QString());
    EXPECT_EQ(ForeignKeyMessage(QString()), QString());
    // The same key in upper case is in the table, so only the case makes this lookup fail.
    EXPECT_EQ(ForeignKeyMessage(QStringLiteral("fk_kartotek_kartoteka_jm")), QString());
    // The halves are separate tables: the first does not hold the keys of the second.
    EXPECT_EQ(ForeignKeyMessage2(QStringLiteral("FK_DANEKONT_KONTRAH_P_KONTRAH")), QString());
    EXPECT_EQ(UniqueKeyMessage(QStringLiteral("PK_PARENT")), QString());
    // A name known to the foreign key table gives nothing here: the kinds of constraint are kept
    // apart, and the caller has to pick the right function.
    EXPECT_EQ(UniqueKeyMessage(QStringLiteral("FK_KARTOTEK_KARTOTEKA_JM")), QString());
    EXPECT_EQ(ExceptionNameMessage(QStringLiteral("kanban_delete")), QString());
    EXPECT_EQ(ExceptionNameMessage(QStringLiteral("KANBAN_DELETE")), QStringLiteral("Nie można usunąć karty będącej w produkcji"));
}

TEST(IbErrorKomunikatyTest, ConstraintNamesAreCutOutOfTheWholeMessage)
{
    // The name ends at the quote before "on table". The lines after it, with another quoted name
    // in "ID_JM", must not disturb the result.
    const QString foreign = QStringLiteral("violation of FOREIGN KEY constraint \"FK_KARTOTEK_KARTOTEKA_JM\" on table \"KARTOTEKA\"\n"
                                           "Foreign key references are present for the record\n"
                                           "Problematic key value is (\"ID_JM\" = 1)");
    EXPECT_EQ(ForeignKeyName(foreign), QStringLiteral("FK_KARTOTEK_KARTOTEKA_JM"));
    EXPECT_EQ(ForeignKeyName(QStringLiteral("violation of FOREIGN KEY constraint \"fk_kartotek_kartoteka_jm\" on table \"kartoteka\"")),
              QStringLiteral("FK_KARTOTEK_KARTOTEKA_JM"));
    // A constraint without the prefix: the text from the start, in no table.
    EXPECT_EQ(ForeignKeyName(QStringLiteral("violation of FOREIGN KEY constraint \"INTEG_7\" on table \"T\"")),
              QStringLiteral("VIOLATION OF FOREIGN KEY CONSTRAINT \"INTEG_7"));
    // The server uses one wording for primary and unique keys, so this one function serves both.
    EXPECT_EQ(PrimaryKeyName(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_WYSTCECHYKONTRAH\" on table \"W\"\n"
                                            "Problematic key value is (\"ID\" = 2)")),
              QStringLiteral("PK_WYSTCECHYKONTRAH"));
    // The word "table" alone is not enough: without the quoted name before "on table" there is no
    // end to cut at, and the result is empty.
    EXPECT_EQ(ForeignKeyName(QStringLiteral("no table named here")), QString());
}

TEST(IbErrorKomunikatyTest, UniqueIndexNameNeedsItsClosingQuote)
{
    // The name is taken from the quotes after "unique index" and put into upper case, so "mk_kod"
    // becomes "MK_KOD". The quoted "KOD" on the next line is not mistaken for it.
    EXPECT_EQ(UniqueIndexName(QStringLiteral("attempt to store duplicate value (visible to active transactions) in unique index \"mk_kod\"\n"
                                             "Problematic key value is (\"KOD\" = 'A')")),
              QStringLiteral("MK_KOD"));
    // A text cut off before the closing quote may hold only part of a name, so nothing is
    // returned, not the rest of the line.
    EXPECT_EQ(UniqueIndexName(QStringLiteral("attempt to store duplicate value in unique index \"MK_KOD")), QString());
    EXPECT_EQ(UniqueIndexName(QStringLiteral("deadlock")), QString());
}

// The message arrives split into lines. The line with the number need not be the first, and
// "Exception" may be written with a capital: "Statement failed" followed by "Exception 7." gives
// 7.
TEST(IbErrorKomunikatyTest, ExceptionNumberOfOldAndNewLayouts)
{
    // Firebird 3.
    EXPECT_EQ(ExceptionNumber({QStringLiteral("exception 12"), QStringLiteral("E_X"), QStringLiteral("tekst"),
                               QStringLiteral("At procedure 'P' line: 1, col: 1")}),
              12);
    // Older servers end the number with a full stop.
    EXPECT_EQ(ExceptionNumber({QStringLiteral("Statement failed"), QStringLiteral("Exception 7."), QStringLiteral("tekst")}), 7);
    // A line that does not convert is passed over.
    EXPECT_EQ(ExceptionNumber({QStringLiteral("exception x1"), QStringLiteral("exception 3"), QStringLiteral("tekst")}), 3);
    // Three lines but none with an exception number, so 0 stands for not found.
    EXPECT_EQ(ExceptionNumber({QStringLiteral("jeden"), QStringLiteral("dwa"), QStringLiteral("trzy")}), 0);
    // The first line alone would give 12, but fewer than three lines are not accepted as an
    // exception report, so the answer is 0.
    EXPECT_EQ(ExceptionNumber({QStringLiteral("exception 12"), QStringLiteral("E_X")}), 0);
    EXPECT_EQ(ExceptionNumber({QStringLiteral("exception 12")}), 0);
}

} // namespace
