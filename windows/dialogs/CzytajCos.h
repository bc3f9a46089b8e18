#pragma once

#include "foundation/forms/XPForm.h"

#include <QString>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class TQEdit;

// The modal "Podaj" dialog that asks for one value; opened only through the Czytaj routines.
class TfCzytajCos : public TXPForm {
    Q_OBJECT

public:
    explicit TfCzytajCos(QWidget* AOwner = nullptr);

    QFrame* Panel1 = nullptr;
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

    void FormShow();
    void FormActivate();
    // OK closes with mrOk unless the value is refused; a refusal keeps the dialog open.
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
};

// Called at the end of every activation of the dialog when set; a caller asking for a password sets it
// for the duration of its question to mask the edit.
extern std::function<void(TfCzytajCos* ADialog)> CzytajCosOnActivate;
inline auto& CzytajCosActivateHook = CzytajCosOnActivate;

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
