// A stand-in of the Elemis GIGA maker's library "FPrnUser" for the tests: it records every call with its
// arguments, one line each, and answers as the test scripts: a command scripted with an error code fails
// with that code in P1 (for the n-th call or every call), and its answer buffer is filled with the scripted
// bytes. The 51 entries are all exported.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

// C linkage keeps the names unmangled, so that they can be looked up by name in the loaded
// library; the attribute exports them even in a build that hides symbols by default.
#define FPRN_EXPORT extern "C" __attribute__((visibility("default")))

// Returned by value across the library's border, so the caller's declaration must have the same
// seven 32-bit fields in the same order.
struct TReturnValues {
    int32_t P0, P1, P2, P3, P4, P5, P6;
};

namespace {

std::string Dziennik;
// Keyed by entry name, '#' and call number, such as "cmPayment#2"; number 0 stands for every call.
std::map<std::string, int32_t> Wyniki;
std::map<std::string, int> Liczniki;
std::map<std::string, std::string> Odpowiedzi;

// The line break goes before each line but the first, so the log has no empty line at its end.
void Zapisz(const std::string& linia)
{
    if (!Dziennik.empty())
        Dziennik += '\n';
    Dziennik += linia;
}

// The quotes tell an empty text ("") from a null pointer (~) in the log.
std::string Tekst(const char* tekst)
{
    return tekst != nullptr ? "\"" + std::string(tekst) + "\"" : std::string("~");
}

// Four significant digits without trailing zeros: 12.50 becomes "12.5" and 1234.56 becomes "1235",
// so expected lines in a test must be written that way.
std::string Liczba(double wartosc)
{
    char tekst[32];
    std::snprintf(tekst, sizeof tekst, "%.4g", wartosc);
    return tekst;
}

// The call is counted first, then its own code is looked up, then the one for every call, and 0 is
// the default. With code 5 scripted for "cmPayment" and n 2, the first call gives 0, the second 5
// and the third 0 again.
int32_t Kod(const std::string& wejscie)
{
    const int n = ++Liczniki[wejscie];
    auto it = Wyniki.find(wejscie + '#' + std::to_string(n));
    if (it == Wyniki.end())
        it = Wyniki.find(wejscie + "#0");
    return it != Wyniki.end() ? it->second : 0;
}

// One command: its line with the answer length it was given, its scripted code and answer.
TReturnValues Rozkaz(const std::string& wejscie, const std::string& argumenty, char* bufor, int32_t* dlugosc)
{
    // Logged before the answer overwrites the length, so the line shows the size the caller
    // offered. dlugosc must not be null.
    Zapisz(wejscie + argumenty + " len=" + std::to_string(*dlugosc));
    const int32_t kod = Kod(wejscie);
    const auto odpowiedz = Odpowiedzi.find(wejscie);
    // Without a scripted answer the buffer and the length stay as the caller left them. With one,
    // at most the offered length is copied and the length becomes the number of bytes copied: 10
    // scripted bytes and a length of 4 give 4. No closing zero is added.
    if (odpowiedz != Odpowiedzi.end() && *dlugosc > 0) {
        const size_t ile = std::min(odpowiedz->second.size(), static_cast<size_t>(*dlugosc));
        std::memcpy(bufor, odpowiedz->second.data(), ile);
        *dlugosc = static_cast<int32_t>(ile);
    }
    // P0 is just the failure flag and P1 the code itself. The answer above is filled in on failure
    // too.
    return TReturnValues{kod != 0 ? 1 : 0, kod, 0, 0, 0, 0, 0};
}

} // namespace

// What the tests ask of the stand-in.
FPRN_EXPORT const char* Zapis()
{
    // The pointer goes into the live log, so the text must be copied before the next call that
    // logs or clears.
    return Dziennik.c_str();
}

// Scripts and call counts go together with the log, so a test must clear first and script
// afterwards; the n of UstawWynik counts from here.
FPRN_EXPORT void WyczyscZapis()
{
    Dziennik.clear();
    Wyniki.clear();
    Liczniki.clear();
    Odpowiedzi.clear();
}

