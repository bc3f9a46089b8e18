/*
 * Reads a Windows .res file into a list of entries and serves bitmaps and string blocks from it by
 * type, name and language. Loading walks the file entry by entry through a reader that checks each
 * access against the end of the data and throws when something does not fit. Find picks the raw
 * bytes of one entry; Bitmap and StringBlock then decode them. A missing resource is reported by
 * an exception too, not by an empty result.
 */
#include "shell/desktop/ResFile.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QByteArrayView>
#include <QFile>
#include <QtEndian>

namespace {

// Reads through a view: a view of an empty array has no data pointer, so the compiler does not take the
// reads for reads of the shared empty array's single byte.
class TResReader {
public:
    // Only a view is kept, so the array behind it must outlive the reader.
    explicit TResReader(QByteArrayView data) : FData(data) {}

    qsizetype Pos() const { return FPos; }
    void Seek(qsizetype pos)
    {
        // The position just past the last byte is allowed; it is where reading ends.
        if (pos < 0 || pos > FData.size())
            Fail();
        FPos = pos;
    }
    uint16_t Word()
    {
        Need(2);
        const auto value = qFromLittleEndian<uint16_t>(FData.constData() + FPos);
        FPos += 2;
        return value;
    }
    uint32_t DWord()
    {
        Need(4);
        const auto value = qFromLittleEndian<uint32_t>(FData.constData() + FPos);
        FPos += 4;
        return value;
    }
    // An ordinal (0xFFFF and the number) or a zero-terminated UTF-16 text.
    void IdOrName(uint16_t& id, QString& name, qsizetype end)
    {
        const uint16_t first = Word();
        // Only one of id and name is filled: an ordinal leaves the name empty, a text leaves the
        // id at 0.
        if (first == 0xFFFF) {
            id = Word();
            return;
        }
        // Consumes the terminating zero as well, and stops a text without one from running on past
        // the header into the data.
        for (uint16_t ch = first; ch != 0; ch = Word()) {
            name += QChar(ch);
            if (FPos > end)
                Fail();
        }
    }
    QByteArray Bytes(qsizetype count)
    {
        Need(count);
        const QByteArray bytes = FData.sliced(FPos, count).toByteArray();
        FPos += count;
        return bytes;
    }
    [[noreturn]] static void Fail() { throw Exception(QStringLiteral("Uszkodzony plik zasobów")); }

private:
    void Need(qsizetype count) const
    {
        // Subtracting from the size avoids the overflow that FPos + count could have with a huge
        // count from the file.
        if (count < 0 || FData.size() - FPos < count)
            Fail();
    }

