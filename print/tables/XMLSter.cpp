/*
 * Loads XML into a DOM, reads values from it, changes it and saves it, and also writes XML
 * straight to a device without a DOM. TXMLSter keeps the document in docXML: a successful read
 * replaces it, slash-separated paths such as "Rows/Row[2]" are walked step by step from a given
 * element, and the save methods turn the tree into encoded bytes. Null elements pass through the
 * lookups and value writers without an error, so calls can be chained over optional branches.
 * TXMLSterWriter builds UTF-8 text in a buffer from nested Open, Attribute, Text and Close calls,
 * and needs Finish at the end to hand over what the buffer still holds.
 */
#include "print/tables/XMLSter.h"

#include "foundation/toolbox/GlobalDates.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <cerrno>
#include <charconv>

namespace {

// Characters XML 1.0 allows in a document.
bool XmlAllowed(char32_t c)
{
    // The ranges leave out the other control characters, the surrogates D800..DFFF, and FFFE and
    // FFFF. A tab passes, for instance, while U+000B does not.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Works on code points rather than UTF-16 units, so that a surrogate pair is judged as the one
// character it stands for instead of being refused as two surrogates.
QString DropForbidden(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (char32_t c : text.toUcs4())
        if (XmlAllowed(c))
            result += QString::fromUcs4(&c, 1);
    return result;
}

// Line breaks and tabs count as well as markup characters and units above 0x80: "abc" stays plain
// text, while "a<b" or a word with a Polish letter goes into CDATA.
bool NeedsCData(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x80 || c == u'<' || c == u'>' || c == u'&')
            return true;
    return false;
}

// Works by exclusion: whatever is not null, an element or an attribute passes, so a comment node
// passes too.
bool IsValueNode(const QDomNode& node)
{
    return !node.isNull() && !node.isElement() && !node.isAttr();
}

// The first child node that holds a value (text or CDATA); null when none.
QDomNode FirstValueNode(const QDomElement& el)
{
    for (QDomNode n = el.firstChild(); !n.isNull(); n = n.nextSibling())
        if (IsValueNode(n))
            return n;
    return {};
}

// One step of a path. Index counts from 1 among the siblings of that name, so "Name" and "Name[1]"
// mean the same.
struct TStep {
    QString Name;
    int Index = 1;
};

// "Name" or "Name[3]"; a non-numeric index raises EConvertError.
TStep ParseStep(const QString& text)
{
    TStep step;
    const qsizetype open = text.indexOf(u'[');
    if (open < 0) {
        step.Name = text;
        return step;
    }
    step.Name = text.left(open);
    // For "Name[3]" the brackets are at 4 and 6, so one character is taken from position 5: "3".
    const QString index = text.mid(open + 1, text.indexOf(u']', open) - open - 1);
    bool ok = false;
    step.Index = index.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(index));
    return step;
}