// n 0 scripts every call, n above 0 only the n-th; for OpenFPrn and CloseFPrn the code is their result, for
// GetReturnBufLength the length.
FPRN_EXPORT void UstawWynik(const char* wejscie, int32_t n, int64_t kod)
{
    // Scripting the same entry and n again replaces the earlier code.
    Wyniki[std::string(wejscie) + '#' + std::to_string(n)] = static_cast<int32_t>(kod);
}

// The length is given apart from the data, so an answer may hold zero bytes; it must not be
// negative. The answer serves every call of the command, as there is no call number here.
FPRN_EXPORT void UstawOdpowiedz(const char* wejscie, const char* dane, int32_t dlugosc)
{
    Odpowiedzi[wejscie] = std::string(dane, static_cast<size_t>(dlugosc));
}

// The maker's entries.
FPRN_EXPORT int32_t OpenFPrn(const char* CommName, int32_t BaudRate)
{
    Zapisz("OpenFPrn " + Tekst(CommName) + ' ' + std::to_string(BaudRate));
    return Kod("OpenFPrn");
}

FPRN_EXPORT int32_t CloseFPrn()
{
    Zapisz("CloseFPrn");
    return Kod("CloseFPrn");
}

FPRN_EXPORT int32_t GetReturnBufLength(const char* OpCode)
{
    // Just the first byte of the code is logged, as a number, with 0 for a null pointer.
    Zapisz("GetReturnBufLength " + std::to_string(OpCode != nullptr ? static_cast<uint8_t>(OpCode[0]) : 0));
    // Looked up without Kod, so calls are not counted and only a length scripted with n 0 takes
    // effect; otherwise it is 80.
    const auto it = Wyniki.find("GetReturnBufLength#0");
    return it != Wyniki.end() ? it->second : 80;
}

FPRN_EXPORT TReturnValues cmOpenDrawer(char* RetBuffer, int32_t* BufferLength)
{
    return Rozkaz("cmOpenDrawer", "", RetBuffer, BufferLength);
}

FPRN_EXPORT TReturnValues cmClerkLogon(int32_t Clerk, const char* Password, char* RetBuffer, int32_t* BufferLength)
{
    return Rozkaz("cmClerkLogon", ' ' + std::to_string(Clerk) + ' ' + Tekst(Password), RetBuffer, BufferLength);
}

FPRN_EXPORT TReturnValues cmSaleItem(double Qty, const char* aUnit, double Price, const char* DepID,
                                     const char* ItemName, int32_t RtnPackage, double PackagePrice, char* RetBuffer,
                                     int32_t* BufferLength)
{
    // The arguments are logged in the order of the parameters, so a sale reads like: cmSaleItem 2
    // "szt" 3.5 "A" "Chleb" 0 0 len=80.
    return Rozkaz("cmSaleItem",
                  ' ' + Liczba(Qty) + ' ' + Tekst(aUnit) + ' ' + Liczba(Price) + ' ' + Tekst(DepID) + ' '
                      + Tekst(ItemName) + ' ' + std::to_string(RtnPackage) + ' ' + Liczba(PackagePrice),
                  RetBuffer, BufferLength);
}

FPRN_EXPORT TReturnValues cmPayment(int32_t PayMode, const char* CardType, double Amount, char* RetBuffer,
                                    int32_t* BufferLength)
{
    return Rozkaz("cmPayment", ' ' + std::to_string(PayMode) + ' ' + Tekst(CardType) + ' ' + Liczba(Amount),
                  RetBuffer, BufferLength);
}

FPRN_EXPORT TReturnValues cmReceiptCancel(const char* Msg, char* RetBuffer, int32_t* BufferLength)
{
    return Rozkaz("cmReceiptCancel", ' ' + Tekst(Msg), RetBuffer, BufferLength);
}

FPRN_EXPORT TReturnValues cmXReport(int32_t IsPrinted, char* RetBuffer, int32_t* BufferLength)
{
    return Rozkaz("cmXReport", ' ' + std::to_string(IsPrinted), RetBuffer, BufferLength);
}

FPRN_EXPORT TReturnValues cmZReport(char* RetBuffer, int32_t* BufferLength)
{
    return Rozkaz("cmZReport", "", RetBuffer, BufferLength);
}

