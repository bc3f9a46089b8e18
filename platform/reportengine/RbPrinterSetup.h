/*
 * Holds the output settings of a report: printer, copies, duplex, paper, margins and names. Paper
 * size, orientation and margins live in one page setup, which the report replaces when it installs
 * a definition and copies when it renders or saves. The setters just store values, so a change
 * takes effect at the next output.
 */
#pragma once

#include "platform/reportengine/RbCounted.h"
#include "platform/reportengine/RbDefinition.h"

// The printer and paper of a report; the report takes its page from here at every output.
class TRbPrinterSetup final : public TRbCounted<iTppPrinterSetup> {
public:
    TRbPrinterSetup() : TRbCounted(IID_iTppPrinterSetup) {}

    // A reference to the live page setup, not a copy: the report assigns a whole page through it.
    Rb::TPageSetup& Page() { return FPage; }
    const QString& PrinterName() const { return FPrinterName; }

    void GetPrinterNames(QStringList& names) override;
    void SetPrinterName(const QString& name) override { FPrinterName = name; }
    void GetPrinterName(QString& name) override { name = FPrinterName; }
    int32_t GetCopies() override { return FCopies; }
    // Zero or a negative number of copies is stored as 1, so GetCopies returns at least 1.
    void SetCopies(int32_t copies) override { FCopies = copies > 0 ? copies : 1; }
    bool GetCollation() override { return FCollation; }
    void SetCollation(bool value) override { FCollation = value; }
    int32_t GetDuplex() override { return FDuplex; }
    void SetDuplex(int32_t duplex) override { FDuplex = duplex; }
    int32_t GetOrientation() override { return FPage.Orientation; }
    // Stores the orientation alone; width and height are not swapped with it.
    void SetOrientation(int32_t orientation) override { FPage.Orientation = orientation; }
    void GetPaperName(QString& name) override { name = FPage.PaperName; }
    void SetPaperName(const QString& name) override { FPage.PaperName = name; }
    double GetPaperWidth() override { return FPage.Width; }
    void SetPaperWidth(double width) override { FPage.Width = width; }
    double GetPaperHeight() override { return FPage.Height; }
    void SetPaperHeight(double height) override { FPage.Height = height; }
    void GetMargins(double& left, double& top, double& right, double& bottom) override;
    void SetMargins(double left, double top, double right, double bottom) override;
    void GetDocumentName(QString& name) override { name = FDocumentName; }
    void SetDocumentName(const QString& name) override { FDocumentName = name; }
    void GetBinName(QString& name) override { name = FBinName; }
    void SetBinName(const QString& name) override { FBinName = name; }

private:
    // Shared by the paper, orientation and margin methods above and by Page().
    Rb::TPageSetup FPage;
    QString FPrinterName;
    int32_t FCopies = 1;
    bool FCollation = true;
    int32_t FDuplex = 0;
    QString FDocumentName;
    QString FBinName;
};
