/*
 * Converts a form stored as binary data into indented form text. The converter walks the objects
 * recursively and takes each byte, number and string in turn from one reader, so the calls must
 * follow the layout of the data exactly. Bad or short input throws a range_error at any depth, and
 * ToText turns that into false.
 */
#include "controls/images/FormBinary.h"

#include "controls/images/FormText.h"

#include <QStringList>
#include <QtEndian>
#include <stdexcept>

namespace FormBinary {

namespace {

class TReader {
public:
    explicit TReader(const QByteArray& data) : FData(data) {}

    bool AtEnd() const { return FPos >= FData.size(); }
    uint8_t Byte()
    {
        Need(1);
        return uint8_t(FData[FPos++]);
    }
    uint32_t UInt(int size)
    {
        Need(size);
        const auto* p = reinterpret_cast<const uchar*>(FData.constData() + FPos);
        FPos += size;
        // The size must be 2 or 4, since anything but 2 is read as four bytes.
        return size == 2 ? qFromLittleEndian<quint16>(p) : qFromLittleEndian<quint32>(p);
    }
    QByteArray Bytes(qsizetype size)
    {
        Need(size);
        const QByteArray result = FData.mid(FPos, size);
        FPos += size;
        return result;
    }
    // Two bytes of length come before the UTF-8 text. A length of 0 gives the empty string that
    // ends property lists and sets.
    QString Str() { return QString::fromUtf8(Bytes(UInt(2))); }

private:
    void Need(qsizetype size) const
    {
        // A four-byte length can turn negative where qsizetype has 32 bits, so the sign is checked
        // before the sum.
        if (size < 0 || FPos + size > FData.size())
            throw std::range_error("truncated");
    }

    // Only a reference is kept, so the caller's bytes must outlive the reader.
    const QByteArray& FData;
    qsizetype FPos = 0;
};

class TConverter {
public:
    explicit TConverter(const QByteArray& data) : FIn(data) {}

    QString Run()
    {
        // The data must start with the byte FF and the four letters VHF0, followed by the kind of
        // the root object.
        if (FIn.Byte() != 0xFF || FIn.Bytes(4) != "VHF0")
            throw std::range_error("header");
        Object(FIn.Byte(), 0);
        if (!FIn.AtEnd())
            throw std::range_error("trailing");
        return FOut;
    }

private:
    // Two blanks a level, appended in place; the level bound keeps every line's indentation short.
    void Indent(int depth) { FOut.resize(FOut.size() + 2 * depth, u' '); }
    void Line(int depth, const QString& text)
    {
        Indent(depth);
        FOut += text;
        FOut += QStringLiteral("\r\n");
    }

    // One level of objects, lists or collections for as long as it lives; the same levels the form text
    // reader counts, so a form converted here is never too deep for it.
    class TLevel {
    public:
        explicit TLevel(int& depth) : FDepth(depth)
        {
            // The check comes before the increment because a constructor that throws gets no
            // destructor call; the count thus stays balanced.
            if (FDepth == TFormTextParser::MaxDepth)
                throw std::range_error("depth");
            ++FDepth;
        }
        ~TLevel() { --FDepth; }
        TLevel(const TLevel&) = delete;
        TLevel& operator=(const TLevel&) = delete;

    private:
        int& FDepth;
    };

    void Object(uint8_t kind, int depth)
    {
        static const char* const words[] = {"object", "inherited", "inline"};
        if (kind < 1 || kind > 3)
            throw std::range_error("kind");
        const TLevel level(FDepth);
        const QString className = FIn.Str();
        const QString name = FIn.Str();
        // Kind 1 with the class TButton and the name Ok gives "object Ok: TButton", and without a
        // name "object TButton".
        Line(depth, QLatin1String(words[kind - 1]) + QLatin1Char(' ') + (name.isEmpty() ? className : name + QStringLiteral(": ") + className));
        // The properties come before the child objects. An empty name ends the first, a kind of 0
        // the second.
        Properties(depth + 1);
        for (uint8_t child = FIn.Byte(); child != 0; child = FIn.Byte())
            Object(child, depth + 1);
        Line(depth, QStringLiteral("end"));
    }

