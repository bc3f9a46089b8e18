#pragma once

#include "print/devices/drukarz/OpisDruk.h"
#include "print/devices/drukarz/Ustaw.h"
#include "print/devices/pdf/PodpisPDF.h"
#include "print/devices/printer/AllPrinters.h"

#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QObject;
class QPainter;
class TAllPrinter;
class TCanvasyWydruku;
class TPrintObject;
class TPrintObjectList;
class TPodpisPDF;
class TWydrPropSaver;
class TStanPropSaver;
class TPropSaverWspolne;
class TPodpiszPDFUstawieniaPropSaver;

using TDrukEvent = std::function<void(const QString& zdarzenie, QString& Tekst, TParamDruk& typ)>;
using TDrukInfo = std::function<void(const QString& Informacja)>;
using TProcDrukarza = std::function<void()>;
class TDrukarz;
// The print procedure a print dialog calls to fill a printer for printing or preview.
using TEventProcDruk = std::function<void(TDrukarz& Drukarz, bool Podglad)>;
// Makes the print settings saver of a caller's class for a printer.
using TKlasaPropSavera = std::function<std::unique_ptr<TWydrPropSaver>(TDrukarz& drukarz)>;

// The box of a visible PDF signature as the print settings keep it, in millimetres: from the left, from the
// top, width and height.
struct TRamkaPodpisuPDF {
    int X = 0;
    int Y = 0;
    int S = 0;
    int W = 0;
};

// The print settings dialog of a printer, modal; aBezUstawien leaves only the basic tab. Filled by the
// devices' windows.
using TOknoUstawienDrukarzaHook = std::function<void(TDrukarz& aDrukarz, bool aBezUstawien)>;
extern TOknoUstawienDrukarzaHook OknoUstawienDrukarzaHook;
// The PDF signing settings window, modal: OK writes its data into aUstaw's signing settings; the signature
// box it shows starts from aRamka and goes back into it however the window closes. True when it closed with
// OK. Filled by the devices' windows.
using TOknoPodpisuPDFHook = std::function<bool(TUstaw& aUstaw, TRamkaPodpisuPDF& aRamka)>;
extern TOknoPodpisuPDFHook OknoPodpisuPDFHook;

// The line-report printer: eleven description lists, their events, and the preparation, pagination and
// output of the report on the multi-output device. Main thread only.
class TDrukarz {
public:
    static constexpr int MaxBitmap = 100;

    // Works on the given device; without one on the process's device. The settings number names the
    // printout's settings.
    explicit TDrukarz(TAllPrinter* urzadzenie = nullptr, int aNrUstawien = 0);
    // How a printer is made: with the settings of a user-defined print, or with its print settings held
    // by a saver of the caller's class, shown in the caller's window.
    struct TTworzenie {
        bool Definiowany = false;
        TKlasaPropSavera PropSaverClass;
        QObject* AOwner = nullptr;
    };
    TDrukarz(TAllPrinter* urzadzenie, int aNrUstawien, const TTworzenie& tworzenie);
    static std::unique_ptr<TDrukarz> mCreateDefiniowany(int aNrUstawien, TAllPrinter* urzadzenie = nullptr);
    // Such a printer never saves its settings at destruction: the caller saves them.
    static std::unique_ptr<TDrukarz> mCreatePropSaver(QObject* AOwner, int aNrUstawien, const TKlasaPropSavera& PropSaverClass,
                                                      TAllPrinter* urzadzenie = nullptr);
    virtual ~TDrukarz();
    TDrukarz(const TDrukarz&) = delete;
    TDrukarz& operator=(const TDrukarz&) = delete;

    TAllPrinter& Urzadzenie() const { return *FUrzadzenie; }

    TopisDruk NadStr{this}, NagDok{this}, NagStr{this}, NagDok2{this}, NagStr2{this}, Poz{this}, StoStr2{this},
        StoDok2{this}, StoStr{this}, StoDok{this}, PodStr{this};
    // The eleven lists in the order of the page.
    std::array<TopisDruk*, 11> Listy();

    TDrukEvent FonZdarzenieNorm;
    TDrukEvent FonZdarzeniePoz;
    TDrukInfo FonZdarzenieInfo;
    TProcDrukarza fBeforePage;
    TProcDrukarza fAfterPage;
    TProcDrukarza FPoPodzialeNaStrony;

