#pragma once

#include "system/rights/BrakPrawa.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

class TfBrakPrawaWnd;
// Asked to grant the refused right by another operator.
using TOnInnyOperatorEv = std::function<void(TfBrakPrawaWnd* Sender, bool& JestPrawo, int32_t Id_Uzytkownik)>;

// "System kontroli dostępu": what was refused and at which level of the rights tree.
class TfBrakPrawaWnd : public QDialog {
    Q_OBJECT

public:
    explicit TfBrakPrawaWnd(QWidget* AOwner = nullptr);

    // Shows the refusal, or hands its text to an active message redirect without a window.
    void Run(TTypBrakDostepu TypBr, const QString& PoziomBrakuDostepu, bool AAllowInnyOpeartor);

    bool PrawoOdInnyOperator() const { return FPrawoOdInnyOperator; }
    int32_t PrawoOdInny_Id_Operator() const { return FPrawoOdInny_Id_Operator; }
    const TOnInnyOperatorEv& OnInnyOperatorEv() const { return FOnInnyOperatorEv; }
    void SetOnInnyOperatorEv(const TOnInnyOperatorEv& value) { FOnInnyOperatorEv = value; }

    QFrame* Panel1;
    QFrame* Bevel1;
    QStackedWidget* Notebook1;
    QLabel* L_BrakDost;
    QLabel* Image1;
    QLabel* ST_Opis;
    QLabel* L_BrakTyp;
    QPlainTextEdit* Memo1;
    QToolButton* SB_Szczegoly;
    QPushButton* BB_InnyOperator;
    QPushButton* BBok;
    QPushButton* BBpomoc;

private:
    void BB_InnyOperatorClick();

    bool FAllowInnyOpeartor = false;
    bool FPrawoOdInnyOperator = false;
    int32_t FPrawoOdInny_Id_Operator = 0;
    TOnInnyOperatorEv FOnInnyOperatorEv;
};

// The shared window, without the "Inny operator" button.
void PokazBrakPrawa(TTypBrakDostepu TypBr, const QString& AText);
void PokazBrakPrawaDoFirmy(const QString& AText);
// The shared window as the rights module's no-access window. Nobody grants a right for another
// operator there yet.
void ZainstalujOknoBrakuPrawa();
