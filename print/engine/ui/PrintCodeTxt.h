#pragma once

#include "foundation/toolbox/GlobalEnums.h"
#include "windows/forms/csEZForm.h"

#include <array>

class QGroupBox;
class QLineEdit;
class TPrintParamList;
class TTxtCodePrinter;

// The dialog "Kody sterujące drukarki": edits the active control-code set of a printout's settings. In
// mode F3 the codes go into a new set, in mode F5 the active set is renamed; a predefined set cannot be
// changed in mode F5.
class TfPrintCodeTxt : public TcsEZForm {
    Q_OBJECT

public:
    explicit TfPrintCodeTxt(QWidget* aOwner = nullptr);

    // The results of the two buttons.
    static constexpr int ResultOk = 1;
    static constexpr int ResultAnuluj = 13;

    int ShowModal() override;

    Global::Tklawisz fKlawiszEdycji = Global::F0;
    TPrintParamList* fPrintParamList = nullptr;  // not owned

    QGroupBox* GroupZageszczenia = nullptr;
    QGroupBox* GroupParametry = nullptr;
    QGroupBox* GroupSterowanie = nullptr;
    QLineEdit* Ecpi10 = nullptr;
    QLineEdit* Ecpi12 = nullptr;
    QLineEdit* Ecpi15 = nullptr;
    QLineEdit* Ecpi17 = nullptr;
    QLineEdit* Ecpi20 = nullptr;
    QLineEdit* Elpi6 = nullptr;
    QLineEdit* Elpi8 = nullptr;
    QLineEdit* EwytlOn = nullptr;
    QLineEdit* Ewytloff = nullptr;
    QLineEdit* Epochon = nullptr;
    QLineEdit* Epochoff = nullptr;
    QLineEdit* Einit = nullptr;
    QLineEdit* Enaststr = nullptr;
    QLineEdit* ETypDrukarki = nullptr;
    QPushButton* BtnTest = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnAnuluj = nullptr;

protected:
    // Esc is the cancel button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<QLineEdit*, 14> AllEdits() const;
    void ShowSet(const TTxtCodePrinter* aSet);
    void OkClick();
    // False, after the message, when another set has the name.
    bool NameIsFree(const QString& aName, int32_t aExceptID) const;
    void ReceiveEdits(TTxtCodePrinter* aSet) const;
    void TestClick();
};
