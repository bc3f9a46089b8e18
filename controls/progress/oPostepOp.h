#pragma once

#include "foundation/forms/oPostepRdzen.h"

#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class TvhBitBtn;
class TvhProgressBar;
class TvhWaitingAnimate;
class TfPostepOp;

using TOnOperation = std::function<void(TfPostepOp* sender)>;

// "Operacja w toku": a small borderless progress window with a description, a waiting animation or an
// icon, up to two bars and, when breaking is allowed, a cancel button; it can run the operation itself.
class TfPostepOp : public QDialog {
    Q_OBJECT

public:
    explicit TfPostepOp(QWidget* AOwner = nullptr);
    ~TfPostepOp() override;

    static TfPostepOp* MCreate(QWidget* AOwner, const QString& AOpisOper, int32_t AMax1, int32_t AMax2,
                               bool AAllowBreak, bool AWymusAnimacje, const QString& AWndTitle);

    QString Title() const;
    void SetTitle(const QString& value);
    bool AllowBreak() const { return FAllowBreak; }
    void SetAllowBreak(bool value);
    int32_t Max1() const;
    void SetMax1(int32_t value);
    int32_t Position1() const;
    void SetPosition1(int32_t value);
    int32_t Max2() const;
    void SetMax2(int32_t value);
    int32_t Position2() const;
    void SetPosition2(int32_t value);
    const TOnOperation& OnOperation() const { return FOnOperation; }
    void SetOnOperation(const TOnOperation& value) { FOnOperation = value; }
    // True only when breaking is allowed and the user confirmed the cancel.
    bool Przerwano() const { return FAllowBreak && FPrzerwano; }

    // no 1 steps the first bar and empties the second, no 2 steps the second.
    void StepIt(int no, const QString& ANewOpisOper = QString());
    // Breakable with an operation: modal, running it, and an error of the operation comes back from here.
    void ShowWindow();
    void RunOperation() { ShowWindow(); }
    static void RoundCorners(QWidget* Control);
    // The timer's tick: runs the operation inside the window, then closes it.
    void Timer1Timer();
    // What the cancel button and Escape do.
    void BB_PrzerwijClick();

    QFrame* Panel1 = nullptr;
    QLabel* L_Opis = nullptr;
    QLabel* Image1 = nullptr;
    TvhProgressBar* PB_main1 = nullptr;
    TvhProgressBar* PB_main2 = nullptr;
    TvhWaitingAnimate* Animate1 = nullptr;
    TvhBitBtn* BB_Przerwij = nullptr;
    QTimer Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetWymusAnimacje(bool value);
    void UstawWysokosc();
    void UstawTytul();
    void Zamknij();

    bool FAllowBreak = false;
    bool FPrzerwano = false;
    TOnOperation FOnOperation;
    bool FWymusAnimacje = false;
    TOperacjaWOknie FOperacja;
};
