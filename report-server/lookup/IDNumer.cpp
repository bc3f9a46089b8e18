/*
 * Turns dictionary row ids into readable text and answers whether the user may use those rows. A
 * built-in list maps a table name to its caption and display columns; CreateSelect takes the
 * columns from there, checks every name that goes into the statement, reads the row and joins its
 * fields with blanks. GetIDPola and GetIDPolaZaznacz put an optional picker in front of that step.
 * The object carries state between calls: FPola holds the columns of the last lookup and FID the
 * last id given to CreateSelect, which GetIDPola falls back on.
 */
#include "report-server/lookup/IDNumer.h"

#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalDates.h"
#include "platform/firebird/FbSQLDA.h"
#include "platform/rtl/Exception.h"
#include "report-server/lookup/uPrawa.h"
#include "report-server/lookup/uTableRights.h"

#include <QRegularExpression>

TprocGetIDPola procGetIDPola;

namespace {

// One dictionary entry. Table has to be in upper case, because GetName compares it with an
// upper-cased name, and the first match wins. Columns is a comma-separated list that becomes the
// select list as it stands, so the order of the names is the order of the words in the text.
struct TDictionaryTable {
    const char16_t* Table;
    const char16_t* Caption;
    // Null: every column of the row.
    const char16_t* Columns;
};

// clang-format off
const TDictionaryTable DictionaryTables[] = {
        {u"GRUPAKS", u"Grupa księgowa", nullptr},
        {u"KONTRAH", u"Nazwa kontrahenta", u"Nazwaskr"},
        {u"JM", u"Kod jednostki", u"JM"},
        {u"WALUTA", u"Waluta", u"Waluta"},
        {u"PRACOWNIK", u"Pracownik", u"NAZWISKO,IMIE"},
        {u"ANALITYKA", u"Analityka", u"NAZWA"},
        {u"DEFDEKRDOK", u"Dekret", u"Nazwadekretu"},
        {u"WZORPLANUKONT", u"Wzór planu kont", u"Nazwakonta"},
        {u"SKLADNIK", u"Składnik", u"KOD,NAZWA"},
        {u"EWIVATUZYT", u"Ewidencja VAT", u"Nazwaewid"},
        {u"GRUPADOK", u"Grupa dok.", u"NazwaGRDOK"},
        {u"AKWIZYTOR", u"Akwizytor", u"Nazwiskoimie"},
        {u"DEFCENY", u"Definicja ceny", u"NazwaCeny"},
        {u"RODZAJDOK", u"Rodzaj dok.", u"NazwaRodzDok"},
        {u"DEFKBI", u"Definicja KBI", u"Nazwa"},
        {u"INWSP", u"Spis inwentaryzacji", u"OPISINW"},
        {u"TABELAKURSOWA", u"Kurs walut", u"NrTabeli"},
        {u"MAGAZYN", u"Magazyn", u"NRMAG,NAZWAMAG"},
        {u"MIEJSCESPRZEDAZY", u"Miejsce sprzedaży", u"Nazwa"},
        {u"MIEJSCEZAKUPU", u"Miejsce zakupu", u"Nazwa"},
        {u"DEFOPAK", u"Def. opakowania", u"NazwaOpak"},
        {u"POWKOREKTY", u"Powód korekty", u"opis"},
        {u"PRODUKT", u"Produkt ", u"ILOSCPROD,ID_KARTOTEKA"},
        {u"RODZGRUPKART", u"Rodzaj gr. kart.", u"Nazwarodzaju"},
        {u"RODZGRUPKTR", u"Rodzaj gr. kontrah.", u"Nazwarodzaju"},
        {u"RODZTABKURS", u"Rodzaj tabeli kurs.", u"Nazwa"},
        {u"SPOSDOSTAWY", u"Sposób dostawy", u"Nazwasposdostawy"},
        {u"SPOSODSETEK", u"Sposoby naliczania odsetek", u"Nazwasposobu"},
        {u"SPOSPLATNOSCI", u"Sposób płatności", u"Nazwa"},
        {u"TABRABATOWE", u"Tabele rabatowe", u"Opis"},
        {u"TRASY", u"Trasy", u"Nazwa"},
        {u"SWARTCECHDOKK", u"Zbiory wartości cech", u"Opisswart"},
        {u"ZLEC", u"Zlecenia", u"Opiszlec"},
        {u"ZBIORPRZEL", u"Zbiorówka przelewów", u"NAZWA"},
        {u"FORMWYST", u"Formularz", u"Opis"},
        {u"NOTYODSETNAGL", u"Nota odsetkowa", u"NR,Nrdokzew"},
        {u"WLASCICIEL", u"Właściciel", u"Nazwisko,Imie"},
        {u"KODZAWODU", u"Kod zawodu", u"kodZawodu"},
        {u"MIESOBR", u"Miesiąc obr.", u"MiesKal,ID_ROKKAL"},
        {u"MIESWYP", u"Miesiąc wypłaty", u"MiesKal,ID_ROKKAL"},
        {u"MIESZAS", u"Miesiąc zaszereg.", u"MiesKal,ID_ROKKAL"},
        {u"MIESVAT", u"Miesiąc VAT", u"MiesKal,ID_ROKKAL"},
        {u"ROKKAL", u"Rok", u"Rokkal"},
        {u"STOPWOJSK", u"Stopień wojskowy", u"Nazwa"},
        {u"STOSDOSLUZB", u"Stosunek do służby wojskowej", u"Nazwa"},
        {u"SYMEWIDCP", u"Symbol ewidencji", u"Symbol,nazwa"},
        {u"SYMBPRACY", u"Symbol pracy", u"Kod"},
        {u"WZORDNIPRAC", u"Wzorzec ewidencji obecności", u"Nazwa"},
        {u"RODZAJKOSZT", u"Rodzaj kosztów", u"Nazwa"},
        {u"ALGORYTM", u"Algorytm", u"Nazwa"},
        {u"BADANIA", u"Typ badań", u"Nazwa"},
        {u"CECHA", u"Cecha", u"Nazwa"},
        {u"GRUPAPLAC", u"Grupa płacowe", u"kod,Nazwa"},
        {u"INNEKWALIF", u"Inne kwalifikacje", u"Nazwa"},
        {u"KURSSZKOL", u"Kurs/Szkolenie", u"Nazwa"},
        {u"SKLADSTAZASZ", u"Składnik zaszereg.", u"Nazwa,typ,kod"},
        {u"STANOWISKO", u"Stanowisko", u"Nazwa"},
        {u"BANK", u"Bank", u"Nazwa"},
        {u"DEFDOK", u"Definicja dokumentu", u"Opisdefdok"},
        {u"JEDNORG", u"Jednostka organizacyjna", u"Kod,Nazwa"},
        {u"JEDKADR", u"Jednostka kadrowa", u"Kod,nazwa"},
        {u"KRAJ", u"Kraj", u"Nazwakraju"},
        {u"STALAPLACOWA", u"Stała płacowa", u"Kod,Nazwa"},
        {u"URZSKARB", u"Urząd skarbowy", u"Nazwa,miejscowosc"},
        {u"FORMULY", u"Formuła", u"Nazwa"},
        {u"LISTAPLAC", u"Lista płac", u"Numer,Tytul"},
        {u"DANEFIRMY", u"Dane firmy", u"Nazwa_skrocona"},
        {u"STAWKAVAT", u"Stawka VAT", u"Nazwa,IDENT"},
        {u"UZYTKOWNIK", u"Użytkownik", u"Nazwiskoimie"},
        {u"UZYTKOWNIK_WYK", u"Użytkownik wykonujący", u"Nazwiskoimie"},
        {u"CECHADOKK", u"Cecha dokumentu", u"Nazwa"},
        {u"GRUPAKART", u"Grupa kartotekowa", u"Kodzlozony,Nazwazlozona"},
        {u"KARTOTEKA", u"Kartoteka", u"Nazwaskr"},
        {u"RODZAJKART", u"Rodzj kartoteki", u"Opis"},
        {u"TYPROZRACH", u"Typ rozrachunków", u"Opis"},
        {u"GRUPAKONTRAH", u"Grupa kontrahentów", u"Kodzlozony,Nazwazlozona"},
        {u"GRUPAST", u"Grupa środków trwałych", u"Kodzlozony,Nazwazlozona"},
        {u"PROMTOW", u"Promocje i umowy", u"Opis"},
        {u"SPRZEDAZUTRACTYP", u"Rodzaje sprzedaży utraconej", u"NAZWATYPU"},
        {u"PLANKONT", u"Plan kont", u"KONTO"},
        {u"ZLSER_WYKONAWCA", u"Wykonawca", u"IMIE,NAZWISKO"},
        {u"PLATNIKA", u"Płatnik", u"Nazwaskr"},
        {u"DEALER", u"Dealer", u"Nazwaskr"},
        {u"SYNTETYKIROZRACH", u"Grupa rozrachunków", u"NAZWASYNTETYKI"},
        {u"KIEROWCA", u"Kierowca", u"NAZWISKOIMIE"},
        {u"GNIAZPR", u"Gniazdo produkcyjne", u"NAZGNIAZPR"},
        {u"GNIAZPRCECHA", u"Cecha gniazda produkcyjnego", u"NAZWA"},
        {u"GNIAZPRRODZ", u"Rodzaj gniazda produkcyjnego", u"NAZGNIAZPRRODZ"},
        {u"JEDROB", u"Jednostka robocza", u"NAZJEDROB"},
        {u"JEDROBCECHA", u"Cecha jednostki roboczej", u"NAZWA"},
        {u"JEDROBRODZ", u"Rodzaj jednostki roboczej", u"NAZJEDROBRODZ"},
        {u"OPERACJEPR", u"Operacja technologiczna", u"OPIS"},
        {u"OBSZARLOGISTYCZNY", u"Obszar logistyczny", u"KODNAZWA"},
        {u"OBSZARHANDLOWY", u"Obszar handlowy", u"KODZLOZONY,NAZWAZLOZONA"},
        {u"DEFPLANMIES", u"Definicja planu miesięcznego", u"NAZWAPLAN"},
        {u"PLANMIES", u"Plan miesięczny", u"ROK,MIESIAC"},
        {u"GRUPAUZYTKOWNIK", u"Grupa operatorów", u"NAZWAGRUPY"},
        {u"PRZYCZYNYBRAKOW", u"Przyczyny braków", u"KOD,OPIS"},
        {u"ZLECPR", u"Zlecenia produkcyjne", u"NRZLEC"},
        {u"WOJEWODZTWO", u"Województwo", u"NAZWAWOJEW"},
        {u"WARTCECHDOKK", u"Wartość cechy", u"OPISWART"},
        {u"ZDARZENIECRM", u"Zdarzenie CRM", u"NRDOKZEW,NAZWAZDARZ"},
        {u"MIEJSCEZAOPATRZ", u"Miejsce zaopatrzenia", u"KOD,NAZWA"},
        {u"TECHNOL", u"Technologia", u"NAZTECH"},
        {u"MSCWYSTDOK", u"Miejsce wystawiania dokumentów", u"KOD,NAZWA"},
        {u"NAGL", u"Dokumenty", u"ID_NAGL"},
        {u"NARZEDZIE", u"Narzędzie", u"NAZWA"},
        {u"ZLECENIE", u"Zlecenie produkcyjne", u"NRZLECENIA"},
        {u"OPERACJA", u"Operacja produkcyjna", u"LP"},
        {u"TECHNOLOGIA", u"Technologia", u"NRTECH,NAZWA"},
        {u"OPERACJASL", u"Operacja", u"KOD,NAZWA"},
        {u"ZASOB", u"Zasób", u"KOD,NAZWA"},
        {u"DOKUMENTWP", u"Dokument wyposażenia", u"NAPODSTNRDOK,NAPODSTDATA"},
        {u"MELDUNEK", u"Meldunek zwrotny", u"NRMELDUNKU"},
        {u"GRUPATPP", u"Folder TPP", u"NAZWAZLOZONA"},
        {u"WYDZIAL", u"Wydział produkcyjny", u"NAZWA"},
        {u"MSCSKLADOWANIA", u"Miejsca składowania", u"KOD,NAZWA"},
};
// clang-format on

const QString AllColumns = QStringLiteral("*");

// Table and column names come from report scripts and are written into the statement as they stand:
// only plain identifiers pass.
bool IsIdentifier(const QString& name)
{
    // The first character must be a letter or an underscore, so an empty name or one starting with
    // a digit fails, and so does a name with a dot, a quote or a space inside, such as "A.B".
    static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_$]*$)"));
    return re.match(name).hasMatch();
}

