/*
 * Runs a list window as a modal dictionary and gives the chosen row's values to the caller. The
 * Show methods prepare the state, place the cursor and block in UruchomSlownik. Meanwhile
 * AZ_ZamknijWybierzExecute checks the choice, stores the answer and FDictionaryResult and closes
 * the window, and the Show method then turns these into its output. SzukajLike goes a step
 * further: it makes a list, filters it by text and opens it as a dictionary only when the search
 * has not settled on one row.
 */
#include "windows/browse/BrowseSlownik.h"

#include "controls/grids/DataSetTableModel.h"
#include "database/vhBitSet.h"
#include "database/vhQuery.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/messages/komunikaty.h"
#include "platform/data/Field.h"
#include "platform/rtl/Finally.h"
#include "windows/browse/BrowseEdycja.h"
#include "windows/dialogs/oZakresWyboru.h"

TBrowseSlownik::TBrowseSlownik(TfRE_formaBazyProsta& AOkno) : FOkno(AOkno) {}

void TBrowseSlownik::PrzygotujSlownik(const QString& AFields)
{
    FOkno.FEdycja->SetDataModified(false);
    FQueryFields = AFields;
    // Reset so that a run closed without a decision does not report the result of the previous
    // one.
    FDictionaryResult = drNone;
    FOkno.SetStanOkna(soSlownik);
}

TDictionaryResult TBrowseSlownik::UruchomSlownik()
{
    FOkno.SyncGridRow();
    // Qt applies modality only to a window that is not visible, so a list already on screen is
    // hidden first.
    FOkno.hide();
    FOkno.ShowModal();
    return FDictionaryResult;
}

TDictionaryResult TBrowseSlownik::ShowStdDictionaryWnd(const QString& IdFieldName, int32_t& IdValue)
{
    PrzygotujSlownik(IdFieldName);
    FOkno.GoToId(IdValue);
    UruchomSlownik();
    // On anything but drOk the caller's id is overwritten with 0. A null answer also becomes 0.
    IdValue = FDictionaryResult == drOk ? FAnswerFieldValues.toInt() : 0;
    return FDictionaryResult;
}

TDictionaryResult TBrowseSlownik::ShowStdDictionaryWnd64(const QString& IdFieldName, int64_t& IdValue)
{
    FAnswerFieldValue64 = 0;
    PrzygotujSlownik(IdFieldName);
    {
        // The flag steers AZ_ZamknijWybierzExecute to its 64-bit branch during this run only. The
        // scope ends it even when the run throws, so the next ordinary dictionary is not affected.
        const auto slownik64 = ValueForScope(FSlownik64, true, false);
        FOkno.GoToId64(IdValue);
        UruchomSlownik();
    }
    IdValue = FDictionaryResult == drOk ? FAnswerFieldValue64 : 0;
    return FDictionaryResult;
}

TDictionaryResult TBrowseSlownik::ShowDictionaryWnd(const QString& FieldNames, QVariant& FieldValues)
{
    PrzygotujSlownik(FieldNames);
    // The starting value can be located only by a single field that the query has; with a list
    // such as "ID;NAZWA" the cursor stays where it is.
    if (!FieldNames.isEmpty() && !FieldNames.contains(u';') && FOkno.QueryMain()->FindField(FieldNames) != nullptr)
        FOkno.LocateByFields(FieldNames, FieldValues);
    UruchomSlownik();
    FieldValues = FDictionaryResult == drOk ? FAnswerFieldValues : QVariant();
    return FDictionaryResult;
}

TDictionaryResult TBrowseSlownik::ShowDictionaryWndZazn(const QString& FieldNames, QVariant& FieldValues)
{
    const TDictionaryResult result = ShowDictionaryWnd(FieldNames, FieldValues);
    TvhQuery& query = *FOkno.QueryMain();
    // When the user chose the marked rows, the current row's value gives way to the string of all
    // marks.
    if (result == drOk && FOkno.FSelectFromListType == biblStr::sftMarked && query.MarkedRows() != nullptr)
        FieldValues = query.MarkedRows()->GetMarkRowsAsString();
    return result;
}

