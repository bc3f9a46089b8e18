#pragma once

class QMenu;
class TfRE_formaBazyProsta;

// The printing of a list window: the print menu of "Drukuj" and the switch of automatic form printing.
class TBrowseDrukowanie {
public:
    explicit TBrowseDrukowanie(TfRE_formaBazyProsta& AOkno);

    // The print menu: the defined forms and the defined prints; descendants add their prints with tags up
    // to 9999.
    void UtworzMenu();
    QMenu* Menu() const { return FDR_main; }
    // "Drukuj": drops the menu's items tagged above 9999 and pops it up under the print button.
    void Drukuj();
    void SetForceNotPrintRBReportsF3F5F8(bool Value) { FForceNotPrintRBReportsF3F5F8 = Value; }
    // The company setting asks for automatic form printing and the window does not refuse it.
    bool DrukujFormularzeAutomatycznie() const;

private:
    TfRE_formaBazyProsta& FOkno;
    QMenu* FDR_main = nullptr;
    bool FForceNotPrintRBReportsF3F5F8 = false;
};
