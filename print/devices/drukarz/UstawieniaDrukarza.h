/*
 * Exposes one TDrukarz to the base class TpropSaver as lists of typed Qt properties, split by
 * scope: one settings number, the workstation for one printout, the workstation for all printouts,
 * and PDF signing. The classes have no fields for the setting values; what they share is the
 * pointer to the printer, and their getters and setters are the path between that object and the
 * stored settings. Saving goes through the READ functions and loading through the WRITE ones. A
 * new setting therefore needs a Q_PROPERTY line as well as its pair of methods, placed in the
 * class whose scope fits.
 */
#pragma once

#include "foundation/settings/propSaver.h"

// A forward declaration is enough here because the savers only hold and accept pointers; the code
// that defines the getters and setters needs the full type.
class TDrukarz;

// The four settings files of a line-report printer. Each saver's properties read and write the printer's
// settings (or its device) directly; property names are the stored names.

// The settings of the printout's settings number.
class TWydrPropSaver : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(int RodzajWydruku READ RodzajWydruku WRITE SetRodzajWydruku)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
    Q_PROPERTY(int FontSize READ FontSize WRITE SetFontSize)
    Q_PROPERTY(bool PapierCiagly READ PapierCiagly WRITE SetPapierCiagly)
    Q_PROPERTY(int Orientacja READ Orientacja WRITE SetOrientacja)
    Q_PROPERTY(int Zageszczenie READ Zageszczenie WRITE SetZageszczenie)
    Q_PROPERTY(int RodzTabelkiTekst READ RodzTabelkiTekst WRITE SetRodzTabelkiTekst)
    Q_PROPERTY(int RodzTabelkiGraficznie READ RodzTabelkiGraficznie WRITE SetRodzTabelkiGraficznie)
    Q_PROPERTY(bool StalyRozmiarTabelki READ StalyRozmiarTabelki WRITE SetStalyRozmiarTabelki)
    Q_PROPERTY(QString RozmiarTabelki READ RozmiarTabelki WRITE SetRozmiarTabelki)
    Q_PROPERTY(bool Lpi8 READ Lpi8 WRITE SetLpi8)
    Q_PROPERTY(int MarginesLewy READ MarginesLewy WRITE SetMarginesLewy)
    Q_PROPERTY(int MarginesPrawy READ MarginesPrawy WRITE SetMarginesPrawy)
    Q_PROPERTY(int MarginesGorny READ MarginesGorny WRITE SetMarginesGorny)
    Q_PROPERTY(int MarginesDolny READ MarginesDolny WRITE SetMarginesDolny)
    Q_PROPERTY(int StopkaStrony READ StopkaStrony WRITE SetStopkaStrony)
    Q_PROPERTY(int SposobPodkreslenia READ SposobPodkreslenia WRITE SetSposobPodkreslenia)
    Q_PROPERTY(int IloscLiniiWydruku READ IloscLiniiWydruku WRITE SetIloscLiniiWydruku)
    Q_PROPERTY(int NrUstawienStrTxt READ NrUstawienStrTxt WRITE SetNrUstawienStrTxt)

public:
    // The printer has to be usable before the first property is read or written, since the values
    // live there and not in the saver.
    TWydrPropSaver(TDrukarz* drukarz, uint8_t aKind);
    // The window of the caller that supplied the saver; none here.
    QObject* SavedWindow = nullptr;

    // Settings that pick one of several kinds travel as plain int, both in the property and in the
    // methods. The stored form is thus a bare number, and renumbering the kinds would change the
    // meaning of settings already saved.
    int RodzajWydruku() const;
    void SetRodzajWydruku(int v);
    QString FontName() const;
    void SetFontName(const QString& v);
    int FontSize() const;
    void SetFontSize(int v);
    bool PapierCiagly() const;
    void SetPapierCiagly(bool v);
    int Orientacja() const;
    void SetOrientacja(int v);
    int Zageszczenie() const;
    void SetZageszczenie(int v);
    int RodzTabelkiTekst() const;
    void SetRodzTabelkiTekst(int v);
    int RodzTabelkiGraficznie() const;
    void SetRodzTabelkiGraficznie(int v);
    // This flag and the text in RozmiarTabelki are two separate properties. While settings are
    // loaded one setter runs before the other, so neither may count on its partner being up to
    // date.
    bool StalyRozmiarTabelki() const;
    void SetStalyRozmiarTabelki(bool v);
    QString RozmiarTabelki() const;
    void SetRozmiarTabelki(const QString& v);
    bool Lpi8() const;
    void SetLpi8(bool v);
    // The four margins are whole numbers, so a fractional margin cannot survive being saved and
    // loaded again.
    int MarginesLewy() const;
    void SetMarginesLewy(int v);
    int MarginesPrawy() const;
    void SetMarginesPrawy(int v);
    int MarginesGorny() const;
    void SetMarginesGorny(int v);
    int MarginesDolny() const;
    void SetMarginesDolny(int v);
    int StopkaStrony() const;
    void SetStopkaStrony(int v);
    int SposobPodkreslenia() const;
    void SetSposobPodkreslenia(int v);
    int IloscLiniiWydruku() const;
    void SetIloscLiniiWydruku(int v);
    int NrUstawienStrTxt() const;
    void SetNrUstawienStrTxt(int v);
    // These four have no setters and no Q_PROPERTY lines, so code that walks the property list
    // does not see them: they can be asked for by a caller but are not stored by this saver.
    int PodpisX() const;
    int PodpisY() const;
    int PodpisS() const;
    int PodpisW() const;

