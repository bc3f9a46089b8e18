#pragma once

#include "foundation/forms/oPostepRdzen.h"
#include "foundation/forms/vhProgressBar.h"
#include "foundation/forms/vhWaitingAnimate.h"
#include "platform/rtl/DateTime.h"

#include "foundation/forms/XPForm.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using TOnOperation = std::function<void()>;

// One progress task: description, bar (or icon for a task without a count) and remaining time.
class TPanelElem : public TPanelPostepu {
    Q_OBJECT

public:
    // Creates the panel with its controls for the description, icon animation flag and count.
    TPanelElem(QWidget* parent, const QString& aOpis, bool aAnimacja, int32_t aMax, TZegar aZegar);

    // Rescales the task for a count: the bar advances once per fDivCheck caller steps.
    void SetMax(int32_t aMax);
    // The caller's count and steps, not the bar's.
    int32_t Max() const { return fTrueMax; }
    int32_t Position() const { return fCurrent; }
    void SetPosition(int32_t value);
    void SetOpisOperacji(const QString& value) { FLabel->setText(value); }
    void SetWyswietlajCzas(bool value) { FWyswietlajCzas = value; }
    // One caller step; a non-empty text that differs replaces the description.
    void StepIt(const QString& aOpisOperacji);
    // Lays out the description beside the icon or above the bar and takes the height they need.
    void Rozmiesc();
    // Shows the panel at the given top of the window's tasks.
    void Umiesc(int32_t aTop);

    TvhWaitingAnimate* FAnimateNaPanel = nullptr;
    TOnOperation FOnOperation;
    bool FEnabled = true;
    int32_t fMax = 0;
    bool fAnimacja = false;
    int32_t fTrueMax = 0;
    int32_t fCurrent = 0;
    int32_t fDivCheck = 0;
};

// The borderless progress window; the manager builds its header and footer.
class TfPostepOp_V3 : public TOknoPostepu<TXPForm> {
    Q_OBJECT

public:
    explicit TfPostepOp_V3(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Image = nullptr;
    QList<QPixmap> IL_But;

protected:
    void showEvent(QShowEvent* event) override;
};

// The process-wide stack of progress tasks shown in one window.
class TZarzadcaPostep : public QObject, public TStosZadanPostepu<TPanelElem, TfPostepOp_V3> {
    Q_OBJECT

public:
    TZarzadcaPostep();
    ~TZarzadcaPostep() override;

    // Starts a task; aMax 0 shows an icon instead of a bar. A breakable task runs aOnOperation from a
    // timer inside the window's modal loop; an error of the operation comes back from here.
    void DodajOknoPostepu(const QString& AOpisOper, int32_t AMax, bool AAllowBreak, bool AWymusAnimacje,
                          const TOnOperation& AOnOperation);
    void StepIt(const QString& AOpisOperacji = QString());
    void EndStepIt();

    bool Przerwano() const { return FPrzerwano; }
    void Przerwij() { FPrzerwano = true; }
    void Odblokuj() { FPrzerwano = false; }

    void SetOpisNagl(const QString& value);

    // Re-lays out the first task for a count (bar) or none (icon) and resizes the window.
    void PoprawOkno(const std::vector<std::unique_ptr<TPanelElem>>& AListaZadan, int32_t AMax);
    void ProcessMessage();

    bool CzyModal() const { return FCzyModal; }

protected:
    void PoZmianieMax(int32_t AMax) override;

private:
    void BudujNaglowek();
    void BudujStopke();
    void CentrujTytul();
    void PokazOkno();
    void PokazModalnie();
    // Stacks the header, the tasks and the footer, each as high as its texts need, and sizes the window to them.
    void UstawRozmiarOkna();
    void WykonajOperacje();
    void UruchomOperacje(TPanelElem& aZadanie);
    void PrzyciskPrzerwij();

    bool FCzyModal = false;
    bool FJestNagliStopka = false;
    QTimer FTimer;

    QFrame* FNaglowek = nullptr;
    TvhWaitingAnimate* FAnimate = nullptr;
    QFrame* FStopka = nullptr;
};

// The process-wide manager, created on first use; freed here or when the application ends.
TZarzadcaPostep* PodajZarzadcePostepu();
void ZwolnijZarzadcePostepu();
