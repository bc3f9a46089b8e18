#pragma once

#include "platform/rtl/Exception.h"
#include "print/devices/printer/AllPrinterTypes.h"
#include "print/devices/printer/PodgladDrukarki.h"
#include "print/engine/MailWydrukow.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;
class TDbfWriter;
class TEkranForm;
class TExportToPdf;
class TRtfWriter;

// The printer errors, with the platform's printer texts.
class EPrinter : public Exception {
    using Exception::Exception;
};

namespace PrinterTexts {
extern const QString SInvalidPrinter;
extern const QString SNotPrinting;
extern const QString SPrinting;
extern const QString SInvalidPrinterOp;
extern const QString SPrinterIndexError;
extern const QString SNoDefaultPrinter;
} // namespace PrinterTexts

using TStringEvent = std::function<void(QString& nazwa)>;
using TMailEvent = std::function<void(QString& adres, QString& nazwa, QString& temat)>;
using TOnSprPrawDrukEvent = std::function<void(QObject* sender, bool& wolno)>;

// The single output device of the line reports and the older printing code: printers through CUPS
// (drawn, or raw text bytes), text printers on a port, text, DBF, sheet, GIF, PDF and RTF files and the
// preview window. Lengths are millimetres with four decimals. Main thread only.
class TAllPrinter {
public:
    TAllPrinter();
    ~TAllPrinter();
    TAllPrinter(const TAllPrinter&) = delete;
    TAllPrinter& operator=(const TAllPrinter&) = delete;

    // Public fields, set by the callers.
    bool DrukLpi8 = false;
    TPorty Port = TPorty::portUnknown;
    TPolskieZnaki PolskieZnaki = TPolskieZnaki::Latin;
    bool BierzZmienneWkontekscieKartki = false;
    QString KatalogPlikow;
    bool OsadzanieCzcionek = false;
    QString ZnakArkusza;
    int RozszerzenieArkusza = 0;
    Tpapier Papier;
    TCzcionka PodstawowaCzcionka;
    TCzcionka Czcionka;
    TParamPoz AktKody;
    TKodyDruk KodySterIni;
    TKodyDruk KodySter;
    void* PDrukarz = nullptr;
    bool FontStandart = true;
    bool KolorStandart = true;
    bool RozmiarStandart = true;
    bool ZagStandart = false;
    bool ZnakTabStaly = false;
    TPrintLength PodstawaZnakuStalegoTabelki;
    bool PapierAutomatyczny = false;
    bool FazaWstepna = true;
    // The preview window while one is open, for the code that shows or closes it.
    TEkranForm* FormaPodglad = nullptr;
    bool PrzerwacDruk = false;
    bool OminacStrone = false;
    int IloscStron = 0;
    int IloscKolumn = 0;
    int AktStr = 0;
    int AktKol = 0;
    TPrintLength WysTekst;
    TPrintLength SzerTekst;
    bool stronyWymienione = false;
    QString Wymienione;
    QString KolWymienione;
    TPrintLength OffsetX;
    TPrintLength OffsetY;
    TPrintLength Skala;
    bool FUstawionoFont = false;
    int ZapSkala = 0;
    bool DrukNapisJakoZnakWodny = false;
    QString NapisJakoZnakWodny;
    int OdcienSzarosciZnakuWodnego = 0;
    bool fDrukowaniePodKatem = false;
    bool fCanvasDoObliczen = true;
    bool PodpiszDokPDF = false;
    QString PodpisPDFAutor;
    QString PodpisPDFPowod;
    int PodpisPDFRodzaj = 0;
    bool PodpisPDFZPliku = false;
    QString PodpisPDFZPlikuPath;
    QString PodpisPDFZPlikuHaslo;
    bool PodpisPDFZKluczaUsb = false;
    QString PodpisPDFZKluczaUsbPath;
    QString KatalogTemp;

    // The output kind the user chose; a different kind during a job raises unless the check is switched off.
    TRodzajDrukowania RodzajDrukowania() const;
    void SetRodzajDrukowania(TRodzajDrukowania value);
    bool PominSprawdzanieIsPrinting = false;
    // The output the printer works on (WyjsciaDrukarki.h): that of the innermost pass under way, else the
    // chosen kind's. What the callers ask instead of testing the kind.
    class TWyjscie;
    TWyjscie& Wyjscie() const { return FPrzebiegi.empty() ? *FWyjscie : *FPrzebiegi.back(); }
    // A pass of a job on an output of its own kind beside the chosen one (the preview of a file kind, the
    // printout from the preview, the e-mail file): the pass owns its output and the printer works on it
    // while the pass lives; on the kind the printer already works on the pass takes that output. The chosen
    // kind is left as it is. Passes nest, the inner one ending first.
    class TPrzebieg {
    public:
        TPrzebieg(TAllPrinter& aDrukarka, TRodzajDrukowania aRodzaj);
        ~TPrzebieg();
        TPrzebieg(const TPrzebieg&) = delete;
        TPrzebieg& operator=(const TPrzebieg&) = delete;