void CheckTableName(const QString& table)
{
    if (!IsIdentifier(table))
        throw EConvertError(QStringLiteral("Niedozwolona nazwa tabeli słownika: \"%1\"").arg(table));
}

void CheckColumns(const QString& columns)
{
    // The star is accepted only on its own; inside a list, as in "NR,*", it fails the identifier
    // test.
    if (columns == AllColumns)
        return;
    // Blanks around a name are tolerated, so "KOD, NAZWA" passes. The split keeps empty parts, so
    // "KOD,,NAZWA" or a trailing comma is refused.
    for (const QString& column : columns.split(u','))
        if (!IsIdentifier(column.trimmed()))
            throw EConvertError(QStringLiteral("Niedozwolona lista pól słownika: \"%1\"").arg(columns));
}

// Several dictionary names are only roles of one real table: "MIESVAT" is read from MIESOBR and
// "DEALER" from KONTRAH. Captions and display columns are still looked up under the role name, so
// the mapping is applied only when the statement is built.
QString TableToRead(const QString& TableName)
{
    const QString table = TableName.toUpper();
    if (table == QLatin1String("MIESWYP") || table == QLatin1String("MIESZAS") || table == QLatin1String("MIESVAT"))
        return QStringLiteral("MIESOBR");
    if (table == QLatin1String("PLATNIKA") || table == QLatin1String("DEALER"))
        return QStringLiteral("KONTRAH");
    if (table == QLatin1String("UZYTKOWNIK_WYK"))
        return QStringLiteral("UZYTKOWNIK");
    return table;
}

} // namespace

