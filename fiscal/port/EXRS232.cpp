/*
 * Drives one serial port with the Win32 model of line settings, time-outs and purges, and moves
 * blocks of bytes in the caller's thread or on a worker. A single setting is changed by reading
 * the current state, altering one field and writing it all back. A transfer claims the busy flag
 * of its direction, runs, frees the flag and, on a worker, raises an event. The worker stands in
 * for the caller's handlers meanwhile, and the main thread restores them at the end. The
 * destructor waits until no worker is left.
 */
#include "fiscal/port/EXRS232.h"

#include "fiscal/port/PortyCOM.h"
#include "platform/rtl/Exception.h"

#include <QCoreApplication>

namespace {

// Runs the end of a background transfer on the main thread and waits for it there.
void NaGlownymWatku(const std::function<void()>& zadanie)
{
    QCoreApplication* aplikacja = QCoreApplication::instance();
    // A blocking queued call to the thread that makes it would wait for itself forever, so the
    // main thread runs the task directly. The same is done when there is no application object.
    if (aplikacja == nullptr || QThread::currentThread() == aplikacja->thread())
        zadanie();
    else
        QMetaObject::invokeMethod(aplikacja, zadanie, Qt::BlockingQueuedConnection);
}

} // namespace

TEXRS232::TEXRS232() = default;

TEXRS232::TEXRS232(int32_t aComNumber, bool aConnect) : FComNumber(aComNumber)
{
    // A failed open is not reported here; the caller learns of it from Connected().
    if (aConnect)
        OpenCom();
}

TEXRS232::~TEXRS232()
{
    // The flag goes up before the transfers are aborted, so an end event caused by the abort finds
    // it set and is dropped.
    FClosing = true;
    FCom.AbortAll();
    // A worker may be blocked in a queued call to the main thread. When this runs there, the
    // events must be processed or the count would never fall.
    while (FWorkers > 0) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    CloseCom();
}

bool TEXRS232::OpenCom()
{
    CloseCom();
    // FConnected has to be set before the purges below, which do nothing on a closed port.
    FConnected = FCom.Open(PortyCOM::UrzadzeniePortu(FComNumber));
    if (!FConnected)
        return false;
    PurgeTXAbort();
    PurgeRXAbort();
    PurgeTXClear();
    PurgeRXClear();
    return true;
}

void TEXRS232::CloseCom()
{
    if (!FConnected)
        return;
    FCom.Close();
    FConnected = false;
}

void TEXRS232::SetPortNumber(int32_t aNumber)
{
    // The number is ignored while the port is open. To change ports, close first, then set the
    // number and call OpenCom.
    if (!FConnected)
        FComNumber = aNumber;
}

int TEXRS232::GetComHandle() const
{
    return FConnected ? FCom.Handle() : -1;
}

void TEXRS232::ReadState()
{
    FDCB.DCBlength = sizeof(DCB);
    FCom.GetState(FDCB);
}

void TEXRS232::WriteState()
{
    FDCB.DCBlength = sizeof(DCB);
    FCom.SetState(FDCB);
}

// The change works on a freshly read FDCB, so the fields it leaves alone go back as they were
// read. On a closed port the change is not run at all, so even a value out of range passes without
// an exception.
template <typename Zmiana>
void TEXRS232::ZmienStan(Zmiana zmiana)
{
    if (!FConnected)
        return;
    ReadState();
    zmiana();
    WriteState();
}

void TEXRS232::PutFlag(uint32_t bit, bool aBool)
{
    if (aBool)
        FDCB.Flags |= bit;
    else
        FDCB.Flags &= ~bit;
}