QVariant TBrowseSlownik::GetAnswerValues() const
{
    TvhQuery& query = *FOkno.QueryMain();
    if (FQueryFields.isEmpty() || !query.Active())
        return QVariant();
    // One name gives a plain value, several give a list in the same order. For "ID;NAZWA" with ID
    // 7 and an empty NAZWA the answer is 7 and a null; an unknown field also gives a null, so
    // positions hold.
    const QStringList names = FQueryFields.split(u';');
    const auto value = [&query](const QString& name) {
        const TField* field = query.FindField(name);
        return field == nullptr || field->IsNull() ? QVariant() : field->Value();
    };
    if (names.size() == 1)
        return value(names.front());
    QVariantList values;
    for (const QString& name : names)
        values << value(name);
    return values;
}

biblStr::TSelectFromListType TBrowseSlownik::CreateZakresWyboru()
{
    // Remembered in the window, because ShowDictionaryWndZazn reads it after the dictionary has
    // closed.
    FOkno.FSelectFromListType = TfZakresWyboru::RunS(FOkno.QMainGetDefSelection(), FOkno.FMultiSelDictUserDefFunName);
    return FOkno.FSelectFromListType;
}

bool TBrowseSlownik::ZakresWyboruPrzyjety()
{
    if (!FOkno.MultiSelectDictionary() || FOkno.FNiePokazywacOknaZakresuWyboru)
        return true;
    // The selection is put to AcceptListSelection only if the range dialog was not cancelled.
    return FOkno.CreateZakresWyboru() != biblStr::sftCancel && FOkno.AcceptListSelection();
}

void TBrowseSlownik::AZ_ZamknijWybierzExecute()
{
    if (FOkno.FDisableWybierzZeSlownik)
        return;
    TvhQuery& query = *FOkno.QueryMain();
    // Comes first and ends the method, so a 64-bit run asks for no range and checks no marks. A
    // missing or null field answers 0, still with drOk.
    if (FSlownik64) {
        const TField* answer = query.Active() ? query.FindField(FQueryFields) : nullptr;
        FAnswerFieldValue64 = answer == nullptr || answer->IsNull() ? 0 : answer->Value().toLongLong();
        FDictionaryResult = drOk;
        FOkno.done(mrOk);
        return;
    }
    if (FOkno.FOnSelectRowWhenSlownik) {
        if (!ZakresWyboruPrzyjety())
            return;
        // The handler may clear this to keep the list open for choosing further rows.
        bool close = true;
        FOkno.FOnSelectRowWhenSlownik(&FOkno, static_cast<int32_t>(FOkno.AktId()), close);
        FDictionaryResult = drOk;
        if (close)
            FOkno.done(mrOk);
        return;
    }
    if (!FOkno.JestAktualnyWiersz()) {
        // Without a current row there is nothing to choose; the caller gets drCancel, and the two
        // row checks below, which apply to drOk only, are passed over.
        FDictionaryResult = drCancel;
    } else {
        if (!ZakresWyboruPrzyjety())
            return;
        FDictionaryResult = drOk;
    }
    if (FDictionaryResult == drOk && FOkno.FSprawdzPrawoDoAktualnegoWiersza && !FOkno.MoznaWybracWiersz())
        return;
    if (FDictionaryResult == drOk && !FOkno.MoznaZamknacZWyborem()) {
        // The window stays open, so the acceptance is taken back; closing it later must not count
        // as a choice.
        FDictionaryResult = drCancel;
        return;
    }
    FAnswerFieldValues = FOkno.GetAnswerValues();
    const int32_t limit = FOkno.fMaxIloscZaznaczonych;
    // A limit of 0 means no check. With a limit of 50, 51 marks are refused and 50 pass, but no
    // marks at all are refused too.
    if (limit != 0 && query.MarkedRows() != nullptr) {
        const int32_t marked = query.MarkCount();
        if (marked > limit) {
            Inf(QStringLiteral("Zaznaczono %1 wierszy. Maksymalnie można zaznaczyć %2.").arg(marked).arg(limit)
                    + u'\n' + QStringLiteral("W celu wybrania większej ilości wierszy można określić filtr."),
                100);
            return;
        }
        if (marked == 0) {
            Inf(QStringLiteral("Nie zaznaczono żadnego wiersza."), 100);
            return;
        }
    }
    FOkno.done(mrOk);
}

