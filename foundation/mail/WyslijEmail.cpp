/*
 * Builds one e-mail from the object's properties and sends it over SMTP, tests the connection, or
 * writes the message to a file. Each of these runs BudujWiadomosc first, which copies the settings
 * to FIdSMTP and fills FIdMessage: sender and recipients, then the body, then the files. A body
 * that is raw MIME text is parsed and its parts rebuilt; another body is taken line by line.
 * FPlainTxtBody and FHtmlTxtBody point at parts held by FIdMessage, so they are reset whenever
 * those parts are removed.
 */
#include "foundation/mail/WyslijEmail.h"

#include "foundation/messages/komunikaty.h"
#include "platform/mail/MailCharset.h"
#include "platform/mail/MimeEncoding.h"
#include "platform/mail/MimeParser.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QRegularExpression>

namespace {

const QString Iso88592 = QStringLiteral("iso-8859-2");

int HexDigitValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    // No digit has this value, so DekodujZnakiHex can tell a real escape from an "=" that merely
    // stands before other text.
    return -1;
}

// The lines of the body up to (not including) the first one that begins "From - ".
QStringList BodyLines(const TStringList& body)
{
    QStringList lines;
    for (int i = 0; i < body.Count(); ++i) {
        if (body.Strings(i).startsWith(QStringLiteral("From - ")))
            break;
        lines << body.Strings(i);
    }
    return lines;
}

// The part boundary of a raw MIME text: the first non-empty line after the MIME preamble sentence, or
// the line before a text/html header; empty when the text is not a MIME text.
QString FindMarker(const QStringList& lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i] == u"This is a multi-part message in MIME format.") {
            for (qsizetype j = i + 1; j < lines.size(); ++j)
                if (!lines[j].isEmpty())
                    return lines[j];
            return QString();
        }
        // The first line has no line before it, so a header there is passed over.
        if (i > 0 && lines[i].contains(QStringLiteral("Content-Type: text/html"), Qt::CaseInsensitive))
            return lines[i - 1];
    }
    return QString();
}

// The value after "boundary=" in a header line (quoted or up to ";").
QString BoundaryValue(const QString& line)
{
    const qsizetype at = line.indexOf(QStringLiteral("boundary="), 0, Qt::CaseInsensitive);
    // Nine is the length of "boundary=". RebuildMimeText calls this only for lines that contain
    // the word, so the index is never -1 here. A quoted value may hold a semicolon: "a;b" in
    // quotes stays whole, while a bare a;b is cut to a.
    QString value = line.mid(at + 9).trimmed();
    if (value.startsWith(u'"'))
        return value.mid(1).section(u'"', 0, 0);
    return value.section(u';', 0, 0).trimmed();
}

QStringList SplitLines(QString text)
{
    // A final line break ends the last line and does not start an empty one: "a\r\nb\r\n" gives
    // the two lines a and b. The pattern tries "\r\n" first, so that pair counts as one break.
    if (text.endsWith(u'\n'))
        text.chop(text.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.isEmpty() ? QStringList() : text.split(breaks);
}

QString LinesText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + u'\n';
    return text;
}

// A text part that has a file name or is marked as an attachment counts as a file, whatever its
// type.
bool IsBodyText(const TMimeEntity& entity)
{
    const QString type = entity.ContentType.toLower();
    return (type == u"text/plain" || type == u"text/html") && entity.FileName.isEmpty() &&
           entity.ContentDisposition.compare(QStringLiteral("attachment"), Qt::CaseInsensitive) != 0;
}

} // namespace

QString DekodujZnakiHex(const QString& Text, bool BezZmian)
{
    if (BezZmian)
        return Text;
    QString result;
    result.reserve(Text.size());
    qsizetype i = 0;
    while (i < Text.size()) {
        // Both digits must lie inside the text: "a=3Db" gives "a=b", while the "=" in "a=3" or
        // "a=zz" is copied as it stands.
        if (Text[i] == u'=' && i + 2 < Text.size()) {
            const int high = HexDigitValue(Text[i + 1]);
            const int low = HexDigitValue(Text[i + 2]);
            if (high >= 0 && low >= 0) {
                result += QChar(char16_t(high * 16 + low));
                i += 3;
                continue;
            }
        }
        result += Text[i];
        ++i;
    }
    if (result.endsWith(u'='))
        result.chop(1);
    return result;
}

