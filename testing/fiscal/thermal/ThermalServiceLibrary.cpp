// A stand-in of the Posnet maker's Thermal library for the tests: it records every call with the fields of
// the records it gets, read at their offsets in the library's packed layout (pointers in this platform's
// width), and answers with the codes the test sets. Amounts with a translation routine are recorded as the
// routine makes them; a text pointer left out is recorded as "~".
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#define THERMAL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Offsets in the records are written as a count of plain bytes plus a multiple of P, so the same
// formulas hold for 4-byte and 8-byte pointers.
constexpr size_t P = sizeof(void*);

using TTlumaczenie = int32_t (*)(char* x, char* y);

std::string Dziennik;
std::map<std::string, int32_t> Wyniki;
std::map<std::string, int> Liczniki;
uint8_t ZegarDrukarki[6] = {26, 12, 13, 10, 20, 30};
// Writable arrays with static storage: the status records carry plain char pointers to them, which
// must stay valid after the entry returns.
char StawkaA[] = "23.00", StawkaB[] = "8.00", StawkaC[] = "5.00";
char TotA[] = "100.00", TotB[] = "20.00", TotC[] = "3.50";
char TotZ[] = "0.00", Gotowka[] = "150.00", Unikatowy[] = "ABC12345678", Pusty[] = "";

const uint8_t* Bajty(const void* rekord)
{
    return static_cast<const uint8_t*>(rekord);
}

// Copies the bytes instead of casting the pointer, because fields of a packed record lie at
// unaligned offsets such as 2 or 11.
template <typename T>
T Czytaj(const void* rekord, size_t offset)
{
    T wartosc;
    std::memcpy(&wartosc, Bajty(rekord) + offset, sizeof wartosc);
    return wartosc;
}

// Writes exactly sizeof(T) bytes, so the type of the argument decides how much of the record is
// overwritten.
template <typename T>
void Zapisz(void* rekord, size_t offset, T wartosc)
{
    std::memcpy(static_cast<uint8_t*>(rekord) + offset, &wartosc, sizeof wartosc);
}

std::string Tekst(const char* tekst)
{
    return tekst != nullptr ? std::string(tekst) : std::string("~");
}

// Adds to the last line of the record, so Wywolanie must have started the line of the entry first.
void Pole(const char* nazwa, const std::string& wartosc)
{
    Dziennik += ' ';
    Dziennik += nazwa;
    Dziennik += '=';
    Dziennik += wartosc;
}

void PoleBajtu(const void* rekord, size_t offset, const char* nazwa)
{
    Pole(nazwa, std::to_string(Bajty(rekord)[offset]));
}

void PoleTekstu(const void* rekord, size_t offset, const char* nazwa)
{
    Pole(nazwa, Tekst(Czytaj<const char*>(rekord, offset)));
}

// An amount takes two pointers in a row: the translation routine at the offset and the value right
// after it, at offset + P.
void PoleKwoty(const void* rekord, size_t offset, const char* nazwa)
{
    const auto tlumaczenie = Czytaj<TTlumaczenie>(rekord, offset);
    char* wartosc = Czytaj<char*>(rekord, offset + P);
    // Without a routine the value is taken as ready text. The routine is never called with a null
    // value.
    if (tlumaczenie == nullptr || wartosc == nullptr) {
        Pole(nazwa, Tekst(wartosc));
        return;
    }
    // The routine gets no length, so its text must fit in 255 characters and a NUL. The zeroed
    // buffer gives an empty text if it writes nothing.
    char wynik[256] = {};
    tlumaczenie(wartosc, wynik);
    Pole(nazwa, wynik);
}

// The value set for the key, for its n-th use ("<key>#<n>") or for every one.
int32_t Wartosc(const std::string& klucz, int n, int32_t domyslna)
{
    auto wynik = Wyniki.find(klucz + '#' + std::to_string(n));
    if (wynik == Wyniki.end())
        wynik = Wyniki.find(klucz);
    return wynik != Wyniki.end() ? wynik->second : domyslna;
}