QString TBrowseSlownik::WarunekLike(const QString& aText, const QStringList& aFields, const QString& aAdditionalWhere)
{
    // The text stays inside its string literal: every quote is doubled.
    QString text = aText.trimmed();
    // O'Neil becomes O''Neil.
    text.replace(u'\'', QStringLiteral("''"));
    QStringList pieces;
    // Both arguments are filled in one pass, so a "%1" typed by the user is not taken for a
    // placeholder. Field k.nazwa and text abc give (upper(k.nazwa) like upper('%abc%')).
    for (const QString& field : aFields)
        pieces << QStringLiteral("(upper(%1) like upper('%%2%'))").arg(field, text);
    // The outer brackets hold the "or" chain together once "and" follows: fields a and b with the
    // extra x = 1 give ((a...) or (b...)) and (x = 1). With neither fields nor an extra condition
    // the result is empty.
    QString condition = pieces.isEmpty() ? QString() : u'(' + pieces.join(QStringLiteral(" or ")) + u')';
    if (!aAdditionalWhere.isEmpty())
        condition += condition.isEmpty() ? u'(' + aAdditionalWhere + u')'
                                         : QStringLiteral(" and (") + aAdditionalWhere + u')';
    return condition;
}

TDictionaryResult TBrowseSlownik::SzukajLike(const TfRE_formaBazyProsta::TListFactory& AFactory, QString& aId,
                                             const QString& aText, const QStringList& aFields, bool aAlwaysShow,
                                             const QString& aAdditionalWhere, bool aZazn)
{
    // The list lives only for this call; aId is written only when the result is drOk.
    std::unique_ptr<TfRE_formaBazyProsta> list = AFactory();
    if (aZazn)
        list->PrepareMark(list->QueryMain());
    TvhQuery& query = *list->QueryMain();
    query.vhClose(QString());
    // The condition the list came with is kept and joined to each new one, so the search never
    // shows rows that the list itself excludes.
    const QString remembered = query.SqlWhereProg();
    const auto withRemembered = [&remembered](const QString& condition) {
        if (remembered.isEmpty() || condition.isEmpty())
            return remembered.isEmpty() ? condition : remembered;
        return remembered + QStringLiteral(" and ") + condition;
    };
    const QString condition = WarunekLike(aText, aFields, aAdditionalWhere);
    if (!condition.isEmpty()) {
        query.SetSqlWhereProg(withRemembered(condition));
        query.vhOpen(QString());
        // A single hit is the answer and no window appears, unless aAlwaysShow asks for one.
        if (!aAlwaysShow && query.vhRecordCount(QString()) == 1) {
            aId = query.IdValue().toString();
            return drOk;
        }
        // With no hit the text condition is dropped and the list reopened, so the user can choose
        // by hand. The additional condition still holds.
        if (query.IsEmpty()) {
            query.vhClose(QString());
            QString additional;
            if (!aAdditionalWhere.isEmpty())
                additional = u'(' + aAdditionalWhere + u')';
            query.SetSqlWhereProg(withRemembered(additional));
            query.vhOpen(QString());
        }
    } else if (!query.Active()) {
        query.vhOpen(QString());
    }
    // The query was reopened behind the grid model, which must be rebuilt before the window is
    // shown.
    list->GridModel()->Reset();
    QVariant values;
    const TDictionaryResult result = aZazn ? list->ShowDictionaryWndZazn(query.IdColumns(), values)
                                           : list->ShowDictionaryWnd(query.IdColumns(), values);
    if (result == drOk)
        aId = values.toString();
    return result;
}
