/*
 * Passes a prompt for a value to the installed hook, and returns false with AValue untouched when
 * messages are handled unattended or no hook is set.
 */
#include "foundation/messages/PytanieOHaslo.h"

#include "foundation/messages/uKomunikatyQOR.h"

TPytanieOHaslo PytanieOHasloHook;

bool PytanieOHaslo(const QString& ALabel, QString& AValue, int AMaxLength)
{
    const bool unattended =
        !PresetAnswers.isEmpty() || AutoAnswerOn || (MessageRedirect != nullptr && MessageRedirect->Active);
    if (unattended || !PytanieOHasloHook)
        return false;
    return PytanieOHasloHook(ALabel, AValue, AMaxLength);
}
