/*
 * Keeps the lock-server session alive from a timer without blocking its thread. Each Takt first
 * collects finished background work, then starts the next ping; Zakonczone turns a ping's result
 * into an outage, a return or a replaced session. Locks that have to be taken again go to a second
 * worker through OdnowBlokady, and OdebranoOdnowienie applies its answers on a later tick. The
 * workers use captured copies and never this object, so its state changes on the ticking thread
 * alone.
 */
#include "system/locks/PodtrzymanieSesjiSoap.h"

#include "database/vhDataSetTool.h"
#include "platform/rtl/Exception.h"
#include "system/locks/KonfiguracjaSoap.h"
#include "system/locks/uLockSessionBean.h"
#include "system/locks/uLockUserBean.h"
#include "system/locks/vhDbLocks.h"

#include <QLoggingCategory>
#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcPodtrzymanie, "vh.soapkeepalive")

constexpr int KilkaTaktow = 3;

// Whether the lock server's list of sessions (records separated by ";", fields by "^", the session's id first) holds
// the session.
bool SesjaNaLiscie(const QString& ALista, int32_t ASesja)
{
    // Compares the whole first field, so in "7^A;12^B" session 12 is found but session 2 is not.
    const QString id = QString::number(ASesja);
    for (const QString& rekord : ALista.split(u';', Qt::SkipEmptyParts))
        if (rekord.section(u'^', 0, 0).trimmed() == id)
            return true;
    return false;
}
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
    // The hook captures this object, so it is cleared before anything else is torn down.
    vhDataSetTool::SesjaSerweraWatpliwa = nullptr;
    // Raised before the waits, so that work sharing the flag can stop early. The waits then ensure
    // no worker outlives the object.
    FStop->store(true);
    if (FWywolanie.valid())
        FWywolanie.wait();
    if (FOdnowienie.valid())
        FOdnowienie.wait();
    // No tick will report the server's return any more, so the kept releases must not go on
    // waiting for it.
    KonfiguracjaSoap::UstawPrzerweSoap(false);
}

TPodtrzymanieSesjiSoap::TZegar::duration TPodtrzymanieSesjiSoap::Prog() const
{
    // Three ticks, but at least two seconds: a 1000 ms tick gives 3 s, a 500 ms tick 2 s instead
    // of 1.5 s.
    return std::max<TZegar::duration>(KilkaTaktow * FOdstep, NajkrotszyProg);
}

bool TPodtrzymanieSesjiSoap::Przerwa(TZegar::time_point AChwila) const
{
    // Before the first completed ping there is nothing to measure from, so no gap is reported.
    return FOstatniPing && AChwila - *FOstatniPing > Prog();
}

void TPodtrzymanieSesjiSoap::Watpliwa()
{
    qCInfo(lcPodtrzymanie) << "No ping completed for longer than a session may stay silent: the server is asked about it";
    // Makes the next Wyslij ask for the list of sessions besides pinging.
    FWatpliwa = true;
    TvhDataSetTool::ServerLocksLapsed();
}

