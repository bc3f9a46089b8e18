// A stand-in of the Posnet maker's library of the new protocol for the tests: it records every call, one line
// each, and answers with the handles, codes and reply values the test scripts. A code is looked up for the
// entry and the command of its request ("POS_GetRequestStatus:trline"), then for the entry alone, each first
// for the n-th call and then for every call. Without POSCMBTH_BEZ_POWTORZENIA it exports all 40 entries.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#define POS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using THandle = uintptr_t;

// The whole record as one string, with lines parted by line feeds. Zapis hands out a pointer into
// it, so that pointer holds only until the next recorded call or WyczyscZapis.
std::string Dziennik;
// Keys are "<entry>#<n>" or "<entry>:<command>#<n>", where n 0 stands for every call. Values are
// 64 bits wide so that handles fit as well as codes.
std::map<std::string, int64_t> Wyniki;
// Calls counted so far, under the bare entry name and under "<entry>:<command>". The key
// "POS_CreateRequest:<command>" also tells POS_GetResponseValue which request of that command is
// the latest.
std::map<std::string, int> Liczniki;
std::map<std::string, std::string> Odpowiedzi;
// The command name of each live request: POS_CreateRequest adds it and POS_DestroyRequest removes
// it. This is how a call that gets only a handle finds the script of its command.
std::map<THandle, std::string> Rozkazy;
// Starts well above the default device handles 1 and 2, so a request and a device can be told
// apart in the record.
THandle NastepneZadanie = 100;
std::string TekstBledu;

void Zapisz(const std::string& linia)
{
    // The separator goes before a line, not after it, so the record never ends in an empty line.
    if (!Dziennik.empty())
        Dziennik += '\n';
    Dziennik += linia;
}

std::string Hex(uint32_t kod)
{
    char tekst[16];
    std::snprintf(tekst, sizeof tekst, "%X", kod);
    return tekst;
}

// Leaves wynik alone when neither key is set, so the caller can put its default there first and
// ignore the returned flag.
bool Szukaj(const std::string& klucz, int n, int64_t& wynik)
{
    auto it = Wyniki.find(klucz + '#' + std::to_string(n));
    if (it == Wyniki.end())
        it = Wyniki.find(klucz + "#0");
    if (it == Wyniki.end())
        return false;
    wynik = it->second;
    return true;
}

// The scripted answer of one call of the entry, or the default.
int64_t Wynik(const std::string& wejscie, THandle zadanie, int64_t domyslny)
{
    // Counted on every call, also when the script of the command gives the answer. If the third
    // status call of a test is the first for "trline", the keys are tried in this order:
    // "POS_GetRequestStatus:trline#1", "POS_GetRequestStatus:trline#0", "POS_GetRequestStatus#3",
    // "POS_GetRequestStatus#0".
    const int n = ++Liczniki[wejscie];
    int64_t wynik = domyslny;
    // Device entries pass 0 here. Requests are registered from 100 up, so such a call normally
    // goes straight to the script of the entry alone.
    const auto rozkaz = Rozkazy.find(zadanie);
    if (rozkaz != Rozkazy.end()) {
        const std::string klucz = wejscie + ':' + rozkaz->second;
        const int nRozkazu = ++Liczniki[klucz];
        if (Szukaj(klucz, nRozkazu, wynik))
            return wynik;
    }
    Szukaj(wejscie, n, wynik);
    return wynik;
}

uint32_t Kod(const std::string& wejscie, THandle zadanie = 0)
{
    // Codes default to 0 and keep only the low 32 bits of the scripted value.
    return static_cast<uint32_t>(Wynik(wejscie, zadanie, 0));
}

// A line feed of a value is recorded as \n, so that every call stays one line.
std::string Tekst(const char* tekst)
{
    // A null pointer gets a mark of its own, so the record tells it from an empty string.
    if (tekst == nullptr)
        return "~";
    std::string wynik;
    for (const char* c = tekst; *c != '\0'; ++c)
        wynik += *c == '\n' ? std::string("\\n") : std::string(1, *c);
    return wynik;
}

} // namespace

// What the tests ask of the stand-in.
POS_EXPORT const char* Zapis()
{
    return Dziennik.c_str();
}

// Puts the scripts, counters and handle numbers back together, so that each test sees its n-th
// calls and its request handles start afresh. Requests still held from before lose their command
// names.
POS_EXPORT void WyczyscZapis()
{
    Dziennik.clear();
    Wyniki.clear();
    Liczniki.clear();
    Odpowiedzi.clear();
    Rozkazy.clear();
    NastepneZadanie = 100;
}

