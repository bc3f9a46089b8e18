/*
 * Logs the start and end of a statement in the register of the company database. StartZest fixes
 * the kind and window id that both entries carry, and the destructor ends a log that is still
 * open.
 */
#include "windows/statements/RejOperZest.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "system/register/RejestrOper.h"
#include "windows/edit/RegisterHooks.h"

TRejOperZest::TRejOperZest(TRejOperZestTyp ARejOperZestTyp) : FRejOperZestTyp(ARejOperZestTyp) {}

TRejOperZest::~TRejOperZest()
{
    if (FIsStarted)
        EndZest(QString());
}

int32_t TRejOperZest::Gdzie(TRejOperZestTyp ARejOperZestTyp)
{
    switch (ARejOperZestTyp) {
    case roztGM:
        return 348;
    case roztFK:
        return 349;
    case roztRR:
        return 350;
    case roztST:
        return 351;
    case roztWP:
        return 352;
    case roztInne:
        break;
    }
    return 353;
}

void TRejOperZest::StartZest(TRejOperZestTyp ARejOperZestTyp, int32_t AWindowID_Zest, const QString& AOpisZest)
{
    FRejOperZestTyp = ARejOperZestTyp;
    FWindowID_Zest = AWindowID_Zest;
    // Set whether or not the entry gets written, so the end is attempted even after a failed start
    // entry.
    FIsStarted = true;
    ZapiszOperacje(QStringLiteral("Start: ") + AOpisZest);
}

void TRejOperZest::EndZest(const QString& AOpisZest)
{
    ZapiszOperacje(QStringLiteral("Koniec: ") + AOpisZest);
    FIsStarted = false;
}

QString TRejOperZest::MakeMultiOpis(const QStringList& AStrArray)
{
    QString result;
    for (const QString& text : AStrArray)
        if (!text.isEmpty())
            Global::DodajPole(text, result);
    return result;
}

bool TRejOperZest::ZapiszOperacje(const QString& AOpis) const
{
    // Without the hook or a company database nothing is logged, and the statement itself goes on.
    TRejestrOper* rejestr = EditRegister::RejestrDlaBazy && GlobalFirmaDatabase != nullptr
                                ? EditRegister::RejestrDlaBazy(GlobalFirmaDatabase)
                                : nullptr;
    if (rejestr == nullptr)
        return false;
    // "-a": a failed write is reported, never thrown out of the destructor.
    return rejestr->AddOper(nullptr, Gdzie(FRejOperZestTyp), FWindowID_Zest, AOpis.left(MaxOpis), QStringLiteral("-a"));
}
