#pragma once

#include "foundation/messages/komunikaty.h"
#include "platform/rtl/DateTime.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class TvhProgressBar;

// The clock progress estimates count with.
using TZegar = std::function<TDateTime()>;

// Rounds the corners of a borderless progress window or panel.
void ZaokraglijRogi(QWidget& widget);

// An operation run from a timer inside a progress window's modal loop: while it runs, the window closes only
// after a confirmed break, and its error is kept until the loop has ended.
class TOperacjaWOknie {
public:
    TOperacjaWOknie() = default;
    TOperacjaWOknie(const TOperacjaWOknie&) = delete;
    TOperacjaWOknie& operator=(const TOperacjaWOknie&) = delete;
    ~TOperacjaWOknie();

    // Runs the operation, with the hourglass when asked; its error is kept, not raised.
    void Wykonaj(bool AKlepsydra, const std::function<void()>& AOperacja);
    bool MoznaZamknac(bool AAllowBreak, bool APrzerwano) const { return !(AAllowBreak && FInProgress && !APrzerwano); }
    // Raises the kept error once, after the modal loop.
    void RzucBlad();

private:
    bool FInProgress = false;
    bool FKlepsydraPokazana = false;
    std::exception_ptr FBlad;
};

// A progress window whose closing the manager may refuse.
template <class TBase>
class TOknoPostepu : public TBase {
public:
    using TBase::TBase;

    // Asked before the window closes; false refuses.
    std::function<bool()> OnCloseQuery;
    std::function<void()> OnShow;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (OnCloseQuery && !OnCloseQuery()) {
            event->ignore();
            return;
        }
        TBase::closeEvent(event);
    }
};

// One task of a progress window: description, bar and the estimated remaining time. The time shows past a
// fiftieth of the bar and three steps, or past fifty steps, when a second or more is left.
class TPanelPostepu : public QFrame {
    Q_OBJECT

public:
    TPanelPostepu(QWidget* parent, TZegar AZegar);

    bool WyswietlajCzas() const { return FWyswietlajCzas; }
    // Moves the start of the estimate later by a pause that must not count.
    void PrzesunPoczatek(double ADni) { FPoczatek = TDateTime(double(FPoczatek) + ADni); }

    QLabel* FLabel = nullptr;
    QLabel* FLabelCzas = nullptr;
    TvhProgressBar* FProgressBar = nullptr;
    QString FOpisOperacji;

protected:
    // After a step of the bar: its first step starts the estimate; false then, true when the time was shown.
    bool PoKroku();
    void PokazCzas();

    bool FWyswietlajCzas = true;

private:
    TZegar FZegar;
    TDateTime FPoczatek;
};

// A stack of progress tasks in one window: the current task, its properties, breaking and its question.
// TPanel gives Max, SetMax, Position, SetPosition, SetOpisOperacji and SetWyswietlajCzas.
template <class TPanel, class TOkno>
class TStosZadanPostepu {
public:
    TStosZadanPostepu() : FOkno(std::make_unique<TOkno>()) {}
    virtual ~TStosZadanPostepu() = default;
    TStosZadanPostepu(const TStosZadanPostepu&) = delete;
    TStosZadanPostepu& operator=(const TStosZadanPostepu&) = delete;

    TOkno* Okno() const { return FOkno.get(); }
    const std::vector<std::unique_ptr<TPanel>>& ListaZadan() const { return FListaZadan; }
    int32_t AktualnyProgress() const { return FAktualnyProgress; }
    QPushButton* BitButton() const { return FBitButton; }

    TPanel* AktProgress() const
    {
        if (FAktualnyProgress < 0 || FAktualnyProgress >= int32_t(FListaZadan.size()))
            return nullptr;
        return FListaZadan[size_t(FAktualnyProgress)].get();
    }

    // Properties of the current task; without one, reads give empty values and writes do nothing.
    int32_t Max() const
    {
        const TPanel* zadanie = AktProgress();
        return zadanie != nullptr ? zadanie->Max() : 0;
    }
    void SetMax(int32_t value)
    {
        if (TPanel* zadanie = AktProgress()) {
            zadanie->SetMax(value);
            PoZmianieMax(value);
        }
    }
    int32_t Position() const
    {
        const TPanel* zadanie = AktProgress();
        return zadanie != nullptr ? zadanie->Position() : 0;
    }
    void SetPosition(int32_t value)
    {
        if (TPanel* zadanie = AktProgress())
            zadanie->SetPosition(value);
    }
    QString OpisOperacji() const
    {
        const TPanel* zadanie = AktProgress();
        return zadanie != nullptr ? zadanie->FLabel->text() : QString();
    }
    void SetOpisOperacji(const QString& value)
    {
        if (TPanel* zadanie = AktProgress())
            zadanie->SetOpisOperacji(value);
    }
    bool WyswietlajCzas() const
    {
        const TPanel* zadanie = AktProgress();
        return zadanie != nullptr && zadanie->WyswietlajCzas();
    }
    void SetWyswietlajCzas(bool value)
    {
        if (TPanel* zadanie = AktProgress())
            zadanie->SetWyswietlajCzas(value);
    }
    bool WyswietlajOpisOperacji() const
    {
        const TPanel* zadanie = AktProgress();
        return zadanie != nullptr && !zadanie->FLabel->isHidden();
    }
    void SetWyswietlajOpisOperacji(bool value)
    {
        if (TPanel* zadanie = AktProgress())
            zadanie->FLabel->setVisible(value);
    }

    QString OpisNagl() const { return FTytul->text(); }
    bool AllowBreak() const { return FAllowBreak; }
    void SetAllowBreak(bool value)
    {
        FAllowBreak = value;
        if (FBitButton != nullptr)
            FBitButton->setVisible(value);
    }

    // The local time unless a test replaces it.
    TZegar Now = [] { return TDateTime::Now(); };

protected:
    // What a new maximum of the current task changes in the window.
    virtual void PoZmianieMax(int32_t) {}

    // Asks whether to break unless already broken; the question's pause does not count in the estimates.
    bool ZapytajOPrzerwanie()
    {
        const TDateTime pytanieOd = Now();
        const bool przerwij = !FPrzerwano && Pytanie(QStringLiteral("Czy na pewno przerwać?"));
        const double pauza = double(Now()) - double(pytanieOd);
        for (const auto& zadanie : FListaZadan)
            zadanie->PrzesunPoczatek(pauza);
        return przerwij;
    }

    bool MoznaZamknac() const { return FOperacja.MoznaZamknac(FAllowBreak, FPrzerwano); }

    std::unique_ptr<TOkno> FOkno;
    // After the window: the panels are its children and must go first.
    std::vector<std::unique_ptr<TPanel>> FListaZadan;
    int32_t FAktualnyProgress = 0;
    bool FAllowBreak = false;
    bool FPrzerwano = false;
    TOperacjaWOknie FOperacja;
    QLabel* FTytul = nullptr;
    QPushButton* FBitButton = nullptr;
};
