/*
 * Drives a fiscal printer through an external library loaded at run time. TCmbthLib resolves the
 * library's functions and wraps them in calls that first test that it is loaded; TPosnetNewLib
 * turns printer commands into requests on top of them. Connect has to come first, because Execute
 * creates its requests on the handle opened there. A command method names its parameters and the
 * fields it expects, Execute posts the request, waits and collects those fields as text, and the
 * method converts them into a record. Error codes from these steps become exceptions carrying the
 * library's Polish description.
 */
#include "fiscal/port/PosnetNewLib.h"

#include "foundation/toolbox/GlobalDates.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Finally.h"

#include <QDir>
#include <array>
#include <cmath>

namespace {

constexpr uint32_t ParamPolaczenieCom = 0x20001;
constexpr uint32_t ParamWybraneUsb = 0x20007;
constexpr uint32_t ParamDostepneUsb = 0x20008;
constexpr uint32_t ParamTrybPracy = 0x2000A;
// The result of POS_WaitForRequestCompleted that Execute reports as a time-out instead of an
// ordinary device error.
constexpr uint32_t KodCzasMinal = 0x10003;
// The capacity told to the library for a key or value. The local arrays are one byte longer and
// zero-filled, so text that uses the whole capacity is still terminated.
constexpr int RozmiarBufora = 128;
constexpr int RozmiarListyUsb = 1024;

// Pads after the conversion, so a code always shows at least eight digits: 0x10003 gives 00010003.
QByteArray Hex8(uint32_t code)
{
    return QByteArray::number(code, 16).toUpper().rightJustified(8, '0');
}

// Copies the text up to its terminating zero, so the result doesn't depend on what the library
// later does with its own buffer. A null pointer gives an empty array.
QByteArray Tekst8(const char* text)
{
    return text != nullptr ? QByteArray(text) : QByteArray();
}

QString Nazwa(const QByteArray& text)
{
    return Global::convertToString(text);
}

// The seven amounts of one kind of a record, rates A to G.
template <typename Rekord>
using TStawki = Currency Rekord::*[7];

// Builds the keys from the kind's letter and a to g: for 'v', pola[0] receives "va" and pola[6]
// receives "vg". The response holds only the fields named in the table given to Execute, so all
// seven keys must be listed there too.
template <typename Rekord>
void CzytajStawki(const TResponse& odp, char litera, Rekord& rekord, const TStawki<Rekord>& pola)
{
    for (int i = 0; i < 7; ++i)
        rekord.*pola[i] = odp.GetCurr(QByteArray(1, litera) + char('a' + i));
}

// Counts and state numbers are fetched as Currency and turned into integers here. It rounds down,
// not towards zero: 3.7 gives 3, but -0.5 gives -1.
int32_t Calkowita(Currency value)
{
    return static_cast<int32_t>(std::floor(value.ToDouble()));
}

// The hundredths of an amount written as digits: 12.5 gives 1250, 0.1 gives 010, -3.1 gives -310. An amount
// with more decimals is rounded to hundredths rather than read by the printer a hundred times too large.
QByteArray TekstKwoty(Currency value)
{
    return value.ToFixedText(2).toLatin1().replace(".", "");
}

// A number with "," and no trailing zeros: 1.5 gives 1,5; 2 gives 2.
QByteArray TekstLiczby(Currency value)
{
    return value.ToDecimalText().toLatin1().replace('.', ',');
}

QByteArray TekstDaty(TDateTime value)
{
    return Global::DateToStrYMD(value).toLatin1();
}

} // namespace

// TCmbthLib