TGetIDNumer::TGetIDNumer() = default;

TGetIDNumer::~TGetIDNumer() = default;

QString TGetIDNumer::GetName(const QString& TableName)
{
    // FPola ends in one of three states that CreateSelect tells apart: "*" for a table not in the
    // list, empty for a listed table without its own columns such as GRUPAKS, and otherwise the
    // column list. Setting "*" first covers the unlisted case.
    FPola = AllColumns;
    const QString table = TableName.toUpper();
    for (const TDictionaryTable& row : DictionaryTables) {
        if (table == QStringView(row.Table)) {
            FPola = row.Columns ? QString::fromUtf16(row.Columns) : QString();
            return QString::fromUtf16(row.Caption);
        }
    }
    return QString();
}

QString TGetIDNumer::GetTableName(const QString& aParamName)
{
    // A name of three characters or fewer has nothing behind a prefix and comes back unchanged.
    if (aParamName.size() <= 3)
        return aParamName;
    QString table = aParamName.mid(3);
    // Only one closing digit from 1 to 9 is dropped: "ID_KONTRAH12" gives "KONTRAH1", and a
    // closing 0 stays. "ID_1" leaves an empty name.
    if (!table.isEmpty() && table.back() >= u'1' && table.back() <= u'9')
        table.chop(1);
    return table;
}

