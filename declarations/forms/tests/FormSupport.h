#pragma once

#include "declarations/forms/PitObject.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/tests/FakeCanvas.h"

#include <QStringList>

namespace formtest {

using printtest::Mm;

// The settings of a form printout with parameters 8, 10 and 11 and their page shifts.
class TFormSettings {
public:
    TFormSettings() : Params(&Global)
    {
        Params.AddParam(Cieniowane = new TPrintParamBool(PitParam::DrukujCieniowane,
                                                         QStringLiteral("Drukuj pola cieniowane"), true));
        Params.AddParam(NieDrukujZer =
                            new TPrintParamBool(PitParam::NieDrukujZer, QStringLiteral("Nie drukuj zer"), false));
        Params.AddParam(TylkoDane = new TPrintParamPityPrzesun(
                            PitParam::TylkoDane, QStringLiteral("Drukuj dane na oryginalnym formularzu"), 10, false));
    }

    TGlobalParams Global;
    TPrintParamList Params;
    TPrintParamBool* Cieniowane;
    TPrintParamBool* NieDrukujZer;
    TPrintParamPityPrzesun* TylkoDane;
};

// Hands settings, canvases, page and widths to an object, then prints it at (X, Y).
inline void Render(TPrintObject& aObject, TFormSettings& aSettings, IPrintCanvas& aCanvas, IBuforCanvas& aBufor,
                   int32_t aPage, double X, double Y)
{
    aObject.SetParams(&aSettings.Params);
    aObject.SetCanvas(&aCanvas, &aBufor);
    aObject.SetPageNo(aPage, 1);
    aObject.AvailableWidth(Mm(190));
    aObject.Print(Mm(X), Mm(Y));
}

// The drawing calls only: rectangles, lines and fills.
inline QStringList Shapes(const printtest::TRecordingPrintCanvas& aCanvas)
{
    QStringList shapes;
    for (const QString& call : aCanvas.Calls)
        if (call.startsWith(QStringLiteral("rect")) || call.startsWith(QStringLiteral("line")) ||
            call.startsWith(QStringLiteral("fill")) || call.startsWith(QStringLiteral("pen ")))
            shapes << call;
    return shapes;
}

} // namespace formtest
