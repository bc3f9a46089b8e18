/*
 * Turns a refusal of access into text for an active message redirect, or passes it to the
 * installed window, whose answer goes back to the caller.
 */
#include "system/rights/BrakPrawa.h"

#include "foundation/messages/uKomunikatyQOR.h"

TPokazBrakPrawa PokazBrakPrawaHandler;

QString TekstBrakuPrawa(TTypBrakDostepu ATyp, const QString& APoziom)
{
    if (APoziom.isEmpty())
        return QStringLiteral("Opis braku dostępu");
    return ATyp == bdOpcja
        ? QStringLiteral("Brak dostępu Brak dostępu dla grupy użytkowników na poziomie: ") + APoziom
        : QStringLiteral("Brak dostępu do firmy Brak dostępu dla użytkownika na poziomie: ") + APoziom;
}

TPrawoOdInnego ZglosBrakPrawa(TTypBrakDostepu ATyp, const QString& APoziom, bool AAllowInnyOperator)
{
    // The redirect goes first and returns an empty answer, so nobody can grant the right there.
    if (MessageRedirect && MessageRedirect->Active && MessageRedirect->TextReceiver) {
        MessageRedirect->TextReceiver(TekstBrakuPrawa(ATyp, APoziom));
        return {};
    }
    return PokazBrakPrawaHandler ? PokazBrakPrawaHandler(ATyp, APoziom, AAllowInnyOperator) : TPrawoOdInnego{};
}