TCmbthLib::TCmbthLib(const QString& folder)
{
    FLibHandle.setFileName(QDir(folder).filePath(NazwaBiblioteki()));
    if (!FLibHandle.load())
        throw Exception(QStringLiteral("Błąd ładowania bilioteki do obsługi drukarki fikalnej. Prawdopodobnie brak "
                                       "pliku \"%1\".\r\rWystąpił błąd: %2")
                            .arg(NazwaBiblioteki(), FLibHandle.errorString()));
    // All functions are resolved up front, so a library lacking any of them is refused here, and
    // the wrappers can call their pointers without testing them for null.
    GetProc(F_POS_GetLibraryVersion, "POS_GetLibraryVersion");
    GetProc(F_POS_SetDebugLevel, "POS_SetDebugLevel");
    GetProc(F_POS_SetDebugFileName, "POS_SetDebugFileName");
    GetProc(F_POS_CreateDeviceHandle, "POS_CreateDeviceHandle");
    GetProc(F_POS_OpenDevice, "POS_OpenDevice");
    GetProc(F_POS_CloseDevice, "POS_CloseDevice");
    GetProc(F_POS_DestroyDeviceHandle, "POS_DestroyDeviceHandle");
    GetProc(F_POS_SetDeviceParam, "POS_SetDeviceParam");
    GetProc(F_POS_GetDeviceParam, "POS_GetDeviceParam");
    GetProc(F_POS_GetError, "POS_GetError");
    GetProc(F_POS_GetErrorString, "POS_GetErrorString");
    GetProc(F_POS_GetRequestStatus, "POS_GetRequestStatus");
    GetProc(F_POS_GetPrnDeviceStatus, "POS_GetPrnDeviceStatus");
    GetProc(F_POS_SetEventHandlingMode, "POS_SetEventHandlingMode");
    GetProc(F_POS_SetMessageParams, "POS_SetMessageParams");
    GetProc(F_POS_GetEvent, "POS_GetEvent");
    GetProc(F_POS_SetCallback, "POS_SetCallback");
    GetProc(F_POS_CreateRequest, "POS_CreateRequest");
    GetProc(F_POS_CreateRequestEx, "POS_CreateRequestEx");
    GetProc(F_POS_RequestDevice, "POS_RequestDevice");
    GetProc(F_POS_PostRequest, "POS_PostRequest");
    GetProc(F_POS_CancelRequest, "POS_CancelRequest");
    GetProc(F_POS_DestroyRequest, "POS_DestroyRequest");
    GetProc(F_POS_GetRequestAge, "POS_GetRequestAge");
    GetProc(F_POS_GetRequestCommandID, "POS_GetRequestCommandID");
    GetProc(F_POS_GetRequestCommandSerial, "POS_GetRequestCommandSerial");
    GetProc(F_POS_GetRequestState, "POS_GetRequestState");
    GetProc(F_POS_WaitForRequestCompleted, "POS_WaitForRequestCompleted");
    GetProc(F_POS_PushRequestParam, "POS_PushRequestParam");
    GetProc(F_POS_GetResponseValueCount, "POS_GetResponseValueCount");
    GetProc(F_POS_PopResponseValue, "POS_PopResponseValue");
    GetProc(F_POS_GetResponseValue, "POS_GetResponseValue");
    GetProc(F_POS_ResponseRewind, "POS_ResponseRewind");
    GetProc(F_POS_GetNextResponse, "POS_GetNextResponse");
    GetProc(F_POS_GetResponseCount, "POS_GetResponseCount");
    GetProc(F_POS_GetRequestCount, "POS_GetRequestCount");
    GetProc(F_POS_RequestQueueStats, "POS_RequestQueueStats");
    GetProc(F_POS_RequestQueueCancelPending, "POS_RequestQueueCancelPending");
    GetProc(F_POS_RequestQueueCancelAll, "POS_RequestQueueCancelAll");
    GetProc(F_POS_RepeatRequest, "POS_RepeatRequest");
}

TCmbthLib::~TCmbthLib()
{
    if (FLibHandle.isLoaded())
        FLibHandle.unload();
}

QString TCmbthLib::NazwaBiblioteki()
{
    return QStringLiteral("libposcmbth.so");
}

// Stores the address of a library function in the given pointer. The cast checks nothing, so the
// type declared for each pointer must match the function's real signature; a mismatch would show
// only when it is called.
template <typename Entry>
void TCmbthLib::GetProc(Entry& entry, const char* name)
{
    entry = reinterpret_cast<Entry>(FLibHandle.resolve(name));
    if (entry == nullptr) {
        // The constructor is still running at this point, so the destructor won't run after the
        // throw and the library has to be unloaded here.
        FLibHandle.unload();
        throw Exception(QStringLiteral("Błąd ładowania funkcji \"%1\" z bibiloteki obsługi drukarki fiskalnej \"%2\".")
                            .arg(QLatin1String(name), NazwaBiblioteki()));
    }
}

// The wrappers call this before using their pointers, because an address resolved from the library
// is valid only while the library stays loaded.
void TCmbthLib::CheckLibLoaded() const
{
    if (!FLibHandle.isLoaded())
        throw Exception(QStringLiteral("Nie załadowano biblioteki obsługi drukarki fiskalnej \"%1\".")
                            .arg(NazwaBiblioteki()));
}

uint32_t TCmbthLib::POS_GetLibraryVersion() const
{
    CheckLibLoaded();
    return F_POS_GetLibraryVersion();
}

void TCmbthLib::POS_SetDebugLevel(TPosHandle hDevice, uint32_t level) const
{
    CheckLibLoaded();
    F_POS_SetDebugLevel(hDevice, level);
}

void TCmbthLib::POS_SetDebugFileName(TPosHandle hDevice, const QByteArray& fileName) const
{
    CheckLibLoaded();
    F_POS_SetDebugFileName(hDevice, fileName.constData());
}

TPosHandle TCmbthLib::POS_CreateDeviceHandle(uint32_t deviceType) const
{
    CheckLibLoaded();
    return F_POS_CreateDeviceHandle(deviceType);
}

TPosHandle TCmbthLib::POS_OpenDevice(TPosHandle hDevice) const
{
    CheckLibLoaded();
    return F_POS_OpenDevice(hDevice);
}

uint32_t TCmbthLib::POS_CloseDevice(TPosHandle hLocalDevice) const
{
    CheckLibLoaded();
    return F_POS_CloseDevice(hLocalDevice);
}

uint32_t TCmbthLib::POS_DestroyDeviceHandle(TPosHandle hDevice) const
{
    CheckLibLoaded();
    return F_POS_DestroyDeviceHandle(hDevice);
}

// The meaning of value depends on paramCode: Connect passes zero-terminated text for the COM and
// USB settings, but the address of a uint32_t for ParamTrybPracy.
uint32_t TCmbthLib::POS_SetDeviceParam(TPosHandle hDevice, uint32_t paramCode, void* value) const
{
    CheckLibLoaded();
    return F_POS_SetDeviceParam(hDevice, paramCode, value);
}

