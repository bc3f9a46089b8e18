/*
 * Finds the tables of a TrueType file by its directory and puts tables together into a new file.
 * The constructor lets ReadDirectory fill FTables and FFile, and Table then cuts its bytes out of
 * FFile by those entries. A face of a collection is first rebuilt as a file and read a second
 * time, so that the entries fit the bytes kept. Input that cannot be used raises no error:
 * IsTrueType stays false.
 */
#include "platform/pdf/TrueTypeFile.h"

#include <utility>

// The position moves on even when the read fails, so the fields after it keep their places. The
// limit is computed in signed 64 bits: for an empty table it is -2, and no position passes.
uint16_t TBigEndianReader::U16()
{
    const int64_t at = FPosition;
    FPosition += 2;
    if (at < 0 || at > int64_t(FData.size()) - 2)
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(FData.constData()) + at;
    return uint16_t((bytes[0] << 8) | bytes[1]);
}

uint32_t TBigEndianReader::U32()
{
    // The high half is read in a statement of its own, because C++ does not fix the order in which
    // the operands of "|" are evaluated.
    const uint32_t high = U16();
    return (high << 16) | U16();
}

TTrueTypeFile::TTrueTypeFile(const QByteArray& data, int faceIndex)
{
    if (data.size() < 12)
        return;
    TBigEndianReader reader(data);
    const uint32_t tag = reader.U32();
    if (tag == 0x74746366u) { // "ttcf"
        reader.Skip(4);
        const uint32_t faces = reader.U32();
        if (faceIndex < 0 || uint32_t(faceIndex) >= faces)
            return;
        // The directory offsets of the faces follow as 4-byte numbers from byte 12, so face 2 has
        // its offset at byte 20. Table offsets count from the start of the collection, hence the
        // whole data is passed on.
        reader.Skip(4 * int64_t(faceIndex));
        ReadDirectory(data, reader.U32());
        // The tables of one face do not overlap, so together they are no larger than the file; a directory
        // listing the same bytes under many tags would otherwise rebuild into a face many times its size.
        uint64_t total = 0;
        for (const TEntry& entry : std::as_const(FTables))
            total += entry.Length;
        if (total > uint64_t(data.size())) {
            FTables.clear();
            return;
        }
        // Has to come before the entries are cleared, since the tables are cut out by them. The
        // second reading replaces them with offsets into the rebuilt face.
        const QByteArray face = RebuildFace(data);
        FTables.clear();
        ReadDirectory(face, 0);
    } else {
        ReadDirectory(data, 0);
    }
    FIsTrueType =
        FTables.contains("glyf") && FTables.contains("head") && FTables.contains("hhea") && FTables.contains("hmtx");
}

void TTrueTypeFile::ReadDirectory(const QByteArray& data, int64_t directoryOffset)
{
    TBigEndianReader reader(data, directoryOffset);
    const uint32_t version = reader.U32();
    if (version != 0x00010000u && version != 0x74727565u) // 1.0 or "true"; "OTTO" holds CFF outlines
        return;
    const uint16_t count = reader.U16();
    reader.Skip(6);
    for (uint16_t i = 0; i < count; ++i) {
        const int64_t at = reader.Position();
        const QByteArray name = data.mid(at, 4);
        reader.Skip(8);
        TEntry entry;
        entry.Offset = reader.U32();
        entry.Length = reader.U32();
        // Added in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass. An entry
        // outside the data is dropped, so Table treats it as not listed.
        if (uint64_t(entry.Offset) + entry.Length <= uint64_t(data.size()))
            FTables.insert(name, entry);
    }
    // Tables now point into the original data; a rebuilt face moves them.
    FFile = data;
}

QByteArray TTrueTypeFile::Table(const char* tag) const
{
    // Four characters are read whatever the tag, so short ones carry their blank, as in "cvt ".
    const auto found = FTables.constFind(QByteArray(tag, 4));
    if (found == FTables.constEnd())
        return {};
    return FFile.mid(qsizetype(found->Offset), qsizetype(found->Length));
}

QByteArray TTrueTypeFile::RebuildFace(const QByteArray& data) const
{
    QMap<QByteArray, QByteArray> tables;
    for (auto it = FTables.cbegin(); it != FTables.cend(); ++it)
        tables.insert(it.key(), data.mid(qsizetype(it->Offset), qsizetype(it->Length)));
    return Build(tables);
}

// Each key must be exactly four bytes, as it is copied into the directory unchecked. The search
// fields come from the largest power of two within the count: 11 tables give 8 and exponent 3,
// written as 128, 3 and 176 - 128 = 48. The first table then starts at 12 + 16 * 11 = 188.
QByteArray TTrueTypeFile::Build(const QMap<QByteArray, QByteArray>& tables)
{
    const int count = int(tables.size());
    int searchRange = 1;
    int entrySelector = 0;
    while (searchRange * 2 <= count) {
        searchRange *= 2;
        ++entrySelector;
    }
    QByteArray file;
    auto put16 = [&file](uint32_t v) {
        file.append(char((v >> 8) & 0xFF));
        file.append(char(v & 0xFF));
    };
    auto put32 = [&put16](uint32_t v) {
        put16(v >> 16);
        put16(v & 0xFFFF);
    };
    put32(0x00010000u);
    put16(uint32_t(count));
    put16(uint32_t(searchRange * 16));
    put16(uint32_t(entrySelector));
    put16(uint32_t(count * 16 - searchRange * 16));
    uint32_t offset = uint32_t(12 + 16 * count);
    QByteArray body;
    // QMap keeps the tags in the ascending order the directory needs.
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        const QByteArray& table = it.value();
        uint32_t sum = 0;
        TBigEndianReader sumReader(table);
        for (qsizetype i = 0; i < (table.size() + 3) / 4; ++i)
            sum += sumReader.U32();
        file.append(it.key());
        put32(sum);
        put32(offset);
        put32(uint32_t(table.size()));
        body.append(table);
        // Keeps each table on a 4-byte boundary. The directory has the length without the padding:
        // a table of 5 bytes takes 8 but is listed with 5.
        while (body.size() % 4 != 0)
            body.append('\0');
        offset = uint32_t(12 + 16 * count + body.size());
    }
    file.append(body);
    return file;
}