void TEXRS232::PutTwoBits(int shift, uint8_t aByte)
{
    // The exception leaves ZmienStan before WriteState, so the port keeps its settings. Below,
    // both bits are cleared before the new pair goes in: with 1 in the field and 2 asked, a plain
    // OR would give 3.
    if (aByte > 3)
        throw ERangeError(QStringLiteral("Wartość sterowania linią portu poza zakresem 0-3: %1").arg(aByte));
    FDCB.Flags = (FDCB.Flags & ~(uint32_t(3) << shift)) | (uint32_t(aByte) << shift);
}

void TEXRS232::SetBaudRate(int32_t aBaudRate)
{
    ZmienStan([&] { FDCB.BaudRate = static_cast<uint32_t>(aBaudRate); });
}

void TEXRS232::SetByteSize(uint8_t aByte)
{
    ZmienStan([&] { FDCB.ByteSize = aByte; });
}

void TEXRS232::SetParity(uint8_t aByte)
{
    ZmienStan([&] { FDCB.Parity = aByte; });
}

void TEXRS232::SetStopBits(uint8_t aByte)
{
    ZmienStan([&] { FDCB.StopBits = aByte; });
}

void TEXRS232::SetXOnChar(char aChar)
{
    ZmienStan([&] { FDCB.XonChar = aChar; });
}

void TEXRS232::SetXOffChar(char aChar)
{
    ZmienStan([&] { FDCB.XoffChar = aChar; });
}

void TEXRS232::SetXOnLim(uint16_t aLim)
{
    ZmienStan([&] { FDCB.XonLim = aLim; });
}

void TEXRS232::SetXOffLim(uint16_t aLim)
{
    ZmienStan([&] { FDCB.XoffLim = aLim; });
}

void TEXRS232::DCBfBinary(bool aBool)
{
    ZmienStan([&] { PutFlag(DCB::fBinary, aBool); });
}

void TEXRS232::DCBfParity(bool aBool)
{
    ZmienStan([&] { PutFlag(DCB::fParity, aBool); });
}

void TEXRS232::DCBfOutxCtsFlow(bool aBool)
{
    ZmienStan([&] { PutFlag(DCB::fOutxCtsFlow, aBool); });
}

void TEXRS232::DCBfOutxDsrFlow(bool aBool)
{
    ZmienStan([&] { PutFlag(DCB::fOutxDsrFlow, aBool); });
}

void TEXRS232::DCBfDtrControl(uint8_t aByte)
{
    ZmienStan([&] { PutTwoBits(DCB::fDtrControlShift, aByte); });
}

void TEXRS232::DCBfDsrSensitivity(bool aBool)
{
    ZmienStan([&] { PutFlag(DCB::fDsrSensitivity, aBool); });
}

void TEXRS232::DCBfTXContinueOnXoff(bool aBool)
{
    ZmienStan([&] { PutFlag(DCB::fTXContinueOnXoff, aBool); });
}

void TEXRS232::DCBfOutX(bool aBool)
{
    ZmienStan([&] { PutFlag(DCB::fOutX, aBool); });
}

void TEXRS232::DCBfInX(bool aBool)
{
    ZmienStan([&] { PutFlag(DCB::fInX, aBool); });
}

void TEXRS232::DCBfErrorChar(bool aBool)
{
    ZmienStan([&] { PutFlag(DCB::fErrorChar, aBool); });
}

void TEXRS232::DCBfNull(bool aBool)
{
    ZmienStan([&] { PutFlag(DCB::fNull, aBool); });
}

void TEXRS232::DCBfRtsControl(uint8_t aByte)
{
    ZmienStan([&] { PutTwoBits(DCB::fRtsControlShift, aByte); });
}

void TEXRS232::DCBfAbortOnError(bool aBool)
{
    ZmienStan([&] { PutFlag(DCB::fAbortOnError, aBool); });
}

// No handshake in either direction, with RTS and DTR held on. Each call reads and writes the whole
// line state, so the port passes through mixed settings on the way.
void TEXRS232::SetNullModemMode()
{
    DCBfParity(false);
    DCBfOutxCtsFlow(false);
    DCBfOutxDsrFlow(false);
    DCBfOutX(false);
    DCBfInX(false);
    DCBfDsrSensitivity(false);
    DCBfRtsControl(1);
    DCBfDtrControl(1);
}

