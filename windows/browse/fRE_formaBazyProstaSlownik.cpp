/*
 * Gives the list window its dictionary role by handing the work to TBrowseSlownik. Calls about
 * this window's own choice go through FSlownik, which has to exist before any of them is made, as
 * it is used without a check. The LIKE search functions instead call TBrowseSlownik by class name
 * and do not touch FSlownik; they get the list to open from the factory passed in.
 */
#include "windows/browse/fRE_formaBazyProsta.h"

#include "windows/browse/BrowseSlownik.h"

TDictionaryResult TfRE_formaBazyProsta::ShowStdDictionaryWnd(const QString& IdFieldName, int32_t& IdValue)
{
    return FSlownik->ShowStdDictionaryWnd(IdFieldName, IdValue);
}

TDictionaryResult TfRE_formaBazyProsta::ShowStdDictionaryWnd64(const QString& IdFieldName, int64_t& IdValue)
{
    return FSlownik->ShowStdDictionaryWnd64(IdFieldName, IdValue);
}

TDictionaryResult TfRE_formaBazyProsta::ShowDictionaryWnd(const QString& FieldNames, QVariant& FieldValues)
{
    return FSlownik->ShowDictionaryWnd(FieldNames, FieldValues);
}

TDictionaryResult TfRE_formaBazyProsta::ShowDictionaryWndZazn(const QString& FieldNames, QVariant& FieldValues)
{
    return FSlownik->ShowDictionaryWndZazn(FieldNames, FieldValues);
}

void TfRE_formaBazyProsta::SetQueryFields(const QString& Value) { FSlownik->SetQueryFields(Value); }

void TfRE_formaBazyProsta::SetDictionaryResult(TDictionaryResult Value) { FSlownik->SetDictionaryResult(Value); }

TDictionaryResult TfRE_formaBazyProsta::DictionaryResult() const { return FSlownik->DictionaryResult(); }

const QVariant& TfRE_formaBazyProsta::AnswerFieldValues() const { return FSlownik->AnswerFieldValues(); }

QVariant TfRE_formaBazyProsta::GetAnswerValues() const { return FSlownik->GetAnswerValues(); }

biblStr::TSelectFromListType TfRE_formaBazyProsta::CreateZakresWyboru() { return FSlownik->CreateZakresWyboru(); }

void TfRE_formaBazyProsta::AZ_ZamknijWybierzExecute() { FSlownik->AZ_ZamknijWybierzExecute(); }

QString TfRE_formaBazyProsta::WarunekLike(const QString& aText, const QStringList& aFields,
                                          const QString& aAdditionalWhere)
{
    return TBrowseSlownik::WarunekLike(aText, aFields, aAdditionalWhere);
}

// The search yields its id as text, so this variant receives it in a local string and converts it.
// The final false is what sets it apart from ShowDictionaryWndLikeZazn, which passes true.
TDictionaryResult TfRE_formaBazyProsta::ShowDictionaryWndLike(const TListFactory& AFactory, int32_t& aId,
                                                              const QString& aText, const QStringList& aFields,
                                                              bool aAlwaysShow, const QString& aAdditionalWhere)
{
    QString id;
    const TDictionaryResult result =
        TBrowseSlownik::SzukajLike(AFactory, id, aText, aFields, aAlwaysShow, aAdditionalWhere, false);
    // aId changes only on drOk, so after any other result the caller still has the value it passed
    // in. Text that is not a whole number would convert to 0.
    if (result == drOk)
        aId = id.toInt();
    return result;
}

// The caller's string goes straight to the search, with no check of the result here as in the
// integer variant.
TDictionaryResult TfRE_formaBazyProsta::ShowDictionaryWndLikeZazn(const TListFactory& AFactory, QString& aId,
                                                                  const QString& aText, const QStringList& aFields,
                                                                  bool aAlwaysShow, const QString& aAdditionalWhere)
{
    return TBrowseSlownik::SzukajLike(AFactory, aId, aText, aFields, aAlwaysShow, aAdditionalWhere, true);
}
