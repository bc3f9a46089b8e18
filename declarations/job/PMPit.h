#pragma once

#include "declarations/edeklaracje/EDeklarSender.h"
#include "print/devices/preview/PodgladFormularza.h"
#include "print/engine/PrintManager.h"
#include "platform/rtl/DateTime.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QTextStream;
class TPitArea;
class TPitDanePodstawowe;
class TPitFieldCurr;
class TPitFieldDate;
class TPitLicz;
class TPitLine;
class TPitList;

// The taxpayer identification sent with an electronic declaration.
struct TDaneDoEDeklar {
    QString US_KODEPOLTAX;
    QString NazwaFirmy;
    QString PIT_NIPPlat;
    QString PIT_Regon;
    QString PIT_Imie;
    QString PIT_Nazwisko;
    TDateTime PIT_DataUrodz;
    QString PIT_Pesel;
};

// The answer of a month change: reload the form, do nothing, close the preview. The preview reads 2 as close.
enum TTrueFalseClose : uint8_t { tfcTrue, tfcFalse, tfcClose };

// The print job of one declaration form: owns the form's values, calculator and taxpayer data, prepares the
// form, prints it in four page orders with per-page shifts and orientations, and offers the preview the
// form's actions. Every form-specific step is a virtual whose base does nothing or answers "not supported".
class TPMPit : public TPrintManager, public IPodgladFormularza {
    Q_OBJECT
public:
    static constexpr int32_t WzoryPrintId = 4090;

    TPMPit(QObject* aOwner, int32_t aPrintId, const QString& aTitle, const QString& aFileName);
    ~TPMPit() override;

    // Overrides of the print job.
    void PrintPagesToPrinter(int32_t aFromPage, int32_t aToPage) override;
    bool CanPrint(TPrAction aPrintAction) override;
    void DoPrintAction(TPrAction aPrintAction) override;
    void DefinePrint() override;
    void DefineObjects() override;
    void SetFooter() override;
    void AfterPrintAction(TPrAction aPrintAction) override;
    void AfterDefine() override;
    void AfterSetCanvas() override;
    void AfterDefineFromParent(TPrintManager* aParent) override;
    void FillListaWydrukow(QMenu* aPopupMenu) override;

    // Steps of the form.
    virtual void PrzygotujFormularz();
    virtual void UstawDanePodstawowe();
    virtual void WyliczWzory();
    virtual void PoWyliczeniuWzorow();
    virtual void PrzedPrzygotowaniem();
    virtual void UstawOpisyWzorow();
    virtual void PoZapisaniu();
    virtual void UstawEdytowalny();
    virtual bool MoznaZatwierdzic();
    virtual bool MoznaOtworzyc();
    virtual TTrueFalseClose ZmienMiesiacNastepny();
    virtual TTrueFalseClose ZmienMiesiacPoprzedni();
    virtual QString PodajDopisekWzorow();
    virtual QString PodajTekstDodatkowy(int32_t aNumer);
    virtual void AkcjaDodatkowa();
    virtual void WpiszDoXML(QTextStream& aXmlFile);
    virtual void WpiszDoXMLUBD(QTextStream& aXmlFile);
    virtual QString PodajSufiksNazwyPliku();
    virtual int32_t PodajWersje();
    virtual int32_t PodajIdMiesObr();
    virtual int32_t PodajIdFormWyst();
    virtual void UzupelnijDaneDoEDeklar(TDaneDoEDeklar& aDane);
    void WystawPrzelew() override;
    void WyslijDoEDeklar() override;
    virtual void WyslijDoEDeklarUBD();
    void GenerujXML() override;
    void Konwertuj() override;
    void Zaokraglaj() override;
    void ZamienPeselNip() override;
    void ZamienPeselNipMalzonka() override;
    void ZapiszDoKvirta() override;
    virtual void UzupelnijPracZBazy();
    virtual bool WpiszPracDoUBD(QString& axml);

    // What the preview offers.
    bool IfReadOnlyCustomActionEnabled() const override;
    bool JestMenu() const override;
    bool JestObslugaWrite() const override;
    bool JestObslugaZatwierdzania() const override;
    bool JestObslugaOtwierania() const override;
    bool JestObslugaZmianyMies() const override;
    bool AllowClickPoprzedniMies() const override;
    bool AllowClickNastepnyMies() const override;
    bool JestPrzelew() const override;
    bool JestObslugaEDeklar() const override;
    bool JestObslugaGenXML() const override;
    virtual bool JestObslugaUBD() const;
    bool JestKonwertowanie() const override;
    QString ZmienCaptionKonwertowanie() const override;
    bool JestObslugaZaokraglania() const override;
    bool JestObslPeselNip() const override;
    QString ZmienCaptionCzyNip() const override;
    bool JestObslPeselNipMalzonka() const override;
    QString ZmienCaptionCzyNipMalzonka() const override;
    bool JestObslugaKvirta() const override;

