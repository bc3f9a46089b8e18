/*
 * Turns a Firebird error into a Polish text for the user. TranslateFibError first picks out lock
 * conflicts, then the codes whose text depends on a constraint, index or exception name, which it
 * looks up in IbErrorKomunikaty, and sends the remaining codes to the table CodeRows through
 * FindRow. Rows marked Filled pass through FillErrorTemplate, which lines up an English template
 * with the server's line to cut out the values for the Polish one. Given a database, it also asks
 * for the owner of a lock or the name of an exception; without one it manages with the message
 * alone. The binary search in FindRow needs CodeRows in ascending code order.
 */
#include "database/IbErrorMsg.h"

#include "database/IbErrorKomunikaty.h"
#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <algorithm>
#include <iterator>

namespace {

// Alone, this code gets its text from its row in CodeRows. Together with CodeConcurrentTransaction
// it counts as a lock conflict and never reaches the table.
constexpr int32_t CodeDeadlock = 335544336;
// Has no row in CodeRows: if IsLockConflict did not catch it, TranslateFibError would answer with
// UnknownError.
constexpr int32_t CodeLockConflict = 335544345;
// This code, the two after it and CodePrimaryKey each have a branch in TranslateFibError that
// returns in every case. A row added to CodeRows for one of them would have no effect.
constexpr int32_t CodeUniqueIndex = 335544349;
constexpr int32_t CodeForeignKey = 335544466;
// Apart from having its own branch, this code changes the line that TemplateLine reads: the third
// instead of the first.
constexpr int32_t CodeUserException = 335544517;
constexpr int32_t CodePrimaryKey = 335544665;
// Looked for only among the codes that accompany an error; it is not compared with the error's
// main code.
constexpr int32_t CodeConcurrentTransaction = 335544878;
// The two network codes and CodeAttachmentShutdown lie above the last code in the table,
// 335544721, so their texts come from the switch in TranslateFibError alone.
constexpr int32_t CodeNetReadError = 335544726;
constexpr int32_t CodeNetWriteError = 335544727;
constexpr int32_t CodeAttachmentShutdown = 335544856;

// The answer for a code with neither a branch nor a row. UserExceptionText ends with a similar
// sentence that has a full stop, so the two texts are not equal when compared.
const QString UnknownError = QStringLiteral("Nieznany błąd bazy danych");
// Shared by the unique index and the primary or unique key branches, for names that
// UniqueKeyMessage does not know. It has no placeholder, so nothing from the server's message
// appears in it.
const QString SameRowExists = QStringLiteral("Taka pozycja w tabeli już istnieje.");

// Decides what TranslateFibError does with a row: Fixed returns the Polish text untouched, Filled
// sends both texts through FillErrorTemplate.
enum class TRowKind : uint8_t { Fixed, Filled };

// Plain numbers and pointers to literals let the whole table be a compile-time constant, which an
// array of QString could not be. The texts become QString only when a row is used.
struct TCodeRow {
    // The search key of FindRow. Codes must rise from row to row; a row out of order could be
    // missed, and could also hide others from the binary search.
    int32_t Code;
    TRowKind Kind;
    // UTF-8 text, hence the fromUtf8 calls where it is read. It may be empty, as for 335544440,
    // and then the translation is empty as well.
    const char* Polish;
    // Null in Fixed rows. A Filled row needs it, because the positions of the values in the
    // server's line are worked out from this text.
    const char* English;
};

// One row per server code that has a text of its own, in code order; the codes whose text is computed
// from the message (lock conflict, unique index, foreign key, user exception, primary or unique key)
// are handled before the table. Fixed texts keep their placeholders; filled texts take values from the
// server's line.
constexpr TCodeRow CodeRows[] = {
    {335544321, TRowKind::Fixed, "Wyjątek arytmetyczny, przepełnienie numeryczne lub obcięcie ciągu", nullptr},
    {335544322, TRowKind::Fixed, "Nieprawidłowy klucz bazy danych", nullptr},
    {335544323, TRowKind::Filled, "Plik <string> nie jest poprawną bazą danych", "File <string> is not a valid database"},
    {335544324, TRowKind::Fixed, "Nieprawidłowy uchwyt bazy danych (brak aktywnego połączenia)", nullptr},
    {335544325, TRowKind::Fixed, "Błędne parametry przy podłączaniu lub tworzeniu bazy danych", nullptr},
    {335544326, TRowKind::Fixed, "Nierozpoznany blok parametrów bazy danych", nullptr},
    {335544327, TRowKind::Fixed, "Nieprawidłowy uchwyt zapytania", nullptr},
    {335544328, TRowKind::Fixed, "Nieprawidłowy uchwyt BLOB", nullptr},
    {335544329, TRowKind::Fixed, "Nieprawidłowy identyfikator BLOB", nullptr},
    {335544330, TRowKind::Fixed, "Nieprawidłowy parametr w bloku parametrów transakcji", nullptr},
    {335544331, TRowKind::Fixed, "Nieprawidłowy format bloku parametrów transakcji", nullptr},
    {335544332, TRowKind::Fixed, "Nieprawidłowy uchwyt transakcji (oczekiwano jawnego rozpoczęcia transakcji)", nullptr},
    {335544333, TRowKind::Fixed, "Wewnętrzny błąd spójności Firebird (<string>)", nullptr},
    {335544334, TRowKind::Filled, "Błąd konwersji z ciągu <string>", "Overflow occurred during data type conversion.Conversion error from string <string>"},
    {335544335, TRowKind::Fixed, "Plik bazy danych wydaje się uszkodzony (<string>)", nullptr},
    {335544336, TRowKind::Fixed, "Zakleszczenie", nullptr},
    {335544337, TRowKind::Fixed, "Próba rozpoczęcia więcej niż <long> transakcji", nullptr},
    {335544338, TRowKind::Fixed, "Brak dopasowania dla pierwszego wyrażenia", nullptr},
    {335544339, TRowKind::Fixed, "Rodzaj informacji niewłaściwy dla wskazanego obiektu", nullptr},
    {335544340, TRowKind::Fixed, "Brak informacji tego rodzaju dla wskazanego obiektu", nullptr},
    {335544341, TRowKind::Fixed, "Nieznany element informacji", nullptr},
    {335544342, TRowKind::Fixed, "Operacja anulowana przez wyzwalacz (<string>) w celu zachowania spójności danych", nullptr},
    {335544343, TRowKind::Fixed, "Nieprawidłowy BLR zapytania w offsecie <long>", nullptr},
    {335544344, TRowKind::Fixed, "Błąd wejścia/wyjścia podczas operacji \"<string>\" na pliku \"<string2>\"", nullptr},
    {335544346, TRowKind::Fixed, "Uszkodzona tabela systemowa", nullptr},
    {335544347, TRowKind::Filled, "Błąd walidacji w kolumnie <string>, wartość \"<string2>\"", "validation error for column <string>, value \"<string2>\""},
    {335544348, TRowKind::Fixed, "Brak bieżącego rekordu do pobrania", nullptr},
    {335544350, TRowKind::Fixed, "Program próbował zakończyć działanie bez zamknięcia bazy danych", nullptr},
    {335544351, TRowKind::Fixed, "Nieudana aktualizacja metadanych", nullptr},
    {335544352, TRowKind::Filled, "Nie zezwala się na dostęp \"<string>\" do \"<string2>\" <string3>", "no permission for <string> access to <string2> <string3>"},
    {335544353, TRowKind::Fixed, "Transakcja nie jest w stanie zawieszenia (limbo)", nullptr},
    {335544354, TRowKind::Fixed, "Nieprawidłowy klucz bazy danych", nullptr},
    {335544355, TRowKind::Fixed, "BLOB nie został zamknięty", nullptr},
    {335544356, TRowKind::Fixed, "Metadane są nieaktualne", nullptr},
    {335544357, TRowKind::Fixed, "Nie można odłączyć bazy danych z otwartymi transakcjami (aktywnych: <long>)", nullptr},
    {335544358, TRowKind::Fixed, "Błąd długości komunikatu (napotkano <long>, oczekiwano <long2>)", nullptr},
    {335544359, TRowKind::Fixed, "Próba zmiany kolumny tylko do odczytu", nullptr},
    {335544360, TRowKind::Fixed, "Próba zmiany tabeli tylko do odczytu", nullptr},
    {335544361, TRowKind::Fixed, "Próba zmiany w transakcji tylko do odczytu", nullptr},
    {335544362, TRowKind::Fixed, "Nie można zmieniać widoku tylko do odczytu <string>", nullptr},
    {335544363, TRowKind::Fixed, "Brak transakcji dla zapytania", nullptr},
    {335544364, TRowKind::Fixed, "Błąd synchronizacji zapytania", nullptr},
    {335544365, TRowKind::Fixed, "Zapytanie odwołuje się do niedostępnej bazy danych", nullptr},
    {335544366, TRowKind::Fixed, "Bufor segmentu krótszy niż oczekiwano", nullptr},
    {335544367, TRowKind::Fixed, "Próba odczytu większej liczby segmentów niż istnieje", nullptr},
    {335544368, TRowKind::Fixed, "Próba niedozwolonej operacji na BLOB", nullptr},
    {335544369, TRowKind::Fixed, "Próba odczytu nowego, otwartego BLOB", nullptr},
    {335544370, TRowKind::Fixed, "Próba operacji na BLOB poza transakcją", nullptr},
    {335544371, TRowKind::Fixed, "Próba zapisu do BLOB tylko do odczytu", nullptr},
    {335544372, TRowKind::Fixed, "Próba odwołania do BLOB w niedostępnej bazie danych", nullptr},
    {335544373, TRowKind::Fixed, "Polecenie systemu operacyjnego <string> nie powiodło się", nullptr},
    {335544374, TRowKind::Fixed, "Próba pobrania rekordu za ostatnim rekordem strumienia", nullptr},
    {335544375, TRowKind::Fixed, "Niedostępna baza danych", nullptr},
    {335544376, TRowKind::Fixed, "Tabela <string> została pominięta na liście rezerwacji transakcji", nullptr},
    {335544377, TRowKind::Fixed, "Zapytanie zawiera rozszerzenie DSRI nieobsługiwane w tej implementacji", nullptr},
    {335544378, TRowKind::Fixed, "Funkcja nie jest obsługiwana", nullptr},
    {335544379, TRowKind::Fixed, "Nieobsługiwana struktura dyskowa pliku <string>; znaleziono <long>.<long2>, obsługiwana <long3>.<long4>", nullptr},
    {335544380, TRowKind::Fixed, "Błędna liczba argumentów wywołania", nullptr},
    {335544381, TRowKind::Fixed, "Przekroczono ograniczenie implementacji", nullptr},
    {335544382, TRowKind::Fixed, "<string>", nullptr},
    {335544383, TRowKind::Fixed, "Nierozwiązywalny konflikt z zawieszoną transakcją <long>", nullptr},
    {335544384, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544385, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544386, TRowKind::Fixed, "Zbyt wiele zapytań", nullptr},
    {335544387, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544388, TRowKind::Fixed, "Rozmiar bloku przekracza ograniczenie implementacji", nullptr},
    {335544389, TRowKind::Fixed, "Bufor wyczerpany", nullptr},
    {335544390, TRowKind::Filled, "Błąd syntaktyczny BLR: spodziewane <string> w offsecie <long>, w miejscu <long2>", "BLR syntax error: expected <string> at offset <long>, encountered <long2>"},
    {335544391, TRowKind::Fixed, "Bufor w użyciu", nullptr},
    {335544392, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544393, TRowKind::Fixed, "Zapytanie w użyciu", nullptr},
    {335544394, TRowKind::Fixed, "Niezgodna wersja struktury dyskowej", nullptr},
    {335544395, TRowKind::Fixed, "Tabela <string> nie jest zdefiniowana", nullptr},
    {335544396, TRowKind::Filled, "Niezdefniowana kolumna <string> w tablicy <string2>", "column <string> is not defined in table <string2>"},
    {335544397, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544398, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544399, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544400, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544401, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544402, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544403, TRowKind::Fixed, "Strona <long> ma błędny typ (oczekiwano <long2>, znaleziono <long3>)", nullptr},
    {335544404, TRowKind::Fixed, "Baza danych uszkodzona", nullptr},
    {335544405, TRowKind::Fixed, "Błąd sumy kontrolnej na stronie bazy danych <long>", nullptr},
    {335544406, TRowKind::Fixed, "Indeks jest uszkodzony", nullptr},
    {335544407, TRowKind::Fixed, "Uchwyt bazy danych nie jest zerowy", nullptr},
    {335544408, TRowKind::Fixed, "Uchwyt transakcji nie jest zerowy", nullptr},
    {335544409, TRowKind::Fixed, "Niezgodność transakcji i zapytania (błąd synchronizacji)", nullptr},
    {335544410, TRowKind::Fixed, "Błędna liczba uchwytów", nullptr},
    {335544411, TRowKind::Fixed, "Błędna wersja bloku parametrów transakcji", nullptr},
    {335544412, TRowKind::Fixed, "Nieobsługiwana wersja BLR (oczekiwano <long>, napotkano <long2>)", nullptr},
    {335544413, TRowKind::Fixed, "Błędna wersja bloku parametrów bazy danych", nullptr},
    {335544414, TRowKind::Fixed, "Typy BLOB i tablicowe nie są obsługiwane w operacji <string>", nullptr},
    {335544415, TRowKind::Fixed, "Baza danych uszkodzona", nullptr},
    {335544416, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544417, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544418, TRowKind::Fixed, "Transakcja w stanie zawieszenia (limbo)", nullptr},
    {335544419, TRowKind::Fixed, "Transakcja nie jest w stanie zawieszenia (limbo)", nullptr},
    {335544420, TRowKind::Fixed, "Transakcja nierozstrzygnięta", nullptr},
    {335544421, TRowKind::Fixed, "Połączenie odrzucone przez zdalny interfejs", nullptr},
    {335544422, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544423, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544424, TRowKind::Fixed, "Brak dostępnego menedżera blokad", nullptr},
    {335544425, TRowKind::Fixed, "Kontekst już w użyciu (błąd BLR)", nullptr},
    {335544426, TRowKind::Fixed, "Kontekst niezdefiniowany (błąd BLR)", nullptr},
    {335544427, TRowKind::Fixed, "Operacja na danych nie jest obsługiwana", nullptr},
    {335544428, TRowKind::Fixed, "Niezdefiniowany numer komunikatu", nullptr},
    {335544429, TRowKind::Fixed, "Niezdefiniowany numer parametru", nullptr},
    {335544430, TRowKind::Fixed, "Nie można przydzielić pamięci od systemu operacyjnego", nullptr},
    {335544431, TRowKind::Fixed, "Odebrano sygnał blokujący", nullptr},
    {335544432, TRowKind::Fixed, "Błąd menedżera blokad", nullptr},
    {335544434, TRowKind::Fixed, "Rozmiar klucza przekracza ograniczenie implementacji dla indeksu \"<string>\"", nullptr},
    {335544435, TRowKind::Fixed, "Pusty segment klucza UNIQUE", nullptr},
    {335544436, TRowKind::Fixed, "Kod błędu SQL = <long>", nullptr},
    {335544437, TRowKind::Fixed, "Błędna wersja DYN", nullptr},
    {335544438, TRowKind::Filled, "Niezdefiniowana funkcja <string>", "function <string> is not defined"},
    {335544439, TRowKind::Filled, "Nie można się odwołać do funkcji <string> ", "function <string> could not be matched"},
    {335544440, TRowKind::Fixed, "", nullptr},
    {335544441, TRowKind::Fixed, "Odłączenie bazy danych zakończone z błędami", nullptr},
    {335544442, TRowKind::Fixed, "System bazy danych nie może odczytać argumentu <long>", nullptr},
    {335544443, TRowKind::Fixed, "System bazy danych nie może zapisać argumentu <long>", nullptr},
    {335544444, TRowKind::Fixed, "Operacja nie jest obsługiwana", nullptr},
    {335544445, TRowKind::Fixed, "Błąd rozszerzenia <string>", nullptr},
    {335544446, TRowKind::Fixed, "Nie można zmieniać", nullptr},
    {335544447, TRowKind::Fixed, "Nie wykonano wycofania transakcji", nullptr},
    {335544448, TRowKind::Fixed, "", nullptr},
    {335544449, TRowKind::Fixed, "", nullptr},
    {335544450, TRowKind::Fixed, "<string>", nullptr},
    {335544451, TRowKind::Fixed, "Konflikt zmian z równoległą zmianą", nullptr},
    {335544452, TRowKind::Fixed, "Produkt <string> nie jest licencjonowany", nullptr},
    {335544453, TRowKind::Fixed, "Obiekt <string> jest w użyciu", nullptr},
    {335544454, TRowKind::Fixed, "Nie znaleziono filtra do konwersji typu <long> na typ <long2>", nullptr},
    {335544455, TRowKind::Fixed, "Nie można podłączyć aktywnego pliku cienia", nullptr},
    {335544456, TRowKind::Fixed, "Nieprawidłowy opis wycinka tablicy w offsecie <long>", nullptr},
    {335544457, TRowKind::Fixed, "Indeks poza zakresem", nullptr},
    {335544458, TRowKind::Fixed, "Kolumna nie jest tablicą lub ma błędne wymiary (oczekiwano <long>, napotkano <long2>)", nullptr},
    {335544459, TRowKind::Fixed, "Rekord transakcji <long> utknął w stanie zawieszenia (limbo)", nullptr},
    {335544460, TRowKind::Fixed, "Plik ręcznego cienia <string> jest niedostępny", nullptr},
    {335544461, TRowKind::Fixed, "Dodatkowe połączenia serwera nie mogą sprawdzać baz danych", nullptr},
    {335544462, TRowKind::Fixed, "Dodatkowe połączenia serwera nie mogą uruchomić dziennika", nullptr},
    {335544463, TRowKind::Filled, "Niezdefniowany generator <string>", "generator <string> is not defined"},
    {335544465, TRowKind::Fixed, "Nieprawidłowy typ BLOB dla operacji", nullptr},
    {335544467, TRowKind::Fixed, "Za wysoka wersja podrzędna: znaleziono <long>, oczekiwano <long2>", nullptr},
    {335544468, TRowKind::Fixed, "Transakcja <long> jest <string>", nullptr},
    {335544469, TRowKind::Fixed, "Transakcja oznaczona jako nieprawidłowa nie może zostać zatwierdzona", nullptr},
    {335544470, TRowKind::Fixed, "Nieprawidłowy bufor pamięci podręcznej dla strony <long>", nullptr},
    {335544471, TRowKind::Fixed, "Brak indeksu w tabeli <string> o identyfikatorze <long>", nullptr},
    {335544472, TRowKind::Fixed, "Nazwa użytkownika i hasło nie są zdefiniowane. Poproś administratora bazy danych o założenie konta Firebird", nullptr},
    {335544473, TRowKind::Fixed, "Nieprawidłowy uchwyt zakładki", nullptr},
    {335544474, TRowKind::Fixed, "Nieprawidłowy poziom blokady <long>", nullptr},
    {335544475, TRowKind::Fixed, "Blokada tabeli <string> jest w konflikcie z istniejącą blokadą", nullptr},
    {335544476, TRowKind::Fixed, "Żądana blokada rekordu jest w konflikcie z istniejącą blokadą", nullptr},
    {335544477, TRowKind::Fixed, "Przekroczono maksymalną liczbę indeksów tabeli (<long>)", nullptr},
    {335544478, TRowKind::Fixed, "Przed rozpoczęciem zrzutu na bieżąco włącz dziennik bazy danych", nullptr},
    {335544479, TRowKind::Fixed, "Błąd zrzutu na bieżąco. Ponów zrzut", nullptr},
    {335544480, TRowKind::Fixed, "Zrzut na bieżąco jest już wykonywany", nullptr},
    {335544481, TRowKind::Fixed, "Brak miejsca na dysku/taśmie. Nie można kontynuować zrzutu na bieżąco", nullptr},
    {335544483, TRowKind::Fixed, "Maksymalna liczba plików zrzutu na bieżąco wynosi 16", nullptr},
    {335544485, TRowKind::Fixed, "Nieprawidłowy uchwyt polecenia", nullptr},
    {335544502, TRowKind::Fixed, "Odwołanie do nieprawidłowego numeru strumienia", nullptr},
    {335544506, TRowKind::Fixed, "Trwa zamykanie bazy danych <string>", nullptr},
    {335544507, TRowKind::Fixed, "Numer zakresu odświeżania <long> jest już w użyciu", nullptr},
    {335544508, TRowKind::Fixed, "Nie znaleziono numeru zakresu odświeżania <long>", nullptr},
    {335544509, TRowKind::Fixed, "Zestaw znaków (CHARACTER SET) <string> nie jest zdefiniowany", nullptr},
    {335544510, TRowKind::Fixed, "Przekroczono czas oczekiwania na blokadę w transakcji typu wait", nullptr},
    {335544511, TRowKind::Fixed, "Procedura <string> nie jest zdefiniowana", nullptr},
    {335544512, TRowKind::Filled, "Niezgodność parametrów w procedurze <string>", "parameter mismatch for procedure <string>"},
    {335544515, TRowKind::Fixed, "Nieznany kod statusu <long>", nullptr},
    {335544516, TRowKind::Fixed, "Wyjątek <string> nie jest zdefiniowany", nullptr},
    {335544518, TRowKind::Fixed, "Uruchom ponownie menedżera współdzielonej pamięci podręcznej", nullptr},
    {335544519, TRowKind::Fixed, "Nieprawidłowy uchwyt blokady", nullptr},
    {335544520, TRowKind::Fixed, "Długoterminowy dziennik jest już włączony", nullptr},
    {335544528, TRowKind::Fixed, "Baza danych <string> zamknięta", nullptr},
    {335544529, TRowKind::Fixed, "Nie można zmienić istniejącego uprawnienia użytkownika", nullptr},
    {335544530, TRowKind::Fixed, "Nie można usunąć klucza głównego (PRIMARY KEY) używanego w definicji klucza obcego (FOREIGN KEY)", nullptr},
    {335544531, TRowKind::Fixed, "Kolumna użyta w ograniczeniu PRIMARY musi być NOT NULL", nullptr},
    {335544532, TRowKind::Fixed, "Nazwa ograniczenia referencyjnego nie jest zdefiniowana w tabeli ograniczeń", nullptr},
    {335544533, TRowKind::Fixed, "Dla klucza obcego (FOREIGN KEY) wskazano nieistniejący klucz PRIMARY lub UNIQUE", nullptr},
    {335544534, TRowKind::Fixed, "Nie można zmieniać ograniczeń (RDB$REF_CONSTRAINTS)", nullptr},
    {335544535, TRowKind::Fixed, "Nie można zmieniać ograniczeń (RDB$CHECK_CONSTRAINTS)", nullptr},
    {335544536, TRowKind::Fixed, "Nie można usunąć wpisu ograniczenia CHECK (RDB$CHECK_CONSTRAINTS)", nullptr},
    {335544537, TRowKind::Fixed, "Nie można usunąć segmentu indeksu używanego przez ograniczenie integralności", nullptr},
    {335544538, TRowKind::Fixed, "Nie można zmienić segmentu indeksu używanego przez ograniczenie integralności", nullptr},
    {335544539, TRowKind::Fixed, "Nie można usunąć indeksu używanego przez ograniczenie integralności", nullptr},
    {335544540, TRowKind::Fixed, "Nie można zmienić indeksu używanego przez ograniczenie integralności", nullptr},
    {335544541, TRowKind::Fixed, "Nie można usunąć wyzwalacza używanego przez ograniczenie CHECK", nullptr},
    {335544542, TRowKind::Fixed, "Nie można zmienić wyzwalacza używanego przez ograniczenie CHECK", nullptr},
    {335544543, TRowKind::Fixed, "Nie można usunąć kolumny używanej w ograniczeniu integralności", nullptr},
    {335544544, TRowKind::Fixed, "Nie można zmienić nazwy kolumny używanej w ograniczeniu integralności", nullptr},
    {335544545, TRowKind::Fixed, "Nie można zmieniać ograniczeń (RDB$RELATION_CONSTRAINTS)", nullptr},
    {335544546, TRowKind::Fixed, "Nie można definiować ograniczeń dla widoków", nullptr},
    {335544547, TRowKind::Fixed, "Wewnętrzny błąd spójności Firebird (nieprawidłowy RDB$CONSTRAINT_TYPE)", nullptr},
    {335544548, TRowKind::Fixed, "Próba zdefiniowania drugiego klucza głównego (PRIMARY KEY) dla tej samej tabeli", nullptr},
    {335544549, TRowKind::Fixed, "Nie można zmienić ani usunąć wyzwalacza systemowego", nullptr},
    {335544550, TRowKind::Fixed, "Tylko właściciel tabeli może przekazać prawo własności", nullptr},
    {335544551, TRowKind::Fixed, "Nie znaleziono obiektu dla GRANT", nullptr},
    {335544552, TRowKind::Fixed, "Nie znaleziono kolumny dla GRANT", nullptr},
    {335544553, TRowKind::Fixed, "Użytkownik nie ma uprawnień GRANT dla tej operacji", nullptr},
    {335544554, TRowKind::Fixed, "Obiekt ma zdefiniowaną klasę bezpieczeństwa spoza SQL", nullptr},
    {335544555, TRowKind::Fixed, "Kolumna ma zdefiniowaną klasę bezpieczeństwa spoza SQL", nullptr},
    {335544557, TRowKind::Fixed, "Nieudane zamknięcie bazy danych", nullptr},
    {335544558, TRowKind::Filled, "Operacja naruszyła warunek <string> w widoku lub tabeli <string2>", "Operation violates CHECK constraint <string> on view or table <string2>"},
    {335544559, TRowKind::Fixed, "Nieprawidłowy uchwyt usługi", nullptr},
    {335544560, TRowKind::Fixed, "Baza danych <string> zostanie zamknięta za <long> sekund", nullptr},
    {335544561, TRowKind::Fixed, "Błędna wersja bloku parametrów usługi", nullptr},
    {335544562, TRowKind::Fixed, "Nierozpoznany blok parametrów usługi", nullptr},
    {335544563, TRowKind::Fixed, "Usługa <string> nie jest zdefiniowana", nullptr},
    {335544564, TRowKind::Fixed, "Długoterminowy dziennik nie jest włączony", nullptr},
    {335544565, TRowKind::Fixed, "Nie można przekodować znaku między zestawami znaków", nullptr},
    {335544568, TRowKind::Fixed, "Nie znaleziono implementacji podtypu tekstowego <long>", nullptr},
    {335544569, TRowKind::Fixed, "Błąd dynamicznego SQL", nullptr},
    {335544570, TRowKind::Fixed, "Nieprawidłowe polecenie", nullptr},
    {335544571, TRowKind::Fixed, "Nieznany typ danych stałej", nullptr},
    {335544572, TRowKind::Fixed, "Nieprawidłowe odwołanie do kursora", nullptr},
    {335544573, TRowKind::Fixed, "Nieznany typ danych", nullptr},
    {335544574, TRowKind::Fixed, "Nieprawidłowa deklaracja kursora", nullptr},
    {335544575, TRowKind::Fixed, "Kursor <string> nie pozwala na zmiany", nullptr},
    {335544576, TRowKind::Fixed, "Próba ponownego otwarcia otwartego kursora", nullptr},
    {335544577, TRowKind::Fixed, "Próba ponownego zamknięcia zamkniętego kursora", nullptr},
    {335544578, TRowKind::Fixed, "Nieznana kolumna", nullptr},
    {335544579, TRowKind::Fixed, "Błąd wewnętrzny", nullptr},
    {335544580, TRowKind::Fixed, "Nieznana tabela", nullptr},
    {335544581, TRowKind::Fixed, "Nieznana procedura", nullptr},
    {335544582, TRowKind::Fixed, "Nieznane zapytanie", nullptr},
    {335544583, TRowKind::Fixed, "Błąd SQLDA", nullptr},
    {335544584, TRowKind::Fixed, "Liczba kolumn do odczytu i zapisu nie jest równa liczbie wartości", nullptr},
    {335544585, TRowKind::Fixed, "Nieprawidłowy uchwyt polecenia", nullptr},
    {335544586, TRowKind::Fixed, "Nieznana funkcja", nullptr},
    {335544587, TRowKind::Fixed, "Kolumna nie jest typu BLOB", nullptr},
    {335544588, TRowKind::Fixed, "Sortowanie (COLLATION) <string> dla zestawu znaków <string2> nie jest zdefiniowane", nullptr},
    {335544589, TRowKind::Fixed, "Sortowanie (COLLATION) <string> nie jest poprawne dla wskazanego zestawu znaków", nullptr},
    {335544590, TRowKind::Fixed, "Opcję podano więcej niż raz", nullptr},
    {335544591, TRowKind::Fixed, "Nieznana opcja transakcji", nullptr},
    {335544592, TRowKind::Fixed, "Nieprawidłowe odwołanie do tablicy", nullptr},
    {335544593, TRowKind::Fixed, "Tablica zadeklarowana ze zbyt wieloma wymiarami", nullptr},
    {335544594, TRowKind::Fixed, "Niedozwolony zakres wymiaru tablicy", nullptr},
    {335544595, TRowKind::Fixed, "Nieznany wyzwalacz", nullptr},
    {335544596, TRowKind::Fixed, "Podzapytanie niedozwolone w tym kontekście", nullptr},
    {335544597, TRowKind::Fixed, "Nie można przygotować polecenia CREATE DATABASE/SCHEMA", nullptr},
    {335544598, TRowKind::Fixed, "Dla wyrażenia select widoku należy podać nazwę kolumny", nullptr},
    {335544599, TRowKind::Fixed, "Liczba kolumn nie zgadza się z listą select", nullptr},
    {335544600, TRowKind::Fixed, "Dla VIEW WITH CHECK OPTION dozwolone są tylko proste nazwy kolumn", nullptr},
    {335544601, TRowKind::Fixed, "Brak klauzuli WHERE dla VIEW WITH CHECK OPTION", nullptr},
    {335544602, TRowKind::Fixed, "Dla VIEW WITH CHECK OPTION dozwolona jest tylko jedna tabela", nullptr},
    {335544603, TRowKind::Fixed, "DISTINCT, GROUP lub HAVING niedozwolone dla VIEW WITH CHECK OPTION", nullptr},
    {335544604, TRowKind::Fixed, "Liczba kolumn klucza obcego (FOREIGN KEY) nie zgadza się z kluczem głównym (PRIMARY KEY)", nullptr},
    {335544605, TRowKind::Fixed, "Podzapytania niedozwolone dla VIEW WITH CHECK OPTION", nullptr},
    {335544606, TRowKind::Fixed, "Obliczanie wyrażenia nie jest obsługiwane", nullptr},
    {335544607, TRowKind::Fixed, "gen.c: węzeł nie jest obsługiwany", nullptr},
    {335544608, TRowKind::Fixed, "Nieoczekiwany koniec polecenia", nullptr},
    {335544609, TRowKind::Filled, "INDEX <string>", "INDEX <string>"},
    {335544610, TRowKind::Filled, "EXCEPTION <string>", "EXCEPTION <string>"},
    {335544611, TRowKind::Filled, "Kolumna <string>", "Column <string>"},
    {335544612, TRowKind::Fixed, "Nieznany symbol", nullptr},
    {335544613, TRowKind::Fixed, "UNION nie jest obsługiwane", nullptr},
    {335544614, TRowKind::Fixed, "Nieobsługiwana konstrukcja DSQL", nullptr},
    {335544615, TRowKind::Fixed, "Kolumna użyta z funkcją agregującą", nullptr},
    {335544616, TRowKind::Fixed, "Nieprawidłowe odwołanie do kolumny", nullptr},
    {335544617, TRowKind::Fixed, "Nieprawidłowa klauzula ORDER BY", nullptr},
    {335544618, TRowKind::Fixed, "Zwracanie przez wartość niedozwolone dla tego typu danych", nullptr},
    {335544619, TRowKind::Fixed, "Funkcje zewnętrzne nie mogą mieć więcej niż 10 parametrów", nullptr},
    {335544620, TRowKind::Fixed, "Alias <string> koliduje z aliasem w tym samym poleceniu", nullptr},
    {335544621, TRowKind::Fixed, "Alias <string> koliduje z procedurą w tym samym poleceniu", nullptr},
    {335544622, TRowKind::Fixed, "Alias <string> koliduje z tabelą w tym samym poleceniu", nullptr},
    {335544623, TRowKind::Fixed, "Niedozwolone użycie słowa kluczowego VALUE", nullptr},
    {335544624, TRowKind::Fixed, "Dla indeksu <string> zdefiniowano zero segmentów", nullptr},
    {335544625, TRowKind::Fixed, "Nazwa węzła jest niedozwolona w nazwie pliku dodatkowego, cienia, pamięci podręcznej lub dziennika", nullptr},
    {335544626, TRowKind::Filled, "Tabela <string>", "Table <string>"},
    {335544627, TRowKind::Filled, "Procedura <string>", "Procedure <string>"},
    {335544628, TRowKind::Filled, "Nie można utworzyć indeksu <string>", "cannot create index <string>"},
    {335544630, TRowKind::Fixed, "Istnieją zależności (<long>)", nullptr},
    {335544631, TRowKind::Fixed, "Zbyt wiele kluczy zdefiniowanych dla indeksu <string>", nullptr},
    {335544632, TRowKind::Fixed, "Poprzedni plik nie określa długości, więc <string> musi zawierać numer strony początkowej", nullptr},
    {335544633, TRowKind::Fixed, "Numer cienia musi być dodatnią liczbą całkowitą", nullptr},
    {335544634, TRowKind::Fixed, "Nieznany symbol - wiersz <long>, kolumna <long2>", nullptr},
    {335544635, TRowKind::Fixed, "Na tym poziomie nie ma aliasu ani tabeli o nazwie <string>", nullptr},
    {335544636, TRowKind::Filled, "Nie znaleziono indeksu <string> w tabeli <string2> ", "there is no index <string> for table <string2>"},
    {335544637, TRowKind::Fixed, "Tabela <string> nie występuje w planie", nullptr},
    {335544638, TRowKind::Fixed, "Tabela <string> występuje w planie więcej niż raz; użyj aliasów, aby je rozróżnić", nullptr},
    {335544639, TRowKind::Fixed, "Tabela <string> występuje w planie, ale nie ma jej na liście FROM", nullptr},
    {335544640, TRowKind::Fixed, "Nieprawidłowe użycie CHARACTER SET lub COLLATE", nullptr},
    {335544641, TRowKind::Fixed, "Wskazana domena lub kolumna źródłowa <string> nie istnieje", nullptr},
    {335544642, TRowKind::Fixed, "Indeksu <string> nie można użyć we wskazanym planie", nullptr},
    {335544643, TRowKind::Fixed, "Tabela <string> występuje dwukrotnie; użyj aliasów, aby je rozróżnić", nullptr},
    {335544644, TRowKind::Fixed, "Próba pobrania rekordu przed pierwszym rekordem strumienia", nullptr},
    {335544645, TRowKind::Fixed, "Bieżąca pozycja jest w szczelinie", nullptr},
    {335544646, TRowKind::Fixed, "Baza danych lub plik już istnieje", nullptr},
    {335544647, TRowKind::Fixed, "Nieprawidłowy operator porównania dla operacji wyszukiwania", nullptr},
    {335544648, TRowKind::Fixed, "Serwer stracił połączenie", nullptr},
    {335544649, TRowKind::Fixed, "Błędna suma kontrolna", nullptr},
    {335544650, TRowKind::Fixed, "Błędny typ strony", nullptr},
    {335544651, TRowKind::Fixed, "Nie można wstawić, ponieważ plik jest tylko do odczytu lub leży na nośniku tylko do odczytu", nullptr},
    {335544652, TRowKind::Fixed, "Wiele wierszy w zapytaniu pojedynczym (singleton select)", nullptr},
    {335544653, TRowKind::Fixed, "Nie można połączyć się z bazą haseł", nullptr},
    {335544654, TRowKind::Fixed, "Nie można rozpocząć transakcji w bazie haseł", nullptr},
    {335544655, TRowKind::Fixed, "Nieprawidłowy kierunek operacji wyszukiwania", nullptr},
    {335544656, TRowKind::Fixed, "Zmienna <string> koliduje z parametrem tej samej procedury", nullptr},
    {335544657, TRowKind::Fixed, "Typy danych Array/BLOB/DATE są niedozwolone w działaniach arytmetycznych", nullptr},
    {335544658, TRowKind::Fixed, "<string> nie jest poprawną tabelą bazową wskazanego widoku", nullptr},
    {335544659, TRowKind::Fixed, "Tabela <string> występuje w widoku dwukrotnie; użyj aliasu, aby je rozróżnić", nullptr},
    {335544660, TRowKind::Fixed, "Widok <string> ma więcej niż jedną tabelę bazową; użyj aliasów, aby je rozróżnić", nullptr},
    {335544661, TRowKind::Fixed, "Nie można dodać indeksu, strona główna indeksów jest pełna", nullptr},
    {335544662, TRowKind::Fixed, "BLOB SUB_TYPE <string> nie jest zdefiniowany", nullptr},
    {335544663, TRowKind::Fixed, "Zbyt wiele równoczesnych wykonań tego samego zapytania", nullptr},
    {335544664, TRowKind::Fixed, "Powtórzona specyfikacja <string> - nieobsługiwane", nullptr},
    {335544666, TRowKind::Fixed, "Wersja serwera jest zbyt stara, aby obsłużyć wszystkie opcje CREATE DATABASE", nullptr},
    {335544667, TRowKind::Fixed, "Usunięcie bazy danych zakończone z błędami", nullptr},
    {335544668, TRowKind::Fixed, "Procedura <string> nie zwraca żadnych wartości", nullptr},
    {335544669, TRowKind::Fixed, "Liczba kolumn i liczba zmiennych nie są zgodne", nullptr},
    {335544670, TRowKind::Fixed, "Próba indeksowania kolumny BLOB w indeksie <string>", nullptr},
    {335544671, TRowKind::Fixed, "Próba indeksowania kolumny tablicowej w indeksie <string>", nullptr},
    {335544672, TRowKind::Fixed, "Za mało kolumn klucza dla indeksu <string> (błędna nazwa kolumny?)", nullptr},
    {335544673, TRowKind::Fixed, "Nie można usunąć", nullptr},
    {335544674, TRowKind::Fixed, "Nie można usunąć ostatniej kolumny tabeli", nullptr},
    {335544675, TRowKind::Fixed, "Błąd sortowania", nullptr},
    {335544676, TRowKind::Fixed, "Błąd sortowania: za mało pamięci", nullptr},
    {335544677, TRowKind::Fixed, "Zbyt wiele wersji", nullptr},
    {335544678, TRowKind::Fixed, "Nieprawidłowa pozycja klucza", nullptr},
    {335544679, TRowKind::Fixed, "Segmenty niedozwolone w indeksie wyrażeniowym <string>", nullptr},
    {335544680, TRowKind::Fixed, "Błąd sortowania: uszkodzona struktura danych", nullptr},
    {335544681, TRowKind::Fixed, "Nowy rozmiar rekordu (<long> bajtów) jest za duży", nullptr},
    {335544682, TRowKind::Fixed, "Niewłaściwe odwołanie kolumny do samej siebie", nullptr},
    {335544683, TRowKind::Fixed, "Przekroczono głębokość zapytania (definicja rekurencyjna?)", nullptr},
    {335544684, TRowKind::Fixed, "Brak dostępu do kolumny <string> w widoku <string2>", nullptr},
    {335544685, TRowKind::Fixed, "Klucz bazy danych (dbkey) niedostępny dla widoków wielotabelowych", nullptr},
    {335544686, TRowKind::Fixed, "Błędny format pliku dziennika", nullptr},
    {335544687, TRowKind::Fixed, "Pośredni plik dziennika jest pełny", nullptr},
    {335544688, TRowKind::Fixed, "Przygotowywane polecenie wskazuje polecenie z otwartym kursorem", nullptr},
    {335544689, TRowKind::Fixed, "Błąd Firebird", nullptr},
    {335544690, TRowKind::Fixed, "Pamięć podręczna zdefiniowana ponownie", nullptr},
    {335544691, TRowKind::Fixed, "Za mało pamięci na bufor stron pamięci podręcznej", nullptr},
    {335544697, TRowKind::Fixed, "Precyzja musi mieścić się w zakresie od 1 do 18", nullptr},
    {335544698, TRowKind::Fixed, "Skala musi mieścić się w zakresie od zera do precyzji", nullptr},
    {335544699, TRowKind::Fixed, "Oczekiwano krótkiej liczby całkowitej", nullptr},
    {335544700, TRowKind::Fixed, "Oczekiwano długiej liczby całkowitej", nullptr},
    {335544701, TRowKind::Fixed, "Oczekiwano krótkiej liczby całkowitej bez znaku", nullptr},
    {335544721, TRowKind::Fixed, "Połączenie z bazą danych zostało zerwane!\r\rNastąpi awaryjne wyjście z programu.", nullptr},
};

// Returns a pointer into the constant table, which stays valid for the whole run and must not be
// freed, or null for a code without a row.
const TCodeRow* FindRow(int32_t ACode)
{
    // Finds the first row whose code is not below ACode. The comparison takes the row first and
    // the code second, because that is the order in which std::lower_bound passes them.
    const auto* row = std::lower_bound(std::begin(CodeRows), std::end(CodeRows), ACode,
                                       [](const TCodeRow& r, int32_t code) { return r.Code < code; });
    // The search also stops at a neighbour when the code is missing: 335544345 lands on the row of
    // 335544346, and the comparison turns that into null. The end test comes first because a code
    // above the last row yields the end position, which must not be read.
    return row != std::end(CodeRows) && row->Code == ACode ? row : nullptr;
}

// Firebird 3 reports a row changed by a running NO WAIT transaction as a deadlock whose last line names
// the concurrent transaction; older servers reported the same as a lock conflict. Both are the same
// thing to the user.
bool IsLockConflict(const EFbError& E)
{
    // A deadlock without the accompanying code gives false here and is later translated by its
    // table row as "Zakleszczenie". The first code needs no companion.
    return E.IBErrorCode() == CodeLockConflict
        || (E.IBErrorCode() == CodeDeadlock && E.GDSCodes().contains(CodeConcurrentTransaction));
}

// The line that holds the message of the error's own code: the first, except for user exceptions,
// whose lines are "exception <n>", the name, the text and where it was raised.
QString TemplateLine(const EFbError& E)
{
    // A reference to the error's own list, so nothing is copied here; the line that is returned is
    // a QString of its own.
    const QStringList& lines = E.MessageLines();
    // With fewer than three lines there is no exception text, and the result is empty.
    // FillErrorTemplate then returns an empty text too, which tells UserExceptionText to try its
    // next source.
    if (E.IBErrorCode() == CodeUserException)
        return lines.size() >= 3 ? lines.at(2) : QString();
    // An error without lines gives an empty text rather than reading past the end of the list.
    return lines.isEmpty() ? QString() : lines.first();
}

// The name of exception ANumber, read in a transaction of its own so that a failure here cannot
// disturb the error being reported; empty when it cannot be read.
QString ExceptionName(TvhDatabase& ADatabase, int32_t ANumber)
{
    // A closed connection cannot be asked. The empty name finds no text in IbErrorKomunikaty, and
    // the caller goes on with the lines of the message.
    if (!ADatabase.Connected())
        return QString();
    // Setting up, starting, executing and reading all stand inside the block, so an Exception from
    // any of these steps ends in an empty name. Exceptions of unrelated types would still pass to
    // the caller.
    try {
        // Declared before the statement and therefore destroyed after it, so the statement does
        // not outlive the transaction it refers to.
        TFbTransaction transaction;
        transaction.SetDefaultDatabase(&ADatabase);
        // A read-only transaction that sees the latest committed row versions. With nowait a lock
        // makes the lookup fail at once instead of holding up the error message.
        transaction.TRParams() = QStringList{QStringLiteral("read"), QStringLiteral("read_committed"),
                                             QStringLiteral("rec_version"), QStringLiteral("nowait")};
        // The database and the parameters are set before this call because the transaction starts
        // with what it has been given by then.
        transaction.StartTransaction();
        TFbStatement statement;
        // The statement needs both links before ExecQuery: the connection to run on and the
        // transaction started above, not one that the application is using.
        statement.SetDatabase(&ADatabase);
        statement.SetTransaction(&transaction);
        // RDB$EXCEPTIONS is the server's system table of exceptions. The number is written
        // straight into the text; being an int32_t it can add only digits and a minus sign, for
        // example "WHERE RDB$EXCEPTION_NUMBER = 12". A text value would have to be bound instead.
        statement.SQL() = QStringList{QStringLiteral("SELECT RDB$EXCEPTION_NAME"), QStringLiteral("FROM RDB$EXCEPTIONS"),
                                      QStringLiteral("WHERE RDB$EXCEPTION_NUMBER = ") + QString::number(ANumber)};
        statement.ExecQuery();
        // Eof is tested first, so that the field is not read when no exception has this number.
        // The system column is padded with blanks, and the lookup in IbErrorKomunikaty compares
        // exactly, so an untrimmed name would not be found.
        return statement.Eof() || statement.Field(0).IsNull() ? QString() : statement.Field(0).AsString().trimmed();
    } catch (const Exception&) {
        // The message goes out without the name: the error being reported is the one that counts.
        return QString();
    }
}

// Meant for errors that IsLockConflict has accepted. The first sentence is fixed; only the line
// about the owner depends on the database and on what the message says.
QString LockConflictText(const EFbError& E, TvhDatabase* ADatabase)
{
    QString text = QStringLiteral("Blokada obiektu przez innego użytkownika w transakcji typu no wait");
    // Without a database the owner cannot be looked up, and the general sentence goes out alone.
    if (ADatabase) {
        QString owner;
        // The id of the concurrent transaction is taken from the complete message, since it can
        // stand in a later line than the first. The answer comes back through the last argument.
        FetchLockOwnerText(GetConcurrentTransactionId(E.Message()), *ADatabase, owner);
        // An owner text that is still empty adds nothing, so the message does not end in a blank
        // line.
        if (!owner.isEmpty())
            text += QStringLiteral("\r\n") + owner;
    }
    return text;
}

// Tries four sources in turn and returns the first that gives a text: the application's own words
// for the exception's name, the exception's text in the third line, the line before the "at ..."
// line, and the fifth line. A fixed sentence closes the chain.
QString UserExceptionText(const EFbError& E, TvhDatabase* ADatabase)
{
    const QStringList& lines = E.MessageLines();
    QString text;
    // The number from the message leads to the name in the database, and the name to the text. A
    // failure at any step of this chain shows as an empty text, so one test below covers them all.
    if (ADatabase)
        text = IbErrorKomunikaty::ExceptionNameMessage(ExceptionName(*ADatabase, IbErrorKomunikaty::ExceptionNumber(lines)));
    // Found texts replace the server's wording entirely; nothing from the message lines is added.
    if (!text.isEmpty())
        return QStringLiteral("Wyjątek: \r") + text;
    // The English template is nothing but the placeholder, so it starts at position 0 and has no
    // text after it: the value is the whole third line. A third line "Brak towaru" gives "Wyjątek
    // : Brak towaru".
    text = IbErrorMsg::FillErrorTemplate(QStringLiteral("Wyjątek : <string>"), QStringLiteral("<string>"), E);
    // Empty only when the message has fewer than three lines or its third line is empty.
    if (!text.isEmpty())
        return text;
    // Looks for the line that says where the exception was raised, such as "At procedure ...".
    // Three characters are compared without regard to case, and the blank among them keeps words
    // like "Attempt" from matching.
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [](const QString& line) { return line.left(3).toUpper() == QLatin1String("AT "); });
    // The text of the exception is expected just before the place where it was raised. If that
    // place is the first line there is nothing before it, and stepping back would leave the list,
    // so the line itself is returned.
    if (at != lines.end())
        return at == lines.begin() ? *at : *(at - 1);
    // The size is checked first because at(4) needs at least five lines.
    return lines.size() >= 5 ? lines.at(4) : QStringLiteral("Nieznany błąd bazy danych.");
}

} // namespace

