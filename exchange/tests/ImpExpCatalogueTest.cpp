// Every generated record definition against the catalogue it is made from: its field list, its bound
// members, and a round trip of sample values through a real Windows-1250 file with CR LF line ends.
#include "exchange/generated/tests/RecordCatalogue.h"

#include "platform/rtl/CodePage.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <map>

namespace {

// Returns the definitions of all catalogue files as one list: the files by name, and within a file
// the order of its "definitions" array. The tests pair entry d here with entry d of
// DefinicjeRekordow(), so both lists must keep the same order.
QList<QJsonObject> Katalog()
{
    QList<QJsonObject> definicje;
    const QDir folder(QStringLiteral(EXCHANGE_CATALOGUE_DIR));
    for (const QString& nazwa : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile plik(folder.filePath(nazwa));
        // ADD_FAILURE records the error but does not leave the loop. Nothing can be read from the
        // unopened file, so it adds no definitions.
        if (!plik.open(QIODevice::ReadOnly))
            ADD_FAILURE() << nazwa.toStdString();
        for (const QJsonValue& definicja : QJsonDocument::fromJson(plik.readAll())[u"definitions"].toArray())
            definicje.append(definicja.toObject());
    }
    return definicje;
}

// Texts as the test output shows them.
std::string Tekst(const QString& tekst)
{
    return tekst.toStdString();
}

std::string Tekst(const QStringList& lista)
{
    return lista.join(u'\n').toStdString();
}

// The default text of a field as the base registers it: dates write 0 as an empty text.
QString TekstDomyslny(const QJsonObject& pole)
{
    const QString tekst = pole[u"default"].toString();
    // && binds tighter than ?:, so both conditions guard the empty text: a Date with "0" gives an
    // empty text, an Integer with "0" keeps "0".
    return pole[u"kind"].toString() == u"Date" && tekst == u"0" ? QString() : tekst;
}

// Takes no seconds, because the date text of the file has no place for them and such a sample
// would not come back equal.
TDateTime Chwila(int dzien, int godzina, int minuta)
{
    return TDateTime(TDateTime::EncodeDate(2024, 3, dzien).Value() +
                     TDateTime::EncodeTime(godzina, minuta, 0, 0).Value());
}

// Names the type of every member it visits, in visiting order.
class TTypyCzlonkow : public TOdwiedzajacyCzlonkow {
public:
    // Overload resolution picks the method from the member's C++ type, so the label tells the real
    // type. The labels must be spelled like the catalogue's "kind" values, which are compared with
    // them as text.
    void Czlonek(const QString& nazwa, QString&) override { Dodaj(nazwa, QStringLiteral("Text")); }
    void Czlonek(const QString& nazwa, int32_t&) override { Dodaj(nazwa, QStringLiteral("Integer")); }
    void Czlonek(const QString& nazwa, int64_t&) override { Dodaj(nazwa, QStringLiteral("Int64")); }
    void Czlonek(const QString& nazwa, Currency&) override { Dodaj(nazwa, QStringLiteral("Amount")); }
    void Czlonek(const QString& nazwa, TDateTime&) override { Dodaj(nazwa, QStringLiteral("Date")); }
    void Czlonek(const QString& nazwa, bool&) override { Dodaj(nazwa, QStringLiteral("Boolean")); }

