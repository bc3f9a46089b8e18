/*
 * Signs a PDF by appending an incremental update to an untouched copy of the input, and reads such
 * a signature back. The input is parsed with qpdf only to look objects up and reserve numbers; the
 * new objects are written as text at recorded offsets, followed by a cross-reference table and
 * trailer that link to the previous ones. The signature is made last: the byte range is filled in
 * over a placeholder of equal length, everything outside the /Contents string is signed, and the
 * hex of the result overwrites the zeros reserved there. After the offsets are taken, bytes may
 * only be replaced one for one.
 */
#include "platform/crypto/PdfSignature.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// Room for the DER signature: certificate chains of several certificates fit.
constexpr int SignatureRoom = 16384;
// Three fields of ten characters, the same width the final range is printed with, so that
// overwriting this text moves no byte behind it.
const QByteArray ByteRangePlaceholder = "/ByteRange [0 0000000000 0000000000 0000000000]";

// An indirect reference, for example "12 0 R" for object 12 of generation 0.
QByteArray Ref(const QPDFObjGen& gen)
{
    return QByteArray::number(gen.getObj()) + ' ' + QByteArray::number(gen.getGen()) + " R";
}

// An indirect object comes out as its reference only, a direct one with its whole content. Sign
// relies on this: its shallow copies are direct and are written in full, while the objects they
// point to stay references.
QByteArray Unparsed(QPDFObjectHandle object)
{
    return QByteArray::fromStdString(object.unparse());
}

