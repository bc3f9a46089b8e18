#pragma once

#include "system/config/KonfigReadSave.h"
#include "system/config/ParamValue.h"
#include "system/register/RejestrOper.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TKonfigManager;
class TKonfigType;
class TvhDatabase;

enum TRodzajBazyOkna : uint8_t { rboNone, rboFirma, rboSystem };

// Whose rows a scope keeps: the alert of a change names the user or the workstation.
enum class TKonfigSubject : uint8_t { None, User, Station };

// Posts an alert through the program's alert engine (definition id, HTML text); unset where the program
// has no alert engine.
extern std::function<void(int32_t, const QString&)> PostAlertHandler;

// What one configuration parameter is: number, scope, name shown, default and how its value is shown.
class TDefParam {
public:
    TDefParam(int32_t aIdValue, const QString& aName, TKonfigType* aType, const QString& aDefValue);

    int32_t IdValue() const { return FIdValue; }
    const QString& Name() const { return FName; }
    TKonfigType* KonfType() const { return FKonfType; }
    QString DefaultValue() const { return OnGetDefaultValue ? OnGetDefaultValue(*this, FDefaultValue) : FDefaultValue; }
    // The value held for the definition; null until first read.
    TParamValue* Value() const { return FValue.get(); }
    TParamValue& EnsureValue();
    // The text shown for a value; the text itself without a formatter.
    QString Format(const TParamValue& aValue) const { return Formatter ? Formatter(aValue) : aValue.Value(); }

    bool ReadOnly = false;
    bool FVisible = false;
    std::function<QString(const TDefParam&, const QString&)> OnGetDefaultValue;
    std::function<QString(const TParamValue&)> Formatter;

private:
    int32_t FIdValue;
    QString FName;
    TKonfigType* FKonfType;
    QString FDefaultValue;
    std::unique_ptr<TParamValue> FValue;
};

// Registers parameter definitions; the configuration asks it for a parameter before its table.
class TKonfigManager {
public:
    // Kinds 0 to 18 register; any other gives null and registers nothing.
    TDefParam* RejestrujParametr(int32_t aIdValue, const QString& aName, TKonfigType* aKonfType, int32_t aParamType,
                                 const QString& aDefValue);
    QString FindDefValue(int32_t aID_Param, const TKonfigType* aKonfigType) const;
    TDefParam* Find(int32_t aID_Param, const TKonfigType* aKonfigType) const;
    bool Contains(const TDefParam* aDefParam) const;
    const std::vector<std::unique_ptr<TDefParam>>& ParamsList() const { return FParamsList; }

private:
    std::vector<std::unique_ptr<TDefParam>> FParamsList;
};

// One configuration scope: its store, its owner, its register writer and its change alerts.
class TKonfigType {
public:
    TKonfigType(const QString& aName, std::unique_ptr<TKonfigReadSave> aReaderSaver, const bool* aReadAlways);

    const QString& Name() const { return FName; }
    TKonfigReadSave& Store() const { return *FStore; }
    void AddManager(TKonfigManager* AManager) { FManagers.push_back(AManager); }

    TParamValue* GetParam(int32_t aID_Param);
    TParamValue* GetParam(TDefParam* aDefParam);
    bool GetParamBool(int32_t aID_Param);
    int32_t GetParamInt(int32_t aID_Param);
    QString GetParamStr(int32_t aID_Param);
    // The standard write for the scope's own owner: store, log, alert.
    bool SetParam(int32_t aID_Param, TParamValue& aValue);
    // A write for an explicit owner: store and log, no alert.
    bool SetParam(int32_t aID_Param, int32_t aSubject, TParamValue& aValue);
    void RozpocznijCzytanieZeZrodla();

    void UstawNumerPrawaDoEdycji(int32_t aNumer) { FNumerPrawaDoEdycji = aNumer; }
    int32_t NumerPrawaDoEdycji() const { return FNumerPrawaDoEdycji; }
    void SetPrawoDoEdycjiCache(bool value) { FPrawoDoEdycjiCache = value; }
    bool PrawoDoEdycji() const { return FNumerPrawaDoEdycji == 0 || FPrawoDoEdycjiCache; }
    TDefParam* FindDefParam(int32_t aID_Param) const;

    int32_t Id_Subject = 0;
    bool EnableChangeParamAlert = true;
    TvhDatabase* DataBaseToOper = nullptr;
    int32_t RejestrOperWindowID = 0;
    int32_t RejestrOperID = 0;
    bool WriteSubjectToOper = false;
    QString SubjectRegOperText;
    TRodzajBazyOkna RodzajBazyOkna = rboNone;
    QString helptopic;
    TKonfigSubject Subject = TKonfigSubject::None;

private:
    TParamValue& HeldValue(TDefParam& aDefParam);
    QString AlertText(int32_t aID_Param, const TParamValue& aValue) const;
    void WriteLog(int32_t aID_Param, int32_t aSubject, const TParamValue& aValue);

    QString FName;
    std::unique_ptr<TKonfigReadSave> FStore;
    const bool* FReadAlways;
    TRejestrOper FRejestr;
    std::vector<TKonfigManager*> FManagers;
    int32_t FNumerPrawaDoEdycji = 0;
    bool FPrawoDoEdycjiCache = false;
};
