// The report mail of the job runner: the exported files of a due job go to its recipients through the
// mail library or the built-in SMTP sender, as the settings choose.

#include "report-server/uExecuteRaport.h"

#include "foundation/mail/WyslijEmail.h"
#include "platform/rtl/Exception.h"
#include "report-server/uOdczytajBazaSet.h"

namespace {

const QString QuoteMark = QStringLiteral("\"");

} // namespace

// An empty list and no value mean different things to the caller: the first says nobody qualifies,
// the second that the reading failed. A refused address never ends the loop, so the recipients
// after it are still considered.
std::optional<TAdresaciRB> TExecuteRaport::GetUzytkownicy(const TOdbiorcyRB& Odbiorcy, bool Warunek, const TZasadyPoczty& Zasady)
{
    try {
        // Raised inside the try so that an unread list takes the same way out as any other failure
        // here: logged, then no value.
        if (!Odbiorcy)
            throw Exception(QStringLiteral("Lista odbiorców zadania nie została odczytana."));
        TAdresaciRB adresaci;
        for (const TOdbiorcaRB& odbiorca : *Odbiorcy) {
            const QString komorka = odbiorca.Email.trimmed();
            // A blank cell is neither logged nor counted as refused, so a job with blank cells
            // only ends as one without recipients, not as a failed one.
            if (komorka.isEmpty())
                continue;
            // 0 qualifies whatever the condition says, 1 only while it holds; any other value
            // never qualifies.
            const bool spelniony = odbiorca.Warunkowy == 0 || (odbiorca.Warunkowy == 1 && Warunek);
            // A list, a name or a line break would smuggle recipients, commands or headers in, also when
            // written as escapes that only the sender decodes: the address is checked as it will be sent.
            const QString adres = Zasady.Adres(komorka);
            if (!ExecuteRaport::JedenAdres(adres)) {
                AddLog(QStringLiteral("Odrzucony adres e-mail (to nie jest jeden adres): ") + QuoteMark + komorka + QuoteMark);
                // Only a recipient who was due the mail counts. With the condition false, a bad
                // address under Warunkowy 1 is logged but leaves Odrzuceni at 0, so it cannot fail
                // the job.
                if (spelniony)
                    ++adresaci.Odrzuceni;
                continue;
            }
            if (spelniony)
                adresaci.Adresy << adres;
            else
                AddLog(QStringLiteral("Nie spełniony warunek: ") + komorka);
        }
        return adresaci;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("getuzytkownicy"), e);
        return std::nullopt;
    }
}

