/*
 * Tests TImpExpOb, which turns a record into one line of text and back, with small record classes
 * written here. A record class has a single method, Przepisz, and iStatus decides what it does: 0
 * builds the field list, 1 copies members into fields, -1 copies fields into members. Exporting
 * therefore means setting status 1, calling Przepisz and then ZrobDaneStr; importing means setting
 * status -1, calling CzytajString and then Przepisz. The tests cover the defaults, line breaks,
 * separators, error messages, fixed columns and a round trip through a real file.
 */
#include "exchange/impexp/ImpExpOb.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <type_traits>

namespace {

TDateTime Chwila(int year, int month, int day, int hour = 0, int minute = 0)
{
    return TDateTime(TDateTime::EncodeDate(year, month, day).Value() + TDateTime::EncodeTime(hour, minute, 0, 0).Value());
}

// A definition with one field of every kind, a header entry, an option and a field outside the line.
class TDaneWszystkieRodzaje : public TImpExpOb {
public:
    using TImpExpOb::TImpExpOb;

    // The arguments after the member are name, position, section, required, default, description
    // and allowed values. Section 1 is the data line, 2 the options and 3 the header. The order of
    // the calls is the order of the field list and also the order in which an import fails.
    void Przepisz() override
    {
        // Position 1 here does not clash with Nazwa below, because that one lies in another
        // section.
        iPrzepisz(QStringLiteral("Wersja"), 1, 3, true, QStringLiteral("2"), QString(), QString());
        iPrzepisz(Nazwa, QStringLiteral("Nazwa"), 1, 1, false, QStringLiteral("brak"), QStringLiteral("Nazwa"),
                  QString());
        iPrzepisz(Ilosc, QStringLiteral("Ilosc"), 2, 1, false, 7, QString(), QString());
        iPrzepisz(Identyfikator, QStringLiteral("Identyfikator"), 3, 1, true, int64_t(5), QString(), QString());
        iPrzepisz(Kwota, QStringLiteral("Kwota"), 4, 1, false, Currency::FromDouble(1.5), QString(), QString());
        // An empty date as default is kept as an empty default text, while the field's own text
        // becomes "0".
        iPrzepisz(Data, QStringLiteral("Data"), 5, 1, true, TDateTime(), QString(), QString());
        iPrzepisz(Aktywny, QStringLiteral("Aktywny"), 6, 1, false, true, QString(), QString());
        // Without a member the value lives in the field alone and is reached through PolePoNazwie.
        iPrzepisz(QStringLiteral("Uwagi"), 7, 1, false, QStringLiteral("-"), QString(), QString());
        // Position 0 keeps a data field out of the line: it is not written, and an import gives
        // the member the default.
        iPrzepisz(Ukryte, QStringLiteral("Ukryte"), 0, 1, false, QStringLiteral("stałe"), QString(), QString());
        iPrzepisz(QStringLiteral("Wersja_Bazy"), 0, 2, true, QStringLiteral("255"), QString(), QString());
    }

