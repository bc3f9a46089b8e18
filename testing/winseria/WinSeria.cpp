// A stand-in of the Elzab maker's communication library for the tests: it speaks the printer's ESC commands
// over the serial line named by the environment variable WINSERIA_URZADZENIE (the Elzab simulator's
// pseudo-terminal). Error codes: 1 port not open (with a text), 7 nothing to send, 9 no answer, 24 NAK.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#define WINSERIA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr uint8_t ESC = 0x1B;
constexpr uint8_t ACK = 0x06;
constexpr uint8_t NAK = 0x15;
// In milliseconds, and for each byte waited for, not for a whole answer.
constexpr int CzasOdpowiedzi = 2000;

// One port serves the whole library; -1 means closed.
int Port = -1;
int32_t KodBledu = 0;
const char* TekstBledu = "";
bool Przekroczono = false;

// Keeps only the pointer, so the text must be a literal or live as long. Leaving it out also
// clears the text of an earlier error.
void Blad(int32_t kod, const char* tekst = "")
{
    KodBledu = kod;
    TekstBledu = tekst;
}

bool Otwarty()
{
    if (Port < 0)
        Blad(1, "Port nie jest otwarty.");
    return Port >= 0;
}

// Goes on after a partial write or an interrupted call until every byte is out. A length of 0
// succeeds at once, which RSSequence relies on for commands without data. It sets no error code
// itself.
bool Zapisz(const uint8_t* bajty, size_t ile)
{
    size_t done = 0;
    while (done < ile) {
        const ssize_t n = ::write(Port, bajty + done, ile - done);
        if (n < 0 && errno != EINTR)
            return false;
        if (n > 0)
            done += static_cast<size_t>(n);
    }
    return true;
}

bool Czytaj(uint8_t& bajt)
{
    pollfd fd{Port, POLLIN, 0};
    // The flag is set anew with every byte read, so TimeOut tells about the latest one only.
    Przekroczono = ::poll(&fd, 1, CzasOdpowiedzi) <= 0;
    return !Przekroczono && ::read(Port, &bajt, 1) == 1;
}

} // namespace

WINSERIA_EXPORT uint8_t IsError(char** ErrorMsg, int32_t* ErrorCode)
{
    // The caller provides the buffer, which must hold at least 255 bytes: up to 254 characters and
    // the NUL. Either pointer may be null.
    if (ErrorMsg != nullptr && *ErrorMsg != nullptr) {
        std::strncpy(*ErrorMsg, TekstBledu, 254);
        (*ErrorMsg)[254] = '\0';
    }
    if (ErrorCode != nullptr)
        *ErrorCode = KodBledu;
    return KodBledu != 0;
}

// The port settings are ignored; the environment variable alone picks the device, and the line is
// put in raw mode so that control bytes pass unchanged.
WINSERIA_EXPORT int32_t iInitializePort(uint8_t, int32_t, int32_t, int32_t)
{
    const char* urzadzenie = std::getenv("WINSERIA_URZADZENIE");
    if (urzadzenie == nullptr) {
        Blad(2, "Nie wskazano urzadzenia portu.");
        return 2;
    }
    Port = ::open(urzadzenie, O_RDWR | O_NOCTTY);
    if (Port < 0) {
        Blad(2, "Nie mozna otworzyc portu.");
        return 2;
    }
    termios line{};
    ::tcgetattr(Port, &line);
    ::cfmakeraw(&line);
    ::tcsetattr(Port, TCSANOW, &line);
    Blad(0);
    return 0;
}

// May be called again or without an open port, as it then closes nothing.
WINSERIA_EXPORT int32_t UnInitializePort()
{
    if (Port >= 0)
        ::close(Port);
    Port = -1;
    return 0;
}

WINSERIA_EXPORT int32_t ClearPort()
{
    return Port >= 0 ? ::tcflush(Port, TCIOFLUSH) : 0;
}

WINSERIA_EXPORT int32_t WriteByte(uint8_t wByte)
{
    return Otwarty() && Zapisz(&wByte, 1) ? 1 : 0;
}

WINSERIA_EXPORT int32_t ReadByte(uint8_t* rByte)
{
    if (!Otwarty())
        return 0;
    if (!Czytaj(*rByte)) {
        Blad(9);
        return 0;
    }
    return 1;
}

WINSERIA_EXPORT int32_t WriteData(int32_t MaxLen, const char* Buffer)
{
    if (!Otwarty())
        return 0;
    if (MaxLen <= 0) {
        Blad(7);
        return 0;
    }
    return Zapisz(reinterpret_cast<const uint8_t*>(Buffer), static_cast<size_t>(MaxLen)) ? MaxLen : 0;
}

WINSERIA_EXPORT int32_t ReadData(int32_t MaxLen, char* rChBuffer)
{
    int32_t n = 0;
    uint8_t bajt = 0;
    // Stops at the first byte that does not come in time and returns what it has. This sets no
    // error code; the caller sees a short count and can ask TimeOut.
    while (Otwarty() && n < MaxLen && Czytaj(bajt))
        rChBuffer[n++] = static_cast<char>(bajt);
    return n;
}

WINSERIA_EXPORT uint8_t TimeOut()
{
    return Przekroczono;
}

#ifndef WINSERIA_BEZ_SEKWENCJI
// ESC, the control code and the data; then the answer byte and the data after it, placed from the start of the
// input buffer.
WINSERIA_EXPORT uint8_t RSSequence(uint8_t ControlCode, uint8_t QuantityOfBytesToReceive, uint8_t QuantityOfBytesToSend,
                                   uint8_t* InputBuffer, uint8_t* OutputBuffer)
{
    if (!Otwarty())
        return 1;
    const uint8_t naglowek[] = {ESC, ControlCode};
    if (!Zapisz(naglowek, 2) || !Zapisz(OutputBuffer, QuantityOfBytesToSend)) {
        Blad(1, "Blad zapisu do portu.");
        return 1;
    }
    // Nothing is to be received, so not even the answer byte is waited for.
    if (QuantityOfBytesToReceive == 0) {
        Blad(0);
        return 0;
    }
    uint8_t odpowiedz = 0;
    if (!Czytaj(odpowiedz)) {
        Blad(9);
        return 1;
    }
    // The quantity includes the answer byte: 4 means that byte and three more, placed in
    // InputBuffer[0] to InputBuffer[2].
    for (int i = 0; i + 1 < QuantityOfBytesToReceive; ++i)
        if (!Czytaj(InputBuffer[i])) {
            Blad(9);
            return 1;
        }
    if (odpowiedz == NAK) {
        Blad(24);
        return 1;
    }
    // An answer byte that is neither ACK nor NAK is reported like a missing answer.
    if (odpowiedz != ACK) {
        Blad(9);
        return 1;
    }
    Blad(0);
    return 0;
}
#endif
