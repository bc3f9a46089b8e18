#include "windows/browse/fRE_formaBazyProsta.h"

#include "controls/grids/DataSetTableModel.h"
#include "database/vhBitSet.h"
#include "database/vhQuery.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/messages/komunikaty.h"
#include "platform/data/Field.h"
#include "platform/rtl/Finally.h"
#include "windows/dialogs/oZakresWyboru.h"

TDictionaryResult TfRE_formaBazyProsta::UruchomSlownik()
{
    SyncGridRow();
    hide();
    ShowModal();
    return FDictionaryResult;
}

TDictionaryResult TfRE_formaBazyProsta::ShowStdDictionaryWnd(const QString& IdFieldName, int32_t& IdValue)
{
    FDataModified = false;
    FQueryFields = IdFieldName;
    FDictionaryResult = drNone;
    FAnswerFieldValue = 0;
    SetStanOkna(soSlownik);
    GoToId(IdValue);
    UruchomSlownik();
    IdValue = FDictionaryResult == drOk ? FAnswerFieldValues.toInt() : 0;
    return FDictionaryResult;
}

TDictionaryResult TfRE_formaBazyProsta::ShowStdDictionaryWnd64(const QString& IdFieldName, int64_t& IdValue)
{
    FDataModified = false;
    FQueryFields = IdFieldName;
    FDictionaryResult = drNone;
    FAnswerFieldValue64 = 0;
    SetStanOkna(soSlownik);
    {
        const auto slownik64 = ValueForScope(FSlownik64, true, false);
        GoToId64(IdValue);
        UruchomSlownik();
    }
    IdValue = FDictionaryResult == drOk ? FAnswerFieldValue64 : 0;
    return FDictionaryResult;
}

TDictionaryResult TfRE_formaBazyProsta::ShowDictionaryWnd(const QString& FieldNames, QVariant& FieldValues)
{
    FDataModified = false;
    FQueryFields = FieldNames;
    FDictionaryResult = drNone;
    SetStanOkna(soSlownik);
    if (!FieldNames.isEmpty() && !FieldNames.contains(u';') && FQueryMain->FindField(FieldNames) != nullptr)
        LocateByFields(FieldNames, FieldValues);
    UruchomSlownik();
    FieldValues = FDictionaryResult == drOk ? FAnswerFieldValues : QVariant();
    return FDictionaryResult;
}

TDictionaryResult TfRE_formaBazyProsta::ShowDictionaryWndZazn(const QString& FieldNames, QVariant& FieldValues)
{
    const TDictionaryResult result = ShowDictionaryWnd(FieldNames, FieldValues);
    if (result == drOk && FSelectFromListType == biblStr::sftMarked && FQueryMain->MarkedRows() != nullptr)
        FieldValues = FQueryMain->MarkedRows()->GetMarkRowsAsString();
    return result;
}

QVariant TfRE_formaBazyProsta::GetAnswerValues() const
{
    if (FQueryFields.isEmpty() || !FQueryMain->Active())
        return QVariant();
    const QStringList names = FQueryFields.split(u';');
    const auto value = [this](const QString& name) {
        const TField* field = FQueryMain->FindField(name);
        return field == nullptr || field->IsNull() ? QVariant() : field->Value();
    };
    if (names.size() == 1)
        return value(names.front());
    QVariantList values;
    for (const QString& name : names)
        values << value(name);
    return values;
}

biblStr::TSelectFromListType TfRE_formaBazyProsta::CreateZakresWyboru()
{
    FSelectFromListType = TfZakresWyboru::RunS(QMainGetDefSelection(), FMultiSelDictUserDefFunName);
    return FSelectFromListType;
}

bool TfRE_formaBazyProsta::ZakresWyboruPrzyjety()
{
    if (!FMultiSelectDictionary || FNiePokazywacOknaZakresuWyboru)
        return true;
    return CreateZakresWyboru() != biblStr::sftCancel && AcceptListSelection();
}