// Output waits for CTS and DSR, while RTS and DTR work as handshake lines. Unlike
// SetNullModemMode, this leaves the parity flag as it was.
void TEXRS232::SetHardwareMode()
{
    DCBfOutxCtsFlow(true);
    DCBfOutxDsrFlow(true);
    DCBfOutX(false);
    DCBfInX(false);
    DCBfDsrSensitivity(true);
    DCBfRtsControl(2);
    DCBfDtrControl(2);
}

// XON and XOFF control the flow both ways. Their characters and limits are not set here; they stay
// as the port has them.
void TEXRS232::SetSoftwareMode()
{
    DCBfOutxCtsFlow(false);
    DCBfOutxDsrFlow(false);
    DCBfOutX(true);
    DCBfInX(true);
    DCBfDsrSensitivity(false);
    DCBfRtsControl(1);
    DCBfDtrControl(1);
}

DCB TEXRS232::GetDCB()
{
    ReadState();
    return FDCB;
}

void TEXRS232::SetDCB(const DCB& aDCB)
{
    // Replaces the whole state, not one field. WriteState fills in DCBlength, so the caller's
    // value there does not matter.
    FDCB = aDCB;
    WriteState();
}

// Works as ZmienStan does, for the time-outs: all five are read and written back, so changing one
// keeps the other four.
template <typename Zmiana>
void TEXRS232::ZmienCzasy(Zmiana zmiana)
{
    if (!FConnected)
        return;
    FCom.GetTimeouts(FTIMEOUTS);
    zmiana();
    FCom.SetTimeouts(FTIMEOUTS);
}

void TEXRS232::SetReadIntervalTimeout(uint32_t aTime)
{
    ZmienCzasy([&] { FTIMEOUTS.ReadIntervalTimeout = aTime; });
}

// In the Win32 sense of these fields a read may take multiplier times bytes plus constant: 10 and
// 500 allow 700 ms for 20 bytes.
void TEXRS232::SetReadTotalTimeoutMultiplier(uint32_t aTime)
{
    ZmienCzasy([&] { FTIMEOUTS.ReadTotalTimeoutMultiplier = aTime; });
}

void TEXRS232::SetReadTotalTimeoutConstant(uint32_t aTime)
{
    ZmienCzasy([&] { FTIMEOUTS.ReadTotalTimeoutConstant = aTime; });
}

void TEXRS232::SetWriteTotalTimeoutMultiplier(uint32_t aTime)
{
    ZmienCzasy([&] { FTIMEOUTS.WriteTotalTimeoutMultiplier = aTime; });
}

void TEXRS232::SetWriteTotalTimeoutConstant(uint32_t aTime)
{
    ZmienCzasy([&] { FTIMEOUTS.WriteTotalTimeoutConstant = aTime; });
}

void TEXRS232::PurgeRXClear()
{
    if (FConnected)
        FCom.Clear(TTermiosPort::kOdczyt);
}

void TEXRS232::PurgeRXAbort()
{
    if (FConnected)
        FCom.Abort(TTermiosPort::kOdczyt);
}

void TEXRS232::PurgeTXAbort()
{
    if (FConnected)
        FCom.Abort(TTermiosPort::kZapis);
}

void TEXRS232::PurgeTXClear()
{
    if (FConnected)
        FCom.Clear(TTermiosPort::kZapis);
}

void TEXRS232::FlushBuffers()
{
    FCom.FlushOutput();
}

bool TEXRS232::IsSending()
{
    std::lock_guard lock(FCS_Sending);
    return FSending;
}

