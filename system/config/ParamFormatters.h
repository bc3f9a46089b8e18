#pragma once

#include "platform/rtl/Currency.h"
#include "system/config/KonfigType.h"
#include "system/config/ParamList.h"

#include <cstdint>
#include <memory>

// The display texts of parameter values; each class has one shared instance (getInstance) that a kind
// sets up right before use.

// The value's text as it stands.
class TPFNoChange : public TParamFormatter {
public:
    static TPFNoChange* getInstance() { return SharedParamObjects::Instance<TPFNoChange>(); }
    TParamValue& getFormat(const TParamValue& aValue) override;
};

class TPFBoolean : public TParamFormatter {
public:
    static TPFBoolean* getInstance() { return SharedParamObjects::Instance<TPFBoolean>(); }
    TParamValue& getFormat(const TParamValue& aValue) override;

    QString BooleanTrue;
    QString BooleanFalse;
};

// Type 0: the item whose id is the value; type 1: the item at the index the value gives.
class TPFStringList : public TParamFormatter {
public:
    static TPFStringList* getInstance() { return SharedParamObjects::Instance<TPFStringList>(); }
    TParamValue& getFormat(const TParamValue& aValue) override;
    // The list stays the kind's; the formatter only reads it while the kind keeps it, and once the kind
    // is gone formats as without a list.
    void SetDictionaryList(std::weak_ptr<const TParamList> aList, int32_t aFormatType);

private:
    std::weak_ptr<const TParamList> FList;
    int32_t FFormatType = 0;
};

// The amount in fixed notation with Precision decimals and the program's decimal separator.
class TPFCurrency : public TParamFormatter {
public:
    static TPFCurrency* getInstance() { return SharedParamObjects::Instance<TPFCurrency>(); }
    TParamValue& getFormat(const TParamValue& aValue) override;

    uint8_t Precision = 2;
};

class TPFCurrencyOnOff : public TPFCurrency {
public:
    static TPFCurrencyOnOff* getInstance() { return SharedParamObjects::Instance<TPFCurrencyOnOff>(); }
    TParamValue& getFormat(const TParamValue& aValue) override;

    QString OffString;
    Currency CurrencyOffValue;
};

// NullString for day 0 (an empty text included), the stored text of a date, and a stored text that is no date
// (30 February) named as such, so that its editor can replace it.
class TPFDate : public TParamFormatter {
public:
    static TPFDate* getInstance() { return SharedParamObjects::Instance<TPFDate>(); }
    TParamValue& getFormat(const TParamValue& aValue) override;

    QString NullString;
};

class TPFIntegerOnOff : public TParamFormatter {
public:
    static TPFIntegerOnOff* getInstance() { return SharedParamObjects::Instance<TPFIntegerOnOff>(); }
    TParamValue& getFormat(const TParamValue& aValue) override;

    QString OffString;
    int32_t IntegerOffValue = 0;
};

// One "*" per character of the password; the stored text is its encrypted form, or the coded form of
// older programs (KonfigSekret::OdszyfrujHaslo).
class TPFStringPassword : public TParamFormatter {
public:
    static TPFStringPassword* getInstance() { return SharedParamObjects::Instance<TPFStringPassword>(); }
    TParamValue& getFormat(const TParamValue& aValue) override;
};
