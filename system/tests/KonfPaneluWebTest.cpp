/*
 * Checks the column captions that TKonfPaneluWeb looks up and the values with which the panel
 * settings objects start.
 */
#include "system/config/uKonfPaneluWeb.h"

#include <gtest/gtest.h>

namespace {

TEST(KonfPaneluWebTest, ColumnCaptions)
{
    struct TPrzypadek {
        int32_t Konf;
        int32_t Tabela;
        int32_t Kolumna;
        QString Tekst;
    };
    const TKonfPaneluWeb konf;
    // The caption depends on all three numbers: in table 0, columns 4 and 8 are Zasób and Czynność
    // under configuration 2 but the other way round under 4. A combination without a caption gives
    // an empty text, be it a gap inside a table, a column past the end, column -1 or configuration
    // 5.
    for (const TPrzypadek& c :
         {TPrzypadek{1, 0, 2, "Zasób"}, TPrzypadek{1, 1, 7, "Il. JM zast."}, TPrzypadek{1, 3, 3, "JM"},
          TPrzypadek{1, 4, 3, "Ilość TPP"}, TPrzypadek{1, 5, 2, "Planowana ilość"}, TPrzypadek{1, 6, 1, "Imię i nazwisko"},
          TPrzypadek{1, 7, 0, "Źródło"}, TPrzypadek{1, 8, 16, "Nazwadl kart."}, TPrzypadek{1, 8, 4, ""},
          TPrzypadek{1, 8, 17, ""}, TPrzypadek{2, 1, 7, "Kartoteka"}, TPrzypadek{4, 1, 0, "LP"},
          TPrzypadek{2, 0, 4, "Zasób"}, TPrzypadek{2, 0, 8, "Czynność"}, TPrzypadek{4, 0, 4, "Czynność"},
          TPrzypadek{4, 0, 8, "Zasób"}, TPrzypadek{4, 0, 11, "Kod czynności"}, TPrzypadek{3, 0, 7, "Ilość w pojemniku"},
          TPrzypadek{3, 1, 0, ""}, TPrzypadek{5, 0, 0, ""}, TPrzypadek{1, 0, -1, ""}})
        EXPECT_EQ(konf.GetColumnStr(c.Konf, c.Tabela, c.Kolumna), c.Tekst) << c.Konf << " " << c.Tabela << " " << c.Kolumna;
}

TEST(KonfPaneluWebTest, Defaults)
{
    // The two objects start as opposites: one is active and shows the Zasob column at width 18,
    // the other is inactive and shows Czynnosc at that width.
    const TKonfPanelWebStartStop startStop;
    const TKonfPanelWebStartStopAkcje akcje;
    EXPECT_TRUE(startStop.FAktywny);
    EXPECT_FALSE(akcje.FAktywny);
    EXPECT_EQ(startStop.FSzerKol_Zasob, 18);
    EXPECT_EQ(akcje.FSzerKol_Zasob, 0);
    EXPECT_EQ(startStop.FSzerKol_Czynnosc, 0);
    EXPECT_EQ(akcje.FSzerKol_Czynnosc, 18);
    EXPECT_TRUE(akcje.fPrzyczynaPrzestojuWymagana);
    const TKonfPanelWebMeldowanie meldowanie;
    EXPECT_TRUE(meldowanie.FDokumentacjaAktywny);
    EXPECT_EQ(meldowanie.FSzerKol_Material_IloscJMzast, 11);
    EXPECT_EQ(meldowanie.FWysokoscWierszaWTabelach, 50);
    EXPECT_EQ(meldowanie.fPodstPolaWybrane, "INDEKSMELD;ZLECENIE;OPERACJA;KODOPERACJI;ILOSC");
    const TKonfPanelWebKanban kanban;
    EXPECT_EQ(kanban.FWielkoscCzciaKafkiWTabelach, 15);
    EXPECT_EQ(kanban.FSzerKol_Kolumny_Ilosc, 13);
    // Creating the settings objects above does not set the global pointer.
    EXPECT_EQ(KonfPaneluWeb, nullptr);
}

} // namespace
