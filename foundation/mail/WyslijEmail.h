#pragma once

#include "platform/mail/MimeMessage.h"
#include "platform/mail/SmtpTransport.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/StringList.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

struct TMimeEntity;

// Decodes hexadecimal escapes ("=" and two hexadecimal digits, the character of that code read as
// Latin-1); a final "=" is dropped. With BezZmian the text comes back unchanged.
QString DekodujZnakiHex(const QString& Text, bool BezZmian = false);
// The text that DekodujZnakiHex turns back into Text, unless Text ends with "=" (the decoding drops a
// final "=", so no decoded text ends with one): every "=" written as "=3D". For a text that is decoded
// already, such as a checked address, and must pass the sender's decoding unchanged.
QString KodujZnakiHex(const QString& Text);
// A header text with encoded words of an ISO character set ("=?ISO...") decoded; other texts as
// they are.
QString DekodujNaglowek(const QString& Text);
// DekodujNaglowek, then the six Polish letters whose ISO-8859-2 codes differ from Windows-1250
// (codes 161, 166, 172, 177, 182, 188) put right.
QString DekodujTekstISO(const QString& Text);

// One e-mail with text, HTML and file attachments sent over SMTP, with optional AUTH and STARTTLS.
// The body is plain or HTML text, or the raw text of a MIME message whose parts are rebuilt. Every
// sending operation builds the message from the properties first; parts added by an earlier build
// stay in the message, so one object sends one message.
class TWyslijeMail : public TObject {
public:
    TWyslijeMail();
    ~TWyslijeMail() override;

    void Init();
    void Zeruj();
    virtual void BudujWiadomosc();

    // Builds, connects (EHLO), logs in when AutoryzacjaWymagana, calls OnAfterConnectBeforeSend and
    // sends. False with aOutput = "Błąd autoryzacji." for a refused login, else the error's text.
    bool WyslijMail(QString& aOutput);
    // Builds and connects (EHLO, STARTTLS as UseSSL asks); False with blad = the error's text.
    bool TestujPolaczenie(QString& blad);
    // Whether the last WyslijMail or TestujPolaczenie failed because the server did not answer within
    // TimeoutConnection or TimeoutRead.
    bool PrzekroczonoCzas() const { return FPrzekroczonoCzas; }
    // Whether the last WyslijMail or TestujPolaczenie failed because nothing took the connection: no server
    // listens at the address and port, or the name names no computer.
    bool SerwerNieosiagalny() const { return FSerwerNieosiagalny; }
    // With PomijajOdrzuconych a recipient the server refuses is left out and the others get the
    // message; the send fails only when every one is refused. Odrzuceni: those left out by the last
    // WyslijMail.
    bool PomijajOdrzuconych() const { return FPomijajOdrzuconych; }
    void SetPomijajOdrzuconych(bool value) { FPomijajOdrzuconych = value; }
    const QList<TSmtpRefusal>& Odrzuceni() const { return FOdrzuceni; }
    // WyslijMail for interactive use: an error is shown to the user.
    void Wyslij();
    void AddTextMessage(const TStringList& AMessage);
    // Hex-decodes both lists in place and makes the plain and HTML parts from them.
    void AddMultiPartMessage(TStringList& APlainTxt, TStringList& AHtmlTxt);
    // Saves the message to a file instead of sending it and returns its text; an error is shown to
    // the user.
    QString WyslijMailDoPliku(const QString& AFileName);

