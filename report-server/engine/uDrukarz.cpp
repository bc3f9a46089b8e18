/*
 * Asks the installed maker for the print dialog and turns both a missing maker and a null result
 * into an Exception, so callers always receive a dialog.
 */
#include "report-server/engine/uDrukarz.h"

#include "platform/rtl/Exception.h"

TTworzRE_WydrukRB TworzRE_WydrukRB;

std::unique_ptr<iRE_WydrukRB> mCreateRE_Wydruk(QWidget* AOwner, const QString& aTytul, int aNrUstawien)
{
    std::unique_ptr<iRE_WydrukRB> wydruk = TworzRE_WydrukRB ? TworzRE_WydrukRB(AOwner, aTytul, aNrUstawien) : nullptr;
    if (!wydruk)
        throw Exception(QStringLiteral("Wydruk tekstowy jest niedostępny: program nie ma drukarki wydruków wierszowych."));
    return wydruk;
}