uint32_t TCmbthLib::POS_GetDeviceParam(TPosHandle hDevice, uint32_t paramCode, void* buffer) const
{
    CheckLibLoaded();
    return F_POS_GetDeviceParam(hDevice, paramCode, buffer);
}

uint32_t TCmbthLib::POS_GetError(TPosHandle hDevice) const
{
    CheckLibLoaded();
    return F_POS_GetError(hDevice);
}

// Returns a copy of the description; a code for which the library returns null gives empty text,
// so messages built from it still show the number.
QByteArray TCmbthLib::POS_GetErrorString(uint32_t code, const QByteArray& language) const
{
    CheckLibLoaded();
    return Tekst8(F_POS_GetErrorString(code, language.constData()));
}

uint32_t TCmbthLib::POS_GetRequestStatus(TPosHandle hRequest) const
{
    CheckLibLoaded();
    return F_POS_GetRequestStatus(hRequest);
}

// Has two kinds of result: the returned code tells whether the query itself worked, and the two
// pointers receive the states it read.
uint32_t TCmbthLib::POS_GetPrnDeviceStatus(TPosHandle hLocalDevice, int8_t mode, int32_t* globalStatus,
                                           int32_t* printerStatus) const
{
    CheckLibLoaded();
    return F_POS_GetPrnDeviceStatus(hLocalDevice, mode, globalStatus, printerStatus);
}

uint32_t TCmbthLib::POS_SetEventHandlingMode(TPosHandle hLocalDevice, uint32_t mode) const
{
    CheckLibLoaded();
    return F_POS_SetEventHandlingMode(hLocalDevice, mode);
}

uint32_t TCmbthLib::POS_SetMessageParams(TPosHandle hLocalDevice, uint32_t messageCode, TPosHandle window) const
{
    CheckLibLoaded();
    return F_POS_SetMessageParams(hLocalDevice, messageCode, window);
}

TPosHandle TCmbthLib::POS_GetEvent(TPosHandle hLocalDevice) const
{
    CheckLibLoaded();
    return F_POS_GetEvent(hLocalDevice);
}

uint32_t TCmbthLib::POS_SetCallback(TPosHandle hLocalDevice, TPosCallback callback) const
{
    CheckLibLoaded();
    return F_POS_SetCallback(hLocalDevice, callback);
}

// Creates a request on the opened device, not on the handle from POS_CreateDeviceHandle. Execute
// treats 0 as failure, and any other handle has to be given back with POS_DestroyRequest.
TPosHandle TCmbthLib::POS_CreateRequest(TPosHandle hLocalDevice, const QByteArray& command) const
{
    CheckLibLoaded();
    return F_POS_CreateRequest(hLocalDevice, command.constData());
}

TPosHandle TCmbthLib::POS_CreateRequestEx(TPosHandle hLocalDevice, const QByteArray& command,
                                          const QByteArray& parameters) const
{
    CheckLibLoaded();
    return F_POS_CreateRequestEx(hLocalDevice, command.constData(), parameters.constData());
}

TPosHandle TCmbthLib::POS_RequestDevice(TPosHandle hRequest) const
{
    CheckLibLoaded();
    return F_POS_RequestDevice(hRequest);
}

uint32_t TCmbthLib::POS_PostRequest(TPosHandle hRequest, uint8_t mode) const
{
    CheckLibLoaded();
    return F_POS_PostRequest(hRequest, mode);
}

uint32_t TCmbthLib::POS_CancelRequest(TPosHandle hRequest) const
{
    CheckLibLoaded();
    return F_POS_CancelRequest(hRequest);
}

uint32_t TCmbthLib::POS_DestroyRequest(TPosHandle hRequest) const
{
    CheckLibLoaded();
    return F_POS_DestroyRequest(hRequest);
}

uint32_t TCmbthLib::POS_GetRequestAge(TPosHandle hRequest) const
{
    CheckLibLoaded();
    return F_POS_GetRequestAge(hRequest);
}

uint32_t TCmbthLib::POS_GetRequestCommandID(TPosHandle hRequest, QByteArray& command) const
{
    CheckLibLoaded();
    std::array<char, RozmiarBufora + 1> bufor{};
    const uint32_t kod = F_POS_GetRequestCommandID(hRequest, bufor.data());
    // qstrnlen stops at the first zero or at the buffer size, whichever comes first, so the unused
    // rest of the array doesn't get into the result.
    command = QByteArray(bufor.data(), static_cast<qsizetype>(qstrnlen(bufor.data(), RozmiarBufora)));
    return kod;
}

uint32_t TCmbthLib::POS_GetRequestCommandSerial(TPosHandle hRequest) const
{
    CheckLibLoaded();
    return F_POS_GetRequestCommandSerial(hRequest);
}

uint32_t TCmbthLib::POS_GetRequestState(TPosHandle hRequest) const
{
    CheckLibLoaded();
    return F_POS_GetRequestState(hRequest);
}

uint32_t TCmbthLib::POS_WaitForRequestCompleted(TPosHandle hRequest, uint32_t timeoutMs) const
{
    CheckLibLoaded();
    return F_POS_WaitForRequestCompleted(hRequest, timeoutMs);
}

