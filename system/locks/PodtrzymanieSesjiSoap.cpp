#include "system/locks/PodtrzymanieSesjiSoap.h"

#include "database/vhDataSetTool.h"
#include "platform/rtl/Exception.h"
#include "system/locks/KonfiguracjaSoap.h"
#include "system/locks/uLockSessionBean.h"
#include "system/locks/vhDbLocks.h"

#include <QLoggingCategory>
#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcPodtrzymanie, "vh.soapkeepalive")

constexpr int KilkaTaktow = 3;
// A quick timer's late ticks on a busy machine are no gap.
constexpr std::chrono::seconds NajkrotszyProg(2);

} // namespace

TPodtrzymanieSesjiSoap::TPodtrzymanieSesjiSoap() : FStop(std::make_shared<std::atomic<bool>>(false))
{
    // A save asks at once: the tick that would see the gap may come after it.
    vhDataSetTool::SesjaSerweraWatpliwa = [this] {
        return KonfiguracjaSoap::BlokadySoapAktywne() && (FAwaria || FWatpliwa || Przerwa(TZegar::now()));
    };
}

TPodtrzymanieSesjiSoap::~TPodtrzymanieSesjiSoap()
{
    vhDataSetTool::SesjaSerweraWatpliwa = nullptr;
    FStop->store(true);
    if (FWywolanie.valid())
        FWywolanie.wait();
    KonfiguracjaSoap::UstawPrzerweSoap(false);
}

TPodtrzymanieSesjiSoap::TZegar::duration TPodtrzymanieSesjiSoap::Prog() const
{
    return std::max<TZegar::duration>(KilkaTaktow * FOdstep, NajkrotszyProg);
}

bool TPodtrzymanieSesjiSoap::Przerwa(TZegar::time_point AChwila) const
{
    return FOstatniPing && AChwila - *FOstatniPing > Prog();
}

void TPodtrzymanieSesjiSoap::Watpliwa()
{
    qCInfo(lcPodtrzymanie) << "No ping completed for longer than a session may stay silent: the session is replaced";
    FWatpliwa = true;
    TvhDataSetTool::ServerLocksLapsed();
}

TPodtrzymanieSesjiSoap::TZdarzenie TPodtrzymanieSesjiSoap::Takt(std::chrono::milliseconds AOdstep)
{
    FOdstep = AOdstep;
    TZdarzenie zdarzenie = TZdarzenie::Brak;
    if (FWywolanie.valid()) {
        if (FWywolanie.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return TZdarzenie::Brak;
        zdarzenie = Zakonczone(FWywolanie.get());
    }
    if (!KonfiguracjaSoap::BlokadySoapAktywne())
        return zdarzenie;
    if (!FAwaria && !FWatpliwa && Przerwa(TZegar::now()))
        Watpliwa();
    try {
        Wyslij();
    } catch (const std::exception& e) {
        const TZdarzenie awaria = Zakonczone({ExceptionMessage(e), std::nullopt, TZegar::now()});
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
        TvhDataSetTool::ServerLocksLapsed();
        return TZdarzenie::Awaria;
    }
    if (!KonfiguracjaSoap::BlokadySoapAktywne())
        return TZdarzenie::Brak;
    if (!AWynik.NowaSesja) {
        // A ping that itself took too long may have come after the server ended the session.
        if (!FAwaria && !FWatpliwa && Przerwa(AWynik.Koniec))
            Watpliwa();
        FOstatniPing = AWynik.Koniec;
        if (FDoOdnowienia || FWierszeDoOdnowienia)
            OdnowBlokady(true);
        return TZdarzenie::Brak;
    }
    KonfiguracjaSoap::ZastapSesjeSoap(*AWynik.NowaSesja);
    FOstatniPing = AWynik.Koniec;
    const bool awaria = std::exchange(FAwaria, false);
    FWatpliwa = false;
    FOpisAwarii.clear();
    OdnowBlokady(false);
    return awaria ? TZdarzenie::Powrot : TZdarzenie::Brak;
}

void TPodtrzymanieSesjiSoap::OdnowBlokady(bool ATylkoZalegle)
{
    if (!ATylkoZalegle || FDoOdnowienia) {
        bool wszystkie = true;
        FUtraconeBlokady << OdnowBlokadySoap(wszystkie);
        FDoOdnowienia = !wszystkie;
    }
    bool wiersze = true;
    FUtraconeBlokady << TvhDataSetTool::RetakeServerLocks(ATylkoZalegle, wiersze);
    FWierszeDoOdnowienia = !wiersze;
}

QStringList TPodtrzymanieSesjiSoap::ZabierzUtraconeBlokady() { return std::exchange(FUtraconeBlokady, {}); }

void TPodtrzymanieSesjiSoap::Wyslij()
{
    const auto tekst = [](const std::function<QString()>& hook) { return hook ? hook() : QString(); };
    const int32_t sesja = KonfiguracjaSoap::GetSoapSessionId();
    const bool odnow = FAwaria || FWatpliwa;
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
        wynik.Koniec = TZegar::now();
        return wynik;
    });
}