// n 0 scripts every call, n above 0 only the n-th.
POS_EXPORT void UstawWynik(const char* klucz, int32_t n, int64_t wynik)
{
    // Setting the same key and n again replaces the earlier value. The key may be an entry alone
    // or "<entry>:<command>".
    Wyniki[std::string(klucz) + '#' + std::to_string(n)] = wynik;
}

// The value of a reply field of a command; a field named "<key>#<n>" answers the n-th request of the command only.
POS_EXPORT void UstawOdpowiedz(const char* rozkaz, const char* klucz, const char* wartosc)
{
    // All three pointers must be non-null, since they are turned into strings without a check.
    Odpowiedzi[std::string(rozkaz) + ':' + klucz] = wartosc;
}

// The maker's entries.
POS_EXPORT uint32_t POS_GetLibraryVersion()
{
    Zapisz("POS_GetLibraryVersion");
    return 0x10203;
}

POS_EXPORT void POS_SetDebugLevel(THandle urzadzenie, uint32_t poziom)
{
    Zapisz("POS_SetDebugLevel " + std::to_string(urzadzenie) + ' ' + Hex(poziom));
}

POS_EXPORT void POS_SetDebugFileName(THandle urzadzenie, const char* plik)
{
    Zapisz("POS_SetDebugFileName " + std::to_string(urzadzenie) + ' ' + Tekst(plik));
}

POS_EXPORT THandle POS_CreateDeviceHandle(uint32_t rodzaj)
{
    Zapisz("POS_CreateDeviceHandle " + std::to_string(rodzaj));
    // Scripting 0 here makes the entry return a null handle.
    return static_cast<THandle>(Wynik("POS_CreateDeviceHandle", 0, 1));
}

POS_EXPORT THandle POS_OpenDevice(THandle urzadzenie)
{
    Zapisz("POS_OpenDevice " + std::to_string(urzadzenie));
    // Differs from the 1 of POS_CreateDeviceHandle, so the record shows which of the two handles
    // the caller used later.
    return static_cast<THandle>(Wynik("POS_OpenDevice", 0, 2));
}

POS_EXPORT uint32_t POS_CloseDevice(THandle urzadzenie)
{
    Zapisz("POS_CloseDevice " + std::to_string(urzadzenie));
    return Kod("POS_CloseDevice");
}

POS_EXPORT uint32_t POS_DestroyDeviceHandle(THandle urzadzenie)
{
    Zapisz("POS_DestroyDeviceHandle " + std::to_string(urzadzenie));
    return Kod("POS_DestroyDeviceHandle");
}

POS_EXPORT uint32_t POS_SetDeviceParam(THandle urzadzenie, uint32_t kod, void* wartosc)
{
    std::string tekst;
    // The parameter 0x2000A is read through the pointer as a 32-bit number, any other as a string
    // ending in NUL. The caller must pass the matching type, as nothing here can check it.
    if (kod == 0x2000A)
        tekst = std::to_string(*static_cast<uint32_t*>(wartosc));
    else
        tekst = Tekst(static_cast<const char*>(wartosc));
    Zapisz("POS_SetDeviceParam " + std::to_string(urzadzenie) + ' ' + Hex(kod) + ' ' + tekst);
    return Kod("POS_SetDeviceParam");
}

POS_EXPORT uint32_t POS_GetDeviceParam(THandle urzadzenie, uint32_t kod, void* bufor)
{
    Zapisz("POS_GetDeviceParam " + std::to_string(urzadzenie) + ' ' + Hex(kod));
    // Takes 13 bytes of the buffer with the closing NUL. The text is written before the code is
    // looked up, so it is there even when the test scripts a failure.
    std::strcpy(static_cast<char*>(bufor), "USB:POSNET-1");
    return Kod("POS_GetDeviceParam");
}

POS_EXPORT uint32_t POS_GetError(THandle urzadzenie)
{
    Zapisz("POS_GetError " + std::to_string(urzadzenie));
    return Kod("POS_GetError");
}

// A Windows-1250 text: "Błąd " and the code in hexadecimal.
POS_EXPORT const char* POS_GetErrorString(uint32_t kod, const char* jezyk)
{
    Zapisz("POS_GetErrorString " + Hex(kod) + ' ' + Tekst(jezyk));
    // The literal is split after \xB9 because a hexadecimal escape takes in every hex digit that
    // follows, and the "d" would become part of it.
    TekstBledu = "B\xB3\xB9" "d " + Hex(kod);
    // The text lives in a shared string, so the pointer holds only until the next call of this
    // entry.
    return TekstBledu.c_str();
}

POS_EXPORT uint32_t POS_GetRequestStatus(THandle zadanie)
{
    Zapisz("POS_GetRequestStatus " + std::to_string(zadanie));
    return Kod("POS_GetRequestStatus", zadanie);
}

