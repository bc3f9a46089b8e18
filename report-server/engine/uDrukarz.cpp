#include "report-server/engine/uDrukarz.h"

#include "platform/rtl/Exception.h"

TTworzDrukarzRB TworzDrukarzRB;

std::unique_ptr<iDrukarzRB> NowyDrukarzRB(int aNrUstawien)
{
    std::unique_ptr<iDrukarzRB> drukarz = TworzDrukarzRB ? TworzDrukarzRB(aNrUstawien) : nullptr;
    if (!drukarz)
        throw Exception(QStringLiteral("Wydruk tekstowy jest niedostępny: program nie ma drukarki wydruków wierszowych."));
    return drukarz;
}
