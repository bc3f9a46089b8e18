/*
 * Carries out the port operations of an Elzab printer through functions bound at run time from the
 * maker's library. The constructor loads the library and fills the table F, or raises; the
 * operations that call the library check that it is loaded before using F. OpenCom must precede
 * the transfers, and the destructor closes an open port before unloading. Failures lead to
 * ShowElzabError, which asks the library for its text, while FError keeps the code from OpenCom or
 * a failed RSSSequence.
 */
#include "fiscal/port/RS232Elzab.h"

#include "fiscal/port/RS232.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"

#include <QDir>
#include <memory>

namespace {

// The library's answer when the printer refused a command with NAK.
constexpr int32_t KodNAK = 24;
// Characters without the terminating zero; the buffers are allocated one larger.
constexpr int32_t RozmiarTekstuBledu = 255;

} // namespace

TRS232ELZAB::TRS232ELZAB(const QString& folder)
{
    LoadLib(folder);
}

TRS232ELZAB::~TRS232ELZAB()
{
    // The port goes first: CloseCom calls into the library, and FreeLib clears the entries it
    // needs.
    if (FPortIsOpen)
        CloseCom();
    FreeLib();
}

QString TRS232ELZAB::NazwaBiblioteki()
{
    return QStringLiteral("libWinSeria.so");
}

QString TRS232ELZAB::DllVersion() const
{
    // A fixed text; the library itself is not asked.
    return QStringLiteral("2.50");
}

void TRS232ELZAB::LoadLib(const QString& folder)
{
    FLibHandle.setFileName(QDir(folder).filePath(NazwaBiblioteki()));
    if (!FLibHandle.load())
        throw Exception(QStringLiteral("Błąd ładowania bilioteki do obsługi drukarki fikalnej. Prawdopodobnie brak "
                                       "pliku \"%1\".\r\rWystąpił błąd: %2")
                            .arg(NazwaBiblioteki(), FLibHandle.errorString()));
    GetProc(F.IsError, "IsError");
    GetProc(F.iInitializePort, "iInitializePort");
    GetProc(F.UnInitializePort, "UnInitializePort");
    GetProc(F.ClearPort, "ClearPort");
    GetProc(F.WriteByte, "WriteByte");
    GetProc(F.ReadByte, "ReadByte");
    GetProc(F.WriteData, "WriteData");
    GetProc(F.ReadData, "ReadData");
    GetProc(F.TimeOut, "TimeOut");
    GetProc(F.RSSequence, "RSSequence");
}

// The type of the field passed in decides the signature the address is cast to. Nothing checks it
// against the library, so each field in TWinSeriaEntries must match the real function.
template <typename Entry>
void TRS232ELZAB::GetProc(Entry& entry, const char* name)
{
    entry = reinterpret_cast<Entry>(FLibHandle.resolve(name));
    if (entry == nullptr) {
        // A constructor that throws gets no destructor call, so the library is unloaded here.
        FLibHandle.unload();
        throw Exception(QStringLiteral("Błąd ładowania funkcji \"%1\" z bibiloteki obsługi drukarki fiskalnej \"%2\".")
                            .arg(QLatin1String(name), NazwaBiblioteki()));
    }
}

void TRS232ELZAB::CheckLib() const
{
    if (!FLibHandle.isLoaded())
        throw Exception(QStringLiteral("Nie załadowano biblioteki obsługi drukarki fiskalnej \"%1\".")
                            .arg(NazwaBiblioteki()));
}

void TRS232ELZAB::FreeLib()
{
    if (FLibHandle.isLoaded())
        FLibHandle.unload();
    // The addresses are invalid once the library is gone; null entries keep them from being
    // mistaken for usable ones.
    F = TWinSeriaEntries();
}

bool TRS232ELZAB::OpenCom(int32_t Port, const QByteArray& typ)
{
    CheckLib();
    // Checked before the cast to 8 bits, where 256 would silently become port 0.
    if (Port < 0 || Port > 255)
        throw ERangeError(QStringLiteral("Numer portu drukarki Elzab poza zakresem 0-255: %1").arg(Port));
    // Even the same port is closed and initialised again, unlike in TRS232.
    if (FPortIsOpen)
        CloseCom();
    // Line speed and both timeouts are fixed here; an answer of 0 means the port is ready, and
    // another value stays in FError.
    FError = F.iInitializePort(static_cast<uint8_t>(Port), 9600, 10, 10);
    FPortIsOpen = FError == 0;
    if (!FPortIsOpen)
        ShowElzabError(typ);
    return FPortIsOpen;
}

