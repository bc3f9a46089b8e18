#pragma once

#include "fiscal/port/SerialDevice.h"

#include <QSerialPort>

// The serial interface over Qt SerialPort. A pseudo-terminal has no line: the parity, the handshake and the
// modem lines it cannot take are left as they are there, so that simulated printers can stand on one.
class TQtSerialDevice final : public ISerialDevice {
public:
    bool Open(const QString& devicePath) override;
    void Close() override;
    bool IsOpen() const override;
    bool GetState(TDCB& state) override;
    bool SetState(const TDCB& state) override;
    bool SetQueueSizes(int32_t inQueue, int32_t outQueue) override;
    bool SetTimeouts(const TCommTimeouts& timeouts) override;
    int64_t Write(const QByteArray& bytes) override;
    bool ReadByte(uint8_t& byte) override;
    bool Purge() override;
    bool ClearError() override;
    bool GetEventMask(uint32_t& mask) override;
    bool SetEventMask(uint32_t mask) override;
    bool WaitEvent() override;

private:
    bool SetSoftwareHandshake(const TDCB& state);

    QSerialPort FPort;
    TCommTimeouts FTimeouts;
    TDCB FState;
    uint32_t FEventMask = 0;
    bool FPseudoTerminal = false;
};