    QString Nazwa;
    int32_t Ilosc = 0;
    int64_t Identyfikator = 0;
    Currency Kwota;
    TDateTime Data;
    bool Aktywny = false;
    QString Ukryte;
};

// A definition without its field list cannot be had: only MCreate builds one.
static_assert(!std::is_constructible_v<TImpExpOb, bool>);
// The using line hands the base's constructors on to the derived class, and even so a bare bool
// must not build a record.
static_assert(!std::is_constructible_v<TDaneWszystkieRodzaje, bool>);
static_assert(!std::is_constructible_v<TRIEUstawnienia, bool>);

TEST(ImpExpObTest, DefaultSettingsReplaceEveryMember)
{
    // All five members start with values other than the defaults, so one that the call left alone
    // would show.
    TImpExpRekUstawPola ustawienia{QStringLiteral(","), QStringLiteral(" "), QStringLiteral("|"), QStringLiteral(";"),
                                   QStringLiteral("FIRMA")};
    ImpExp::DomyslneUstawieniaImpExp(ustawienia);
    EXPECT_EQ(ustawienia.SeparatorDziesietny, QStringLiteral("."));
    EXPECT_EQ(ustawienia.SeparatorTysieczny, QString());
    EXPECT_EQ(ustawienia.ZnakIdzDoNastepnejLini, QStringLiteral("^"));
    EXPECT_EQ(ustawienia.ZnakOddzielaniaPol, QStringLiteral("\t"));
    EXPECT_EQ(ustawienia.Baza, QString());
}

TEST(ImpExpObTest, DefineModeBuildsTheListWithDefaults)
{
    auto rekord = TImpExpOb::MCreate<TDaneWszystkieRodzaje>(false);
    EXPECT_EQ(rekord->iStatus(), 0);
    // Eight data fields, one option and one header entry. Ukryte counts as data although its
    // position is 0.
    EXPECT_EQ(rekord->CountAll(), 10);
    EXPECT_EQ(rekord->CountPolaDane(), 8);
    EXPECT_EQ(rekord->CountOpcje(), 1);
    // The highest position among the data fields, that of Uwagi.
    EXPECT_EQ(rekord->MaxPozycja(), 7);
    EXPECT_EQ(rekord->rekUstaw.SeparatorDziesietny, QStringLiteral("."));
    EXPECT_EQ(rekord->rekUstaw.SeparatorTysieczny, QString());
    EXPECT_EQ(rekord->rekUstaw.ZnakIdzDoNastepnejLini, QStringLiteral("^"));
    EXPECT_EQ(rekord->rekUstaw.ZnakOddzielaniaPol, QStringLiteral("\t"));
    EXPECT_EQ(rekord->rekUstaw.Baza, QString());
    const struct {
        const char* name;
        const char* text;
        const char* defaultText;
    } expected[] = {{"Nazwa", "brak", "brak"}, {"Ilosc", "7", "7"},       {"Identyfikator", "5", "5"},
                    {"Kwota", "1.5", "1.5"},   {"Data", "0", ""},         {"Aktywny", "T", "T"},
                    {"Uwagi", "-", "-"},       {"Wersja_Bazy", "255", "255"}};
    for (const auto& e : expected) {
        const TImpExpPole* pole = rekord->PolePoNazwie(QString::fromUtf8(e.name));
        EXPECT_EQ(pole->AsString(), QString::fromUtf8(e.text)) << e.name;
        EXPECT_EQ(pole->wartDomyslna(), QString::fromUtf8(e.defaultText)) << e.name;
    }
    // The lookup ignores case. The index is 1 because the header entry Wersja was defined first.
    EXPECT_EQ(rekord->IndexPola(QStringLiteral("nazwa")), 1);
    EXPECT_EQ(rekord->PozycjaPolawPliku(QStringLiteral("Aktywny")), 6);
    EXPECT_TRUE(rekord->PolePoNazwie(QStringLiteral("Identyfikator"))->PoleWymagane());
    EXPECT_EQ(rekord->PolePoNazwie(QStringLiteral("Nazwa"))->Opis(), QStringLiteral("Nazwa"));
}

TEST(ImpExpObTest, ExportedLineFollowsThePositionsAndDefaultSettings)
{
    auto rekord = TImpExpOb::MCreate<TDaneWszystkieRodzaje>(false);
    rekord->Nazwa = QStringLiteral("one\r\ntwo");
    rekord->Ilosc = -3;
    rekord->Identyfikator = 9000000000LL;
    rekord->Kwota = Currency::FromDouble(1234.5);
    rekord->Data = Chwila(2024, 3, 5);
    rekord->Aktywny = true;
    rekord->SetiStatus(1);
    rekord->Przepisz();
    // Seven columns in position order. The date has no time part because it is midnight, Uwagi
    // brings its default "-", and Wersja, Ukryte and Wersja_Bazy do not appear.
    EXPECT_EQ(rekord->ZrobDaneStr(), QStringLiteral("one^two\t-3\t9000000000\t1234.5\t2024-03-05\tT\t-"));
    EXPECT_TRUE(rekord->PolaZeZmienionymSeparatorem().isEmpty());
}

TEST(ImpExpObTest, ALoneLfOrCrNeverBreaksTheLine)
{
    auto rekord = TImpExpOb::MCreate<TDaneWszystkieRodzaje>(false);
    rekord->Nazwa = QStringLiteral("a\nb\rc");
    rekord->SetiStatus(1);
    rekord->Przepisz();
    // Set after Przepisz and through the plain text setter, which turns breaks into blanks; a
    // bound text such as Nazwa goes through the memo form and gets "^" instead.
    rekord->PolePoNazwie(QStringLiteral("Uwagi"))->SetAsString(QStringLiteral("x\ny\rz"));
    const QString linia = rekord->ZrobDaneStr();
    EXPECT_TRUE(linia.startsWith(QStringLiteral("a^b^c\t"))) << linia.toStdString();
    EXPECT_TRUE(linia.endsWith(QStringLiteral("\tx y z"))) << linia.toStdString();

    rekord->SetiStatus(-1);
    ASSERT_TRUE(rekord->CzytajString(linia));
    rekord->Przepisz();
    // "^" does not remember which break it replaced, so a lone LF and a lone CR both come back as
    // CR LF.
    EXPECT_EQ(rekord->Nazwa, QStringLiteral("a\r\nb\r\nc"));
}

TEST(ImpExpObTest, SeparatorInsideAValueBecomesABlankAndIsReported)
{
    auto rekord = TImpExpOb::MCreate<TDaneWszystkieRodzaje>(false);
    rekord->Nazwa = QStringLiteral("a\tb");
    rekord->SetiStatus(1);
    rekord->Przepisz();
    const QString linia = rekord->ZrobDaneStr();
    // Seven columns need six tabs; a seventh would mean that the tab inside Nazwa had reached the
    // line and shifted the columns after it.
    EXPECT_EQ(linia.count(u'\t'), 6);
    EXPECT_TRUE(linia.startsWith(QStringLiteral("a b\t")));
    EXPECT_EQ(rekord->PolaZeZmienionymSeparatorem(), QStringList{QStringLiteral("Nazwa")});
}

TEST(ImpExpObTest, ImportReadsMembersAndPositionZeroTakesTheDefault)
{
    auto rekord = TImpExpOb::MCreate<TDaneWszystkieRodzaje>(false);
    rekord->SetiStatus(-1);
    // The columns are chosen for their conversions: "12.7" is cut to 12, "2,5" cannot be read with
    // "." as the decimal separator and gives 0 instead of the default 1.5, and "<tak>" is true.
    EXPECT_TRUE(rekord->CzytajString(QStringLiteral("x^y\t12.7\t-42\t2,5\t2024-03-05-14-30\t<tak>\tuwaga")));
    rekord->Przepisz();
    EXPECT_FALSE(rekord->PustaLinia());
    EXPECT_EQ(rekord->Nazwa, QStringLiteral("x\r\ny"));
    EXPECT_EQ(rekord->Ilosc, 12);
    EXPECT_EQ(rekord->Identyfikator, -42);
    EXPECT_EQ(rekord->Kwota, Currency());
    EXPECT_DOUBLE_EQ(rekord->Data.Value(), Chwila(2024, 3, 5, 14, 30).Value());
    EXPECT_TRUE(rekord->Aktywny);
    // The member was empty before, so this value can come just from the default. The header entry
    // Wersja below is likewise not touched by the line.
    EXPECT_EQ(rekord->Ukryte, QStringLiteral("stałe"));
    EXPECT_EQ(rekord->PolePoNazwie(QStringLiteral("Uwagi"))->AsString(), QStringLiteral("uwaga"));
    EXPECT_EQ(rekord->PolePoNazwie(QStringLiteral("Wersja"))->AsString(), QStringLiteral("2"));
}

TEST(ImpExpObTest, EmptyLineAndFailedRequiredValues)
{
    auto rekord = TImpExpOb::MCreate<TDaneWszystkieRodzaje>(false);
    rekord->SetiStatus(-1);
    // An empty line is accepted, and PustaLinia is how the caller learns of it.
    EXPECT_TRUE(rekord->CzytajString(QString()));
    EXPECT_TRUE(rekord->PustaLinia());
    // The required Int64 fails first: its message starts with the empty last error.
    try {
        rekord->Przepisz();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("\r\n Błąd przetworzenia pola \r\nIdentyfikator"));
    }
    // The two fields before the failing one are not required. An empty column leaves them empty
    // and 0, not at their defaults "brak" and 7.
    EXPECT_EQ(rekord->Nazwa, QString());
    EXPECT_EQ(rekord->Ilosc, 0);