// Starts a new line and counts the call, so an entry calls it once and before any Pole. LBDSP then
// leaves a line such as "LBDSP Mode=1 Disp=abc".
int32_t Wywolanie(const char* nazwa)
{
    if (!Dziennik.empty())
        Dziennik += '\n';
    Dziennik += nazwa;
    return Wartosc(nazwa, ++Liczniki[nazwa], 0);
}

// The receipt count of the entry's latest answer: "Paragony" or "Paragony#<n>" set by the test, 42 by default.
uint32_t Paragony(const char* nazwa)
{
    // Reads the counter without raising it, so it must run after Wywolanie in the same call.
    // Failed calls count too: if the first LBFSTRQ fails, the second looks for "Paragony#2". Each
    // of the two status entries has its own counter.
    return static_cast<uint32_t>(Wartosc("Paragony", Liczniki[nazwa], 42));
}

} // namespace

// What the tests ask of the stand-in.
THERMAL_EXPORT const char* Zapis()
{
    // The pointer holds only until the next recorded call or WyczyscZapis.
    return Dziennik.c_str();
}

THERMAL_EXPORT void WyczyscZapis()
{
    Dziennik.clear();
    Wyniki.clear();
    Liczniki.clear();
}

// The code the entry answers ("<entry>#<n>": its n-th call only); "Paragony" (or "Paragony#<n>", the n-th status
// answer of its kind) the receipt count the status answers give.
THERMAL_EXPORT void UstawWynik(const char* wejscie, int32_t kod)
{
    Wyniki[wejscie] = kod;
}

// The maker's entries.
THERMAL_EXPORT int32_t Port_Open(const char* PortName, uint32_t BoundRate)
{
    const int32_t wynik = Wywolanie("Port_Open");
    Pole("PortName", Tekst(PortName));
    Pole("BoundRate", std::to_string(BoundRate));
    return wynik;
}

THERMAL_EXPORT void Port_Close()
{
    // The call is counted like the others, but a code set for it has nowhere to go.
    Wywolanie("Port_Close");
}

THERMAL_EXPORT int32_t LBSENDCK(void* Response)
{
    const int32_t wynik = Wywolanie("LBSENDCK");
    // The response is filled only when the code is 0, and needs room for 6 bytes.
    if (wynik == 0)
        std::memcpy(Response, ZegarDrukarki, sizeof ZegarDrukarki);
    return wynik;
}

THERMAL_EXPORT int32_t LBFSTRQ(void* Response)
{
    const int32_t wynik = Wywolanie("LBFSTRQ");
    if (wynik != 0)
        return wynik;
    // The record is 9 bytes, 7 rate pointers, a 4-byte receipt count, 7 totalizer pointers and 2
    // more pointers. With 8-byte pointers the rates start at 9, the count is at 65, the totalizers
    // start at 69, and the last two lie at 125 and 133, which makes 141 bytes.
    const uint8_t bajty[9] = {0, 1, 0, 0, 0, 2, 26, 12, 1};
    std::memcpy(Response, bajty, sizeof bajty);
    // Slots without a rate point to a valid string, not to null, so a caller may read all seven.
    char* stawki[7] = {StawkaA, StawkaB, StawkaC, Pusty, Pusty, Pusty, Pusty};
    char* totalizery[7] = {TotA, TotB, TotC, Pusty, Pusty, Pusty, Pusty};
    for (size_t i = 0; i < 7; ++i) {
        Zapisz(Response, 9 + i * P, stawki[i]);
        Zapisz(Response, 13 + 7 * P + i * P, totalizery[i]);
    }
    // The type is spelled out because the count must take exactly 4 bytes, the gap between the 9
    // and the 13 in the offsets around it.
    Zapisz<uint32_t>(Response, 9 + 7 * P, Paragony("LBFSTRQ"));
    Zapisz(Response, 13 + 14 * P, Gotowka);
    Zapisz(Response, 13 + 15 * P, Unikatowy);
    return 0;
}