// Both texts are passed as zero-terminated pointers, so a zero byte inside value would end it
// early for the library.
uint32_t TCmbthLib::POS_PushRequestParam(TPosHandle hRequest, const QByteArray& key, const QByteArray& value) const
{
    CheckLibLoaded();
    return F_POS_PushRequestParam(hRequest, key.constData(), value.constData());
}

int32_t TCmbthLib::POS_GetResponseValueCount(TPosHandle hRequest) const
{
    CheckLibLoaded();
    return F_POS_GetResponseValueCount(hRequest);
}

// Fills key and value from two separate buffers. The single size argument applies to both, so they
// must keep the same length.
uint32_t TCmbthLib::POS_PopResponseValue(TPosHandle hRequest, QByteArray& key, QByteArray& value) const
{
    CheckLibLoaded();
    std::array<char, RozmiarBufora + 1> klucz{};
    std::array<char, RozmiarBufora + 1> wartosc{};
    const uint32_t kod = F_POS_PopResponseValue(hRequest, klucz.data(), wartosc.data(), RozmiarBufora);
    key = QByteArray(klucz.data(), static_cast<qsizetype>(qstrnlen(klucz.data(), RozmiarBufora)));
    value = QByteArray(wartosc.data(), static_cast<qsizetype>(qstrnlen(wartosc.data(), RozmiarBufora)));
    return kod;
}

uint32_t TCmbthLib::POS_GetResponseValue(TPosHandle hRequest, const QByteArray& key, QByteArray& value) const
{
    CheckLibLoaded();
    // One byte more than the library is told, so that a full buffer still ends.
    std::array<char, RozmiarBufora + 1> wartosc{};
    // The value is assigned whatever the code says, so callers have to test the code before using
    // it. Execute takes a non-zero code as a missing field.
    const uint32_t kod = F_POS_GetResponseValue(hRequest, key.constData(), wartosc.data(), RozmiarBufora);
    value = QByteArray(wartosc.data(), static_cast<qsizetype>(qstrnlen(wartosc.data(), RozmiarBufora)));
    return kod;
}

uint32_t TCmbthLib::POS_ResponseRewind(TPosHandle hRequest) const
{
    CheckLibLoaded();
    return F_POS_ResponseRewind(hRequest);
}

TPosHandle TCmbthLib::POS_GetNextResponse(TPosHandle hLocalDevice) const
{
    CheckLibLoaded();
    return F_POS_GetNextResponse(hLocalDevice);
}

uint32_t TCmbthLib::POS_GetResponseCount(TPosHandle hLocalDevice) const
{
    CheckLibLoaded();
    return F_POS_GetResponseCount(hLocalDevice);
}

// The library takes the flag as a number, hence the explicit 1 or 0.
uint32_t TCmbthLib::POS_GetRequestCount(TPosHandle hLocalDevice, bool global) const
{
    CheckLibLoaded();
    return F_POS_GetRequestCount(hLocalDevice, global ? 1 : 0);
}

uint32_t TCmbthLib::POS_RequestQueueStats(TPosHandle hLocalDevice, int32_t* sent, int32_t* completed) const
{
    CheckLibLoaded();
    return F_POS_RequestQueueStats(hLocalDevice, sent, completed);
}

uint32_t TCmbthLib::POS_RequestQueueCancelPending(TPosHandle hLocalDevice, bool global) const
{
    CheckLibLoaded();
    return F_POS_RequestQueueCancelPending(hLocalDevice, global ? 1 : 0);
}

uint32_t TCmbthLib::POS_RequestQueueCancelAll(TPosHandle hLocalDevice, bool global) const
{
    CheckLibLoaded();
    return F_POS_RequestQueueCancelAll(hLocalDevice, global ? 1 : 0);
}

uint32_t TCmbthLib::POS_RepeatRequest(TPosHandle hLocalDevice) const
{
    CheckLibLoaded();
    return F_POS_RepeatRequest(hLocalDevice);
}

// TPosnetNewLib

TPosnetNewLib::TPosnetNewLib(const QString& folderBiblioteki)
    : fCmbthLib(std::make_unique<TCmbthLib>(folderBiblioteki))
{
}

// The body runs before the members are destroyed, so the library is still loaded while Disconnect
// closes the handles. Inside a destructor the call reaches this class's Disconnect, never one of a
// derived class.
TPosnetNewLib::~TPosnetNewLib()
{
    if (fConnected)
        Disconnect();
}

// Builds the comma-separated settings given to the library: port, speed, data bits, parity, stop
// bits and flow control. Port 1 at 9600 with 8 bits, no parity, 1 stop bit and the first
// flow-control letter gives COM1,9600,8,N,1,N.
QByteArray TPosnetNewLib::ConnectionText() const
{
    static constexpr char Przeplyw[] = {'N', 'S', 'H', 'R', 'D'};
    // The value serves as an index, so the letters must stay in the order of the flow-control
    // constants. A value beyond the last constant falls back to 'N'.
    const char przeplyw = ComFlowControl <= fcHardware_DTR_DSR ? Przeplyw[ComFlowControl] : 'N';
    return "COM" + QByteArray::number(ComPort) + ',' + QByteArray::number(ComBaudRate) + ','
           + QByteArray::number(ComBits) + ',' + (ComParity ? 'T' : 'N') + ',' + QByteArray::number(ComStopBits)
           + ',' + przeplyw;
}

