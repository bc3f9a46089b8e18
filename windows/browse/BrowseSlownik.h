#pragma once

#include "windows/browse/fRE_formaBazyProsta.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

// A list window used as a dictionary (pick list): the window shown modally standing on the caller's value,
// the choice of one row or of several marked ones, and the values of the answer fields it gives back.
class TBrowseSlownik {
public:
    explicit TBrowseSlownik(TfRE_formaBazyProsta& AOkno);

    // The ";"-separated names of the answer fields.
    const QString& QueryFields() const { return FQueryFields; }
    void SetQueryFields(const QString& Value) { FQueryFields = Value; }
    TDictionaryResult DictionaryResult() const { return FDictionaryResult; }
    void SetDictionaryResult(TDictionaryResult Value) { FDictionaryResult = Value; }
    const QVariant& AnswerFieldValues() const { return FAnswerFieldValues; }

    TDictionaryResult ShowStdDictionaryWnd(const QString& IdFieldName, int32_t& IdValue);
    TDictionaryResult ShowStdDictionaryWnd64(const QString& IdFieldName, int64_t& IdValue);
    TDictionaryResult ShowDictionaryWnd(const QString& FieldNames, QVariant& FieldValues);
    TDictionaryResult ShowDictionaryWndZazn(const QString& FieldNames, QVariant& FieldValues);
    // The answer values of the current row: null, one value, or a list for several fields.
    QVariant GetAnswerValues() const;
    // Asks the scope of a multi-row choice into the window's FSelectFromListType.
    biblStr::TSelectFromListType CreateZakresWyboru();
    // The choice of the current row ("Wybierz i zamknij"): drOk, or drCancel on an empty list; closes.
    void AZ_ZamknijWybierzExecute();

    // The like condition of the search: every field against the trimmed text, the text's quotes doubled.
    static QString WarunekLike(const QString& aText, const QStringList& aFields, const QString& aAdditionalWhere);
    // Searches a new list of the factory's class by the text in the fields and shows it only when the
    // search is not conclusive; with aZazn the answer is the marked rows' ids.
    static TDictionaryResult SzukajLike(const TfRE_formaBazyProsta::TListFactory& AFactory, QString& aId,
                                        const QString& aText, const QStringList& aFields, bool aAlwaysShow,
                                        const QString& aAdditionalWhere, bool aZazn);

private:
    // The run shared by the dictionary entry points.
    // A dictionary run answering AFields starts unmodified and without a result.
    void PrzygotujSlownik(const QString& AFields);
    TDictionaryResult UruchomSlownik();
    // The multi-row scope for a multi-row dictionary; false when cancelled or refused.
    bool ZakresWyboruPrzyjety();

    TfRE_formaBazyProsta& FOkno;
    TDictionaryResult FDictionaryResult = drNone;
    QString FQueryFields;
    int64_t FAnswerFieldValue64 = 0;
    // True only during ShowStdDictionaryWnd64.
    bool FSlownik64 = false;
    QVariant FAnswerFieldValues;
};