THERMAL_EXPORT int32_t O_LBFSTRQ(uint8_t* NrOfVatRates, void* Response)
{
    const int32_t wynik = Wywolanie("O_LBFSTRQ");
    if (wynik != 0)
        return wynik;
    // Here the arrays are only as long as the number of rates, so every later offset depends on N
    // and the caller needs NrOfVatRates to read the record. With N 3 and 8-byte pointers the count
    // is at 33, the totalizers start at 37, and the last three pointers lie at 61, 69 and 77.
    constexpr size_t N = 3;
    *NrOfVatRates = N;
    const uint8_t bajty[9] = {0, 1, 0, 0, 0, 2, 26, 12, 1};
    std::memcpy(Response, bajty, sizeof bajty);
    char* stawki[N] = {StawkaA, StawkaB, StawkaC};
    char* totalizery[N] = {TotA, TotB, TotC};
    for (size_t i = 0; i < N; ++i) {
        Zapisz(Response, 9 + i * P, stawki[i]);
        Zapisz(Response, 13 + N * P + i * P, totalizery[i]);
    }
    Zapisz<uint32_t>(Response, 9 + N * P, Paragony("O_LBFSTRQ"));
    Zapisz(Response, 13 + 2 * N * P, TotZ);
    Zapisz(Response, 13 + (2 * N + 1) * P, Gotowka);
    Zapisz(Response, 13 + (2 * N + 2) * P, Unikatowy);
    return 0;
}

THERMAL_EXPORT int32_t LBDAYREP(const void* Parameters)
{
    // The code is fetched first and returned last, so the fields are recorded also when the test
    // makes the entry fail.
    const int32_t wynik = Wywolanie("LBDAYREP");
    PoleBajtu(Parameters, 0, "_Date");
    PoleBajtu(Parameters, 1, "Py");
    PoleBajtu(Parameters, 2, "Pm");
    PoleBajtu(Parameters, 3, "Pd");
    PoleTekstu(Parameters, 4, "CashRegNr");
    PoleTekstu(Parameters, 4 + P, "Cashier");
    return wynik;
}

THERMAL_EXPORT int32_t LBDSP(uint8_t Mode, const char* Disp)
{
    const int32_t wynik = Wywolanie("LBDSP");
    Pole("Mode", std::to_string(Mode));
    Pole("Disp", Tekst(Disp));
    return wynik;
}

THERMAL_EXPORT int32_t LBFSKREP_D(const void* Parameters)
{
    const int32_t wynik = Wywolanie("LBFSKREP_D");
    const char* nazwy[] = {"Py1", "Pm1", "Pd1", "Py2", "Pm2", "Pd2", "Pt"};
    // Seven single bytes, which puts the first text pointer at offset 7.
    for (size_t i = 0; i < 7; ++i)
        PoleBajtu(Parameters, i, nazwy[i]);
    PoleTekstu(Parameters, 7, "CashRegNr");
    PoleTekstu(Parameters, 7 + P, "Cashier");
    return wynik;
}

THERMAL_EXPORT int32_t LBTRSHDR(uint8_t aNrOfLines)
{
    const int32_t wynik = Wywolanie("LBTRSHDR");
    Pole("aNrOfLines", std::to_string(aNrOfLines));
    return wynik;
}

namespace {

// One reader for LBTRSLN and O_LBTRSLN, whose records are read at the same offsets. The single Vat
// byte after the quantity shifts the later amounts by one: with 8-byte pointers Name is at 2,
// Quantity at 10, Vat at 26, Price at 27, Gross at 43 and Discount at 59.
void Linia(const void* Parameters)
{
    PoleBajtu(Parameters, 0, "Pi");
    PoleBajtu(Parameters, 1, "Pr");
    PoleTekstu(Parameters, 2, "Name");
    PoleKwoty(Parameters, 2 + P, "Quantity");
    // Recorded as a character, so a byte of 65 shows as "Vat=A".
    Pole("Vat", std::string(1, static_cast<char>(Bajty(Parameters)[2 + 3 * P])));
    PoleKwoty(Parameters, 3 + 3 * P, "Price");
    PoleKwoty(Parameters, 3 + 5 * P, "Gross");
    PoleKwoty(Parameters, 3 + 7 * P, "Discount");
}

} // namespace

