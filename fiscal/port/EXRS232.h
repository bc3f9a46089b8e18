#pragma once

#include "fiscal/port/TermiosPort.h"

#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

class QObject;
class TEXRS232;

// The end events of the background transfers: the port and the caller's object handed to the transfer.
using TOnRS232Send = std::function<void(TEXRS232* Sender, QObject* ExObj)>;
using TOnRS232Receive = std::function<void(TEXRS232* Sender, QObject* ExObj)>;
using TOnRS232Error = std::function<void(TEXRS232* Sender, QObject* ExObj)>;

// The extended serial port of the fiscal printers: the whole line state, the five time-outs, the purges, and
// transfers of a block of bytes that either wait for their end or run on a worker thread of their own and
// report their end on the main thread. One send and one receive may run at a time, side by side. Nothing
// raises or shows a message: the setters ignore the platform's answer, the transfers answer by their result
// and their events. COM n is the device of PortyCOM.
class TEXRS232 {
public:
    TEXRS232();
    TEXRS232(int32_t aComNumber, bool aConnect);
    // Ends the transfers still running (their events are dropped) before the port closes.
    ~TEXRS232();
    TEXRS232(const TEXRS232&) = delete;
    TEXRS232& operator=(const TEXRS232&) = delete;

    bool OpenCom();
    void CloseCom();
    void SetPortNumber(int32_t aNumber);
    // The open port's descriptor, -1 (the invalid handle) while closed.
    int GetComHandle() const;

    void SetBaudRate(int32_t aBaudRate);
    void SetByteSize(uint8_t aByte);
    void SetParity(uint8_t aByte);
    void SetStopBits(uint8_t aByte);
    void SetXOnChar(char aChar);
    void SetXOffChar(char aChar);
    void SetXOnLim(uint16_t aLim);
    void SetXOffLim(uint16_t aLim);

    void DCBfBinary(bool aBool);
    void DCBfParity(bool aBool);
    void DCBfOutxCtsFlow(bool aBool);
    void DCBfOutxDsrFlow(bool aBool);
    // 0 off, 1 on, 2 handshake; ERangeError above 3.
    void DCBfDtrControl(uint8_t aByte);
    void DCBfDsrSensitivity(bool aBool);
    void DCBfTXContinueOnXoff(bool aBool);
    void DCBfOutX(bool aBool);
    void DCBfInX(bool aBool);
    void DCBfErrorChar(bool aBool);
    void DCBfNull(bool aBool);
    // 0 off, 1 on, 2 handshake, 3 toggle; ERangeError above 3.
    void DCBfRtsControl(uint8_t aByte);
    void DCBfAbortOnError(bool aBool);

    void SetNullModemMode();
    void SetHardwareMode();
    void SetSoftwareMode();
    DCB GetDCB();
    void SetDCB(const DCB& aDCB);

    void SetReadIntervalTimeout(uint32_t aTime);
    void SetReadTotalTimeoutMultiplier(uint32_t aTime);
    void SetReadTotalTimeoutConstant(uint32_t aTime);
    void SetWriteTotalTimeoutMultiplier(uint32_t aTime);
    void SetWriteTotalTimeoutConstant(uint32_t aTime);

    void PurgeRXClear();
    void PurgeRXAbort();
    void PurgeTXAbort();
    void PurgeTXClear();
    void FlushBuffers();

    // With aWait the transfer runs here and answers its outcome; otherwise it starts on a worker and the end
    // comes as an event on the main thread, the buffer staying the caller's until then. False on a closed
    // port and while a transfer of the same direction runs.
    bool SendBytes(uint8_t* aBytes, uint32_t aSize, QObject* aExtObj, bool aWait);
    bool ReceiveBytes(uint8_t* aBytes, uint32_t aSize, QObject* aExtObj, bool aWait);
    bool Sending();
    bool Receiving();

    bool Connected() const { return FConnected; }
    int32_t ComNumber() const { return FComNumber; }

    TOnRS232Send OnSend;
    TOnRS232Receive OnReceive;
    TOnRS232Error OnSendError;
    TOnRS232Error OnReceiveError;

private:
    friend class TSendThread;
    friend class TReceiveThread;

    template <typename Zmiana>
    void ZmienStan(Zmiana zmiana);
    template <typename Zmiana>
    void ZmienCzasy(Zmiana zmiana);
    void PutFlag(uint32_t bit, bool aBool);
    void PutTwoBits(int shift, uint8_t aByte);
    void ReadState();
    void WriteState();

    bool IsSending();
    bool TryStartSending();
    void EndSending();
    bool IsReceiving();
    bool TryStartReceiving();
    void EndReceiving();
    bool DoSend(uint8_t* aBytes, uint32_t aSize, QObject* aExObj, bool aEvents);
    bool DoReceive(uint8_t* aBytes, uint32_t aSize, QObject* aExObj, bool aEvents);
    void WorkerEnded();

    TTermiosPort FCom;
    int32_t FComNumber = 0;
    bool FConnected = false;
    std::mutex FCS_Sending;
    std::mutex FCS_Receiving;
    bool FSending = false;
    bool FReceving = false;
    DCB FDCB;
    COMMTIMEOUTS FTIMEOUTS;
    std::atomic<int> FWorkers{0};
    std::atomic<bool> FClosing{false};
};

// A background send: the port's send events point at the worker until its end is handed to the main thread,
// where the caller's handlers are put back before the one that fits runs.
class TSendThread : public QThread {
public:
    TSendThread(bool aSuspended, TEXRS232* aComObj, uint8_t* aBytes, uint32_t aSize, QObject* aExtObj);

protected:
    void run() override;

private:
    void DoOnSend(TEXRS232* Sender, QObject* ExObj);
    void DoOnSendError(TEXRS232* Sender, QObject* ExObj);
    void SyncSend();
    void SyncSendError();

    TEXRS232* FComObject;
    uint8_t* FBytes;
    uint32_t FSize;
    QObject* FExtObj;
    TOnRS232Send FOnSend;
    TOnRS232Error FOnSendError;
};

// The receive counterpart of TSendThread.
class TReceiveThread : public QThread {
public:
    TReceiveThread(bool aSuspended, TEXRS232* aComObj, uint8_t* aBytes, uint32_t aSize, QObject* aExtObj);

protected:
    void run() override;

private:
    void DoOnReceive(TEXRS232* Sender, QObject* ExObj);
    void DoOnReceiveError(TEXRS232* Sender, QObject* ExObj);
    void SyncReceive();
    void SyncReceiveError();

    TEXRS232* FComObject;
    uint8_t* FBytes;
    uint32_t FSize;
    QObject* FExtObj;
    TOnRS232Receive FOnReceive;
    TOnRS232Error FOnReceiveError;
};
