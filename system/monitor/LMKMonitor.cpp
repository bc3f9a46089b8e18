/*
 * Queues monitor messages and sends them from a thread of its own, so that the program does not
 * wait for the client. AddMsg only appends; FlushMSG wakes FetchThread, which passes the entries
 * in order to the protocol. The list, the flush signal and the end flag share FLockMsgList.
 */
#include "system/monitor/LMKMonitor.h"

#include "system/config/Konfiguracja.h"

TLMKMonitor* GlobalLMKMonitor = nullptr;

TLMKMonitor::TLMKMonitor(const TLMKMUstawienia& aUstawienia, TSQLMonitor* aMonitor)
    : FUstawienia(aUstawienia), FMonitor(aMonitor)
{
}

TLMKMonitor::~TLMKMonitor()
{
    if (!FEnable)
        return;
    {
        const std::lock_guard lock(FLockMsgList);
        FKoniec = true;
        // The sending thread waits for this flag alone, so FKoniec without it would not wake it.
        FFlushSignalled = true;
    }
    FGoFlush.notify_all();
    // Stopping wakes a wait for an acknowledgement, so the sending thread can see the end.
    FLMKMProtocol->Stop();
    // Joined before the protocol is freed, because the thread still uses it.
    FLMKMFetchThread.join();
    FLMKMProtocol.reset();
}

void TLMKMonitor::Start(bool aEnable)
{
    if (FEnable || !aEnable)
        return;
    FEnable = true;
    // The protocol must exist before the sending thread starts, as that thread uses it unchecked.
    FLMKMProtocol = std::make_unique<TLMKMProtocol>(FUstawienia, FMonitor);
    FLMKMProtocol->UstawNazweBazy(Konfig ? Konfig->AktFirmaIdent() : QString());
    FLMKMFetchThread = std::thread([this] { FetchThread(); });
    FLMKMProtocol->Start();
}

void TLMKMonitor::AddMsg(const QString& text, TRodzaj kind)
{
    if (!FEnable)
        return;
    const std::lock_guard lock(FLockMsgList);
    FMsgList.append({text, kind});
}

void TLMKMonitor::FlushMSG()
{
    if (!FEnable)
        return;
    // The configuration is read here, on the program's thread, for the server thread's greeting.
    FLMKMProtocol->UstawNazweBazy(Konfig ? Konfig->AktFirmaIdent() : QString());
    {
        const std::lock_guard lock(FLockMsgList);
        FFlushSignalled = true;
    }
    FGoFlush.notify_one();
}

void TLMKMonitor::FetchThread()
{
    for (;;) {
        qsizetype n = 0;
        {
            std::unique_lock lock(FLockMsgList);
            FGoFlush.wait(lock, [this] { return FFlushSignalled; });
            FFlushSignalled = false;
            if (FKoniec)
                return;
            // Only entries present now are sent: with 3 queued and 2 added meanwhile, those 2 wait
            // for the next flush.
            n = FMsgList.size();
        }
        for (qsizetype i = 0; i < n; ++i) {
            std::pair<QString, TRodzaj> entry;
            {
                // Locked for each entry rather than the whole pass, so AddMsg is not held up while
                // a text awaits its acknowledgement.
                const std::lock_guard lock(FLockMsgList);
                if (FKoniec)
                    return;
                entry = FMsgList.takeFirst();
            }
            switch (entry.second) {
            case rTekst:
                // Without a client the text is dropped and there is no wait.
                if (FLMKMProtocol->SendMSG(entry.first))
                    FLMKMProtocol->CzekajNaPotwierdzenie();
                break;
            case rCzyscEkran: FLMKMProtocol->ClearClientScreen(); break;
            case rPustaLinia: FLMKMProtocol->SkipLine(); break;
            case rZapiszDoPliku: FLMKMProtocol->SaveMessageToFile(entry.first); break;
            }
            // Dropped entries count too.
            ++FObsluzone;
        }
    }
}
