/*
 * Loads the translations of chosen text columns for prepared table rows, lets an editor or a copy
 * change them in memory, and writes the differences back. Init fills the list of translatable
 * tables, which Prepare consults, so it has to run first. Prepare collects rows, and Run then
 * connects, loads columns, languages and stored values into lists, edits or copies, and saves in
 * one transaction. Each value remembers its database text and id, and RodzajOperacji derives
 * insert, update, delete or nothing from them. Once Run has set its cleanup guard, lists, prepared
 * rows, mode and open transactions are reset however it ends.
 */
#include "exchange/translation/TranslationMgr.h"

#include "database/uDatabaseConnect.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTimeDisconnectDatabase.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/CodePoints.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/config/KonfiguracjaOxu.h"
#include "tables/generated/shared.h"

std::function<std::unique_ptr<ITranslationEditor>(TTranslationMgr& AMgr)> TranslationEditorFactory;

namespace {

// These two texts select the search mode of the Get methods. The comparison is exact, and other
// text, such as the QString() passed in the loops here, makes Get treat the number as an index.
const QString PoJezyku = QStringLiteral("ID_TRANSLLANG");
const QString PoDefinicji = QStringLiteral("ID_TRANSLDEF");

// Without leading and trailing blanks and control characters.
QString Przyciety(const QString& tekst)
{
    // The two positions close in on the text from both ends: "  ab " gives 2 and 4, so mid(2, 2)
    // returns "ab". For text of blanks alone the first loop runs up to koniec, the second does
    // nothing and the result is empty. A no-break space lies above u' ' and therefore stays.
    qsizetype poczatek = 0;
    qsizetype koniec = tekst.size();
    while (poczatek < koniec && tekst.at(poczatek) <= u' ')
        ++poczatek;
    while (koniec > poczatek && tekst.at(koniec - 1) <= u' ')
        --koniec;
    return tekst.mid(poczatek, koniec - poczatek);
}

// Closes the queries when the scope ends, also when the caller's work failed.
auto Zamkniecie(std::initializer_list<TvhQuery*> zapytania)
{
    // The pointers are copied into a vector because the array behind an initializer_list does not
    // outlive the call. The guard does not own the queries, and the caller must keep it in a named
    // variable, or it would close them at once.
    return TFinally([lista = std::vector<TvhQuery*>(zapytania)] {
        for (TvhQuery* zapytanie : lista)
            zapytanie->vhClose(QStringLiteral("-a-e"));
    });
}

// The transaction must already have its default database, because the query takes it over here.
// The constructor therefore sets up both transactions before it makes queries.
std::unique_ptr<TvhQuery> Zapytanie(TvhTransaction* ATransaction)
{
    auto zapytanie = std::make_unique<TvhQuery>();
    zapytanie->SetDatabase(ATransaction->DefaultDatabase());
    zapytanie->SetTransaction(ATransaction);
    return zapytanie;
}

// Turns a failed open into an exception, so callers can read the result straight away and leave
// the closing to their guard.
void Otworz(TvhQuery& AQuery)
{
    if (!AQuery.vhOpen(QString()))
        throw Exception(AQuery.LastErrorStr());
}

} // namespace

// The flag is set even when the text is the same as before. Whether anything really changed is
// decided later, in RodzajOperacji, by comparing with the text from the database.
void TLangValue::SetWartosc(const QString& value)
{
    FWartosc = value;
    FModyfikacja = true;
}

bool TLangValue::JestWartosc() const
{
    // Trimming serves this test only. A value such as " ab " is kept and saved with its blanks.
    return !Przyciety(FWartosc).isEmpty();
}

TFieldLangValue::TFieldLangValue(int32_t AID_TranslDef, const QString& ATableName, const QString& AFieldName)
    : FID_TranslDef(AID_TranslDef)
    , FTableName(ATableName)
    , FFieldName(AFieldName)
{
}