    QStringList Nazwy;
    std::map<QString, QString> Typy;

private:
    void Dodaj(const QString& nazwa, const QString& typ)
    {
        Nazwy.append(nazwa);
        // A name visited twice stands twice in Nazwy, but here the later type replaces the earlier
        // one.
        Typy[nazwa] = typ;
    }
};

// Gives every member a sample of its own, different from its neighbours' and from the defaults, and
// keeps the text an export must write for it.
class TProbki : public TOdwiedzajacyCzlonkow {
public:
    void Czlonek(const QString& nazwa, QString& wartosc) override
    {
        // The line break tests the memo mark and the Polish letters test the code page. A first
        // member called Nazwa gets "Łódź Nazwa", a line break and "żółw 1", and the expected text
        // is "Łódź Nazwa^żółw 1".
        wartosc = QStringLiteral("Łódź %1\r\nżółw %2").arg(nazwa).arg(++FNumer);
        Teksty[nazwa] = ImpExp::TextToMemoImpExp(wartosc, QStringLiteral("^"));
    }
    void Czlonek(const QString& nazwa, int32_t& wartosc) override
    {
        // The counter is raised before either branch reads it: 1 gives -1, 2 gives 1002, 3 gives
        // -3, so both signs occur.
        wartosc = ++FNumer % 2 == 0 ? 1000 + FNumer : -FNumer;
        Teksty[nazwa] = QString::number(wartosc);
    }
    void Czlonek(const QString& nazwa, int64_t& wartosc) override
    {
        // Lies beyond the 32-bit range, so a member cut to int32_t on the way would show.
        wartosc = 9000000000LL + ++FNumer;
        Teksty[nazwa] = ImpExp::Int64ToStrImpExp(wartosc);
    }
    void Czlonek(const QString& nazwa, Currency& wartosc) override
    {
        // Raw values count ten-thousandths, so all four decimals are in use: counter 1 gives raw
        // 12346679, which is 1234.6679.
        wartosc = Currency::FromRaw(12345678 + 1001 * ++FNumer);
        Teksty[nazwa] = ImpExp::CurrToStrImpExp(QStringLiteral("."), QString(), wartosc);
    }
    void Czlonek(const QString& nazwa, TDateTime& wartosc) override
    {
        ++FNumer;
        // The remainders keep the parts valid for any counter: day 1 to 28, hour 0 to 23, minute 0
        // to 59. Counter 1 gives 2024-03-02 01:01.
        wartosc = Chwila(1 + FNumer % 28, FNumer % 24, FNumer % 60);
        Teksty[nazwa] = ImpExp::DateToStrImpExp(wartosc);
    }
    void Czlonek(const QString& nazwa, bool& wartosc) override
    {
        // Two booleans visited one after the other get opposite values, so swapped columns show.
        wartosc = ++FNumer % 2 == 0;
        Teksty[nazwa] = ImpExp::BoolToStrImpExp(wartosc);
    }

    std::map<QString, QString> Teksty;

private:
    // Shared by all overloads and raised before use, so the first sample has number 1. Each record
    // gets a new TProbki and starts again.
    int FNumer = 0;
};

// The values of the members as comparable texts, in visiting order.
class TWartosci : public TOdwiedzajacyCzlonkow {
public:
    void Czlonek(const QString& nazwa, QString& wartosc) override { Dodaj(nazwa, wartosc); }
    void Czlonek(const QString& nazwa, int32_t& wartosc) override { Dodaj(nazwa, QString::number(wartosc)); }
    void Czlonek(const QString& nazwa, int64_t& wartosc) override { Dodaj(nazwa, QString::number(wartosc)); }
    // The raw count compares amounts exactly, with no rounding by a decimal format.
    void Czlonek(const QString& nazwa, Currency& wartosc) override { Dodaj(nazwa, QString::number(wartosc.Raw())); }
    void Czlonek(const QString& nazwa, TDateTime& wartosc) override
    {
        // Eight decimals of a day are just under a millisecond, fine enough to tell minutes apart
        // and coarse enough to hide floating-point noise from rebuilding the date out of its text.
        Dodaj(nazwa, QString::number(wartosc.Value(), 'f', 8));
    }
    void Czlonek(const QString& nazwa, bool& wartosc) override
    {
        Dodaj(nazwa, wartosc ? QStringLiteral("T") : QStringLiteral("N"));
    }

