/*
 * Walks a form's list of values, computes the amounts from their formulas and attaches the formula
 * descriptions. The walk is shared: each pass supplies a filter and a step, and the progress
 * window follows it. Results go straight into the values, while the numbers and texts come from
 * virtual methods of the concrete form. The VAT variant computes its period amounts before the
 * formulas run.
 */
#include "declarations/job/PitLicz.h"

#include "declarations/forms/PitValues.h"
#include "declarations/job/ZadaniePostepu.h"

#include <functional>

namespace {

// Runs aStep for each amount value of the list that aWanted accepts, one progress step per value.
void PrzejdzKwoty(const QString& aOpis, TPitList* aPitList, const std::function<bool(TPitValueCurr&)>& aWanted,
                  const std::function<void(TPitValueCurr*)>& aStep)
{
    WZadaniuPostepu(aOpis, aPitList->Count(), [&](const std::function<void()>& krok) {
        for (int i = 0; i < aPitList->Count(); ++i) {
            auto* kwota = dynamic_cast<TPitValueCurr*>(aPitList->Value(i));
            if (kwota && aWanted(*kwota))
                aStep(kwota);
            // Also called for values passed over, because the task was opened with Count() steps.
            krok();
        }
    });
}

} // namespace

void TPitLicz::PodajOpisWzoru(int32_t, QString& aOpis) { aOpis.clear(); }

void TPitLicz::PodajOpisWzoruRozbity(int32_t, QString& aNazwy, QString& aKwoty)
{
    aNazwy.clear();
    aKwoty.clear();
}

// A forced value is never touched. With an id below 1 a solved value returns to its manually
// calculated amount. Otherwise the formula's result is stored, and when the form cannot compute it
// the old value stays.
void TPitLicz::CalculateFormula(TPitValueCurr* aPitValueCurr)
{
    if (aPitValueCurr->Wymuszenie())
        return;
    if (aPitValueCurr->Id_Wzor < 1) {
        if (aPitValueCurr->ValueSolved())
            aPitValueCurr->SetValue(aPitValueCurr->ValueWyliczoneRecznie());
        return;
    }
    Currency wartosc;
    if (PodajWartoscWzoru(aPitValueCurr->Id_Wzor, wartosc))
        aPitValueCurr->SetValue(wartosc);
}

void TPitLicz::WyliczWzory(TPitList* aPitList)
{
    // The filter is wider than the one for descriptions: solved values without a formula must also
    // reach CalculateFormula.
    PrzejdzKwoty(
        QStringLiteral("Wyliczam wzory..."), aPitList,
        [](TPitValueCurr& v) { return v.AvaibleFormula() || v.ValueSolved(); },
        [this](TPitValueCurr* v) { CalculateFormula(v); });
}

bool TPitLicz::EditWzor(TPitValueCurr*, int32_t&) { return false; }

void TPitLicz::UstawOpisWzoru(TPitValueCurr* aPitValueCurr)
{
    QString opis;
    PodajOpisWzoru(aPitValueCurr->Id_Wzor, opis);
    aPitValueCurr->SetOpisWzoru(opis);
    QString nazwy;
    QString kwoty;
    PodajOpisWzoruRozbity(aPitValueCurr->Id_Wzor, nazwy, kwoty);
    aPitValueCurr->SetOpisWzoruRozbityNaz(nazwy);
    aPitValueCurr->SetOpisWzoruRozbityKw(kwoty);
}

void TPitLicz::UstawOpisyWzorow(TPitList* aPitList)
{
    PrzejdzKwoty(
        QStringLiteral("Ustawiam opisy..."), aPitList, [](TPitValueCurr& v) { return v.AvaibleFormula(); },
        [this](TPitValueCurr* v) { UstawOpisWzoru(v); });
}

void TPitLiczVat::WyliczKwotyVat()
{
    PrzygotujKwotyVat();
    // Zero steps, as the callback is ignored: the calculation does not report its progress.
    WZadaniuPostepu(QStringLiteral("Wyliczam vat..."), 0, [this](const std::function<void()>&) { ObliczKwotyVat(); });
}

void TPitLiczVat::WyliczWzory(TPitList* aPitList)
{
    // Comes first so that formulas can read the VAT amounts of this run.
    WyliczKwotyVat();
    TPitLicz::WyliczWzory(aPitList);
}