void TRS232ELZAB::CloseCom()
{
    CheckLib();
    F.UnInitializePort();
    FPortIsOpen = false;
}

bool TRS232ELZAB::SendByte(uint8_t B, const QByteArray& typ)
{
    CheckLib();
    // The single-byte calls succeed with an answer above 0, WriteData with a non-zero one, and
    // RSSequence with 0, so the tests are not interchangeable.
    const bool ok = F.WriteByte(B) > 0;
    if (!ok)
        ShowElzabError(typ);
    return ok;
}

bool TRS232ELZAB::SendChar(char C, const QByteArray& typ)
{
    return SendByte(static_cast<uint8_t>(C), typ);
}

bool TRS232ELZAB::RecByte(uint8_t& B, const QByteArray& typ)
{
    CheckLib();
    const bool ok = F.ReadByte(&B) > 0;
    if (!ok)
        ShowElzabError(typ);
    return ok;
}

bool TRS232ELZAB::RecChar(char& C, const QByteArray& typ)
{
    uint8_t byte = 0;
    const bool ok = RecByte(byte, typ);
    if (ok)
        C = static_cast<char>(byte);
    return ok;
}

bool TRS232ELZAB::SendString(const QByteArray& S, const QByteArray& typ)
{
    CheckLib();
    const bool ok = F.WriteData(static_cast<int32_t>(S.size()), S.constData()) != 0;
    if (!ok)
        ShowElzabError(typ);
    return ok;
}

bool TRS232ELZAB::Flush(const QByteArray&)
{
    CheckLib();
    // The library's answer is not examined, so the result is true whenever the library is loaded.
    F.ClearPort();
    return true;
}

bool TRS232ELZAB::RSSSequence(uint8_t ControlCode, uint8_t QuantityOfBytesToReceive, uint8_t QuantityOfBytesToSend,
                              TBuforBajtow& InputBuffer, const TBuforBajtow& OutputBuffer)
{
    CheckLib();
    // The library takes a non-const pointer, so it gets a copy and the caller's data cannot
    // change. An 8-bit count reaches 255 at most, which fits the 256-byte buffers.
    TBuforBajtow doWyslania = OutputBuffer;
    const bool ok = F.RSSequence(ControlCode, QuantityOfBytesToReceive, QuantityOfBytesToSend, InputBuffer.data(),
                                 doWyslania.data())
                    == 0;
    if (!ok) {
        const auto bufor = std::make_unique<char[]>(RozmiarTekstuBledu + 1);
        bufor[0] = '\0';
        char* tekst = bufor.get();
        // The code goes straight into FError, where OdrzuconaNak compares it with 24. This text is
        // discarded, as ShowElzabError fetches one for display.
        F.IsError(&tekst, &FError);
        ShowElzabError("+k");
    }
    return ok;
}

// Meaningful right after RSSSequence has returned false; a successful exchange leaves FError as it
// was.
bool TRS232ELZAB::OdrzuconaNak() const
{
    return FError == KodNAK;
}

void TRS232ELZAB::ShowElzabError(const QByteArray& typ)
{
    CheckLib();
    if (!RS232::PokazBledy(typ))
        return;
    const auto bufor = std::make_unique<char[]>(RozmiarTekstuBledu + 1);
    bufor[0] = '\0';
    char* tekst = bufor.get();
    // A local code, so showing an error does not alter FError.
    int32_t kod = 0;
    // The pointer's address is passed, so the library can fill the buffer or redirect the pointer,
    // even to null; hence the test below.
    F.IsError(&tekst, &kod);
    QByteArray komunikat = tekst != nullptr ? QByteArray(tekst) : QByteArray();
    // Without a text from the library one is built from the code: 24 gives the NAK message, 7
    // gives "Błąd drukarki nr: 7".
    if (komunikat.isEmpty())
        komunikat = Global::convertToAnsiString(
            kod == KodNAK ? QStringLiteral("Odebrano sygnał \"NAK\". Drukarka odrzuciła komendę.")
                          : QStringLiteral("Błąd drukarki nr: %1").arg(kod));
    BladAnsi(komunikat);
}