    // The first four columns can be read, so the required Identyfikator passes and Data is the
    // first to fail. The message is the field's last error followed by the name of the field.
    rekord->CzytajString(QStringLiteral("a\t1\t2\t3\t05-03-2024"));
    try {
        rekord->Przepisz();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd przetworzenia ciągu: \r\n05-03-2024\r\n na datę!\r\n"
                                              " Błąd przetworzenia pola \r\nData"));
    }

    // Created with true, the record does not throw for a required value that cannot be read but
    // takes the default: "zle" gives 5 and the date gives 0. The missing sixth column reads as
    // false although the default of Aktywny is true.
    auto paczka = TImpExpOb::MCreate<TDaneWszystkieRodzaje>(true);
    paczka->SetiStatus(-1);
    paczka->CzytajString(QStringLiteral("\t\tzle\t\t05-03-2024"));
    paczka->Przepisz();
    EXPECT_EQ(paczka->Identyfikator, 5);
    EXPECT_DOUBLE_EQ(paczka->Data.Value(), 0.0);
    EXPECT_FALSE(paczka->Aktywny);
}

TEST(ImpExpObTest, UnknownNamesFailInEveryMode)
{
    // Registers "Dobra" while defining and asks for "Zla" afterwards, as a definition would if its
    // names changed between modes.
    class TZlaNazwa : public TImpExpOb {
    public:
        using TImpExpOb::TImpExpOb;
        void Przepisz() override
        {
            iPrzepisz(Wartosc, TrybDefinicji() ? QStringLiteral("Dobra") : QStringLiteral("Zla"), 1, 1, false,
                      QString(), QString(), QString());
        }
        QString Wartosc;
    };
    auto rekord = TImpExpOb::MCreate<TZlaNazwa>(false);
    // Export and import both look the field up by name, so the same message is expected in both
    // directions.
    for (const int32_t status : {1, -1}) {
        rekord->SetiStatus(status);
        try {
            rekord->Przepisz();
            FAIL() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola: Zla"));
        }
    }
}