void TfRE_formaBazyProsta::AZ_ZamknijWybierzExecute()
{
    if (FDisableWybierzZeSlownik)
        return;
    if (FSlownik64) {
        const TField* answer = FQueryMain->Active() ? FQueryMain->FindField(FQueryFields) : nullptr;
        FAnswerFieldValue64 = answer == nullptr || answer->IsNull() ? 0 : answer->Value().toLongLong();
        FDictionaryResult = drOk;
        done(mrOk);
        return;
    }
    if (FOnSelectRowWhenSlownik) {
        if (!ZakresWyboruPrzyjety())
            return;
        bool close = true;
        FOnSelectRowWhenSlownik(this, static_cast<int32_t>(AktId()), close);
        FDictionaryResult = drOk;
        if (close)
            done(mrOk);
        return;
    }
    if (!JestAktualnyWiersz()) {
        FDictionaryResult = drCancel;
    } else {
        if (!ZakresWyboruPrzyjety())
            return;
        FDictionaryResult = drOk;
    }
    if (FDictionaryResult == drOk && FSprawdzPrawoDoAktualnegoWiersza && !MoznaWybracWiersz())
        return;
    if (FDictionaryResult == drOk && !MoznaZamknacZWyborem()) {
        FDictionaryResult = drCancel;
        return;
    }
    FAnswerFieldValues = GetAnswerValues();
    FAnswerFieldValue = FAnswerFieldValues.toInt();
    if (fMaxIloscZaznaczonych != 0 && FQueryMain->MarkedRows() != nullptr) {
        const int32_t marked = FQueryMain->MarkCount();
        if (marked > fMaxIloscZaznaczonych) {
            Inf(QStringLiteral("Zaznaczono %1 wierszy. Maksymalnie można zaznaczyć %2.").arg(marked).arg(fMaxIloscZaznaczonych)
                    + u'\n' + QStringLiteral("W celu wybrania większej ilości wierszy można określić filtr."),
                100);
            return;
        }
        if (marked == 0) {
            Inf(QStringLiteral("Nie zaznaczono żadnego wiersza."), 100);
            return;
        }
    }
    done(mrOk);
}

QString TfRE_formaBazyProsta::WarunekLike(const QString& aText, const QStringList& aFields,
                                          const QString& aAdditionalWhere)
{
    // The text stays inside its string literal: every quote is doubled.
    QString text = aText.trimmed();
    text.replace(u'\'', QStringLiteral("''"));
    QStringList pieces;
    for (const QString& field : aFields)
        pieces << QStringLiteral("(upper(%1) like upper('%%2%'))").arg(field, text);
    QString condition = pieces.isEmpty() ? QString() : u'(' + pieces.join(QStringLiteral(" or ")) + u')';
    if (!aAdditionalWhere.isEmpty())
        condition += condition.isEmpty() ? u'(' + aAdditionalWhere + u')'
                                         : QStringLiteral(" and (") + aAdditionalWhere + u')';
    return condition;
}

TDictionaryResult TfRE_formaBazyProsta::SzukajLike(const TListFactory& AFactory, QString& aId, const QString& aText,
                                                   const QStringList& aFields, bool aAlwaysShow,
                                                   const QString& aAdditionalWhere, bool aZazn)
{
    std::unique_ptr<TfRE_formaBazyProsta> list = AFactory();
    if (aZazn)
        list->PrepareMark(list->QueryMain());
    TvhQuery& query = *list->QueryMain();
    query.vhClose(QString());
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
        if (!aAlwaysShow && query.vhRecordCount(QString()) == 1) {
            aId = query.IdValue().toString();
            return drOk;
        }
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
    list->FModel->Reset();
    QVariant values;
    const TDictionaryResult result = aZazn ? list->ShowDictionaryWndZazn(query.IdColumns(), values)
                                           : list->ShowDictionaryWnd(query.IdColumns(), values);
    if (result == drOk)
        aId = values.toString();
    return result;
}

TDictionaryResult TfRE_formaBazyProsta::ShowDictionaryWndLike(const TListFactory& AFactory, int32_t& aId,
                                                              const QString& aText, const QStringList& aFields,
                                                              bool aAlwaysShow, const QString& aAdditionalWhere)
{
    QString id;
    const TDictionaryResult result = SzukajLike(AFactory, id, aText, aFields, aAlwaysShow, aAdditionalWhere, false);
    if (result == drOk)
        aId = id.toInt();
    return result;
}

TDictionaryResult TfRE_formaBazyProsta::ShowDictionaryWndLikeZazn(const TListFactory& AFactory, QString& aId,
                                                                  const QString& aText, const QStringList& aFields,
                                                                  bool aAlwaysShow, const QString& aAdditionalWhere)
{
    return SzukajLike(AFactory, aId, aText, aFields, aAlwaysShow, aAdditionalWhere, true);
}
