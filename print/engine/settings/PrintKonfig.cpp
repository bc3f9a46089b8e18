/*
 * Moves print settings between the program's configuration and plain optional values. Reads go
 * through two templates that turn a getter's false result into an empty optional, and writes skip
 * empty optionals, so a state that is read and written back leaves absent parameters alone. Each
 * call goes through Configuration(), which throws when the program has no configuration.
 */
#include "print/engine/settings/PrintKonfig.h"

#include "platform/rtl/Exception.h"
#include "system/config/Konfiguracja.h"

namespace PrintKonfig {

namespace {

TKonfig& Configuration()
{
    if (!Konfig)
        throw Exception(QStringLiteral("Ustawienia wydruków w bazie danych wymagają konfiguracji programu"));
    return *Konfig;
}

// T is the enumeration the getter fills and has to be named by the caller, since it cannot be
// deduced from a lambda. The cast to int32_t keeps that type out of TStan.
template <class T, class Get>
std::optional<int32_t> ReadOrdinal(Get get)
{
    T value{};
    if (!get(value))
        return std::nullopt;
    return int32_t(value);
}

// Takes the getter as a member pointer, for values whose type TStan can hold directly;
// enumerations need ReadOrdinal for the conversion.
template <class T>
std::optional<T> ReadValue(bool (TKonfig::*get)(T&))
{
    T value{};
    if (!(Configuration().*get)(value))
        return std::nullopt;
    return value;
}

} // namespace

int32_t AktStanowiskoId() { return Configuration().AktStanowiskoId(); }

int32_t AktFirma() { return Configuration().AktFirma(); }

TStan ReadStan()
{
    TKonfig& konfig = Configuration();
    TStan stan;
    stan.PortToPrint = ReadValue<QString>(&TKonfig::GetPrintParam_PortToPrint);
    stan.PolishLetters = ReadOrdinal<TPolishLetters>([&](TPolishLetters& v) { return konfig.GetPrintParam_PolishLetters(v); });
    stan.TxtCodePrinter = ReadValue<int32_t>(&TKonfig::GetPrintParam_TxtCodePrinter);
    stan.JoinFontToPDF = ReadValue<bool>(&TKonfig::GetPrintParam_JoinFontToPDF);
    stan.CalcFileExtention =
        ReadOrdinal<TCalcFileExtention>([&](TCalcFileExtention& v) { return konfig.GetPrintParam_CalcFileExtention(v); });
    stan.CalcFileSeparator =
        ReadOrdinal<TCalcFileSeparator>([&](TCalcFileSeparator& v) { return konfig.GetPrintParam_CalcFileSeparator(v); });
    stan.PrintTypeToEmail =
        ReadOrdinal<TPrintType>([&](TPrintType& v) { return konfig.GetPrintParam_PrintTypeToEmail(v); });
    stan.DirectoryName = ReadValue<QString>(&TKonfig::GetPrintParam_DirectoryName);
    stan.VersionDBF = ReadOrdinal<TDBFVersion>([&](TDBFVersion& v) { return konfig.GetPrintParam_VersionDBF(v); });
    stan.GreyColor = ReadValue<int32_t>(&TKonfig::GetPrintParam_GreyColor);
    return stan;
}

// The numbers are cast back to enumerations as they stand, so the caller has to supply ordinals of
// the configuration's own types.
void WriteStan(const TStan& aStan)
{
    TKonfig& konfig = Configuration();
    // The test is for a value being there, not for its content: an empty text, 0 or false is still
    // written.
    if (aStan.PortToPrint)
        konfig.SetPrintParam_PortToPrint(*aStan.PortToPrint);
    if (aStan.PolishLetters)
        konfig.SetPrintParam_PolishLetters(TPolishLetters(*aStan.PolishLetters));
    if (aStan.TxtCodePrinter)
        konfig.SetPrintParam_TxtCodePrinter(*aStan.TxtCodePrinter);
    if (aStan.JoinFontToPDF)
        konfig.SetPrintParam_JoinFontToPDF(*aStan.JoinFontToPDF);
    if (aStan.CalcFileExtention)
        konfig.SetPrintParam_CalcFileExtention(TCalcFileExtention(*aStan.CalcFileExtention));
    if (aStan.CalcFileSeparator)
        konfig.SetPrintParam_CalcFileSeparator(TCalcFileSeparator(*aStan.CalcFileSeparator));
    if (aStan.PrintTypeToEmail)
        konfig.SetPrintParam_PrintTypeToEmail(TPrintType(*aStan.PrintTypeToEmail));
    if (aStan.DirectoryName)
        konfig.SetPrintParam_DirectoryName(*aStan.DirectoryName);
    if (aStan.VersionDBF)
        konfig.SetPrintParam_VersionDBF(TDBFVersion(*aStan.VersionDBF));
    if (aStan.GreyColor)
        konfig.SetPrintParam_GreyColor(*aStan.GreyColor);
}

std::optional<bool> ReadDoNazwyPlikDodFirma() { return ReadValue<bool>(&TKonfig::GetPrintParam_DoNazwyPlikDodFirma); }

void WriteDoNazwyPlikDodFirma(bool aValue) { Configuration().SetPrintParam_DoNazwyPlikDodFirma(aValue); }

} // namespace PrintKonfig
