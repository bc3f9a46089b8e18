#pragma once

#include "foundation/forms/XPForm.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QFrame;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class TQEdit;

// The range rule of an amount prompt, checked at OK.
enum TZakresMinMax : uint8_t {
    // Within the minimum and maximum, unless both are equal.
    tzmm_MinMax,
    tzmm_Dodatnie,
    tzmm_RozneOdZera,
};

// The modal "Podaj" dialog that asks for one value; opened only through the Czytaj routines.
class TfCzytajCos : public TXPForm {
    Q_OBJECT

public:
    explicit TfCzytajCos(QWidget* AOwner = nullptr);

    QFrame* Panel1 = nullptr;
    // The panel's grid: the label and the edit in the first row, the long label's rest below them.
    QGridLayout* UkladPanelu = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TQEdit* Edit = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    // State the opening routine sets for the handlers.
    int InitialTextLength = 0;
    bool SelectAll = false;
    bool IntegerLimits = false;
    int32_t IntegerMin = 0;
    int32_t IntegerMax = 0;
    bool KeepFirstChar = false;
    TZakresMinMax ZakresMinMax = tzmm_MinMax;
    Currency AmountMin;
    Currency AmountMax;

    void FormActivate();
    // OK closes with mrOk unless the value is refused; a refusal keeps the dialog open.
    void BitBtn1Click();

protected:
    bool event(QEvent* event) override;
};

// Called at the end of every activation of the dialog when set; a caller asking for a password sets it
// for the duration of its question to mask the edit.
extern std::function<void(TfCzytajCos* ADialog)> CzytajCosOnActivate;

// Masks every character of the dialog's edit with "*" (the hook for password questions).
void CzytajCosMaskuj(TfCzytajCos* ADialog);

// Fills the message API's password question with CzytajString, the edit masked for that one question.
void ZainstalujPytanieOHaslo();

// Asks for an integer; true on OK. The edited value is written back whatever closed the dialog; with
// AMin different from AMax a value outside them is refused at OK.
bool CzytajInteger(const QString& ALabel, int32_t& AValue, int32_t AMin, int32_t AMax, bool ASelectAll);

// Asks for a text of at most AMaxLength characters; true on OK, the edit's text written back in every
// case. A label over 100 characters is split into two lines at its first "1".
bool CzytajString(const QString& ALabel, QString& AValue, int AMaxLength, bool ASelectAll = false,
                  bool AAdjustWidth = false);

// Asks for a date between AMinDate and AMaxDate (the maximum only when not before the minimum); a date
// of 0 shows an empty edit.
bool CzytajDate(const QString& ALabel, TDateTime& ADate, TDateTime AMinDate, TDateTime AMaxDate);

// Asks for an amount with APrecision decimals, checked at OK by ARange; with AKeepFirstChar the edit
// starts with the amount's first character only, so that typing continues the number.
bool CzytajCurrency(const QString& ALabel, Currency& AValue, uint8_t APrecision, Currency AMin, Currency AMax,
                    TZakresMinMax ARange, bool AKeepFirstChar, bool ASelectAll);

// Asks for a text whose typed characters pass through AOnFilter.
bool CzytajStringZFiltrem(const QString& ALabel, QString& AValue, int AMaxLength, bool ASelectAll,
                          const std::function<void(QObject* sender, char16_t& key, Qt::KeyboardModifiers shift)>& AOnFilter);

// Asks which of AItems are checked (those in AChecked at the start); AChecked is refilled with the
// checked items in the order of AItems whatever closed the dialog.
bool CzytajListe(const QString& ACaption, const QStringList& AItems, QStringList& AChecked);
