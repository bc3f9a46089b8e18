#pragma once

#include "foundation/forms/oPostepRdzen.h"

#include <QDialog>
#include <QFrame>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

// A progress manager that programs use directly, apart from the framework's shared one: a
// round-cornered window with a heading and one panel per running task.
namespace oZarzadcaPostep {

// One task: description, bar and the estimated remaining time.
class TPanelElem : public TPanelPostepu {
    Q_OBJECT

public:
    TPanelElem(QWidget* parent, TZegar AZegar);
    void mCreate(const QString& AOpisOper, int32_t AMax);

    int32_t Max() const { return fMax; }
    void SetMax(int32_t value);
    int32_t Position() const;
    void SetPosition(int32_t value);
    void SetWyswietlajCzas(bool value);
    void SetOpisOperacji(const QString& value);

    void StepIt(const QString& AOpisOperacji);

private:
    void UmiescOpis();

    int32_t fMax = 0;
};

// "Postęp operacji": the borderless window of the manager.
class TfPostepOp_V2 : public TOknoPostepu<QDialog> {
    Q_OBJECT

public:
    explicit TfPostepOp_V2(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Image = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class TZarzadcaPostep;
using TOnOperationZ = std::function<void(TZarzadcaPostep* sender)>;

class TZarzadcaPostep : public QObject, public TStosZadanPostepu<TPanelElem, TfPostepOp_V2> {
    Q_OBJECT

public:
    TZarzadcaPostep(const QString& AOpisNagl, const QString& AOpisOperacji, int32_t AMax, bool AAllowBreak,
                    bool AWymusAnimacje, const TOnOperationZ& AOnOperation);
    ~TZarzadcaPostep() override;

    // Modal with the operation when breaking is allowed; an error of the operation comes back from here.
    void ShowWindow();
    void DodajOknoPostepu(const QString& AOpisOper, int32_t AMax);
    void StepIt(const QString& AOpisOperacji = QString());
    void EndStepIt();
    void ResetujStan();
    bool Przerwano() const { return FAllowBreak && FPrzerwano; }
    void Close();

    const TOnOperationZ& OnOperation() const { return FOnOperation; }
    void SetOnOperation(const TOnOperationZ& value) { FOnOperation = value; }
    void SetOpisNagl(const QString& value);

    // The timer's tick: runs the operation inside the modal window, then closes it.
    void TimerTimer();
    // What "Przerwij" and Escape do.
    void PrzerwijClick();

    QTimer* Timer() const { return FTimer.get(); }

private:
    void BudujNaglowek(const QString& AOpisNagl, bool AAnimacja);
    void BudujStopke();
    // The tasks under the heading, each as high as its texts need, and the window as high as all of them.
    void Uloz();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<QTimer> FTimer;
    TOnOperationZ FOnOperation;
    QFrame* FStopka = nullptr;
};

} // namespace oZarzadcaPostep