TPodtrzymanieSesjiSoap::TZdarzenie TPodtrzymanieSesjiSoap::Takt(std::chrono::milliseconds AOdstep)
{
    FOdstep = AOdstep;
    TZdarzenie zdarzenie = TZdarzenie::Brak;
    // Collected before the ping's result, because handling that result may start another renewal,
    // which needs this slot free.
    if (FOdnowienie.valid() && FOdnowienie.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        OdebranoOdnowienie();
    if (FWywolanie.valid()) {
        // One ping at a time: while a call hangs, further ticks send nothing and report nothing.
        if (FWywolanie.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return TZdarzenie::Brak;
        // Taking the result empties the future, so Wyslij can fill it again in this same tick.
        zdarzenie = Zakonczone(FWywolanie.get());
    }
    if (!KonfiguracjaSoap::BlokadySoapAktywne())
        return zdarzenie;
    // Must come before Wyslij, which reads the doubt flag to decide whether to question the
    // server.
    if (!FAwaria && !FWatpliwa && Przerwa(TZegar::now()))
        Watpliwa();
    try {
        Wyslij();
    } catch (const std::exception& e) {
        // A ping that could not even be started counts as a failed one. Its event replaces an
        // earlier one from this tick only when it is a new outage.
        TWynik wynik;
        wynik.Blad = ExceptionMessage(e);
        wynik.Koniec = TZegar::now();
        const TZdarzenie awaria = Zakonczone(wynik);
        if (awaria != TZdarzenie::Brak)
            zdarzenie = awaria;
    }
    return zdarzenie;
}

TPodtrzymanieSesjiSoap::TZdarzenie TPodtrzymanieSesjiSoap::Zakonczone(const TWynik& AWynik)
{
    if (!AWynik.Blad.isEmpty()) {
        // Only the first failure of an outage is reported and lapses the locks; later ones are
        // just logged.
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
    // The mode may have been switched off while the call was under way; its answer then changes
    // nothing.
    if (!KonfiguracjaSoap::BlokadySoapAktywne())
        return TZdarzenie::Brak;
    if (AWynik.Pytano && !AWynik.NowaSesja) {
        // The server still holds the session, or cannot say: it goes on. Held, its locks stood all along; unknown,
        // each lapsed row is checked before its save.
        if (AWynik.SesjaTrwa.value_or(false))
            TvhDataSetTool::ServerLocksStand(KonfiguracjaSoap::GetSoapSessionId());
        else
            qCWarning(lcPodtrzymanie) << "The lock server could not tell whether it still holds the session: it goes on";
        KonfiguracjaSoap::UstawPrzerweSoap(false);
        // The time is the worker's own finish, not this tick, so a late tick does not make the
        // silence look shorter.
        FOstatniPing = AWynik.Koniec;
        const bool awaria = std::exchange(FAwaria, false);
        FWatpliwa = false;
        FOpisAwarii.clear();
        if (FDoOdnowienia || FWierszeDoOdnowienia)
            OdnowBlokady(true);
        return awaria ? TZdarzenie::Powrot : TZdarzenie::Brak;
    }
    if (!AWynik.NowaSesja) {
        // A ping that itself took too long may have come after the server ended the session.
        if (!FAwaria && !FWatpliwa && Przerwa(AWynik.Koniec))
            Watpliwa();
        // Stored only after the gap test, which measures from the previous ping; stored earlier,
        // the difference would be zero and a slow ping would pass unnoticed.
        FOstatniPing = AWynik.Koniec;
        if (FDoOdnowienia || FWierszeDoOdnowienia)
            OdnowBlokady(true);
        return TZdarzenie::Brak;
    }
    // The new id must be in place before OdnowBlokady, which reads it as the session to take the
    // locks under.
    KonfiguracjaSoap::ZastapSesjeSoap(*AWynik.NowaSesja);
    FOstatniPing = AWynik.Koniec;
    const bool awaria = std::exchange(FAwaria, false);
    FWatpliwa = false;
    FOpisAwarii.clear();
    // The old session's locks went with it, so all rows are taken again, not only those left over.
    OdnowBlokady(false);
    return awaria ? TZdarzenie::Powrot : TZdarzenie::Brak;
}

void TPodtrzymanieSesjiSoap::OdnowBlokady(bool ATylkoZalegle)
{
    // One taking at a time; the locks left over, or all the rows under a session replaced meanwhile, are taken when
    // it ends.
    if (FOdnowienie.valid()) {
        FWierszeDoOdnowienia = true;
        FDoOdnowienia = true;
        // Once a full renewal is asked for, a later request for leftovers does not reduce it.
        FWszystkieWiersze = FWszystkieWiersze || !ATylkoZalegle;
        return;
    }
    const int32_t sesja = KonfiguracjaSoap::GetSoapSessionId();
    TDbLockTimeDelta* uslugaBlokad = DbLockTimeDelta();
    QList<TOdnowienieBlokady> blokady = uslugaBlokad ? uslugaBlokad->BlokadyDoOdnowienia(sesja) : QList<TOdnowienieBlokady>();
    // Moved out of the member, so the same releases are not handed to two renewals.
    QList<TOdnowienieBlokady> zwolnijBlokady = std::exchange(FBlokadyDoZwolnienia, {});
    std::shared_ptr<LockUserBean> bean;
    bool blokadyPominiete = false;
    try {
        if (!blokady.isEmpty() || !zwolnijBlokady.isEmpty())
            bean = GetLockUserBean(FStop);
    } catch (const std::exception& e) {
        qCWarning(lcPodtrzymanie).noquote() << "The application locks were not taken again:" << ExceptionMessage(e);
        blokady.clear();
        // Without the bean only the application locks wait; the rows go on now, and this flag
        // brings the locks back after the next successful ping.
        blokadyPominiete = true;
        ZachowajZwolnienia(zwolnijBlokady);
        zwolnijBlokady.clear();
    }
    TWiersze wiersze = TvhDataSetTool::ServerLocksToRetake(sesja, ATylkoZalegle);
    FWierszeDoOdnowienia = false;
    FDoOdnowienia = blokadyPominiete;
    if (wiersze.isEmpty() && blokady.isEmpty() && zwolnijBlokady.isEmpty() && FDoZwolnienia.isEmpty())
        return;
    // Remembered because the current session may be replaced before the answers arrive, and they
    // must be judged by the session they were taken under.
    FSesjaOdnowienia = sesja;
    // Everything the worker needs is moved or copied in, the address included, so it reads no
    // state that the ticking thread may change meanwhile.
    FOdnowienie = std::async(std::launch::async, [wiersze = std::move(wiersze), blokady = std::move(blokady), bean,
                                                  zwolnijBlokady = std::move(zwolnijBlokady),
                                                  zwolnij = std::exchange(FDoZwolnienia, {}), sesja,
                                                  adres = KonfiguracjaSoap::AdresSerweraBlokad(), stop = FStop]() mutable {
        TOdnowienie wynik;
        wynik.Niezwolnione = vhDataSetTool::ZwolnijWiersze(zwolnij, adres, stop);
        // The rows first: a save may be waiting for one of them.
        vhDataSetTool::OdnowWiersze(wiersze, sesja, adres, stop);
        if (bean && !stop->load())
            ZwolnijBlokadyNaSerwerze(zwolnijBlokady, *bean);
        // The application locks to give up are released before others are taken; each step is
        // skipped once a stop is asked for.
        if (bean && !stop->load())
            OdnowBlokadyNaSerwerze(blokady, *bean);
        wynik.Wiersze = std::move(wiersze);
        wynik.Blokady = std::move(blokady);
        wynik.ZwolnioneBlokady = std::move(zwolnijBlokady);
        return wynik;
    });
}

void TPodtrzymanieSesjiSoap::OdebranoOdnowienie()
{
    const TOdnowienie odpowiedzi = FOdnowienie.get();
    bool wszystkie = true;
    TWiersze zwolnij;
    FUtraconeBlokady << TvhDataSetTool::ApplyRetaken(odpowiedzi.Wiersze, FSesjaOdnowienia, wszystkie, zwolnij);
    FDoZwolnienia << zwolnij << odpowiedzi.Niezwolnione;
    // Joined with the old value, since a request made during the renewal may have set the flag
    // already.
    FWierszeDoOdnowienia = FWierszeDoOdnowienia || !wszystkie || !FDoZwolnienia.isEmpty();
    // A release the server did not confirm is kept, to be repeated with the other kept releases.
    ZachowajZwolnienia(odpowiedzi.ZwolnioneBlokady);
    bool blokadyWszystkie = true;
    if (TDbLockTimeDelta* uslugaBlokad = DbLockTimeDelta())
        FUtraconeBlokady << uslugaBlokad->ZastosujOdnowione(odpowiedzi.Blokady, blokadyWszystkie, FBlokadyDoZwolnienia);
    else
        ZachowajZwolnienia(odpowiedzi.Blokady);
    FDoOdnowienia = FDoOdnowienia || !blokadyWszystkie || !FBlokadyDoZwolnienia.isEmpty();
    // The future was emptied above, so the full renewal that had to wait can start now.
    if (std::exchange(FWszystkieWiersze, false))
        OdnowBlokady(false);
}

void TPodtrzymanieSesjiSoap::ZachowajZwolnienia(const QList<TOdnowienieBlokady>& ABlokady)
{
    // An id of 0 means there is no lock on the server to release, and a confirmed release needs no
    // repeat.
    for (const TOdnowienieBlokady& blokada : ABlokady)
        if (blokada.Id_NaSerwerze != 0 && !blokada.Zwolniona)
            KonfiguracjaSoap::ZachowajZwolnienieSoap(blokada.Sesja, blokada.Id_NaSerwerze);
}

// Hands the list over and empties it, so each lost lock is reported once.
QStringList TPodtrzymanieSesjiSoap::ZabierzUtraconeBlokady() { return std::exchange(FUtraconeBlokady, {}); }

void TPodtrzymanieSesjiSoap::Wyslij()
{
    const auto tekst = [](const std::function<QString()>& hook) { return hook ? hook() : QString(); };
    const int32_t sesja = KonfiguracjaSoap::GetSoapSessionId();
    const bool pytaj = FAwaria || FWatpliwa;
    // The configuration hooks are called here, on the ticking thread, and the worker gets only
    // their texts.
    const QString stanowisko = pytaj ? tekst(KonfiguracjaSoap::KonfigHooks.AktStanowisko) : QString();
    const QString uzytkownik = pytaj ? tekst(KonfiguracjaSoap::KonfigHooks.AktUserName) : QString();
    FWywolanie = std::async(std::launch::async, [bean = GetLockSessionBean(FStop), sesja, pytaj, stanowisko, uzytkownik] {
        TWynik wynik;
        try {
            bean->ping(sesja);
            // After an outage or a gap: only a session the server has ended is replaced. One it still holds keeps
            // its locks, and unregistering it would hand them to whoever asks first.
            if (pytaj) {
                wynik.Pytano = true;
                try {
                    // When the list cannot be read the value stays empty, meaning unknown, and the
                    // ping still counts as successful.
                    wynik.SesjaTrwa = SesjaNaLiscie(bean->getLockSessionList(), sesja);
                } catch (const std::exception& e) {
                    qCWarning(lcPodtrzymanie).noquote() << "The lock server's sessions were not read:" << ExceptionMessage(e);
                }
                // An empty optional does not equal false, so an unknown state never registers a
                // new session; only a list without the session does.
                if (wynik.SesjaTrwa == false)
                    wynik.NowaSesja = bean->getSessionId(stanowisko, uzytkownik);
            }
        } catch (const std::exception& e) {
            // The failure travels as text, so collecting the result does not raise. A failed
            // registration lands here too and counts as an outage.
            wynik.Blad = ExceptionMessage(e);
        }
        wynik.Koniec = TZegar::now();
        return wynik;
    });
}