    QByteArrayView FData;
    qsizetype FPos = 0;
};

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
qsizetype Aligned(qsizetype value) { return (value + 3) & ~qsizetype(3); }

bool NameMatches(const TResFile::TEntry& entry, const QString& name)
{
    bool number = false;
    const uint32_t ordinal = name.toUInt(&number);
    // A numbered entry matches only its decimal number given as text, such as "12"; a named one is
    // compared without regard to case.
    if (entry.NameId != 0)
        return number && ordinal == entry.NameId;
    return entry.Name.compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

void TResFile::LoadFromFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (const int readError = TWholeFile::OpenToRead(file); readError != 0)
        throw Exception(QStringLiteral("Nie można odczytać pliku zasobów %1: %2").arg(AFileName, TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
    LoadFromData(file.readAll());
}

void TResFile::LoadFromData(const QByteArray& AData)
{
    // Filled aside and stored only at the end, so a damaged file leaves the entries loaded before
    // untouched.
    QList<TEntry> entries;
    TResReader reader(AData);
    while (reader.Pos() < AData.size()) {
        const qsizetype start = reader.Pos();
        const uint32_t dataSize = reader.DWord();
        const uint32_t headerSize = reader.DWord();
        // The smallest header has 28 bytes: 8 for the two sizes, 4 for two empty names and 16 of
        // fixed fields.
        if (headerSize < 8 + 4 + 16 || headerSize > uint32_t(AData.size() - start))
            TResReader::Fail();
        const qsizetype headerEnd = start + qsizetype(headerSize);
        TEntry entry;
        reader.IdOrName(entry.TypeId, entry.TypeName, headerEnd);
        reader.IdOrName(entry.NameId, entry.Name, headerEnd);
        // The fixed fields start on a four-byte boundary: after an ordinal type and a two-letter
        // name, an entry at 0 has reached 8 + 4 + 6 = 18 and goes on at 20.
        reader.Seek(Aligned(reader.Pos()));
        reader.DWord(); // data version
        reader.Word();  // memory flags
        entry.Language = reader.Word();
        // The last 8 header bytes are skipped unread but must still fit; this also catches names
        // that ran over the header's end.
        if (reader.Pos() + 8 > headerEnd)
            TResReader::Fail();
        reader.Seek(headerEnd);
        entry.Data = reader.Bytes(qsizetype(dataSize));
        // Data of 5 bytes from 32 ends at 37 and the next entry starts at 40. The last entry may
        // lack its padding, hence the limit to the file's size.
        reader.Seek(qMin(Aligned(reader.Pos()), AData.size()));
        // The file starts with an empty entry that only marks the format.
        if (!(entry.TypeId == 0 && entry.TypeName.isEmpty() && dataSize == 0))
            entries << entry;
    }
    FEntries = entries;
}

QByteArray TResFile::Find(uint16_t AType, const QString& AName, uint16_t ALanguage) const
{
    // The first match wins, and the language must be equal; there is no fallback to another one.
    for (const TEntry& entry : FEntries)
        if (entry.TypeId == AType && entry.Language == ALanguage && NameMatches(entry, AName))
            return entry.Data;
    throw Exception(QStringLiteral("Brak zasobu %1 typu %2").arg(AName).arg(AType));
}

QImage TResFile::Bitmap(const QString& AName, uint16_t ALanguage) const
{
    // The resource holds a bitmap without the 14-byte file header that the BMP loader expects, so
    // that header is built here; its pixel offset has to be worked out from the sizes of the
    // header and palette.
    const QByteArray dib = Find(RT_BITMAP, AName, ALanguage);
    if (dib.size() < 40)
        TResReader::Fail();
    TResReader header(dib);
    const uint32_t headerSize = header.DWord();
    header.Seek(14);
    const uint16_t bitCount = header.Word();
    const uint32_t compression = header.DWord();
    header.Seek(32);
    const uint32_t colorsUsed = header.DWord();
    if (headerSize < 40 || headerSize > uint32_t(dib.size()) || colorsUsed > 256)
        TResReader::Fail();
    // Zero colours used means a full palette for up to 8 bits per pixel: 4 bits give 16 * 4 = 64
    // bytes, while 24 bits give none.
    qsizetype palette = colorsUsed != 0 ? qsizetype(colorsUsed) * 4 : (bitCount <= 8 ? (qsizetype(1) << bitCount) * 4 : 0);
    // Larger headers contain the masks themselves, so nothing is added for them.
    if (compression == 3 && headerSize == 40)
        palette += 12; // the three colour masks follow the header
    // Counted from the start of the rebuilt file: a 40-byte header with 256 colours gives 14 + 40
    // + 1024 = 1078.
    const qsizetype offset = 14 + qsizetype(headerSize) + palette;
    if (offset - 14 > dib.size())
        TResReader::Fail();
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<uint32_t>(uint32_t(14 + dib.size()), file.data() + 2);
    qToLittleEndian<uint32_t>(uint32_t(offset), file.data() + 10);
    QImage image;
    if (!image.loadFromData(file + dib, "BMP"))
        TResReader::Fail();
    return image;
}

QStringList TResFile::StringBlock(const QString& AName, uint16_t ALanguage) const
{
    const QByteArray block = Find(RT_STRING, AName, ALanguage);
    TResReader reader(block);
    QStringList strings;
    // Each string is a count of UTF-16 units followed by the units, with no terminator. A zero
    // count still adds an empty string, so later strings keep their index.
    for (int i = 0; i < 16 && reader.Pos() < block.size(); ++i) {
        const uint16_t length = reader.Word();
        const QByteArray chars = reader.Bytes(qsizetype(length) * 2);
        QString text(length, Qt::Uninitialized);
        for (uint16_t c = 0; c < length; ++c)
            text[c] = QChar(qFromLittleEndian<uint16_t>(chars.constData() + 2 * c));
        strings << text;
    }
    // A block that ends early is filled up, so callers can use any index from 0 to 15.
    while (strings.size() < 16)
        strings << QString();
    return strings;
}