private:
    // Held as a plain pointer, and the class declares no destructor to release it; the printer
    // must outlive any use of the properties.
    TDrukarz* FDrukarz;
};

// The workstation's settings of the printout.
class TStanPropSaver : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(QString NazwaDrukarki READ NazwaDrukarki WRITE SetNazwaDrukarki)
    Q_PROPERTY(bool DrukowacPoleceniemSystemowym READ DrukowacPoleceniemSystemowym WRITE SetDrukowacPoleceniemSystemowym)
    Q_PROPERTY(QString PolecenieSystemowe READ PolecenieSystemowe WRITE SetPolecenieSystemowe)
    Q_PROPERTY(QString AktKodyTxt READ AktKodyTxt WRITE SetAktKodyTxt)

public:
    TStanPropSaver(TDrukarz* drukarz, uint8_t aKind);
    QString NazwaDrukarki() const;
    void SetNazwaDrukarki(const QString& v);
    // The flag and the command text in PolecenieSystemowe are stored independently, so switching
    // the flag off need not lose the command.
    bool DrukowacPoleceniemSystemowym() const;
    void SetDrukowacPoleceniemSystemowym(bool v);
    QString PolecenieSystemowe() const;
    void SetPolecenieSystemowe(const QString& v);
    QString AktKodyTxt() const;
    void SetAktKodyTxt(const QString& v);

private:
    TDrukarz* FDrukarz;
};

// The workstation's settings common to all printouts.
class TPropSaverWspolne : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(int TypLiter READ TypLiter WRITE SetTypLiter)
    Q_PROPERTY(QString PlikTxt READ Pusty WRITE Pomin)
    Q_PROPERTY(QString PlikPrn READ Pusty WRITE Pomin)
    Q_PROPERTY(QString PlikDbf READ Pusty WRITE Pomin)
    Q_PROPERTY(QString PlikArkusz READ Pusty WRITE Pomin)
    Q_PROPERTY(QString KatalogPlikow READ KatalogPlikow WRITE SetKatalogPlikow)
    Q_PROPERTY(bool FormDefNrDok READ FormDefNrDok WRITE SetFormDefNrDok)
    Q_PROPERTY(bool OsadzanieCzionek READ OsadzanieCzionek WRITE SetOsadzanieCzionek)
    Q_PROPERTY(QString ZnakArkusz READ ZnakArkusz WRITE SetZnakArkusz)
    Q_PROPERTY(int RozszerzenieArkusza READ RozszerzenieArkusza WRITE SetRozszerzenieArkusza)
    Q_PROPERTY(QString KodyTxt READ KodyTxt WRITE SetKodyTxt)
    Q_PROPERTY(int WysokoscTekst1 READ WysokoscTekst1 WRITE SetWysokoscTekst1)
    Q_PROPERTY(int SzerokoscTekst1 READ SzerokoscTekst1 WRITE SetSzerokoscTekst1)
    Q_PROPERTY(int WysokoscTekst2 READ WysokoscTekst2 WRITE SetWysokoscTekst2)
    Q_PROPERTY(int SzerokoscTekst2 READ SzerokoscTekst2 WRITE SetSzerokoscTekst2)
    Q_PROPERTY(int WysokoscTekst3 READ WysokoscTekst3 WRITE SetWysokoscTekst3)
    Q_PROPERTY(int SzerokoscTekst3 READ SzerokoscTekst3 WRITE SetSzerokoscTekst3)
    Q_PROPERTY(int SzerokoscTekstCiagly READ SzerokoscTekstCiagly WRITE SetSzerokoscTekstCiagly)
    Q_PROPERTY(int RodzajPlikuEmail READ RodzajPlikuEmail WRITE SetRodzajPlikuEmail)
    Q_PROPERTY(int SkalaPodgladu READ SkalaPodgladu WRITE SetSkalaPodgladu)