// Reads one row as text. An empty Pola means the table's own display columns, and looking them up
// also overwrites FPola; a list given by the caller is used instead of them. Names that are not
// plain identifiers raise EConvertError before any query is made.
QString TGetIDNumer::CreateSelect(const QString& TableName, QString Pola, int32_t ID)
{
    // Stored before the early returns, so the id is remembered even when no row is read.
    FID = ID;
    if (Pola.isEmpty()) {
        GetName(TableName);
        // A table outside the list is not queried: the id itself is the text, so 15 gives "15".
        if (FPola == AllColumns)
            return QString::number(ID);
        // Here an empty FPola means a listed table without chosen columns, and the whole row is
        // read.
        Pola = FPola.isEmpty() ? AllColumns : FPola;
    }
    const QString table = TableToRead(TableName);
    // The check comes after the role name is replaced, so it covers the name that really enters
    // the statement, both as the table and inside the ID_ column.
    CheckTableName(table);
    CheckColumns(Pola);

    TvhQuery query;
    // For "DEALER" and id 7 this reads Nazwaskr from KONTRAH with the condition "ID_KONTRAH = 7".
    // The second arg() works on text that already contains the table name, which is harmless since
    // a checked name cannot contain "%".
    query.SqlSet(Pola, table, QStringLiteral("ID_%1 = %2").arg(table).arg(ID));
    // A query that does not open and a row that does not exist both give an empty text.
    if (!query.vhOpen(QString()) || query.IsEmpty())
        return QString();
    QString wynik;
    // Months need two columns in a fixed order, the month number first and ID_ROKKAL second, so a
    // caller's own Pola for these tables has to keep it. The year comes from a second query: month
    // 5 of year 2024 becomes the month's name, a blank and "2024".
    if (table == QLatin1String("MIESOBR")) {
        wynik = u' ' + Global::MonthNameText(query.Fields()[0]->AsInteger(), QString()) + u' ';
        if (GlobalFirmaTransaction)
            wynik += GlobalFirmaTransaction
                         ->PodajzQuery(QStringLiteral("ROKKAL"), QStringLiteral("ROKKAL"),
                                       QStringLiteral("ID_ROKKAL = %1").arg(query.Fields()[1]->AsInteger()))
                         .AsString();
    } else {
        for (const auto& field : query.Fields())
            wynik += u' ' + field->AsString();
    }
    // Both branches start the text with a blank; it is cut here, so fields "01" and "Main" give
    // "01 Main".
    return wynik.mid(1);
}