// Fields of one name, a shared position, fixed columns and a definition without data fields.
class TDaneKolumny : public TImpExpOb {
public:
    using TImpExpOb::TImpExpOb;

    // With an empty separator the length of the default is the width of the column: 9 for Kod, 30
    // for Opis, 3 for Jm and 5 for the last field. That one has the name of Kod in other letter
    // case and shares position 3 with Jm.
    void Przepisz() override
    {
        iPrzepisz(Kod, QStringLiteral("Kod"), 1, 1, false, QStringLiteral("123456789"), QString(), QString());
        iPrzepisz(Opis, QStringLiteral("Opis"), 2, 1, false, QString(30, u' '), QString(), QString());
        iPrzepisz(Jm, QStringLiteral("Jm"), 3, 1, false, QStringLiteral("szt"), QString(), QString());
        iPrzepisz(Drugi, QStringLiteral("KOD"), 3, 1, false, QStringLiteral("drugi"), QString(), QString());
    }

    QString Kod;
    QString Opis;
    QString Jm;
    QString Drugi;
};

TEST(ImpExpObTest, FixedColumnsAndSharedPositions)
{
    auto rekord = TImpExpOb::MCreate<TDaneKolumny>(false);
    rekord->rekUstaw.ZnakOddzielaniaPol.clear();
    // Kod takes characters 1 to 9 and Opis 10 to 39. Position 3 starts at 40, where Jm reads three
    // characters, "kg!", and the field sharing the position reads five, "kg!re".
    const QString linia = QStringLiteral("ABCDEFGHI") + QString(30, u'x') + QStringLiteral("kg!reszta");
    rekord->SetiStatus(-1);
    EXPECT_TRUE(rekord->CzytajString(linia));
    rekord->Przepisz();
    EXPECT_EQ(rekord->Kod, QStringLiteral("ABCDEFGHI"));
    EXPECT_EQ(rekord->Opis, QString(30, u'x'));
    EXPECT_EQ(rekord->Jm, QStringLiteral("kg!"));
    // The second field of a name is never reached by name: its member reads the first one. On reading it
    // got the columns of its own position and width.
    EXPECT_EQ(rekord->Drugi, QStringLiteral("ABCDEFGHI"));
    EXPECT_EQ(rekord->PolePoIndex(3)->AsString(), QStringLiteral("kg!re"));

    rekord->SetiStatus(-1);
    // A line shorter than the columns is no error: Kod takes the three characters there are, and
    // Jm is empty rather than "szt".
    rekord->CzytajString(QStringLiteral("ABC"));
    rekord->Przepisz();
    EXPECT_EQ(rekord->Kod, QStringLiteral("ABC"));
    EXPECT_EQ(rekord->Jm, QString());

    rekord->rekUstaw.ZnakOddzielaniaPol = QStringLiteral("||");
    rekord->Kod = QStringLiteral("k");
    rekord->Opis = QStringLiteral("o|p");
    rekord->Jm = QStringLiteral("j");
    rekord->Drugi = QStringLiteral("d");
    rekord->SetiStatus(1);
    rekord->Przepisz();
    // Drugi is written by name into the first field and so replaces "k" with "d". A single "|"
    // inside Opis becomes a blank although the separator is "||", and the shared third position
    // gives one column, taken from Jm.
    EXPECT_EQ(rekord->ZrobDaneStr(), QStringLiteral("d||o p||j"));
    rekord->SetiStatus(-1);
    rekord->CzytajString(QStringLiteral("a||b"));
    rekord->Przepisz();
    EXPECT_EQ(rekord->Kod, QStringLiteral("a"));
    // Reading splits at a single "|", so "a||b" holds three columns: "a", an empty one and "b".
    EXPECT_EQ(rekord->Opis, QString());
    EXPECT_EQ(rekord->Jm, QStringLiteral("b"));

    // The base class used directly defines no fields, so there is nothing to read into and the
    // line is empty.
    auto bezDanych = TImpExpOb::MCreate<TImpExpOb>(false);
    EXPECT_FALSE(bezDanych->CzytajString(QStringLiteral("a\tb")));
    EXPECT_EQ(bezDanych->ZrobDaneStr(), QString());
}

