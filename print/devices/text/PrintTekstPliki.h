#pragma once

#include "platform/rtl/WholeFile.h"
#include "print/devices/text/PrintTekst.h"

#include <memory>

// A text-mode sink that writes the lines into its own numbered file in the output folder: the file
// begins with the printer's start codes and every page ends with the page-feed code on a line of its own.
class TPrintFile : public TPrintTekst {
public:
    void BeginDoc() override;
    void KoniecBloku() override;
    void EndPage() override;
    void EndDoc() override;

    int32_t FileCount() const { return fFileCount; }

protected:
    // The part of the name that tells the kind: empty, ".prn" or ".code".
    virtual QString RozszerzenieRodzaju() { return QString(); }
    // Reserves the output file and gives its path.
    virtual QString UtworzPlik();
    void ZapiszLinie(const QString& aLinia);

    std::unique_ptr<TWholeFile> fTxtFile;
    QString fSciezka;
    int32_t fFileCount = 0;
};

// A plain text file: no control codes, Polish letters in Windows-1250.
class TPrintTxtFile : public TPrintFile {
protected:
    void WczytajKody() override {}
};

// A printer-ready file with the code set's control codes and converted Polish letters.
class TPrintPrnFile : public TPrintFile {
public:
    void BeginDoc() override;

protected:
    QString KodCPI() override { return KodCPIZKodow(); }
    QString KodLPI() override { return KodLPIZKodow(); }
    QString RozszerzenieRodzaju() override { return QStringLiteral(".prn"); }
};

// A printer-ready file named "Wydruk.<n>.prn.txt" whose bytes go, once it is complete, to the printer port
// or the raw printer queue the settings name.
class TPrintPrnFileCopyLPT : public TPrintPrnFile {
public:
    void EndDoc() override;

protected:
    QString UtworzPlik() override;
};

// A readable file with tags such as "<B>" and "<CPI_12>" in place of control codes.
class TPrintTxtCodeFile : public TPrintFile {
protected:
    QString KodCPI() override;
    QString KodLPI() override;
    void WczytajKody() override;
    QString RozszerzenieRodzaju() override { return QStringLiteral(".code"); }
};

// The tags of the code file.
namespace TagiKodow {
QString CPI(int32_t aCPI);
QString LPI(int32_t aLPI);
} // namespace TagiKodow
