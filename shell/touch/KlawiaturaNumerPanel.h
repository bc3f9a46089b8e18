#pragma once

#include "foundation/forms/XPForm.h"
#include "platform/rtl/Currency.h"

#include <QMap>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TCacheQuery;
class TcQuery;

// Which display of the keypad takes the keys.
enum TFocusEdit : uint8_t { fcMain, fcJMzast };

// The large numeric keypad for quantities. For an item with a substitute unit of measure (KARTZASTJM)
// it shows the quantity in that unit as well, and either display may be typed into.
class TfKlawiaturaNumerPanel : public TXPForm {
    Q_OBJECT

public:
    // A scanner's Enter this soon after its digits does not confirm.
    static constexpr int OchronaSzybkiegoEnter = 150;

    explicit TfKlawiaturaNumerPanel(QWidget* AOwner = nullptr);
    ~TfKlawiaturaNumerPanel() override;

    // Shows the keypad modally; the calculator opened from it hides it without ending the showing.
    int ShowModal() override;

    Currency Value() const { return fValue; }
    void SetValue(Currency value);
    QString TopLabel() const { return FTopLabel; }
    void SetTopLabel(const QString& value);
    bool ShowTopLabelIfGiven() const { return FShowTopLabelIfGiven; }
    void SetShowTopLabelIfGiven(bool value) { FShowTopLabelIfGiven = value; }
    bool EnableProtectFastEnter() const { return FEnableProtectFastEnter; }
    void SetEnableProtectFastEnter(bool value) { FEnableProtectFastEnter = value; }
    int32_t Id_Kartoteka() const { return fId_Kartoteka; }
    void SetId_Kartoteka(int32_t value) { fId_Kartoteka = value; }
    int32_t Id_Operacja() const { return fId_Operacja; }
    void SetId_Operacja(int32_t value) { fId_Operacja = value; }
    bool FromGm() const { return FFromGm; }
    void SetFromGm(bool value) { FFromGm = value; }
    // Extra lines to show, owned by the caller.
    const QMap<QString, QString>* DodInfo() const { return FDodInfo; }
    void SetDodInfo(const QMap<QString, QString>* value) { FDodInfo = value; }

    // A digit (0-9), the separator (10) or delete-last (11) into the focused display.
    void Klawisz(int ATag);
    void Zapisz();
    void Anuluj();
    void UstawFokus(TFocusEdit AFokus);
    // The end of the fast-Enter protection, run by T_TooFastEnter.
    void T_TooFastEnterTimer();
    // The touch calculator over the focused display.
    void PokazKalkulator();
    bool ObslugaJMzast() const { return fObslugaJMzast; }

    QFrame* P_Top;
    QLabel* L_Top;
    QFrame* P_Display;
    QPushButton* SB_KAL;
    QLineEdit* E_Display;
    QFrame* P_Dodatkowe;
    QPushButton* SB_Kl_Fun;
    QFrame* P_JMZast;
    QLabel* L_JMZast;
    QLineEdit* E_DisplayZast;
    QFrame* P_Numeryczny;
    QFrame* P_Bottom;
    QPushButton* SB_Anuluj;
    QPushButton* SB_Zapisz;
    QFrame* P_Desc;
    QTimer* T_TooFastEnter;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CzytajJMzast();
    void Edytuj(int ATag);
    // A quantity beyond the range of amounts is not taken: the displays go back to the texts before it.
    void Cofnij(const QString& AGlowny, const QString& AZastepczy);
    // The quantity of a display's text; a text beyond the range of amounts raises a range error.
    static Currency Kwota(const QString& ATekst);
    void Przelicz();
    void PokazDodInfo();
    void DopasujRozmiar();
    void KlawiszFunkcyjny();
    QString& TekstFokusu() { return fFocus == fcMain ? fsValue : fsValueZast; }

    QString fsValue;
    Currency fValue;
    bool FShowTopLabelIfGiven = false;
    QString FTopLabel;
    int32_t FLastFastKey = -1;
    bool FEnableProtectFastEnter = false;
    int32_t fId_Kartoteka = 0;
    bool fObslugaJMzast = false;
    TCacheQuery* fCacheQuery = nullptr;
    TcQuery* fJMzast = nullptr;
    QString fsValueZast;
    Currency fValueZast;
    int32_t fLicznik = 0;
    int32_t fMianownik = 0;
    TFocusEdit fFocus = fcMain;
    bool FFirst = true;
    bool FFromGm = false;
    int32_t fId_Operacja = 0;
    const QMap<QString, QString>* FDodInfo = nullptr;
    bool FPowrotZKalkulatora = false;
    // Inside ShowModal, and hidden for the calculator: the showing goes on afterwards.
    bool FWModalu = false;
    bool FUkrytyDlaKalkulatora = false;
};
