// The report mail of the job runner: the exported files of a due job go to its recipients through the
// mail library or the built-in SMTP sender, as the settings choose.

#include "report-server/uExecuteRaport.h"

#include "database/vhQuery.h"
#include "foundation/mail/WyslijEmail.h"
#include "platform/data/Field.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "report-server/uOdczytajBazaSet.h"
#include "report-server/uTalvoWyslijeMail.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

const QString LibraryFileName = QStringLiteral("libvhSendEMail.so");
const QString OdNazwa = QStringLiteral("Serwer raportow");
const QString QuoteMark = QStringLiteral("\"");

using TSendEMail = const char* (*)(const char* Host, const char* Login, const char* Haslo, const char* Data,
                                   const char* OdNazwa, const char* OdAdres, const char* DoAdres, const char* ReplyTo,
                                   const char* DW, const char* UDW, const char* Temat, const char* Wiadomosc,
                                   const char* Zalacznik, int32_t AutoryzacjaWymagana, int32_t UseSLL, int32_t Port);
// The library's optional exports for the time-outs of the calls that follow and the cause of the last failure.
using TSendEMailSetTimeouts = void (*)(int32_t ConnectMs, int32_t ReadMs);
using TSendEMailTimedOut = int32_t (*)();

QByteArray Ansi(const QString& text) { return CodePage::Encode(text, CodePage::Ansi); }

} // namespace

namespace ExecuteRaport {

int32_t PortDLL(const QString& MailPort)
{
    const int32_t port = StrToIntDef(MailPort, 0);
    return port == 0 ? 25 : port;
}

bool WyslanoDLL(const QString& Wynik) { return Wynik.compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0; }

int32_t Milliseconds(int32_t Seconds) { return Seconds * 1000; }

} // namespace ExecuteRaport

TSendEMailLibrary::TSendEMailLibrary(const QString& Folder) : FLibrary(QDir(Folder).filePath(LibraryFileName))
{
    if (FLibrary.load()) {
        FSendEMail = FLibrary.resolve("SendEMail");
        FSetTimeouts = FLibrary.resolve("SendEMailSetTimeouts");
        FTimedOut = FLibrary.resolve("SendEMailTimedOut");
    }
}

bool TSendEMailLibrary::TimedOut() const { return FTimedOut && reinterpret_cast<TSendEMailTimedOut>(FTimedOut)() != 0; }

QString TSendEMailLibrary::SendEMail(TDaneSendEmailDLL& Dane, int32_t ConnectTimeoutMs, int32_t ReadTimeoutMs) const
{
    if (!FSendEMail)
        throw EInOutError(QStringLiteral("Biblioteka do wysyłania poczty %1 jest niedostępna: %2")
                              .arg(LibraryFileName, FLibrary.errorString()));
    if (FSetTimeouts)
        reinterpret_cast<TSendEMailSetTimeouts>(FSetTimeouts)(ConnectTimeoutMs, ReadTimeoutMs);
    // QByteArray's data is zero-terminated, and an empty text is passed as "", never as a null pointer.
    Dane.Output = reinterpret_cast<TSendEMail>(FSendEMail)(
        Dane.Host.constData(), Dane.Login.constData(), Dane.Haslo.constData(), Dane.Data.constData(),
        Dane.OdNazwa.constData(), Dane.OdAdres.constData(), Dane.DoAdres.constData(), Dane.ReplyTo.constData(),
        Dane.DW.constData(), Dane.UDW.constData(), Dane.Temat.constData(), Dane.Wiadomosc.constData(),
        Dane.Zalacznik.constData(), Dane.AutoryzacjaWymagana ? 1 : 0, Dane.UseSLL ? 1 : 0, Dane.Port);
    const QString wynik = Dane.Output ? CodePage::Decode(QByteArray(Dane.Output), CodePage::Ansi) : QString();
    Dane.VhSendEmailResult = ExecuteRaport::WyslanoDLL(wynik);
    return wynik;
}

std::optional<QString> TExecuteRaport::GetUzytkownicy(bool Warunek)
{
    try {
        if (!FQEmail || !FQEmail->Active())
            throw Exception(QStringLiteral("Lista odbiorców zadania nie została odczytana."));
        TvhQuery& email = *FQEmail;
        QString lista;
        for (email.First(); !email.Eof(); email.Next()) {
            const QString adres = email.FieldByName(QStringLiteral("EMAIL"))->AsString().trimmed();
            if (adres.isEmpty())
                continue;
            // A cell with a list, a name or a line break would smuggle recipients or headers in.
            if (!ExecuteRaport::JedenAdres(adres)) {
                AddLog(QStringLiteral("Odrzucony adres e-mail (to nie jest jeden adres): ") + QuoteMark + adres + QuoteMark);
                continue;
            }
            const int32_t warunkowy = email.FieldByName(QStringLiteral("WARUNKOWY"))->AsInteger();
            if (warunkowy == 0 || (warunkowy == 1 && Warunek))
                lista += adres + u',';
            else
                AddLog(QStringLiteral("Nie spełniony warunek: ") + adres);
        }
        if (lista.endsWith(u','))
            lista.chop(1);
        return lista;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("getuzytkownicy"), e);
        return std::nullopt;
    }
}

