#pragma once

#include "foundation/forms/XPForm.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The about box: the program's picture, its version and date, and the distributor's lines when the program
// has valid distributor data (they replace the maker's contact labels).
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
    QWidget* P_Przewijanie = nullptr;
    QLabel* L_Przewijany = nullptr;
    QTimer* T_Przewijanie = nullptr;
    QPushButton* B_Info = nullptr;
    QPushButton* B_OK = nullptr;

    // The scrolling text: "Dystrybutor:" and the distributor lines with their gaps, when there are any.
    const QStringList& TekstPrzewijany() const { return FTekstPrzewijany; }
    void Info();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QStringList FTekstPrzewijany;
};

void ShowAboutProg();
