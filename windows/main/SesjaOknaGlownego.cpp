/*
 * Connects the session layer with questions put to the user. It runs the installers of five other
 * modules and then sets two callbacks of its own in HakiSesji, whose return values carry the
 * user's answer back.
 */
#include "windows/main/SesjaOknaGlownego.h"

#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Finally.h"
#include "system/config/Konfiguracja.h"
#include "system/patches/SystemUtils.h"
#include "system/rights/DM_prawa.h"
#include "system/session/DM_system.h"
#include "system/session/LoginHistoria.h"
#include "system/session/UtrzymanieFirmy.h"
#include "windows/dialogs/CzytajCos.h"

namespace {

// As long as the login window's password field: a longer first password could never be typed there.
constexpr int DlugoscHasla = 12;

// One masked question; false when cancelled.
bool CzytajHaslo(const QString& ALabel, QString& AValue)
{
    CzytajCosOnActivate = &CzytajCosMaskuj;
    // The hook is global, so it is cleared on each way out; otherwise later questions of CzytajCos
    // would be masked too.
    const TFinally odmaskuj([] { CzytajCosOnActivate = nullptr; });
    AValue.clear();
    return CzytajString(ALabel, AValue, DlugoscHasla);
}

QString PierwszeHaslo(TDMsystem&)
{
    QString haslo;
    QString powtorzone;
    // An empty result stands for no password: a cancelled question, an empty first entry or,
    // below, two entries that differ.
    if (!CzytajHaslo(QStringLiteral("Hasło administratora"), haslo) || haslo.isEmpty()
        || !CzytajHaslo(QStringLiteral("Hasło administratora powtórzone"), powtorzone))
        return QString();
    if (haslo != powtorzone) {
        BladOk(QStringLiteral("Podane hasła różnią się."), 100);
        return QString();
    }
    return haslo;
}

// The notice with a second button that silences it.
bool KomunikatZPolem(TDMsystem&, const QString& ACaption, const QString& AText, bool AOstrzezenie)
{
    const TKomButtonType odpowiedz =
        Komunikat(ACaption + QStringLiteral("^^") + AText, {TKomButtonType::kOK, TKomButtonType::kDod1},
                  TKomButtonType::kOK, AOstrzezenie ? TKomRodzajOkna::kUwaga : TKomRodzajOkna::kInformacja,
                  QStringLiteral("Nie pokazuj więcej tego komunikatu."));
    // True only for the second button, so a notice closed with OK is not silenced.
    return odpowiedz == TKomButtonType::kDod1;
}

} // namespace

void ZainstalujSesjeOknaGlownego()
{
    ZainstalujKonfiguracjeWSesji();
    ZainstalujPrawaWSesji();
    ZainstalujPoprawkiStartowe();
    ZainstalujUtrzymanieFirmy();
    ZainstalujHistorieLogowan();
    HakiSesji.PierwszeHasloAdministratora = &PierwszeHaslo;
    HakiSesji.KomunikatZPolem = &KomunikatZPolem;
}
