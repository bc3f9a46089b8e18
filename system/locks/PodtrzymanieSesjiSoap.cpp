#include "system/locks/PodtrzymanieSesjiSoap.h"

#include "platform/rtl/Exception.h"
#include "system/locks/KonfiguracjaSoap.h"
#include "system/locks/uLockSessionBean.h"
#include "system/locks/vhDbLocks.h"

#include <QLoggingCategory>
#include <chrono>
#include <functional>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcPodtrzymanie, "vh.soapkeepalive")

} // namespace

TPodtrzymanieSesjiSoap::TPodtrzymanieSesjiSoap() : FStop(std::make_shared<std::atomic<bool>>(false)) {}

TPodtrzymanieSesjiSoap::~TPodtrzymanieSesjiSoap()
{
    FStop->store(true);
    if (FWywolanie.valid())
        FWywolanie.wait();
    KonfiguracjaSoap::UstawPrzerweSoap(false);
}

TPodtrzymanieSesjiSoap::TZdarzenie TPodtrzymanieSesjiSoap::Takt()
{
    TZdarzenie zdarzenie = TZdarzenie::Brak;
    if (FWywolanie.valid()) {
        if (FWywolanie.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return TZdarzenie::Brak;
        zdarzenie = Zakonczone(FWywolanie.get());
    }
    if (!KonfiguracjaSoap::BlokadySoapAktywne())
        return zdarzenie;
    try {
        Wyslij();
    } catch (const std::exception& e) {
        const TZdarzenie awaria = Zakonczone({ExceptionMessage(e), std::nullopt});
        if (awaria != TZdarzenie::Brak)
            zdarzenie = awaria;
    }
    return zdarzenie;
}

TPodtrzymanieSesjiSoap::TZdarzenie TPodtrzymanieSesjiSoap::Zakonczone(const TWynik& AWynik)
{
    if (!AWynik.Blad.isEmpty()) {
        if (FAwaria) {
            qCDebug(lcPodtrzymanie).noquote() << "The lock server is still away:" << AWynik.Blad;
            return TZdarzenie::Brak;
        }
        FAwaria = true;
        FOpisAwarii = AWynik.Blad;
        KonfiguracjaSoap::UstawPrzerweSoap(true);
        return TZdarzenie::Awaria;
    }
    if (!KonfiguracjaSoap::BlokadySoapAktywne())
        return TZdarzenie::Brak;
    if (!AWynik.NowaSesja) {
        if (FDoOdnowienia)
            OdnowBlokady();
        return TZdarzenie::Brak;
    }
    KonfiguracjaSoap::ZastapSesjeSoap(*AWynik.NowaSesja);
    FAwaria = false;
    FOpisAwarii.clear();
    OdnowBlokady();
    return TZdarzenie::Powrot;
}

void TPodtrzymanieSesjiSoap::OdnowBlokady()
{
    bool wszystkie = true;
    FUtraconeBlokady << OdnowBlokadySoap(wszystkie);
    FDoOdnowienia = !wszystkie;
}

QStringList TPodtrzymanieSesjiSoap::ZabierzUtraconeBlokady() { return std::exchange(FUtraconeBlokady, {}); }

void TPodtrzymanieSesjiSoap::Wyslij()
{
    const auto tekst = [](const std::function<QString()>& hook) { return hook ? hook() : QString(); };
    const int32_t sesja = KonfiguracjaSoap::GetSoapSessionId();
    const bool odnow = FAwaria;
    const QString stanowisko = odnow ? tekst(KonfiguracjaSoap::KonfigHooks.AktStanowisko) : QString();
    const QString uzytkownik = odnow ? tekst(KonfiguracjaSoap::KonfigHooks.AktUserName) : QString();
    FWywolanie = std::async(std::launch::async, [bean = GetLockSessionBean(FStop), sesja, odnow, stanowisko, uzytkownik] {
        TWynik wynik;
        try {
            bean->ping(sesja);
            // After an outage: the old session ends first, so that its locks never stand against the new one's.
            if (odnow) {
                bean->unRegisterSession(sesja);
                wynik.NowaSesja = bean->getSessionId(stanowisko, uzytkownik);
            }
        } catch (const std::exception& e) {
            wynik.Blad = ExceptionMessage(e);
        }
        return wynik;
    });
}
