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

    // The defaults before the stored settings are read; the values without a default (set by callers or
    // read from the workstation's files) keep what they hold.
    void PrzywrocDomyslne()
    {
        TUstaw d;
        d.UsunZalacznikiZDysku = UsunZalacznikiZDysku;
        d.NieUstawsizeTabelki = NieUstawsizeTabelki;
        d.NieUstawZag = NieUstawZag;
        d.NieZmieniajOrient = NieZmieniajOrient;
        d.DrukowacPoleceniemSystemowym = DrukowacPoleceniemSystemowym;
        d.PolecenieSystemowe = PolecenieSystemowe;
        d.SzerokoscTekst1 = SzerokoscTekst1;
        d.SzerokoscTekst2 = SzerokoscTekst2;
        d.SzerokoscTekst3 = SzerokoscTekst3;
        d.SzerokoscTekstCiagly = SzerokoscTekstCiagly;
        d.WysokoscTekst1 = WysokoscTekst1;
        d.WysokoscTekst2 = WysokoscTekst2;
        d.WysokoscTekst3 = WysokoscTekst3;
        d.PodpiszDokPDF = PodpiszDokPDF;
        d.PodpisAutor = PodpisAutor;
        d.PodpisPowod = PodpisPowod;
        d.PodpisRodzaj = PodpisRodzaj;
        d.PodpisCertZPlik = PodpisCertZPlik;
        d.PodpisCertZPlikPath = PodpisCertZPlikPath;
        d.PodpisCertZPlikHaslo = PodpisCertZPlikHaslo;
        d.PodpisCertZKlucz = PodpisCertZKlucz;
        d.PodpisCertZKluczPath = PodpisCertZKluczPath;
        d.KatalogTempPodpisEletr = KatalogTempPodpisEletr;
        *this = d;
    }
};