// Takes ownership and returns the index of the new value, which stays valid because values are
// only appended.
int32_t TFieldLangValue::Add(std::unique_ptr<TLangValue> ALangValue)
{
    FListaLangValue.push_back(std::move(ALangValue));
    return Count() - 1;
}

int32_t TFieldLangValue::Add(int32_t AID_TranslLang, const QString& AJezykNazwa, const QString& AJezykSkrot)
{
    auto wartosc = std::make_unique<TLangValue>();
    wartosc->SetID_TranslLang(AID_TranslLang);
    wartosc->SetJezykNazwa(AJezykNazwa);
    wartosc->SetJezykSkrot(AJezykSkrot);
    return Add(std::move(wartosc));
}

TLangValue* TFieldLangValue::Get(int32_t AID, const QString& AFieldWhere) const
{
    if (AFieldWhere == PoJezyku) {
        for (const auto& wartosc : FListaLangValue)
            if (wartosc->ID_TranslLang() == AID)
                return wartosc.get();
        return nullptr;
    }
    return AID >= 0 && AID < Count() ? FListaLangValue.at(size_t(AID)).get() : nullptr;
}

int32_t TListaFieldLangValue::Add(int32_t AID_TranslDef, const QString& ATableName, const QString& AFieldName)
{
    FListaFieldLangValue.push_back(std::make_unique<TFieldLangValue>(AID_TranslDef, ATableName, AFieldName));
    return Count() - 1;
}

TFieldLangValue* TListaFieldLangValue::Get(int32_t AID, const QString& AFieldWhere) const
{
    if (AFieldWhere == PoDefinicji) {
        for (const auto& kolumna : FListaFieldLangValue)
            if (kolumna->ID_TransDef() == AID)
                return kolumna.get();
        return nullptr;
    }
    return AID >= 0 && AID < Count() ? FListaFieldLangValue.at(size_t(AID)).get() : nullptr;
}

// The assignment marks the value as modified, so a later SaveValues takes it into account. Nothing
// is written to the database here.
bool TListaFieldLangValue::UstawWartosc(int32_t AID_TranslDef, int32_t AID_TranslLang, const QString& ANowaWartosc)
{
    TFieldLangValue* kolumna = Get(AID_TranslDef, PoDefinicji);
    TLangValue* wartosc = kolumna ? kolumna->Get(AID_TranslLang, PoJezyku) : nullptr;
    if (!wartosc)
        return false;
    wartosc->SetWartosc(ANowaWartosc);
    return true;
}

bool JestIdentyfikatorem(const QString& ANazwa)
{
    if (ANazwa.isEmpty())
        return false;
    // Letters and digits are judged by Unicode, and a digit may stand first. Quotes, blanks, dots
    // and semicolons are refused, so "A_1$" passes while "A;B" and "A'B" do not.
    for (const QChar znak : ANazwa)
        if (!znak.isLetterOrNumber() && znak != u'_' && znak != u'$')
            return false;
    return true;
}

int32_t TListaTableNameRow::Add(const QString& ATableName, int32_t AID_Row, int32_t AID_Row2, bool AFirstAtList)
{
    if (!JestIdentyfikatorem(ATableName))
        throw Exception(QStringLiteral("Niepoprawna nazwa tabeli: \"%1\".").arg(ATableName));
    // The first row registered for a table wins, and a later one is dropped without an error. The
    // name is compared with case, so callers have to agree on one spelling; Prepare passes upper
    // case.
    if (Get(ATableName))
        return -1;
    auto wiersz = std::make_unique<TTableNameRow>(TTableNameRow{ATableName, AID_Row, AID_Row2});
    if (AFirstAtList) {
        // Inserting at the front moves the index of each row already in the list up by one.
        FLista.insert(FLista.begin(), std::move(wiersz));
        return 0;
    }
    FLista.push_back(std::move(wiersz));
    return Count() - 1;
}

const TTableNameRow* TListaTableNameRow::Get(const QString& ATableName) const
{
    for (const auto& wiersz : FLista)
        if (wiersz->TableName == ATableName)
            return wiersz.get();
    return nullptr;
}