TExecuteRaport::TWysylka TExecuteRaport::WyslijRaporty(const TZadanieRB& Zadanie, const TOdbiorcyRB& Odbiorcy,
                                                       const QStringList& Pliki)
{
    try {
        AddDebug(QStringLiteral("        Wysyłanie e-mailem") + QuoteMark + Zadanie.Nazwa + QuoteMark);
        const TOdczytajBazaSet& ustawienia = Ustawienia();
        // Tested before anything is built or any recipient is read, so a held-back job costs one
        // log entry and no wait.
        if (FSerwerPocztyNieOdpowiada) {
            AddLog(QStringLiteral("Nie wysłano zestawienia ") + QuoteMark + Zadanie.Nazwa + QuoteMark
                   + QStringLiteral(": serwer poczty ") + ustawienia.MailHost()
                   + QStringLiteral(" nie odpowiedział wcześniej w tym przebiegu; zadanie zostanie wykonane ponownie przy następnym uruchomieniu."));
            return TWysylka::Wstrzymano;
        }
        const TZasadyPoczty zasady = TZasadyPoczty::Z(ustawienia);
        const bool biblioteka = zasady.Droga() == TDrogaPoczty::Biblioteka;
        // The message's own debug lines belong to the library's way only.
        const auto debugBiblioteki = [&](const QString& tekst) {
            if (biblioteka)
                AddDebug(tekst);
        };
        if (biblioteka) {
            AddDebug(QStringLiteral("        Wysyłanie e-mailem - biblioteka DLL"));
            AddDebug(QStringLiteral("        Budowanie wiadoności dla DLL ..."));
        } else {
            AddDebug(QStringLiteral("        Wysyłanie e-mailem - TWyslijeMail"));
        }
        TWiadomoscRB wiadomosc;
        // A try of its own, so that a failure in the settings is logged as this step and not under
        // the name of the whole method.
        try {
            wiadomosc = zasady.Wiadomosc(ustawienia, FDateTimeStart);
        } catch (const std::exception& e) {
            LogError(QStringLiteral("setdanehosta"), e);
            return TWysylka::Blad;
        }
        // The send condition is asked once per job, before the recipients are gone through, so all
        // of them are judged by the same answer.
        const std::optional<TAdresaciRB> adresaci = GetUzytkownicy(Odbiorcy, SprawdzWarunekWy(), zasady);
        debugBiblioteki(QStringLiteral("            Wiadoności do : ") + (adresaci ? adresaci->Adresy.join(u',') : QString()));
        if (!adresaci)
            return TWysylka::Blad;
        // One accepted address is enough to go on: with one accepted and two refused, the mail
        // goes to the one and the refusals stay in the log.
        if (adresaci->Adresy.isEmpty()) {
            // Recipients whose every cell was refused are not "no recipients": the report reached nobody it was for.
            if (adresaci->Odrzuceni > 0) {
                AddLog(QStringLiteral("Nie wysłano zestawienia ") + QuoteMark + Zadanie.Nazwa + QuoteMark
                       + QStringLiteral(": żaden adres e-mail jego odbiorców nie został przyjęty."));
                return TWysylka::Blad;
            }
            // The way of sending decides this outcome, and with it whether the exported files are
            // deleted or kept.
            return zasady.BezOdbiorcowWyslano() ? TWysylka::Wyslano : TWysylka::NieWyslano;
        }
        zasady.Adresuj(wiadomosc, adresaci->Adresy);
        // Must come before the body is made, which takes the decoded subject; the debug line shows
        // the name still undecoded.
        wiadomosc.Temat = DekodujZnakiHex(Zadanie.Nazwa);
        debugBiblioteki(QStringLiteral("            Temat ") + QuoteMark + Zadanie.Nazwa + QuoteMark);
        wiadomosc.Tresc = zasady.Tresc(Zadanie.Uwagi, wiadomosc.Temat);
        debugBiblioteki(QStringLiteral("            Spis załączników..."));
        for (const QString& plik : Pliki)
            debugBiblioteki(QStringLiteral("                ") + plik);
        wiadomosc.Zalaczniki = Pliki;

        // FSendEMailLibrary is dereferenced whichever way is chosen, so it must exist for the
        // built-in sender too.
        const TWynikPoczty wynik = TTransportPoczty::Utworz(zasady.Droga(), *FSendEMailLibrary)->Wyslij(wiadomosc);
        // Logged before the outcome is looked at, so single refusals show up even when the mail
        // counts as sent.
        for (const TSmtpRefusal& odrzucony : wynik.Odrzuceni)
            AddLog(QStringLiteral("Odbiorca odrzucony przez serwer poczty: ") + odrzucony.Recipient + QStringLiteral(" (")
                   + odrzucony.Reply + u')');
        if (wynik.Wyslano) {
            debugBiblioteki(QStringLiteral("        Wysłano wiadoność"));
            return TWysylka::Wyslano;
        }
        // This cannot clear a flag set by an earlier job, because with the flag set the method has
        // already returned above.
        FSerwerPocztyNieOdpowiada = wynik.PrzekroczonoCzas;
        AddLog(wynik.Blad);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("wyslijraporty"), e);
    }
    // Reached both after a reported failure and after a caught exception; either way the job stays
    // due.
    return TWysylka::Blad;
}
