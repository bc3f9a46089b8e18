#pragma once

#include "print/devices/printer/AllPrinterTypes.h"
#include "print/engine/PrintTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDrukarz;
class TAllPrinter;
class TPrintObject;

// The option string of an item: at most 20 characters, longer inputs are cut.
using TParamDruk = QString;

// The record of one prepared line, shared by all page columns of that line.
struct TDanLin {
    int nrLin = 0;
    TPrintLength WysLin;
    int NrStrony = 0;
    TPrintLength WysBazy;
};

// One line of a page column with its record.
struct TLiniaKolumny {
    QString Tekst;
    std::shared_ptr<TDanLin> Lin;
};

// One list of a line-report description: lines of items in the line-report markup, built only through
// the builders, then expanded into Bufor and split into page columns.
class TopisDruk {
public:
    static constexpr int MaxKolumn = 101;
    // A loop list repeated this often has no end its handlers would give: the printout is refused.
    static constexpr int MaxPrzebiegowPetli = 1000000;

    explicit TopisDruk(TDrukarz* Fdrukarz);

    // The description lines and the open line.
    QStringList Linie;
    QString LiniaTekst;
    // The lines after event resolution and loop expansion.
    QStringList Bufor;
    // The lines of each page column; column 1 has one entry per line of Bufor.
    std::vector<QList<TLiniaKolumny>> Kolumny;
    int FiloscKol = 0;
    TPrintLength Wysokosc;
    TPrintLength DostepnaWysokosc;
    // The room of a page without the document's own header: a line or kept block that fits it waits for the
    // next page instead of being refused or split on a first page the header fills.
    TPrintLength PelnaWysokosc;
    TPrintLength WydrukowanaWysokosc;
    int IndeksLinii = 0;
    int OstatniNiedzielNaStronyOn = -1;
    int OstatniNiedzielNaStronyOff = -1;
    bool jestPetla = false;
    bool DrukowacWKazdejKolumnie = false;
    bool DodawajMW = false;
    bool Hashuj = false;
    int nrPliku = 0;
    TCzcionka FontTekstu;
    int RozmiarTabeli = 0;
    bool PozycjaTabelaryczna = false;

    TDrukarz* Drukarz() const { return Fdrukarz; }
    bool JestPusty() const { return Linie.isEmpty() && LiniaTekst.isEmpty(); }

    // The markup of single items.
    static QString GetTekst(const QString& text, const TParamDruk& Typ);
    static QString GetPoz(const QString& text, int W, const TParamDruk& Typ);
    static QString GetPozWTab(const QString& text, int W, const TParamDruk& Typ);
    static QString GetPozTab(const QString& text, const TParamDruk& Typ);
    static QString GetPOZZTab(const QString& text, const QString& ramka, const TParamDruk& Typ, int W);
    static QString GetProc(const QString& text, int W, const TParamDruk& Typ);
    static QString GetProcTab(int W, const QString& text, const TParamDruk& Typ);
    static QString GetOdstep(int n);
    static QString GetOdstepWtab(int n);
    static QString GetBMP(int n, const TParamDruk& Typ);
    static QString GetZdarzenieNorm(const QString& nazwa);
    static QString GetZdarzeniePoz(const QString& nazwa, int n, const TParamDruk& Typ);
    static QString GetZdarzeniePozWtab(const QString& nazwa, int n);
    static QString GetZdarzenieInfo(const QString& nazwa);
    static QString GetPrintObject(int n);