bool TEXRS232::TryStartSending()
{
    // The test and the set share one lock, so two threads asking at once cannot both get true.
    // Whoever does must reach EndSending, or later sends are refused. Receiving has its own mutex
    // and flag, which lets both directions run together.
    std::lock_guard lock(FCS_Sending);
    if (FSending)
        return false;
    FSending = true;
    return true;
}

void TEXRS232::EndSending()
{
    std::lock_guard lock(FCS_Sending);
    FSending = false;
}

bool TEXRS232::IsReceiving()
{
    std::lock_guard lock(FCS_Receiving);
    return FReceving;
}

bool TEXRS232::TryStartReceiving()
{
    std::lock_guard lock(FCS_Receiving);
    if (FReceving)
        return false;
    FReceving = true;
    return true;
}

void TEXRS232::EndReceiving()
{
    std::lock_guard lock(FCS_Receiving);
    FReceving = false;
}

bool TEXRS232::Sending()
{
    return IsSending();
}

bool TEXRS232::Receiving()
{
    return IsReceiving();
}

bool TEXRS232::DoSend(uint8_t* aBytes, uint32_t aSize, QObject* aExObj, bool aEvents)
{
    // A short write is a failure: 19 bytes of 20 give false and choose the error handler.
    const bool ok = FCom.Write(aBytes, aSize) == aSize;
    // The handler is taken while the port is still busy: once it is free, the next transfer installs its own.
    const TOnRS232Send zdarzenie = ok ? OnSend : OnSendError;
    // The flag is freed before the event, so the handler can start the next send itself.
    EndSending();
    if (aEvents && zdarzenie)
        zdarzenie(this, aExObj);
    return ok;
}

bool TEXRS232::DoReceive(uint8_t* aBytes, uint32_t aSize, QObject* aExObj, bool aEvents)
{
    // If 3 bytes of 4 arrive, the result is false and the count of 3 is not passed on.
    const bool ok = FCom.Read(aBytes, aSize) == aSize;
    // Taken while still busy, for the same reason as in DoSend.
    const TOnRS232Receive zdarzenie = ok ? OnReceive : OnReceiveError;
    EndReceiving();
    if (aEvents && zdarzenie)
        zdarzenie(this, aExObj);
    return ok;
}

bool TEXRS232::SendBytes(uint8_t* aBytes, uint32_t aSize, QObject* aExtObj, bool aWait)
{
    if (!FConnected || !TryStartSending())
        return false;
    // The waiting send answers by its result alone and no handler runs. On the worker path below,
    // true means only that the send has started.
    if (aWait)
        return DoSend(aBytes, aSize, nullptr, false);
    // Counted before the worker starts, so the destructor waits for it too. The worker is created
    // suspended to have deleteLater connected before it can finish.
    ++FWorkers;
    auto* watek = new TSendThread(true, this, aBytes, aSize, aExtObj);
    QObject::connect(watek, &QThread::finished, watek, &QObject::deleteLater);
    watek->start();
    return true;
}

bool TEXRS232::ReceiveBytes(uint8_t* aBytes, uint32_t aSize, QObject* aExtObj, bool aWait)
{
    if (!FConnected || !TryStartReceiving())
        return false;
    if (aWait)
        return DoReceive(aBytes, aSize, nullptr, false);
    // From here the worker writes to the caller's buffer through the bare pointer, so the buffer
    // must outlive the transfer.
    ++FWorkers;
    auto* watek = new TReceiveThread(true, this, aBytes, aSize, aExtObj);
    QObject::connect(watek, &QThread::finished, watek, &QObject::deleteLater);
    watek->start();
    return true;
}

void TEXRS232::WorkerEnded()
{
    --FWorkers;
}