    QStringList Lista;

private:
    void Dodaj(const QString& nazwa, const QString& wartosc) { Lista.append(nazwa + u'=' + wartosc); }
};

TEST(ImpExpCatalogueTest, EveryDefinitionIsGeneratedInCatalogueOrder)
{
    QStringList katalog;
    for (const QJsonObject& definicja : Katalog())
        katalog.append(definicja[u"class"].toString());
    QStringList wygenerowane;
    for (const TDefinicjaRekordu& definicja : DefinicjeRekordow())
        wygenerowane.append(definicja.Klasa);
    EXPECT_EQ(Tekst(wygenerowane), Tekst(katalog));
    // Two empty lists would pass the comparison above, for example with a wrong catalogue folder.
    EXPECT_FALSE(katalog.isEmpty());
}

TEST(ImpExpCatalogueTest, FieldListsAndBoundMembersEqualTheCatalogue)
{
    const QList<QJsonObject> katalog = Katalog();
    ASSERT_EQ(qsizetype(DefinicjeRekordow().size()), katalog.size());
    for (qsizetype d = 0; d < katalog.size(); ++d) {
        const QJsonObject& definicja = katalog.at(d);
        SCOPED_TRACE(definicja[u"class"].toString().toStdString());
        std::unique_ptr<TImpExpOb> rekord = DefinicjeRekordow().at(d).Utworz(false);
        const QJsonArray pola = definicja[u"fields"].toArray();
        // Counts header entries and options too. It has to be an assertion, since the loop below
        // uses the catalogue's index on the record's own list.
        ASSERT_EQ(rekord->CountAll(), pola.size());
        for (qsizetype i = 0; i < pola.size(); ++i) {
            const QJsonObject pole = pola.at(i).toObject();
            const TImpExpPole* zrobione = rekord->PolePoIndex(int32_t(i));
            SCOPED_TRACE(pole[u"name"].toString().toStdString());
            EXPECT_EQ(zrobione->Sekcja(), pole[u"sec"].toInt());
            EXPECT_EQ(zrobione->Pozycja(), pole[u"pos"].toInt());
            EXPECT_EQ(Tekst(zrobione->Nazwa()), Tekst(pole[u"name"].toString()));
            EXPECT_EQ(zrobione->PoleWymagane(), pole[u"req"].toBool());
            EXPECT_EQ(Tekst(zrobione->wartDomyslna()), Tekst(TekstDomyslny(pole)));
            EXPECT_EQ(Tekst(zrobione->Opis()), Tekst(pole[u"description"].toString()));
            EXPECT_EQ(Tekst(zrobione->WartoscDozwolona()), Tekst(pole[u"allowed"].toString()));
        }

        // The bound members are the catalogue's value members in the file, in order, each of its field's kind.
        TTypyCzlonkow typy;
        DefinicjeRekordow().at(d).Odwiedz(*rekord, typy);
        QStringList wPliku;
        // A member without an "inFile" entry counts as being in the file; just an explicit false
        // leaves it out.
        for (const QJsonValue& czlonek : definicja[u"members"].toArray())
            if (czlonek[u"inFile"].toBool(true))
                wPliku.append(czlonek[u"name"].toString());
        EXPECT_EQ(Tekst(typy.Nazwy), Tekst(wPliku));
        for (const QJsonValue& pole : pola) {
            if (pole[u"kind"].toString() == u"Unbound")
                continue;
            // The catalogue names the member when it differs from the field; otherwise the field's
            // name serves for both.
            const QString czlonek = pole[u"member"].toString(pole[u"name"].toString());
            // operator[] gives an empty text for a member that was not visited, so a missing
            // binding fails here as a wrong kind.
            EXPECT_EQ(Tekst(typy.Typy[czlonek]), Tekst(pole[u"kind"].toString())) << Tekst(czlonek);
        }
    }
}

TEST(ImpExpCatalogueTest, SampleValuesTravelThroughAFileAndBack)
{
    const QList<QJsonObject> katalog = Katalog();
    const std::vector<TDefinicjaRekordu>& definicje = DefinicjeRekordow();
    ASSERT_EQ(qsizetype(definicje.size()), katalog.size());

    // The exported records are kept until the end, because the read ones are compared with their
    // members and field texts.
    std::vector<std::unique_ptr<TImpExpOb>> wyeksportowane;
    QByteArray bajty;
    QVariantList kolumny;
    for (qsizetype d = 0; d < katalog.size(); ++d) {
        SCOPED_TRACE(definicje.at(d).Klasa.toStdString());
        std::unique_ptr<TImpExpOb> rekord = definicje.at(d).Utworz(false);
        TProbki probki;
        definicje.at(d).Odwiedz(*rekord, probki);
        const QJsonArray pola = katalog.at(d)[u"fields"].toArray();
        // Unbound data fields have no member that TProbki could fill, so their text goes straight
        // into the field: "ż4" for the field at index 4.
        for (qsizetype i = 0; i < pola.size(); ++i)
            if (pola.at(i)[u"kind"].toString() == u"Unbound" && pola.at(i)[u"sec"].toInt() == ImpExp::SekcjaDane)
                rekord->PolePoIndex(int32_t(i))->SetAsString(QStringLiteral("ż%1").arg(i));
        // The status must leave define mode before Przepisz; otherwise the call would append the
        // fields a second time instead of copying members into them.
        rekord->SetiStatus(1);
        rekord->Przepisz();

        // The first field of each name carries its member's text in the kind's format.
        for (qsizetype i = 0; i < pola.size(); ++i) {
            const QJsonObject pole = pola.at(i).toObject();
            const QString nazwa = pole[u"name"].toString();
            // Lookups by name stop at the first field of that name, so later ones do not carry
            // their own member's text and are skipped.
            if (pole[u"kind"].toString() == u"Unbound" || rekord->IndexPola(nazwa) != i)
                continue;
            EXPECT_EQ(Tekst(rekord->PolePoIndex(int32_t(i))->AsString()),
                      Tekst(probki.Teksty[pole[u"member"].toString(nazwa)])) << Tekst(nazwa);
        }
        bajty += CodePage::Encode(rekord->ZrobDaneStr(), CodePage::Ansi) + "\r\n";
        // No sample contains a tab, the default separator, so no value may have been changed to
        // fit the line.
        EXPECT_TRUE(rekord->PolaZeZmienionymSeparatorem().isEmpty());
        // The highest position in the line is the number of columns the script must count for this
        // record.
        kolumny.append(rekord->MaxPozycja());
        wyeksportowane.push_back(std::move(rekord));
    }
    vhtest::TempDir folder;
    const QString sciezka = folder.Write(QStringLiteral("rekordy.txt"), bajty);

    const vhtest::TToolResult python = vhtest::RunTool(
        QStringLiteral("/usr/bin/python3"), {QStringLiteral(EXCHANGE_TESTS_DIR "/check_export_file.py"), sciezka});
    ASSERT_EQ(python.ExitCode, 0) << python.Output.toStdString();
    const QJsonObject raport = QJsonDocument::fromJson(python.RawOut).object();
    EXPECT_EQ(raport[u"lines"].toInt(), katalog.size());
    EXPECT_EQ(raport[u"crlf"].toInt(), katalog.size());
    EXPECT_EQ(raport[u"lone_cr_or_lf"].toInt(), 0);
    EXPECT_EQ(raport[u"columns"].toVariant().toList(), kolumny);

    QFile plik(sciezka);
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    QList<QByteArray> linie = plik.readAll().split('\n');
    // The file ends with a line feed, so split() returns one more, empty, element after the last
    // record.
    ASSERT_EQ(linie.size(), katalog.size() + 1);
    for (qsizetype d = 0; d < katalog.size(); ++d) {
        SCOPED_TRACE(definicje.at(d).Klasa.toStdString());
        QByteArray linia = linie.at(d);
        // Removes the CR that split('\n') leaves at the end; it would otherwise become part of the
        // last column.
        linia.chop(1);
        std::unique_ptr<TImpExpOb> wczytany = definicje.at(d).Utworz(false);
        // Reading runs the other way round: the status is set first, CzytajString fills the
        // fields, and Przepisz then copies them into the members.
        wczytany->SetiStatus(-1);
        ASSERT_TRUE(wczytany->CzytajString(CodePage::Decode(linia, CodePage::Ansi)));
        wczytany->Przepisz();

        TWartosci przed;
        TWartosci po;
        definicje.at(d).Odwiedz(*wyeksportowane.at(d), przed);
        definicje.at(d).Odwiedz(*wczytany, po);
        EXPECT_EQ(Tekst(po.Lista), Tekst(przed.Lista));
        // Unbound columns keep their texts, options and header entries their defaults; a data field outside
        // the line reads its default.
        for (int32_t i = 0; i < wczytany->CountAll(); ++i) {
            const TImpExpPole* pole = wczytany->PolePoIndex(i);
            const bool pozaLinia = pole->Sekcja() == ImpExp::SekcjaDane && pole->Pozycja() < 1;
            EXPECT_EQ(Tekst(pole->AsString()), Tekst(pozaLinia ? pole->wartDomyslna()
                                                               : wyeksportowane.at(d)->PolePoIndex(i)->AsString()))
                << Tekst(pole->Nazwa());
        }
    }
}

} // namespace