TExecuteRaport::TWysylka TExecuteRaport::WyslijRaporty()
{
    try {
        AddDebug(QStringLiteral("        Wysyłanie e-mailem") + QuoteMark + Nazwa() + QuoteMark);
        if (FSerwerPocztyNieOdpowiada) {
            AddLog(QStringLiteral("Nie wysłano zestawienia ") + QuoteMark + Nazwa() + QuoteMark + QStringLiteral(": serwer poczty ")
                   + Ustawienia().MailHost()
                   + QStringLiteral(" nie odpowiedział wcześniej w tym przebiegu; zadanie zostanie wykonane ponownie przy następnym uruchomieniu."));
            return TWysylka::Wstrzymano;
        }
        if (Ustawienia().UseDllSendEMail()) {
            AddDebug(QStringLiteral("        Wysyłanie e-mailem - biblioteka DLL"));
            return WyslijRaportyDLL();
        }
        AddDebug(QStringLiteral("        Wysyłanie e-mailem - TWyslijeMail"));
        FWyslijeMail = std::make_unique<TTalvoWyslijeMail>();
        const auto release = qScopeGuard([this] { FWyslijeMail.reset(); });
        switch (SetDaneHosta()) {
        case TDaneHosta::Gotowe: {
            QString blad;
            if (FWyslijeMail->WyslijMail(blad))
                return TWysylka::Wyslano;
            FSerwerPocztyNieOdpowiada = FWyslijeMail->PrzekroczonoCzas();
            AddLog(QStringLiteral("Błąd wysłania maila: ") + blad);
            return TWysylka::Blad;
        }
        case TDaneHosta::BrakOdbiorcow:
            // Nothing to send counts as sent.
            return TWysylka::Wyslano;
        case TDaneHosta::Blad:
            return TWysylka::Blad;
        }
    } catch (const std::exception& e) {
        LogError(QStringLiteral("wyslijraporty"), e);
    }
    return TWysylka::Blad;
}

TExecuteRaport::TDaneHosta TExecuteRaport::SetDaneHosta()
{
    try {
        const TOdczytajBazaSet& ustawienia = Ustawienia();
        TTalvoWyslijeMail& mail = *FWyslijeMail;
        mail.Zeruj();
        mail.SetHost(ustawienia.MailHost());
        mail.SetLogin(ustawienia.MailLogin());
        mail.SetHaslo(ustawienia.MailPassword());
        mail.SetPort(StrToInt(ustawienia.MailPort()));
        mail.SetOdNazwa(OdNazwa);
        mail.SetOdAdres(ustawienia.MailFromAdres());
        mail.SetData(FDateTimeStart);
        mail.SetTimeoutConnection(ExecuteRaport::Milliseconds(ustawienia.MailConnectTimeout()));
        mail.SetTimeoutRead(ExecuteRaport::Milliseconds(ustawienia.MailResponseTimeout()));
        const std::optional<QString> odbiorcy = GetUzytkownicy(SprawdzWarunekWy());
        if (!odbiorcy)
            return TDaneHosta::Blad;
        mail.SetDoAdres(*odbiorcy);
        if (odbiorcy->isEmpty())
            return TDaneHosta::BrakOdbiorcow;
        mail.SetTemat(DekodujZnakiHex(Nazwa()));
        mail.SetAutoryzacjaWymagana(ustawienia.Autoryzacja());
        mail.SetUseSSL(ustawienia.UseSSL());
        QString blad;
        if (!mail.TestujPolaczenie(blad)) {
            FSerwerPocztyNieOdpowiada = mail.PrzekroczonoCzas();
            AddLog(QStringLiteral("Brak połaczenia z hostem: ") + blad);
            return TDaneHosta::Blad;
        }
        AddWiadomosc();
        return AddZalacznik() ? TDaneHosta::Gotowe : TDaneHosta::Blad;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("setdanehosta"), e);
        return TDaneHosta::Blad;
    }
}

void TExecuteRaport::AddWiadomosc()
{
    try {
        if (FQRaportBrows->FieldByName(QStringLiteral("WYSLIJUWAGI"))->AsInteger() == 1)
            FWyslijeMail->Wiadomosc().SetText(FQRaportBrows->FieldByName(QStringLiteral("UWAGI"))->AsString());
    } catch (const std::exception& e) {
        LogError(QStringLiteral("addwiadomosc"), e);
    }
}