POS_EXPORT uint32_t POS_GetPrnDeviceStatus(THandle urzadzenie, int8_t tryb, int32_t* globalny, int32_t* drukarki)
{
    Zapisz("POS_GetPrnDeviceStatus " + std::to_string(urzadzenie) + ' ' + std::to_string(tryb));
    *globalny = 0;
    *drukarki = 0;
    // The test scripts only the returned code; both output values are zero whatever it is.
    return Kod("POS_GetPrnDeviceStatus");
}

POS_EXPORT uint32_t POS_SetEventHandlingMode(THandle urzadzenie, uint32_t tryb)
{
    Zapisz("POS_SetEventHandlingMode " + std::to_string(urzadzenie) + ' ' + std::to_string(tryb));
    return 0;
}

POS_EXPORT uint32_t POS_SetMessageParams(THandle urzadzenie, uint32_t kod, THandle okno)
{
    Zapisz("POS_SetMessageParams " + std::to_string(urzadzenie) + ' ' + std::to_string(kod) + ' '
           + std::to_string(okno));
    return 0;
}

POS_EXPORT THandle POS_GetEvent(THandle urzadzenie)
{
    Zapisz("POS_GetEvent " + std::to_string(urzadzenie));
    return 0;
}

POS_EXPORT uint32_t POS_SetCallback(THandle urzadzenie, void (*)(uint32_t))
{
    Zapisz("POS_SetCallback " + std::to_string(urzadzenie));
    return 0;
}

POS_EXPORT THandle POS_CreateRequest(THandle urzadzenie, const char* rozkaz)
{
    Zapisz("POS_CreateRequest " + std::to_string(urzadzenie) + ' ' + Tekst(rozkaz));
    const std::string nazwa = Tekst(rozkaz);
    // Counted before the script is looked up, so a refused request takes a number of its command
    // too.
    const int n = ++Liczniki["POS_CreateRequest:" + nazwa];
    int64_t wynik = 1;
    // The scripted value only decides whether a request is made: 0 refuses it, and any other value
    // gives the next free handle, not the value itself.
    if (!Szukaj("POS_CreateRequest:" + nazwa, n, wynik))
        Szukaj("POS_CreateRequest", 0, wynik);
    if (wynik == 0)
        return 0;
    // A refusal uses up no handle. With the second of three calls refused, the caller gets 100, 0
    // and 101.
    const THandle zadanie = NastepneZadanie++;
    Rozkazy[zadanie] = nazwa;
    return zadanie;
}

POS_EXPORT THandle POS_CreateRequestEx(THandle urzadzenie, const char* rozkaz, const char* parametry)
{
    Zapisz("POS_CreateRequestEx " + std::to_string(urzadzenie) + ' ' + Tekst(rozkaz) + ' ' + Tekst(parametry));
    // Registers no request, so the parameters are seen only in the record.
    return 0;
}

POS_EXPORT THandle POS_RequestDevice(THandle zadanie)
{
    Zapisz("POS_RequestDevice " + std::to_string(zadanie));
    // The default handle of POS_OpenDevice, given whatever request is asked about.
    return 2;
}

POS_EXPORT uint32_t POS_PostRequest(THandle zadanie, uint8_t tryb)
{
    Zapisz("POS_PostRequest " + std::to_string(zadanie) + ' ' + std::to_string(tryb));
    // Nothing is sent; the code comes from the script of the request's command or of the entry.
    return Kod("POS_PostRequest", zadanie);
}

POS_EXPORT uint32_t POS_CancelRequest(THandle zadanie)
{
    Zapisz("POS_CancelRequest " + std::to_string(zadanie));
    return 0;
}

POS_EXPORT uint32_t POS_DestroyRequest(THandle zadanie)
{
    Zapisz("POS_DestroyRequest " + std::to_string(zadanie));
    // From here on the handle has no command, so later calls with it fall back to the scripts of
    // the entry alone.
    Rozkazy.erase(zadanie);
    return 0;
}

POS_EXPORT uint32_t POS_GetRequestAge(THandle zadanie)
{
    Zapisz("POS_GetRequestAge " + std::to_string(zadanie));
    return 0;
}

POS_EXPORT uint32_t POS_GetRequestCommandID(THandle zadanie, char* bufor)
{
    Zapisz("POS_GetRequestCommandID " + std::to_string(zadanie));
    // The buffer must hold at least 127 bytes, because strncpy fills the rest of that length with
    // zeros after a shorter name. An unknown handle gives an empty name.
    std::strncpy(bufor, Rozkazy[zadanie].c_str(), 127);
    return 0;
}