QString KodujZnakiHex(const QString& Text)
{
    return QString(Text).replace(u'=', QStringLiteral("=3D"));
}

QString DekodujNaglowek(const QString& Text)
{
    return Mime::HasIsoEncodedWord(Text) ? Mime::DecodeHeader(Text) : Text;
}

QString DekodujTekstISO(const QString& Text)
{
    QString result = DekodujNaglowek(Text);
    for (QChar& ch : result) {
        switch (ch.unicode()) {
        case 161: ch = QChar(u'Ą'); break;
        case 166: ch = QChar(u'Ś'); break;
        case 172: ch = QChar(u'Ź'); break;
        case 177: ch = QChar(u'ą'); break;
        case 182: ch = QChar(u'ś'); break;
        case 188: ch = QChar(u'ź'); break;
        default: break;
        }
    }
    return result;
}

TWyslijeMail::TWyslijeMail()
    : FBody(std::make_unique<TStringList>()), FAttachment(std::make_unique<TStringList>()),
      FIdMessage(std::make_unique<TMimeMessage>())
{
    // Init works through the body, attachment and message objects, so it can run only after the
    // initializers have made them.
    Init();
}

TWyslijeMail::~TWyslijeMail() = default;

void TWyslijeMail::Init()
{
    FIdSMTP.Host.clear();
    FIdSMTP.UserName.clear();
    FIdSMTP.Password.clear();
    FIdSMTP.Authenticate = false;
    FIdSMTP.ConnectTimeoutMs = -1;
    FIdSMTP.ReadTimeoutMs = -1;
    FIdSMTP.RequireTls = false;
    FIdMessage->ClearHeader();
    FIdMessage->Date = QDateTime(QDate::currentDate(), QTime(0, 0));
    FIdMessage->Body.clear();
    FAttachment->Clear();
    FBody->Clear();
    FUseSSL = false;
}

void TWyslijeMail::Zeruj()
{
    // Init also empties the body and the attachments and turns UseSSL off. The port, the date, the
    // login switch, the certificates and the stop flag keep their values.
    Init();
    FHost.clear();
    FUserID.clear();
    FPassword.clear();
    FFromName.clear();
    FFromAddress.clear();
    FReplyTo.clear();
    FRecipients.clear();
    FCCList.clear();
    FBCCList.clear();
    FSubject.clear();
    fTimeoutConnection = -1;
    fTimeoutRead = -1;
    FPomijajOdrzuconych = false;
    FBody->Clear();
    FAttachment->Clear();
}

void TWyslijeMail::BudujWiadomosc()
{
    FIdMessage->ClearHeader();
    // Checked before the settings are copied, so a port out of range leaves FIdSMTP as the last
    // build left it. Both 0 and 65535 pass.
    if (FPort < 0 || FPort > 65535)
        throw ERangeError(QStringLiteral("Port SMTP %1 jest poza zakresem 0..65535.").arg(FPort));
    FIdSMTP.Host = FHost;
    FIdSMTP.UserName = FUserID;
    FIdSMTP.Password = FPassword;
    FIdSMTP.Port = FPort;
    FIdSMTP.Authenticate = FAutoryzacjaWymagana;
    FIdSMTP.ReadTimeoutMs = fTimeoutRead;
    FIdSMTP.ConnectTimeoutMs = fTimeoutConnection;
    FIdSMTP.RequireTls = FUseSSL;
    FIdSMTP.CaCertificates = FCACertificates;
    FIdSMTP.SkipRefusedRecipients = FPomijajOdrzuconych;
    FIdSMTP.Stop = FStop;
    BuildSender();
    BuildBody();
    // Last, because it chooses the layout from the content type and the parts that BuildBody
    // leaves behind.
    AddAttachments();
}

