/*
 * Declares the calculators that turn formula ids into amounts and descriptions for a form's
 * values. The base class drives the passes over the list, and a concrete form answers with the
 * value and texts for a single id. The VAT calculator adds a store of period amounts that its
 * subclass fills through two hooks; formulas and outside readers then get them from the accessors.
 * Those amounts are valid only after WyliczKwotyVat, which WyliczWzory runs by itself.
 */
#pragma once

#include "platform/rtl/Currency.h"

#include <QObject>
#include <QString>

#include <cstdint>

// Forward declarations are enough here, as the values are only passed by pointer.
class TPitList;
class TPitValueCurr;

// The formula calculator of a form: walks the form's values and asks the concrete form for the value and
// the descriptions of each formula.
class TPitLicz : public QObject {
    Q_OBJECT
public:
    explicit TPitLicz(QObject* aOwner = nullptr) : QObject(aOwner) {}

    // True with the value when the formula could be computed.
    virtual bool PodajWartoscWzoru(int32_t aId_Wzor, Currency& aValue) = 0;
    // The base clears the text, so a form without descriptions gives an empty one rather than
    // whatever the caller's variable held.
    virtual void PodajOpisWzoru(int32_t aId_Wzor, QString& aOpis);
    // Names and amounts come back as two texts of several lines, matched by line number: the
    // second line of aKwoty is the amount for the second line of aNazwy. An override has to keep
    // the lines of both in step.
    virtual void PodajOpisWzoruRozbity(int32_t aId_Wzor, QString& aNazwy, QString& aKwoty);
    // Handles one value and writes the result into it. The pass over the whole list comes here for
    // each value it accepts, so an override changes both uses.
    virtual void CalculateFormula(TPitValueCurr* aPitValueCurr);
    // Computes in list order. A formula that reads another value of the same list sees the new
    // amount only if that value stands earlier.
    virtual void WyliczWzory(TPitList* aPitList);
    // No formula editor in the base.
    virtual bool EditWzor(TPitValueCurr* aPitValueCurr, int32_t& aId_Wzor);

    // Replaces all three descriptions of the value, also with empty texts, so nothing of a
    // previously chosen formula remains.
    void UstawOpisWzoru(TPitValueCurr* aPitValueCurr);
    // Touches only values that may have a formula; descriptions of the others stay as they were.
    void UstawOpisyWzorow(TPitList* aPitList);
};

// The calculator of a VAT form: the VAT amounts of the period, computed before the formulas.
class TPitLiczVat : public TPitLicz {
    Q_OBJECT
public:
    using TPitLicz::TPitLicz;

    // Calls PrzygotujKwotyVat and then ObliczKwotyVat. It can be called on its own when the VAT
    // amounts are needed without the formulas.
    void WyliczKwotyVat();
    // Refreshes the VAT amounts on each call before the base pass, so results of an earlier period
    // are not reused.
    void WyliczWzory(TPitList* aPitList) override;

