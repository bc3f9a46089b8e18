/*
 * Drives a Giga fiscal printer through functions bound at run time from its user library. The
 * constructor binds the entries and asks once for the answer length; OpenFPrn then has to connect
 * before commands are sent. Each command method converts its texts to ANSI, passes the shared
 * answer buffer rb with a freshly set length, stores the result in Frv and lets CheckResult split
 * it into success and FGigaError. GetGigaErrorName turns that number into a message, and
 * RBToDateTime reads a date and time from the answer left in the buffer. Because these fields are
 * shared, results must be read before the next command.
 */
#include "fiscal/port/RS232Giga.h"

#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"

#include <QDir>
#include <algorithm>
#include <cstring>

namespace {

// The command whose answer length the library gives for every command.
constexpr uint8_t KomendaDlugosci = 30;

// One message for the codes from od to doKodu, both ends included.
struct TBladGiga {
    int32_t od;
    int32_t doKodu;
    const char16_t* tekst;
};

// The ranges do not overlap, so at most one row fits a code; 12 to 15 share one message, as do 37
// to 38 and 41 to 43. Gaps such as 11, 23 and 48 to 49 get the general text of GetGigaErrorName.
// Row 0 describes a printer that does not answer, so the table is for failed calls: after a
// successful OpenFPrn or CloseFPrn the code is 0 as well.
constexpr TBladGiga BledyGiga[] = {
    {0, 0, u"Drukarka nie odpowiada. Prawdopodobnie brak połączenia z drukarką."},
    {1, 1, u"Niepoprawna operacja."},
    {2, 2, u"Długość komunikatu dłuższa niz oczekiwana."},
    {3, 3, u"Błędy w komunikacie."},
    {4, 4, u"Błąd sumy kontrolenej komunikatu."},
    {5, 5, u"Błędna kolejność operacji."},
    {6, 6, u"Nie zaprogramowano nagłówka."},
    {7, 7, u"Zapełniony bufor drukarki."},
    {8, 8, u"Pełna pamięć fiskalna, wykonanie fiskalnego raportu Z (dobowego) zabronione."},
    {9, 9,
     u"Nie można wykonać operacji z powodu braku zakończenia przez\r\nurządzenie innej operacjizmieniającej "
     u"zawartość pamięci fiskalnej."},
    {10, 10, u"Błąd zaprogramowania nagłówka."},
    {12, 15, u"Błąd zaprogramowania czasu."},
    {16, 16, u"Bląd w ilości sprzedawanych produktów, użyto znaków nienumerycznych."},
    {17, 17, u"Błąd w ilości sprzedawanych produktów."},
    {18, 18, u"Błąd ceny, uzyto znaków nienumerucznych."},
    {19, 19, u"Kod stawki znajduje się poza zakresem 1~9."},
    {20, 20, u"Stawka PTU nie została zaprogramowana."},
    {21, 21, u"Dzienny utarg przekracza wartość dopuszczalną (12 cyfr)."},
    {22, 22, u"Ilość pieniędzy w szufladzie przekracza wartość dopuszczalną (12 cyfr)."},
    {24, 24, u"W rabacie podano znaki nienumeryczne."},
    {25, 25, u"Parametr Rabatu nie znajduje się w przedziale od 0 do 1."},
    {26, 26, u"Parametr Zapłaty nie znajduje się w przedziale od 0 do 1."},
    {27, 27, u"W parametrze zapłaty uzyto znaków nienumerycznych."},
    {28, 28, u"Brak pieniędzy w szufladzie."},
    {29, 29, u"W kwocie wpłaty użyto znaków nienumerycznych."},
    {30, 30, u"W kwocie wypłaty użyto znaków nienumerycznycj."},
    {31, 31, u"Za duża wartość wypłaty."},
    {32, 32, u"Błędne wpisy w raporcie z pamięci fiskalnej."},
    {33, 33, u"nnnn > mmmm w pamięci fiskalnej."},
    {34, 34, u"Nie znaleziono wartości nnnn w pamięci fiskalnej."},
    {35, 35, u"Nie znaleziono wartości mmmm w pamięci fiskalnej."},
    {36, 36, u"Znaki nienumeryczne w raporcie."},
    {37, 38, u"Fiskalny / miesięczny raport - nie znaleziono właściwego numeru / daty."},
    {39, 39, u"Fiskalny / miesięczny raport - błąd żądania daty."},
    {40, 40, u"Operację można wykonać wyłącznie po wykonaniu resetu sprzętowego."},
    {41, 43, u"Błąd zaprogramowania daty."},
    {44, 44, u"Błąd adresu w pamięci fiskalnej."},
    {45, 45, u"Parametr paragonu fiskalnego nie znajduje się pomiędzy 0 i 1."},
    {46, 46, u"Błędny numer paragonu lub sumy podatku VAT."},
    {47, 47, u"Przekroczono parametr ilości anulacji."},
    {50, 50, u"Powyżej 50 sztuk PLU na jednym paragonie."},
    {51, 51, u"Nieprawidłowy numer unikatowy."},
    {52, 52, u"Próba ponownego zaprogramowania numeru unikatowego."},
    {53, 53, u"Drukarka jest już w trybie fiskalnym."},
    {54, 54, u"Drukarka jest już w trybie uzytkownika."},
    {55, 55, u"Brak mozliwości zapisu do pamięci fiskalnej."},
    {56, 56, u"Błąd fiskalny (wykonano RESET po inicjacji)."},
    {60, 60, u"Nie okreslono"},
    {61, 61, u"Błąd zapisu - ogólny."},
    {62, 62, u"Błąd pamięci fiskalnej w zakresie numeru unikatowego."},
    {63, 63, u"Błąd wykonania testu sprawdzającego urządzenie."},
    {64, 64, u"Błąd ustawienia kasjera."},
    {65, 65, u"Błąd logowania kasjera."},
    {66, 66, u"Błąd numeru kasjera."},
    {67, 67, u"Błąd hasła serwisowego."},
    {68, 68, u"Bład sumy kontrolnej pamięci RAM."},
    {69, 69, u"Błąd stawki podatkowej lub jej formatu."},
    {70, 70, u"Błąd statusu stawki podatkowej lub jej formatu."},
    {71, 71, u"Stawka zawiera nienumeryczne znaki."},
    {72, 72, u"Konieczne jest wykonanie raportu fiskalnego dobowego przed rozpoczęciem sprzedaży."},
    {73, 73, u"Czas można zmieniać wyłącznie w zakresie +/- 1 godzina."},
    {74, 74, u"Próba zmiany daty na wcześniejszą, niż ostatni zapis w pamięci fiskalnej."},
    {75, 75, u"Nie określono."},
    {76, 76, u"W cenie opakowania użyto nienumerycznych znaków."},
    {77, 77, u"Ponad 100 różnych PLU z opakowaniem."},
    {78, 78, u"Podano inną cenę opakowania, niż cena ustalona w zapisie ceny opakowania."},
    {79, 79, u"Inicjacja pamięci RAM nie jest możliwa."},
    {80, 80, u"Błąd zapisu informacji o resecie do pamięci fiskalnej."},
    {81, 81, u"Błąd adresu pamięci SRAM."},
    {82, 82, u"Operacja zarezerwowana dla serwisu."},
    {83, 83, u"Nieprawidłowa nazwa towaru PLU."},
    {84, 84, u"Próba ponownego zaprogramowania numeru NIP lub jego formatu."},
    {85, 85, u"Nazwa towaru PLU zawiera niedozwolone znaki."},
    {86, 86, u"Wybrany towar PLU jest zablokowany w danej stawce PTU."},
    {87, 87, u"Przekroczono limit zmiany stawki podatkowej dla określonego PLU."},
    {88, 88, u"Błąd modułu PLU."},
    {89, 89, u"Zapełnienie pamięci PLU."},
    {90, 90, u"Błąd zapisu do pamięci Flash ROM."},
};

// The letters beyond ASCII that NormalizeGigaText lets through, each in both cases.
constexpr char16_t PolskieLitery[] = u"ÓóĄąĆćĘęŁłŃńŚśŹźŻż";

// Returns a temporary. Callers take constData inside the call expression, so the pointer holds
// until the library function returns and no longer.
QByteArray Ansi(const QString& text)
{
    return Global::convertToAnsiString(text);
}

} // namespace

