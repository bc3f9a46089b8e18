/*
 * Answers the print code's questions from the global Konfig, testing the pointer on each call so
 * that its absence gives a neutral answer instead of a failure.
 */
#include "print/devices/drukarz/KonfigDrukarza.h"

#include "platform/rtl/Exception.h"
#include "system/config/Konfiguracja.h"

#include <QtDebug>

std::optional<KonfigDrukarza::TFirma> KonfigDrukarza::Firma()
{
    if (!Konfig)
        return std::nullopt;
    // The structure is returned only after all three reads succeed, so a failure midway yields no
    // company data rather than half of it. Only Exception is handled here; other exception types
    // pass through to the caller.
    try {
        TFirma f;
        f.NazwaSkrocona = Konfig->NazwaSkrocona();
        f.Adres = Konfig->AdresPoczta() + QStringLiteral(", ") + Konfig->AdresUlica();
        f.DaneWlasciciela = Konfig->Druk_dane_wlasc();
        return f;
    } catch (const Exception& e) {
        // The printout goes on without the company's lines; the reason goes to the log.
        qWarning().noquote() << QStringLiteral("Nie odczytano danych firmy do wydruku: %1").arg(e.Message());
        return std::nullopt;
    }
}

QString KonfigDrukarza::Uzytkownik() { return Konfig ? Konfig->AktUserName() : QString(); }

int32_t KonfigDrukarza::StanowiskoId() { return Konfig ? Konfig->AktStanowiskoId() : 0; }

bool KonfigDrukarza::WydrukiStanowiskowe() { return Konfig && Konfig->WydrukiStanowiskowe(); }

void KonfigDrukarza::UstawWydrukiStanowiskowe()
{
    if (Konfig)
        Konfig->SetWydrukiStanowiskowe(true);
}