void TWyslijeMail::BuildSender()
{
    TMimeMessage& message = *FIdMessage;
    // A date never set means the moment of sending.
    message.Date = FDate.Value() == 0.0 ? QDateTime() : FDate.ToQDateTime();
    // The address is split only when no separate name is given. "Ala <a@b>" has "<" at 4 and ">"
    // at 8, so the name is the first 4 characters and the address the 3 after the bracket. Without
    // a ">" the address runs to the end. Decoding cannot remove the "<", as it is no hexadecimal
    // digit, so its index is always found.
    if (!FFromName.isEmpty() || !FFromAddress.contains(u'<')) {
        message.From = {DekodujZnakiHex(FFromName), DekodujZnakiHex(FFromAddress)};
    } else {
        const QString decoded = DekodujZnakiHex(FFromAddress);
        const qsizetype open = decoded.indexOf(u'<');
        const qsizetype close = decoded.indexOf(u'>', open);
        message.From = {decoded.left(open), decoded.mid(open + 1, close < 0 ? -1 : close - open - 1)};
    }
    message.ReplyTo = Mime::ParseAddressList(DekodujZnakiHex(FReplyTo));
    message.Recipients = Mime::ParseAddressList(DekodujZnakiHex(FRecipients));
    message.CCList = Mime::ParseAddressList(DekodujZnakiHex(FCCList));
    message.BCCList = Mime::ParseAddressList(DekodujZnakiHex(FBCCList));
    // Encoded words are decoded first. The hexadecimal pass would spoil them: in
    // "=?ISO-8859-2?Q?=B1?=" it would replace "=B1" and drop the final "=" that closes the word.
    message.Subject = DekodujZnakiHex(DekodujNaglowek(FSubject));
}

void TWyslijeMail::BuildBody()
{
    const QStringList lines = BodyLines(*FBody);
    const QString marker = FindMarker(lines);
    // Emptied on both paths, so that a second build does not append its lines to those of the
    // first.
    FIdMessage->Body.clear();
    if (!marker.isEmpty()) {
        // The lines go on undecoded, because each part of a MIME text names its own transfer
        // encoding and is decoded by it in AddEntity.
        RebuildMimeText(lines, marker);
        return;
    }
    for (const QString& line : lines) {
        FIdMessage->Body << DekodujZnakiHex(line);
        // One line with this tag anywhere in the body is enough to make the whole message HTML.
        if (line.contains(QStringLiteral("<HTML>"), Qt::CaseInsensitive)) {
            FIdMessage->ContentType = QStringLiteral("text/html");
            FIdMessage->CharSet = Iso88592;
            FIdMessage->ContentTransferEncoding = QStringLiteral("quoted-printable");
        }
    }
}

void TWyslijeMail::RebuildMimeText(const QStringList& lines, const QString& marker)
{
    // The outermost boundary is the one whose delimiter line comes first: the marker's, or one that a
    // header inside the text declares (whose type is then known).
    QString boundary = marker.startsWith(QStringLiteral("--")) ? marker.mid(2) : marker;
    // Stays -1 when the marker matches no delimiter line; then the first declared boundary that
    // has one is taken.
    qsizetype first = lines.indexOf(QStringLiteral("--") + boundary);
    QString type;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(QStringLiteral("boundary="), Qt::CaseInsensitive))
            continue;
        const QString declared = BoundaryValue(lines[i]);
        const qsizetype at = declared.isEmpty() ? -1 : lines.indexOf(QStringLiteral("--") + declared);
        if (at < 0 || (first >= 0 && at > first) || (at == first && declared != boundary))
            continue;
        boundary = declared;
        first = at;
        type.clear();
        // A long header may be folded, with the boundary on a line below the type, so this line
        // and the two above it are searched. "Content-Type: multipart/mixed; boundary=..." yields
        // "multipart/mixed".
        for (qsizetype j = i; j >= 0 && j >= i - 2 && type.isEmpty(); --j)
            if (lines[j].contains(QStringLiteral("Content-Type:"), Qt::CaseInsensitive))
                type = lines[j].section(u':', 1).section(u';', 0, 0).trimmed();
    }
    TMimeEntity root = Mime::ParseMultipart(lines, boundary, type);
    // No header told the type, so it is judged from the direct children: if all are plain or HTML
    // text, they are taken as versions of one text; a single other child makes the message mixed.
    if (type.isEmpty()) {
        bool onlyBodies = true;
        for (const TMimeEntity& child : root.Children)
            onlyBodies = onlyBodies && IsBodyText(child);
        root.ContentType = onlyBodies ? QStringLiteral("multipart/alternative") : QStringLiteral("multipart/mixed");
    }
    FIdMessage->RemovePart(FPlainTxtBody);
    FIdMessage->RemovePart(FHtmlTxtBody);
    // AddEntity fills these pointers only while they are null, so they must be reset before the
    // new parts are added.
    FPlainTxtBody = nullptr;
    FHtmlTxtBody = nullptr;
    FIdMessage->ContentType = root.ContentType;
    FIdMessage->CharSet.clear();
    FIdMessage->ContentTransferEncoding.clear();
    // A parent of -1 puts the part directly under the message.
    for (const TMimeEntity& child : root.Children)
        AddEntity(child, -1);
}

