/*
 * Builds in memory the bytes that image and form tests feed to their readers. Square paints a
 * plain image and Encoded turns it into PNG or BMP bytes; the glyph, picture and image list
 * helpers wrap such data in their own headers. TBinaryForm appends to one buffer in call order, so
 * an object's properties must come before EndProperties and its EndObject last.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include "testing/ToolRun.h"

// Pictures and form files for the image repository tests.
namespace imagestest {

inline QByteArray Encoded(const QImage& image, const char* format)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    image.save(&bytes, format);
    return bytes.data();
}

// The alpha argument replaces the colour's own, so a translucent colour passed without it is
// painted opaque.
inline QImage Square(int size, const QColor& colour, int alpha = 255)
{
    QImage image(size, size, QImage::Format_ARGB32);
    QColor fill = colour;
    fill.setAlpha(alpha);
    image.fill(fill);
    return image;
}

inline QByteArray Png(int size, const QColor& colour) { return Encoded(Square(size, colour), "PNG"); }

// The glyph of a speed button: four bytes, then the bitmap.
inline QByteArray Glyph(const QColor& colour)
{
    return QByteArray(4, '\0') + Encoded(Square(16, colour).convertToFormat(QImage::Format_RGB32), "BMP");
}

// A picture: a length byte and the graphic's class, then its data.
inline QByteArray Picture(const QByteArray& graphicClass, const QByteArray& data)
{
    // One byte holds the length, so the class name may have at most 255 bytes: "TBitmap" is
    // preceded by 7.
    return char(graphicClass.size()) + graphicClass + data;
}

inline QByteArray ImageListStream(const QList<QColor>& colours)
{
    QByteArray stream("VHIL");
    // Numbers go out low byte first whatever the host's byte order: 2 becomes 02 00 00 00.
    auto put = [&stream](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        stream.append(bytes, 4);
    };
    put(quint32(colours.size()));
    for (const QColor& colour : colours) {
        const QByteArray bitmap = Encoded(Square(16, colour).convertToFormat(QImage::Format_RGB32), "BMP");
        put(quint32(bitmap.size()));
        stream += bitmap;
    }
    return stream;
}

inline QString Hex(const QByteArray& data)
{
    return QString::fromLatin1(data.toHex().toUpper());
}

// Writes binary forms in the layout the form reader takes.
class TBinaryForm {
public:
    TBinaryForm() { FData = QByteArray(1, char(0xFF)) + "VHF0"; }
    TBinaryForm& Object(const QString& className, const QString& name)
    {
        FData += char(1);
        Str(className);
        Str(name);
        return *this;
    }
    // Ident and String write the same kind of value; the type byte, 1 or 4, is what tells them
    // apart.
    TBinaryForm& Ident(const QString& property, const QString& value) { return Prop(property, 1).Str(value); }
    TBinaryForm& Int(const QString& property, qint32 value)
    {
        Prop(property, 2);
        char bytes[4];
        qToLittleEndian(value, bytes);
        FData.append(bytes, 4);
        return *this;
    }
    TBinaryForm& String(const QString& property, const QString& value) { return Prop(property, 4).Str(value); }
    TBinaryForm& Binary(const QString& property, const QByteArray& value)
    {
        Prop(property, 8);
        char bytes[4];
        // Binary data has a four-byte length, while texts have two bytes.
        qToLittleEndian(quint32(value.size()), bytes);
        FData.append(bytes, 4);
        FData += value;
        return *this;
    }
    // An empty name, two zero bytes, ends the property list, so no property may have one.
    TBinaryForm& EndProperties() { return Str(QString()); }
    TBinaryForm& EndObject()
    {
        FData += char(0);
        return *this;
    }
    QByteArray Data() const { return FData; }

private:
    TBinaryForm& Prop(const QString& name, char type)
    {
        Str(name);
        FData += type;
        return *this;
    }
    TBinaryForm& Str(const QString& text)
    {
        const QByteArray bytes = text.toUtf8();
        char length[2];
        // The length counts UTF-8 bytes, not characters: "ł" counts as 2. Texts must stay within
        // 65535 bytes.
        qToLittleEndian(quint16(bytes.size()), length);
        FData.append(length, 2);
        FData += bytes;
        return *this;
    }
    QByteArray FData;
};

// Counts rows of a table in a repository file with Python's own SQLite module.
inline QString SqliteQuery(const QString& file, const QString& sql)
{
    // Values of all rows are joined with one separator, so two rows of two columns read "a|b|c|d".
    return vhtest::RunTool(QStringLiteral("python3"),
                           {QStringLiteral("-c"),
                            QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                                           "print('|'.join(str(v) for r in c.execute(sys.argv[2]) for v in r))"),
                            file, sql})
        .Out.trimmed();
}

} // namespace imagestest
