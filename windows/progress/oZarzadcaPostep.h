#pragma once

#include "platform/rtl/DateTime.h"

#include <QDialog>
#include <QFrame>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class TvhProgressBar;
class TvhWaitingAnimate;

// A progress manager that programs use directly, apart from the framework's shared one: a
// round-cornered window with a heading and one panel per running task.
namespace oZarzadcaPostep {

class TZarzadcaPostep;

// The clock the estimates count with.
using TZegar = std::function<TDateTime()>;

// One task: description, bar and the estimated remaining time.
class TPanelElem : public QFrame {
    Q_OBJECT

public:
    TPanelElem(QWidget* parent, TZarzadcaPostep* AZarzadca);
    void mCreate(const QString& AOpisOper, int32_t AMax);

    int32_t Max() const { return fMax; }
    void SetMax(int32_t value);
    int32_t Position() const;
    void SetPosition(int32_t value);
    bool WyswietlajCzas() const { return FWyswietlajCzas; }
    void SetWyswietlajCzas(bool value);
    void SetOpisOperacji(const QString& value);

    void StepIt(const QString& AOpisOperacji);
    // Moves the start of the estimate later by a pause that must not count.
    void PrzesunPoczatek(double ADni) { FPoczatek = TDateTime(double(FPoczatek) + ADni); }

    QLabel* FLabel = nullptr;
    QLabel* FLabelCzas = nullptr;
    TvhProgressBar* FProgressBar = nullptr;

private:
    void UmiescOpis();
    void PokazCzas();

    TDateTime FPoczatek;
    bool FWyswietlajCzas = true;
    QString FOpisOperacji;
    int32_t fMax = 0;
    TZarzadcaPostep* Fzarzadca = nullptr;
};

// "Postęp operacji": the borderless window of the manager.
class TfPostepOp_V2 : public QDialog {
    Q_OBJECT

public:
    explicit TfPostepOp_V2(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Image = nullptr;

    std::function<bool()> OnCloseQuery;
    std::function<void()> OnShow;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

using TOnOperationZ = std::function<void(TZarzadcaPostep* sender)>;

class TZarzadcaPostep : public QObject {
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

    bool AllowBreak() const { return FAllowBreak; }
    void SetAllowBreak(bool value);
    const TOnOperationZ& OnOperation() const { return FOnOperation; }
    void SetOnOperation(const TOnOperationZ& value) { FOnOperation = value; }
    QString OpisNagl() const;
    void SetOpisNagl(const QString& value);
    int32_t Max() const;
    void SetMax(int32_t value);
    int32_t Position() const;
    void SetPosition(int32_t value);
    QString OpisOperacji() const;
    void SetOpisOperacji(const QString& value);
    bool WyswietlajCzas() const;
    void SetWyswietlajCzas(bool value);
    bool WyswietlajOpisOperacji() const;
    void SetWyswietlajOpisOperacji(bool value);
    TPanelElem* AktProgress() const;

    // The timer's tick: runs the operation inside the modal window, then closes it.
    void TimerTimer();
    // What "Przerwij" and Escape do.
    void PrzerwijClick();

    TfPostepOp_V2* Okno() const { return fPostepOp_v2.get(); }
    QTimer* Timer() const { return FTimer.get(); }
    QPushButton* BitButton() const { return FBitButton; }
    int32_t AktualnyProgress() const { return FAktualnyProgress; }
    const std::vector<std::unique_ptr<TPanelElem>>& ListaZadan() const { return FListaZadan; }

    // The local time unless a test replaces it.
    TZegar Now = [] { return TDateTime::Now(); };

private:
    void BudujNaglowek(const QString& AOpisNagl, bool AAnimacja);
    void BudujStopke();
    void UstawRozmiar(int32_t AIlosc);

    bool FAllowBreak = false;
    bool FPrzerwano = false;
    bool FInProgress = false;
    bool FKlepsydraPokazana = false;
    std::unique_ptr<QTimer> FTimer;
    std::unique_ptr<TfPostepOp_V2> fPostepOp_v2;
    TOnOperationZ FOnOperation;
    int32_t FAktualnyProgress = 0;
    // After the window: the panels are its children and must go first.
    std::vector<std::unique_ptr<TPanelElem>> FListaZadan;
    QLabel* FTytul = nullptr;
    QFrame* FStopka = nullptr;
    QPushButton* FBitButton = nullptr;
    std::exception_ptr FBladOperacji;
};

} // namespace oZarzadcaPostep
