#pragma once

#include "print/devices/text/PrintTekst.h"

#include <functional>

class QIODevice;

// Sinks of the line-report printer: its owner supplies the codes and drives the blocks; they never open
// or close anything.

// Hands every line of a finished block to a callback (the multi-output printer's line output).
class TPrintTekstCanvasOld : public TPrintTekst {
public:
    using TAddTekst = std::function<void(const QString& Txt)>;

    void UstawAddTekst(TAddTekst aOnTekst) { fOnTekst = std::move(aOnTekst); }
    void KoniecBloku() override;

private:
    TAddTekst fOnTekst;
};

// Writes every line of a finished block, ending in CR LF, into a file its owner has opened.
class TPrintPrnFileOld : public TPrintTekst {
public:
    void SetFile(QIODevice* aFile) { fTxtFile = aFile; }
    void KoniecBloku() override;

protected:
    QString KodCPI() override { return KodCPIZKodow(); }
    QString KodLPI() override { return KodLPIZKodow(); }

private:
    QIODevice* fTxtFile = nullptr;
};

// Plain lines: the codes it is given are ignored.
class TPrintTxtFileOld : public TPrintPrnFileOld {
public:
    void SetKodyDrukarki(const TKodyPrnTxt&) override {}
};

// Lines with the tags of the code file in place of codes.
class TPrintPrnTxtFileOld : public TPrintPrnFileOld {
public:
    void SetKodyDrukarki(const TKodyPrnTxt&) override;

protected:
    QString KodCPI() override;
    QString KodLPI() override;
};
