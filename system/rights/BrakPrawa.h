#pragma once

#include <QString>
#include <cstdint>
#include <functional>

enum TTypBrakDostepu : uint8_t { bdOpcja, bdFirma };

// What the no-access window answered: whether another operator granted the refused right, and who.
struct TPrawoOdInnego {
    bool Jest = false;
    int32_t Id_Operator = 0;
};

// The no-access window ("System kontroli dostępu"): the kind of refusal, its level in the rights tree
// ("#"-separated from the top) and whether another operator may grant it. The subsystem's windows fill
// it when installed; unset, a refusal is shown nowhere and nobody grants it.
// How a refusal reads where no window can show it: a program without a user logs it this way.
QString TekstBrakuPrawa(TTypBrakDostepu ATyp, const QString& APoziom);
// Tells of a refusal: to an active message redirect as text, else through the no-access window.
TPrawoOdInnego ZglosBrakPrawa(TTypBrakDostepu ATyp, const QString& APoziom, bool AAllowInnyOperator);

using TPokazBrakPrawa = std::function<TPrawoOdInnego(TTypBrakDostepu ATyp, const QString& APoziom, bool AAllowInnyOperator)>;
extern TPokazBrakPrawa PokazBrakPrawaHandler;