POS_EXPORT uint32_t POS_GetRequestCommandSerial(THandle zadanie)
{
    Zapisz("POS_GetRequestCommandSerial " + std::to_string(zadanie));
    return 0;
}

POS_EXPORT uint32_t POS_GetRequestState(THandle zadanie)
{
    Zapisz("POS_GetRequestState " + std::to_string(zadanie));
    return 0;
}

POS_EXPORT uint32_t POS_WaitForRequestCompleted(THandle zadanie, uint32_t czas)
{
    Zapisz("POS_WaitForRequestCompleted " + std::to_string(zadanie) + ' ' + std::to_string(czas));
    return Kod("POS_WaitForRequestCompleted", zadanie);
}

POS_EXPORT uint32_t POS_PushRequestParam(THandle zadanie, const char* klucz, const char* wartosc)
{
    Zapisz("POS_PushRequestParam " + std::to_string(zadanie) + ' ' + Tekst(klucz) + '=' + Tekst(wartosc));
    return 0;
}

POS_EXPORT int32_t POS_GetResponseValueCount(THandle zadanie)
{
    Zapisz("POS_GetResponseValueCount " + std::to_string(zadanie));
    return 0;
}

POS_EXPORT uint32_t POS_PopResponseValue(THandle zadanie, char*, char*, uint32_t)
{
    Zapisz("POS_PopResponseValue " + std::to_string(zadanie));
    // A non-zero code, in step with the value count of 0 above; the two output buffers are not
    // touched.
    return 1;
}

POS_EXPORT uint32_t POS_GetResponseValue(THandle zadanie, const char* klucz, char* bufor, uint32_t dlugosc)
{
    Zapisz("POS_GetResponseValue " + std::to_string(zadanie) + ' ' + Tekst(klucz));
    const std::string rozkaz = Rozkazy[zadanie] + ':' + Tekst(klucz);
    // The number is that of the latest request of the command, not of the handle passed. After a
    // second request of a command the key "<command>:<field>#2" is tried first, then
    // "<command>:<field>".
    auto wartosc = Odpowiedzi.find(rozkaz + '#' + std::to_string(Liczniki["POS_CreateRequest:" + Rozkazy[zadanie]]));
    if (wartosc == Odpowiedzi.end())
        wartosc = Odpowiedzi.find(rozkaz);
    // A field the test has not set gives 0x30001 and leaves the buffer as it was.
    if (wartosc == Odpowiedzi.end())
        return 0x30001;
    // The buffer must have room for dlugosc bytes, and dlugosc must exceed the length of the value
    // for the text to end in NUL.
    std::strncpy(bufor, wartosc->second.c_str(), dlugosc);
    return 0;
}

POS_EXPORT uint32_t POS_ResponseRewind(THandle zadanie)
{
    Zapisz("POS_ResponseRewind " + std::to_string(zadanie));
    return 0;
}

POS_EXPORT THandle POS_GetNextResponse(THandle urzadzenie)
{
    Zapisz("POS_GetNextResponse " + std::to_string(urzadzenie));
    return 0;
}

POS_EXPORT uint32_t POS_GetResponseCount(THandle urzadzenie)
{
    Zapisz("POS_GetResponseCount " + std::to_string(urzadzenie));
    return 0;
}

POS_EXPORT uint32_t POS_GetRequestCount(THandle urzadzenie, uint8_t globalnie)
{
    Zapisz("POS_GetRequestCount " + std::to_string(urzadzenie) + ' ' + std::to_string(globalnie));
    return 0;
}

// Both pointers must be valid, as they are written without a check.
POS_EXPORT uint32_t POS_RequestQueueStats(THandle urzadzenie, int32_t* wyslane, int32_t* wykonane)
{
    Zapisz("POS_RequestQueueStats " + std::to_string(urzadzenie));
    *wyslane = 0;
    *wykonane = 0;
    return 0;
}

POS_EXPORT uint32_t POS_RequestQueueCancelPending(THandle urzadzenie, uint8_t globalnie)
{
    Zapisz("POS_RequestQueueCancelPending " + std::to_string(urzadzenie) + ' ' + std::to_string(globalnie));
    return 0;
}

POS_EXPORT uint32_t POS_RequestQueueCancelAll(THandle urzadzenie, uint8_t globalnie)
{
    Zapisz("POS_RequestQueueCancelAll " + std::to_string(urzadzenie) + ' ' + std::to_string(globalnie));
    return 0;
}

#ifndef POSCMBTH_BEZ_POWTORZENIA
// Left out when the macro is defined, so a program that looks entries up by name meets a library
// without this one.
POS_EXPORT uint32_t POS_RepeatRequest(THandle urzadzenie)
{
    Zapisz("POS_RepeatRequest " + std::to_string(urzadzenie));
    return 0;
}
#endif
