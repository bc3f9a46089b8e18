/*
 * Declares a document whose content comes from a page event. The caller sets the page count, title
 * and margins, registers the event, then starts Podglad, Drukuj or Email, which run it for their
 * pages. Inside the event the writing methods share one position and one font on the printer, so
 * each call continues from the state the previous one left.
 */
#pragma once

#include "print/engine/PrintTypes.h"

#include <QColor>
#include <QString>

#include <functional>

class QPainter;
class TAllPrinter;

// The page event of a free document: draws page NrStr with the writing operations.
using TDrukStrona = std::function<void(int NrStr)>;

// A free-form document drawn page by page on the multi-output printer: text placed in millimetres from
// the margins, wrapped and aligned in a width, boxes, rotated texts, dot leaders, a page frame and a
// signature. Texts carry style codes: "&BO"/"&BZ" bold, "&KO"/"&KZ" italic, "&PO"/"&PZ" underline.
class TDrukDokum {
public:
    explicit TDrukDokum(TAllPrinter* aDrukarka = nullptr);
    virtual ~TDrukDokum() = default;

    TPrintLength X() const { return Fx; }
    TPrintLength Y() const { return Fy; }
    // Lets the page event tell copies apart, for example to label them; it is 1 in the preview and
    // counts from 1 in DrukujStrony.
    int Kopiadrukowana() const { return FKopiadrukowana; }
    void SetonDruk(const TDrukStrona& value) { FonDruk = value; }
    TPrintLength PrzerwaMiedzyWierszami() const { return FPrzerwaMiedzyWierszami; }
    TPrintLength MargL() const { return FMargL; }
    TPrintLength MargP() const { return FMargP; }
    TPrintLength MargG() const { return FMargG; }
    TPrintLength MargD() const { return FMargD; }
    bool AllPages() const { return fAllPages; }
    // Pages are limited by PageSince and PageTo only when this is false, and only in Drukuj.
    void SetAllPages(bool value) { fAllPages = value; }
    int PageSince() const { return fPageSince; }
    void SetPageSince(int value) { fPageSince = value; }
    int PageTo() const { return fPageTo; }
    void SetPageTo(int value) { fPageTo = value; }

