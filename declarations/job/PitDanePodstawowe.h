/*
 * Holds the data that a form's header needs about a taxpayer and the tax office, and offers it
 * through read accessors and a few composed texts. A concrete class fills the protected fields in
 * UstawDane; nothing here calls it, so it has to run before the accessors are of use. The company
 * class adds personal and company details side by side, and one flag decides which of them the
 * name lines use.
 */
#pragma once

#include "platform/rtl/DateTime.h"

#include <QObject>
#include <QString>

#include <cstdint>

// A tax office.
struct TUrzadSkarbowy {
    int32_t Id_UrzadSkarbowy = 0;
    QString Nazwa;
    QString Ulica;
    QString NrDomu;
    // May be empty; OpisUrzedu then leaves out the slash after the house number.
    QString NrLokalu;
    QString Miejscowosc;
    QString KodPoczt;
    QString Poczta;
    QString KontoDochod;
    QString KontoVat;
    QString KontoCit;
    int32_t Id_bank = 0;
    QString NazwaBanku;
    QString KodDoEDeklaracji;
};

// The tax-office line: name, street with house and flat, postal code and town.
QString OpisUrzedu(const TUrzadSkarbowy& aUrzad);

// The taxpayer's data printed in a form's header; the concrete form reads it in UstawDane.
class TPitDanePodstawowe : public QObject {
    Q_OBJECT
public:
    // A given owner becomes the QObject parent and deletes this object with itself.
    explicit TPitDanePodstawowe(QObject* aOwner = nullptr) : QObject(aOwner) {}

    virtual void UstawDane() = 0;

    // The tax number without its leading characters that are not digits (a country prefix).
    QString Nip() const;
    // Composed anew from the address fields at each call, in the format of Global::AdresPelny,
    // which GetAdresUS shares.
    QString GetAdres() const;
    QString GetAdresUS() const;

    // The accessors that return a reference show the field itself, so a later UstawDane can change
    // what the caller sees; copy the value to keep it.
    const TUrzadSkarbowy& UrzadSkarbowy() const { return fUrzadSkarbowy; }
    const QString& Kraj() const { return fKraj; }
    const QString& Wojewodztwo() const { return fWojewodztwo; }
    const QString& Powiat() const { return fPowiat; }
    const QString& Gmina() const { return fGmina; }
    const QString& Ulica() const { return fUlica; }
    const QString& NrDom() const { return fNrDom; }
    const QString& NrLokal() const { return fNrLokal; }
    const QString& Miejscowosc() const { return fMiejscowosc; }
    const QString& KodPoczt() const { return fKodPoczt; }
    const QString& Poczta() const { return fPoczta; }
    const QString& Konto() const { return fKonto; }
    const QString& NazwaBanku() const { return fNazwaBanku; }
    const QString& PodpisNazwisko() const { return fPodpisNazwisko; }
    // The signature's surname, first name and telephone can be replaced from outside, without
    // going through UstawDane.
    void SetPodpisNazwisko(const QString& aValue) { fPodpisNazwisko = aValue; }
    const QString& PodpisImie() const { return fPodpisImie; }
    void SetPodpisImie(const QString& aValue) { fPodpisImie = aValue; }
    const QString& PodpisTel() const { return fPodpisTel; }
    void SetPodpisTel(const QString& aValue) { fPodpisTel = aValue; }

protected:
    // Kept as entered, prefix included; Nip() strips the prefix on reading.
    QString fNip;
    TUrzadSkarbowy fUrzadSkarbowy;
    QString fKraj;
    QString fWojewodztwo;
    QString fPowiat;
    QString fGmina;
    QString fUlica;
    QString fNrDom;
    QString fNrLokal;
    QString fMiejscowosc;
    QString fKodPoczt;
    QString fPoczta;
    QString fKonto;
    QString fNazwaBanku;
    QString fPodpisNazwisko;
    QString fPodpisImie;
    QString fPodpisTel;
};

// The company's data and the name lines of the PIT and VAT-7 forms.
class TPitDanePodstawoweFirma : public TPitDanePodstawowe {
    Q_OBJECT
public:
    using TPitDanePodstawowe::TPitDanePodstawowe;

    // For a person: surname, first name, birth date and PESEL. For a company: fNazwaPelna and
    // REGON.
    QString NazwaPelnaDoPit() const;
    // The person's line equals that of NazwaPelnaDoPit; a company is given by fNazwaPelnaBezCiecia
    // instead of fNazwaPelna.
    QString NazwaPelnaDoPitKDPL() const;
    QString NazwaPelnaDoPitKDPLBezPesel() const;
    // Like NazwaPelnaDoPit, but a person's line ends with the birth date, without PESEL.
    QString NazwaPelnaDoPitVAT7() const;

    const QString& Nazwisko() const { return fNazwisko; }
    const QString& FirstImie() const { return fFirstImie; }
    TDateTime BirthDate() const { return fBirthDate; }
    const QString& Pesel() const { return fPesel; }
    const QString& NazwaPelna() const { return fNazwaPelna; }
    const QString& NazwaPelnaBezCiecia() const { return fNazwaPelnaBezCiecia; }
    const QString& NazwaSkrocona() const { return fNazwaSkrocona; }
    const QString& Regon() const { return fRegon; }
    bool OsobowoscFizyczna() const { return fOsobowoscFizyczna; }
    // Takes effect at once in the four name lines, since they are composed on each call.
    void SetOsobowoscFizyczna(bool aValue) { fOsobowoscFizyczna = aValue; }
    bool USzDanychWlasciciela() const { return fUSzDanychWlasciciela; }
    void SetUSzDanychWlasciciela(bool aValue) { fUSzDanychWlasciciela = aValue; }
    const QString& DzialalnoscPodstawowa() const { return fDzialalnoscPodstawowa; }
    bool RyczaltKwartalnie() const { return fRyczaltKwartalnie; }

protected:
    QString fNazwisko;
    QString fFirstImie;
    TDateTime fBirthDate;
    QString fPesel;
    QString fNazwaPelna;
    QString fNazwaPelnaBezCiecia;
    QString fNazwaSkrocona;
    QString fRegon;
    // Until this is set, the name lines take the company form, even when the personal fields are
    // filled.
    bool fOsobowoscFizyczna = false;
    bool fUSzDanychWlasciciela = false;
    QString fDzialalnoscPodstawowa;
    bool fRyczaltKwartalnie = false;

private:
    // "surname first-name, birth date".
    QString OsobaZData() const;
};
