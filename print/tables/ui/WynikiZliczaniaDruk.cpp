/*
 * Prints the results of a count as a table. A callback fills the table printer with a title
 * header, the columns and a totals line in the document footer; DrukujTab is then given that
 * callback together with the group dataset.
 */
#include "print/tables/ui/WynikiZliczaniaDruk.h"

#include "database/vhQuery.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/tables/DrukarzTab.h"
#include "windows/browse/fRE_Zlicz.h"

void DrukujWynikiZliczania(const TZliczWydruk& AWydruk)
{
    // Without a group dataset the function returns before DrukujTab is reached.
    if (AWydruk.Grupy == nullptr)
        return;
    // The description is captured by value, so the callback keeps its own titles and column lists;
    // Grupy is a pointer and still refers to the caller's dataset.
    const auto druk = [AWydruk](TDrukarzTab& ADrukarz, bool) {
        ADrukarz.NaglowekWydrukuKH();
        TopisDruk& naglowek = ADrukarz.NagStr;
        naglowek.WytluscOn();
        naglowek.AddLinia(AWydruk.Tytul, KodyOpisu::Kod(u'a'));
        naglowek.WytluscOff();
        naglowek.Zag2();
        if (!AWydruk.Podtytul.isEmpty()) {
            naglowek.NastepnaLinia();
            naglowek.AddPrintObject(new TPrintTextObject(AWydruk.Podtytul, 10, false, TPrintAlign::paLeft));
        }
        naglowek.NastepnaLinia();
        naglowek.Zag4();
        ADrukarz.NagDok.Zag3();
        // The table's header goes to the page's second header: at the rows' level, so that it lines up with them.
        ADrukarz.NagStr2.Zag3();
        ADrukarz.Poz.Zag3();
        // "Lp" is added as a running number, not read from a field. Widths are narrowed to
        // uint8_t, so they have to lie within 0 to 255.
        for (const TZliczKolumnaDruku& kolumna : AWydruk.Kolumny) {
            if (kolumna.Pole == QStringLiteral("Lp"))
                ADrukarz.AddLpWzgledne(uint8_t(kolumna.Szerokosc));
            else
                ADrukarz.AddFieldNagl(kolumna.Pole, kolumna.Tekst, uint8_t(kolumna.Szerokosc), QString());
        }
        ADrukarz.standardNagTab();
        ADrukarz.standardPoz(QString());
        TopisDruk& stopka = ADrukarz.StoDok;
        stopka.Zag3();
        for (const TZliczKolumnaDruku& razem : AWydruk.Razem)
            stopka.AddPoz(razem.Tekst, razem.Szerokosc, KodyOpisu::Kod(u']'));
        stopka.NastepnaLinia();
        ADrukarz.DodajStopkeStream(false, true);
    };
    DrukujTab(AWydruk.Tytul, AWydruk.Ustawienia, AWydruk.Grupy, QString(), uint8_t(AWydruk.GestoscWierszy), druk);
}