FPRN_EXPORT TReturnValues cmMemReportByDate(int32_t IsPrinted, int32_t D1, int32_t M1, int32_t Y1, int32_t D2,
                                            int32_t M2, int32_t Y2, char* RetBuffer, int32_t* BufferLength)
{
    // Dates are logged as day.month.year without padding, so 1 December 2026 is "1.12.2026" when
    // the year is passed in full.
    return Rozkaz("cmMemReportByDate",
                  ' ' + std::to_string(IsPrinted) + ' ' + std::to_string(D1) + '.' + std::to_string(M1) + '.'
                      + std::to_string(Y1) + ' ' + std::to_string(D2) + '.' + std::to_string(M2) + '.'
                      + std::to_string(Y2),
                  RetBuffer, BufferLength);
}

FPRN_EXPORT TReturnValues cmSetTime(int32_t Hour, int32_t Min, int32_t Sec, char* RetBuffer, int32_t* BufferLength)
{
    // Not padded either: five past ten is logged as "10:5:0".
    return Rozkaz("cmSetTime", ' ' + std::to_string(Hour) + ':' + std::to_string(Min) + ':' + std::to_string(Sec),
                  RetBuffer, BufferLength);
}

FPRN_EXPORT TReturnValues cmSoftwareStatus(char* RetBuffer, int32_t* BufferLength)
{
    return Rozkaz("cmSoftwareStatus", "", RetBuffer, BufferLength);
}

FPRN_EXPORT TReturnValues cmHardwareStatus(char* RetBuffer, int32_t* BufferLength)
{
    return Rozkaz("cmHardwareStatus", "", RetBuffer, BufferLength);
}

// The entries the driver binds but never calls.
#define FPRN_NIEUZYWANE(nazwa)                                                                                         \
    FPRN_EXPORT void nazwa()                                                                                           \
    {                                                                                                                  \
        Zapisz(#nazwa);                                                                                                \
    }

// Each use defines an exported function that logs its bare name, without arguments or "len=". It
// reads no script and counts no call, so UstawWynik has no effect on these entries, but an
// unexpected call still shows in the log.
FPRN_NIEUZYWANE(AbortFPrn)
FPRN_NIEUZYWANE(isCommandExecuting)
FPRN_NIEUZYWANE(cmSetSysNum)
FPRN_NIEUZYWANE(cmPrnRpt)
FPRN_NIEUZYWANE(cmPrnProgramReport)
FPRN_NIEUZYWANE(cmSetHeadMessage)
FPRN_NIEUZYWANE(cmSetDepartName)
FPRN_NIEUZYWANE(cmSetVatRate)
FPRN_NIEUZYWANE(cmMemReportByZNo)
FPRN_NIEUZYWANE(cmMemReportMonthly)
FPRN_NIEUZYWANE(cmCancelItem)
FPRN_NIEUZYWANE(cmDiscount)
FPRN_NIEUZYWANE(cmReceiptClose)
FPRN_NIEUZYWANE(cmReceiveCash)
FPRN_NIEUZYWANE(cmPaidOut)
FPRN_NIEUZYWANE(cmPrintSubTotal)
FPRN_NIEUZYWANE(cmSetDate)
FPRN_NIEUZYWANE(cmSRAMDump)
FPRN_NIEUZYWANE(cmEPROMDump)
FPRN_NIEUZYWANE(cmROMDump)
FPRN_NIEUZYWANE(cmPrinterStatus)
FPRN_NIEUZYWANE(cmInvoiceInfo)
FPRN_NIEUZYWANE(cmSetPrinterSpeed)
FPRN_NIEUZYWANE(cmServiceLogon)
FPRN_NIEUZYWANE(cmSkipPswdLogon)
FPRN_NIEUZYWANE(cmReturnPackage)
FPRN_NIEUZYWANE(cmPackagePayment)
FPRN_NIEUZYWANE(cmSalePackage)
FPRN_NIEUZYWANE(cmSalePackagePayment)
FPRN_NIEUZYWANE(cmSetClerkPwd)
FPRN_NIEUZYWANE(cmUploadPlu)
FPRN_NIEUZYWANE(cmUploadTaxRate)
FPRN_NIEUZYWANE(cmUploadDepartment)
FPRN_NIEUZYWANE(cmUploadHeadMessage)
FPRN_NIEUZYWANE(cmUploadPkg)
FPRN_NIEUZYWANE(cmCashInDrawer)
FPRN_NIEUZYWANE(ExecCommand)