public:
    // Takes a kind like the two savers above, while the signing saver below does without one.
    TPropSaverWspolne(TDrukarz* drukarz, uint8_t aKind);
    // Getter shared by PlikTxt, PlikPrn, PlikDbf and PlikArkusz. Whatever the printer holds, these
    // four names are saved as an empty string.
    QString Pusty() const { return QString(); }
    // Setter shared by the same four properties: a value found under those names is accepted and
    // dropped, so loading it changes nothing in the printer. The properties stay declared, which
    // keeps the names known to the saver.
    void Pomin(const QString&) {}
    int TypLiter() const;
    void SetTypLiter(int v);
    QString KatalogPlikow() const;
    void SetKatalogPlikow(const QString& v);
    bool FormDefNrDok() const;
    void SetFormDefNrDok(bool v);
    bool OsadzanieCzionek() const;
    void SetOsadzanieCzionek(bool v);
    QString ZnakArkusz() const;
    void SetZnakArkusz(const QString& v);
    int RozszerzenieArkusza() const;
    void SetRozszerzenieArkusza(int v);
    QString KodyTxt() const;
    void SetKodyTxt(const QString& v);
    // Three height and width pairs are followed by a single width, SzerokoscTekstCiagly, which has
    // no matching height property.
    int WysokoscTekst1() const;
    void SetWysokoscTekst1(int v);
    int SzerokoscTekst1() const;
    void SetSzerokoscTekst1(int v);
    int WysokoscTekst2() const;
    void SetWysokoscTekst2(int v);
    int SzerokoscTekst2() const;
    void SetSzerokoscTekst2(int v);
    int WysokoscTekst3() const;
    void SetWysokoscTekst3(int v);
    int SzerokoscTekst3() const;
    void SetSzerokoscTekst3(int v);
    int SzerokoscTekstCiagly() const;
    void SetSzerokoscTekstCiagly(int v);
    int RodzajPlikuEmail() const;
    void SetRodzajPlikuEmail(int v);
    int SkalaPodgladu() const;
    void SetSkalaPodgladu(int v);

private:
    TDrukarz* FDrukarz;
};

// The workstation's PDF signing settings; the certificate password is stored encrypted.
class TPodpiszPDFUstawieniaPropSaver : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(QString Autor READ Autor WRITE SetAutor)
    Q_PROPERTY(QString Powod READ Powod WRITE SetPowod)
    Q_PROPERTY(int RodzajPodpisu READ RodzajPodpisu WRITE SetRodzajPodpisu)
    Q_PROPERTY(bool CertPlik READ CertPlik WRITE SetCertPlik)
    Q_PROPERTY(QString PlikCerty READ PlikCerty WRITE SetPlikCerty)
    Q_PROPERTY(QString Haslo READ Haslo WRITE SetHaslo)
    Q_PROPERTY(bool CertKlucz READ CertKlucz WRITE SetCertKlucz)
    Q_PROPERTY(QString Certyfikat READ Certyfikat WRITE SetCertyfikat)
    Q_PROPERTY(bool PodpiszDokPDF READ PodpiszDokPDF WRITE SetPodpiszDokPDF)

public:
    // With just one argument the constructor would also serve as a conversion; explicit keeps a
    // TDrukarz pointer from turning into a saver unnoticed.
    explicit TPodpiszPDFUstawieniaPropSaver(TDrukarz* drukarz);
    QString Autor() const;
    void SetAutor(const QString& v);
    QString Powod() const;
    void SetPowod(const QString& v);
    int RodzajPodpisu() const;
    void SetRodzajPodpisu(int v);
    // CertPlik and CertKlucz are separate flags, so both can be set or both clear; nothing in
    // these declarations makes one exclude the other.
    bool CertPlik() const;
    void SetCertPlik(bool v);
    QString PlikCerty() const;
    void SetPlikCerty(const QString& v);
    // The password passes through as an ordinary QString, so the type does not tell an encrypted
    // value from a readable one. Keep the two forms apart when changing either method.
    QString Haslo() const;
    void SetHaslo(const QString& v);
    bool CertKlucz() const;
    void SetCertKlucz(bool v);
    QString Certyfikat() const;
    void SetCertyfikat(const QString& v);
    bool PodpiszDokPDF() const;
    void SetPodpiszDokPDF(bool v);

private:
    TDrukarz* FDrukarz;
};
