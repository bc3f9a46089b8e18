#pragma once

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

// The serial line state in the platform's 28-byte layout; the flag word holds the bits of TEXRS232's setters.
struct DCB {
    static constexpr uint32_t fBinary = 0x0001;
    static constexpr uint32_t fParity = 0x0002;
    static constexpr uint32_t fOutxCtsFlow = 0x0004;
    static constexpr uint32_t fOutxDsrFlow = 0x0008;
    static constexpr int fDtrControlShift = 4;
    static constexpr uint32_t fDsrSensitivity = 0x0040;
    static constexpr uint32_t fTXContinueOnXoff = 0x0080;
    static constexpr uint32_t fOutX = 0x0100;
    static constexpr uint32_t fInX = 0x0200;
    static constexpr uint32_t fErrorChar = 0x0400;
    static constexpr uint32_t fNull = 0x0800;
    static constexpr int fRtsControlShift = 12;
    static constexpr uint32_t fAbortOnError = 0x4000;

    uint32_t DCBlength = sizeof(DCB);
    uint32_t BaudRate = 9600;
    uint32_t Flags = 0x0001 | (1u << 4) | (1u << 12);
    uint16_t wReserved = 0;
    uint16_t XonLim = 0;
    uint16_t XoffLim = 0;
    uint8_t ByteSize = 8;
    uint8_t Parity = 0;
    uint8_t StopBits = 0;
    char XonChar = 0x11;
    char XoffChar = 0x13;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
    uint16_t wReserved1 = 0;
};
static_assert(sizeof(DCB) == 28, "the line-state record keeps the platform's layout");

// The five time-outs of a port in milliseconds.
struct COMMTIMEOUTS {
    uint32_t ReadIntervalTimeout = 0;
    uint32_t ReadTotalTimeoutMultiplier = 0;
    uint32_t ReadTotalTimeoutConstant = 0;
    uint32_t WriteTotalTimeoutMultiplier = 0;
    uint32_t WriteTotalTimeoutConstant = 0;
};

// A serial device file opened for transfers that may run on other threads: a read and a write can go on at
// the same time, each bounded by the time-out record (a read of n bytes waits at most n times the multiplier
// plus the constant, or without limit when both are 0) and each cut short by the abort of its direction.
// The line state maps onto termios and is read back as it was last written; a pseudo-terminal, which has no
// line, is given the handshake and the characters but keeps eight data bits without parity.
class TTermiosPort {
public:
    enum TKierunek : uint8_t { kOdczyt = 0, kZapis = 1 };

    TTermiosPort();
    ~TTermiosPort();
    TTermiosPort(const TTermiosPort&) = delete;
    TTermiosPort& operator=(const TTermiosPort&) = delete;

    // Exclusive access; false when the device does not exist or is taken.
    bool Open(const QString& devicePath);
    void Close();
    bool IsOpen() const { return FFd >= 0; }
    int Handle() const { return FFd; }

    bool GetState(DCB& state) const;
    bool SetState(const DCB& state);
    bool GetTimeouts(COMMTIMEOUTS& timeouts) const;
    bool SetTimeouts(const COMMTIMEOUTS& timeouts);
    // Ends the transfer of the direction that is waiting now.
    void Abort(TKierunek kierunek);
    // Ends every transfer, now and from now on: the port is going away.
    void AbortAll();
    // Drops what waits in the queue of the direction.
    bool Clear(TKierunek kierunek);
    // Waits until the output queue has gone out.
    bool FlushOutput();

    // The number of bytes moved before the time-out, the abort or a failure.
    uint32_t Write(const uint8_t* bytes, uint32_t size);
    uint32_t Read(uint8_t* bytes, uint32_t size);

private:
    // Waits for the file to be ready for the direction at most limitMs (-1 without limit); false on time-out,
    // abort or a broken line.
    bool Czekaj(TKierunek kierunek, int64_t limitMs, uint64_t pokolenie);

    int FFd = -1;
    bool FPseudoTerminal = false;
    std::array<int, 2> FPrzerwij{-1, -1};
    std::array<std::atomic<uint64_t>, 2> FPokolenie{};
    std::atomic<bool> FKoniec{false};
    DCB FStan;
    mutable std::mutex FMutexCzasow;
    COMMTIMEOUTS FCzasy;
};