THERMAL_EXPORT int32_t LBTRSLN(const void* Parameters)
{
    const int32_t wynik = Wywolanie("LBTRSLN");
    Linia(Parameters);
    return wynik;
}

THERMAL_EXPORT int32_t O_LBTRSLN(const void* Parameters)
{
    const int32_t wynik = Wywolanie("O_LBTRSLN");
    Linia(Parameters);
    return wynik;
}

THERMAL_EXPORT int32_t LBTREXITCAN(const char* aCashRegNr, const char* aCashier)
{
    const int32_t wynik = Wywolanie("LBTREXITCAN");
    Pole("aCashRegNr", Tekst(aCashRegNr));
    Pole("aCashier", Tekst(aCashier));
    return wynik;
}

THERMAL_EXPORT int32_t O_LBTREXIT()
{
    return Wywolanie("O_LBTREXIT");
}

THERMAL_EXPORT int32_t LBTRXEND1(const void* Parameters)
{
    const int32_t wynik = Wywolanie("LBTRXEND1");
    const char* nazwy[] = {"Pn", "Pc", "Py", "Pdsp", "Px", "Pkb", "Pkz", "Pns", "Pfn", "Pr", "Pg"};
    for (size_t i = 0; i < 11; ++i)
        PoleBajtu(Parameters, i, nazwy[i]);
    // Reading goes on one pointer past the 11 bytes; the pointer at offset 11 is not recorded, nor
    // are those between SystemNr and Total.
    PoleTekstu(Parameters, 11 + P, "CashRegNr");
    PoleTekstu(Parameters, 11 + 2 * P, "Cashier");
    PoleTekstu(Parameters, 11 + 3 * P, "SystemNr");
    PoleKwoty(Parameters, 11 + 10 * P, "Total");
    PoleKwoty(Parameters, 11 + 12 * P, "Dsp");
    PoleKwoty(Parameters, 11 + 14 * P, "Discount");
    PoleKwoty(Parameters, 11 + 16 * P, "Cash");
    PoleKwoty(Parameters, 11 + 19 * P, "Rest");
    return wynik;
}

THERMAL_EXPORT int32_t O_LBTRXEND(const void* Parameters)
{
    const int32_t wynik = Wywolanie("O_LBTRXEND");
    const char* nazwy[] = {"Pn", "Pc", "Py", "Px", "Pg", "Pk", "Pz", "Pb", "Po1", "Po2", "Pr"};
    for (size_t i = 0; i < 11; ++i)
        PoleBajtu(Parameters, i, nazwy[i]);
    PoleTekstu(Parameters, 11, "Code");
    // A pointer to an array of texts, whose length is the first byte of the record, Pn. With Pn 2
    // two Line fields are recorded; a null array gives none.
    char** linie = Czytaj<char**>(Parameters, 11 + P);
    for (uint8_t i = 0; linie != nullptr && i < Bajty(Parameters)[0]; ++i)
        Pole("Line", Tekst(linie[i]));
    // The multiples of P jump where the record has fields that are not recorded, as between Cash
    // at 9 and Rest at 21.
    PoleKwoty(Parameters, 11 + 5 * P, "Total");
    PoleKwoty(Parameters, 11 + 7 * P, "Discount");
    PoleKwoty(Parameters, 11 + 9 * P, "Cash");
    PoleKwoty(Parameters, 11 + 21 * P, "Rest");
    return wynik;
}

THERMAL_EXPORT int32_t LBSETCK(const void* Parameters)
{
    const int32_t wynik = Wywolanie("LBSETCK");
    const char* nazwy[] = {"Py", "Pm", "Pd", "Ph", "Pmn", "Ps"};
    // Six single bytes, so the text pointers follow from offset 6.
    for (size_t i = 0; i < 6; ++i)
        PoleBajtu(Parameters, i, nazwy[i]);
    PoleTekstu(Parameters, 6, "CashRegNr");
    PoleTekstu(Parameters, 6 + P, "Cashier");
    return wynik;
}

THERMAL_EXPORT int32_t LBSERM(uint8_t Mode)
{
    const int32_t wynik = Wywolanie("LBSERM");
    Pole("Mode", std::to_string(Mode));
    return wynik;
}
