#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QLibrary>
#include <QString>
#include <array>
#include <cstdint>

using TBuforBajtow = std::array<uint8_t, 256>;
using TChBuffer = std::array<char, 256>;

// The entry points of the Elzab maker's communication library, in the order they are bound.
struct TWinSeriaEntries {
    uint8_t (*IsError)(char** ErrorMsg, int32_t* ErrorCode) = nullptr;
    int32_t (*iInitializePort)(uint8_t Port, int32_t BaudRate, int32_t WriteTimeout, int32_t ReadTimeout) = nullptr;
    int32_t (*UnInitializePort)() = nullptr;
    int32_t (*ClearPort)() = nullptr;
    int32_t (*WriteByte)(uint8_t wByte) = nullptr;
    int32_t (*ReadByte)(uint8_t* rByte) = nullptr;
    int32_t (*WriteData)(int32_t MaxLen, const char* Buffer) = nullptr;
    int32_t (*ReadData)(int32_t MaxLen, char* rChBuffer) = nullptr;
    uint8_t (*TimeOut)() = nullptr;
    uint8_t (*RSSequence)(uint8_t ControlCode, uint8_t QuantityOfBytesToReceive, uint8_t QuantityOfBytesToSend,
                          uint8_t* InputBuffer, uint8_t* OutputBuffer) = nullptr;
};

// The serial port of the Elzab printers carried out through the maker's library "WinSeria.DLL", here
// libWinSeria.so in the given folder (the executable's by default). The constructor raises when the library or
// one of its entries is missing; the operations answer whether they succeeded and, with "+k", show the
// library's error.
class TRS232ELZAB {
public:
    explicit TRS232ELZAB(const QString& folder = QCoreApplication::applicationDirPath());
    ~TRS232ELZAB();
    TRS232ELZAB(const TRS232ELZAB&) = delete;
    TRS232ELZAB& operator=(const TRS232ELZAB&) = delete;

    static QString NazwaBiblioteki();
    QString DllVersion() const;
    // Port numbers 0 to 255; another raises ERangeError.
    bool OpenCom(int32_t Port, const QByteArray& typ);
    void CloseCom();
    bool SendByte(uint8_t B, const QByteArray& typ);
    bool SendChar(char C, const QByteArray& typ);
    bool RecByte(uint8_t& B, const QByteArray& typ);
    bool RecChar(char& C, const QByteArray& typ);
    bool SendString(const QByteArray& S, const QByteArray& typ);
    bool Flush(const QByteArray& typ);
    // Sends the command with its data and receives the answer in one exchange; failures are always shown and
    // leave the library's error code in FError.
    bool RSSSequence(uint8_t ControlCode, uint8_t QuantityOfBytesToReceive, uint8_t QuantityOfBytesToSend,
                     TBuforBajtow& InputBuffer, const TBuforBajtow& OutputBuffer);

    // The last exchange failed because the printer answered NAK (not for a lost or garbled answer).
    bool OdrzuconaNak() const;

    int32_t FError = 0;
    bool FPortIsOpen = false;

private:
    void LoadLib(const QString& folder);
    template <typename Entry>
    void GetProc(Entry& entry, const char* name);
    void CheckLib() const;
    void FreeLib();
    void ShowElzabError(const QByteArray& typ);

    QLibrary FLibHandle;
    TWinSeriaEntries F;
};