    private:
        TAllPrinter& FDrukarka;
        std::unique_ptr<TWyjscie> FWyjscie;
    };

    // Printer choice.
    const QStringList& Printers();
    const QList<TPrinterDevice>& PrinterDevices();
    // The current printer; without one the default printer, or the message that there is none and the abort.
    int PrinterIndex();
    // The current printer, the default one when none was chosen; -1 without either, and nothing is shown.
    int WybranaDrukarka();
    void SetPrinterIndex(int value);
    void GetPrinter(QString& ADevice, QString& ADriver, QString& APort);
    void SetPrinter(const QString& ADevice, const QString& ADriver, const QString& APort);
    TPrinterOrientation Orientation();
    void SetOrientation(TPrinterOrientation value);
    int PaperSize();
    void SetPaperSize(int value);
    int Copies();
    void SetCopies(int value);
    TPrinterCapabilities Capabilities() const { return FCapabilities; }
    TPrinterState State() const { return FState; }
    int PageWidth();
    int PageHeight();
    QStringList Fonts();
    int GetSzerokoscMMZDrivera();
    int GetDPIDrukarki();
    void StandardFont();

    bool Printing() const { return FPrinting; }
    void SetPrinting(bool value) { FPrinting = value; }
    QString Title;
    bool Aborted() const { return FAborted; }
    int PageNumber() const { return FPageNumber; }
    int NrLinii() const { return FNrLinii; }
    int StanStrony() const { return FStanStrony; }

    // The drawing canvas of the kind: the printer, the GIF page, the preview's page (the one to print on
    // when set, on the screen kinds), the preview's page at 72 dpi for PDF, the RTF document while a job
    // writes one.
    QPainter* Canvas();
    QPainter* CanvasDoDrukowania() const { return FCanvasDoDrukowania; }
    void SetCanvasDoDrukowania(QPainter* value) { FCanvasDoDrukowania = value; }
    // The page of the PDF kind's canvas, or the preview's on the screen kinds.
    QPainter* CanvasPDF();
    // The preview the screen kinds draw for, while one is open.
    TPodgladDrukarki* Podglad() const;
    // The page the PDF and RTF kinds give their canvas callers: no window is needed for files; none on
    // the other kinds.
    TStronaPodgladu* StronaPliku();
    TExportToPdf* ExportToPDF() const;
    TRtfWriter* ExportToRTF() const;
    const QImage& GifBitmap() const;

    // Text printers.
    QString AktDruk() const { return FAktDruk; }
    void SetAktDruk(const QString& value);
    void czytajKodySterujace(const QString& Drukarka);
    void ZapiszKodySterujace(const QString& Drukarka);
    QString GetSharedDir() const;
    void AddTekst(const QString& txt);
    void AddTekstBezTl(const QString& txt);
    void AddLinia(const QString& txt);
    void AddLiniaBezTl(const QString& txt);
    void Z1On();
    void Z2On();
    void Z3On();
    void Z4On();
    void Z5On();
    void WysokiOn();
    void WysokiOff();
    void WytluscOn();
    void WytluscOff();
    void RozszerzOn();
    void RozszerzOff();
    void PodkreslOn();
    void PodkreslOff();
    void PochylOn();
    void PochylOff();
    void KodyTextOn();
    void KodyTextOff();
    void WykonajZageszczenie(uint8_t Zag);
    void UstawParametryZAktKody();
    TPrintLength GetDlZnaku(uint8_t zag) const;
    int obliczIloscLiniiNaStronie() const;

