#pragma once

#include "platform/reportengine/vhRBInterfaces.h"

#include <QVariant>

// The text form of a report for text printers. This build has no line-report printer, so it answers
// the engine's text-page questions and prints nothing.
class TWydrukTekstowyRB {
public:
    // Keeps the report and registers the text-page callback with it.
    explicit TWydrukTekstowyRB(const TvhIntf<iTvhReport>& aRaport);
    ~TWydrukTekstowyRB();
    TWydrukTekstowyRB(const TWydrukTekstowyRB&) = delete;
    TWydrukTekstowyRB& operator=(const TWydrukTekstowyRB&) = delete;

    // Prints the text form; false: there is no text printer to print on.
    bool DrukujTXT(bool aShowDialogTxt);

    bool DrukNaDrukarkaZRaportu() const { return FDrukNaDrukarkaZRaportu; }
    void SetDrukNaDrukarkaZRaportu(bool value) { FDrukNaDrukarkaZRaportu = value; }

private:
    // Asked by the engine before it writes the text form: the answer for the report's text page.
    QVariant TextPage();

    TvhIntf<iTvhReport> FRaport;
    bool FDrukNaDrukarkaZRaportu = false;
};
