#pragma once

#include "fiscal/port/PosnetNewAbs.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QString>
#include <memory>
#include <span>

class EDeviceException : public Exception {
    using Exception::Exception;
};
class EDeviceConnectionException : public EDeviceException {
    using EDeviceException::EDeviceException;
};
class ERequestTimeoutException : public EDeviceException {
    using EDeviceException::EDeviceException;
};
class EResponseFieldNotFoundException : public EDeviceException {
    using EDeviceException::EDeviceException;
};
class EInvalidParamClassException : public Exception {
    using Exception::Exception;
};

using TPosHandle = uintptr_t;
using TPosCallback = void (*)(uint32_t status);

// The Posnet maker's library of the new protocol, "libposcmbth.dll", here libposcmbth.so in the given folder
// (the executable's by default), with each of its 40 entries bound by name. Texts are 8-bit in Windows-1250;
// texts read back come through buffers of 128 bytes.
class TCmbthLib {
public:
    // Raises when the library or one of its entries is missing.
    explicit TCmbthLib(const QString& folder = QCoreApplication::applicationDirPath());
    ~TCmbthLib();
    TCmbthLib(const TCmbthLib&) = delete;
    TCmbthLib& operator=(const TCmbthLib&) = delete;

    static QString NazwaBiblioteki();
    // Raises "Nie załadowano biblioteki ..." when no library is loaded.
    void CheckLibLoaded() const;

    uint32_t POS_GetLibraryVersion() const;
    void POS_SetDebugLevel(TPosHandle hDevice, uint32_t level) const;
    void POS_SetDebugFileName(TPosHandle hDevice, const QByteArray& fileName) const;
    TPosHandle POS_CreateDeviceHandle(uint32_t deviceType) const;
    TPosHandle POS_OpenDevice(TPosHandle hDevice) const;
    uint32_t POS_CloseDevice(TPosHandle hLocalDevice) const;
    uint32_t POS_DestroyDeviceHandle(TPosHandle hDevice) const;
    uint32_t POS_SetDeviceParam(TPosHandle hDevice, uint32_t paramCode, void* value) const;
    uint32_t POS_GetDeviceParam(TPosHandle hDevice, uint32_t paramCode, void* buffer) const;
    uint32_t POS_GetError(TPosHandle hDevice) const;
    QByteArray POS_GetErrorString(uint32_t code, const QByteArray& language) const;
    uint32_t POS_GetRequestStatus(TPosHandle hRequest) const;
    uint32_t POS_GetPrnDeviceStatus(TPosHandle hLocalDevice, int8_t mode, int32_t* globalStatus,
                                    int32_t* printerStatus) const;
    uint32_t POS_SetEventHandlingMode(TPosHandle hLocalDevice, uint32_t mode) const;
    uint32_t POS_SetMessageParams(TPosHandle hLocalDevice, uint32_t messageCode, TPosHandle window) const;
    TPosHandle POS_GetEvent(TPosHandle hLocalDevice) const;
    uint32_t POS_SetCallback(TPosHandle hLocalDevice, TPosCallback callback) const;
    TPosHandle POS_CreateRequest(TPosHandle hLocalDevice, const QByteArray& command) const;
    TPosHandle POS_CreateRequestEx(TPosHandle hLocalDevice, const QByteArray& command,
                                   const QByteArray& parameters) const;
    TPosHandle POS_RequestDevice(TPosHandle hRequest) const;
    uint32_t POS_PostRequest(TPosHandle hRequest, uint8_t mode) const;
    uint32_t POS_CancelRequest(TPosHandle hRequest) const;
    uint32_t POS_DestroyRequest(TPosHandle hRequest) const;
    uint32_t POS_GetRequestAge(TPosHandle hRequest) const;
    uint32_t POS_GetRequestCommandID(TPosHandle hRequest, QByteArray& command) const;
    uint32_t POS_GetRequestCommandSerial(TPosHandle hRequest) const;
    uint32_t POS_GetRequestState(TPosHandle hRequest) const;
    uint32_t POS_WaitForRequestCompleted(TPosHandle hRequest, uint32_t timeoutMs) const;
    uint32_t POS_PushRequestParam(TPosHandle hRequest, const QByteArray& key, const QByteArray& value) const;
    int32_t POS_GetResponseValueCount(TPosHandle hRequest) const;
    uint32_t POS_PopResponseValue(TPosHandle hRequest, QByteArray& key, QByteArray& value) const;
    uint32_t POS_GetResponseValue(TPosHandle hRequest, const QByteArray& key, QByteArray& value) const;
    uint32_t POS_ResponseRewind(TPosHandle hRequest) const;
    TPosHandle POS_GetNextResponse(TPosHandle hLocalDevice) const;
    uint32_t POS_GetResponseCount(TPosHandle hLocalDevice) const;
    uint32_t POS_GetRequestCount(TPosHandle hLocalDevice, bool global) const;
    uint32_t POS_RequestQueueStats(TPosHandle hLocalDevice, int32_t* sent, int32_t* completed) const;
    uint32_t POS_RequestQueueCancelPending(TPosHandle hLocalDevice, bool global) const;
    uint32_t POS_RequestQueueCancelAll(TPosHandle hLocalDevice, bool global) const;
    uint32_t POS_RepeatRequest(TPosHandle hLocalDevice) const;

private:
    template <typename Entry>
    void GetProc(Entry& entry, const char* name);