QString TListaTableNameRow::GetTextSqlWhere(const QString& AFieldName) const
{
    QStringList warunki;
    for (const auto& wiersz : FLista) {
        // Add admits identifiers only; the check stays next to the text it guards.
        if (!JestIdentyfikatorem(wiersz->TableName))
            throw Exception(QStringLiteral("Niepoprawna nazwa tabeli: \"%1\".").arg(wiersz->TableName));
        // The table name becomes part of the SQL text instead of a parameter, which is why it has
        // to be an identifier without quotes.
        warunki.append(u'(' + AFieldName + QStringLiteral(" = '") + wiersz->TableName + QStringLiteral("')"));
    }
    return warunki.isEmpty() ? QString() : u'(' + warunki.join(QStringLiteral(" OR ")) + u')';
}

TTranslationMgr::TTranslationMgr()
{
    // Both transactions are bound to the database that the manager holds at this moment, so the
    // connection manager must exist before this object does.
    TvhDatabase* baza = zg_UTF8ConnectionManager ? zg_UTF8ConnectionManager->Database() : nullptr;
    if (!baza)
        throw Exception(QStringLiteral("Połączenie UTF-8 z bazą firmy nie zostało przygotowane."));
    FTransBrowseUTF8 = std::make_unique<TvhTransaction>();
    FTransBrowseUTF8->SetDefaultDatabase(baza);
    FTransBrowseUTF8->SetAsReadOnly(true);
    FTransEditUTF8 = std::make_unique<TvhTransaction>();
    FTransEditUTF8->SetDefaultDatabase(baza);
    FTransEditUTF8->SetAsReadOnly(false);

    FQTranslValue.reset(TvhQuery::NewEditable<TQTRANSLVALUE>(nullptr, FTransEditUTF8.get(), true, false, false));
    // The query selects by primary key, which serves all three writes: an existing id opens the
    // row to change or delete, and 0 opens an empty set to append to.
    FQTranslValue->SqlSet(QStringLiteral("*"), FQTranslValue->PrimaryTableName(),
                          QStringLiteral("ID_TRANSLVALUE = :ID_TRANSLVALUE"));
    // A translation is the user's text in another language: its apostrophes stay.
    static_cast<TmyWSF&>(PoleWartosci()).SetNieZmieniajApostrofu(true);

    // The condition is left empty here because it depends on the prepared tables; LoadListaDanych
    // sets it before each opening.
    FQPrepareListaDanychDef = Zapytanie(FTransBrowseUTF8.get());
    FQPrepareListaDanychDef->SqlSet(QStringLiteral("TD.ID_TRANSLDEF, TD.TABLENAME, TD.FIELDNAME"),
                                    QStringLiteral("TRANSLDEF TD"), QString());
    FQPrepareListaDanychLang = Zapytanie(FTransBrowseUTF8.get());
    FQPrepareListaDanychLang->SqlSet(QStringLiteral("TL.ID_TRANSLLANG, TL.NAZWA, TL.SKROT"),
                                     QStringLiteral("TRANSLLANG TL"), QString(), QString(), QString(),
                                     QStringLiteral("TL.NAZWA, TL.SKROT"), QStringLiteral("ASC"));
    // The four parameters name one column, one language and one row, so LoadListaDanych opens this
    // query anew for each pair of column and language.
    FQPrepareListaDanychValue = Zapytanie(FTransBrowseUTF8.get());
    FQPrepareListaDanychValue->SqlSet(QStringLiteral("TV.ID_TRANSLVALUE, TV.WARTOSC"), QStringLiteral("TRANSLVALUE TV"),
                                      QStringLiteral("TV.ID_TRANSLDEF = :ID_TRANSLDEF AND TV.ID_TRANSLLANG = "
                                                     ":ID_TRANSLLANG AND TV.ID_ROW = :ID_ROW AND TV.ID_ROW2 = :ID_ROW2"));
    // Bound to the company browse transaction of the moment when it runs.
    FQPrepareListaTableName = std::make_unique<TvhQuery>();
    FQPrepareListaTableName->SqlSet(QStringLiteral("DISTINCT TD.TABLENAME"), QStringLiteral("TRANSLDEF TD"), QString());
}

