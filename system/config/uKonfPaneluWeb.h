/*
 * Groups the settings of each panel in a record whose member initialisers are the defaults of a
 * fresh object. Column widths appear twice: as single fields with defaults, and as an owned list
 * of column entries that is null until something sets it. The caption lookup stands apart, taking
 * bare numbers and reading none of the records.
 */
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// The configuration records of the production module's web panels and their column captions. The
// panels and the storage of the records lie elsewhere.

struct TKonfKolumna {
    // A fresh entry belongs to configuration 0, for which GetColumnStr has no captions, so the
    // numbers must be filled in before a caption can be found.
    int32_t fIdKonf = 0;
    int32_t FID = 0;
    QString FNazwa;
    int32_t FSzerokosc = 0;
    int32_t FTabela = 0;
    bool FWybrana = false;
    int32_t FCell = 0;
    bool FEditable = false;
    bool FNieUsuwaj = false;
};

// The list's fIdKonf is separate from that of its entries; nothing here keeps them equal, and both
// start at 0.
struct TKonfKolumny {
    QList<TKonfKolumna> FArray;
    int32_t fIdKonf = 0;
};

// Reporting production (configuration 1).
struct TKonfPanelWebMeldowanie {
    // The flags ending in Aktywny start true and the three switches after them false, so a section
    // that is to be off has to be set to false explicitly.
    bool FAktywny = true;
    bool FZasobAktywny = true;
    bool FMaterialAktywny = true;
    bool FMaterialDodatkowyAktywny = true;
    bool FOdpadAktywny = true;
    bool FProduktAktywny = true;
    bool FCzynnoscAktywny = true;
    bool FCechaAktywny = true;
    bool FPracownikAktywny = true;
    bool FDokumentacjaAktywny = true;
    bool FPowrotDoPracownikPoMeldowaniu = false;
    bool FEdIloscNaZakladcePodstawowe = false;
    bool FWyborOperacjiZListy = false;
    int32_t FWielkoscCzciakiWTabelach = 15;
    // The default widths of a table add up to 100, here 10 + 45 + 45; widening one column means
    // narrowing another to keep that total.
    int32_t FSzerKol_Zasob_Lp = 10;
    int32_t FSzerKol_Zasob_RodzajZasobu = 45;
    int32_t FSzerKol_Zasob_Zasob = 45;
    // The first seven of these widths add up to 100 (3 + 24 + 24 + 24 + 4 + 10 + 11);
    // FSzerKol_Material_IloscJMzast comes on top and makes 111.
    int32_t FSzerKol_Material_Lp = 3;
    int32_t FSzerKol_Material_Indeks = 24;
    int32_t FSzerKol_Material_Nazwa = 24;
    int32_t FSzerKol_Material_NrDostawy = 24;
    int32_t FSzerKol_Material_JM = 4;
    int32_t FSzerKol_Material_IloscTPP = 10;
    int32_t FSzerKol_Material_Ilosc = 11;
    int32_t FSzerKol_Material_IloscJMzast = 11;
    int32_t FSzerKol_MaterialDod_Lp = 3;
    int32_t FSzerKol_MaterialDod_Indeks = 35;
    int32_t FSzerKol_MaterialDod_Nazwa = 35;
    // Zero because the other six widths already fill the 100: 3 + 35 + 35 + 4 + 12 + 11.
    int32_t FSzerKol_MaterialDod_NrDostawy = 0;
    int32_t FSzerKol_MaterialDod_JM = 4;
    int32_t FSzerKol_MaterialDod_IloscTPP = 12;
    int32_t FSzerKol_MaterialDod_Ilosc = 11;
    int32_t FSzerKol_Odpad_Lp = 3;
    int32_t FSzerKol_Odpad_Indeks = 35;
    int32_t FSzerKol_Odpad_Nazwa = 35;
    int32_t FSzerKol_Odpad_JM = 4;
    int32_t FSzerKol_Odpad_IloscTPP = 12;
    int32_t FSzerKol_Odpad_Ilosc = 11;
    // This group has no JM width; two columns of 37 instead of 35 take up those 4, so the sum is
    // still 100.
    int32_t FSzerKol_Produkt_Lp = 3;
    int32_t FSzerKol_Produkt_Indeks = 37;
    int32_t FSzerKol_Produkt_Nazwa = 37;
    int32_t FSzerKol_Produkt_IloscTPP = 12;
    int32_t FSzerKol_Produkt_Ilosc = 11;
    // Two separate sets share this prefix: these four add up to 100, and so do the three
    // _Pracownicy_ widths by themselves (11 + 75 + 14).
    int32_t FSzerKol_Czynnosci_Lp = 3;
    int32_t FSzerKol_Czynnosci_Nazwa = 60;
    int32_t FSzerKol_Czynnosci_Ilosc_Planowana = 20;
    int32_t FSzerKol_Czynnosci_Ilosc_Wykonana = 17;
    int32_t FSzerKol_Czynnosci_Pracownicy_Kod = 11;
    int32_t FSzerKol_Czynnosci_Pracownicy_Nazwa = 75;
    int32_t FSzerKol_Czynnosci_Pracownicy_Ilosc = 14;
    int32_t FSzerKol_Dokumentacja_Zrodlo = 15;
    int32_t FSzerKol_Dokumentacja_NazwaDokumentu = 50;
    int32_t FSzerKol_Dokumentacja_NazwaPliku = 35;
    int32_t FWysokoscWierszaWTabelach = 50;
    int32_t FFormularzDefiniowany = 0;
    QString FDrukarki;
    int32_t FDrukujRaport = 0;
    bool FMozliwoscMeldowZeroIlosci = false;
    bool FWymusSzerokoscKolumn = false;
    bool FKlawiaturaNaIloscICechy = false;
    // Owned by the record and null by default, so it is tested before use. It also makes the
    // record movable but not copyable.
    std::unique_ptr<TKonfKolumny> FSzerKol;
    // Several names in one text, split at the semicolons, so no name may contain one.
    QString fPodstPolaWybrane = QStringLiteral("INDEKSMELD;ZLECENIE;OPERACJA;KODOPERACJI;ILOSC");
    int32_t fKontrolaMag = 0;
    int32_t FSlOperKolorowanie = 0;
};