    QString StandartStr = QStringLiteral("Str.");
    QString StandartKol = QStringLiteral("Kol.");
    QString FSygnatura;
    TUstaw Ustaw;
    int NrUstawien = 0;
    // The output kinds the settings dialog offers.
    bool FMoznaDbf = false, FMoznaTekstowo = true, FMoznaGraficznie = true, FMoznaArkusz = false, FMoznaRtf = true;
    bool EnablePrintOnFormaPodglad = true;
    // Lines per page of the run.
    int FiloscLiniiNaStronie = 0;
    bool TrwaWydruk() const { return FTrwaWydruk; }
    // Landscape on the drawn kinds.
    bool JestPoziomo() const;
    // The device's watermark.
    void DrukNapisJakoZnakWodny(bool ADrukowac, const QString& ANapis, int AOdcienSzarosci);
    // Applies the settings for callers that draw on the device themselves.
    void UstawCzcionkiWydrukReczny();
    bool WasPrintedOnPodglad() const;
    void SetWasPrintedOnPodglad(bool value);
    // Hook after a run.
    virtual void PoWydruku() {}
    bool FNieCzyscDefinicji = false;
    // Producers of the data-file kinds.
    std::function<void(TDrukarz&)> OnDbfNag, OnDbfPoz, OnArkusz;

    int FiloscStron = 0;
    int FiloscKolumn = 1;
    int NrStr = 0;
    int NrKol = 0;
    TPrintLength StronaX, stronaXPr, StronaY, StronaXLit, StronaYLit;
    QString Flinia, LiniaTekstowa, LiniaTekstowaPrawo;
    uint8_t FRodzajTabelki = 0;
    bool InfOHash = false;

    QString Tytul() const;
    void SetTytul(const QString& value) { fTytul = value; }

    // Bitmaps of bitmap items: the number of the registered bitmap, from 1.
    int RejestrujBMP(const QImage& BMP, TPrintLength Szer, TPrintLength Wys);
    const QList<QImage>& ListaBitmap() const { return FListaBitmap; }
    TPrintLength SzerokoscBmp(int nr) const { return FRozmiaryBmp.at(nr - 1).first; }
    TPrintLength WysokoscBmp(int nr) const { return FRozmiaryBmp.at(nr - 1).second; }

    // Print objects placed as lines, created on first use; the number of an added object, from 1.
    TPrintObjectList* ListObject() const { return FListObject.get(); }
    int DodajObiektWydruku(TPrintObject* aObiekt);
    // The object of that number; a number without an object is an error.
    TPrintObject* ObiektWydruku(int nr) const;
    // The canvases of the run under way, nil between runs and for the data-file kinds.
    TCanvasyWydruku* Canvasy() const { return FCanvasy.get(); }
    // The PDF warm-up run was done; it runs once per printer.
    bool FBylWydruk = false;

    // Resolves the events of a line in place.
    void ObsluzZdarzenia(QString& linia);
    // How many handlers were called so far; a loop pass that calls none ends the loop.
    int IloscWywolan() const { return FIloscWywolan; }
    // Closes open lines and expands every list.
    void DokonczOpisy();
    // "Str. 2 z 5", with " - Kol. 1 z 2" when the report has more page columns.
    QString EtykietaStrony() const;
    // Clears the lists and the per-run bindings.
    virtual void WyczyscDefinicje();

