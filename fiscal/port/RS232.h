#pragma once

#include "fiscal/port/SerialDevice.h"

#include <QByteArray>
#include <cstdint>
#include <memory>

// rsrsNew waits, after every write, until the output has gone out and clears the port's error state before
// every read.
enum TRodzajObslugi : uint8_t { rsrsNormal, rsrsNew };
enum TBaud : uint8_t { B9, B19, B38, B56, B57, B115, B128, B256 };
enum TParity : uint8_t { PN, PO, PE, PM, PS };
enum THwHand : uint8_t { HHNo, HHRtsCts };
enum TSwHand : uint8_t { HSNo, HSXonXoff };

namespace RS232 {

uint32_t Predkosc(TBaud rate);
// The line state of SetCom: 8 data bits, one stop bit, XON 0x11 and XOFF 0x13 with the limits of the input
// queue's quarter and the rest, and the flag word rebuilt from raw mode and DTR. Raises ERangeError when the
// XOFF limit does not fit 16 bits or LenIn is negative.
TDCB StanLinii(TBaud Rate, TParity Parity, THwHand HwHand, TSwHand SwHand, int32_t LenIn);
// Whether the option text asks for failures to be shown ("+k").
bool PokazBledy(const QByteArray& typ);

} // namespace RS232

// The plain synchronous serial port of the fiscal printers, opened by COM number. Every operation answers
// whether it succeeded; with "+k" in the option text a failure is also shown to the user.
class TRS232 {
public:
    explicit TRS232(TRodzajObslugi ARodzajObslugi,
                    std::unique_ptr<ISerialDevice> device = UtworzUrzadzenieSzeregowe());
    ~TRS232();
    TRS232(const TRS232&) = delete;
    TRS232& operator=(const TRS232&) = delete;

    bool OpenCom(int32_t aPort, const QByteArray& typ);
    void CloseCom();
    bool SetCom(TBaud aRate, TParity aParity, THwHand aHwHand, TSwHand aSwHand, int32_t LenIn, int32_t LenOut,
                const QByteArray& typ);
    bool SetTimeOuts(int32_t aReadTO, int32_t aWriteTO, const QByteArray& typ);
    bool SendChar(char C, const QByteArray& typ);
    bool SendByte(uint8_t B, const QByteArray& typ);
    bool SendString(const QByteArray& S, const QByteArray& typ);
    bool RecChar(char& C, const QByteArray& typ);
    bool RecByte(uint8_t& B, const QByteArray& typ);
    bool Flush(const QByteArray& typ);
    TRodzajObslugi RodzajObslugi() const { return FRodzajObslugi; }

    int32_t Port = 0;
    bool Is_Open = false;
    TCommTimeouts TimeOuts;
    int32_t ReadTO = 0;
    int32_t WriteTO = 0;
    int32_t BufIN = 0;
    int32_t BufOUT = 0;
    TBaud Rate = B9;
    TParity Parity = PN;
    THwHand HwHand = HHNo;
    TSwHand SwHand = HSNo;

private:
    bool SetBuffers(int32_t LenIn, int32_t LenOut, const QByteArray& typ);
    int64_t WriteCom(const QByteArray& bytes);
    bool ReadCom(uint8_t& byte);
    bool Wyslane(const QByteArray& bytes, const QByteArray& typ, const char16_t* operacja);
    bool Odebrane(uint8_t& byte, const QByteArray& typ);
    static void ShowComError(const QString& operacja);

    const TRodzajObslugi FRodzajObslugi;
    std::unique_ptr<ISerialDevice> Com;
};