TEST(ImpExpObTest, DefiningAgainAppendsCopiesThatNamesDoNotReach)
{
    auto rekord = TImpExpOb::MCreate<TDaneKolumny>(false);
    // The status is still 0 after MCreate, so this call defines the four fields once more. Jm then
    // stands at 2 and at 6, and the lookup finds the first.
    rekord->Przepisz();
    EXPECT_EQ(rekord->CountAll(), 8);
    EXPECT_EQ(rekord->IndexPola(QStringLiteral("Jm")), 2);
}

TEST(TRIEUstawnieniaTest, ListsTheFiveSettings)
{
    auto ustawienia = TImpExpOb::MCreate<TRIEUstawnienia>(false);
    const struct {
        const char* name;
        const char* defaultText;
        const char* description;
        const char* allowed;
    } expected[] = {
        {"SeparatorDziesietny", ".", "Separator dziesiętny", "Domyślna wartość: ,"},
        {"SeparatorTysieczny", "", "Separator tysięcy",
         "Domyślna wartość: (pusta), Gdy chcemy podać spację można wpisać [SPACJA]"},
        {"ZnakIdzDoNastepnejLini", "^", "W polach z dużą iloścą tekstu informuje o nowej linii", "Domyślna wartość: ^"},
        {"ZnakOddzielaniaPol", "\t", "Separator oddzielający kolejne pola", "Domyślna wartość: [TAB] (#9)"},
        {"Baza", "", "Nazwa bazy danych firmy", "Domyślna wartość: (pusta)"},
    };
    // Must stop the test on failure, because the loop reads five fields by index.
    ASSERT_EQ(ustawienia->CountAll(), 5);
    for (int i = 0; i < 5; ++i) {
        const TImpExpPole* pole = ustawienia->PolePoIndex(i);
        EXPECT_EQ(pole->Nazwa(), QString::fromUtf8(expected[i].name));
        EXPECT_EQ(pole->Pozycja(), i + 1);
        EXPECT_EQ(pole->Sekcja(), 1);
        EXPECT_TRUE(pole->PoleWymagane());
        EXPECT_EQ(pole->wartDomyslna(), QString::fromUtf8(expected[i].defaultText));
        EXPECT_EQ(pole->AsString(), QString::fromUtf8(expected[i].defaultText));
        EXPECT_EQ(pole->Opis(), QString::fromUtf8(expected[i].description));
        EXPECT_EQ(pole->WartoscDozwolona(), QString::fromUtf8(expected[i].allowed));
    }
    ustawienia->SetiStatus(-1);
    // The tab is itself the fourth value of the line, so the columns need another separator. The
    // separator in rekUstaw splits this line; the member ZnakOddzielaniaPol just receives the
    // value read.
    ustawienia->rekUstaw.ZnakOddzielaniaPol = QStringLiteral(";");
    ustawienia->CzytajString(QStringLiteral(",;.;|;\t;firma"));
    ustawienia->Przepisz();
    EXPECT_EQ(ustawienia->SeparatorDziesietny, QStringLiteral(","));
    EXPECT_EQ(ustawienia->SeparatorTysieczny, QStringLiteral("."));
    EXPECT_EQ(ustawienia->ZnakIdzDoNastepnejLini, QStringLiteral("|"));
    EXPECT_EQ(ustawienia->ZnakOddzielaniaPol, QStringLiteral("\t"));
    EXPECT_EQ(ustawienia->Baza, QStringLiteral("firma"));
}

