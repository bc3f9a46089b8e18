/*
 * Builds the standard lines around a report: the page footer, the company header and the closing
 * note. Nothing is printed here; the methods append text and style codes to the line buffers
 * NadStr, PodStr, NagStr and StoDok2 of the printer object. Dates are taken from the clock when a
 * method is called, so they show when the lines were built.
 */
#include "foundation/mail/VersionInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/KonfigDrukarza.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/WyjsciaDrukarki.h"

using namespace KodyOpisu;

// Lays the footer out in three columns of 45, 30 and 25, together 100: program and version,
// signature, page number. Without the page number the third text is left out, while the rule still
// has all three cells.
void TDrukarz::DodajStopkeStream(bool PrintDateTime, bool zNrStrony)
{
    QString wersja = QStringLiteral("v. ") + Global::GetFileVersionInfoParam(QStringLiteral("FileVersion")) + QStringLiteral("  ");
    if (PrintDateTime) {
        const QString czas = FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), TDateTime::Now());
        // On a device with a character grid the date gets only a bracket instead of the long
        // label.
        const bool tekstowy = FUrzadzenie->Wyjscie().SiatkaZnakow();
        wersja += (tekstowy ? QStringLiteral("(") : QStringLiteral("(Data i czas wydruku: ")) + czas + QStringLiteral(")  ");
    }
    const QString tekst = QStringLiteral("Druk ") + NazwaProducenta() + u' ' + wersja;
    auto napisy = [&](TopisDruk& l) {
        l.AddProc(tekst, 45, QString());
        l.AddProc(FSygnatura, 30, Kod(DoSrodka));
        if (zNrStrony)
            l.AddProc(Kod(KodyOpisu::EtykietaStrony), 25, Kod(DoPrawej));
    };
    auto kreska = [](TopisDruk& l) {
        l.AddProcTab(45, QString(), QString());
        l.AddProcTab(30, QString(), QString());
        l.AddProcTab(25, QString(), QString());
    };
    // At the top of the page the texts come first and the rule below them; at the bottom the order
    // is reversed, so the rule lies between the footer and the page body in both cases.
    if (Ustaw.StoStr == 1) {
        NadStr.Zag5();
        NadStr.PochylOn();
        napisy(NadStr);
        NadStr.NastepnaLinia();
        NadStr.PochylOff();
        NadStr.Zag5();
        kreska(NadStr);
        NadStr.NastepnaLinia();
        return;
    }
    PodStr.Zag5();
    kreska(PodStr);
    PodStr.NastepnaLinia();
    PodStr.Zag5();
    PodStr.PochylOn();
    napisy(PodStr);
    PodStr.PochylOff();
    PodStr.NastepnaLinia();
}

void TDrukarz::NaglowekWydrukuKH()
{
    // Without a configuration (the report server), or when the company cannot be read: no header.
    const std::optional<KonfigDrukarza::TFirma> firma = KonfigDrukarza::Firma();
    if (!firma)
        return;
    QString nazwa = firma->NazwaSkrocona;
    const QString adres = firma->Adres;
    const bool daneWlasciciela = firma->DaneWlasciciela;
    // Carriage returns in the stored name become spaces, since the name is added as a single text.
    nazwa.replace(u'\r', u' ');
    const QString data = QStringLiteral("Data: ") + DateToStr(TDateTime::Now());
    NagStr.Zag3();
    // With daneWlasciciela the date takes a line of its own and the labelled name follows;
    // otherwise both share one line, the name first.
    if (daneWlasciciela) {
        NagStr.AddTekst(data, Kod(CzescPrawa));
        NagStr.NastepnaLinia();
        NagStr.AddTekst(QStringLiteral("Wydruk dla: ") + nazwa, QString());
        NagStr.NastepnaLinia();
    } else {
        NagStr.AddTekst(nazwa, QString());
        NagStr.AddTekst(data, Kod(CzescPrawa));
        NagStr.NastepnaLinia();
    }
    NagStr.AddLinia(adres, QString());
    NagStr.AddProc(QStringLiteral("_"), 100, Kod(CzescSrodek) + Kod(Powtarzaj));
    NagStr.NastepnaLinia();
    // The header was set in density 3; this puts density 1 in force for whatever is added to
    // NagStr next.
    NagStr.Zag1();
}

// Leaves the line open, whereas the overload with parameters moves to a new line both before and
// after its text.
void TDrukarz::KoniecWydruku()
{
    StoDok2.Zag3();
    StoDok2.AddTekst(QStringLiteral("Koniec wydruku"), Kod(CzescSrodek));
}

void TDrukarz::KoniecWydruku(bool Gwiazdki, bool Wykonawca)
{
    StoDok2.Zag3();
    StoDok2.NastepnaLinia();
    QString tekst = Gwiazdki ? QStringLiteral("* * * * *  Koniec wydruku * * * * * ") : QStringLiteral("Koniec wydruku");
    // The date and the user name go behind the closing words, so they follow the stars when both
    // options are on.
    if (Wykonawca)
        tekst += QStringLiteral(" wykonano ") + DateToStr(TDateTime::Now()) + QStringLiteral(" przez ")
                 + KonfigDrukarza::Uzytkownik() + QStringLiteral(" * * * * *");
    StoDok2.AddTekst(tekst, Kod(CzescSrodek));
    StoDok2.NastepnaLinia();
}