QByteArray TPosnetNewLib::CodeText(uint32_t code) const
{
    return fCmbthLib->POS_GetErrorString(code, "pl");
}

// Joins the padded hexadecimal code and the library's text, so a code without a description can
// still be identified.
QString TPosnetNewLib::CodeMessage(uint32_t code) const
{
    return QStringLiteral("Bład: ") + QString::fromLatin1(Hex8(code)) + QStringLiteral(" - ") + Nazwa(CodeText(code));
}

// Zero is success; any other code becomes an EDeviceException. Time-outs must be sorted out before
// calling this, or they'd lose their own exception type.
void TPosnetNewLib::CheckCode(uint32_t code) const
{
    if (code != 0)
        throw EDeviceException(CodeMessage(code));
}

// Works with two handles: hDevice carries the settings, and hLocalDevice, obtained by opening it,
// carries requests and status queries. The connection settings must be in place before
// POS_OpenDevice, which takes nothing but hDevice.
void TPosnetNewLib::Connect()
{
    hDevice = fCmbthLib->POS_CreateDeviceHandle(ConnectionType == ctUSB ? 2 : 1);
    if (hDevice == 0)
        throw EDeviceConnectionException(QStringLiteral("Nie można utworzyć uchwytu urządzenia"));
    fCmbthLib->POS_SetDebugLevel(hDevice, 0xFFFFFFFEu);
    if (ConnectionType == ctCOM) {
        // A named copy is needed because the wrapper takes a non-const pointer, which data()
        // supplies.
        QByteArray polaczenie = ConnectionText();
        fCmbthLib->POS_SetDeviceParam(hDevice, ParamPolaczenieCom, polaczenie.data());
    } else {
        std::array<char, RozmiarListyUsb> urzadzenia{};
        if (fCmbthLib->POS_GetDeviceParam(hDevice, ParamDostepneUsb, urzadzenia.data()) != 0)
            throw EDeviceConnectionException(QStringLiteral("Bład podczas pobierania dostepnych urzadzeń USB"));
        fCmbthLib->POS_SetDeviceParam(hDevice, ParamWybraneUsb, urzadzenia.data());
    }
    hLocalDevice = fCmbthLib->POS_OpenDevice(hDevice);
    if (hLocalDevice == 0) {
        // Opening gave no local handle, so the reason has to be asked of hDevice.
        const uint32_t kod = fCmbthLib->POS_GetError(hDevice);
        throw EDeviceConnectionException(QStringLiteral("Błąd przy otwieraniu urządzenia: ")
                                         + QString::fromLatin1(Hex8(kod)) + u' ' + Nazwa(CodeText(kod)));
    }
    // The parameter is passed by address, so the number needs a variable of exactly the type the
    // library reads.
    uint32_t tryb = 5;
    fCmbthLib->POS_SetDeviceParam(hDevice, ParamTrybPracy, &tryb);
    int32_t statusGlobalny = 0;
    int32_t statusDrukarki = 0;
    // Only the returned code matters here; the two states are received because the call requires
    // them and are then dropped. A failure is an EDeviceException, unlike the
    // EDeviceConnectionException of the earlier steps.
    CheckCode(fCmbthLib->POS_GetPrnDeviceStatus(hLocalDevice, 1, &statusGlobalny, &statusDrukarki));
    // Set last, so Connected() doesn't become true unless the device was opened and the status
    // query succeeded.
    TPosnetNewAbs::Connect();
}

// Goes by the handles, not by the flag, and zeroes each one after release, so a second call finds
// nothing left to free.
void TPosnetNewLib::Disconnect()
{
    TPosnetNewAbs::Disconnect();
    // The opened device is closed before the handle it was opened from is destroyed, the reverse
    // of the order in Connect.
    if (hLocalDevice != 0) {
        fCmbthLib->POS_CloseDevice(hLocalDevice);
        hLocalDevice = 0;
    }
    if (hDevice != 0) {
        fCmbthLib->POS_DestroyDeviceHandle(hDevice);
        hDevice = 0;
    }
}

// Turns a request value into the text sent to the printer; the first matching class decides the
// format. A null pointer matches none of them and ends in the exception, like an unknown class.
QByteArray TPosnetNewLib::ParamText(const TObject* value)
{
    if (const auto* s = dynamic_cast<const Global::TStr*>(value))
        return Global::convertToAnsiString(s->s);
    // The caller's choice of class sets the unit: 1.5 held as TCurr is sent as 150, in hundredths,
    // but held as TNum it is sent as 1,5.
    if (const auto* c = dynamic_cast<const Global::TCurr*>(value))
        return TekstKwoty(c->C);
    if (const auto* d = dynamic_cast<const Global::TDateObj*>(value))
        return TekstDaty(d->fDate);
    if (const auto* dt = dynamic_cast<const Global::TDateTimeObj*>(value)) {
        int godzina = 0, minuta = 0, sekunda = 0, ms = 0;
        // DecodeTime fills all four parts, but only hours and minutes are sent; seconds and
        // milliseconds are dropped.
        dt->fDate.DecodeTime(godzina, minuta, sekunda, ms);
        return TekstDaty(dt->fDate) + ',' + QByteArray::number(godzina) + ':' + QByteArray::number(minuta);
    }
    if (const auto* b = dynamic_cast<const Global::TBooleanObj*>(value))
        return b->b ? "0" : "1";
    if (const auto* i = dynamic_cast<const Global::Tint*>(value))
        return QByteArray::number(i->I);
    if (const auto* n = dynamic_cast<const Global::TNum*>(value))
        return TekstLiczby(n->n);
    throw EInvalidParamClassException(QStringLiteral("Nieznana klasa parametru"));
}

