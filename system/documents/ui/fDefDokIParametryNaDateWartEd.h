#pragma once

#include "windows/edit/formaEDYCJA.h"

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class TDateEdit;
class TQEdit;

// The small value window of the three-list window: a name, a value (an integer, a text from a list, or
// a free text) and the first day it is in force.
class TfDefDokIParametryNaDateWartEd : public TformaEDYCJAWsp {
    Q_OBJECT

public:
    explicit TfDefDokIParametryNaDateWartEd(QWidget* AOwner = nullptr);

    // 0 the integer edit, 1 the list, 2 the text edit.
    int32_t VisibelWartKind() const { return FVisibelWartKind; }
    void SetVisibelWartKind(int32_t AValue);
    // The integer of the edit, the position of the chosen list item, or 0 for the text edit.
    int32_t GetWartInt() const;
    void SetWartInt(int32_t AValue);

    void BBzapiszClick(QObject* Sender) override;

    QLabel* L_Wart = nullptr;
    TQEdit* QE_Wart = nullptr;
    QComboBox* CB_Wart = nullptr;
    QLineEdit* E_Wart = nullptr;
    TDateEdit* DE_Od = nullptr;

private:
    int32_t FVisibelWartKind = 0;
};
