#pragma once

#include "platform/rtl/Currency.h"
#include "system/config/KonfigType.h"
#include "system/config/ParamList.h"

#include <QStringList>
#include <QVariantList>
#include <cstdint>
#include <memory>

// The kinds of configuration parameter: each fixes the formatter, renderer and editor of its values and
// copies its own settings onto those shared instances right before they are used. Created by kind number
// (CreateParamKind, 0 to 18).

// Kind 0.
class TDPBoolean : public TDefParam {
public:
    TDPBoolean(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
               const QString& aDefValue);
    void PrepareFormater() override;
    void PrepareRenderer() override;

    QString BooleanTrue = QStringLiteral("TAK");
    QString BooleanFalse = QStringLiteral("NIE");
};

// Kind 1.
class TDPInteger : public TDefParam {
public:
    TDPInteger(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
               const QString& aDefValue);
    void PrepareRenderer() override;
    void PrepareEditor() override;

    int32_t MaxValue() const { return FMaxValue; }
    void SetMaxValue(int32_t value);
    int32_t MinValue() const { return FMinValue; }
    void SetMinValue(int32_t value);

private:
    int32_t FMaxValue = 0;
    int32_t FMinValue = 0;
    bool FMaxValueSet = false;
    bool FMinValueSet = false;
};

// Kind 2: ids of a table's rows, shown by a column of the row. The list is read again at every
// preparation.
class TDPTableDictionaryList : public TDefParam {
public:
    TDPTableDictionaryList(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                           const QString& aDefValue);
    ~TDPTableDictionaryList() override;
    void PrepareFormater() override;
    void PrepareRenderer() override;
    void PrepareEditor() override;

    void SetDictionary(const QString& aTable, const QString& aIdColum, const QString& aDisplayColumn,
                       const QString& aSqlWhere, bool aAddBlankItem, const QString& aBlankItemText);
    // Null until the first preparation.
    const TParamList* List() const { return FList.get(); }

private:
    void BuildList();

    std::shared_ptr<TParamList> FList;
    QString FTable;
    QString FIdColumn;
    QString FDisplayColumn;
    QString FSqlWhere;
    bool FAddBlankItem = false;
    QString FBlankItemText;
};

// Kind 3: the position of a text in the kind's list.
class TDPStringListIndex : public TDefParam {
public:
    TDPStringListIndex(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                       const QString& aDefValue);
    ~TDPStringListIndex() override;
    void PrepareFormater() override;
    void PrepareRenderer() override;
    void PrepareEditor() override;

    void AddString(const QString& aString);
    void AddStrings(const QStringList& aStrings);
    // Every element taken as text.
    void AddVariant(const QVariantList& aValues);
    // The item at the index the text gives, from position 1 on; position 0 and anything outside the list
    // give the empty text.
    QString GetFormatValue(const QString& aValue) const;
    const TParamList& List() const { return *FList; }

protected:
    // Shared so that the common list formatter can tell when the kind and its list are gone.
    std::shared_ptr<TParamList> FList;
};

// Kind 4.
class TDPString : public TDefParam {
public:
    TDPString(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
              const QString& aDefValue);
    void PrepareRenderer() override;
};

// Kind 5.
class TDPCurrency : public TDefParam {
public:
    TDPCurrency(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                const QString& aDefValue);
    void PrepareFormater() override;
    void PrepareRenderer() override;
    void PrepareEditor() override;

    uint8_t Precision = 2;
};

// Kind 6: an amount that may be switched off.
class TDPCurrencyOnOff : public TDPCurrency {
public:
    TDPCurrencyOnOff(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                     const QString& aDefValue);
    void PrepareFormater() override;
    void PrepareEditor() override;

    void SetOffValues(Currency aOffValue, const QString& aOffString);

private:
    Currency FOffValue;
    QString FOffString;
};

// Kind 7: one of the stored values of a registered table field's value list.
class TDPDataSetField : public TDefParam {
public:
    TDPDataSetField(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                    const QString& aDefValue);
    ~TDPDataSetField() override;
    void PrepareFormater() override;
    void PrepareRenderer() override;
    void PrepareEditor() override;

    void SetField(int32_t aTableID, const QString& aFieldName);
    // Null until the first preparation.
    const TParamList* List() const { return FList.get(); }

private:
    void BuildList();

    std::shared_ptr<TParamList> FList;
    bool FListBuilt = false;
    int32_t FTableID = 0;
    QString FFieldName;
};

