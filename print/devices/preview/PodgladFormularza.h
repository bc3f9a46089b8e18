#pragma once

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
    virtual bool JestObslPeselNip() const = 0;
    virtual QString ZmienCaptionCzyNip() const = 0;
    virtual bool CzyNip() const = 0;
    virtual void SetCzyNip(bool aValue) = 0;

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
    virtual void SetZapisanoPit(bool aValue) = 0;
};