TRS232GIGA::TRS232GIGA(const QString& folder)
{
    LoadLib(folder);
    // Has to follow LoadLib, because it calls through an entry bound there. The one length is then
    // used for the commands below, whatever they answer.
    FRozmiarOdpowiedzi = GetReturnBufLength(KomendaDlugosci);
}

// Unloads the library without ending the connection; that is left to the caller through CloseFPrn.
TRS232GIGA::~TRS232GIGA()
{
    FreeLib();
}

QString TRS232GIGA::NazwaBiblioteki()
{
    return QStringLiteral("libFPrnUser.so");
}

void TRS232GIGA::LoadLib(const QString& folder)
{
    FLibUser.setFileName(QDir(folder).filePath(NazwaBiblioteki()));
    if (!FLibUser.load())
        throw Exception(QStringLiteral("Błąd ładowania bilioteki do obsługi drukarki fikalnej. Prawdopodobnie brak "
                                       "pliku \"%1\".\r\rWystąpił błąd: %2")
                            .arg(NazwaBiblioteki(), FLibUser.errorString()));
    // Entries that no method here calls, such as cmSetSysNum, are bound as well, so a library
    // lacking one of them is refused at construction and not at first use.
    GetProc(F.cmOpenDrawer, "cmOpenDrawer");
    GetProc(F.OpenFPrn, "OpenFPrn");
    GetProc(F.CloseFPrn, "CloseFPrn");
    GetProc(F.AbortFPrn, "AbortFPrn");
    GetProc(F.isCommandExecuting, "isCommandExecuting");
    GetProc(F.cmSetSysNum, "cmSetSysNum");
    GetProc(F.cmPrnRpt, "cmPrnRpt");
    GetProc(F.cmPrnProgramReport, "cmPrnProgramReport");
    GetProc(F.cmSetHeadMessage, "cmSetHeadMessage");
    GetProc(F.cmSetDepartName, "cmSetDepartName");
    GetProc(F.cmSetVatRate, "cmSetVatRate");
    GetProc(F.cmSetTime, "cmSetTime");
    GetProc(F.cmXReport, "cmXReport");
    GetProc(F.cmZReport, "cmZReport");
    GetProc(F.cmMemReportByZNo, "cmMemReportByZNo");
    GetProc(F.cmMemReportByDate, "cmMemReportByDate");
    GetProc(F.cmMemReportMonthly, "cmMemReportMonthly");
    GetProc(F.cmSaleItem, "cmSaleItem");
    GetProc(F.cmCancelItem, "cmCancelItem");
    GetProc(F.cmDiscount, "cmDiscount");
    GetProc(F.cmPayment, "cmPayment");
    GetProc(F.cmReceiptClose, "cmReceiptClose");
    GetProc(F.cmReceiveCash, "cmReceiveCash");
    GetProc(F.cmPaidOut, "cmPaidOut");
    GetProc(F.cmReceiptCancel, "cmReceiptCancel");
    GetProc(F.cmPrintSubTotal, "cmPrintSubTotal");
    GetProc(F.cmHardwareStatus, "cmHardwareStatus");
    GetProc(F.cmSoftwareStatus, "cmSoftwareStatus");
    GetProc(F.cmSetDate, "cmSetDate");
    GetProc(F.cmSRAMDump, "cmSRAMDump");
    GetProc(F.cmEPROMDump, "cmEPROMDump");
    GetProc(F.cmROMDump, "cmROMDump");
    GetProc(F.cmPrinterStatus, "cmPrinterStatus");
    GetProc(F.cmInvoiceInfo, "cmInvoiceInfo");
    GetProc(F.cmSetPrinterSpeed, "cmSetPrinterSpeed");
    GetProc(F.cmServiceLogon, "cmServiceLogon");
    GetProc(F.cmSkipPswdLogon, "cmSkipPswdLogon");
    GetProc(F.cmReturnPackage, "cmReturnPackage");
    GetProc(F.cmPackagePayment, "cmPackagePayment");
    GetProc(F.cmSalePackage, "cmSalePackage");
    GetProc(F.cmSalePackagePayment, "cmSalePackagePayment");
    GetProc(F.cmSetClerkPwd, "cmSetClerkPwd");
    GetProc(F.cmClerkLogon, "cmClerkLogon");
    GetProc(F.cmUploadPlu, "cmUploadPlu");
    GetProc(F.cmUploadTaxRate, "cmUploadTaxRate");
    GetProc(F.cmUploadDepartment, "cmUploadDepartment");
    GetProc(F.cmUploadHeadMessage, "cmUploadHeadMessage");
    GetProc(F.cmUploadPkg, "cmUploadPkg");
    GetProc(F.cmCashInDrawer, "cmCashInDrawer");
    GetProc(F.ExecCommand, "ExecCommand");
    GetProc(F.GetReturnBufLength, "GetReturnBufLength");
}