void TWyslijeMail::AddEntity(const TMimeEntity& entity, int parent)
{
    if (entity.IsMultipart()) {
        TMimePart& part = FIdMessage->AddPart(TMimePart::TKind::Text);
        part.ContentType = entity.ContentType;
        part.ParentPart = parent;
        // The container is added and its index taken before the children, since each child stores
        // that index as its parent.
        const int index = FIdMessage->IndexOfPart(&part);
        for (const TMimeEntity& child : entity.Children)
            AddEntity(child, index);
        return;
    }
    const bool text = IsBodyText(entity);
    TMimePart& part = FIdMessage->AddPart(text ? TMimePart::TKind::Text : TMimePart::TKind::Attachment);
    part.ContentType = entity.ContentType;
    part.ContentDisposition = entity.ContentDisposition;
    part.ContentID = entity.ContentID;
    part.FileName = entity.FileName;
    part.ParentPart = parent;
    // A file keeps its decoded bytes. Only body text goes on to be converted to characters and
    // split into lines.
    if (!text) {
        part.Data = entity.DecodedData();
        return;
    }
    part.Body = SplitLines(entity.DecodedText());
    const bool html = entity.ContentType.compare(QStringLiteral("text/html"), Qt::CaseInsensitive) == 0;
    // The first part of each kind becomes the message's text that WyslijMailDoPliku returns; later
    // ones still stay in the message.
    if (html && !FHtmlTxtBody)
        FHtmlTxtBody = &part;
    else if (!html && !FPlainTxtBody)
        FPlainTxtBody = &part;
}

void TWyslijeMail::AddAttachments()
{
    QStringList paths;
    // Blank entries are skipped; the other paths are passed on as written, untrimmed.
    for (int i = 0; i < FAttachment->Count(); ++i)
        if (!FAttachment->Strings(i).trimmed().isEmpty())
            paths << FAttachment->Strings(i);
    if (paths.isEmpty())
        return;
    TMimeMessage& message = *FIdMessage;
    // Files go beside the message's text, never among its alternatives: an alternative or related
    // message moves into a part of its own under a mixed one.
    if (message.ContentType.startsWith(QStringLiteral("multipart/"), Qt::CaseInsensitive) &&
        message.ContentType.compare(QStringLiteral("multipart/mixed"), Qt::CaseInsensitive) != 0 &&
        message.PartCount() > 0) {
        // With plain text as part 0 and HTML as part 1 under an alternative message, the container
        // becomes part 2, takes over the alternative type and is made the parent of both. The
        // message itself then becomes mixed, and the files join it beside part 2.
        TMimePart& container = message.AddPart(TMimePart::TKind::Text);
        container.ContentType = message.ContentType;
        const int index = message.IndexOfPart(&container);
        // Only top-level parts move, and a parent index beyond the last part counts as top level.
        // The container is left out, or it would become its own parent.
        for (int i = 0; i < message.PartCount(); ++i)
            if (i != index && (message.Part(i).ParentPart < 0 || message.Part(i).ParentPart >= message.PartCount()))
                message.Part(i).ParentPart = index;
        message.ContentType = QStringLiteral("multipart/mixed");
    }
    for (const QString& path : paths)
        message.AddFileAttachment(path);
    if (message.ContentType.isEmpty())
        message.ContentType = QStringLiteral("multipart/mixed");
}