bool TGetIDNumer::PrawoDoWiersza(const QString& ATableName, const QString& AParam, int32_t AId) const
{
    // Zero or a negative id means that no row was chosen, so there is nothing to check.
    if (AId <= 0)
        return true;
    const QString table = ATableName.toUpper();
    // These names have to match the ones ObiektPrawWiersza knows: a table added only there would
    // pass unchecked, and one added only here would be checked under object 0.
    const bool checked = table == QLatin1String("MIEJSCESPRZEDAZY") || table == QLatin1String("MIEJSCEZAKUPU") ||
                         table == QLatin1String("MAGAZYN") || table == QLatin1String("GRUPAKONTRAH") ||
                         table == QLatin1String("GRUPAKART") || table == QLatin1String("DEFKBI");
    if (!checked)
        return true;
    return Prawa::SprawdzPrawoDoWiersza(Prawa::ObiektPrawWiersza(table, AParam), AId, true);
}

// Lets the picker choose a row and returns its id, or 0 when the right to the row is refused.
// Without a picker the given id is simply checked and turned into text. With SetWartosc false,
// wartosc comes back empty on success.
int32_t TGetIDNumer::GetIDPola(const QString& TableName, QString& wartosc, int32_t ID, int32_t AId_Pom, bool SetWartosc)
{
    FPola.clear();
    // An id of 0 stands for the row last read by CreateSelect.
    if (ID == 0)
        ID = FID;
    if (procGetIDPola) {
        QString zaznaczone;
        ID = procGetIDPola(TableName, wartosc, ID, SetWartosc, false, zaznaczone, AId_Pom);
    }
    if (!PrawoDoWiersza(TableName, wartosc, ID))
        return 0;
    // The rights check takes wartosc as its parameter, so it may be cleared only afterwards; after
    // a refusal it keeps what it held.
    wartosc.clear();
    if (SetWartosc)
        wartosc = CreateSelect(TableName, FPola, ID);
    return ID;
}

// The picker variant for several rows: it returns the marked ids exactly as the picker wrote them
// and puts their texts into wartosc in the same order, separated by tabs.
QString TGetIDNumer::GetIDPolaZaznacz(const QString& TableName, QString& wartosc, int32_t AId_Pom)
{
    FPola.clear();
    int32_t ID = 0;
    QString zaznaczone;
    if (procGetIDPola)
        ID = procGetIDPola(TableName, wartosc, 0, true, true, zaznaczone, AId_Pom);
    // With nothing marked, the single chosen id counts; without a picker that is 0, returned as
    // "0".
    if (zaznaczone.isEmpty()) {
        wartosc = CreateSelect(TableName, FPola, ID);
        return QString::number(ID);
    }
    // Each text from the table's own display columns, as for a single row.
    QStringList texts;
    // Marked ids "4, 9" give two texts, for rows 4 and 9. The empty column list is passed on
    // purpose: the first call leaves "*" in FPola for an unlisted table, and passing that on would
    // start a query instead of giving the id as text.
    for (const QString& id : zaznaczone.split(u','))
        texts << CreateSelect(TableName, QString(), id.trimmed().toInt());
    wartosc = texts.join(u'\t');
    return zaznaczone;
}

// Tells whether the user has the right to all rows of the table; an empty name asks about no table
// and is allowed. The TTablesRight object is made on first use and kept, so its answers are reused
// as long as this object lives.
bool TGetIDNumer::JestPrawoAll(const QString& ATableName, const QString& AParam)
{
    if (ATableName.isEmpty())
        return true;
    if (!FTablesRight)
        FTablesRight = std::make_unique<TTablesRight>();
    return FTablesRight->RightForAll(ATableName, AParam);
}

namespace BiblRF {

// Unlike GetTableName, this keeps a closing digit, so "ID_KONTRAH2" gives "KONTRAH2", and a name
// of three characters or fewer gives an empty text.
QString TabelaZPolaID(const QString& name) { return name.mid(3); }

} // namespace BiblRF