// The field's own type gives the cast its signature and the name is a separate text, so a
// mismatched pair would compile and then call a function with the wrong arguments.
template <typename Entry>
void TRS232GIGA::GetProc(Entry& entry, const char* name)
{
    entry = reinterpret_cast<Entry>(FLibUser.resolve(name));
    if (entry == nullptr) {
        // Needed because the exception leaves the constructor, and the destructor that would free
        // the library does not run.
        FLibUser.unload();
        throw Exception(QStringLiteral("Błąd ładowania funkcji \"%1\" z bibiloteki obsługi drukarki fiskalnej \"%2\".")
                            .arg(QLatin1String(name), NazwaBiblioteki()));
    }
}

void TRS232GIGA::FreeLib()
{
    if (FLibUser.isLoaded())
        FLibUser.unload();
    // Resets the entries to their initial values, since the old addresses point into an unloaded
    // library.
    F = TFPrnUserEntries();
}

// Renews srb before each command, because the library receives its address and could change it.
// The clamp keeps the stated length within the buffer: -1 becomes 0, and a length above the size
// of rb.dane becomes that size. Passing srb directly would hand a command whatever the one before
// had left.
int32_t* TRS232GIGA::DlugoscOdpowiedzi()
{
    srb = std::clamp<int32_t>(FRozmiarOdpowiedzi, 0, static_cast<int32_t>(rb.dane.size()));
    return &srb;
}