    // Builders of the current line.
    void AddTekst(const QString& text, const TParamDruk& Typ);
    void AddLinia(const QString& text, const TParamDruk& Typ);
    void NastepnaLinia();
    void AddTekstLamGdyZnacznik(const QString& text, QChar znacznik, const TParamDruk& Typ);
    void AddPoz(const QString& text, int W, const TParamDruk& Typ);
    void AddPozWTab(const QString& text, int W, const TParamDruk& Typ);
    void AddPozTab(const QString& text, const TParamDruk& Typ);
    void AddPOZZTab(const QString& text, const QString& ramka, const TParamDruk& Typ, int W);
    void AddProc(const QString& text, int W, const TParamDruk& Typ);
    void AddProcTab(int W, const QString& text, const TParamDruk& Typ);
    void Odstep(int n);
    void OdstepWtab(int n);
    void AddBMP(int n, const TParamDruk& Typ);
    void AddZdarzenieNorm(const QString& nazwa);
    void AddZdarzeniePoz(const QString& nazwa, int n, const TParamDruk& Typ);
    void AddZdarzeniePozWtab(const QString& nazwa, int n);
    void AddZdarzenieInfo(const QString& nazwa);
    // Closes an open line and puts the object, added to the printer's objects, on a line of its own.
    void AddPrintObject(TPrintObject* aObiekt);
    void ZmienFont(const QString& nazwa, int size, int32_t kolor);
    void Zag1();
    void Zag2();
    void Zag3();
    void Zag4();
    void Zag5();
    void WysokiOn();
    void WysokiOff();
    void WytluscOn();
    void WytluscOff();
    void PodkreslOn();
    void PodkreslOff();
    void PochylOn();
    void PochylOff();
    void NieLamacNaStrOn();
    void NieLamacNaStrOff();
    void NieLamacNaKolOn();
    void NieLamacNaKolOff();
    void DodajNrStrony(const TParamDruk& Typ);
    QString GetFontNameFromDrukarzUstaw() const;
    // Cuts the text to the whole words that fit Dl character cells of the current font.
    void WytnijTekstDoDl(QString& Tekst, int Dl) const;

    // Frame rows; elements are column widths or "P" / "K" (keep columns together on and off).
    void S_GoraTabelki(int odstep, const QStringList& elementy, const TParamDruk& Typ, const QString& znaki);
    void S_Srodek(int odstep, const QStringList& elementy, const TParamDruk& Typ, const QString& znaki);
    void S_DolTabelki(int odstep, const QStringList& elementy, const TParamDruk& Typ, const QString& znaki);
    void S_SrodekTekst(int odstep, const QStringList& elementy, const TParamDruk& Typ, const QString& znaki,
                       const QStringList& teksty);
    // A framed heading: "caption:width" columns separated by ";", caption lines by "^".
    void MakeNagl(const QString& ciagNagl, int NoLines);

    // Preparation. A loop list passes until a handler ends it or a pass calls none; more passes than
    // MaxPrzebiegowPetli raise Exception naming the printout and the list.
    void RozwinPetle();
    void ZmierzPozycje(const QString& pozycja, TPrintLength& szer, TPrintLength& wys, TPrintLength& wysBazy) const;
    void PodzielNaKolumny();
    void PoliczWysokosc();
    void Wyczysc();

    // Pagination and output of the current page column.
    bool WypelnijStrone(int strona);
    void DrukujOpis();
    void DrukujTekst(const QString& pozycja);
    void DrukujPole(QString pozycja, bool wTabeli);
    void DrukujRamke(const QString& pozycja);
    // A print object at the current position, for the current page and page column.
    void DrukujObiekt(TPrintObject* obiekt);
    void RysujZnakRamki(QChar litera, TPrintLength XL);
    // Cuts a field's text to the limit; alignment 0 left, 1 centre, 2 right cutting the start, 3 right cutting the end.
    QString PrzytnijPole(const QString& tekst, int wyrownanie, TPrintLength limit);

    // The list's name in its printer ("Poz"), for messages.
    QString Nazwa() const;

private:
    // The print object a line holds, nil for other lines.
    TPrintObject* ObiektLinii(const QString& linia) const;
    // A print object's line into the page columns it needs.
    void UmiescObiekt(const QString& linia, TPrintObject& obiekt, const std::shared_ptr<TDanLin>& rec);
    void Dopisz(const QString& markup) { LiniaTekst += markup; }
    void DodajKod(char16_t kod);
    void RamkaWiersza(int odstep, const QStringList& elementy, const TParamDruk& Typ, const QString& znaki, QChar lewa,
                      QChar srodek, QChar prawa);
    TAllPrinter& Urzadzenie() const;
    TPrintLength Szerokosc(const QString& tekst) const;
    TPrintLength Umiesc(const QString& tresc, TPrintLength W);
    void DoliniiTekstowej(const QString& tresc, const QString& pozycja, TPrintLength start);
    void RysujTekst(const QString& tresc, TPrintLength x, bool doPrawej);
    TPrintLength FWysLinii;
    TPrintLength FWysBazyLinii;

    TDrukarz* Fdrukarz;
};
