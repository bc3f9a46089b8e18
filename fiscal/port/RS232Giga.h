#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QLibrary>
#include <QString>
#include <array>
#include <cstdint>

#include "platform/rtl/DateTime.h"

// What every command of the Giga library returns: P0 is 0 on success, P1 the error code.
struct TReturnValues {
    int32_t P0 = 0;
    int32_t P1 = 0;
    int32_t P2 = 0;
    int32_t P3 = 0;
    int32_t P4 = 0;
    int32_t P5 = 0;
    int32_t P6 = 0;
};

// The printer's answer.
struct TRetBuffer {
    std::array<char, 101> dane{};
};

// The hardware status as the printer answers it, character fields without gaps.
struct THardwareStatus {
    std::array<char, 2> Odpowiedz;
    std::array<char, 3> KodPamFisk;
    std::array<char, 8> NumerPamFisk;
    std::array<char, 10> NumerNIP;
    std::array<char, 2> FormatNumeruNIP;
    char FTrybPracy;
    char FZapelPamFisk;
    char FPoziomBat;
    char FReset;
    char FOtwarcieParagonu;
    char PamFisGotowa;
    char FBlokadaRapDob;
    std::array<char, 4> NumerOstRapDob;
    std::array<char, 4> RapPozostale;
    std::array<char, 16> NieUzywane;
    char UszkPamFis;
    char TestRAM;
    char TestFlash;
    char TestPamFis;
    std::array<char, 2> PoziomBat;
};
static_assert(sizeof(THardwareStatus) == 62);
using PHardwareStatus = const THardwareStatus*;

// The 51 entries of the maker's library, in the order they are bound; those the port calls have their types.
struct TFPrnUserEntries {
    using TRozkaz = void (*)();
    TReturnValues (*cmOpenDrawer)(char*, int32_t*) = nullptr;
    int32_t (*OpenFPrn)(const char*, int32_t) = nullptr;
    int32_t (*CloseFPrn)() = nullptr;
    TRozkaz AbortFPrn = nullptr, isCommandExecuting = nullptr, cmSetSysNum = nullptr, cmPrnRpt = nullptr,
            cmPrnProgramReport = nullptr, cmSetHeadMessage = nullptr, cmSetDepartName = nullptr,
            cmSetVatRate = nullptr;
    TReturnValues (*cmSetTime)(int32_t, int32_t, int32_t, char*, int32_t*) = nullptr;
    TReturnValues (*cmXReport)(int32_t, char*, int32_t*) = nullptr;
    TReturnValues (*cmZReport)(char*, int32_t*) = nullptr;
    TRozkaz cmMemReportByZNo = nullptr;
    TReturnValues (*cmMemReportByDate)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, char*,
                                       int32_t*) = nullptr;
    TRozkaz cmMemReportMonthly = nullptr;
    TReturnValues (*cmSaleItem)(double, const char*, double, const char*, const char*, int32_t, double, char*,
                                int32_t*) = nullptr;
    TRozkaz cmCancelItem = nullptr, cmDiscount = nullptr;
    TReturnValues (*cmPayment)(int32_t, const char*, double, char*, int32_t*) = nullptr;
    TRozkaz cmReceiptClose = nullptr, cmReceiveCash = nullptr, cmPaidOut = nullptr;
    TReturnValues (*cmReceiptCancel)(const char*, char*, int32_t*) = nullptr;
    TRozkaz cmPrintSubTotal = nullptr;
    TReturnValues (*cmHardwareStatus)(char*, int32_t*) = nullptr;
    TReturnValues (*cmSoftwareStatus)(char*, int32_t*) = nullptr;
    TRozkaz cmSetDate = nullptr, cmSRAMDump = nullptr, cmEPROMDump = nullptr, cmROMDump = nullptr,
            cmPrinterStatus = nullptr, cmInvoiceInfo = nullptr, cmSetPrinterSpeed = nullptr, cmServiceLogon = nullptr,
            cmSkipPswdLogon = nullptr, cmReturnPackage = nullptr, cmPackagePayment = nullptr,
            cmSalePackage = nullptr, cmSalePackagePayment = nullptr, cmSetClerkPwd = nullptr;
    TReturnValues (*cmClerkLogon)(int32_t, const char*, char*, int32_t*) = nullptr;
    TRozkaz cmUploadPlu = nullptr, cmUploadTaxRate = nullptr, cmUploadDepartment = nullptr,
            cmUploadHeadMessage = nullptr, cmUploadPkg = nullptr, cmCashInDrawer = nullptr, ExecCommand = nullptr;
    int32_t (*GetReturnBufLength)(const char*) = nullptr;
};

// The Elemis GIGA printers through the maker's library "FPrnUser.DLL", here libFPrnUser.so in the given folder
// (the executable's by default). The constructor raises when the library or one of its entries is missing.
// Commands answer whether they succeeded and keep the printer's error code; nothing is shown here.
class TRS232GIGA {
public:
    explicit TRS232GIGA(const QString& folder = QCoreApplication::applicationDirPath());
    ~TRS232GIGA();
    TRS232GIGA(const TRS232GIGA&) = delete;
    TRS232GIGA& operator=(const TRS232GIGA&) = delete;

    static QString NazwaBiblioteki();

    bool OpenFPrn(int32_t aCom, int32_t aBaudRate);
    bool CloseFPrn();
    bool cmClerkLogon(int32_t aNumer, const QString& aHaslo);
    bool cmSaleItem(double aIlosc, const QString& aJednostka, double aCena, char aPodatek, const QString& aNazwa,
                    bool aOpakowanieZ, double aCenaOpakowania);
    bool cmPayment(int32_t aRodzajZaplaty, const QString& aTypKarty, double aGotowka);
    bool cmReceiptCancel(const QString& aWiadomosc);
    bool cmXReport(bool aDrukowac);
    bool cmZReport();
    bool cmMemReportByDate(int32_t aTyp, int32_t aD1, int32_t aM1, int32_t aR1, int32_t aD2, int32_t aM2, int32_t aR2);
    bool cmSetTime(int32_t aGodz, int32_t aMin, int32_t aSek);
    bool cmOpenDrawer();
    bool cmSoftwareStatus();
    // HardRec then points at the answer buffer read as the status record, valid until the next status.
    bool cmHardwareStatus(PHardwareStatus& HardRec);
    int32_t GetReturnBufLength(uint8_t aKom);
    int32_t GetGigaLastError() const { return FGigaError; }
    static QString GetGigaErrorName(int32_t aBlad);
    // The date and time in the answer: day, month, four-digit year, hour, minute and second as digits from
    // its third byte on; EConvertError when they are no date.
    TDateTime RBToDateTime() const;
    // The characters the printer accepts: digits, Latin and Polish letters; any other becomes a space. A unit
    // first loses its Polish letters and goes to lower case.
    static QString NormalizeGigaText(const QString& aText, bool aJednostka);

    TRetBuffer rb;
    int32_t srb = 0;

private:
    void LoadLib(const QString& folder);
    template <typename Entry>
    void GetProc(Entry& entry, const char* name);
    void FreeLib();
    bool CheckResult();
    // The answer length handed to a command, never beyond the buffer.
    int32_t* DlugoscOdpowiedzi();

    QLibrary FLibUser;
    TFPrnUserEntries F;
    int32_t FGigaError = 0;
    TReturnValues Frv;
    int32_t FRozmiarOdpowiedzi = 0;
    // The answer buffer read as the status record.
    THardwareStatus FHardwareStatus{};
};