bool TRS232GIGA::CheckResult()
{
    // Stored on success too, so FGigaError describes the latest call and not the latest failure.
    // For instance, P0 of 1 with P1 of 20 returns false, and GetGigaErrorName(20) then says that
    // the PTU rate has not been programmed.
    FGigaError = Frv.P1;
    return Frv.P0 == 0;
}

bool TRS232GIGA::OpenFPrn(int32_t aCom, int32_t aBaudRate)
{
    // The library takes the port as text: 3 becomes "COM3". Opening and closing answer with a
    // plain code, 0 for success, so they bypass Frv and CheckResult.
    FGigaError = F.OpenFPrn(("COM" + QByteArray::number(aCom)).constData(), aBaudRate);
    return FGigaError == 0;
}

bool TRS232GIGA::CloseFPrn()
{
    // Overwrites FGigaError, so the error of a failed command has to be read before closing.
    FGigaError = F.CloseFPrn();
    return FGigaError == 0;
}

bool TRS232GIGA::cmClerkLogon(int32_t aNumer, const QString& aHaslo)
{
    Frv = F.cmClerkLogon(aNumer, Ansi(aHaslo).constData(), rb.dane.data(), DlugoscOdpowiedzi());
    return CheckResult();
}

bool TRS232GIGA::cmSaleItem(double aIlosc, const QString& aJednostka, double aCena, char aPodatek,
                            const QString& aNazwa, bool aOpakowanieZ, double aCenaOpakowania)
{
    // Turns the tax letter into a two-digit number: 'A' gives "01", 'C' gives "03", 'I' gives
    // "09". Another character, a lowercase letter included, gives an empty text, which is still a
    // valid pointer for the library.
    const QByteArray dzial =
        aPodatek >= 'A' && aPodatek <= 'I' ? "0" + QByteArray::number(aPodatek - 'A' + 1) : QByteArray();
    // The unit loses Polish letters and capitals, while the item name keeps both; in either one,
    // punctuation becomes spaces. The flag goes over as 1 or 0.
    Frv = F.cmSaleItem(aIlosc, Ansi(NormalizeGigaText(aJednostka, true)).constData(), aCena, dzial.constData(),
                       Ansi(NormalizeGigaText(aNazwa, false)).constData(), aOpakowanieZ ? 1 : 0, aCenaOpakowania,
                       rb.dane.data(), DlugoscOdpowiedzi());
    return CheckResult();
}

