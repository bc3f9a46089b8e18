/*
 * Wraps one stream in a compound document, written front to back without seeking. All sector
 * counts are worked out from the announced size first, because the header, which names the FAT,
 * DIFAT and directory sectors, goes out before the stream. The order on the device is header,
 * stream with padding, FAT, DIFAT, directory, and it must match the sector numbers computed
 * beforehand. SingleStream runs the same path into a memory buffer.
 */
#include "platform/xls/CompoundDocument.h"

#include "platform/xls/BiffRecords.h"
#include "platform/xls/XlsWriter.h"

#include <QBuffer>

#include <vector>

using Biff::PutU16;
using Biff::PutU32;
using Biff::PutU8;

namespace CompoundDocument {

namespace {

constexpr int SectorSize = 512;
constexpr int MiniStreamCutoff = 4096;
constexpr int EntriesPerSector = SectorSize / 4;
constexpr int HeaderDifatEntries = 109;
// A DIFAT sector holds 127 FAT sector numbers and the number of the next DIFAT sector.
constexpr int DifatEntriesPerSector = EntriesPerSector - 1;
constexpr int DirectoryEntrySize = 128;

constexpr uint32_t FreeSect = 0xFFFFFFFF;
constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t FatSect = 0xFFFFFFFD;
constexpr uint32_t DifSect = 0xFFFFFFFC;
constexpr uint32_t NoStream = 0xFFFFFFFF;

constexpr uint8_t TypeEmpty = 0;
constexpr uint8_t TypeStream = 2;
constexpr uint8_t TypeRoot = 5;
constexpr uint8_t ColourBlack = 1;

// Rounds up: 129 entries at 128 per sector need 2 sectors.
int CeilDiv(int value, int divisor) { return (value + divisor - 1) / divisor; }

void PutDirectoryEntry(QByteArray& out, const QString& name, uint8_t type, uint32_t child, uint32_t start,
                       uint32_t size)
{
    QByteArray entry;
    for (const QChar c : name)
        PutU16(entry, c.unicode());
    // The name field is 64 bytes with its terminating zero, which leaves room for 31 UTF-16 units.
    entry.append(64 - entry.size(), '\0');
    // Length in bytes including the terminator: "Root Entry" has 10 characters and gives 22. An
    // unused entry has 0.
    PutU16(entry, uint16_t(name.isEmpty() ? 0 : (name.size() + 1) * 2));
    PutU8(entry, type);
    PutU8(entry, type == TypeEmpty ? 0 : ColourBlack);
    PutU32(entry, NoStream); // left sibling
    PutU32(entry, NoStream); // right sibling
    PutU32(entry, child);
    entry.append(16, '\0'); // class id
    PutU32(entry, 0);       // state bits
    entry.append(16, '\0'); // creation and modification times
    PutU32(entry, start);
    PutU32(entry, size);
    PutU32(entry, 0); // high part of the size
    out.append(entry);
}

} // namespace

namespace {

void Put(QIODevice& out, const QByteArray& bytes)
{
    // A short write counts as a failure too, since any missing byte would shift the sectors after
    // it.
    if (out.write(bytes) != bytes.size())
        throw EXlsError(QStringLiteral("Nie można zapisać skoroszytu: %1").arg(out.errorString()));
}

} // namespace

QByteArray SingleStream(const QString& streamName, const QByteArray& stream)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    WriteSingleStream(buffer, streamName, stream.size(), [&stream](QIODevice& device) { Put(device, stream); });
    return out;
}