// Appends the UTF-8 form of a code point.
char* PutUtf8(char* out, char32_t c)
{
    // Writes one to four bytes and checks no bounds, so the caller must have reserved the room.
    // U+0105 takes the second branch: 0x105 >> 6 is 4 and the low six bits are 5, giving C4 85.
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// Copies without the closing zero byte and returns the new end, so that calls can follow each
// other.
char* PutLiteral(char* out, const char* text)
{
    while (*text)
        *out++ = *text++;
    return out;
}

// The most bytes PutEscaped appends for one UTF-16 unit ("&quot;").
constexpr qsizetype MaxEscapedBytes = 6;

// Appends a text in UTF-8 as the document writes a stored value: characters XML forbids dropped (a lone
// surrogate reads as U+FFFD, as DropForbidden sees it), "<", "&", the ">" of "]]>" and a carriage return as
// references; in an attribute also the quote, the tab and the line feed.
char* PutEscaped(char* out, QStringView text, bool attribute)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    // The last two characters written, needed to spot "]]>". They start afresh on each call, which
    // is enough because TXMLSterWriter::Text accepts one text per element.
    char32_t previous = 0, beforePrevious = 0;
    while (p < end) {
        char32_t c = *p++;
        // The quick path for plain ASCII. ">" and the quote are sent to the slow path because
        // whether they need a reference depends on the characters before them or on being in an
        // attribute.
        if (c >= 0x20 && c < 0x7F && c != u'<' && c != u'&' && c != u'>' && c != u'"') {
            *out++ = char(c);
        } else {
            if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
                c = QChar::surrogateToUcs4(char16_t(c), *p++);
            else if (QChar::isSurrogate(c))
                c = QChar::ReplacementCharacter;
            // Skipping also leaves the two remembered characters alone. For "]]", U+0001, ">" the
            // output would otherwise hold a bare "]]>", since the dropped character no longer
            // separates them.
            if (!XmlAllowed(c))
                continue;
            // The whitespace references keep the value intact when it is read back: an XML parser
            // turns a bare carriage return into a line feed, and a bare tab or line feed in an
            // attribute into a space.
            if (c == u'<')
                out = PutLiteral(out, "&lt;");
            else if (c == u'&')
                out = PutLiteral(out, "&amp;");
            else if (c == u'>' && previous == u']' && beforePrevious == u']')
                out = PutLiteral(out, "&gt;");
            else if (c == u'\r')
                out = PutLiteral(out, "&#xd;");
            else if (attribute && c == u'"')
                out = PutLiteral(out, "&quot;");
            else if (attribute && c == u'\t')
                out = PutLiteral(out, "&#x9;");
            else if (attribute && c == u'\n')
                out = PutLiteral(out, "&#xa;");
            else
                out = PutUtf8(out, c);
        }
        beforePrevious = previous;
        previous = c;
    }
    return out;
}

// The writer hands its buffer to the device in pieces of about this size.
constexpr qsizetype WriterBufferSize = 256 * 1024;

// Makes the whole document in memory: a declaration naming the requested encoding, then each
// top-level node saved with an indent of one space, then the conversion to bytes.
QByteArray Serialise(const QDomDocument& doc, const QString& encoding)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(encoding);
    for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling()) {
        // The document's own declaration is left out because one has already been written above; a
        // second would make the output malformed and might name another encoding.
        if (n.isProcessingInstruction() && n.toProcessingInstruction().target() == u"xml")
            continue;
        QString part;
        QTextStream stream(&part);
        n.save(stream, 1);
        text += part;
    }
    QStringEncoder encoder(encoding.toLatin1().constData());
    if (!encoder.isValid())
        throw EInOutError(QStringLiteral("Unknown XML encoding: %1").arg(encoding));
    return encoder.encode(text);
}

} // namespace

TXMLSter::TXMLSter(const QString& aCharsetEncoding) : FCharsetEncoding(aCharsetEncoding) {}

// Replaces docXML only after the data has parsed. On malformed data the earlier document stays,
// FLastError gets the source, line and reason, and the same text is thrown, so false is not a
// possible result.
bool TXMLSter::Parse(const QByteArray& AData, const QString& ASource)
{
    QDomDocument doc;
    QString message;
    int line = 0;
    if (!doc.setContent(AData, &message, &line)) {
        FLastError = QString::asprintf("File : '%s' Line : %d - %s", ASource.toUtf8().constData(), line,
                                       message.toUtf8().constData());
        throw Exception(FLastError);
    }
    docXML = doc;
    FParsed = true;
    return true;
}