    // The preview's actions and state.
    void ZatwierdzFormularz() override;
    void OtworzFormularz() override;
    int NastepnyMiesiac() override;
    int PoprzedniMiesiac() override;
    void WydrukujWzory() override;
    bool WydrukujWzoryAvaible() const override;
    bool Zatwierdzony() const override { return fZatwierdzony; }
    bool JuzTylkoWydruk() const override { return TPrintManager::JuzTylkoWydruk(); }
    void SetZapisanoPit(bool aValue) override { TPrintManager::SetZapisanoPit(aValue); }
    QList<int> GetPageOrientations() const override;
    int PageViewShiftX(int aPageNo) const override;
    int CzyZL() const override { return CzyZl; }
    void SetCzyZL(int aValue) override { CzyZl = aValue; }
    int CzyZaokraglac() const override { return fCzyZaokraglac; }
    void SetCzyZaokraglac(int aValue) override { fCzyZaokraglac = aValue; }
    bool CzyNip() const override { return fCzyNip != 0; }
    void SetCzyNip(bool aValue) override { fCzyNip = aValue ? 1 : 0; }
    bool CzyNipMalzonka() const override { return fCzyNipMalzonka != 0; }
    void SetCzyNipMalzonka(bool aValue) override { fCzyNipMalzonka = aValue ? 1 : 0; }

    // Used by the concrete forms while they build the form; numbers without a value are ignored.
    void SetPitValueCheck(int32_t aNr, const QString& aValue);
    void SetPitValueCheckLst(int32_t aNr, const QString& aValue);
    void SetPitValueCurr(int32_t aNr, const QString& aValue);
    void SetPitValueInt(int32_t aNr, const QString& aValue);
    void SetPitValueDate(int32_t aNr, TDateTime aValue);
    void SetPitValueStr(int32_t aNr, const QString& aValue);
    TPitArea* LastArea() const;
    TPitLine* LastLine() const;
    TPitFieldCurr* LastFieldCurr() const;
    TPitFieldDate* LastFieldDate() const;
    // Hands the settings to both canvases again after the orientation changed.
    void ZmienOrientacieDrukarki();

    const QString& PitName() const { return fPitName; }
    void SetPitName(const QString& aValue);

    int32_t PitVer = 0;
    QString PitVerNaspis;
    QString PitVerNaspisGlowny;
    QString KatalogXML;
    int ModalResultPitClose = 0;
    bool ZmienianoOrientacje = false;
    int32_t LpDF = 0;
    int32_t LpDFMinus = 0;
    int32_t PagesCount = 1;
    // The orientation of page i + 1 at index i.
    QList<TPrinterOrientation> PageOrientations;
    // How far the preview moves page i + 1 to the right, in pixels, at index i.
    QList<int> PageViewShiftXList;
    TDaneDoEDeklar DaneDoEDeklar;
    QString UzasadnienieORD;
    int32_t PowodVAT_ZZ = 0;
    int32_t KwotaVAT_ZZ = 0;
    QString UzasadnienieVAT_ZZ;
    int32_t KwotaVAT_ZT = 0;
    int32_t Kwota25VAT_ZT = 0;
    int32_t Kwota60VAT_ZT = 0;
    QString UzasadnienieVAT_ZT;
    // Owned by the job when set.
    std::unique_ptr<TPitLicz> PitLicz;
    std::unique_ptr<TPitDanePodstawowe> PitDanePodstawowe;
    TEDeklarSenderClass EDeklarSenderClass;
    bool jestORDZU = false;
    QAction* miOrdzu = nullptr;
    int32_t CzyZl = 0;
    std::unique_ptr<TPitList> PitList;

protected:
    void SetZatwierdzony(bool aValue) { fZatwierdzony = aValue; }
    uint8_t fCzyNip = 0;
    uint8_t fCzyNipMalzonka = 0;
    int32_t fCzyZaokraglac = 0;

private:
    enum class TWysylka : uint8_t { EDeklar, UBD, XML };

    void UstawTylkoDoOdczytu(bool aReadOnly);
    void Wyslij(TWysylka aRodzaj);
    // Runs the printing of pages as one document or, with per-page orientations, leaves each page its own.
    void WDokumencie(const std::function<void()>& aStrony);
    // One page; with per-page orientations in its own document, in the page's orientation.
    void DrukujStrone(int32_t aPageNo, int32_t aColumnNo);
    void UstawOrientacjeStrony(int32_t aPageNo);

    QString fPitName;
    bool fZatwierdzony = false;
};