void WriteSingleStream(QIODevice& outDevice, const QString& streamName, qint64 size,
                       const std::function<void(QIODevice& out)>& writeStream)
{
    // A stream of 1000 bytes gets 3096 more. Even an empty one fills 8 sectors, so the chain below
    // always has a first sector.
    const qint64 padding = size < MiniStreamCutoff ? MiniStreamCutoff - size : 0;
    const qint64 padded = size + padding;
    const auto streamSize = uint32_t(padded);
    // The directory entry gets a 32-bit size; a value changed by the cast does not fit.
    if (qint64(streamSize) != padded)
        throw EXlsError(QStringLiteral("Strumień skoroszytu (%1 bajtów) jest za duży").arg(padded));
    // The outer remainder turns a full 512 into 0 when the size is already a multiple. For 5000
    // bytes, 392 lie in the last sector and 120 are added.
    const qint64 sectorPadding = (SectorSize - padded % SectorSize) % SectorSize;

    // Sectors: the stream, the FAT, the extra DIFAT, the directory. The FAT covers itself and the DIFAT,
    // so their counts grow together until they settle.
    const int streamSectors = int((padded + sectorPadding) / SectorSize);
    const int directorySectors = 1;
    int fatSectors = 0;
    int difatSectors = 0;
    // With 127 stream sectors and the directory, 128 entries need 1 FAT sector; that makes 129,
    // which need 2; 130 still need 2, and the loop ends.
    while (true) {
        const int total = streamSectors + directorySectors + fatSectors + difatSectors;
        const int neededFat = CeilDiv(total, EntriesPerSector);
        const int neededDifat =
            neededFat > HeaderDifatEntries ? CeilDiv(neededFat - HeaderDifatEntries, DifatEntriesPerSector) : 0;
        if (neededFat == fatSectors && neededDifat == difatSectors)
            break;
        fatSectors = neededFat;
        difatSectors = neededDifat;
    }
    const int firstFat = streamSectors;
    const int firstDifat = firstFat + fatSectors;
    const int directorySector = firstDifat + difatSectors;

    // Entries beyond the last sector in use stay marked free.
    std::vector<uint32_t> fat(size_t(fatSectors) * EntriesPerSector, FreeSect);
    // Stream sectors lie in sequence, so each entry names the next sector and the last one ends
    // the chain.
    for (int i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? uint32_t(i + 1) : EndOfChain;
    for (int i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = FatSect;
    for (int i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = DifSect;
    fat[directorySector] = EndOfChain;

    QByteArray out;
    // The header fills exactly 512 bytes: 76 of fixed fields and 109 FAT sector numbers of 4
    // bytes. Sector 0 starts right after it.
    out.append(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    out.append(16, '\0'); // class id
    PutU16(out, 0x003E);  // minor version
    PutU16(out, 0x0003);  // major version: 512-byte sectors
    PutU16(out, 0xFFFE);  // little-endian
    PutU16(out, 9);       // sector size 2^9
    PutU16(out, 6);       // mini sector size 2^6
    out.append(6, '\0');
    PutU32(out, 0); // directory sector count, always 0 in version 3
    PutU32(out, uint32_t(fatSectors));
    PutU32(out, uint32_t(directorySector));
    PutU32(out, 0); // transaction signature
    PutU32(out, MiniStreamCutoff);
    PutU32(out, EndOfChain); // no mini FAT
    PutU32(out, 0);
    PutU32(out, difatSectors > 0 ? uint32_t(firstDifat) : EndOfChain);
    PutU32(out, uint32_t(difatSectors));
    for (int i = 0; i < HeaderDifatEntries; ++i)
        PutU32(out, i < fatSectors ? uint32_t(firstFat + i) : FreeSect);

    Put(outDevice, out);
    out.clear();
    // The callback is measured by the device's position, so the device must report one that
    // advances with writing. A size other than announced would contradict the header already
    // written, hence the exception.
    const qint64 before = outDevice.pos();
    writeStream(outDevice);
    if (outDevice.pos() - before != size)
        throw EXlsError(
            QStringLiteral("Strumień skoroszytu ma %1 bajtów zamiast %2").arg(outDevice.pos() - before).arg(size));
    // Covers both the fill up to the cutoff and the rest of the last sector, so that the FAT
    // starts on a sector boundary.
    Put(outDevice, QByteArray(padding + sectorPadding, '\0'));

    for (const uint32_t entry : fat)
        PutU32(out, entry);
    for (int d = 0; d < difatSectors; ++d) {
        for (int i = 0; i < DifatEntriesPerSector; ++i) {
            // The header lists FAT sectors 0 to 108, the first DIFAT sector 109 to 235, the second
            // continues at 236.
            const int fatIndex = HeaderDifatEntries + d * DifatEntriesPerSector + i;
            PutU32(out, fatIndex < fatSectors ? uint32_t(firstFat + fatIndex) : FreeSect);
        }
        PutU32(out, d + 1 < difatSectors ? uint32_t(firstDifat + d + 1) : EndOfChain);
    }

    // Child 1 is the index of the stream's entry, so that entry must come second. The root has no
    // data of its own, as there is no mini stream.
    PutDirectoryEntry(out, QStringLiteral("Root Entry"), TypeRoot, 1, EndOfChain, 0);
    // Records the padded size, not the caller's: a smaller one would send readers to the mini
    // stream.
    PutDirectoryEntry(out, streamName, TypeStream, NoStream, 0, streamSize);
    // A directory sector holds 4 entries; the two left over are written as empty.
    for (int i = 2; i < SectorSize / DirectoryEntrySize; ++i)
        PutDirectoryEntry(out, QString(), TypeEmpty, NoStream, 0, 0);
    Put(outDevice, out);
}

} // namespace CompoundDocument