// Reports failure in two ways: a missing file, an empty one or one without any "<" gives false
// with FLastError set, while a file that cannot be opened or parsed raises an exception. FParsed
// is cleared first, so it stays false after each of these.
bool TXMLSter::CzytajPlik(const QString& aPlik)
{
    FParsed = false;
    QFile file(aPlik);
    if (!QFileInfo::exists(aPlik)) {
        FLastError = QStringLiteral("Nie znaleziono pliku: ") + aPlik;
        return false;
    }
    if (const int readError = TWholeFile::OpenToRead(file); readError != 0)
        throw EInOutError(QStringLiteral("Cannot open the XML file %1: %2").arg(aPlik, TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
    QByteArray data = file.readAll();
    if (data.isEmpty()) {
        FLastError = QStringLiteral("Pusty plik: ") + aPlik;
        return false;
    }
    // Only the first line is tested for text before the markup. A blank first line passes as it
    // is, while a UTF-8 byte order mark counts as foreign text and is cut off like any other.
    const qsizetype lineEnd = data.indexOf('\n');
    const QByteArray firstLine = data.left(lineEnd < 0 ? data.size() : lineEnd).trimmed();
    if (!firstLine.isEmpty() && !firstLine.startsWith('<')) {
        // The message stays in FLastError even when the rest parses and the result is true, so
        // success must be judged by the result and not by an empty FLastError.
        FLastError = QStringLiteral("Plik zawiera znaki poza znacznikami XML; plik: ") + aPlik;
        const qsizetype start = data.indexOf('<');
        if (start < 0)
            return false;
        // Lines before the first "<" stay as empty lines, so parse errors keep their line numbers.
        const QByteArray junk = data.left(start);
        data = QByteArray(junk.count('\n'), '\n') + data.mid(start);
    }
    return Parse(data, aPlik);
}

// Reads from the stream's current position to its end. Empty data is not reported with false as in
// CzytajPlik but goes on to the parser; "stream" takes the place of the file name in error
// messages.
bool TXMLSter::CzytajZeStrumienia(QIODevice* aStream)
{
    FParsed = false;
    return Parse(aStream->readAll(), QStringLiteral("stream"));
}

// Puts an empty document in place; FParsed and FLastError keep their values.
void TXMLSter::ClearDocXML()
{
    docXML = QDomDocument();
}

// Counts only the children of that name, from 1: among A, B, A the call for "A" with index 2 gives
// the third child. An index of zero or less, or one past the last, gives a null element. Each call
// counts from the start again, so a loop over many siblings is cheaper with GetNextChildByName.
QDomElement TXMLSter::GetChildByNameIndex(const QString& AName, const QDomElement& AElement, int AIndex) const
{
    int found = 0;
    for (QDomElement child = AElement.firstChildElement(AName); !child.isNull();
         child = child.nextSiblingElement(AName))
        if (++found == AIndex)
            return child;
    return {};
}

// The next sibling with the same tag, passing over others in between; null after the last, which
// ends the loop in IleGalezi.
QDomElement TXMLSter::GetNextChildByName(const QDomElement& AElement) const
{
    return AElement.nextSiblingElement(AElement.tagName());
}

// AAtr is compared with the attributes' values, not their names: "7" finds the first element that
// has 7 in any of its attributes.
QDomElement TXMLSter::GetChildByNameAtr(const QString& AName, const QDomElement& AElement, const QString& AAtr) const
{
    for (QDomElement child = AElement.firstChildElement(AName); !child.isNull();
         child = child.nextSiblingElement(AName)) {
        const QDomNamedNodeMap attributes = child.attributes();
        for (int i = 0; i < attributes.count(); ++i)
            if (attributes.item(i).nodeValue() == AAtr)
                return child;
    }
    return {};
}

QDomElement TXMLSter::GetChildByNameAtrAtrValue(const QString& AName, const QDomElement& AElement,
                                                const QString& AAtr, const QString& AtrValue) const
{
    for (QDomElement child = AElement.firstChildElement(AName); !child.isNull();
         child = child.nextSiblingElement(AName))
        if (child.hasAttribute(AAtr) && child.attribute(AAtr) == AtrValue)
            return child;
    return {};
}

// The first step is looked up among the children of AEl, so the path must not begin with AEl's own
// name.
QDomElement TXMLSter::Follow(const QDomElement& AEl, const QString& AZapytanie) const
{
    QDomElement current = AEl;
    for (const QString& part : AZapytanie.split(u'/')) {
        // A missing step ends the walk before the next part is parsed, so a bad index further
        // along raises nothing then.
        if (current.isNull())
            return {};
        const TStep step = ParseStep(part);
        current = GetChildByNameIndex(step.Name, current, step.Index);
    }
    return current;
}

// Counts the found element and its later siblings of the same name. With five Row children, "Row"
// gives 5 and "Row[3]" gives 3.
int TXMLSter::IleGalezi(const QDomElement& AEl, const QString& AZapytanie) const
{
    QDomElement found = Follow(AEl, AZapytanie);
    int count = 0;
    for (; !found.isNull(); found = GetNextChildByName(found))
        ++count;
    return count;
}

QString TXMLSter::ElementName(const QDomNode& AElem)
{
    return AElem.isNull() ? QStringLiteral("nil") : AElem.nodeName();
}

// Builds a path in the form Follow reads; an index of 0 leaves the brackets out. Names A, B with
// indexes 0, 2 give "A/B[2]". Lists of different lengths raise ERangeError, whose message shows
// the last index of each list, not its size.
QString TXMLSter::BudujZapytanie(const QStringList& ATab, const QList<int>& ATabIndexes)
{
    if (ATab.size() != ATabIndexes.size())
        throw ERangeError(QString::asprintf("Tablica elementów i indeksów mają różne długości %d, %d",
                                            int(ATab.size()) - 1, int(ATabIndexes.size()) - 1));
    QStringList parts;
    for (int i = 0; i < ATab.size(); ++i)
        parts << (ATabIndexes.at(i) != 0 ? QStringLiteral("%1[%2]").arg(ATab.at(i)).arg(ATabIndexes.at(i))
                                         : ATab.at(i));
    return parts.join(u'/');
}

// Gives an empty string for a missing element, for one that has attributes, and for one whose
// first child is an element, even if a text follows later.
QString TXMLSter::DajWartosc(const QDomElement& AEl, const QString& AZapytanie) const
{
    const QDomElement found = Follow(AEl, AZapytanie);
    if (found.isNull() || found.hasAttributes())
        return {};
    const QDomNode first = found.firstChild();
    return IsValueNode(first) ? first.nodeValue() : QString();
}

// A missing element, a missing attribute and an empty attribute all give an empty string, so the
// caller cannot tell them apart.
QString TXMLSter::DajWartoscAtr(const QDomElement& AEl, const QString& AZapytanie, const QString& AAtr) const
{
    const QDomElement found = Follow(AEl, AZapytanie);
    if (found.isNull() || !found.hasAttribute(AAtr))
        return {};
    return found.attribute(AAtr);
}

// Each element along the path, not just the last, must have an attribute with the value aAtr. An
// index in a step is still parsed, and raises if not numeric, but does not affect the choice.
QString TXMLSter::DajWartoscByAtr(const QDomElement& AEl, const QString& AZapytanie, const QString& aAtr) const
{
    if (aAtr.isEmpty())
        return DajWartosc(AEl, AZapytanie);
    QDomElement current = AEl;
    for (const QString& part : AZapytanie.split(u'/')) {
        if (current.isNull())
            return {};
        current = GetChildByNameAtr(ParseStep(part).Name, current, aAtr);
    }
    if (current.isNull())
        return {};
    const QDomNode first = current.firstChild();
    return IsValueNode(first) ? first.nodeValue() : QString();
}

// Follows the path up to the last slash by name and index, then picks the last element by its
// attribute. For "Rows/Row", "id" and "7" it finds Rows, then the first Row in it with id 7; an
// index on the last step is ignored.
QString TXMLSter::DajWartoscByAtrAndAtrValue(const QDomElement& AEl, const QString& AZapytanie, const QString& aAtr,
                                             const QString& aAtrValue) const
{
    // Without a slash the position is -1, so the search starts at AEl and mid(0) below takes the
    // whole path as the name.
    const qsizetype slash = AZapytanie.lastIndexOf(u'/');
    const QDomElement parent = slash < 0 ? AEl : Follow(AEl, AZapytanie.left(slash));
    if (parent.isNull())
        return {};
    const QDomElement found =
        GetChildByNameAtrAtrValue(ParseStep(AZapytanie.mid(slash + 1)).Name, parent, aAtr, aAtrValue);
    if (found.isNull())
        return {};
    return FirstValueNode(found).nodeValue();
}

TDateTime TXMLSter::DateFromXML(const QString& ADataStr)
{
    struct TCzesc {
        int Pozycja;
        int Dlugosc;
        QChar Litera;
    };
    // Fixed positions for eight digits without separators, as in "20240315". The order matters
    // because the day is set on the year and month already read. For "202403" the day part is
    // empty, which ends the reading with year and month set.
    static const TCzesc czesci[] = {{0, 4, u'Y'}, {4, 2, u'M'}, {6, 2, u'D'}};
    // Each part is set on the date read so far; a part that cannot be set ends the reading, and an
    // impossible day becomes the month's last day.
    TDateTime result;
    for (const TCzesc& czesc : czesci) {
        bool ok = false;
        const int wartosc = ADataStr.mid(czesc.Pozycja, czesc.Dlugosc).toInt(&ok);
        if (!ok || wartosc < 0 || wartosc > 65535)
            break;
        try {
            result = Global::SetDatePart(wartosc, czesc.Litera, result);
        } catch (const EConvertError&) {
            break;
        }
    }
    return result;
}

Currency TXMLSter::CurrFromXML(const QString& AWart)
{
    return Global::StrStToCurr(AWart);
}

// With a null parent the element is made but not attached; the caller must put it in the tree or
// it will not be saved. With a parent it goes after the existing children.
QDomElement TXMLSter::AddElementToDocXML(const QString& AElementName, QDomElement AParent)
{
    QDomElement element = docXML.createElement(AElementName);
    if (!AParent.isNull())
        AParent.appendChild(element);
    return element;
}

QDomElement TXMLSter::AddAtributeToDocXML(const QString&, QDomElement)
{
    return {};
}

// Returns the removed element, which can be attached elsewhere, or a null one when either argument
// is null or AElement is not a child of AParent.
QDomElement TXMLSter::RemoveElementToDocXML(QDomElement AElement, QDomElement AParent)
{
    if (AElement.isNull() || AParent.isNull())
        return {};
    return AParent.removeChild(AElement).toElement();
}

// Overwrites the first value node and leaves the other children as they are, so writing twice
// replaces the value instead of extending it. Characters XML forbids are dropped here because the
// saved file could not be read back with them.
void TXMLSter::ZapiszWartosc(QDomElement AEl, const QString& AValue)
{
    if (AEl.isNull())
        return;
    const QString value = DropForbidden(AValue);
    QDomNode node = FirstValueNode(AEl);
    if (node.isNull())
        AEl.appendChild(docXML.createTextNode(value));
    else
        node.setNodeValue(value);
}

void TXMLSter::ZapiszWartoscF(QDomElement AEl, int AValue)
{
    ZapiszWartosc(AEl, QString::number(AValue));
}

// Keeps the characters the format allows and drops the rest, lower-case letters included.
// "Ab-12.5" becomes "A125" with txmlsfA_Z_0_9 and "-125" with txmlsf_MINUS_0_9; txmlsfX changes
// nothing.
QString TXMLSter::FormatString(const QString& AValue, TXMLStringFormat AFormat)
{
    if (AFormat == txmlsfX)
        return AValue;
    QString result;
    for (QChar c : AValue) {
        const bool letter = c >= u'A' && c <= u'Z';
        const bool digit = c >= u'0' && c <= u'9';
        bool keep = false;
        switch (AFormat) {
        case txmlsfA_Z:
            keep = letter;
            break;
        case txmlsf0_9:
            keep = digit;
            break;
        case txmlsfA_Z_0_9:
            keep = letter || digit;
            break;
        case txmlsf_MINUS_0_9:
            keep = digit || c == u'-';
            break;
        case txmlsf_MINUS_POINT_0_9:
            keep = digit || c == u'-' || c == u'.';
            break;
        case txmlsfX:
            keep = true;
            break;
        }
        if (keep)
            result += c;
    }
    return result;
}

// Line breaks are replaced first, then the format filters, then the length cuts, so ALength counts
// only characters that were kept. CDATA sections are appended to the element, whereas the plain
// path through ZapiszWartosc overwrites the first value.
void TXMLSter::ZapiszWartoscF(QDomElement AEl, const QString& AValue, TXMLStringFormat AFormat, int ALength)
{
    QString text = AValue;
    if (!text.isEmpty() && FChangeChar1310ToSpace) {
        // The pair must go first, or its carriage return would be handled as a lone one. "a", CR
        // LF, "b", CR, "c", LF, "d" becomes "a b cd".
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\r', u' ');
        text.remove(u'\n');
    }
    text = FormatString(text, AFormat);
    // A negative length needs its own case because QString::left would return the whole text for
    // it.
    if (ALength < text.size())
        text = ALength <= 0 ? QString() : text.left(ALength);
    // The other formats leave only ASCII letters, digits, minus and point, which need no CDATA. A
    // null element also goes this way, since ZapiszWartosc ignores it.
    if (AFormat != txmlsfX || !NeedsCData(text) || AEl.isNull()) {
        ZapiszWartosc(AEl, text);
        return;
    }
    // A CDATA section cannot hold "]]>": the text is split between two sections there.
    const QStringList pieces = DropForbidden(text).split(QStringLiteral("]]>"));
    // "a]]>b" splits into "a" and "b", written as the sections "a]]" and ">b", which read back as
    // the original text. Forbidden characters are dropped before the split, as dropping one later
    // could join "]]" and ">".
    for (int i = 0; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        if (i > 0)
            piece.prepend(u'>');
        if (i + 1 < pieces.size())
            piece += QStringLiteral("]]");
        AEl.appendChild(docXML.createCDATASection(piece));
    }
}

QString TXMLSter::FormatDateTime(TDateTime AValue, TXMLDateTimeFormat AFormat)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    AValue.DecodeDate(year, month, day);
    AValue.DecodeTime(hour, minute, second, msec);
    // The value 0 stands for no date and gives an empty text in the formats with a date; in
    // txmldtfHH_MM it is simply midnight.
    const bool zero = AValue.Value() == 0.0;
    const QString date = QStringLiteral("%1-%2-%3")
                             .arg(year, 4, 10, QLatin1Char('0'))
                             .arg(Global::TwoDigits(month), Global::TwoDigits(day));
    switch (AFormat) {
    case txmldtfCCYY_MM_DD:
        return zero ? QString() : date;
    case txmldtfCCYY_MM_DD_HH_MM:
        if (zero)
            return {};
        // The time is left out when hour and minute are both 0, whatever the seconds: 14:07 on 5
        // March 2024 gives "2024-03-05-14-07", but 00:00:30 gives "2024-03-05".
        return hour || minute ? date + u'-' + Global::TwoDigits(hour) + u'-' + Global::TwoDigits(minute) : date;
    case txmldtfHH_MM:
        return Global::TwoDigits(hour) + u':' + Global::TwoDigits(minute);
    case txmldtfYYYY_MM_DD_T_HH_MM_SS:
        return zero ? QString()
                    : date + u'T' + Global::TwoDigits(hour) + u':' + Global::TwoDigits(minute) + u':'
                          + Global::TwoDigits(second);
    }
    return {};
}

void TXMLSter::ZapiszWartoscF(QDomElement AEl, TDateTime AValue, TXMLDateTimeFormat AFormat)
{
    ZapiszWartosc(AEl, FormatDateTime(AValue, AFormat));
}

QString TXMLSter::FormatCurrency(Currency AValue, TXMLCurrencyFormat AFormat, int ADecimalLength)
{
    if (ADecimalLength < 0 || ADecimalLength > 127)
        throw ERangeError(QStringLiteral("Decimal count %1 out of range 0..127").arg(ADecimalLength));
    // Currency holds four decimals, so at most four come from the amount and the rest are added as
    // zeros at the end: a count of 6 means four decimals and "00".
    const int kept = std::min(ADecimalLength, 4);
    // From the amount's own digits: a long double keeps only 18 of them, and the rounded amount may pass the range.
    QString text = Global::CurrToStrRounded(AValue, uint8_t(kept), QStringLiteral("-s"));
    // The text comes with the separator of the current format settings; it is replaced so that the
    // file does not depend on them. Without decimals there is no separator to replace.
    if (kept > 0)
        text.replace(FormatSettings().DecimalSeparator, AFormat == txmlcf_coma ? u',' : u'.');
    return text + QString(ADecimalLength - kept, u'0');
}

void TXMLSter::ZapiszWartoscF(QDomElement AEl, Currency AValue, TXMLCurrencyFormat AFormat, int ADecimalLength)
{
    ZapiszWartosc(AEl, FormatCurrency(AValue, AFormat, ADecimalLength));
}

// Replaces the value of an existing attribute of that name; a null element is ignored.
void TXMLSter::ZapiszAtr(QDomElement AEl, const QString& AName, const QString& AValue)
{
    if (!AEl.isNull())
        AEl.setAttribute(AName, DropForbidden(AValue));
}

// The document is serialised before the file object is made, so an unknown encoding raises before
// the target is touched. Failures are not reported with false.
bool TXMLSter::ZapiszDoPlik(const QString& APlik, const QString& ACharsetEncoding)
{
    const QByteArray data = Serialise(docXML, ACharsetEncoding);
    TWholeFile file(APlik, TWholeFile::TAccess::Usual);
    file.Write(data);
    file.Commit();
    return true;
}

bool TXMLSter::ZapiszDoStream(QIODevice* AStream, const QString& ACharsetEncoding)
{
    const QByteArray data = Serialise(docXML, ACharsetEncoding);
    // Cleared so that a value found after a failed write comes from that write; when it is still
    // 0, the device's own message is used. A partial write counts as a failure.
    errno = 0;
    if (AStream->write(data) != data.size())
        throw EInOutError(QStringLiteral("Nie można zapisać strumienia XML: %1.")
                              .arg(errno != 0 ? TWholeFile::ErrorText(errno) : AStream->errorString()));
    return true;
}

// Setting FFile makes Flush write through aFile instead of its device. The writer keeps just a
// pointer, so aFile must outlive its use, and Finish does not commit the file: that is left to the
// caller.
TXMLSterWriter::TXMLSterWriter(TWholeFile& aFile) : TXMLSterWriter(&aFile.Device()) { FFile = &aFile; }

// The declaration only enters the buffer; the device sees nothing before the first Flush. Twice
// the piece size is reserved because Close checks the size after an element is complete, when the
// buffer may already be past the limit.
TXMLSterWriter::TXMLSterWriter(QIODevice* aDevice) : FDevice(aDevice)
{
    FBuffer.reserve(WriterBufferSize * 2);
    FBuffer.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

// Grows the buffer by the worst case and returns where to write. The pointer holds until the
// buffer next changes, and Commit must follow with the end reached, or unwritten bytes stay in the
// output.
char* TXMLSterWriter::Reserve(qsizetype aBytes)
{
    const qsizetype size = FBuffer.size();
    FBuffer.resize(size + aBytes);
    return FBuffer.data() + size;
}

// Cuts off the part of the reserved room that was not used; aEnd must point into the room given by
// the last Reserve.
void TXMLSterWriter::Commit(const char* aEnd)
{
    FBuffer.truncate(aEnd - FBuffer.constData());
}

// For names: nothing is escaped or checked, so the caller must pass valid XML names. Three bytes
// per unit suffice, since a surrogate pair is two units and takes four bytes.
void TXMLSterWriter::Put(QStringView aText)
{
    char* out = Reserve(3 * aText.size());
    for (const char16_t* p = aText.utf16(), *end = p + aText.size(); p < end;) {
        char32_t c = *p++;
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
            c = QChar::surrogateToUcs4(char16_t(c), *p++);
        else if (QChar::isSurrogate(c))
            c = QChar::ReplacementCharacter;
        out = PutUtf8(out, c);
    }
    Commit(out);
}

// The ">" is held back after Open so that attributes can still be added and an empty element can
// end in "/>". Calling this with no start tag pending does nothing.
void TXMLSterWriter::EndStartTag()
{
    if (FStartTagOpen)
        FBuffer.append('>');
    FStartTagOpen = false;
}

void TXMLSterWriter::Open(const QString& aName)
{
    if (!FOpen.empty()) {
        TOpenElement& parent = FOpen.back();
        // An element holds either one text or child elements; the indentation written around
        // children would otherwise become part of the text.
        if (parent.HasText)
            throw Exception(QStringLiteral("The XML element %1 holds a text already").arg(parent.Name));
        // Only the first child has to finish the parent's start tag and break the line; later ones
        // follow the line break that Close wrote.
        if (!parent.HasContent) {
            EndStartTag();
            FBuffer.append('\n');
            parent.HasContent = true;
        }
    }
    // One space per level, counting this element: the root gets one, its children two. Close uses
    // the size before removing the element, so both tags line up.
    FBuffer.append(qsizetype(FOpen.size() + 1), ' ');
    FBuffer.append('<');
    Put(aName);
    FOpen.push_back({aName, false, false});
    FStartTagOpen = true;
}

// Allowed only between Open and the element's first text or child. It leaves the value's quote
// open; the caller adds the value and the closing quote. Repeated names are not checked, and XML
// does not allow them in one element.
void TXMLSterWriter::StartAttribute(QStringView aName)
{
    if (!FStartTagOpen)
        throw Exception(QStringLiteral("The XML attribute %1 comes after the element's content").arg(aName));
    FBuffer.append(' ');
    Put(aName);
    FBuffer.append("=\"");
}

void TXMLSterWriter::Attribute(QStringView aName, QStringView aValue)
{
    StartAttribute(aName);
    Commit(PutEscaped(Reserve(MaxEscapedBytes * aValue.size()), aValue, true));
    FBuffer.append('"');
}

void TXMLSterWriter::Attribute(QStringView aName, qint64 aValue)
{
    StartAttribute(aName);
    // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no closing
    // zero and ignores the locale, so the length comes from its end pointer.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, aValue).ptr;
    FBuffer.append(digits, end - digits);
    FBuffer.append('"');
}

void TXMLSterWriter::Text(QStringView aValue)
{
    // HasContent covers both cases: a second text and a text after child elements are refused
    // alike.
    if (FOpen.empty() || FOpen.back().HasContent)
        throw Exception(QStringLiteral("An XML text needs an element of its own"));
    EndStartTag();
    Commit(PutEscaped(Reserve(MaxEscapedBytes * aValue.size()), aValue, false));
    // Set even for an empty text, so Text with an empty value gives "<a></a>", while an element
    // without any call to Text gives "<a/>".
    FOpen.back().HasContent = true;
    FOpen.back().HasText = true;
}

void TXMLSterWriter::Close()
{
    if (FOpen.empty())
        throw Exception(QStringLiteral("No XML element is open"));
    const TOpenElement& element = FOpen.back();
    if (!element.HasContent) {
        FBuffer.append("/>\n");
    } else {
        // A closing tag is indented only after child elements; after a text the spaces would
        // change the value.
        if (!element.HasText)
            FBuffer.append(qsizetype(FOpen.size()), ' ');
        FBuffer.append("</");
        Put(element.Name);
        FBuffer.append(">\n");
    }
    // The "/>" branch does not pass through EndStartTag; without this reset an attribute meant for
    // the parent would be accepted after its child.
    FStartTagOpen = false;
    // Ends the life of the element referred to above, so its name and flags must be used before
    // this.
    FOpen.pop_back();
    if (FBuffer.size() >= WriterBufferSize)
        Flush();
}

// Closes what is still open, innermost first, then writes the rest of the buffer. Without this
// call a document smaller than one piece would not reach the device at all.
void TXMLSterWriter::Finish()
{
    while (!FOpen.empty())
        Close();
    Flush();
}

void TXMLSterWriter::Flush()
{
    if (FFile)
        FFile->Write(FBuffer);
    else if (errno = 0; FDevice->write(FBuffer) != FBuffer.size())
        throw EInOutError(QStringLiteral("Nie można zapisać dokumentu XML: %1.")
                              .arg(errno != 0 ? TWholeFile::ErrorText(errno) : FDevice->errorString()));
    // Reached only when the write did not raise. resize(0) keeps the allocated memory for the next
    // piece, which clear() would release.
    FBuffer.resize(0);
}