    // Geometry, fonts and drawing in millimetres.
    void UstawPapier();
    void ZmienFont(const QString& nazwa, uint8_t size, int32_t Kolor);
    void ZmienFontNiestandartowy(const QString& nazwa, uint8_t size, int32_t Kolor);
    void ZmienFontPodstawowy(const QString& nazwa, uint8_t size, int32_t Kolor);
    void ObliczFont();
    void ParamTekstu(const QString& poz, TPrintLength& Szer, TPrintLength& wys, TPrintLength& wysBazy);
    TPrintLength PktNaMMSzer() const;
    TPrintLength PktNaMMWys() const;
    void ZamienMMtoPKT(TPrintLength& X, TPrintLength& Y) const;
    void TextOutMm(TPrintLength x, TPrintLength y, const QString& Text);
    void TextOutMmRight(TPrintLength x, TPrintLength y, const QString& Text);
    void TextRectMM(TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys, const QString& Tekst,
                    const QString& ZNAKI, const QString& typ);
    void WyswietlTekstOSzerokosci(TPrintLength X, TPrintLength Y, TPrintLength Szer, const QString& Text);
    void WriteKat(const QString& tekst, TPrintLength kat, TPrintLength x, TPrintLength y, const QString& NazwaFontu,
                  int rozmiarCzionki, bool pogrubiony = false);
    void LineMM(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1);
    void RectangleMM(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1);
    void EllipseMM(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1);
    void BmpMM(const QImage& Bitmap, TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys);
    TPrintLength penWidthMM() const { return FPenWidthMM; }
    void SetPenWidthMM(TPrintLength value);
    QColor& Brush() { return FBrush; }
    void PrintZnakWodny();
    // mm to device units, halves to even.
    static int Zaokraglij(TPrintLength wartosc);
    bool ZastosujCanvasDrukarkiDoObliczen = false;
    bool ToDokumDruk = false;

    // Job and page lifecycle.
    void PrzygotujDaneDrukarki();
    void BeginDoc();
    void NewPage();
    void NowaStrona(bool CheckLandScape, bool MaBycLandScape);
    void EndDoc();
    void Abort();
    void WlaczKilkaDokumentowRazem();
    void WydrukujKilkaDokumentowRazem();
    void UruchomWydrukZpodgladu();
    void ZakonczWydrukZpodgladu();
    void PokazEkran();
    void UstawStrone(int iloscStr, int IloscKol, int aAktStr, int aAktKol);
    bool WasPrintedOnPodglad = false;

    // Files and mail.
    QString GetNazwaTXT();
    QString GetNazwaArkusz();
    QString GetNazwaDBF();
    QString GetNazwaPDF();
    QString GetNazwaRTF();
    QString GetGifName(int aPageNumber);
    QString GetNrWydr() const;
    void Dbf_StworzPlik();
    void Dbf_AddKolumne(const QString& Nazwa, char Typ, int Size, int Dziesietne = 0);
    bool JestBDECreateTable();
    void DBF_DodajRekord(const QString& tekst);
    void WlaczPaczkeEmail();
    bool WyslijPaczkeEmail();
    bool WieleWydrukowEmail() const { return FGlebokoscPaczki > 0; }
    bool WyslijMailem(const QString& aAdres, const QString& aNazwa, bool aShowWindow);
    bool TerazWydrukDoEmail() const { return FTerazWydrukDoEmail; }
    void SetTerazWydrukDoEmail(bool value);
    bool NiePokazujInfoPowstalePliki() const { return FNiePokazujInfo; }
    void SetNiePokazujInfoPowstalePliki(bool value);
    QStringList& ListMailFile() { return FZapiszPlikBezWysylania ? FListaMailZapis : FListaMail; }
    QStringList& PrintListFile() { return FPrintListFile; }
    const QString& UtworzonePliki() const { return FUtworzonePliki; }
    bool DopiszDoIstniejacegoPliku = false;
    bool NazwaPlikuJestUnikalna = false;
    bool ZapiszPlikBezWysylania() const { return FZapiszPlikBezWysylania; }
    void SetZapiszPlikBezWysylania(bool value) { FZapiszPlikBezWysylania = value; }
    bool UsunZalacznikiZDysku = false;
    bool WyslacPomimoBrakuAdresu = true;
    TMailEvent onEmail;
    TStringEvent onNazwaPliku;
    TOnSprPrawDrukEvent OnSprPrawDoMail;
    // The signature box: written in millimetres, read in PDF points.
    void SetPodpisPDFSzerokosc(int mm) { FPodpisSzer = mm; }
    void SetPodpisPDFWysokosc(int mm) { FPodpisWys = mm; }
    void SetPodpisPDFMarginesGorny(int mm) { FPodpisMargGorny = mm; }
    void SetPodpisPDFMarginesBoczny(int mm) { FPodpisMargBoczny = mm; }
    int PodpisPDFSzerokosc() const;
    int PodpisPDFWysokosc() const;
    int PodpisPDFMarginesGorny() const;
    int PodpisPDFMarginesBoczny() const;

private:
    // The output kinds, one class each behind TWyjscie: the printer picks one for its kind and delegates
    // the job's steps, the geometry, the measuring device and the writing of text.
    class TWyjscieBezKanwy;
    class TWyjscieKanwy;
    class TWyjscieGraficzne;
    class TWyjscieTekstowe;
    class TWyjscieBufora;
    class TWyjscieDrukarkiTekstowej;
    class TWyjsciePort;
    class TWyjsciePlikTxt;
    class TWyjscieDbf;
    class TWyjscieArkusz;
    class TWyjscieEkran;
    class TWyjscieEkranTxt;
    class TWyjscieGif;
    class TWyjsciePliku;
    class TWyjsciePdf;
    class TWyjscieRtf;

