#pragma once

#include "foundation/forms/XPForm.h"
#include "platform/rtl/Currency.h"

#include <cstdint>

class QLabel;
class QPushButton;
class TQEdit;

// The touch calculator: four operations on currency values with big buttons; "=" again repeats the last
// operation.
class TfKalkulatorPanel : public TXPForm {
    Q_OBJECT

public:
    explicit TfKalkulatorPanel(QWidget* AOwner = nullptr);

    Currency Value() const { return fValue; }
    // Shows the value.
    void SetValue(Currency value);
    // Shows it with "Zapisz" and the close button captioned "Anuluj"; true when closed with OK.
    bool PokazKalk();

    // A digit (0-9), the separator (10) or delete-last (11).
    void Cyfra(int ATag);
    // An operator by key code: 106, 107, 109, 111, 13 (=), 220 (+/-) or any other code.
    void Dzialanie(uint16_t AKod);
    void Wyczysc();
    // The button with the tag or code, for the window's own users.
    QPushButton* Przycisk(const QString& ANazwa) const;

    TQEdit* E_Display;
    QLabel* LTopLabel;
    QPushButton* SBCE;
    QPushButton* SB_Zapisz;
    QPushButton* SB_Zamknij;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UlozDol();
    void Pokaz(const QString& ATekst);
    void PrzeliczTekst();

    QString fsValue;
    Currency fValue;
    Currency fZapValue;
    Currency fLastValue;
    bool fZapamietane = false;
    uint16_t fDzialanie = 0;
};