TTranslationMgr::~TTranslationMgr()
{
    // The editor was made with a reference to this manager, so it goes first, while the queries
    // and lists still exist. Then the queries are closed, and only after that are the transactions
    // they use rolled back.
    FOknoEd.reset();
    for (TvhQuery* zapytanie : {static_cast<TvhQuery*>(FQTranslValue.get()), FQPrepareListaDanychDef.get(),
                                FQPrepareListaDanychLang.get(), FQPrepareListaDanychValue.get(),
                                FQPrepareListaTableName.get()})
        zapytanie->vhClose(QStringLiteral("-a-e"));
    for (TvhTransaction* transakcja : {FTransBrowseUTF8.get(), FTransEditUTF8.get()})
        if (transakcja->Active())
            transakcja->vhRollback(QStringLiteral("-a-e"));
}

bool TTranslationMgr::TlumaczeniaAktywne()
{
    // Without a loaded configuration translations count as switched off.
    return KonfOxu && KonfOxu->GetTlumaczeniaAktywne();
}

void TTranslationMgr::Init()
{
    // Clearing comes first, so that after a switched-off setting or an exception no table counts
    // as translatable and Prepare registers nothing.
    FListaTabel.clear();
    if (!TlumaczeniaAktywne())
        return;
    if (!GlobalFirmaTransaction)
        throw Exception(QStringLiteral("Brak połączenia z bazą firmy."));
    const auto zamkniecie = Zamkniecie({FQPrepareListaTableName.get()});
    FQPrepareListaTableName->SetDatabase(GlobalFirmaTransaction->DefaultDatabase());
    FQPrepareListaTableName->SetTransaction(GlobalFirmaTransaction);
    Otworz(*FQPrepareListaTableName);
    for (; !FQPrepareListaTableName->Eof(); FQPrepareListaTableName->Next()) {
        // Names are folded to upper case to match the lookups. Two spellings that DISTINCT keeps
        // apart, such as "Abc" and "ABC", become one here, hence the check before appending.
        const QString tabela = FQPrepareListaTableName->FieldByName(QStringLiteral("TABLENAME"))->AsString().toUpper();
        if (!FListaTabel.contains(tabela))
            FListaTabel.append(tabela);
    }
}

bool TTranslationMgr::MoznaTlumaczycDlaTabeli(const QString& ATableNames) const
{
    if (FListaTabel.isEmpty())
        return false;
    // The argument may list several tables separated by semicolons, and one match is enough. Parts
    // are not trimmed, so in "A; B" the second part is " B" and does not match "B".
    for (const QString& tabela : ATableNames.toUpper().split(u';'))
        if (FListaTabel.contains(tabela))
            return true;
    return false;
}

bool TTranslationMgr::CzyOdwrocicKolejnoscColumn(const QString&) const
{
    // Rows are stored with the first key column in ID_ROW, whichever window prepares them.
    return false;
}

void TTranslationMgr::Prepare(const QString& ATableName, int32_t AID_Row, int32_t AID_Row2,
                              TTranslationPrepareMode APrepareMode)
{
    // An id of 0 means there is no row to attach translations to, so the call is ignored without
    // an error.
    if (AID_Row == 0)
        return;
    const QString tabela = ATableName.toUpper();
    if (!MoznaTlumaczycDlaTabeli(tabela))
        return;
    TListaTableNameRow& lista =
        APrepareMode == TTranslationPrepareMode::tpmStandard ? FListaTableNameRow : FListaTableNameRowCopySource;
    // The result is ignored, so a second call for the same table keeps the row of the first until
    // the lists are cleared. A list such as "A;B" can pass the check above, but Add then raises an
    // exception, because this method expects a single name.
    lista.Add(tabela, AID_Row, AID_Row2, false);
}