    void Properties(int depth)
    {
        for (QString name = FIn.Str(); !name.isEmpty(); name = FIn.Str()) {
            Indent(depth);
            FOut += name + QStringLiteral(" = ");
            // Value writes no line end after its last character, so that list items can share a
            // line; the line is closed here.
            Value(FIn.Byte(), depth);
            FOut += QStringLiteral("\r\n");
        }
    }

    static QString Quoted(const QString& text)
    {
        if (text.isEmpty())
            return QStringLiteral("''");
        QString result;
        bool open = false;
        // Characters below 32 stand outside the quotes as "#" and their code, and a quote inside
        // the text is doubled. The letter a, a line feed and b give 'a'#10'b'.
        for (const QChar c : text) {
            if (c.unicode() < 32) {
                if (open)
                    result += u'\'';
                open = false;
                result += u'#' + QString::number(c.unicode());
                continue;
            }
            if (!open)
                result += u'\'';
            open = true;
            result += c == u'\'' ? QStringLiteral("''") : QString(c);
        }
        if (open)
            result += u'\'';
        return result;
    }

    // The caller has already read the type byte, as in lists it also serves as the end mark when
    // it is 0.
    void Value(uint8_t type, int depth)
    {
        switch (type) {
        case 1:
        case 3:
            FOut += FIn.Str();
            return;
        case 2:
            // The cast brings back the sign: four bytes of FF give -1.
            FOut += QString::number(qint32(FIn.UInt(4)));
            return;
        case 4:
            FOut += Quoted(FIn.Str());
            return;
        case 5: {
            const TLevel level(FDepth);
            FOut += u'(';
            for (uint8_t item = FIn.Byte(); item != 0; item = FIn.Byte()) {
                FOut += u' ';
                // Items may be lists themselves, which is why each list takes up a level. The
                // numbers 1 and 2 give "( 1 2 )".
                Value(item, depth);
            }
            FOut += QStringLiteral(" )");
            return;
        }
        case 6: {
            QStringList names;
            for (QString name = FIn.Str(); !name.isEmpty(); name = FIn.Str())
                names << name;
            FOut += u'[' + names.join(QStringLiteral(", ")) + u']';
            return;
        }
        case 7: {
            const TLevel level(FDepth);
            FOut += QStringLiteral("<\r\n");
            for (uint8_t item = FIn.Byte(); item != 0; item = FIn.Byte()) {
                // In a collection the byte is only a mark: 1 starts another item and 0 ends the
                // collection.
                if (item != 1)
                    throw std::range_error("item");
                Line(depth + 1, QStringLiteral("item"));
                Properties(depth + 2);
                Line(depth + 1, QStringLiteral("end"));
            }
            Indent(depth);
            FOut += u'>';
            return;
        }
        case 8: {
            const QByteArray bytes = FIn.Bytes(FIn.UInt(4));
            FOut += QStringLiteral("{\r\n");
            const QString hex = QString::fromLatin1(bytes.toHex().toUpper());
            // Each line holds 64 digits, that is 32 bytes. A block of 40 bytes gives one line of
            // 64 digits and one of 16.
            for (qsizetype i = 0; i < hex.size(); i += 64)
                Line(depth + 1, hex.mid(i, 64));
            Indent(depth);
            FOut += u'}';
            return;
        }
        default:
            throw std::range_error("value");
        }
    }

    TReader FIn;
    QString FOut;
    // Counts nested lists and collections along with objects, while the depth arguments only set
    // the indentation.
    int FDepth = 0;
};

} // namespace

bool ToText(const QByteArray& data, QString& text)
{
    try {
        // The text is assigned only after a complete run, so on failure the caller's string keeps
        // its old content.
        text = TConverter(data).Run();
        return true;
    } catch (const std::range_error&) {
        return false;
    }
}

} // namespace FormBinary