    uint32_t (*F_POS_GetLibraryVersion)() = nullptr;
    void (*F_POS_SetDebugLevel)(TPosHandle, uint32_t) = nullptr;
    void (*F_POS_SetDebugFileName)(TPosHandle, const char*) = nullptr;
    TPosHandle (*F_POS_CreateDeviceHandle)(uint32_t) = nullptr;
    TPosHandle (*F_POS_OpenDevice)(TPosHandle) = nullptr;
    uint32_t (*F_POS_CloseDevice)(TPosHandle) = nullptr;
    uint32_t (*F_POS_DestroyDeviceHandle)(TPosHandle) = nullptr;
    uint32_t (*F_POS_SetDeviceParam)(TPosHandle, uint32_t, void*) = nullptr;
    uint32_t (*F_POS_GetDeviceParam)(TPosHandle, uint32_t, void*) = nullptr;
    uint32_t (*F_POS_GetError)(TPosHandle) = nullptr;
    const char* (*F_POS_GetErrorString)(uint32_t, const char*) = nullptr;
    uint32_t (*F_POS_GetRequestStatus)(TPosHandle) = nullptr;
    uint32_t (*F_POS_GetPrnDeviceStatus)(TPosHandle, int8_t, int32_t*, int32_t*) = nullptr;
    uint32_t (*F_POS_SetEventHandlingMode)(TPosHandle, uint32_t) = nullptr;
    uint32_t (*F_POS_SetMessageParams)(TPosHandle, uint32_t, TPosHandle) = nullptr;
    TPosHandle (*F_POS_GetEvent)(TPosHandle) = nullptr;
    uint32_t (*F_POS_SetCallback)(TPosHandle, TPosCallback) = nullptr;
    TPosHandle (*F_POS_CreateRequest)(TPosHandle, const char*) = nullptr;
    TPosHandle (*F_POS_CreateRequestEx)(TPosHandle, const char*, const char*) = nullptr;
    TPosHandle (*F_POS_RequestDevice)(TPosHandle) = nullptr;
    uint32_t (*F_POS_PostRequest)(TPosHandle, uint8_t) = nullptr;
    uint32_t (*F_POS_CancelRequest)(TPosHandle) = nullptr;
    uint32_t (*F_POS_DestroyRequest)(TPosHandle) = nullptr;
    uint32_t (*F_POS_GetRequestAge)(TPosHandle) = nullptr;
    uint32_t (*F_POS_GetRequestCommandID)(TPosHandle, char*) = nullptr;
    uint32_t (*F_POS_GetRequestCommandSerial)(TPosHandle) = nullptr;
    uint32_t (*F_POS_GetRequestState)(TPosHandle) = nullptr;
    uint32_t (*F_POS_WaitForRequestCompleted)(TPosHandle, uint32_t) = nullptr;
    uint32_t (*F_POS_PushRequestParam)(TPosHandle, const char*, const char*) = nullptr;
    int32_t (*F_POS_GetResponseValueCount)(TPosHandle) = nullptr;
    uint32_t (*F_POS_PopResponseValue)(TPosHandle, char*, char*, uint32_t) = nullptr;
    uint32_t (*F_POS_GetResponseValue)(TPosHandle, const char*, char*, uint32_t) = nullptr;
    uint32_t (*F_POS_ResponseRewind)(TPosHandle) = nullptr;
    TPosHandle (*F_POS_GetNextResponse)(TPosHandle) = nullptr;
    uint32_t (*F_POS_GetResponseCount)(TPosHandle) = nullptr;
    uint32_t (*F_POS_GetRequestCount)(TPosHandle, uint8_t) = nullptr;
    uint32_t (*F_POS_RequestQueueStats)(TPosHandle, int32_t*, int32_t*) = nullptr;
    uint32_t (*F_POS_RequestQueueCancelPending)(TPosHandle, uint8_t) = nullptr;
    uint32_t (*F_POS_RequestQueueCancelAll)(TPosHandle, uint8_t) = nullptr;
    uint32_t (*F_POS_RepeatRequest)(TPosHandle) = nullptr;
    QLibrary FLibHandle;
};