// Kind 8: a free text with presets.
class TDPDefaultStringValues : public TDefParam {
public:
    TDPDefaultStringValues(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                           const QString& aDefValue);
    ~TDPDefaultStringValues() override;
    void PrepareRenderer() override;
    void PrepareEditor() override;

    // The entry aAnyString (standing for any value, it puts in nothing) first, then each name with the
    // value at its position (empty when there is none).
    void AddDefaultStrings(const QStringList& aNames, const QStringList& aValues, const QString& aAnyString);
    const TParamList& List() const { return *FList; }

private:
    std::unique_ptr<TParamList> FList;
};

// Kind 9.
class TDPDate : public TDefParam {
public:
    TDPDate(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
            const QString& aDefValue);
    void PrepareFormater() override;
    void PrepareRenderer() override;

    QString NullString;
};

// Kind 10.
class TDPDirectory : public TDPString {
public:
    TDPDirectory(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                 const QString& aDefValue);
    void PrepareEditor() override;

    void SetDirDialogOps(bool aCreateDir, const QString& aDirEditLabel, const QString& aDialogLabel);

private:
    bool FCreateDir = false;
    QString FDirEditLabel;
    QString FDialogLabel;
};

// Kind 11.
class TDPFile : public TDPString {
public:
    TDPFile(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
            const QString& aDefValue);
    void PrepareEditor() override;

    QString FileFilter;
    bool SaveOnlyFileName = false;
};

// Kind 12.
class TDPColor : public TDefParam {
public:
    TDPColor(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
             const QString& aDefValue);
    void PrepareRenderer() override;

    // The caption drawn over the swatch.
    QString Text;
};

// Kind 13: a free text with suggestions.
class TDPStringValues : public TDPString {
public:
    TDPStringValues(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                    const QString& aDefValue);
    ~TDPStringValues() override;
    void PrepareEditor() override;

    void AddString(const QString& aString);
    void AddStrings(const QStringList& aStrings);
    const QStringList& List() const { return *FList; }

private:
    std::unique_ptr<QStringList> FList;
};

// Kind 14: the chosen text of the list itself.
class TDPStringListValues : public TDPStringListIndex {
public:
    TDPStringListValues(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                        const QString& aDefValue);
    // The stored text is shown as it stands: there is no list to hand over.
    void PrepareFormater() override {}
    void PrepareEditor() override;
};

// Kind 15: a number with suggestions.
class TDPIntegerList : public TDefParam {
public:
    TDPIntegerList(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                   const QString& aDefValue);
    ~TDPIntegerList() override;
    void PrepareRenderer() override;
    void PrepareEditor() override;

    void AddInteger(int32_t aValue);
    void AddIntegers(const QList<int32_t>& aValues);
    const QStringList& List() const { return *FList; }

private:
    std::unique_ptr<QStringList> FList;
};

// Kind 16: a number that may be switched off.
class TDPIntegerOnOff : public TDefParam {
public:
    TDPIntegerOnOff(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                    const QString& aDefValue);
    void PrepareFormater() override;
    void PrepareRenderer() override;
    void PrepareEditor() override;

    void SetOffValues(int32_t aOffValue, const QString& aOffString);

private:
    int32_t FOffValue = 0;
    QString FOffString;
};

// Kind 17: a password, stored encrypted.
class TDPStringPassword : public TDefParam {
public:
    TDPStringPassword(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                      const QString& aDefValue);
    void PrepareRenderer() override;
};

// Kind 18: presets with long names.
class TDPDefaultStringValuesLong : public TDefParam {
public:
    TDPDefaultStringValuesLong(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                               const QString& aDefValue);
    ~TDPDefaultStringValuesLong() override;
    void PrepareRenderer() override;
    void PrepareEditor() override;

    // As kind 8, but the entry aAnyString puts in the empty text.
    void AddDefaultStrings(const QStringList& aNames, const QStringList& aValues, const QString& aAnyString);
    const TParamList& List() const { return *FList; }

private:
    std::unique_ptr<TParamList> FList;
};

// The kind numbered aParamType (0 to 18); null for any other number.
std::unique_ptr<TDefParam> CreateParamKind(int32_t aParamType, int32_t aIdValue, const QString& aName,
                                           TKonfigBranch* aBranch, TKonfigType* aType, const QString& aDefValue);