    // What a device context reports: sizes in mm and pixels, physical page and offsets, resolution.
    struct TCaps {
        int HorzSize = 210;
        int VertSize = 297;
        int HorzRes = 4960;
        int VertRes = 7015;
        int PhysicalWidth = 4960;
        int PhysicalHeight = 7015;
        int PhysicalOffsetX = 0;
        int PhysicalOffsetY = 0;
        int LogPixelsY = 600;
    };
    // The capabilities of the chosen queue's device, read when the printer takes its queue; the plain A4
    // sheet without a queue.
    TCaps Caps();
    static TCaps CapsDrukarki(const QPrinter& drukarka);
    // A device of the chosen queue with the printer's paper, orientation and copies; none without a queue.
    std::unique_ptr<QPrinter> NowaDrukarka() const;
    // A job under way keeps its output unless the check is switched off.
    void SprawdzZmianeRodzaju() const;
    void ZapewnijDrukarke();
    void PrzejdzDoIC();
    void PrzejdzDoDC();
    void PrzejdzDoNoHandle();
    void WybierzDomyslna();
    bool WybierzDomyslnaGdyJest();
    void ResetFontu();
    void StartZadania();
    void ResetZadania();
    void KodyStartu();
    void Emituj(const QString& kod);
    void UstawStylKanwy(int styl, bool wlacz);
    // The painters the current font reaches: the kind's canvas and, on the screen kinds, the one to print on.
    QList<QPainter*> AktywneKanwy() const;
    // Windows colours are 0x00BBGGRR.
    static QColor KolorWin(int32_t kolor);
    QFont FontKanwy() const;
    QFont FontPodKatem(const QString& NazwaFontu, int rozmiarCzionki, bool pogrubiony, const QPaintDevice* urzadzenie) const;
    void UstawFontKanwy();
    QPaintDevice* UrzadzenieMiary();
    TPrintLength PrzesunX(TPrintLength x) const;
    TPrintLength PrzesunY(TPrintLength y) const;
    double NaPunktyX(TPrintLength x) const;
    double NaPunktyY(TPrintLength y) const;
    double WspolczynnikX() const;
    double WspolczynnikY() const;
    // Ends the painter of the output the printer works on.
    void ZamknijRysownik();
    QString NazwaBazowa();
    QString WolnaNazwa(const QString& nazwa, bool gif);
    QString KatalogWynikow(bool temp);
    void ZapiszPowstalyPlik(const QString& nazwa, bool gif, bool dbf);
    void KomunikatPowstalePliki();
    bool WyslijPaczke(const QString& aAdres, const QString& aNazwa, bool aShowWindow);

    // The chosen kind's output, and the outputs of the passes under way, the innermost last.
    std::unique_ptr<TWyjscie> FWyjscie;
    std::vector<TWyjscie*> FPrzebiegi;
    QStringList FNazwyDrukarek;
    QList<TPrinterDevice> FDrukarki;
    bool FListaZbudowana = false;
    int FPrinterIndex = -1;
    bool FMaDevMode = false;
    TPrinterOrientation FOrientacja = poPortrait;
    int FPaperSize = 9;
    int FKopie = 1;
    TPrinterCapabilities FCapabilities = 0;
    TPrinterState FState = TPrinterState::psNoHandle;
    std::optional<TCaps> FCapsDrukarki;
    QStringList FFonty;
    bool FPrinting = false;
    bool FAborted = false;
    int FPageNumber = 0;
    QPainter* FCanvasDoDrukowania = nullptr;
    int FNrLinii = 1;
    int FStanStrony = 0;
    int FStanStronyZapisany = 0;
    QString FAktDruk;
    QString FUtworzonePliki;
    QStringList FPrintListFile;
    QStringList FListaMail;
    QStringList FListaMailZapis;
    bool FTerazWydrukDoEmail = false;
    bool FNiePokazujInfo = false;
    bool FZapiszPlikBezWysylania = false;
    int FGlebokoscPaczki = 0;
    int FNrWydruku = 0;
    TPrintLength FPenWidthMM;
    QColor FBrush = Qt::white;
    QFont FFontKanwy;
    QColor FKolorKanwy = Qt::black;
    bool FKilkaDokumentow = false;
    bool FKilkaRozpoczete = false;
    int FPodpisSzer = 0;
    int FPodpisWys = 0;
    int FPodpisMargGorny = 0;
    int FPodpisMargBoczny = 0;
};

// The one multi-output printer of the process, made on first use.
TAllPrinter& AllPrinter();
