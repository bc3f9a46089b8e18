#pragma once

#include "database/vhDataSetTool.h"
#include "system/locks/vhDbLocks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>

// The keep-alive of this program's session on the lock server, one step a tick of the main window's timer. Each
// ping runs on a thread of its own, so a lock server that hangs never holds the window. An outage is told once;
// pings go on. A server answers the pings of a session it has ended all the same, so after an outage, and after a
// gap between completed pings longer than a session may stay silent (the window's thread busy, the computer asleep),
// the server is asked whether it still holds the session. A session it holds keeps its locks and goes on; one it has
// ended is replaced (an ended session has nothing to unregister): the row and application locks are taken again on a
// thread of their own, each call within its own time-out, and a row whose lock lapsed is checked against the database
// before its save. A session the server cannot be asked about goes on, its rows checked before their saves.
class TPodtrzymanieSesjiSoap {
public:
    enum class TZdarzenie : uint8_t { Brak, Awaria, Powrot };

    TPodtrzymanieSesjiSoap();
    // Ends the call under way at once.
    ~TPodtrzymanieSesjiSoap();
    TPodtrzymanieSesjiSoap(const TPodtrzymanieSesjiSoap&) = delete;
    TPodtrzymanieSesjiSoap& operator=(const TPodtrzymanieSesjiSoap&) = delete;

    // Takes the outcome of the call under way when it has ended and starts the next; Awaria at the first failure
    // of an outage, Powrot when the session was replaced after one. AOdstep is the pace of the ticks. Never raises,
    // never waits, never shows a window.
    TZdarzenie Takt(std::chrono::milliseconds AOdstep = std::chrono::seconds(1));
    // The messages of the application and row locks another workstation took during the outage, each naming the
    // holder; handed over once.
    QStringList ZabierzUtraconeBlokady();
    // The failure that began the outage.
    const QString& OpisAwarii() const { return FOpisAwarii; }
    bool Awaria() const { return FAwaria; }

private:
    using TZegar = std::chrono::steady_clock;
    struct TWynik {
        QString Blad;
        // The server was asked whether it still holds the session.
        bool Pytano = false;
        // Its answer: nothing when it could not be asked.
        std::optional<bool> SesjaTrwa;
        // The replacing session, when one was registered.
        std::optional<int32_t> NowaSesja;
        TZegar::time_point Koniec;
    };
    TZdarzenie Zakonczone(const TWynik& AWynik);
    void Wyslij();
    // The longest gap between completed pings after which the session still stands: the server's time-out is not
    // known here, so a few ticks, and no less than a busy machine's late ticks.
    TZegar::duration Prog() const;
    bool Przerwa(TZegar::time_point AChwila) const;
    // The session may have ended unseen: it is replaced at the next ping, and the row locks count as lapsed.
    void Watpliwa();

    std::shared_ptr<std::atomic<bool>> FStop;
    std::future<TWynik> FWywolanie;
    // Takes the application and row locks again under the replacing session, off the window's thread; their answers
    // are taken at a later tick. ATylkoZalegle: only the rows the server did not answer for; an application lock is
    // taken until the server has answered for it.
    void OdnowBlokady(bool ATylkoZalegle);
    void OdebranoOdnowienie();
    // Keeps the releases the server did not confirm, to be repeated with the other kept releases.
    static void ZachowajZwolnienia(const QList<TOdnowienieBlokady>& ABlokady);
    using TWiersze = QList<vhDataSetTool::TOdnowienieWiersza>;
    struct TOdnowienie {
        TWiersze Wiersze;
        // Row locks the server did not let go: let go with the next taking.
        TWiersze Niezwolnione;
        QList<TOdnowienieBlokady> Blokady;
        // What was taken for application locks let go meanwhile, each Zwolniona when the server let it go.
        QList<TOdnowienieBlokady> ZwolnioneBlokady;
    };
    std::future<TOdnowienie> FOdnowienie;
    // What the last taking got for application locks let go meanwhile: let go by the next one.
    QList<TOdnowienieBlokady> FBlokadyDoZwolnienia;
    int32_t FSesjaOdnowienia = 0;
    // A session was replaced while a taking ran: every row is taken again under it when the taking ends.
    bool FWszystkieWiersze = false;
    // Locks taken again for rows their tools let go meanwhile: let go with the next taking.
    TWiersze FDoZwolnienia;

    bool FAwaria = false;
    // A gap between pings: the session is replaced at the next one.
    bool FWatpliwa = false;
    std::optional<TZegar::time_point> FOstatniPing;
    std::chrono::milliseconds FOdstep{1000};
    QString FOpisAwarii;
    // Application and row locks that could not be asked about after the session was replaced.
    bool FDoOdnowienia = false;
    bool FWierszeDoOdnowienia = false;
    QStringList FUtraconeBlokady;
};