    const QString& Host() const { return FHost; }
    void SetHost(const QString& value) { FHost = value; }
    const QString& Login() const { return FUserID; }
    void SetLogin(const QString& value) { FUserID = value; }
    const QString& Haslo() const { return FPassword; }
    void SetHaslo(const QString& value) { FPassword = value; }
    int32_t Port() const { return FPort; }
    void SetPort(int32_t value) { FPort = value; }
    TDateTime Data() const { return FDate; }
    void SetData(TDateTime value) { FDate = value; }
    const QString& OdNazwa() const { return FFromName; }
    void SetOdNazwa(const QString& value) { FFromName = value; }
    const QString& OdAdres() const { return FFromAddress; }
    void SetOdAdres(const QString& value) { FFromAddress = value; }
    const QString& DoAdres() const { return FRecipients; }
    void SetDoAdres(const QString& value) { FRecipients = value; }
    const QString& ReplyTo() const { return FReplyTo; }
    void SetReplyTo(const QString& value) { FReplyTo = value; }
    const QString& DW() const { return FCCList; }
    void SetDW(const QString& value) { FCCList = value; }
    const QString& UDW() const { return FBCCList; }
    void SetUDW(const QString& value) { FBCCList = value; }
    const QString& Temat() const { return FSubject; }
    void SetTemat(const QString& value) { FSubject = value; }
    TStringList& Wiadomosc() { return *FBody; }
    void SetWiadomosc(const TStringList& value) { FBody->Assign(value); }
    TStringList& Zalacznik() { return *FAttachment; }
    void SetZalacznik(const TStringList& value) { FAttachment->Assign(value); }
    bool AutoryzacjaWymagana() const { return FAutoryzacjaWymagana; }
    void SetAutoryzacjaWymagana(bool value) { FAutoryzacjaWymagana = value; }
    bool UseSSL() const { return FUseSSL; }
    void SetUseSSL(bool value) { FUseSSL = value; }
    int32_t TimeoutConnection() const { return fTimeoutConnection; }
    void SetTimeoutConnection(int32_t value) { fTimeoutConnection = value; }
    int32_t TimeoutRead() const { return fTimeoutRead; }
    void SetTimeoutRead(int32_t value) { fTimeoutRead = value; }
    // The certificates a server must be signed by when UseSSL: a PEM file or a hashed folder; empty:
    // the system's store.
    const QString& CACertificates() const { return FCACertificates; }
    void SetCACertificates(const QString& value) { FCACertificates = value; }
    // Set to true, ends a send in progress within about a second (the send then fails).
    void SetStop(std::shared_ptr<const std::atomic<bool>> value) { FStop = std::move(value); }

    std::function<void(TWyslijeMail& Sender)> OnAfterConnectBeforeSend;

protected:
    TMimeMessage& IdMessage() { return *FIdMessage; }

private:
    void BuildSender();
    void BuildBody();
    void RebuildMimeText(const QStringList& lines, const QString& marker);
    void AddEntity(const TMimeEntity& entity, int parent);
    void AddAttachments();
    TSmtpTransport Transport() const;
    void Send();
    void SaveToFile(const QString& AFileName);

    QString FHost;
    QString FUserID;
    QString FPassword;
    int32_t FPort = 0;
    TDateTime FDate;
    QString FFromName;
    QString FFromAddress;
    QString FRecipients;
    QString FReplyTo;
    QString FCCList;
    QString FBCCList;
    QString FSubject;
    std::unique_ptr<TStringList> FBody;
    std::unique_ptr<TStringList> FAttachment;
    bool FAutoryzacjaWymagana = false;
    bool FUseSSL = false;
    int32_t fTimeoutConnection = -1;
    int32_t fTimeoutRead = -1;
    QString FCACertificates;
    std::shared_ptr<const std::atomic<bool>> FStop;
    bool FPrzekroczonoCzas = false;
    bool FSerwerNieosiagalny = false;
    bool FPomijajOdrzuconych = false;
    QList<TSmtpRefusal> FOdrzuceni;

    // The SMTP client's settings as the last build left them.
    TSmtpSettings FIdSMTP;
    std::unique_ptr<TMimeMessage> FIdMessage;
    // Parts of FIdMessage made by AddMultiPartMessage (or the rebuild of a MIME text); none at start.
    TMimePart* FPlainTxtBody = nullptr;
    TMimePart* FHtmlTxtBody = nullptr;
};