bool TExecuteRaport::AddZalacznik()
{
    try {
        bool found = false;
        for (const QString& file : std::as_const(FPlikiRaportu)) {
            if (!QFileInfo(file).isFile())
                continue;
            FWyslijeMail->Zalacznik().Add(file);
            found = true;
        }
        if (found)
            return true;
        AddLog(QStringLiteral("Zestawienie puste. - ") + QuoteMark + Nazwa() + QuoteMark);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("addzalacznik"), e);
    }
    return false;
}

TExecuteRaport::TWysylka TExecuteRaport::WyslijRaportyDLL()
{
    try {
        TDaneSendEmailDLL dane;
        if (!BudujWiadomoscDLL(dane))
            // Without a recipient nothing is sent and the files stay; with recipients that could not
            // be read the job must run again.
            return dane.UDW.isEmpty() && FQEmail && FQEmail->Active() ? TWysylka::NieWyslano : TWysylka::Blad;
        const TOdczytajBazaSet& ustawienia = Ustawienia();
        const QString wynik = FSendEMailLibrary->SendEMail(dane, ExecuteRaport::Milliseconds(ustawienia.MailConnectTimeout()),
                                                           ExecuteRaport::Milliseconds(ustawienia.MailResponseTimeout()));
        if (ExecuteRaport::WyslanoDLL(wynik)) {
            AddDebug(QStringLiteral("        Wysłano wiadoność"));
            return TWysylka::Wyslano;
        }
        FSerwerPocztyNieOdpowiada = FSendEMailLibrary->TimedOut();
        AddLog(QStringLiteral("Błąd wysłania maila: ") + wynik);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("wyslijraporty"), e);
    }
    return TWysylka::Blad;
}

bool TExecuteRaport::BudujWiadomoscDLL(TDaneSendEmailDLL& Dane)
{
    AddDebug(QStringLiteral("        Budowanie wiadoności dla DLL ..."));
    const TOdczytajBazaSet& ustawienia = Ustawienia();
    Dane.Host = Ansi(ustawienia.MailHost());
    Dane.Login = Ansi(ustawienia.MailLogin());
    Dane.Haslo = Ansi(ustawienia.MailPassword());
    Dane.Port = 0;
    Dane.OdNazwa = Ansi(OdNazwa);
    Dane.OdAdres = Ansi(ustawienia.MailFromAdres());
    Dane.Data = Ansi(FDateTimeStart.ToQDate().toString(QStringLiteral("yyyy-MM-dd")));
    const std::optional<QString> odbiorcy = GetUzytkownicy(SprawdzWarunekWy());
    Dane.UDW = Ansi(odbiorcy.value_or(QString()));
    AddDebug(QStringLiteral("            Wiadoności do : ") + odbiorcy.value_or(QString()));
    if (!odbiorcy || odbiorcy->isEmpty())
        return false;
    Dane.Temat = Ansi(DekodujZnakiHex(Nazwa()));
    AddDebug(QStringLiteral("            Temat ") + QuoteMark + Nazwa() + QuoteMark);
    Dane.AutoryzacjaWymagana = ustawienia.Autoryzacja();
    Dane.UseSLL = ustawienia.UseSSL();
    Dane.Port = ExecuteRaport::PortDLL(ustawienia.MailPort());
    AddWiadomoscDLL(Dane);
    return AddZalacznikDLL(Dane);
}

void TExecuteRaport::AddWiadomoscDLL(TDaneSendEmailDLL& Dane)
{
    try {
        QString wiadomosc = DekodujZnakiHex(Nazwa());
        if (FQRaportBrows->FieldByName(QStringLiteral("WYSLIJUWAGI"))->AsInteger() == 1) {
            const QString uwagi = FQRaportBrows->FieldByName(QStringLiteral("UWAGI"))->AsString();
            if (!uwagi.isEmpty())
                wiadomosc = uwagi;
        }
        Dane.Wiadomosc = Ansi(wiadomosc);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("addwiadomosc"), e);
    }
}

bool TExecuteRaport::AddZalacznikDLL(TDaneSendEmailDLL& Dane)
{
    try {
        AddDebug(QStringLiteral("            Spis załączników..."));
        QString zalacznik;
        for (const QString& file : std::as_const(FPlikiRaportu)) {
            if (!QFileInfo(file).isFile())
                continue;
            AddDebug(QStringLiteral("                ") + file);
            zalacznik += file + QStringLiteral("\r\n");
        }
        if (!zalacznik.isEmpty()) {
            Dane.Zalacznik = Ansi(zalacznik);
            return true;
        }
        AddLog(QStringLiteral("Zestawienie puste. - ") + QuoteMark + Nazwa() + QuoteMark);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("addzalacznik"), e);
    }
    return false;
}