    // Measures and pages the prepared lists.
    void PodzielNaStrony();
    void DopasujStopkeDokumentu();
    bool TrybCiagly() const;
    // Prints page s, page column k on the device; with a canvas on that canvas (the preview's page).
    void DrukujStrone(int s, int k, QPainter* aCanvas = nullptr);
    // A preview run: the report paged and shown in the preview window; the zoom the user leaves is kept.
    void Podglad();
    // Printing from the open preview: one page or all on the device of the screen kind, or all pages
    // again as a file handed to the mail step: a text file from the text preview, else a file of the
    // e-mail kind when that is a drawn file kind (GIF, PDF, RTF), otherwise PDF. Nothing of a failed
    // printout is mailed.
    void DrukujStroneZPodgladu(int s, int k, QPainter* aCanvas);
    void DrukujWszystkoZPodgladu();
    void EmailWszystkoZPodgladu();
    void WyslijLinieTekstowa();
    // Settings: the defaults, then the stored settings of the settings number (print, workstation, common
    // and PDF files in the settings folder), normalised. Without a settings folder the defaults stay.
    virtual void OdczytajUstawienia();
    // Reads the settings again (for the print dialogs).
    void ZEW_OdczytajUstawienia() { OdczytajUstawienia(); }
    // Saves the four settings files; nothing for settings number 0 or without a settings folder.
    virtual void ZapiszUstawienia();
    bool BrakZapisuUstawienOnDestroy = false;
    bool WydrukDefiniowany = false;
    TWydrPropSaver* PropSaver() const { return FPropSaver.get(); }
    // The workstation's settings; nil without a settings folder.
    TStanPropSaver* PropSaverStan() const { return FPropSaverStan.get(); }
    // The print settings saver was supplied by the caller.
    bool WlasnyPropSaver() const { return fWlasnyPropSaver; }
    // The workstation the settings are kept for, and whether print settings are per workstation.
    virtual int32_t IdStanowiska() const;
    virtual bool UstawieniaStanowiskowe() const;
    // Prepares a run: title, scale, page columns, the overflow notice.
    virtual void PrzygotujWydruk();
    // Applies the settings to the device.
    void UstawDrukarke();
    // The folder of produced files on this system: "C:\Temp\Wydruki" is the temporary folder's
    // "Wydruki"; other drive letters are refused; a folder kept with "\" ("wydruki\pdf") gets "/".
    static QString KatalogWynikowy(const QString& katalog);
    // A print run on the device's current kind; z_pytaniem asks for every sheet.
    void Drukuj(bool z_pytaniem = false);
    // An e-mail run: the report as a file of the e-mail kind, handed to the mail step when it was made.
    void Email(const QString& aAdres, const QString& aNazwa, bool aShowWindow);
    // The print settings dialog, modal; bez_ustawien leaves only the basic tab, with the output kind and the
    // footer position locked.
    virtual void Ustawienia(bool bez_ustawien);
    // The PDF signing settings window on the signing settings; the signature box is read back into the
    // print settings however the window closes. True when it closed with OK.
    bool UstawieniaPodpisPDF();
    // Signs an existing PDF file in place with the stored signing settings; the device's kind is kept.
    void PodpiszDokPDFZew(const QString& aFileName);
    // Whether a PDF print may start: signing is off, the kind is not PDF, or the certificate is there and valid.
    bool SprawdzCertyfikatPodpis();
    // Ends a run: the device's job, then the lists and definitions unless they are to stay; every step runs, also
    // after one failed.
    virtual void ZakonczWydruk();
    // Drops the description and the per-run definitions unless they are to stay: the end of a run, and of a
    // description whose run never started.
    void PorzucOpis();
    // Sends a printer-ready file's bytes to a CUPS queue (raw) or a printer port of that name.
    void WyslijPlikNaPort(const QString& plik, const QString& cel);

    TMailEvent onEmail;
    TStringEvent onNazwaPliku;
    // Produced file names are already unique; passed to the device with the settings.
    bool NazwaPlikuJestUnikalna = false;

    // The standard lines: the footer with maker, version, time, signature and page; the company's page
    // header; the closing line.
    void DodajStopkeStream(bool PrintDateTime, bool zNrStrony);
    void NaglowekWydrukuKH();
    void KoniecWydruku();
    void KoniecWydruku(bool Gwiazdki, bool Wykonawca);

private:
    void WczytajZapisane();
    // The run's canvases by the device's kind, handed to the print objects.
    void UtworzCanvasy(bool email);
    void UstawCanvasy(std::unique_ptr<TCanvasyWydruku> canvasy);
    // A first run on the screen kind before the first PDF run of this printer.
    void RozgrzejPdf();
    // The output of a run on the device's kind: data-file producers, the sheet producer, or the pages.
    void DrukujRodzaj();
    // Every page of every page column on the device, as far as the user lets it.
    void DrukujStrony();
    // A printout from the open preview in the given kind on that kind's canvases; the screen kind and
    // the preview's canvases come back in every case.
    void ZPodgladu(const std::function<void()>& druk, TRodzajDrukowania cel, bool email);
    // The installed rights checker lets the user mail printouts; a file kept without sending needs no right.
    bool WolnoWyslac() const;
    // The signature box of the print settings saver, in millimetres, on the device.
    void UstawRamkePodpisu();
    TPdfCertificateRef Certyfikat() const;

    TAllPrinter* FUrzadzenie;
    bool FTrwaWydruk = false;
    bool fWlasnyPropSaver = false;
    std::unique_ptr<TWydrPropSaver> FPropSaver;
    std::unique_ptr<TStanPropSaver> FPropSaverStan;
    std::unique_ptr<TPropSaverWspolne> FPropSaverWspolne;
    std::unique_ptr<TPodpiszPDFUstawieniaPropSaver> FPodpiszPDFUstawieniaPropSaver;
    TPodpisPDF fPodpisPDF;
    QString fTytul;
    std::unique_ptr<TPrintObjectList> FListObject;
    std::unique_ptr<TCanvasyWydruku> FCanvasy;
    QList<QImage> FListaBitmap;
    QList<std::pair<TPrintLength, TPrintLength>> FRozmiaryBmp;
    int FIloscWywolan = 0;
};

// Decides whether the user may mail printouts; a program installs its own in DrukJestPrawo.
class TDrukJestPrawo {
public:
    virtual ~TDrukJestPrawo() = default;
    virtual bool JestPrawoEmail() = 0;
};
extern TDrukJestPrawo* DrukJestPrawo;

// The maker's name of printouts.
QString NazwaProducenta();