enum TConnectionType : uint8_t { ctCOM = 0, ctUSB = 1 };
enum TFlowControlType : uint8_t {
    fcNone = 0, fcSoftware_XON_XOFF = 1, fcHardware_RTS_CTS_DTR_DSR = 2, fcHardware_RTS_CTS = 3,
    fcHardware_DTR_DSR = 4,
};

// A new-protocol Posnet printer through the maker's library: every command is a request posted and awaited
// within RequestTimeout; codes of the library become exceptions with its Polish texts.
class TPosnetNewLib : public TPosnetNewAbs {
public:
    explicit TPosnetNewLib(const QString& folderBiblioteki = QCoreApplication::applicationDirPath());
    ~TPosnetNewLib() override;

    void rtcset(TDateTime ACzas) override;
    TDateTime rtcget() override;
    void opendrwr() override;
    T_SCOMM_RESPONSE scomm() override;
    T_STRNS_RESPONSE strns() override;
    T_SFSK_RESPONSE sfsk() override;
    T_STOT_RESPONSE stot() override;
    T_SCNT_RESPONSE scnt() override;
    TStatusMechanizmu sprn() override;
    T_SDEV_RESPONSE sdev() override;
    void dailyrep(TDateTime AAktData) override;
    void periodicrepbydates(TDateTime ADataPocz, TDateTime ADataKonc, bool ATylkoPodsumowanie) override;
    void trinit(bool ATrybOnline) override;
    void trline(const TRequest& ARequest) override;
    void trpayment(const TRequest& ARequest) override;
    void trend(const TRequest& ARequest) override;
    void prncancel() override;
    void ftrcfg(const TRequest& ARequest) override;
    void trnipset(const TRequest& aRequest) override;
    void ftrinfoset(const TRequest& aRequest) override;
    void trfvinit(const TRequest& aRequest) override;
    void Connect() override;
    void Disconnect() override;

    void ExecuteRequest(const QByteArray& aReqName, const TRequest* aReq);
    std::unique_ptr<TResponse> ExecuteReqWithResponse(const QByteArray& aReqName, std::span<const TFieldRec> aParams,
                                                      const TRequest* aReq);

    // "COM1,9600,8,N,1,H" with the defaults.
    QByteArray ConnectionText() const;
    // The text pushed for one stored value; EInvalidParamClassException for a value of an unknown kind.
    static QByteArray ParamText(const TObject* value);

    TConnectionType ConnectionType = ctCOM;
    int32_t ComPort = 1;
    int32_t ComBaudRate = 9600;
    int32_t ComBits = 8;
    bool ComParity = false;
    int32_t ComStopBits = 1;
    TFlowControlType ComFlowControl = fcHardware_RTS_CTS_DTR_DSR;
    uint32_t RequestTimeout = 10000;

private:
    // 0 passes; another code raises EDeviceException "Bład: " + the code + " - " + the library's text.
    void CheckCode(uint32_t code) const;
    QByteArray CodeText(uint32_t code) const;
    // "Bład: " + the code + " - " + the library's text.
    QString CodeMessage(uint32_t code) const;
    std::unique_ptr<TResponse> Execute(const QByteArray& aReqName, std::span<const TFieldRec> aParams,
                                       const TRequest* aReq, bool withResponse);

    std::unique_ptr<TCmbthLib> fCmbthLib;
    TPosHandle hDevice = 0;
    TPosHandle hLocalDevice = 0;
};
