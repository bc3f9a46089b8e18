#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

// The line state of a serial port in the layout the drivers reason in: speed, the flag word, the XON and
// XOFF limits and characters, data bits, parity code (0 none, 1 odd, 2 even, 3 mark, 4 space) and stop
// bits (0 one, 1 one and a half, 2 two).
struct TDCB {
    // The bits of the flag word the port layer sets.
    static constexpr uint32_t fBinary = 0x0001;
    static constexpr uint32_t fOutxCtsFlow = 0x0004;
    static constexpr uint32_t fDtrControlEnable = 0x0010;
    static constexpr uint32_t fOutX = 0x0100;
    static constexpr uint32_t fInX = 0x0200;
    static constexpr uint32_t fRtsControlHandshake = 0x2000;

    uint32_t BaudRate = 9600;
    uint32_t Flags = fBinary | fDtrControlEnable;
    uint16_t XonLim = 0;
    uint16_t XoffLim = 0;
    uint8_t ByteSize = 8;
    uint8_t Parity = 0;
    uint8_t StopBits = 0;
    char XonChar = 0x11;
    char XoffChar = 0x13;
};

// Read and write time-outs in milliseconds: a one-byte read waits at most ReadTotalTimeoutConstant, a write
// of n bytes at most n times the multiplier plus the constant.
struct TCommTimeouts {
    uint32_t ReadIntervalTimeout = 0;
    uint32_t ReadTotalTimeoutMultiplier = 0;
    uint32_t ReadTotalTimeoutConstant = 0;
    uint32_t WriteTotalTimeoutMultiplier = 0;
    uint32_t WriteTotalTimeoutConstant = 0;
};

// What the serial port needs of the operating system's serial interface. Every operation answers whether it
// succeeded; none raises.
class ISerialDevice {
public:
    // The event-mask bits: the transmit queue ran empty, CTS changed.
    static constexpr uint32_t EV_TXEMPTY = 0x0004;
    static constexpr uint32_t EV_CTS = 0x0008;

    virtual ~ISerialDevice() = default;

    // Exclusive read and write access to the device file.
    virtual bool Open(const QString& devicePath) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool GetState(TDCB& state) = 0;
    virtual bool SetState(const TDCB& state) = 0;
    virtual bool SetQueueSizes(int32_t inQueue, int32_t outQueue) = 0;
    virtual bool SetTimeouts(const TCommTimeouts& timeouts) = 0;
    // The number of bytes that went out within the write time-out.
    virtual int64_t Write(const QByteArray& bytes) = 0;
    // False when no byte came within the read time-out.
    virtual bool ReadByte(uint8_t& byte) = 0;
    // Drops both queues and whatever is pending in them.
    virtual bool Purge() = 0;
    virtual bool ClearError() = 0;
    virtual bool GetEventMask(uint32_t& mask) = 0;
    virtual bool SetEventMask(uint32_t mask) = 0;
    // Waits for the next event of the mask; the only event a port waits for is the transmit queue running
    // empty, so this is a drain of the output.
    virtual bool WaitEvent() = 0;
};

// The serial interface of this machine.
std::unique_ptr<ISerialDevice> UtworzUrzadzenieSzeregowe();
