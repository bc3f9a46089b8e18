/*
 * Turns the configured printer kind into the driver object that serves it. Each kind with a driver
 * goes through TdrukFisk::Utworz, and one without a driver ends in an exception with a message for
 * the user.
 */
#include "fiscal/drivers/TworzDrukFisk.h"

#include "fiscal/drivers/Elzab.h"
#include "fiscal/drivers/GigaDLL.h"
#include "fiscal/drivers/NewPosnet.h"
#include "fiscal/drivers/PorgZew.h"
#include "fiscal/drivers/Posnet.h"
#include "fiscal/drivers/PosnetU.h"
#include "fiscal/drivers/Spark.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"

std::unique_ptr<TdrukFisk> UtworzDrukFisk(TrodzajDrukFisk aTyp)
{
    switch (aTyp) {
    // No printer is a valid setting, so the caller has to test the pointer before using it.
    case drfNone:
        return nullptr;
    case drfSpark:
        // The Spark constructors are protected, so std::make_unique could not build these drivers.
        return TdrukFisk::Utworz<TdfSpark>();
    case drfSpark108:
        return TdrukFisk::Utworz<TdfSpark108>();
    case drfElzab:
        return TdrukFisk::Utworz<TdfElzab>();
    case drfElzabDLL:
        return TdrukFisk::Utworz<TdfElzabDLL>();
    case drfPosnet:
        return TdrukFisk::Utworz<TdfPosnet>();
    case drfPosnet2001:
        return TdrukFisk::Utworz<TdfPosnet2001>();
    case drfInnova:
        return TdrukFisk::Utworz<TdfInova>();
    case drfPosnetDLL:
        // Printers reached through the maker's library take the 2001 command set (error mode 3, seven rates).
        return TdrukFisk::Utworz<TdfPosnetDLL>(true);
    case drfGiga:
        return TdrukFisk::Utworz<TdfGigaDLL>();
    case drfNewPosnet:
        return TdrukFisk::Utworz<TdfNewPosnet>(false);
    // This kind and the next two share one driver class and differ only in the argument.
    case drfSterowPOSNET:
        return TdrukFisk::Utworz<TdfPorgZew>(rsdfPosnet);
    case drfSterowEPZAP:
        return TdrukFisk::Utworz<TdfPorgZew>(rsdfElzap);
    case drfSterowSPARK:
        return TdrukFisk::Utworz<TdfPorgZew>(rsdfSpark);
    default:
        break;
    }
    // The list of kinds is needed only for the message. A kind it does not know has a negative
    // index and is named by its number, so 99 would appear as "99".
    const int32_t index = RodzajeDrukarekFiskalnych->TypNaIndex(aTyp);
    const QString nazwa = index < 0 ? QString::number(aTyp)
                                    : Global::convertToString(RodzajeDrukarekFiskalnych->GetNazwaDrukarki(index));
    throw Exception(QStringLiteral("Brak sterownika drukarki fiskalnej \"%1\" w tym programie.").arg(nazwa));
}