// Runs one command from start to finish and blocks until it completes or RequestTimeout passes.
// aReq may be null for a command without parameters. aParams lists the response fields to fetch
// and is ignored when withResponse is false, in which case the result is null.
std::unique_ptr<TResponse> TPosnetNewLib::Execute(const QByteArray& aReqName, std::span<const TFieldRec> aParams,
                                                  const TRequest* aReq, bool withResponse)
{
    const TPosHandle hRequest = fCmbthLib->POS_CreateRequest(hLocalDevice, aReqName);
    if (hRequest == 0) {
        // Throws with the library's own reason if it has one; the next line covers a failed
        // creation for which the error code is zero.
        CheckCode(fCmbthLib->POS_GetError(hLocalDevice));
        throw EDeviceException(QStringLiteral("Nieznany bład podczas wykonania ") + Nazwa(aReqName));
    }
    // Registered as soon as the handle is known to be valid, so the request is destroyed on every
    // way out, including the exceptions below.
    const TFinally zniszcz([&lib = *fCmbthLib, hRequest] { lib.POS_DestroyRequest(hRequest); });

    // Parameters are pushed in the order they were added, and before posting, since the request is
    // handed over as it stands.
    if (aReq != nullptr)
        for (int i = 0; i < aReq->Count(); ++i)
            fCmbthLib->POS_PushRequestParam(hRequest, aReq->Strings(i).toLatin1(), ParamText(aReq->Objects(i)));
    // A code here concerns handing the request over; the outcome of the command is known only
    // after the wait.
    CheckCode(fCmbthLib->POS_PostRequest(hRequest, 0));
    const uint32_t czekanie = fCmbthLib->POS_WaitForRequestCompleted(hRequest, RequestTimeout);
    // Handled before CheckCode, because callers must be able to tell a time-out from a refusal:
    // after a refusal the command can be corrected and sent again, but after a time-out it may
    // already have been printed.
    if (czekanie == KodCzasMinal) {
        int32_t statusGlobalny = 0;
        int32_t statusDrukarki = 0;
        const uint32_t status = fCmbthLib->POS_GetPrnDeviceStatus(hLocalDevice, 1, &statusGlobalny, &statusDrukarki);
        // Whatever state the printer reports, whether it carried out the command stays unknown: still a time-out.
        if (status != 0)
            throw ERequestTimeoutException(CodeMessage(status));
        // Reached when the status query itself succeeds, so the printer can be asked but the
        // command hasn't finished in time.
        throw ERequestTimeoutException(QStringLiteral("Przekroczono czas oczekiwania na wykonanie rozkazu: ")
                                       + Nazwa(aReqName));
    }
    // The result of the wait and the status of the request are separate codes, and both have to be
    // zero before any field is read.
    CheckCode(czekanie);
    CheckCode(fCmbthLib->POS_GetRequestStatus(hRequest));
    if (!withResponse)
        return nullptr;
    // The fields are copied out here because the request, and the response with it, is destroyed
    // on return.
    auto response = std::make_unique<TResponse>();
    // Fields are looked up by name, so the order of the table doesn't have to follow the printer's
    // answer.
    for (const TFieldRec& pole : aParams) {
        QByteArray wartosc;
        // One missing field fails the whole call, although the printer has already completed the
        // command. A table should therefore list only fields that the command does return.
        if (fCmbthLib->POS_GetResponseValue(hRequest, pole.name, wartosc) != 0)
            throw EResponseFieldNotFoundException(QStringLiteral("Nie znaleziono pola odpowiedzi: ")
                                                  + Nazwa(pole.name));
        // Stored as raw text with its type; the typed getters of TResponse are what the command
        // methods read it with.
        response->AddPos(pole.name, wartosc, pole.ftype);
    }
    return response;
}

// For commands whose answer holds nothing of interest; errors still surface as exceptions from
// Execute.
void TPosnetNewLib::ExecuteRequest(const QByteArray& aReqName, const TRequest* aReq)
{
    Execute(aReqName, {}, aReq, false);
}

std::unique_ptr<TResponse> TPosnetNewLib::ExecuteReqWithResponse(const QByteArray& aReqName,
                                                                 std::span<const TFieldRec> aParams,
                                                                 const TRequest* aReq)
{
    return Execute(aReqName, aParams, aReq, true);
}

void TPosnetNewLib::rtcset(TDateTime ACzas)
{
    TRequest zadanie;
    zadanie.AddDateTime("da", ACzas);
    ExecuteRequest("rtcset", &zadanie);
}

TDateTime TPosnetNewLib::rtcget()
{
    static const TFieldRec pola[] = {{"da", ftDateTime}};
    // The temporary response lives until the end of this statement, long enough for the value to
    // be read from it.
    return ExecuteReqWithResponse("rtcget", pola, nullptr)->GetDateTime("da");
}

void TPosnetNewLib::opendrwr()
{
    ExecuteRequest("opendrwr", nullptr);
}