bool TTranslationMgr::GetPrepared() const
{
    // The copy mode is set only while Run is working. At other times the mode is tmStandard and
    // only the rows to be edited count.
    if (FTranslationMode == TTranslationMode::tmCopyOnly)
        return FListaTableNameRow.Count() > 0 && FListaTableNameRowCopySource.Count() > 0;
    return FListaTableNameRow.Count() > 0;
}

void TTranslationMgr::UnPrepare()
{
    FListaTableNameRow.Clear();
    FListaTableNameRowCopySource.Clear();
}

int32_t TTranslationMgr::GetLiczbaTranslLang()
{
    // Shares its query with LoadListaDanych, so the guard has to close it again for the next
    // opening.
    const auto zamkniecie = Zamkniecie({FQPrepareListaDanychLang.get()});
    Otworz(*FQPrepareListaDanychLang);
    int32_t ile = 0;
    for (; !FQPrepareListaDanychLang->Eof(); FQPrepareListaDanychLang->Next())
        ++ile;
    return ile;
}

bool TTranslationMgr::Run(TTranslationMode ATranslationMode)
{
    if (!TlumaczeniaAktywne())
        return false;
    // Declared before the connection attempt, so a failed connection, a cancelled edit and an
    // exception from loading also drop the prepared rows. Callers must call Prepare again before
    // each Run.
    const TFinally sprzatanie([this] { ClearState(); });
    if (!zg_UTF8ConnectionManager || !zg_UTF8ConnectionManager->Connect())
        return false;
    FTranslationMode = ATranslationMode;
    PrepareDane();
    // Saving starts only when the edit was confirmed or the copy changed something. False can thus
    // mean a cancelled edit, nothing to copy or a failed save, and callers cannot tell these apart
    // by the result.
    return EditOrCopy() && SaveValues();
}

void TTranslationMgr::ClearState()
{
    // After a successful commit the edit transaction is no longer active, so the rollback affects
    // only work that was not committed and the reading transaction.
    for (TvhTransaction* transakcja : {FTransBrowseUTF8.get(), FTransEditUTF8.get()})
        if (transakcja->Active())
            transakcja->vhRollback(QStringLiteral("-a-e"));
    // This destroys the column and value objects. The editor is kept between runs, so it must not
    // hold pointers from ListaDanych beyond its own Run.
    FListaDanych.Clear();
    FListaDanychCopySource.Clear();
    UnPrepare();
    FTranslationMode = TTranslationMode::tmStandard;
}

void TTranslationMgr::PrepareDane()
{
    LoadListaDanych(FListaDanych, FListaTableNameRow);
    if (FTranslationMode == TTranslationMode::tmCopyOnly)
        LoadListaDanych(FListaDanychCopySource, FListaTableNameRowCopySource);
}