// The definition exported into a real file in the Windows-1250 code page, checked by an independent
// reader of the bytes and imported back.
TEST(ImpExpObFileTest, ExportedFileReadsBackAndHasItsColumns)
{
    struct TWiersz {
        QString nazwa;
        int32_t ilosc;
        int64_t identyfikator;
        double kwota;
        TDateTime data;
        bool aktywny;
    };
    // The rows take the values to their edges: a line break with Polish letters and a number
    // beyond 32 bits, then negative values and a date without time, then everything empty or zero.
    const TWiersz wiersze[] = {
        {QStringLiteral("Żółć\r\ngęślą"), 3, 9000000000LL, 1234.5, Chwila(2024, 3, 5, 14, 30), true},
        {QStringLiteral("Łódź"), -1, -7, -0.25, Chwila(1999, 12, 31), false},
        {QString(), 0, 0, 0, TDateTime(), false},
    };
    auto rekord = TImpExpOb::MCreate<TDaneWszystkieRodzaje>(false);
    QByteArray bytes;
    // One status serves all rows, because Przepisz in export mode just overwrites the texts of the
    // same fields.
    rekord->SetiStatus(1);
    for (const TWiersz& w : wiersze) {
        rekord->Nazwa = w.nazwa;
        rekord->Ilosc = w.ilosc;
        rekord->Identyfikator = w.identyfikator;
        rekord->Kwota = Currency::FromDouble(w.kwota);
        rekord->Data = w.data;
        rekord->Aktywny = w.aktywny;
        rekord->Przepisz();
        bytes += CodePage::Encode(rekord->ZrobDaneStr(), CodePage::Ansi) + "\r\n";
    }
    vhtest::TempDir dir;
    const QString path = dir.Write(QStringLiteral("eksport.txt"), bytes);

    const vhtest::TToolResult python = vhtest::RunTool(
        QStringLiteral("/usr/bin/python3"), {QStringLiteral(EXCHANGE_TESTS_DIR "/check_export_file.py"), path});
    ASSERT_EQ(python.ExitCode, 0) << python.Output.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(python.RawOut).object();
    EXPECT_EQ(report.value(QStringLiteral("lines")).toInt(), 3);
    EXPECT_EQ(report.value(QStringLiteral("crlf")).toInt(), 3);
    EXPECT_EQ(report.value(QStringLiteral("lone_cr_or_lf")).toInt(), 0);
    // Three rows with six separators each.
    EXPECT_EQ(report.value(QStringLiteral("tabs")).toInt(), 18);
    EXPECT_EQ(report.value(QStringLiteral("columns")).toVariant().toList(), (QVariantList{7, 7, 7}));
    EXPECT_EQ(report.value(QStringLiteral("first_column")).toString(), QStringLiteral("Żółć^gęślą"));
    // An empty Nazwa stays empty instead of becoming "brak". The empty date is written as "0"
    // because its default is empty, and Uwagi has its default "-".
    EXPECT_EQ(report.value(QStringLiteral("third_line")).toString(), QStringLiteral("\t0\t0\t0\t0\tN\t-"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // One record reads all three lines, so values left over from the line before would show.
    auto wczytany = TImpExpOb::MCreate<TDaneWszystkieRodzaje>(false);
    wczytany->SetiStatus(-1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QByteArray line = lines.at(i);
        // Drops the CR that splitting at LF leaves behind, or Uwagi would end with it.
        line.chop(1);
        ASSERT_TRUE(wczytany->CzytajString(CodePage::Decode(line, CodePage::Ansi)));
        wczytany->Przepisz();
        EXPECT_EQ(wczytany->Nazwa, wiersze[i].nazwa);
        EXPECT_EQ(wczytany->Ilosc, wiersze[i].ilosc);
        EXPECT_EQ(wczytany->Identyfikator, wiersze[i].identyfikator);
        EXPECT_EQ(wczytany->Kwota, Currency::FromDouble(wiersze[i].kwota));
        EXPECT_DOUBLE_EQ(wczytany->Data.Value(), wiersze[i].data.Value());
        EXPECT_EQ(wczytany->Aktywny, wiersze[i].aktywny);
    }
}

} // namespace