// The pattern shared by the status queries: a static table names the fields and their types,
// Execute fetches them, and each is read with the getter for its type. A field added to the record
// needs an entry in the table as well.
T_SCOMM_RESPONSE TPosnetNewLib::scomm()
{
    static const TFieldRec pola[] = {{"fd", ftBool}, {"tz", ftBool}, {"ts", ftCurr}, {"hr", ftBool}, {"nu", ftAlfa}};
    const auto odp = ExecuteReqWithResponse("scomm", pola, nullptr);
    T_SCOMM_RESPONSE wynik;
    wynik.trybFiskalny = odp->GetBool("fd");
    wynik.totalizeryZerowe = odp->GetBool("tz");
    // A small state number, fetched as Currency and narrowed to the record's byte.
    wynik.typRozpTranskacji = static_cast<uint8_t>(Calkowita(odp->GetCurr("ts")));
    wynik.zaprogramowanyNagl = odp->GetBool("hr");
    wynik.numer = odp->GetString("nu");
    return wynik;
}

T_STRNS_RESPONSE TPosnetNewLib::strns()
{
    static const TFieldRec pola[] = {{"to", ftBool}, {"ts", ftCurr}, {"va", ftCurr}, {"vb", ftCurr}, {"vc", ftCurr},
                                     {"vd", ftCurr}, {"ve", ftCurr}, {"vf", ftCurr}, {"vg", ftCurr}, {"pp", ftCurr},
                                     {"pm", ftCurr}, {"re", ftCurr}, {"fp", ftCurr}};
    const auto odp = ExecuteReqWithResponse("strns", pola, nullptr);
    T_STRNS_RESPONSE wynik;
    wynik.transOtwarta = odp->GetBool("to");
    wynik.trybTranskacji = static_cast<uint8_t>(Calkowita(odp->GetCurr("ts")));
    using R = T_STRNS_RESPONSE;
    // Position alone ties a member to its rate, so two swapped entries would exchange their
    // amounts without any error. A list shorter than seven still compiles, leaving null member
    // pointers behind.
    CzytajStawki<R>(*odp, 'v', wynik, {&R::totalA, &R::totalB, &R::totalC, &R::totalD, &R::totalE, &R::totalF,
                                       &R::totalG});
    wynik.opakDodatnia = odp->GetCurr("pp");
    wynik.opakUjemna = odp->GetCurr("pm");
    wynik.reszty = odp->GetCurr("re");
    wynik.wplaty = odp->GetCurr("fp");
    return wynik;
}

// The keys "va" to "vg" carry the values of the rates here, whereas strns reads transaction totals
// under the same keys. Keys have a meaning only within their own command.
T_SFSK_RESPONSE TPosnetNewLib::sfsk()
{
    static const TFieldRec pola[] = {{"fs", ftBool}, {"cl", ftCurr}, {"rd", ftCurr}, {"vt", ftCurr}, {"va", ftCurr},
                                     {"vb", ftCurr}, {"vc", ftCurr}, {"vd", ftCurr}, {"ve", ftCurr}, {"vf", ftCurr},
                                     {"vg", ftCurr}, {"rw", ftDate}, {"nu", ftAlfa}};
    const auto odp = ExecuteReqWithResponse("sfsk", pola, nullptr);
    T_SFSK_RESPONSE wynik;
    wynik.trybFiskalny = odp->GetBool("fs");
    wynik.ileZerowanRam = Calkowita(odp->GetCurr("cl"));
    wynik.ileRaportowDobowych = Calkowita(odp->GetCurr("rd"));
    wynik.ileZmianStawVat = Calkowita(odp->GetCurr("vt"));
    using R = T_SFSK_RESPONSE;
    CzytajStawki<R>(*odp, 'v', wynik, {&R::warProcStawA, &R::warProcStawB, &R::warProcStawC, &R::warProcStawD,
                                       &R::warProcStawE, &R::warProcStawF, &R::warProcStawG});
    wynik.dataOstRaprotu = odp->GetDate("rw");
    wynik.numer = odp->GetString("nu");
    return wynik;
}

T_STOT_RESPONSE TPosnetNewLib::stot()
{
    // All 27 fields are fetched as Currency, so a list of keys is enough and the table is built
    // from it on each call.
    static const QList<QByteArray> klucze = {"no", "fa", "fb", "fc", "fd", "fe", "ff", "fg", "fn",
                                             "pa", "pb", "pc", "pd", "pe", "pf", "pg", "pn", "ct",
                                             "cn", "cc", "va", "vb", "vc", "vd", "ve", "vf", "vg"};
    std::vector<TFieldRec> pola;
    for (const QByteArray& klucz : klucze)
        pola.push_back({klucz, ftCurr});
    const auto odp = ExecuteReqWithResponse("stot", pola, nullptr);
    T_STOT_RESPONSE wynik;
    wynik.numNastRapDobowego = odp->GetCurr("no");
    using R = T_STOT_RESPONSE;
    // Covers "fa" to "fg" only; "fn" shares the first letter but is a count, and is read
    // separately below, as is "pn" for the receipts.
    CzytajStawki<R>(*odp, 'f', wynik, {&R::totalFaA, &R::totalFaB, &R::totalFaC, &R::totalFaD, &R::totalFaE,
                                       &R::totalFaF, &R::totalFaG});
    CzytajStawki<R>(*odp, 'p', wynik, {&R::totalParA, &R::totalParB, &R::totalParC, &R::totalParD, &R::totalParE,
                                       &R::totalParF, &R::totalParG});
    CzytajStawki<R>(*odp, 'v', wynik, {&R::warStA, &R::warStB, &R::warStC, &R::warStD, &R::warStE, &R::warStF,
                                       &R::warStG});
    wynik.ileFaktur = Calkowita(odp->GetCurr("fn"));
    wynik.ileParagonow = Calkowita(odp->GetCurr("pn"));
    wynik.totalAnulPar = odp->GetCurr("ct");
    wynik.ileAnulPar = Calkowita(odp->GetCurr("cn"));
    wynik.ileZmianBazyTow = Calkowita(odp->GetCurr("cc"));
    return wynik;
}