void TWyslijeMail::AddTextMessage(const TStringList& AMessage)
{
    FIdMessage->ContentType = QStringLiteral("text/plain");
    // The lines wait in FBody until the next build, where BuildBody may still turn the type to
    // HTML.
    FBody->Assign(AMessage);
}

void TWyslijeMail::AddMultiPartMessage(TStringList& APlainTxt, TStringList& AHtmlTxt)
{
    // The caller's lists are changed, so passing the same ones again decodes them twice: "=3D41"
    // becomes "=41" and then "A".
    for (TStringList* list : {&APlainTxt, &AHtmlTxt})
        for (int i = 0; i < list->Count(); ++i)
            list->SetStrings(i, DekodujZnakiHex(list->Strings(i)));
    TMimeMessage& message = *FIdMessage;
    message.RemovePart(FPlainTxtBody);
    message.RemovePart(FHtmlTxtBody);
    FPlainTxtBody = nullptr;
    FHtmlTxtBody = nullptr;
    int parent = -1;
    // The attachment list is read at this moment, so files meant for this layout must be listed
    // before the call. Both texts then share an alternative container under the mixed message;
    // otherwise they sit directly under the message.
    if (APlainTxt.Count() > 0 && AHtmlTxt.Count() > 0 && FAttachment->Count() > 0) {
        message.ContentType = QStringLiteral("multipart/mixed");
        TMimePart& alternative = message.AddPart(TMimePart::TKind::Text);
        alternative.ContentType = QStringLiteral("multipart/alternative");
        parent = message.IndexOfPart(&alternative);
    } else {
        message.ContentType = QStringLiteral("multipart/alternative");
    }
    const auto addText = [&](const TStringList& lines, const QString& type) {
        TMimePart& part = message.AddPart(TMimePart::TKind::Text);
        part.SetContentType(type + QStringLiteral("; charset=\"") + Iso88592 + u'"');
        for (int i = 0; i < lines.Count(); ++i)
            part.Body << lines.Strings(i);
        part.ParentPart = parent;
        return &part;
    };
    // Plain text goes before HTML because mail readers take the last alternative they can show as
    // the preferred one.
    if (APlainTxt.Count() > 0)
        FPlainTxtBody = addText(APlainTxt, QStringLiteral("text/plain"));
    if (AHtmlTxt.Count() > 0)
        FHtmlTxtBody = addText(AHtmlTxt, QStringLiteral("text/html"));
}

TSmtpTransport TWyslijeMail::Transport() const { return TSmtpTransport(FIdSMTP); }

void TWyslijeMail::Send()
{
    // The sender, the recipients and the generated message are all worked out before the transport
    // starts. Changes that OnAfterConnectBeforeSend makes to the message therefore do not reach
    // this send.
    FOdrzuceni = Transport().Send(FIdMessage->From.Address, FIdMessage->EnvelopeRecipients(), FIdMessage->Generate(), [this] {
        if (OnAfterConnectBeforeSend)
            OnAfterConnectBeforeSend(*this);
    });
}

bool TWyslijeMail::WyslijMail(QString& aOutput)
{
    // Reset first, so that the flags and the refusals describe this call alone and not an earlier
    // one.
    FPrzekroczonoCzas = false;
    FSerwerNieosiagalny = false;
    FOdrzuceni.clear();
    try {
        BudujWiadomosc();
        Send();
        return true;
    } catch (const ESmtpRecipientsRefused& e) {
        // When Send throws, its own assignment to FOdrzuceni does not happen, so the refusals are
        // taken from the exception.
        FOdrzuceni = e.Refusals();
        aOutput = e.Message();
    } catch (const ESmtpUnreachable& e) {
        FSerwerNieosiagalny = true;
        aOutput = e.Message();
    } catch (const ESmtpTimeout& e) {
        FPrzekroczonoCzas = true;
        aOutput = e.Message();
    } catch (const ESmtpAuthenticationError&) {
        aOutput = QStringLiteral("Błąd autoryzacji.");
    } catch (const Exception& e) {
        aOutput = e.Message();
    } catch (const std::exception& e) {
        aOutput = QString::fromLocal8Bit(e.what());
    }
    return false;
}