    // The accessors return what the last calculation left in the fields and never start one
    // themselves.
    Currency Netto22() const { return fNetto22; }
    Currency Vat22() const { return fvat22; }
    Currency Netto07() const { return fNetto07; }
    Currency Vat07() const { return fVat07; }
    Currency Netto03() const { return fNetto03; }
    Currency Vat03() const { return fVat03; }
    Currency NettoPodstawowa() const { return fNettoPodstawowa; }
    Currency VatPodstawowa() const { return fVatPodstawowa; }
    Currency NettoObnizona() const { return fNettoObnizona; }
    Currency VatObnizona() const { return fVatObnizona; }
    Currency NettoSuperObnizona() const { return fNettoSuperObnizona; }
    Currency VatSuperObnizona() const { return fVatSuperObnizona; }
    Currency Netto00() const { return fNetto00; }
    Currency Netto00Art129() const { return fNetto00Art129; }
    Currency NettoZw() const { return fNettoZw; }
    Currency NettoNp() const { return fNettoNp; }
    Currency NettoDostawaTowUsl() const { return fNettoDostawaTowUsl; }
    Currency NettoNpArt100() const { return fNettoNpArt100; }
    Currency WewDostawaTowNetto() const { return fWewDostawaTowNetto; }
    Currency EksportTowNetto() const { return fEksportTowNetto; }
    Currency WewNabycieTowNetto() const { return fWewNabycieTowNetto; }
    Currency WewNabycieTowVat() const { return fWewNabycieTowVat; }
    Currency ImportTow33aNetto() const { return fImportTow33aNetto; }
    Currency ImportTow33aVat() const { return fImportTow33aVat; }
    Currency ImportUslugNetto() const { return fImportUslugNetto; }
    Currency ImportUslugVat() const { return fImportUslugVat; }
    Currency ImportUslugArt28bNetto() const { return fImportUslugArt28bNetto; }
    Currency ImportUslugArt28bVat() const { return fImportUslugArt28bVat; }
    Currency DostawaTowGdyPodatNabywcaNetto() const { return fDostawaTowGdyPodatNabywcaNetto; }
    Currency DostawaTowGdyPodatNabywcaVat() const { return fDostawaTowGdyPodatNabywcaVat; }
    Currency ImportUslugBezArt28Netto() const { return fImportUslugBezArt28Netto; }
    Currency ImportUslugBezArt28Vat() const { return fImportUslugBezArt28Vat; }
    Currency DostawaTowGdyPodatNabywcaPkt78DostawcaNetto() const { return fDostawaTowGdyPodatNabywcaPkt78DostawcaNetto; }
    Currency DostawaTowGdyPodatNabywcaPkt5Netto() const { return fDostawaTowGdyPodatNabywcaPkt5Netto; }
    Currency DostawaTowGdyPodatNabywcaPkt5Vat() const { return fDostawaTowGdyPodatNabywcaPkt5Vat; }
    Currency DostawaTowGdyPodatNabywcaPkt78NabywcaNetto() const { return fDostawaTowGdyPodatNabywcaPkt78NabywcaNetto; }
    Currency DostawaTowGdyPodatNabywcaPkt78NabywcaVAT() const { return fDostawaTowGdyPodatNabywcaPkt78NabywcaVAT; }
    Currency KorektaPodatkuNaliczonegoArt89bUst1() const { return fKorektaPodatkuNaliczonegoArt89bUst1; }
    Currency KorektaPodatkuNaliczonegoArt89bUst4() const { return fKorektaPodatkuNaliczonegoArt89bUst4; }
    // Stored apart from NabycieTowUslugPozostNetto; the two are filled independently, so a form
    // has to pick the right one.
    Currency NabycieTowUslugPozostNetto_V14() const { return fNabycieTowUslugPozostNetto_V14; }
    Currency NabycieTowUslugPozostVat_V14() const { return fNabycieTowUslugPozostVat_V14; }
    Currency NabycieTowUslugSrTrwaleNetto() const { return fNabycieTowUslugSrTrwaleNetto; }
    // A text kept beside the net amount, returned by reference, so a new calculation can change it
    // under the caller.
    const QString& NabycieTowUslugSrTrwaleNettoOpis() const { return fNabycieTowUslugSrTrwaleNettoOpis; }
    Currency NabycieTowUslugSrTrwaleVat() const { return fNabycieTowUslugSrTrwaleVat; }
    const QString& NabycieTowUslugSrTrwaleVatOpis() const { return fNabycieTowUslugSrTrwaleVatOpis; }
    Currency NabycieTowUslugPozostNetto() const { return fNabycieTowUslugPozostNetto; }
    const QString& NabycieTowUslugPozostNettoOpis() const { return fNabycieTowUslugPozostNettoOpis; }
    Currency NabycieTowUslugPozostVat() const { return fNabycieTowUslugPozostVat; }
    const QString& NabycieTowUslugPozostVatOpis() const { return fNabycieTowUslugPozostVatOpis; }
    Currency WewnatrzwspNabPaliwSilnik() const { return fWewnatrzwspNabPaliwSilnik; }
    Currency WewnatrzwspNabSrodkTransp() const { return fWewnatrzwspNabSrodkTransp; }
    Currency TowIUlsSpisZNatury() const { return fTowIUlsSpisZNatury; }
    Currency ZakupKasRejestr() const { return fZakupKasRejestr; }
    int32_t RokKal() const { return fRokKal; }
    int32_t MiesKal() const { return fMiesKal; }

protected:
    // Runs inside the progress task and does the actual computing into the fields below. The task
    // closes even if this throws.
    virtual void ObliczKwotyVat() = 0;
    // Runs before the progress task opens, so whatever ObliczKwotyVat depends on can be made ready
    // here.
    virtual void PrzygotujKwotyVat() = 0;

    // Nothing in this class resets these fields between runs. An implementation must assign or
    // clear each one it uses, or an amount from the previous period stays in place.
    Currency fNetto22, fvat22, fNetto07, fVat07, fNetto03, fVat03;
    Currency fNettoPodstawowa, fVatPodstawowa, fNettoObnizona, fVatObnizona, fNettoSuperObnizona, fVatSuperObnizona;
    // These are net amounts only, with no VAT field to go with them, unlike the pairs above.
    Currency fNetto00, fNetto00Art129, fNettoZw, fNettoNp, fNettoDostawaTowUsl, fNettoNpArt100;
    Currency fWewDostawaTowNetto, fEksportTowNetto, fWewNabycieTowNetto, fWewNabycieTowVat;
    Currency fImportTow33aNetto, fImportTow33aVat, fImportUslugNetto, fImportUslugVat;
    Currency fImportUslugArt28bNetto, fImportUslugArt28bVat;
    Currency fDostawaTowGdyPodatNabywcaNetto, fDostawaTowGdyPodatNabywcaVat;
    Currency fImportUslugBezArt28Netto, fImportUslugBezArt28Vat;
    // The supplier's side has just a net amount, while the buyer's side of the same points has
    // both net and VAT.
    Currency fDostawaTowGdyPodatNabywcaPkt78DostawcaNetto;
    Currency fDostawaTowGdyPodatNabywcaPkt5Netto, fDostawaTowGdyPodatNabywcaPkt5Vat;
    Currency fDostawaTowGdyPodatNabywcaPkt78NabywcaNetto, fDostawaTowGdyPodatNabywcaPkt78NabywcaVAT;
    // Two separate amounts; this class neither nets them against each other nor fixes their sign.
    Currency fKorektaPodatkuNaliczonegoArt89bUst1, fKorektaPodatkuNaliczonegoArt89bUst4;
    Currency fNabycieTowUslugPozostNetto_V14, fNabycieTowUslugPozostVat_V14;
    Currency fNabycieTowUslugSrTrwaleNetto;
    QString fNabycieTowUslugSrTrwaleNettoOpis;
    Currency fNabycieTowUslugSrTrwaleVat;
    QString fNabycieTowUslugSrTrwaleVatOpis;
    Currency fNabycieTowUslugPozostNetto;
    QString fNabycieTowUslugPozostNettoOpis;
    Currency fNabycieTowUslugPozostVat;
    QString fNabycieTowUslugPozostVatOpis;
    Currency fWewnatrzwspNabPaliwSilnik, fWewnatrzwspNabSrodkTransp, fTowIUlsSpisZNatury, fZakupKasRejestr;
    // Year and month are 0 until an implementation sets them, so 0 means that no period has been
    // chosen yet.
    int32_t fRokKal = 0;
    int32_t fMiesKal = 0;
};