// A text string: UTF-16BE with its byte order mark, in hexadecimal.
QByteArray TextString(const QString& text)
{
    // The explicit length takes exactly the two bytes of the mark. "A" ends up as <FEFF0041>.
    QByteArray bytes("\xFE\xFF", 2);
    // The loop goes over UTF-16 units, so a character outside the basic plane is written as its
    // two surrogates, as UTF-16 requires.
    for (const QChar ch : text) {
        bytes.append(char(ch.unicode() >> 8));
        bytes.append(char(ch.unicode() & 0xFF));
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

// Text for the box's WinAnsi Helvetica: letters without their marks, the rest escaped.
QByteArray BoxText(const QString& text)
{
    // Decomposition splits a letter such as "ó" into "o" and a combining accent, which the loop
    // then drops.
    QString plain = text.normalized(QString::NormalizationForm_D);
    // The Polish l with stroke has no decomposition, so both cases are replaced by hand; otherwise
    // they would become question marks.
    plain.replace(QChar(0x0142), QLatin1Char('l')).replace(QChar(0x0141), QLatin1Char('L'));
    QByteArray result;
    for (const QChar ch : plain) {
        if (ch.category() == QChar::Mark_NonSpacing)
            continue;
        const char c = ch.unicode() < 0x80 ? char(ch.unicode()) : '?';
        // Backslash and parentheses delimit or escape inside a PDF literal string, so each gets a
        // backslash. "Żółć (a)" becomes "Zolc \(a\)".
        if (c == '\\' || c == '(' || c == ')')
            result.append('\\');
        result.append(c);
    }
    return result;
}

// Gives UTC with its Z suffix, for example D:20240305140709Z, whatever time zone the argument
// carries.
QByteArray PdfDate(const QDateTime& utc)
{
    return "D:" + utc.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + 'Z';
}

// Two decimals with a point in every locale and never an exponent, which PDF number syntax does
// not accept.
QByteArray Fixed(double value)
{
    return QByteArray::number(value, 'f', 2);
}

// The visible box: a frame, a title and the signer, the time and the reason.
QByteArray BoxContent(const TX509Certificate& certificate, const TPdfSignatureRequest& request)
{
    const double w = request.Width;
    const double h = request.Height;
    const QList<QByteArray> lines{
        BoxText(QStringLiteral("Podpisał: ") + certificate.SubjectCommonName()),
        BoxText(QStringLiteral("Data: ")
                + request.SigningTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
        BoxText(QStringLiteral("Powód: ") + request.Reason),
    };
    // Without requested sizes both follow the height: a box 55 points high gets a title of 10 and
    // texts of about 8.46.
    double title = request.TitleFontSize > 0 ? request.TitleFontSize : std::max(1.0, h / 5.5);
    double text = request.TextFontSize > 0 ? request.TextFontSize : std::max(1.0, h / 6.5);
    // Sizes too big for the box shrink together, so that every line stays inside it.
    const double needed = title * 1.1 + lines.size() * text * 1.25 + 2;
    // With a height of 55, a title of 20 and texts of 10, the need is 22 + 37.5 + 2 = 61.5, so
    // both are scaled by 55 / 61.5 to about 17.89 and 8.94. The last baseline then lies about 1.8
    // points above the bottom edge.
    if (needed > h && h > 0) {
        title *= h / needed;
        text *= h / needed;
    }
    // The line is 0.5 wide and centred on its path, so the inset of 0.25 keeps its outer half
    // inside the box instead of being clipped.
    QByteArray content = "q 0 0 0 RG 0.5 w 0.25 0.25 " + Fixed(w - 0.5) + ' ' + Fixed(h - 0.5) + " re S Q\n";
    double y = h - title * 1.1;
    content += "BT /F1 " + Fixed(title) + " Tf 2 " + Fixed(y) + " Td ("
               + BoxText(QStringLiteral("Podpis elektroniczny")) + ") Tj ET\n";
    // Each line is a text object of its own, so its Td counts from the corner of the box and y is
    // an absolute height, not a step from the line before.
    for (const QByteArray& line : lines) {
        y -= text * 1.25;
        content += "BT /F1 " + Fixed(text) + " Tf 2 " + Fixed(y) + " Td (" + line + ") Tj ET\n";
    }
    return content;
}

// Builds the detached signature in three steps, because CMS_sign itself takes no digest: a partial
// structure with the chain's certificates, then a SHA-256 signer, then the digest over the data.
// CMS_BINARY keeps line ends as they are; translating them would make the digest differ from the
// bytes in the file.
QByteArray CmsSignature(const QByteArray& data, const TX509Certificate& certificate)
{
    BIO* input = BIO_new_mem_buf(data.constData(), int(data.size()));
    const unsigned flags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL | CMS_NOSMIMECAP;
    CMS_ContentInfo* cms = CMS_sign(nullptr, nullptr, certificate.Chain(), nullptr, flags);
    QByteArray der;
    // A failure in any step leaves der empty, so the structures below are freed before the
    // exception is thrown.
    if (cms && CMS_add1_signer(cms, certificate.Certificate(), certificate.PrivateKey(), EVP_sha256(), flags)
        && CMS_final(cms, input, nullptr, CMS_DETACHED | CMS_BINARY) == 1) {
        // The first call only measures, the second writes. It moves the pointer it is given, hence
        // the separate variable.
        const int length = i2d_CMS_ContentInfo(cms, nullptr);
        der.resize(std::max(0, length));
        auto* out = reinterpret_cast<unsigned char*>(der.data());
        i2d_CMS_ContentInfo(cms, &out);
    }
    CMS_ContentInfo_free(cms);
    BIO_free(input);
    if (der.isEmpty())
        throw Exception(QStringLiteral("Nie można utworzyć podpisu CMS: %1").arg(OpenSslError()));
    return der;
}

// Finds the offset of the newest cross-reference section. A file that was updated before has
// several startxref keywords, and the last one counts. From "startxref", a line end and "1234" it
// returns 1234, which the update stores as /Prev.
int64_t LastStartXref(const QByteArray& pdf)
{
    const int at = int(pdf.lastIndexOf("startxref"));
    if (at < 0)
        throw Exception(QStringLiteral("Plik PDF nie ma tablicy odsyłaczy"));
    const QByteArray tail = pdf.mid(at + 9, 32).trimmed();
    int end = 0;
    while (end < tail.size() && std::isdigit(static_cast<unsigned char>(tail[end])))
        ++end;
    return tail.left(end).toLongLong();
}

// The update's cross-reference table: contiguous subsections of 20-byte entries.
QByteArray XrefTable(const std::map<int, std::pair<int64_t, int>>& objects)
{
    QByteArray table = "xref\n";
    for (auto it = objects.cbegin(); it != objects.cend();) {
        // Finds the end of a run of consecutive numbers before writing its header. Objects 3, 4
        // and 9 give the subsections "3 2" and "9 1"; the map keeps them in ascending order.
        auto end = it;
        int count = 0;
        while (end != objects.cend() && end->first == it->first + count) {
            ++end;
            ++count;
        }
        table += QByteArray::number(it->first) + ' ' + QByteArray::number(count) + '\n';
        for (; it != end; ++it) {
            char entry[32];
            // Ten digits, a space, five digits, a space, the letter and two line-end characters
            // make exactly 20 bytes. Readers find entries by multiplying, so this length must not
            // change.
            std::snprintf(entry, sizeof entry, "%010lld %05d n\r\n", static_cast<long long>(it->second.first),
                          it->second.second);
            table += entry;
        }
    }
    return table;
}

// Appends objects to the output and remembers where each one starts, for the cross-reference
// table. It holds only a reference to the buffer, which must outlive it and must already contain
// the original file, since the offsets count from the start of the whole file.
class TUpdateWriter {
public:
    explicit TUpdateWriter(QByteArray& out) : FOut(out) {}

    void Object(const QPDFObjGen& gen, const QByteArray& body)
    {
        // The offset is the size before appending, so it has to be recorded first. Writing the
        // same number again would replace the earlier offset.
        FObjects[gen.getObj()] = {FOut.size(), gen.getGen()};
        FOut +=
            QByteArray::number(gen.getObj()) + ' ' + QByteArray::number(gen.getGen()) + " obj\n" + body + "\nendobj\n";
    }
    const std::map<int, std::pair<int64_t, int>>& Objects() const { return FObjects; }

private:
    QByteArray& FOut;
    std::map<int, std::pair<int64_t, int>> FObjects;
};

// qpdf reads the memory in place, so the bytes must stay alive and unchanged as long as the QPDF
// object. Sign therefore opens its input and lets only the separate output grow.
void Open(QPDF& pdf, const QByteArray& bytes)
{
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("document.pdf", bytes.constData(), size_t(bytes.size()));
}

} // namespace

namespace PdfSignature {

bool IsEncrypted(const QByteArray& bytes)
{
    try {
        QPDF pdf;
        Open(pdf, bytes);
        // A file that is encrypted but opens with the empty user password reaches this line; one
        // that needs a password ends in the handler below.
        return pdf.isEncrypted();
    } catch (const QPDFExc& e) {
        // A file that asks for a user password is encrypted before anything else.
        if (e.getErrorCode() == qpdf_e_password)
            return true;
        throw Exception(QStringLiteral("Nie można odczytać pliku PDF: %1").arg(QString::fromStdString(e.what())));
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Nie można odczytać pliku PDF: %1").arg(QString::fromStdString(e.what())));
    }
}

QByteArray Sign(const QByteArray& bytes, const TX509Certificate& certificate, const TPdfSignatureRequest& request)
{
    if (!certificate.PrivateKey())
        throw Exception(QStringLiteral("Certyfikat nie ma klucza prywatnego"));
    // The original bytes stay an unchanged prefix, so the ranges of signatures already in the file
    // still cover the same content.
    QByteArray out = bytes;
    try {
        QPDF pdf;
        Open(pdf, bytes);
        if (pdf.isEncrypted())
            throw EPdfEncrypted(QStringLiteral("Plik PDF jest zaszyfrowany"));
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle root = pdf.getRoot();
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        if (pages.empty())
            throw Exception(QStringLiteral("Plik PDF nie ma stron"));
        QPDFObjectHandle page = pages.front().getObjectHandle();
        const bool visible =
            request.Kind == TPdfSignatureRequest::Visible || request.Kind == TPdfSignatureRequest::Certification;
        const bool certification = request.Kind == TPdfSignatureRequest::Certification;

        // Reserving gives each new object its number before any body exists, because the page, the
        // form, the widget and the signature refer to one another. The bodies are written as text
        // later; for an invisible signature the appearance and the font are never written.
        QPDFObjectHandle widget = QPDFObjectHandle::newReserved(&pdf);
        QPDFObjectHandle value = QPDFObjectHandle::newReserved(&pdf);
        QPDFObjectHandle appearance = QPDFObjectHandle::newReserved(&pdf);
        QPDFObjectHandle font = QPDFObjectHandle::newReserved(&pdf);

        QPDFObjectHandle pageCopy = page.shallowCopy();
        // The annotations are gathered into a new direct array, because the old one may be a
        // separate object, which would otherwise need rewriting too. The items themselves stay
        // references where they were.
        QPDFObjectHandle annots = QPDFObjectHandle::newArray();
        if (page.getKey("/Annots").isArray())
            for (QPDFObjectHandle item : page.getKey("/Annots").aitems())
                annots.appendItem(item);
        annots.appendItem(widget);
        pageCopy.replaceKey("/Annots", annots);

        QPDFObjectHandle rootCopy = root.shallowCopy();
        QPDFObjectHandle form = root.getKey("/AcroForm").isDictionary() ? root.getKey("/AcroForm").shallowCopy()
                                                                        : QPDFObjectHandle::newDictionary();
        QPDFObjectHandle fields = QPDFObjectHandle::newArray();
        if (form.getKey("/Fields").isArray())
            for (QPDFObjectHandle item : form.getKey("/Fields").aitems())
                fields.appendItem(item);
        // Taken before the widget is added: a form without fields gives the name Podpis1, one with
        // two fields gives Podpis3.
        const int fieldNumber = fields.getArrayNItems() + 1;
        fields.appendItem(widget);
        form.replaceKey("/Fields", fields);
        // The bits 1 and 2 together: signatures exist, and the file may only be changed by
        // appending.
        form.replaceKey("/SigFlags", QPDFObjectHandle::newInteger(3));
        rootCopy.replaceKey("/AcroForm", form);
        if (certification) {
            QPDFObjectHandle perms = root.getKey("/Perms").isDictionary() ? root.getKey("/Perms").shallowCopy()
                                                                          : QPDFObjectHandle::newDictionary();
            // The catalogue points to the signature value itself, which is what makes it a
            // certification and not an ordinary signature.
            perms.replaceKey("/DocMDP", value);
            rootCopy.replaceKey("/Perms", perms);
        }

        // Without a line end the first new object would start on the same line as the closing
        // %%EOF.
        if (!out.endsWith('\n') && !out.endsWith('\r'))
            out += "\r\n";
        TUpdateWriter writer(out);
        // The page and the catalogue keep their numbers, so the new cross-reference entries
        // replace the old versions, which stay in the file unread.
        writer.Object(page.getObjGen(), Unparsed(pageCopy));
        writer.Object(root.getObjGen(), Unparsed(rootCopy));
        // A rectangle takes two corners, not a size: X 10, Y 20, width 200 and height 50 give [10
        // 20 210 70]. The empty rectangle makes the widget invisible.
        const QByteArray rect = visible ? "[" + QByteArray::number(request.X) + ' ' + QByteArray::number(request.Y)
                                              + ' ' + QByteArray::number(request.X + request.Width) + ' '
                                              + QByteArray::number(request.Y + request.Height) + "]"
                                        : QByteArray("[0 0 0 0]");
        // Field and annotation share one dictionary. Flags 132 are 4 + 128, printed and locked.
        QByteArray widgetBody = "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Podpis" + QByteArray::number(fieldNumber)
                                + ") /V " + Ref(value.getObjGen()) + " /F 132 /P " + Ref(page.getObjGen()) + " /Rect "
                                + rect;
        if (visible)
            widgetBody += " /AP << /N " + Ref(appearance.getObjGen()) + " >>";
        writer.Object(widget.getObjGen(), widgetBody + " >>");

        QByteArray valueBody = "<< /Type /Sig /Filter /" + request.FilterName.toLatin1()
                               + " /SubFilter /adbe.pkcs7.detached /Name " + TextString(request.Author) + " /Reason "
                               + TextString(request.Reason) + " /M (" + PdfDate(request.SigningTime) + ")";
        // Permission level 2 lets later changes fill in forms and sign, nothing more.
        if (certification)
            valueBody += " /Reference [<< /Type /SigRef /TransformMethod /DocMDP /TransformParams << /Type "
                         "/TransformParams /P 2 /V /1.2 >> >>]";
        valueBody += ' ' + ByteRangePlaceholder + " /Contents <";
        // Searches for the placeholder and /Contents start here, so they cannot hit an older
        // signature in the original part.
        const int64_t valueStart = out.size();
        writer.Object(value.getObjGen(), valueBody + QByteArray(SignatureRoom * 2, '0') + "> >>");
        // Adding 10 lands on the opening bracket itself, and the end lies just behind the closing
        // one. A start of 5000 gives an end of 5000 + 32768 + 2 = 37770; the signed range leaves
        // out the brackets along with the digits.
        const int64_t contentsStart = out.indexOf("/Contents <", valueStart) + 10;
        const int64_t contentsEnd = contentsStart + SignatureRoom * 2 + 2;

        if (visible) {
            const QByteArray content = BoxContent(certificate, request);
            writer.Object(appearance.getObjGen(),
                          "<< /Type /XObject /Subtype /Form /BBox [0 0 " + QByteArray::number(request.Width) + ' '
                              + QByteArray::number(request.Height) + "] /Resources << /Font << /F1 "
                              + Ref(font.getObjGen()) + " >> >> /Length " + QByteArray::number(content.size())
                              + " >>\nstream\n" + content + "\nendstream");
            writer.Object(font.getObjGen(),
                          "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
        }

        const int64_t xref = out.size();
        int size = trailer.getKey("/Size").isInteger() ? trailer.getKey("/Size").getIntValueAsInt() : 0;
        // /Size must exceed the highest object number in use. The map is never empty here, since
        // the page and the catalogue have been written.
        size = std::max(size, writer.Objects().rbegin()->first + 1);
        QByteArray trailerBody = "<< /Size " + QByteArray::number(size) + " /Root " + Ref(root.getObjGen());
        if (trailer.hasKey("/Info") && trailer.getKey("/Info").isIndirect())
            trailerBody += " /Info " + Ref(trailer.getKey("/Info").getObjGen());
        if (trailer.hasKey("/ID"))
            trailerBody += " /ID " + Unparsed(trailer.getKey("/ID"));
        // Read from the input and not from the output, because it must name the section in force
        // before this update.
        trailerBody += " /Prev " + QByteArray::number(LastStartXref(bytes)) + " >>";
        out += XrefTable(writer.Objects()) + "trailer\n" + trailerBody + "\nstartxref\n" + QByteArray::number(xref)
               + "\n%%EOF\n";

        // Possible only now that the output has its final length. With the bounds 5000 and 37770
        // in a file of 40000 bytes the range is 0, 5000, 37770, 2230, each padded with spaces to
        // ten characters.
        char range[64];
        const int rangeLength = std::snprintf(
            range, sizeof range, "/ByteRange [0 %10lld %10lld %10lld]", static_cast<long long>(contentsStart),
            static_cast<long long>(contentsEnd), static_cast<long long>(out.size() - contentsEnd));
        // An offset of more than ten digits would lengthen the text and shift everything after it,
        // so the file is refused.
        if (rangeLength != ByteRangePlaceholder.size())
            throw Exception(QStringLiteral("Plik PDF jest za duży do podpisu"));
        // The range lies within the signed bytes, so it has to be in place before they are
        // collected.
        out.replace(int(out.indexOf(ByteRangePlaceholder, valueStart)), rangeLength, QByteArray(range, rangeLength));

        const QByteArray signedBytes = out.left(int(contentsStart)) + out.mid(int(contentsEnd));
        const QByteArray der = CmsSignature(signedBytes, certificate);
        if (der.size() > SignatureRoom)
            throw Exception(QStringLiteral("Podpis nie mieści się w pliku PDF (%1 bajtów)").arg(der.size()));
        // The unused room is filled with zeros up to the full 32768 digits, which keeps the length
        // and so every offset. SignatureOf cuts them off again.
        const QByteArray hex = der.toHex().toUpper().leftJustified(SignatureRoom * 2, '0');
        out.replace(int(contentsStart) + 1, hex.size(), hex);
    } catch (const Exception&) {
        // Rethrown as it is, so that callers still see EPdfEncrypted and the messages raised
        // above.
        throw;
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password)
            throw EPdfEncrypted(QStringLiteral("Plik PDF jest zaszyfrowany"));
        throw Exception(QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        throw Exception(QString::fromStdString(e.what()));
    }
    return out;
}

// Takes the last /ByteRange in the file, which belongs to the newest update, and returns the bytes
// it covers through the second argument. The pattern accepts any run of white space, so the padded
// numbers Sign writes match too.
QByteArray SignatureOf(const QByteArray& signedPdf, QByteArray& signedBytes)
{
    static const QRegularExpression range(
        QStringLiteral("/ByteRange\\s*\\[\\s*(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s*\\]"));
    QRegularExpressionMatch match;
    // Latin-1 maps every byte to one character, so binary content cannot break the conversion.
    const QString text = QString::fromLatin1(signedPdf);
    QRegularExpressionMatchIterator it = range.globalMatch(text);
    while (it.hasNext())
        match = it.next();
    if (!match.hasMatch())
        throw Exception(QStringLiteral("Plik PDF nie ma podpisu"));
    const qsizetype a = match.captured(2).toLongLong();
    const qsizetype b = match.captured(3).toLongLong();
    const qsizetype c = match.captured(4).toLongLong();
    signedBytes = signedPdf.left(a) + signedPdf.mid(b, c);
    // Between the two covered parts stands the bracketed hex string; skipping one character and
    // dropping two leaves its digits. Bounds of 5000 and 37770 give 32768 digits.
    QByteArray hex = signedPdf.mid(a + 1, b - a - 2);
    QByteArray der = QByteArray::fromHex(hex);
    // The zeros that fill the room after the DER are not part of it.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    long length = 0;
    int tag = 0;
    int cls = 0;
    const unsigned char* start = p;
    // Reads the outer header only, moves p behind it and sets length to the size of the content;
    // the 0x80 bit reports an unreadable header.
    if (ASN1_get_object(&p, &length, &tag, &cls, der.size()) & 0x80)
        throw Exception(QStringLiteral("Podpis PDF nie jest strukturą DER"));
    // Header plus content: a header 30 82 0B B8 takes 4 bytes and announces 3000, so 3004 bytes
    // are returned.
    return der.left(int((p - start) + length));
}

} // namespace PdfSignature
