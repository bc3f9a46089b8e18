#pragma once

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
#include <exception>
#include <functional>
#include <memory>
#include <vector>

using TOnOperation = std::function<void()>;

// One progress task: description, bar (or icon for a task without a count) and remaining time.
class TPanelElem : public QFrame {
    Q_OBJECT

public:
    // Creates the panel with its controls for the description, icon animation flag and count.
    TPanelElem(QWidget* parent, const QString& aOpis, bool aAnimacja, int32_t aMax);

    // Rescales the task for a count: the bar advances once per fDivCheck caller steps.
    void SetMax(int32_t aMax);
    // One caller step; a non-empty text that differs replaces the description.
    void StepIt(const QString& aOpisOperacji);
    // Puts the description vertically in the middle of the panel's icon.
    void CentrujOpis();
    // Places the panel as the task with the given number of tasks before it.
    void Umiesc(int32_t aIndex);

    QLabel* FLabel = nullptr;
    QLabel* FLabelCzas = nullptr;
    TvhProgressBar* FProgressBar = nullptr;
    TvhWaitingAnimate* FAnimateNaPanel = nullptr;
    TDateTime FPoczatek;
    TOnOperation FOnOperation;
    bool FWyswietlajCzas = true;
    bool FEnabled = true;
    QString FOpisOperacji;
    int32_t fMax = 0;
    bool fAnimacja = false;
    int32_t fTrueMax = 0;
    int32_t fCurrent = 0;
    int32_t fDivCheck = 0;

private:
    void PokazCzas(TDateTime aPozostalo);
};

// The borderless progress window; the manager builds its header and footer.
class TfPostepOp_V3 : public TXPForm {
    Q_OBJECT

public:
    explicit TfPostepOp_V3(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Image = nullptr;
    QList<QPixmap> IL_But;

    // Asked before the window closes; false refuses.
    std::function<bool()> OnCloseQuery;
    std::function<void()> OnShow;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// The process-wide stack of progress tasks shown in one window.
class TZarzadcaPostep : public QObject {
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

    // Properties of the current task; without one, reads give empty values and writes do nothing.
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
    QString OpisNagl() const;
    void SetOpisNagl(const QString& value);
    bool AllowBreak() const { return FAllowBreak; }
    void SetAllowBreak(bool value);

    // Re-lays out the first task for a count (bar) or none (icon) and resizes the window.
    void PoprawOkno(const std::vector<std::unique_ptr<TPanelElem>>& AListaZadan, int32_t AMax);
    void ProcessMessage();

    TfPostepOp_V3* Okno() const { return fPostepOpWindow.get(); }
    const std::vector<std::unique_ptr<TPanelElem>>& ListaZadan() const { return FListaZadan; }
    int32_t AktualnyProgress() const { return FAktualnyProgress; }
    bool CzyModal() const { return FCzyModal; }
    QPushButton* BitButton() const { return FBitButton; }

private:
    void BudujNaglowek();
    void BudujStopke();
    void CentrujTytul();
    void PokazOkno();
    void PokazModalnie();
    void UstawRozmiarOkna(int32_t aIlosc, bool aZLicznikiem);
    void WykonajOperacje();
    void UruchomOperacje(TPanelElem& aZadanie);
    void PrzyciskPrzerwij();
    bool MoznaZamknac() const;

    bool FCzyModal = false;
    bool FJestNagliStopka = false;
    bool FAllowBreak = false;
    bool FPrzerwano = false;
    bool FInProgress = false;
    bool FKlepsydraPokazana = false;
    QTimer FTimer;
    std::unique_ptr<TfPostepOp_V3> fPostepOpWindow;
    int32_t FAktualnyProgress = 0;
    // After the window: the panels are its children and must go first.
    std::vector<std::unique_ptr<TPanelElem>> FListaZadan;

    QFrame* FNaglowek = nullptr;
    QLabel* FTytul = nullptr;
    TvhWaitingAnimate* FAnimate = nullptr;
    QFrame* FStopka = nullptr;
    QPushButton* FBitButton = nullptr;
    // What the breakable operation raised inside the modal loop, raised again when the loop has ended.
    std::exception_ptr FBladOperacji;
};

// The process-wide manager, created on first use; freed here or when the application ends.
TZarzadcaPostep* PodajZarzadcePostepu();
void ZwolnijZarzadcePostepu();