namespace IbErrorMsg {

// Fills the Polish template with values cut from the server's line, using the English template as
// a ruler. Take "Niezdefniowana kolumna <string> w tablicy <string2>", "column <string> is not
// defined in table <string2>" and the line "column NAZWA is not defined in table TOWAR". The first
// placeholder stands at 7 in English, and the text after it is found at 12 in the line, which
// gives NAZWA. With that filled in, the second stands at 37 and runs to the end, which gives
// TOWAR. The result is "Niezdefniowana kolumna NAZWA w tablicy TOWAR".
QString FillErrorTemplate(const QString& APolish, const QString& AEnglish, const QString& ALine)
{
    // No line means no text, even for a template without placeholders. UserExceptionText relies on
    // this to move on to its next source.
    if (ALine.isEmpty())
        return QString();
    // Only these names are filled; another one, such as "<long3>", would stay in the text, so a
    // Filled row must not use it. The closing bracket is part of each name, which keeps "<string>"
    // from matching inside "<string2>".
    static const QLatin1String Names[] = {QLatin1String("<string>"), QLatin1String("<string2>"), QLatin1String("<string3>"),
                                          QLatin1String("<long>"),   QLatin1String("<long2>"),   QLatin1String("<digit>"),
                                          QLatin1String("<digit2>")};
    // Working copies, because both templates are changed while the values go in. The English one
    // is thrown away at the end; it serves only to keep the positions right.
    QString result = APolish;
    QString english = AEnglish;
    // Filled from left to right in both templates, so that a value which looks like a placeholder is
    // never taken for one.
    qsizetype resultFrom = 0;
    // Counts in the English copy, apart from resultFrom, since a placeholder stands at different
    // positions in the two templates.
    qsizetype englishFrom = 0;
    // The order of Names is also the order in which placeholders must stand in both templates. The
    // search moves only forward, so one that stands before a placeholder already filled would not
    // be found. Each name is filled once.
    for (const QLatin1String name : Names) {
        const qsizetype at = result.indexOf(name, resultFrom);
        // A name missing from the Polish text is passed over and stays unfilled in the English
        // one. Later positions would then no longer match the line, so a Polish text should not
        // leave out a placeholder that comes before another one it uses.
        if (at < 0)
            continue;
        // The English template, with the values before this one filled in, lines up with the line.
        const qsizetype start = english.indexOf(name, englishFrom);
        // Stays empty when the English template lacks the placeholder; the Polish one is then
        // simply removed from the text.
        QString value;
        // The position is an offset, not a match: the words before the first placeholder are not
        // compared with the line, only their length counts. An English text that is one letter
        // shorter than the server's would shift the value by one.
        if (start >= 0) {
            // The literal text up to the next placeholder (or the end) marks where the value ends.
            const QString after = english.mid(start + name.size());
            // When no further placeholder follows, indexOf gives -1 and left(-1) returns the whole
            // rest. The literal is empty when the placeholder closes the template.
            const QString literal = after.left(after.indexOf(u'<'));
            // In "validation error for column <string>, value ..." the comma and the word after it
            // end the first value, so blanks or quotes inside a column name do no harm. The search
            // is case-sensitive and starts at the value, so an earlier occurrence of the same
            // words is not taken. An empty literal means that the value reaches the end of the
            // line.
            const qsizetype end = literal.isEmpty() ? ALine.size() : ALine.indexOf(literal, start);
            // Fails when the literal does not occur in the rest of the line, where indexOf gives
            // -1, and when nothing lies between the start and the literal.
            if (end > start) {
                value = ALine.mid(start, end - start);
            } else {
                // The line differs from the template here, so the value is guessed as one word.
                // For "validation error for column KOD" the expected text after the name is
                // missing, and KOD is taken up to the end.
                const qsizetype blank = ALine.indexOf(u' ', start);
                // A length of -1 makes mid return everything from start. A start beyond the end of
                // the line gives an empty value, not an error.
                value = ALine.mid(start, blank < 0 ? -1 : blank - start);
            }
            // With the real value in place of the placeholder, the English text has the same
            // length as the line up to this point, so the next placeholder's index can again be
            // used on the line.
            english.replace(start, name.size(), value);
            englishFrom = start + value.size();
        }
        // Runs even when no value was found, so that the user does not see the bare placeholder.
        result.replace(at, name.size(), value);
        resultFrom = at + value.size();
    }
    return result;
}

// Picks the line for the overload above: the third for user exceptions, the first for other codes.
// The English template must therefore describe that one line, not the whole message.
QString FillErrorTemplate(const QString& APolish, const QString& AEnglish, const EFbError& E)
{
    return FillErrorTemplate(APolish, AEnglish, TemplateLine(E));
}

} // namespace IbErrorMsg

