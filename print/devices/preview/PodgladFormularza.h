#pragma once

#include <QList>
#include <QString>

// What the preview window asks of a tax-form print job: its capabilities, its state and its own actions.
// The tax-form jobs implement it beside the print job class.
class IPodgladFormularza {
public:
    virtual ~IPodgladFormularza() = default;

    virtual bool JuzTylkoWydruk() const = 0;
    virtual bool Zatwierdzony() const = 0;
    virtual bool JestObslugaWrite() const = 0;
    virtual bool JestObslugaZatwierdzania() const = 0;
    virtual bool JestObslugaOtwierania() const = 0;
    virtual bool JestObslugaZmianyMies() const = 0;
    virtual bool AllowClickPoprzedniMies() const = 0;
    virtual bool AllowClickNastepnyMies() const = 0;
    virtual bool JestObslugaEDeklar() const = 0;
    virtual bool JestObslugaGenXML() const = 0;
    virtual bool WydrukujWzoryAvaible() const = 0;
    virtual bool JestPrzelew() const = 0;
    virtual bool JestMenu() const = 0;
    virtual bool JestObslugaKvirta() const = 0;
    virtual bool IfReadOnlyCustomActionEnabled() const = 0;
    // The option check boxes: capability, caption (empty keeps the window's own) and the job's flag.
    virtual bool JestKonwertowanie() const = 0;
    virtual QString ZmienCaptionKonwertowanie() const = 0;
    virtual int CzyZL() const = 0;
    virtual void SetCzyZL(int aValue) = 0;
    virtual bool JestObslugaZaokraglania() const = 0;
    virtual int CzyZaokraglac() const = 0;
    virtual void SetCzyZaokraglac(int aValue) = 0;
    virtual bool JestObslPeselNip() const = 0;
    virtual QString ZmienCaptionCzyNip() const = 0;
    virtual bool CzyNip() const = 0;
    virtual void SetCzyNip(bool aValue) = 0;
    virtual bool JestObslPeselNipMalzonka() const = 0;
    virtual QString ZmienCaptionCzyNipMalzonka() const = 0;
    virtual bool CzyNipMalzonka() const = 0;
    virtual void SetCzyNipMalzonka(bool aValue) = 0;
    // The orientation of each page (0 portrait), one entry per page; may be shorter than the printout.
    virtual QList<int> GetPageOrientations() const = 0;
    // How far the preview moves a page to the right, in pixels; 0 when none is stored.
    virtual int PageViewShiftX(int aPageNo) const = 0;

    virtual void ZatwierdzFormularz() = 0;
    virtual void OtworzFormularz() = 0;
    // 2 asks the preview to close with the OK result.
    virtual int PoprzedniMiesiac() = 0;
    virtual int NastepnyMiesiac() = 0;
    virtual void WystawPrzelew() = 0;
    virtual void WydrukujWzory() = 0;
    virtual void WyslijDoEDeklar() = 0;
    virtual void GenerujXML() = 0;
    virtual void ZamienPeselNip() = 0;
    virtual void ZamienPeselNipMalzonka() = 0;
    virtual void Konwertuj() = 0;
    virtual void Zaokraglaj() = 0;
    virtual void ZapiszDoKvirta() = 0;
    virtual void SetZapisanoPit(bool aValue) = 0;
};