void TTranslationMgr::LoadListaDanych(TListaFieldLangValue& ALista, const TListaTableNameRow& AListaRow)
{
    // Loading takes three passes: the columns of the prepared tables, then the languages added to
    // each column, then the stored text for each pair. The later passes rely on the earlier ones
    // being complete.
    ALista.Clear();
    TvhQuery& definicje = *FQPrepareListaDanychDef;
    TvhQuery& jezyki = *FQPrepareListaDanychLang;
    TvhQuery& wartosci = *FQPrepareListaDanychValue;
    const auto zamkniecie = Zamkniecie({&definicje, &jezyki, &wartosci});

    // The query is closed before its condition changes, because the same object is used for both
    // the edited rows and the copy source.
    definicje.vhClose(QStringLiteral("-a-e"));
    definicje.SetSqlWhereProg(AListaRow.GetTextSqlWhere(QStringLiteral("TD.TABLENAME")));
    Otworz(definicje);
    for (; !definicje.Eof(); definicje.Next())
        ALista.Add(definicje.FieldByName(QStringLiteral("ID_TRANSLDEF"))->AsInteger(),
                   definicje.FieldByName(QStringLiteral("TABLENAME"))->AsString(),
                   definicje.FieldByName(QStringLiteral("FIELDNAME"))->AsString());

    Otworz(jezyki);
    // The languages form the outer loop so that their query is read once, and each column receives
    // them in the same sorted order.
    for (; !jezyki.Eof(); jezyki.Next())
        for (int32_t k = 0; k < ALista.Count(); ++k)
            ALista.Get(k, QString())->Add(jezyki.FieldByName(QStringLiteral("ID_TRANSLLANG"))->AsInteger(),
                                          jezyki.FieldByName(QStringLiteral("NAZWA"))->AsString(),
                                          jezyki.FieldByName(QStringLiteral("SKROT"))->AsString());

    // One opening is needed for each column and language: 3 columns in 4 languages take 12.
    for (int32_t k = 0; k < ALista.Count(); ++k) {
        TFieldLangValue& kolumna = *ALista.Get(k, QString());
        const TTableNameRow* wiersz = AListaRow.Get(kolumna.TableName());
        if (!wiersz)
            continue;
        for (int32_t j = 0; j < kolumna.Count(); ++j) {
            TLangValue& wartosc = *kolumna.Get(j, QString());
            // The previous pass left the query open, and it has to be closed before new parameter
            // values can take effect.
            wartosci.vhClose(QStringLiteral("-a-e"));
            wartosci.ParamByName(QStringLiteral("ID_TRANSLDEF")).SetAsInteger(kolumna.ID_TransDef());
            wartosci.ParamByName(QStringLiteral("ID_TRANSLLANG")).SetAsInteger(wartosc.ID_TranslLang());
            wartosci.ParamByName(QStringLiteral("ID_ROW")).SetAsInteger(wiersz->ID_Row);
            wartosci.ParamByName(QStringLiteral("ID_ROW2")).SetAsInteger(wiersz->ID_Row2);
            Otworz(wartosci);
            // A pair without a stored row keeps id 0 and an unset modification flag, so it causes
            // no write unless text is assigned later.
            if (wartosci.Eof())
                continue;
            // SetWartosc also marks the value as modified. Recording the same text as the database
            // text two lines below makes RodzajOperacji still answer tvroNone until the text
            // differs.
            wartosc.SetWartosc(wartosci.FieldByName(QStringLiteral("WARTOSC"))->AsString());
            wartosc.FID_TranslValue = wartosci.FieldByName(QStringLiteral("ID_TRANSLVALUE"))->AsInteger();
            wartosc.FWartoscFromDB = wartosc.Wartosc();
        }
    }
}

bool TTranslationMgr::EditOrCopy()
{
    if (FListaTableNameRow.Count() == 0)
        return false;
    if (FTranslationMode == TTranslationMode::tmCopyOnly)
        return CopyValues();
    // The editor is made on first use and kept for later runs. Without a factory the result is
    // false, so nothing is saved.
    if (!FOknoEd) {
        if (!TranslationEditorFactory)
            return false;
        FOknoEd = TranslationEditorFactory(*this);
    }
    return FOknoEd->Run(FTranslationMode == TTranslationMode::tmStandardReadOnly);
}

bool TTranslationMgr::CopyValues()
{
    if (FListaTableNameRowCopySource.Count() == 0)
        return false;
    bool zmiana = false;
    for (int32_t k = 0; k < FListaDanychCopySource.Count(); ++k) {
        const TFieldLangValue& zrodlo = *FListaDanychCopySource.Get(k, QString());
        // Source and target are paired by definition id, then by language id, so their order in
        // the lists does not matter. A source column without a counterpart is skipped by the loop
        // condition.
        TFieldLangValue* cel = FListaDanych.Get(zrodlo.ID_TransDef(), PoDefinicji);
        for (int32_t j = 0; cel && j < zrodlo.Count(); ++j) {
            const TLangValue& wartosc = *zrodlo.Get(j, QString());
            // Blank source values are passed over, so copying never erases a translation the
            // target already has.
            if (!wartosc.JestWartosc())
                continue;
            TLangValue* docelowa = cel->Get(wartosc.ID_TranslLang(), PoJezyku);
            // Equal texts do not count as a change. When all of them are equal the method returns
            // false and Run does not open a save.
            if (docelowa && docelowa->Wartosc() != wartosc.Wartosc()) {
                docelowa->SetWartosc(wartosc.Wartosc());
                zmiana = true;
            }
        }
    }
    return zmiana;
}

