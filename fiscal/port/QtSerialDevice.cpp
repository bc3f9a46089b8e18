/*
 * Drives a serial line through QSerialPort, translating TDCB codes into Qt's settings and, for
 * XON/XOFF, into termios flags on the same descriptor. Open must succeed first: it detects a
 * pseudo-terminal and takes a first reading of the line into FState, which SetState replaces once
 * a new state has been accepted. SetTimeouts just stores its limits, and Write and ReadByte turn
 * them into deadlines for their waiting loops. On a pseudo-terminal, refused parity, handshake or
 * DTR settings do not fail SetState.
 */
#include "fiscal/port/QtSerialDevice.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <termios.h>

namespace {

// Codes outside 1 to 4 fall back to no parity, so the result is a valid Qt value; ParityCode is
// the inverse and answers 0 for that case.
QSerialPort::Parity QtParity(uint8_t code)
{
    switch (code) {
    case 1:
        return QSerialPort::OddParity;
    case 2:
        return QSerialPort::EvenParity;
    case 3:
        return QSerialPort::MarkParity;
    case 4:
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

uint8_t ParityCode(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::OddParity:
        return 1;
    case QSerialPort::EvenParity:
        return 2;
    case QSerialPort::MarkParity:
        return 3;
    case QSerialPort::SpaceParity:
        return 4;
    default:
        return 0;
    }
}

// The code is not the number of stop bits: 0 means one, 1 means one and a half, 2 means two.
QSerialPort::StopBits QtStopBits(uint8_t code)
{
    switch (code) {
    case 1:
        return QSerialPort::OneAndHalfStop;
    case 2:
        return QSerialPort::TwoStop;
    default:
        return QSerialPort::OneStop;
    }
}

} // namespace

std::unique_ptr<ISerialDevice> UtworzUrzadzenieSzeregowe()
{
    return std::make_unique<TQtSerialDevice>();
}

bool TQtSerialDevice::Open(const QString& devicePath)
{
    FPort.setPortName(devicePath);
    // The canonical path resolves symbolic links, so a link that leads to /dev/pts/3 is recognised
    // as well.
    FPseudoTerminal = QFileInfo(devicePath).canonicalFilePath().startsWith(QStringLiteral("/dev/pts/"));
    if (!FPort.open(QIODevice::ReadWrite))
        return false;
    // FState is both source and target here: the baud rate, data bits and parity Qt reports are
    // laid over what it already holds.
    GetState(FState);
    return true;
}

void TQtSerialDevice::Close()
{
    if (FPort.isOpen())
        FPort.close();
}

bool TQtSerialDevice::IsOpen() const
{
    return FPort.isOpen();
}

bool TQtSerialDevice::GetState(TDCB& state)
{
    if (!FPort.isOpen())
        return false;
    // Flags, stop bits, XON/XOFF characters and limits are not read back from Qt, so they come
    // from the last accepted state; on a pseudo-terminal the parity does too.
    state = FState;
    state.BaudRate = static_cast<uint32_t>(FPort.baudRate());
    state.ByteSize = static_cast<uint8_t>(FPort.dataBits());
    if (!FPseudoTerminal)
        state.Parity = ParityCode(FPort.parity());
    return true;
}

bool TQtSerialDevice::SetState(const TDCB& state)
{
    if (!FPort.isOpen())
        return false;
    // Qt has one hardware setting for both directions, so either CTS output flow or the RTS
    // handshake value in the 0x3000 field switches it on.
    const bool hardware =
        (state.Flags & TDCB::fOutxCtsFlow) != 0 || (state.Flags & 0x3000) == TDCB::fRtsControlHandshake;
    bool ok = FPort.setBaudRate(static_cast<qint32>(state.BaudRate))
              && FPort.setDataBits(static_cast<QSerialPort::DataBits>(state.ByteSize))
              && FPort.setStopBits(QtStopBits(state.StopBits));
    // Kept apart from ok because a pseudo-terminal may refuse these two, while baud rate, data
    // bits and stop bits must succeed everywhere.
    const bool lineOk = FPort.setParity(QtParity(state.Parity))
                        && FPort.setFlowControl(hardware ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
    ok = ok && (lineOk || FPseudoTerminal);
    // Must follow setFlowControl, which rewrites the same termios input flags and would undo the
    // XON/XOFF choice.
    ok = ok && SetSoftwareHandshake(state);
    if (ok && (state.Flags & 0x0030) == TDCB::fDtrControlEnable)
        ok = FPort.setDataTerminalReady(true) || FPseudoTerminal;
    if (ok)
        FState = state;
    return ok;
}

// XON/XOFF may go with the hardware handshake, which Qt's one flow-control setting cannot say.
bool TQtSerialDevice::SetSoftwareHandshake(const TDCB& state)
{
    termios line{};
    if (::tcgetattr(FPort.handle(), &line) != 0)
        return FPseudoTerminal;
    // Cleared first so that a direction no longer wanted is switched off. IXANY is not set again,
    // so paused output resumes on the XON character, not on any byte.
    line.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    if (state.Flags & TDCB::fOutX)
        line.c_iflag |= IXON;
    if (state.Flags & TDCB::fInX)
        line.c_iflag |= IXOFF;
    line.c_cc[VSTART] = static_cast<cc_t>(state.XonChar);
    line.c_cc[VSTOP] = static_cast<cc_t>(state.XoffChar);
    return ::tcsetattr(FPort.handle(), TCSANOW, &line) == 0 || FPseudoTerminal;
}

// The kernel keeps queues of its own size; the request is accepted on an open port.
bool TQtSerialDevice::SetQueueSizes(int32_t, int32_t)
{
    return FPort.isOpen();
}

bool TQtSerialDevice::SetTimeouts(const TCommTimeouts& timeouts)
{
    if (!FPort.isOpen())
        return false;
    FTimeouts = timeouts;
    return true;
}

int64_t TQtSerialDevice::Write(const QByteArray& bytes)
{
    if (!FPort.isOpen())
        return 0;
    if (bytes.isEmpty())
        return 0;
    if (FPort.write(bytes) != bytes.size())
        return 0;
    // With a multiplier of 2 and a constant of 500, ten bytes get 520 ms. The 64-bit cast keeps
    // the product from overflowing.
    const int64_t limit = int64_t(FTimeouts.WriteTotalTimeoutMultiplier) * bytes.size()
                          + FTimeouts.WriteTotalTimeoutConstant;
    QElapsedTimer elapsed;
    elapsed.start();
    // One wait may end after part of the data has gone, so the loop repeats with the time that is
    // left.
    while (FPort.bytesToWrite() > 0) {
        const int64_t left = limit - elapsed.elapsed();
        if (left <= 0 || !FPort.waitForBytesWritten(static_cast<int>(left)))
            break;
    }
    // Bytes still queued at the deadline are dropped, so they cannot go out ahead of a later
    // write; with 4 of 10 left the answer is 6.
    const int64_t pending = FPort.bytesToWrite();
    if (pending > 0)
        FPort.clear(QSerialPort::Output);
    return bytes.size() - pending;
}

bool TQtSerialDevice::ReadByte(uint8_t& byte)
{
    if (!FPort.isOpen())
        return false;
    // A byte already buffered is returned without waiting. Otherwise ReadTotalTimeoutConstant
    // alone sets the limit, and 0 means no wait.
    if (FPort.bytesAvailable() == 0) {
        QElapsedTimer elapsed;
        elapsed.start();
        const int64_t limit = FTimeouts.ReadTotalTimeoutConstant;
        while (FPort.bytesAvailable() == 0) {
            const int64_t left = limit - elapsed.elapsed();
            if (left <= 0 || !FPort.waitForReadyRead(static_cast<int>(left)))
                break;
        }
    }
    char ch = 0;
    if (!FPort.getChar(&ch))
        return false;
    byte = static_cast<uint8_t>(ch);
    return true;
}

bool TQtSerialDevice::Purge()
{
    return FPort.isOpen() && FPort.clear(QSerialPort::AllDirections);
}

bool TQtSerialDevice::ClearError()
{
    if (!FPort.isOpen())
        return false;
    FPort.clearError();
    return true;
}

bool TQtSerialDevice::GetEventMask(uint32_t& mask)
{
    mask = FEventMask;
    return FPort.isOpen();
}

bool TQtSerialDevice::SetEventMask(uint32_t mask)
{
    if (!FPort.isOpen())
        return false;
    FEventMask = mask;
    return true;
}

// Write empties Qt's buffer; tcdrain then blocks until the kernel has transmitted its own queue.
bool TQtSerialDevice::WaitEvent()
{
    return FPort.isOpen() && ::tcdrain(FPort.handle()) == 0;
}