bool TWyslijeMail::TestujPolaczenie(QString& blad)
{
    FPrzekroczonoCzas = false;
    FSerwerNieosiagalny = false;
    try {
        // The build fills FIdSMTP, from which Transport is made; it also adds the listed files to
        // the message, just as a send does.
        BudujWiadomosc();
        Transport().TestConnection();
        return true;
    } catch (const ESmtpUnreachable& e) {
        FSerwerNieosiagalny = true;
        blad = e.Message();
    } catch (const ESmtpTimeout& e) {
        FPrzekroczonoCzas = true;
        blad = e.Message();
    } catch (const Exception& e) {
        blad = e.Message();
    } catch (const std::exception& e) {
        blad = QString::fromLocal8Bit(e.what());
    }
    return false;
}

void TWyslijeMail::Wyslij()
{
    // PrzekroczonoCzas and SerwerNieosiagalny are not touched here and keep what the last
    // WyslijMail or TestujPolaczenie set.
    try {
        BudujWiadomosc();
        Send();
    } catch (const ESmtpAuthenticationError&) {
        Blad(QStringLiteral("Błąd autoryzacji."));
    } catch (const Exception& e) {
        Blad(e.Message());
    }
}

void TWyslijeMail::SaveToFile(const QString& AFileName)
{
    // Body text without attachments is written as it stands under a generated header; in the other
    // cases the whole message is generated.
    const bool headersOnly = !FIdMessage->HasAttachments() && !FBody->Text().trimmed().isEmpty();
    QByteArray out;
    if (!headersOnly) {
        out = FIdMessage->Generate();
    } else {
        QString charset;
        // This call must come before the loop, because it sets the charset in which the body lines
        // are encoded.
        out = FIdMessage->GenerateHeaderForRawBody(charset) + "\r\n";
        QString boundary;
        for (const QString& line : BodyLines(*FBody)) {
            out += MailCharset::Encode(line, charset) + "\r\n";
            if (boundary.isEmpty() && line.contains(QStringLiteral("--")))
                boundary = line.mid(2);
        }
        // The saved body keeps its own part boundary: the header must name it.
        if (!boundary.isEmpty()) {
            static const QRegularExpression declared(QStringLiteral("boundary=\"[^\"\\r\\n]*\""));
            // Latin-1 turns every byte into one character and back, so body bytes in another
            // charset pass through the replacement unchanged.
            QString text = QString::fromLatin1(out);
            const QRegularExpressionMatch match = declared.match(text);
            if (match.hasMatch()) {
                text.replace(match.capturedStart(), match.capturedLength(),
                             QStringLiteral("boundary=\"") + boundary + u'"');
                out = text.toLatin1();
            }
        }
    }
    // The file is opened only when all the bytes are ready, so an error while generating them
    // leaves it untouched.
    TWholeFile file(AFileName, TWholeFile::TAccess::Usual);
    file.Write(out);
    file.Commit();
}

QString TWyslijeMail::WyslijMailDoPliku(const QString& AFileName)
{
    try {
        BudujWiadomosc();
        SaveToFile(AFileName);
        // A plain part whose lines are all empty counts as none, and the HTML part is returned in
        // its place. Without either part the text comes from FBody, unconverted.
        if (FPlainTxtBody && !FPlainTxtBody->Body.join(QString()).isEmpty())
            return DekodujTekstISO(LinesText(FPlainTxtBody->Body));
        if (FHtmlTxtBody)
            return DekodujTekstISO(LinesText(FHtmlTxtBody->Body));
        return FBody->Text();
    } catch (const Exception& e) {
        Blad(e.Message());
    }
    // Reached only after an error has been shown, so an empty result can mean a failure as well as
    // an empty message.
    return QString();
}