// Decides in a fixed order: lock conflict, codes with a branch of their own, table, unknown error.
// ADatabase may be null, which costs only the details that have to be read from the server. The
// result can be empty, because some table rows have no text and an error without lines leaves a
// template unfilled, so a caller should not count on getting a text.
QString TranslateFibError(const EFbError& E, TvhDatabase* ADatabase)
{
    using namespace IbErrorKomunikaty;
    // The complete message, all lines together, is what the name extractors of IbErrorKomunikaty
    // expect. The fallback templates below work on a single line instead and get the error object.
    const QString message = E.Message();
    // Must come before the switch and the table. A NO WAIT conflict that arrives as a deadlock
    // would otherwise get the table's "Zakleszczenie", without any word about who holds the row.
    if (IsLockConflict(E))
        return LockConflictText(E, ADatabase);
    QString text;
    switch (E.IBErrorCode()) {
    case CodeUniqueIndex:
        // The index name from the message is the key to the application's own sentence. An empty
        // or unfamiliar name gives an empty text, which selects the general sentence below.
        text = UniqueKeyMessage(UniqueIndexName(message));
        return text.isEmpty() ? IbErrorMsg::FillErrorTemplate(
                                    SameRowExists,
                                    QStringLiteral("attempt to store duplicate value (visible to active transactions) in unique index \"<string>\""), E)
                              : text;
    case CodeForeignKey:
        // For a message with constraint "FK_X" the name FK_X is looked up, and the sentence stored
        // for it is returned unchanged. When none is stored, the general sentence about linked
        // data is used; it names neither the constraint nor the table.
        text = ForeignKeyMessage(ForeignKeyName(message));
        return text.isEmpty() ? IbErrorMsg::FillErrorTemplate(
                                    QStringLiteral("Brak możliwości wykonania operacji. Ta pozycja tabeli ma powiązanie z innymi danymi."),
                                    QStringLiteral("Violation of FOREIGN KEY constraint \"<string>\" on table \"<string2>\""), E)
                              : text;
    case CodePrimaryKey:
        // Constraint names share one lookup with the names of unique indexes, but they are cut
        // from the message by a different function, because the server words the two errors
        // differently.
        text = UniqueKeyMessage(PrimaryKeyName(message));
        return text.isEmpty() ? IbErrorMsg::FillErrorTemplate(
                                    SameRowExists,
                                    QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"<string>\" on table \"<string2>\""), E)
                              : text;
    case CodeUserException:
        // Has no general sentence here, since UserExceptionText brings its own chain of fallbacks.
        return UserExceptionText(E, ADatabase);
    // A failed read and a failed write both mean that the connection is gone, so they share one
    // text. The database is not asked for anything on this path.
    case CodeNetReadError:
    case CodeNetWriteError:
        return QStringLiteral("Połączenie z serwerem bazy danych zostało przerwane.");
    case CodeAttachmentShutdown:
        return QStringLiteral("Serwer bazy danych zakończył połączenie: baza danych jest zamykana albo połączenie "
                              "zakończył administrator.");
    // Leaves the switch for the table. A deadlock without a concurrent transaction also comes this
    // way.
    default:
        break;
    }
    // Reached only by codes that no branch above has answered, so a new row takes effect only if
    // its code has no case in the switch.
    const TCodeRow* row = FindRow(E.IBErrorCode());
    if (!row)
        return UnknownError;
    // Both texts are converted at this point. A Filled row without an English text would not fail,
    // but its placeholders would be replaced by nothing, because no position could be worked out.
    if (row->Kind == TRowKind::Filled)
        return IbErrorMsg::FillErrorTemplate(QString::fromUtf8(row->Polish), QString::fromUtf8(row->English), E);
    // Returned as it stands in the table, so a placeholder in a Fixed row, such as "<long>",
    // reaches the caller literally. To show the value, the row would have to be Filled and get an
    // English template that matches the server's line.
    return QString::fromUtf8(row->Polish);
}
