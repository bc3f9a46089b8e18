#pragma once

#include "print/devices/printer/AllPrinterTypes.h"
#include "print/engine/PrintTypes.h"

#include <QString>

// How the rows of text tables are separated.
enum TSposobPodkreslenia : uint8_t { spBezPodkreslenia, spPodkreslenie, spPustaLinia };

// The print settings of a line-report printer, with the defaults of a printer without stored settings.
struct TUstaw {
    QString FontName = QStringLiteral("Times New Roman");
    uint8_t FontSize = 12;
    bool PapCiagly = true;
    bool OrientPion = true;
    // 255 until a density is loaded.
    uint8_t Zag = 255;
    uint8_t RodzTabTekst = 0;
    uint8_t RodzTabGraf = 0;
    bool TableSizeStandart = false;
    TPrintLength TableSize = TPrintLength::FromRaw(25400);
    bool lpi8 = true;
    int32_t MarLew = 0, MarGor = 0, MarPraw = 0, MarDol = 0;
    // The standard footer: 0 at the bottom of the page, 1 at its top.
    uint8_t StoStr = 0;
    // The text page kind, -1 until loaded; 5 is continuous paper.
    int32_t NrUstawienStrTxt = -1;
    TRodzajDrukowania RodzajPlikuEmail = rdGIF;
    int32_t SkalaPodgladu = 100;
    uint8_t TypLit = 0;
    QString ZnakArkusz = QStringLiteral(",");
    int32_t RozszerzenieArkusza = 0;
    QString KatalogPlikow = QStringLiteral("C:\\Temp\\Wydruki");
    bool UsunZalacznikiZDysku = false;
    bool FormDefNrDok = false;
    bool OsadzanieCzcionek = false;
    TSposobPodkreslenia SposobPodkreslenia = spBezPodkreslenia;
    int32_t IloscLiniiWydruku = 1;
    bool NieUstawsizeTabelki = false;
    bool NieUstawZag = false;
    bool NieZmieniajOrient = false;
    bool DrukowacPoleceniemSystemowym = false;
    QString PolecenieSystemowe;
    int32_t SzerokoscTekst1 = 0, SzerokoscTekst2 = 0, SzerokoscTekst3 = 0;
    int32_t SzerokoscTekstCiagly = 0;
    int32_t WysokoscTekst1 = 0, WysokoscTekst2 = 0, WysokoscTekst3 = 0;
    bool PodpiszDokPDF = false;
    QString PodpisAutor;
    QString PodpisPowod;
    int32_t PodpisRodzaj = 0;
    bool PodpisCertZPlik = false;
    QString PodpisCertZPlikPath;
    QString PodpisCertZPlikHaslo;
    bool PodpisCertZKlucz = false;
    QString PodpisCertZKluczPath;
    QString KatalogTempPodpisEletr;
};
