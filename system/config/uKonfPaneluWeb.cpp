/*
 * Finds a column caption from three numbers and sets the defaults of the action-driven start-stop
 * record. The captions come from lists built on each call in which the position is the column
 * number, so inserting or moving an entry renumbers the columns after it. Unknown numbers give an
 * empty text, not an error.
 */
#include "system/config/uKonfPaneluWeb.h"

#include <QStringList>

std::unique_ptr<TKonfPaneluWeb> KonfPaneluWeb;

// The base initialisers have already run, and most lines here repeat their values. What differs is
// that the record is inactive and that two widths change places: FSzerKol_Zasob goes from 18 to 0
// and FSzerKol_Czynnosc from 0 to 18.
TKonfPanelWebStartStopAkcje::TKonfPanelWebStartStopAkcje()
{
    FAktywny = false;
    FPowrotDoPracownikPoZapisie = false;
    FWymusSzerokoscKolumn = false;
    FKlawiaturaNaIloscICechy = false;
    FIkonyZamiastKoduRodzaju = false;
    FWyborOperacjiZListy = false;
    FFormularzDefiniowany = 0;
    fPrzyczynaPrzestoju = true;
    fPrzyczynaPrzestojuWymagana = true;
    FSzerKol_Zasob = 0;
    FSzerKol_Czynnosc = 18;
}

namespace {

QStringList Kolumny(int32_t aIdKonf, int32_t aIdTable)
{
    // The empty captions hold places 4 and 5, so that "Indeks" stays column 6.
    const QStringList lista{"LP", "Zlecenie", "Operacja", "Kod", "", "", "Indeks", "Kartoteka",
                            "Priorytet - operacja", "Ilość", "Ilość wykonana", "Ilość pozostała", "Data startu",
                            "Data stopu", "Czas", "Priorytet - zlecenie", "Nazwadl kart."};
    const QStringList startStop{"Pole wyboru", "Zlecenie", "Operacja", "Rodzaj", "Zasób", "Status",
                                "Przyczyna przestoju", "Czas pracy", "Czynność", "Ilość", "LP", "Kod czynności"};
    switch (aIdKonf) {
    case 1:
        switch (aIdTable) {
        case 0: return {"LP", "Rodzaj zasobu", "Zasób"};
        case 1: return {"LP", "Indeks", "Identyfikator", "Nr dostawy", "JM", "Ilość TPP", "Ilość", "Il. JM zast."};
        case 2:
        case 3: return {"LP", "Indeks", "Identyfikator", "JM", "Ilość TPP", "Ilość"};
        case 4: return {"LP", "Indeks", "Identyfikator", "Ilość TPP", "Ilość"};
        case 5: return {"LP", "Nazwa", "Planowana ilość", "Ilość wykonana"};
        case 6: return {"Kod", "Imię i nazwisko", "Ilość"};
        case 7: return {"Źródło", "Nazwa dokumentu", "Nazwa pliku"};
        case 8: return lista;
        default: return {};
        }
    case 2:
    case 4:
        if (aIdTable == 1)
            return lista;
        if (aIdTable != 0)
            return {};
        if (aIdKonf == 2)
            return startStop;
        {
            QStringList akcje = startStop;
            // Configuration 4 has the columns of configuration 2 with captions 4 and 8 exchanged,
            // as its constructor exchanges the two widths.
            akcje[4] = QStringLiteral("Czynność");
            akcje[8] = QStringLiteral("Zasób");
            return akcje;
        }
    case 3:
        if (aIdTable == 0)
            return {"LP", "Pojemnik", "Operacja", "Kod", "Adres źródłowy", "Adres docelowy", "Indeks",
                    "Ilość w pojemniku"};
        return {};
    default: return {};
    }
}

} // namespace

QString TKonfPaneluWeb::GetColumnStr(int32_t aIdKonf, int32_t aIdTable, int32_t aCell) const
{
    // QList::value answers an empty string for an index outside the list, negative ones included:
    // configuration 3, table 0, column 8 is empty because its captions end at 7.
    return Kolumny(aIdKonf, aIdTable).value(aCell);
}
