#pragma once

#include "platform/rtl/Currency.h"
#include "system/config/KonfigType.h"
#include "system/config/ParamList.h"

#include <QStringList>
#include <cstdint>
#include <memory>

// The editors of parameter values. Each class has one shared instance (getInstance); a kind copies its
// settings onto it right before use. EditParam opens the editor's window (see IOknaEdytorow) modally and
// frees it again; the value changes only when the user confirms.

class TPEBoolean : public TParamEditor {
public:
    static TPEBoolean* getInstance() { return SharedParamObjects::Instance<TPEBoolean>(); }
    bool EditParam(TParamValue& aValue) override;
};

// The limits hold for one use: the editor forgets them after opening its window.
class TPEInteger : public TParamEditor {
public:
    static TPEInteger* getInstance() { return SharedParamObjects::Instance<TPEInteger>(); }
    bool EditParam(TParamValue& aValue) override;

    int32_t MaxValue() const { return FMaxValue; }
    void SetMaxValue(int32_t value);
    int32_t MinValue() const { return FMinValue; }
    void SetMinValue(int32_t value);
    bool MaxValueSet() const { return FMaxValueSet; }
    bool MinValueSet() const { return FMinValueSet; }

private:
    int32_t FMaxValue = 0;
    int32_t FMinValue = 0;
    bool FMaxValueSet = false;
    bool FMinValueSet = false;
};

// Picks one text of a list. Result type 0 stores the item's id, 1 its position, 2 its text.
class TPESimpleComboList : public TParamEditor {
public:
    static TPESimpleComboList* getInstance() { return SharedParamObjects::Instance<TPESimpleComboList>(); }
    bool EditParam(TParamValue& aValue) override;
    // The list stays the kind's; the editor only reads it.
    void SetDictionaryList(const TParamList* aList, int32_t aResultType);
    const TParamList* List() const { return FList; }
    int32_t ResultType() const { return FResultType; }

private:
    const TParamList* FList = nullptr;
    int32_t FResultType = 0;
};

class TPEString : public TParamEditor {
public:
    static TPEString* getInstance() { return SharedParamObjects::Instance<TPEString>(); }
    bool EditParam(TParamValue& aValue) override;
};

class TPECurrency : public TParamEditor {
public:
    static TPECurrency* getInstance() { return SharedParamObjects::Instance<TPECurrency>(); }
    bool EditParam(TParamValue& aValue) override;

    uint8_t Precision = 2;
};

// An amount that may be switched off; switched off it holds CurrencyOffValue.
class TPECurrencyOnOff : public TParamEditor {
public:
    static TPECurrencyOnOff* getInstance() { return SharedParamObjects::Instance<TPECurrencyOnOff>(); }
    bool EditParam(TParamValue& aValue) override;

    uint8_t Precision = 2;
    Currency CurrencyOffValue;
};

// A free text with presets to pick from; the first preset stands for any value.
class TPEDefaultStringValues : public TParamEditor {
public:
    static TPEDefaultStringValues* getInstance() { return SharedParamObjects::Instance<TPEDefaultStringValues>(); }
    bool EditParam(TParamValue& aValue) override;
    void SetValueList(const TParamList* aList) { FValueList = aList; }
    const TParamList* ValueList() const { return FValueList; }

protected:
    const TParamList* FValueList = nullptr;
};

// The same in a wider window, for long preset names.
class TPEDefaultStringValuesLong : public TPEDefaultStringValues {
public:
    static TPEDefaultStringValuesLong* getInstance()
    {
        return SharedParamObjects::Instance<TPEDefaultStringValuesLong>();
    }
    bool EditParam(TParamValue& aValue) override;
};

class TPEDate : public TParamEditor {
public:
    static TPEDate* getInstance() { return SharedParamObjects::Instance<TPEDate>(); }
    bool EditParam(TParamValue& aValue) override;
};

class TPEDirectory : public TParamEditor {
public:
    static TPEDirectory* getInstance() { return SharedParamObjects::Instance<TPEDirectory>(); }
    bool EditParam(TParamValue& aValue) override;

    bool CreateDir = false;
    QString DirEditLabel;
    QString DialogLabel;
};

class TPEFile : public TParamEditor {
public:
    static TPEFile* getInstance() { return SharedParamObjects::Instance<TPEFile>(); }
    bool EditParam(TParamValue& aValue) override;

    bool SaveOnlyFileName = false;
    QString FileFilter;
};

// A colour held as the integer of a Windows colour (red in the low byte).
class TPEColor : public TParamEditor {
public:
    static TPEColor* getInstance() { return SharedParamObjects::Instance<TPEColor>(); }
    bool EditParam(TParamValue& aValue) override;
};

// A grey level from 200 to 255.
class TPEGrayScale : public TParamEditor {
public:
    static TPEGrayScale* getInstance() { return SharedParamObjects::Instance<TPEGrayScale>(); }
    bool EditParam(TParamValue& aValue) override;
};

// A free text with suggestions inserted at the caret.
class TPEStringValues : public TParamEditor {
public:
    static TPEStringValues* getInstance() { return SharedParamObjects::Instance<TPEStringValues>(); }
    bool EditParam(TParamValue& aValue) override;

    const QStringList* ValueList = nullptr;
};

// A number typed or picked from suggestions; it may not be left empty.
class TPEIntegerList : public TParamEditor {
public:
    static TPEIntegerList* getInstance() { return SharedParamObjects::Instance<TPEIntegerList>(); }
    bool EditParam(TParamValue& aValue) override;
    void SetDictionaryList(const QStringList* aList) { FList = aList; }
    const QStringList* List() const { return FList; }

private:
    const QStringList* FList = nullptr;
};

// A number that may be switched off; switched off it holds IntegerOffValue.
class TPEIntegerOnOff : public TParamEditor {
public:
    static TPEIntegerOnOff* getInstance() { return SharedParamObjects::Instance<TPEIntegerOnOff>(); }
    bool EditParam(TParamValue& aValue) override;

    int32_t IntegerOffValue = 0;
};

// A password, kept encrypted in the configuration (KonfigSekret) and shown masked.
class TPEStringPassword : public TParamEditor {
public:
    static TPEStringPassword* getInstance() { return SharedParamObjects::Instance<TPEStringPassword>(); }
    bool EditParam(TParamValue& aValue) override;
};

// The editors' windows, one call per editor: each shows the editor's settings and aValue and, when the
// user confirms, writes the new value and answers true. They live with the subsystem's windows, which
// install them; an editor used without them raises an error.
class IOknaEdytorow {
public:
    virtual ~IOknaEdytorow() = default;

    virtual bool Edytuj(const TPEBoolean& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPEInteger& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPESimpleComboList& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPEString& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPECurrency& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPECurrencyOnOff& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPEDefaultStringValues& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPEDefaultStringValuesLong& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPEDate& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPEDirectory& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPEFile& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPEColor& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPEGrayScale& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPEStringValues& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPEIntegerList& aEditor, TParamValue& aValue) = 0;
    virtual bool Edytuj(const TPEIntegerOnOff& aEditor, TParamValue& aValue) = 0;
    // The password in clear text: the one stored in, the one typed out.
    virtual bool Edytuj(const TPEStringPassword& aEditor, QString& aHaslo) = 0;
};

extern std::unique_ptr<IOknaEdytorow> OknaEdytorow;
