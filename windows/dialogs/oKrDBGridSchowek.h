#pragma once

#include "windows/edit/formaEDYCJA.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

// The copy dialog of the data grid ("Kopiowanie do schowka"): which rows go to the clipboard and whether
// a line of column titles comes first. One dialog serves every grid of the program.
class TfCopyGridToClip : public TformaEDYCJAWsp {
    Q_OBJECT

public:
    explicit TfCopyGridToClip(QWidget* AOwner = nullptr);

    QGroupBox* GB_Option = nullptr;
    QRadioButton* RB_Chosen = nullptr;
    QRadioButton* RB_Selected = nullptr;
    QRadioButton* RB_All = nullptr;
    QCheckBox* CB_CopyHeaders = nullptr;

    bool copyHeaders() const { return FCopyHeaders; }
    void SetcopyHeaders(bool value);
    // -1 cancelled, 0 the current row, 1 the marked rows, 2 all rows.
    int userResult() const { return FUserResult; }
    void SetuserResult(int value) { FUserResult = value; }
    // True offers and checks "Zaznaczone"; false disables it and checks "Aktualny".
    void SetactiveSelected(bool value);

    void FormActivate() override;
    void BBzapiszClick(QObject* Sender) override;
    void CB_CopyHeadersClick();

private:
    bool FCopyHeaders = false;
    int FUserResult = -1;
};

// The program's one copy dialog, made at first use.
TfCopyGridToClip& CopyGridToClipDialog();
// The program's copy dialog when it was made, else null.
TfCopyGridToClip* CopyGridToClipDialogIfMade();