// The kanban board of containers (configuration 3).
struct TKonfPanelWebKanban {
    bool FAktywny = true;
    bool FPowrotDoKafelkiPoZapisie = false;
    int32_t FWielkoscCzciaKafkiWTabelach = 15;
    int32_t FWysokoscWierszaWTabelach = 50;
    // The eight widths add up to 100 and stand in the order of the captions of configuration 3,
    // table 0.
    int32_t FSzerKol_Kolumny_Lp = 3;
    int32_t FSzerKol_Kolumny_Pojemnik = 10;
    int32_t FSzerKol_Kolumny_Operacja = 13;
    int32_t FSzerKol_Kolumny_Kod = 6;
    int32_t FSzerKol_Kolumny_AdresZrod = 19;
    int32_t FSzerKol_Kolumny_AdresDoc = 19;
    int32_t FSzerKol_Kolumny_Indeks = 17;
    int32_t FSzerKol_Kolumny_Ilosc = 13;
    int32_t FFormularzDefiniowany = 0;
    QString FDrukarki;
    int32_t FDrukujRaport = 0;
    bool FWymusSzerokoscKolumn = false;
    std::unique_ptr<TKonfKolumny> FSzerKol;
};

// Starting and stopping operations (configuration 2).
class TKonfPanelWebStartStop {
public:
    // Declaring the deleted copy constructor suppresses the implicit default one, so it is
    // requested here.
    TKonfPanelWebStartStop() = default;
    // Virtual so that a TKonfPanelWebStartStopAkcje can be deleted through a pointer to this
    // class.
    virtual ~TKonfPanelWebStartStop() = default;
    // With copying deleted and no move declared the object cannot be moved either; it is handed on
    // by pointer or reference.
    TKonfPanelWebStartStop(const TKonfPanelWebStartStop&) = delete;
    TKonfPanelWebStartStop& operator=(const TKonfPanelWebStartStop&) = delete;

    bool FAktywny = true;
    bool FPowrotDoPracownikPoZapisie = false;
    bool FWymusSzerokoscKolumn = false;
    bool FKlawiaturaNaIloscICechy = false;
    bool FIkonyZamiastKoduRodzaju = false;
    bool FWyborOperacjiZListy = false;
    int32_t FFiltrAkcji = 0;
    int32_t FFormularzDefiniowany = 0;
    QString FDrukarki;
    int32_t FDrukujRaport = 0;
    bool fPrzyczynaPrzestoju = true;
    bool fPrzyczynaPrzestojuWymagana = true;
    // The ten widths follow the first ten captions of configuration 2, table 0, and add up to 100
    // with FSzerKol_Czynnosc at 0. The derived record's exchange of 18 and 0 keeps that sum.
    int32_t FSzerKol_Checkbox = 3;
    int32_t FSzerKol_Zlecenie = 10;
    int32_t FSzerKol_Operacja = 21;
    int32_t FSzerKol_Rodzaj = 5;
    int32_t FSzerKol_Zasob = 18;
    int32_t FSzerKol_Status = 4;
    int32_t FSzerKol_PrzyczynaPzestoju = 20;
    int32_t FSzerKol_CzasPracy = 7;
    int32_t FSzerKol_Czynnosc = 0;
    int32_t FSzerKol_Ilosc = 12;
    std::unique_ptr<TKonfKolumny> FSzerKol;
    int32_t FSlOperKolorowanie = 0;
};

// Starting and stopping driven by actions (configuration 4): inactive until configured.
class TKonfPanelWebStartStopAkcje : public TKonfPanelWebStartStop {
public:
    // Adds no fields, only other starting values for the inherited ones, so code working through
    // the base class sees them too.
    TKonfPanelWebStartStopAkcje();
};

// Has no state of its own: the answer depends only on the three arguments.
class TKonfPaneluWeb {
public:
    // The caption of column aCell of table aIdTable of configuration aIdKonf; empty when there is none.
    QString GetColumnStr(int32_t aIdKonf, int32_t aIdTable, int32_t aCell) const;
};

// The unit's one object, empty at start.
extern std::unique_ptr<TKonfPaneluWeb> KonfPaneluWeb;