bool TRS232GIGA::cmPayment(int32_t aRodzajZaplaty, const QString& aTypKarty, double aGotowka)
{
    // The card type is converted to ANSI but not normalised, so punctuation in it reaches the
    // library, unlike in the texts of cmSaleItem.
    Frv = F.cmPayment(aRodzajZaplaty, Ansi(aTypKarty).constData(), aGotowka, rb.dane.data(), DlugoscOdpowiedzi());
    return CheckResult();
}

bool TRS232GIGA::cmReceiptCancel(const QString& aWiadomosc)
{
    Frv = F.cmReceiptCancel(Ansi(aWiadomosc).constData(), rb.dane.data(), DlugoscOdpowiedzi());
    return CheckResult();
}

bool TRS232GIGA::cmXReport(bool aDrukowac)
{
    Frv = F.cmXReport(aDrukowac ? 1 : 0, rb.dane.data(), DlugoscOdpowiedzi());
    return CheckResult();
}

bool TRS232GIGA::cmZReport()
{
    Frv = F.cmZReport(rb.dane.data(), DlugoscOdpowiedzi());
    return CheckResult();
}

bool TRS232GIGA::cmMemReportByDate(int32_t aTyp, int32_t aD1, int32_t aM1, int32_t aR1, int32_t aD2, int32_t aM2,
                                   int32_t aR2)
{
    // Both dates are passed in the order received, without a check here; a wrong one shows up as a
    // false result with its code in FGigaError.
    Frv = F.cmMemReportByDate(aTyp, aD1, aM1, aR1, aD2, aM2, aR2, rb.dane.data(), DlugoscOdpowiedzi());
    return CheckResult();
}

bool TRS232GIGA::cmSetTime(int32_t aGodz, int32_t aMin, int32_t aSek)
{
    // The range is not checked here either. A refusal with code 13, for example, falls into the 12
    // to 15 row of the table, the one about setting the time.
    Frv = F.cmSetTime(aGodz, aMin, aSek, rb.dane.data(), DlugoscOdpowiedzi());
    return CheckResult();
}

bool TRS232GIGA::cmOpenDrawer()
{
    Frv = F.cmOpenDrawer(rb.dane.data(), DlugoscOdpowiedzi());
    return CheckResult();
}

bool TRS232GIGA::cmSoftwareStatus()
{
    // The result tells just whether the command succeeded; the status itself stays in rb.dane and
    // has to be read from there before another command reuses the buffer.
    Frv = F.cmSoftwareStatus(rb.dane.data(), DlugoscOdpowiedzi());
    return CheckResult();
}

