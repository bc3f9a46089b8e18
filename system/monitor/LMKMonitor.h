#pragma once

#include "system/monitor/LMKMProtocol.h"

#include <QList>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// Queues the texts for the monitoring client and sends them from a thread of its own, one text message
// at a time, each after the client acknowledged the one before.
class TLMKMonitor {
public:
    // The kinds of queued entries.
    enum TRodzaj : int { rTekst = 0, rCzyscEkran = 1, rPustaLinia = 2, rZapiszDoPliku = 3 };

    // aMonitor (not owned) is the statement monitor the client switches.
    TLMKMonitor(const TLMKMUstawienia& aUstawienia, TSQLMonitor* aMonitor);
    ~TLMKMonitor();
    TLMKMonitor(const TLMKMonitor&) = delete;
    TLMKMonitor& operator=(const TLMKMonitor&) = delete;

    // With true starts listening and the sending thread; with false the monitor stays inert.
    void Start(bool aEnable);
    bool Enable() const { return FEnable; }
    TLMKMProtocol* Protocol() const { return FLMKMProtocol.get(); }

    void AddMsg(const QString& text, TRodzaj kind);
    void SendSimpleMsg(const QString& aMsg) { AddMsg(aMsg, rTekst); }
    // A line of 83 asterisks.
    void SendSimpleStarsLine() { AddMsg(QString(83, u'*'), rTekst); }
    void ClearClientScr() { AddMsg(QString(), rCzyscEkran); }
    void SendSkipLine() { AddMsg(QString(), rPustaLinia); }
    void SendSaveMessageToFile(const QString& aFileName) { AddMsg(aFileName, rZapiszDoPliku); }
    // Lets the sending thread send what is queued.
    void FlushMSG();
    // How many queued entries the sending thread has dealt with: sent, or dropped with no client to take them.
    qsizetype Obsluzone() const { return FObsluzone.load(); }

private:
    void FetchThread();

    TLMKMUstawienia FUstawienia;
    TSQLMonitor* FMonitor;
    std::thread FLMKMFetchThread;
    std::unique_ptr<TLMKMProtocol> FLMKMProtocol;
    QList<std::pair<QString, TRodzaj>> FMsgList;
    std::mutex FLockMsgList;
    std::condition_variable FGoFlush;
    bool FFlushSignalled = false;
    bool FKoniec = false;
    bool FEnable = false;
    std::atomic<qsizetype> FObsluzone{0};
};

// The program's monitor, fed by the system data module's statement hook; null in programs without one.
extern TLMKMonitor* GlobalLMKMonitor;