TTranslValueRodzajOper TTranslationMgr::RodzajOperacji(const TLangValue& ALV)
{
    if (!ALV.Modyfikacja())
        return TTranslValueRodzajOper::tvroNone;
    // An id of 0 or exactly 10000 counts as not stored. With id 0, "abc" gives an insert and blank
    // text gives nothing.
    const bool zapisana = ALV.ID_TranslValue() > TranslGranicaId;
    if (!zapisana)
        return ALV.JestWartosc() ? TTranslValueRodzajOper::tvroInsert : TTranslValueRodzajOper::tvroNone;
    // This comparison precedes the blank test, so a stored blank text that nobody changed is left
    // alone. With id 12000 and stored "abc", "abd" gives an update and "  " gives a delete.
    if (ALV.Wartosc() == ALV.WartoscFromDB())
        return TTranslValueRodzajOper::tvroNone;
    return ALV.JestWartosc() ? TTranslValueRodzajOper::tvroUpdate : TTranslValueRodzajOper::tvroDelete;
}

TField& TTranslationMgr::PoleWartosci() const
{
    // The constructor and SprawdzDlugosci call this while the query is closed, so the field object
    // must exist without an open result.
    return *FQTranslValue->FieldByName(QStringLiteral("WARTOSC"));
}

void TTranslationMgr::SprawdzDlugosci() const
{
    const int32_t szerokosc = PoleWartosci().Size();
    for (int32_t k = 0; k < FListaDanych.Count(); ++k) {
        const TFieldLangValue& kolumna = *FListaDanych.Get(k, QString());
        for (int32_t j = 0; j < kolumna.Count(); ++j) {
            const TLangValue& wartosc = *kolumna.Get(j, QString());
            const TTranslValueRodzajOper operacja = RodzajOperacji(wartosc);
            // Only texts about to be written are measured, blanks included. Length is counted in
            // code points, so a character that takes two QChar units counts once; with a width of
            // 40, 40 pass and 41 raise the exception. A width of 0 or less turns the check off.
            if ((operacja == TTranslValueRodzajOper::tvroInsert || operacja == TTranslValueRodzajOper::tvroUpdate) &&
                szerokosc > 0 && CodePointCount(wartosc.Wartosc()) > szerokosc)
                throw Exception(QStringLiteral("Tłumaczenie na język \"%1\" ma %2 znaków, a kolumna mieści najwyżej %3. "
                                               "Nie zapisano żadnego tłumaczenia.")
                                    .arg(wartosc.JezykNazwa())
                                    .arg(CodePointCount(wartosc.Wartosc()))
                                    .arg(szerokosc));
        }
    }
}

bool TTranslationMgr::SaveValues()
{
    try {
        // The lengths are checked before the transaction starts, so a text that is too long stops
        // the save before the first row is written.
        SprawdzDlugosci();
        TvhZakresTransakcji zakres(*FTransEditUTF8);
        if (!zakres.Rozpoczety())
            return false;
        // All writes share one transaction, and an exception from any of them leaves the loop
        // before Commit, so the changes are stored together or not at all.
        for (int32_t k = 0; k < FListaDanych.Count(); ++k) {
            const TFieldLangValue& kolumna = *FListaDanych.Get(k, QString());
            for (int32_t j = 0; j < kolumna.Count(); ++j) {
                const TLangValue& wartosc = *kolumna.Get(j, QString());
                switch (RodzajOperacji(wartosc)) {
                case TTranslValueRodzajOper::tvroInsert:
                    Wstaw(kolumna, wartosc);
                    break;
                case TTranslValueRodzajOper::tvroUpdate:
                    Zmien(kolumna, wartosc);
                    break;
                case TTranslValueRodzajOper::tvroDelete:
                    Usun(wartosc);
                    break;
                case TTranslValueRodzajOper::tvroNone:
                    break;
                }
            }
        }
        return zakres.Commit();
    } catch (const EAbort&) {
        // The database error handling has shown it.
        return false;
    } catch (const std::exception& e) {
        BladOk(QStringLiteral("Błąd zapisu tłumaczeń:\r") + ExceptionMessage(e), 100);
        return false;
    }
}

