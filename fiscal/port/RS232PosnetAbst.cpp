/*
 * Holds what the Thermal transports share: the error table, the display of errors and the amount
 * translation handed to the library. A transport leaves its result in FError, and ShowPosnetError
 * looks up the text for that code when typ asks for it.
 */
#include "fiscal/port/RS232PosnetAbst.h"

#include "fiscal/port/RS232.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalText.h"

namespace {

struct TBladPosnet {
    int32_t kod;
    const char16_t* tekst;
};

// The codes have gaps, so they are found by search and not by index.
constexpr TBladPosnet TabelaBledow[] = {
    {-1, u"Wystąpił ogólny błąd."},
    {-2, u"Błąd alokacji pamięci."},
    {-3, u"Błąd tworzenia pliku."},
    {-4, u"Błąd tworzenia pliku dla portu."},
    {-5, u"Błąd podczas czytania z pliku."},
    {-6, u"Błąd podczas czytania z pliku portu."},
    {-7, u"Błąd podczas zapisu do pliku."},
    {-8, u"Błąd podczas zapisu do pliku portu."},
    {-9, u"Błąd ustawiania parametrów portu"},
    {-10, u"Próba wysłania lub odbioru z zamkniętego portu."},
    {-20, u"Brak odpowiedzi w wyznaczonym czasie."},
    {-21, u"Za długie oczekiwanie na odpowiedź."},
    {-22, u"Próba ponownego wysłania ramki."},
    {-23, u"Przekroczona liczba prób."},
    {-24, u"Nieprawidłowa wartość sumy konrolnej."},
    {-25, u"Zasygnalizowano błąd wykonania rozkazu."},
    {-26, u"Nieznana / nieprawidłowa ramka."},
    {-27, u"Nieznana (nierozpoznana) komenda."},
    {-28, u"Zapełniono bufor wejściowy w oczekiwaniu na znacznik końca ramki."},
    {-29, u"Nie jest możliwe wygenerowanie ramki (bufor zbyt krótki)."},
    {-41, u"Nieprawidłowa zawartość pola - niezgodna z rodzajem (odpowiedź)."},
    {-42, u"Nieprawidłowa liczba pól w ramce zwrotnej."},
    {-43, u"Nieprawidłowe pole nagłówka."},
    {-50, u"Nieprawidłowe pole zwrotnego kodu."},
    {-51, u"Nieprawidłowe pole (format) sumy kontrolnej."},
    {-52, u"Nieprawidłowa odpowiedź na ENQ."},
    {-53, u"Nieprawidłowa odpowiedź na DLE."},
    {-60, u"Błąd parametrów opcjonalnych."},
};

// The code of an unknown command: what a transport answers for an operation it cannot carry out.
constexpr int32_t KodNieznanejKomendy = -27;

} // namespace

// The caller provides y with room for the copied characters and the closing zero. "12.50 zl" gives
// "12.50", five characters and a zero at y[5]; a null x or a leading space gives an empty text.
extern "C" int32_t CopyToSpace(char* x, char* y)
{
    int i = 0;
    for (; x != nullptr && x[i] != '\0' && x[i] != ' '; ++i)
        y[i] = x[i];
    y[i] = '\0';
    return 0;
}

TRS232POSNETABST::TRS232POSNETABST() = default;

TRS232POSNETABST::~TRS232POSNETABST() = default;

// A code outside the table still gets a text with its number, as -11 does. So would 0, which is
// why ShowPosnetError tests for it first.
QString TRS232POSNETABST::TekstBledu(int32_t kod)
{
    for (const TBladPosnet& blad : TabelaBledow)
        if (blad.kod == kod)
            return QString::fromUtf16(blad.tekst);
    return QStringLiteral("Nieznany błąd nr: %1").arg(kod);
}

void TRS232POSNETABST::ShowPosnetError(const QByteArray& typ) const
{
    if (RS232::PokazBledy(typ) && FError != 0)
        BladAnsi(Global::convertToAnsiString(TekstBledu(FError)));
}

// Leaves -27 in FError, so Error() reports an unknown command. The message appears whatever
// display mode the caller uses, and the constant false lets an override return this call directly.
bool TRS232POSNETABST::Niedostepna(const char* operacja)
{
    FError = KodNieznanejKomendy;
    BladOk(QStringLiteral("Polecenie %1 nie jest dostępne w tym sterowniku drukarki fiskalnej.")
               .arg(QLatin1String(operacja)),
           100);
    return false;
}
