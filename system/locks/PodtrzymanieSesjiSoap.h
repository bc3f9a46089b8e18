#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>

// The keep-alive of this program's session on the lock server, one step a tick of the main window's timer. Each
// ping runs on a thread of its own, so a lock server that hangs never holds the window. An outage is told once;
// pings go on, and when the server answers again the session is replaced: the client cannot tell whether the server
// ended it meanwhile, and a session it ended has lost its locks: the application locks are taken again at once, the
// rows' locks at their next save.
class TPodtrzymanieSesjiSoap {
public:
    enum class TZdarzenie : uint8_t { Brak, Awaria, Powrot };

    TPodtrzymanieSesjiSoap();
    // Ends the call under way at once.
    ~TPodtrzymanieSesjiSoap();
    TPodtrzymanieSesjiSoap(const TPodtrzymanieSesjiSoap&) = delete;
    TPodtrzymanieSesjiSoap& operator=(const TPodtrzymanieSesjiSoap&) = delete;

    // Takes the outcome of the call under way when it has ended and starts the next; Awaria at the first failure
    // of an outage, Powrot when the session was replaced after one. Never raises, never waits, never shows a window.
    TZdarzenie Takt();
    // The messages of the application locks another workstation took during the outage, each naming the holder;
    // handed over once.
    QStringList ZabierzUtraconeBlokady();
    // The failure that began the outage.
    const QString& OpisAwarii() const { return FOpisAwarii; }
    bool Awaria() const { return FAwaria; }

private:
    struct TWynik {
        QString Blad;
        // The replacing session, when one was registered.
        std::optional<int32_t> NowaSesja;
    };
    TZdarzenie Zakonczone(const TWynik& AWynik);
    void Wyslij();

    std::shared_ptr<std::atomic<bool>> FStop;
    std::future<TWynik> FWywolanie;
    void OdnowBlokady();

    bool FAwaria = false;
    QString FOpisAwarii;
    // Application locks that could not be asked about after the session was replaced.
    bool FDoOdnowienia = false;
    QStringList FUtraconeBlokady;
};
