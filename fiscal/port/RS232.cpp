/*
 * Runs a fiscal printer's serial port on top of an ISerialDevice it owns, turning numbered ports
 * and enum settings into device calls. OpenCom comes first, then SetCom and SetTimeOuts, then the
 * sending and receiving methods. Those pass through Wyslane and Odebrane, which report a failure
 * when the option text asks for it, and then through WriteCom and ReadCom, which add the extra
 * steps of rsrsNew. The public fields remember the values last accepted, and SetBuffers and
 * SetTimeOuts use them to skip a request that changes nothing.
 */
#include "fiscal/port/RS232.h"

#include "fiscal/port/PortyCOM.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"

namespace {

constexpr uint32_t EventMaskNew = ISerialDevice::EV_TXEMPTY | ISerialDevice::EV_CTS;

// Zero passes; a negative value raises ERangeError before it can be cast to an unsigned field.
void SprawdzNieujemne(int32_t value, const char* what)
{
    if (value < 0)
        throw ERangeError(QStringLiteral("Port szeregowy: ujemna wartość %1 (%2)").arg(QLatin1String(what)).arg(value));
}

} // namespace

namespace RS232 {

uint32_t Predkosc(TBaud rate)
{
    // Indexed by the enum value, so the order must match TBaud: B115 is 5 and gives 115200. There
    // is no range check, so a TBaud cast from a number must lie within 0 to 7.
    static constexpr uint32_t speeds[] = {9600, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
    return speeds[rate];
}

TDCB StanLinii(TBaud Rate, TParity Parity, THwHand HwHand, TSwHand SwHand, int32_t LenIn)
{
    SprawdzNieujemne(LenIn, "LenIn");
    // The rounding remainder goes to the XOFF side: 4096 gives 1024 and 3072, 10 gives 2 and 8.
    // The largest length that fits is 87380, with limits 21845 and 65535; 87381 already raises.
    const int32_t xon = LenIn / 4;
    const int32_t xoff = LenIn - xon;
    if (xoff > 0xFFFF)
        throw ERangeError(QStringLiteral("Port szeregowy: bufor wejściowy %1 za duży dla limitu XOFF").arg(LenIn));
    TDCB state;
    state.BaudRate = Predkosc(Rate);
    // The enum's order supplies the device's parity codes, PN 0 to PS 4, so reordering TParity
    // would change the line setting.
    state.Parity = static_cast<uint8_t>(Parity);
    state.ByteSize = 8;
    state.StopBits = 0;
    state.XonChar = 0x11;
    state.XoffChar = 0x13;
    state.XonLim = static_cast<uint16_t>(xon);
    state.XoffLim = static_cast<uint16_t>(xoff);
    state.Flags = TDCB::fBinary | TDCB::fDtrControlEnable;
    if (HwHand == HHRtsCts)
        state.Flags |= TDCB::fOutxCtsFlow | TDCB::fRtsControlHandshake;
    if (SwHand == HSXonXoff)
        state.Flags |= TDCB::fOutX | TDCB::fInX;
    return state;
}

bool PokazBledy(const QByteArray& typ)
{
    // The mark may stand anywhere in the text and is case-sensitive; an empty text keeps failures
    // silent.
    return typ.contains("+k");
}

} // namespace RS232

TRS232::TRS232(TRodzajObslugi ARodzajObslugi, std::unique_ptr<ISerialDevice> device)
    : FRodzajObslugi(ARodzajObslugi), Com(std::move(device))
{
}

TRS232::~TRS232()
{
    CloseCom();
}

bool TRS232::OpenCom(int32_t aPort, const QByteArray& typ)
{
    // Asking again for the port already open succeeds without touching the device, so its line
    // settings stay. Another number closes the current port first, because there is just one
    // device object.
    if (Is_Open && Port == aPort)
        return true;
    if (Is_Open)
        CloseCom();
    // After a failed opening Port keeps its earlier number, so it is valid only together with
    // Is_Open.
    Is_Open = Com->Open(PortyCOM::UrzadzeniePortu(aPort));
    if (Is_Open)
        Port = aPort;
    else if (RS232::PokazBledy(typ))
        ShowComError(QStringLiteral("Otwarcie portu COM%1").arg(aPort));
    return Is_Open;
}

void TRS232::CloseCom()
{
    if (Is_Open)
        Com->Close();
    Is_Open = false;
}

bool TRS232::SetCom(TBaud aRate, TParity aParity, THwHand aHwHand, TSwHand aSwHand, int32_t LenIn, int32_t LenOut,
                    const QByteArray& typ)
{
    // Computed before the device is touched, so a range error leaves the line as it was.
    const TDCB wanted = RS232::StanLinii(aRate, aParity, aHwHand, aSwHand, LenIn);
    TDCB state;
    // Serves as a check that the line can be read; the values obtained are then replaced whole by
    // the wanted ones.
    bool stanOk = Com->GetState(state);
    if (stanOk) {
        state = wanted;
        stanOk = Com->SetState(state);
        if (FRodzajObslugi == rsrsNew) {
            uint32_t mask = 0;
            Com->GetEventMask(mask);
            // SetEventMask stands first in the condition so that it runs even when SetState has
            // failed. The mask read just before does not affect the new one.
            stanOk = Com->SetEventMask(EventMaskNew) && stanOk;
        }
    }
    if (stanOk) {
        Rate = aRate;
        Parity = aParity;
        HwHand = aHwHand;
        SwHand = aSwHand;
    } else if (RS232::PokazBledy(typ)) {
        ShowComError(QStringLiteral("Ustawienie parametrów transmisji"));
    }
    // A line that could not be set is a failure too, not only a message.
    const bool buforyOk = SetBuffers(LenIn, LenOut, typ);
    return stanOk && buforyOk;
}

bool TRS232::SetBuffers(int32_t LenIn, int32_t LenOut, const QByteArray& typ)
{
    SprawdzNieujemne(LenIn, "LenIn");
    SprawdzNieujemne(LenOut, "LenOut");
    // The sizes are recorded after the device accepts them, so a refused request is tried again
    // next time.
    if (LenIn == BufIN && LenOut == BufOUT)
        return true;
    if (!Com->SetQueueSizes(LenIn, LenOut)) {
        if (RS232::PokazBledy(typ))
            ShowComError(QStringLiteral("Ustawienie rozmiarów buforów we-wy"));
        return false;
    }
    BufIN = LenIn;
    BufOUT = LenOut;
    return true;
}

bool TRS232::SetTimeOuts(int32_t aReadTO, int32_t aWriteTO, const QByteArray& typ)
{
    SprawdzNieujemne(aReadTO, "ReadTO");
    SprawdzNieujemne(aWriteTO, "WriteTO");
    if (aReadTO == ReadTO && aWriteTO == WriteTO)
        return true;
    // With a zero multiplier the read limit is just aReadTO. Writing gets 2 ms a byte on top of
    // aWriteTO: 100 bytes with 500 may take 700 ms.
    TimeOuts.ReadIntervalTimeout = 1;
    TimeOuts.ReadTotalTimeoutMultiplier = 0;
    TimeOuts.ReadTotalTimeoutConstant = static_cast<uint32_t>(aReadTO);
    TimeOuts.WriteTotalTimeoutMultiplier = 2;
    TimeOuts.WriteTotalTimeoutConstant = static_cast<uint32_t>(aWriteTO);
    if (!Com->SetTimeouts(TimeOuts)) {
        if (RS232::PokazBledy(typ))
            ShowComError(QStringLiteral("Ustawienie czasów oczekiwania portu"));
        return false;
    }
    // Updated on success alone; otherwise the comparison above would take a refused setting for
    // one in force.
    ReadTO = aReadTO;
    WriteTO = aWriteTO;
    return true;
}

int64_t TRS232::WriteCom(const QByteArray& bytes)
{
    if (!Is_Open)
        return 0;
    const int64_t written = Com->Write(bytes);
    // A partial write is already a failure, so there is no waiting for it. The result of the wait
    // does not change the count returned.
    if (FRodzajObslugi == rsrsNew && written == bytes.size())
        Com->WaitEvent();
    return written;
}

bool TRS232::ReadCom(uint8_t& byte)
{
    if (!Is_Open)
        return false;
    if (FRodzajObslugi == rsrsNew)
        Com->ClearError();
    return Com->ReadByte(byte);
}

bool TRS232::Wyslane(const QByteArray& bytes, const QByteArray& typ, const char16_t* operacja)
{
    // A partial write counts as failure, while an empty sequence counts as sent because both sides
    // are 0.
    const bool ok = WriteCom(bytes) == bytes.size();
    if (!ok && RS232::PokazBledy(typ))
        ShowComError(QString::fromUtf16(operacja));
    return ok;
}

bool TRS232::Odebrane(uint8_t& byte, const QByteArray& typ)
{
    const bool ok = ReadCom(byte);
    if (!ok && RS232::PokazBledy(typ))
        ShowComError(QStringLiteral("Odebranie znaku z portu"));
    return ok;
}

bool TRS232::SendChar(char C, const QByteArray& typ)
{
    return Wyslane(QByteArray(1, C), typ, u"Wysłanie do portu");
}

bool TRS232::SendByte(uint8_t B, const QByteArray& typ)
{
    return Wyslane(QByteArray(1, static_cast<char>(B)), typ, u"Wysłanie znaku do portu");
}

bool TRS232::SendString(const QByteArray& S, const QByteArray& typ)
{
    return Wyslane(S, typ, u"Wysłanie ciągu znaków do portu");
}

bool TRS232::RecChar(char& C, const QByteArray& typ)
{
    // The local byte keeps C unchanged when nothing was received.
    uint8_t byte = 0;
    const bool ok = Odebrane(byte, typ);
    if (ok)
        C = static_cast<char>(byte);
    return ok;
}

bool TRS232::RecByte(uint8_t& B, const QByteArray& typ)
{
    return Odebrane(B, typ);
}

bool TRS232::Flush(const QByteArray& typ)
{
    // A closed port is a failure here, whereas CloseCom accepts it silently.
    const bool ok = Is_Open && Com->Purge();
    if (!ok && RS232::PokazBledy(typ))
        ShowComError(QStringLiteral("Wyczyszczenie buforów we-wy"));
    return ok;
}

void TRS232::ShowComError(const QString& operacja)
{
    BladOkAnsi(Global::convertToAnsiString(
                   QStringLiteral("Błąd komunikacji z drukarką fiskalną podcza wykonywania operacji:\r%1.").arg(operacja)),
               100);
}