T_SCNT_RESPONSE TPosnetNewLib::scnt()
{
    // "fn" is the number of the last invoice here, not the count of invoices it is in stot.
    static const TFieldRec pola[] = {{"rd", ftCurr}, {"hn", ftCurr}, {"bn", ftCurr}, {"fn", ftCurr}, {"nu", ftAlfa}};
    const auto odp = ExecuteReqWithResponse("scnt", pola, nullptr);
    T_SCNT_RESPONSE wynik;
    wynik.ileRaportowDobowych = Calkowita(odp->GetCurr("rd"));
    wynik.numOstNaglowka = odp->GetCurr("hn");
    wynik.numOstPargonu = odp->GetCurr("bn");
    wynik.numOstFakt = odp->GetCurr("fn");
    wynik.numer = odp->GetString("nu");
    return wynik;
}

// The cast accepts any number, so a state outside the enumeration arrives as a value without a
// name; a switch over the result needs a default branch.
TStatusMechanizmu TPosnetNewLib::sprn()
{
    static const TFieldRec pola[] = {{"pr", ftCurr}};
    return static_cast<TStatusMechanizmu>(Calkowita(ExecuteReqWithResponse("sprn", pola, nullptr)->GetCurr("pr")));
}

T_SDEV_RESPONSE TPosnetNewLib::sdev()
{
    static const TFieldRec pola[] = {{"ds", ftCurr}, {"cp", ftBool}, {"qe", ftBool}};
    const auto odp = ExecuteReqWithResponse("sdev", pola, nullptr);
    T_SDEV_RESPONSE wynik;
    // The number maps directly to the enumeration: 2 becomes suOczekNaKlaw.
    wynik.statusUrzadzenia = static_cast<TStatusUrzadzenia>(Calkowita(odp->GetCurr("ds")));
    wynik.podlLadowarka = odp->GetBool("cp");
    wynik.kolejkaRozkPusta = odp->GetBool("qe");
    return wynik;
}

void TPosnetNewLib::dailyrep(TDateTime AAktData)
{
    TRequest zadanie;
    // A zero date stands for no date: "da" is left out and the command goes without parameters,
    // instead of carrying the calendar's day zero.
    if (AAktData.Value() != 0)
        zadanie.AddDate("da", AAktData);
    ExecuteRequest("dailyrep", &zadanie);
}

// The dates go out as given, with no check that ADataPocz comes before ADataKonc, so their order
// is up to the caller.
void TPosnetNewLib::periodicrepbydates(TDateTime ADataPocz, TDateTime ADataKonc, bool ATylkoPodsumowanie)
{
    TRequest zadanie;
    zadanie.AddDate("fd", ADataPocz);
    zadanie.AddDate("td", ADataKonc);
    zadanie.AddBool("su", ATylkoPodsumowanie);
    ExecuteRequest("periodicrepbydates", &zadanie);
}

// The first of the transaction commands. None of them checks here that a transaction is open, so
// the caller has to keep the sequence and can ask strns for the current state.
void TPosnetNewLib::trinit(bool ATrybOnline)
{
    TRequest zadanie;
    zadanie.AddBool("bm", ATrybOnline);
    ExecuteRequest("trinit", &zadanie);
}

// Passes the caller's request through unchanged, as the other methods taking a TRequest do. Names,
// order and value classes are the caller's responsibility, and the class also fixes how ParamText
// writes an amount.
void TPosnetNewLib::trline(const TRequest& ARequest)
{
    ExecuteRequest("trline", &ARequest);
}

void TPosnetNewLib::trpayment(const TRequest& ARequest)
{
    ExecuteRequest("trpayment", &ARequest);
}

void TPosnetNewLib::trend(const TRequest& ARequest)
{
    ExecuteRequest("trend", &ARequest);
}

// Needs no parameters, so it can be sent without knowing how far the transaction got.
void TPosnetNewLib::prncancel()
{
    ExecuteRequest("prncancel", nullptr);
}

void TPosnetNewLib::ftrcfg(const TRequest& ARequest)
{
    ExecuteRequest("ftrcfg", &ARequest);
}

void TPosnetNewLib::trnipset(const TRequest& aRequest)
{
    ExecuteRequest("trnipset", &aRequest);
}

void TPosnetNewLib::ftrinfoset(const TRequest& aRequest)
{
    ExecuteRequest("ftrinfoset", &aRequest);
}

void TPosnetNewLib::trfvinit(const TRequest& aRequest)
{
    ExecuteRequest("trfvinit", &aRequest);
}