void TTranslationMgr::Zapisz()
{
    // A row that was not posted fails the whole save and is cancelled; the post's error is the one reported, not
    // the cancel's.
    bool posted = false;
    const TFinally anuluj([this, &posted] {
        if (!posted)
            FQTranslValue->vhCancel(QStringLiteral("-a-e"));
    });
    posted = FQTranslValue->vhPost(QString());
    // The error text is read while the exception is being built, before leaving the scope runs the
    // cancel, which could replace it.
    if (!posted)
        throw Exception(FQTranslValue->LastErrorStr());
}

void TTranslationMgr::Wstaw(const TFieldLangValue& AField, const TLangValue& ALV)
{
    // The row comes from the edited rows in copy mode too, so copied text is attached to the
    // target row and not to its source.
    const TTableNameRow* wiersz = FListaTableNameRow.Get(AField.TableName());
    if (!wiersz)
        return;
    const auto zamkniecie = Zamkniecie({FQTranslValue.get()});
    // Stored ids lie above TranslGranicaId, so 0 matches no row and the query opens empty, ready
    // for the append.
    FQTranslValue->ParamByName(QStringLiteral("ID_TRANSLVALUE")).SetAsInteger(0);
    Otworz(*FQTranslValue);
    if (!FQTranslValue->vhAppendNextRow(QString()))
        throw Exception(FQTranslValue->LastErrorStr());
    FQTranslValue->FieldByName(QStringLiteral("ID_TRANSLDEF"))->SetAsInteger(AField.ID_TransDef());
    FQTranslValue->FieldByName(QStringLiteral("ID_TRANSLLANG"))->SetAsInteger(ALV.ID_TranslLang());
    FQTranslValue->FieldByName(QStringLiteral("ID_ROW"))->SetAsInteger(wiersz->ID_Row);
    FQTranslValue->FieldByName(QStringLiteral("ID_ROW2"))->SetAsInteger(wiersz->ID_Row2);
    FQTranslValue->FieldByName(QStringLiteral("WARTOSC"))->SetAsString(ALV.Wartosc());
    Zapisz();
}

void TTranslationMgr::Zmien(const TFieldLangValue& AField, const TLangValue& ALV)
{
    // Only the presence of a prepared row matters here; the stored row itself is found by its own
    // id.
    if (!FListaTableNameRow.Get(AField.TableName()))
        return;
    const auto zamkniecie = Zamkniecie({FQTranslValue.get()});
    FQTranslValue->ParamByName(QStringLiteral("ID_TRANSLVALUE")).SetAsInteger(ALV.ID_TranslValue());
    Otworz(*FQTranslValue);
    if (!FQTranslValue->vhEdit(QString()))
        throw Exception(FQTranslValue->LastErrorStr());
    // The text is the only field that changes, since definition, language and row ids were fixed
    // when the row was inserted.
    FQTranslValue->FieldByName(QStringLiteral("WARTOSC"))->SetAsString(ALV.Wartosc());
    Zapisz();
}

void TTranslationMgr::Usun(const TLangValue& ALV)
{
    const auto zamkniecie = Zamkniecie({FQTranslValue.get()});
    FQTranslValue->ParamByName(QStringLiteral("ID_TRANSLVALUE")).SetAsInteger(ALV.ID_TranslValue());
    Otworz(*FQTranslValue);
    // A row that is already gone counts as deleted, so an empty result is no error. Deleting needs
    // no post, hence no call of Zapisz.
    if (!FQTranslValue->IsEmpty() && !FQTranslValue->vhDelete(QString()))
        throw Exception(FQTranslValue->LastErrorStr());
}