bool TRS232GIGA::cmHardwareStatus(PHardwareStatus& HardRec)
{
    Frv = F.cmHardwareStatus(rb.dane.data(), DlugoscOdpowiedzi());
    // Copied out of the shared buffer so that a later command cannot change it. The copy is made
    // before the result is checked, so the record means something only when the method returns
    // true. The record must stay trivially copyable and no larger than rb.dane.
    std::memcpy(&FHardwareStatus, rb.dane.data(), sizeof FHardwareStatus);
    // The caller gets a pointer to a member, not a record of its own: it must not be freed, it
    // ends with this object, and the next cmHardwareStatus changes what it shows.
    HardRec = &FHardwareStatus;
    return CheckResult();
}

int32_t TRS232GIGA::GetReturnBufLength(uint8_t aKom)
{
    // The library expects the command as a zero-terminated text, so 30 becomes the bytes 30 and 0.
    // This call leaves Frv and FGigaError alone.
    const char komenda[2] = {static_cast<char>(aKom), '\0'};
    return F.GetReturnBufLength(komenda);
}

// Searches row by row: 14 finds the row from 12 to 15, while 11, 91 or a negative number ends in
// the general text.
QString TRS232GIGA::GetGigaErrorName(int32_t aBlad)
{
    for (const TBladGiga& blad : BledyGiga)
        if (aBlad >= blad.od && aBlad <= blad.doKodu)
            return QString::fromUtf16(blad.tekst);
    return QStringLiteral("Nieznany błąd.");
}

// Expects the answer to hold 14 digits from offset 2: day, month, four-digit year, hour, minute,
// second. "31122023235958" there reads as 31 December 2023, 23:59:58. Since rb is shared, it has
// to be called right after the command whose answer carries the date.
TDateTime TRS232GIGA::RBToDateTime() const
{
    // Reads ile characters from offset od as a decimal number. Text that is not a number, such as
    // "2a", raises EConvertError instead of passing as 0.
    const auto liczba = [this](int od, int ile) {
        bool ok = false;
        const int wartosc = QString::fromLatin1(rb.dane.data() + od, ile).toInt(&ok, 10);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value")
                                    .arg(QString::fromLatin1(rb.dane.data() + od, ile)));
        return wartosc;
    };
    TDateTime data;
    TDateTime czas;
    // The fields are taken in year, month, day order although the answer stores them reversed.
    // Numbers that parse but form no real date or time, such as month 13, raise here; the time is
    // not looked at once the date has failed.
    if (!TDateTime::TryEncodeDate(liczba(6, 4), liczba(4, 2), liczba(2, 2), data)
        || !TDateTime::TryEncodeTime(liczba(10, 2), liczba(12, 2), liczba(14, 2), 0, czas))
        throw EConvertError(QStringLiteral("Odpowiedź drukarki Giga nie zawiera poprawnej daty i czasu: \"%1\"")
                                .arg(QString::fromLatin1(rb.dane.data() + 2, 14)));
    // Date and time are encoded into two separate values, and adding them gives the one moment.
    return TDateTime(data.Value() + czas.Value());
}

// Keeps the length of the text it filters, as a character not allowed is replaced by a space and
// not removed. The name "Mleko 3,2%" becomes "Mleko 3 2 ", and the unit "Szt." becomes "szt ".
QString TRS232GIGA::NormalizeGigaText(const QString& aText, bool aJednostka)
{
    // For a unit, Polish letters are replaced and capitals lowered before the filter runs; a name
    // goes in unchanged.
    const QString tekst = aJednostka ? Global::RemovePolishLetters(aText).toLower() : aText;
    const QStringView polskie(PolskieLitery);
    QString wynik;
    wynik.reserve(tekst.size());
    for (const QChar ch : tekst) {
        const char16_t c = ch.unicode();
        // Compares explicit ASCII ranges instead of asking whether the character is a letter, so
        // foreign letters such as "é" become spaces too. Spaces fail the test as well, but are
        // replaced by themselves.
        const bool zostaje = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
                             || polskie.contains(ch);
        wynik.append(zostaje ? ch : QChar(u' '));
    }
    return wynik;
}