    virtual void WykonajDruk(int aNrStr, int aNrKol, QPainter* aCanvas);
    // Takes effect within a page: WykonajDruk sets the gap back to zero before each page event, so
    // it belongs inside the event.
    virtual void SetPrzerwaMiedzyWierszami(TPrintLength value) { FPrzerwaMiedzyWierszami = value; }
    virtual void SetMargD(TPrintLength value) { FMargD = value; }
    virtual void SetMargG(TPrintLength value) { FMargG = value; }
    virtual void SetMargL(TPrintLength value) { FMargL = value; }
    virtual void SetMargP(TPrintLength value) { FMargP = value; }
    void Podglad();
    virtual void Drukuj();
    virtual void Email();
    virtual void ZmienFont(const QString& nazwa, int size, int32_t Kolor);
    virtual void SizeFont(int size);
    // The letters in typ combine an alignment (W justified, P right, C centred, otherwise left)
    // with A for an indented first line.
    virtual void Write(const QString& Tekst, const QString& typ = QString());
    void Writeln(const QString& Tekst, const QString& typ = QString());
    // X and Y count from the margins, and Szer is the wrapping width. Afterwards Y() is the line
    // for the next text if Tekst ended with a CR, or the last line drawn if it did not.
    virtual void WriteRect(TPrintLength X, TPrintLength Y, TPrintLength Szer, const QString& Tekst, const QString& typ);
    virtual void WriteRectCut(TPrintLength X, TPrintLength Y, TPrintLength Szer, TPrintLength Wys, const QString& Tekst,
                              const QString& typ);
    virtual void RamkaKartki();
    virtual void SygnaturaDok();
    // The box methods put the writing position back when they return, so text written afterwards
    // continues where it was before the box.
    virtual void Kratka(const QString& tekst, TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys, bool kratka);
    virtual void KratkaCut(const QString& tekst, TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys, bool kratka);
    virtual void Kratka2(const QString& tekst, TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys, bool trzeci);
    virtual void Kratka2Pion(const QString& tekst, TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys,
                             bool trzeci, int asize);
    virtual void Kratka2str(const QString& tekst, const QString& tekst1, TPrintLength x, TPrintLength y, TPrintLength szer,
                            TPrintLength wys, int sizeFont, const QString& typ);
    virtual void WriteKat(const QString& tekst, int kat, TPrintLength x, TPrintLength y, const QString& NazwaFontu,
                          int rozmiarCzionki);
    virtual void TekstPion(const QString& tekst, TPrintLength x, TPrintLength y, TPrintLength szer, const QString& typ);
    virtual void GotoY(TPrintLength y) { Fy = y; }
    virtual void GotoX(TPrintLength x) { Fx = x; }
    // Moves the position without checking it against the page, so negative values reach into the
    // margins.
    virtual void GotoXY(TPrintLength x, TPrintLength y) { Fx = x; Fy = y; }
    virtual void MoveY(TPrintLength y) { Fy += y; }
    virtual void MoveX(TPrintLength x) { Fx += x; }
    virtual void MoveXY(TPrintLength x, TPrintLength y) { Fx += x; Fy += y; }
    virtual void Kropki(TPrintLength X, TPrintLength Y, TPrintLength szer, const QString& PodTekst, const QString& NadTekst);
    virtual void TekstKropkiTekst(const QString& opis, const QString& wart, TPrintLength szerokosc);
    virtual void writePkt(const QString& pkt, const QString& tekst, const QString& typ);
    virtual void SetBrushColor(const QColor& aColor);
    // Takes page coordinates: the margins are not added.
    virtual void LineMM(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1);
    void DrukujLinie(const QString& AText);
    // Width and height of a text with style codes; the printer's codes and font stay as they were.
    void ParamTekstu(const QString& poz, TPrintLength& Szer, TPrintLength& Wys);
    // Width between the side margins, in millimetres: 180 on a page 210 wide with the default
    // margins.
    TPrintLength SzerStr() const;
    TPrintLength WysStr() const;
    static QString PotnijNaWyrazy(const QString& Value, int ktory, bool trzeci);

    QString FSygnatura;
    // Returns to 1 when a run ends, the preview included.
    int IloscKopii = 1;
    QString Tytulwydruku = QStringLiteral("Bez tytułu");
    // The caller must know the number of pages in advance, as the page event cannot signal that
    // more are needed.
    int IloscStron = 1;
    TPrintLength SzerAkapit = TPrintLength(10);
    bool PapAutom = true;

protected:
    // Gives derived documents the printer itself, so changes to its font or codes affect the text
    // written next.
    TAllPrinter& Drukarka() const { return *fDrukarka; }

private:
    void Przygotuj(int aRodzaj);
    void DrukujStrony(bool aWszystkie, int aKopie);
    void KoniecDokumentu();
    // Applies a style code; false when the two letters form none.
    bool Kod(const QString& aKod);
    void RysujTekst(QString aTekst);
    void RysujKawalek(const QString& aTekst);
    QString PobierzLinie(QString& aTekst, TPrintLength W, bool aAkapit);

    // Not owned, and never null after construction; it must outlive the document.
    TAllPrinter* fDrukarka;
    // Writing position in millimetres from the left and top margins, not from the page edge.
    TPrintLength Fx;
    TPrintLength Fy;
    // Results of the latest PobierzLinie besides the line: the number of words taken and whether a
    // CR ended it.
    int liczbaSlow = 0;
    bool Enter = false;
    TDrukStrona FonDruk;
    // Line step of the text being written, measured anew by WriteRect and WriteRectCut.
    TPrintLength FWysLin;
    TPrintLength aktWysBazy;
    int FKopiadrukowana = 0;
    TPrintLength FPrzerwaMiedzyWierszami;
    TPrintLength FMargL = TPrintLength(15);
    TPrintLength FMargP = TPrintLength(15);
    TPrintLength FMargG = TPrintLength(20);
    TPrintLength FMargD = TPrintLength(20);
    bool fAllPages = true;
    // Zero, like any value outside the document, means no limit at this end of the range.
    int fPageSince = 0;
    int fPageTo = 0;
};
