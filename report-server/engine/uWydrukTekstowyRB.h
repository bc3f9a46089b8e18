#pragma once

#include "platform/reportengine/vhRBInterfaces.h"

#include <QString>
#include <QVariant>
#include <memory>

class iDrukarzRB;
class iRE_WydrukRB;

// The text form of a report for text printers: the engine writes it to a file with control tags, the
// tags become line-report codes and the line-report printer prints it through its print dialog.
class TWydrukTekstowyRB {
public:
    // Keeps the report and registers the text-page callback with it.
    explicit TWydrukTekstowyRB(const TvhIntf<iTvhReport>& aRaport);
    ~TWydrukTekstowyRB();
    TWydrukTekstowyRB(const TWydrukTekstowyRB&) = delete;
    TWydrukTekstowyRB& operator=(const TWydrukTekstowyRB&) = delete;

    // Writes the text form and prints it; false when the engine could not write it or nothing was
    // printed. An empty text form is reported and counts as done.
    bool DrukujTXT(bool aShowDialogTxt);
    // Whether the report's "TYP_DRUKU" variable is there exactly when aDrukGdyJestTypDruk asks for it.
    bool OkTypWydruku(bool aDrukGdyJestTypDruk);

    bool DrukNaDrukarkaZRaportu() const { return FDrukNaDrukarkaZRaportu; }
    void SetDrukNaDrukarkaZRaportu(bool value) { FDrukNaDrukarkaZRaportu = value; }
    const QString& RaportTekstowoDoPlik() const { return FRaportTekstowoDoPlik; }
    // Another text file, for a second program (or test) running from the same folder.
    void SetRaportTekstowoDoPlik(const QString& value) { FRaportTekstowoDoPlik = value; }
    // The print dialog kept between prints; null before the first print.
    iRE_WydrukRB* RE_Wydruk() const { return FRE_Wydruk.get(); }

    // The print procedure: the text file's lines, tags turned into codes, into the printer's description.
    void KonwertujLinie(iDrukarzRB& aDrukarz) const;

private:
    // Asked by the engine before it writes the text form: the answer for the report's text page.
    QVariant TextPage();

    TvhIntf<iTvhReport> FRaport;
    std::unique_ptr<iRE_WydrukRB> FRE_Wydruk;
    bool FRE_Wydruk_ByloShow = false;
    bool FDrukNaDrukarkaZRaportu = false;
    QString FRaportTekstowoDoPlik;
};
