#pragma once

#include "platform/rtl/Object.h"

#include <QString>

#include <cstdint>

class QWidget;
class TPanelPrintParam;
class TPrintParam;

// Where the print window shows a parameter: its main page, its options, or only the kit definition.
enum TPrintParamWindow : uint8_t { ppwMain, ppwOptions, ppwKit };

// Makes the editor panel of a parameter kind (the panel's virtual constructor).
using TPanelPrintParamClass = TPanelPrintParam* (*)(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

// The editor panels of the engine's own parameter kinds. The print windows fill them once at start; a
// parameter made while its kind has none gets no panel, and the print window leaves it out.
struct TPanelPrintParamHooks {
    TPanelPrintParamClass Bool = nullptr;
    TPanelPrintParamClass Radio = nullptr;
    TPanelPrintParamClass CheckList = nullptr;
    TPanelPrintParamClass EditStr = nullptr;
    TPanelPrintParamClass EditInt = nullptr;
    TPanelPrintParamClass Combo = nullptr;
    TPanelPrintParamClass Object = nullptr;
    TPanelPrintParamClass TextHTML = nullptr;
    TPanelPrintParamClass PityPrzesun = nullptr;
    TPanelPrintParamClass NaglowekZestawienia = nullptr;
};
extern TPanelPrintParamHooks PanelPrintParamHooks;

// A user-editable value of a printout, stored as its value text under its number. A value text is one
// value, or "Key:value" pairs joined by "^" that readers take in their fixed order.
class TPrintParam : public TObject {
public:
    explicit TPrintParam(int32_t aParamNo);

    bool CanChange() const { return fCanChange; }
    void SetCanChange(bool value) { fCanChange = value; }
    TPrintParamWindow PrintParamOnWindow() const { return fPrintParamOnWindow; }
    void SetPrintParamOnWindow(TPrintParamWindow value) { fPrintParamOnWindow = value; }
    bool IsSaved() const { return fIsSaved; }
    void SetIsSaved(bool value) { fIsSaved = value; }
    int32_t ParamNo() const { return fParamNo; }
    TPanelPrintParamClass PanelClass() const { return fPanelClass; }

    virtual QString GetString() = 0;
    virtual void SetString(const QString& aValue) = 0;
    virtual bool PoprawneDane() { return true; }

    // The value of the first pair: after its first ":" up to the first "^".
    static QString GetFirstValue(const QString& aText);
    // Drops the first pair with its "^".
    static void DeleteFirstValue(QString& aText);
    // A decimal integer: True for 1 only; anything else the default.
    static bool StrToBoolDef(const QString& aText, bool aDefault);
    static int32_t StrToIntDef(const QString& aText, int32_t aDefault);

protected:
    bool fCanChange = true;
    TPrintParamWindow fPrintParamOnWindow = ppwMain;
    int32_t fParamNo = 0;
    bool fIsSaved = false;
    TPanelPrintParamClass fPanelClass = nullptr;
};

// A yes/no parameter; its value text is "1" or "0", and only "1" reads as set.
class TPrintParamBool : public TPrintParam {
public:
    TPrintParamBool(int32_t aParamNo, const QString& aCaption, bool aDefault);

    const QString& Caption() const { return fCaption; }
    bool Value() const { return fValue; }
    void SetValue(bool value) { fValue = value; }

    QString GetString() override;
    void SetString(const QString& aValue) override;

private:
    QString fCaption;
    bool fValue;
};