// The caller's handlers are copied in the initializer list, before the worker's own replace them.
// In the opposite order the worker would later restore itself.
TSendThread::TSendThread(bool aSuspended, TEXRS232* aComObj, uint8_t* aBytes, uint32_t aSize, QObject* aExtObj)
    : FComObject(aComObj), FBytes(aBytes), FSize(aSize), FExtObj(aExtObj), FOnSend(aComObj->OnSend),
      FOnSendError(aComObj->OnSendError)
{
    FComObject->OnSend = [this](TEXRS232* Sender, QObject* ExObj) { DoOnSend(Sender, ExObj); };
    FComObject->OnSendError = [this](TEXRS232* Sender, QObject* ExObj) { DoOnSendError(Sender, ExObj); };
    if (!aSuspended)
        start();
}

void TSendThread::run()
{
    FComObject->DoSend(FBytes, FSize, FExtObj, true);
    // This must stay the last use of the port: once the count falls, the destructor may finish.
    FComObject->WorkerEnded();
}

// Holds the worker until the handler returns, so WorkerEnded comes after it. A handler therefore
// must not destroy the port: the destructor would wait for a count that cannot fall.
void TSendThread::DoOnSend(TEXRS232*, QObject*)
{
    NaGlownymWatku([this] { SyncSend(); });
}

void TSendThread::DoOnSendError(TEXRS232*, QObject*)
{
    NaGlownymWatku([this] { SyncSendError(); });
}

void TSendThread::SyncSend()
{
    if (FComObject->FClosing)
        return;
    // Restored before the call, so that a handler starting another send has its own handlers saved
    // by the new worker, not this one's.
    FComObject->OnSend = FOnSend;
    FComObject->OnSendError = FOnSendError;
    if (FOnSend)
        FOnSend(FComObject, FExtObj);
}

void TSendThread::SyncSendError()
{
    if (FComObject->FClosing)
        return;
    // Both handlers go back whichever way the send ended, since both were replaced.
    FComObject->OnSend = FOnSend;
    FComObject->OnSendError = FOnSendError;
    if (FOnSendError)
        FOnSendError(FComObject, FExtObj);
}

// Only the receive handlers are taken over, so a send running at the same time is not disturbed.
TReceiveThread::TReceiveThread(bool aSuspended, TEXRS232* aComObj, uint8_t* aBytes, uint32_t aSize,
                               QObject* aExtObj)
    : FComObject(aComObj), FBytes(aBytes), FSize(aSize), FExtObj(aExtObj), FOnReceive(aComObj->OnReceive),
      FOnReceiveError(aComObj->OnReceiveError)
{
    FComObject->OnReceive = [this](TEXRS232* Sender, QObject* ExObj) { DoOnReceive(Sender, ExObj); };
    FComObject->OnReceiveError = [this](TEXRS232* Sender, QObject* ExObj) { DoOnReceiveError(Sender, ExObj); };
    if (!aSuspended)
        start();
}

void TReceiveThread::run()
{
    // Returns only after the end event has been handled or dropped.
    FComObject->DoReceive(FBytes, FSize, FExtObj, true);
    FComObject->WorkerEnded();
}

void TReceiveThread::DoOnReceive(TEXRS232*, QObject*)
{
    NaGlownymWatku([this] { SyncReceive(); });
}

void TReceiveThread::DoOnReceiveError(TEXRS232*, QObject*)
{
    NaGlownymWatku([this] { SyncReceiveError(); });
}

void TReceiveThread::SyncReceive()
{
    if (FComObject->FClosing)
        return;
    FComObject->OnReceive = FOnReceive;
    FComObject->OnReceiveError = FOnReceiveError;
    // The bytes are already in the caller's buffer here. An unset handler is skipped.
    if (FOnReceive)
        FOnReceive(FComObject, FExtObj);
}

void TReceiveThread::SyncReceiveError()
{
    if (FComObject->FClosing)
        return;
    FComObject->OnReceive = FOnReceive;
    FComObject->OnReceiveError = FOnReceiveError;
    // The buffer may hold part of the block, and the handler is not told how much.
    if (FOnReceiveError)
        FOnReceiveError(FComObject, FExtObj);
}
