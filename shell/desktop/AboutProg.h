#pragma once

#include "foundation/forms/XPForm.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TAnimTxt;

// The about box: the program's picture, its version and date, the maker's lines (producer, product, program and
// product version from the executable's version block), and the distributor's lines instead of the maker's
// when the program has valid distributor data.
class TfRE_AboutProg : public TXPForm {
    Q_OBJECT

public:
    explicit TfRE_AboutProg(QWidget* AOwner = nullptr);

    QLabel* IM_Prog = nullptr;
    QWidget* P_Dane = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QList<QLabel*> KontaktProducenta;
    QLabel* L_Wersja = nullptr;
    QLabel* L_Data = nullptr;
    // The scrolling text, hidden until "Info" shows it.
    TAnimTxt* P_Przewijanie = nullptr;
    QPushButton* B_Info = nullptr;
    QPushButton* B_OK = nullptr;

    // The scrolling text: "Dystrybutor:" and the distributor lines with their gaps, when there are any.
    const QStringList& TekstPrzewijany() const;
    // Shows the scrolling text and starts it, or hides and stops it.
    void Info();

protected:
    void showEvent(QShowEvent* event) override;
};

void ShowAboutProg();
