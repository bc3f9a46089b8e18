#include "platform/xls/SharedStringTable.h"

#include <algorithm>
#include <vector>

namespace {

// Where one EXTSST bucket's first string starts: in the stream and within its record.
struct TBucket {
    uint32_t StreamPosition;
    uint16_t RecordOffset;
};

constexpr int RecordHeaderSize = 4;
constexpr int StringHeaderSize = 3;

// Fills SST and CONTINUE records under the rules readers rely on: a string's length and flags never split
// from its first character, and a string split across records goes on after a fresh flags byte.
class TSstRecordFiller {
public:
    explicit TSstRecordFiller(Biff::TBiffStream& stream) : FStream(stream) {}

    QByteArray& Data() { return FData; }
    int Room() const { return Biff::MaxRecordData - int(FData.size()); }
    uint32_t NextStreamPosition() const { return uint32_t(FStream.Position() + RecordHeaderSize + FData.size()); }
    uint16_t NextRecordOffset() const { return uint16_t(RecordHeaderSize + FData.size()); }

    void StartContinue()
    {
        Flush();
        FType = Biff::RecordType::Continue;
    }

    void Flush()
    {
        FStream.Write(FType, FData);
        FData.clear();
    }

private:
    Biff::TBiffStream& FStream;
    uint16_t FType = Biff::RecordType::Sst;
    QByteArray FData;
};

} // namespace

uint32_t TSharedStringTable::Add(const QString& text)
{
    ++FReferences;
    const auto found = FIndexes.constFind(text);
    if (found != FIndexes.constEnd())
        return found.value();
    const auto index = uint32_t(FStrings.size());
    FStrings.append(text);
    FIndexes.insert(text, index);
    return index;
}

void TSharedStringTable::Write(Biff::TBiffStream& stream) const
{
    // Excel keeps at most 128 buckets, each with at least 8 strings.
    const int perBucket = std::max(8, int(FStrings.size()) / 128 + 1);
    std::vector<TBucket> buckets;

    TSstRecordFiller filler(stream);
    Biff::PutU32(filler.Data(), FReferences);
    Biff::PutU32(filler.Data(), uint32_t(FStrings.size()));
    for (int i = 0; i < FStrings.size(); ++i) {
        const QString& text = FStrings.at(i);
        const bool compressed = Biff::FitsCompressed(text);
        const int charSize = compressed ? 1 : 2;
        const uint8_t flags = compressed ? 0x00 : 0x01;
        if (filler.Room() < StringHeaderSize + (text.isEmpty() ? 0 : charSize))
            filler.StartContinue();
        if (i % perBucket == 0)
            buckets.push_back({filler.NextStreamPosition(), filler.NextRecordOffset()});
        Biff::PutU16(filler.Data(), uint16_t(text.size()));
        Biff::PutU8(filler.Data(), flags);
        qsizetype done = 0;
        while (true) {
            const qsizetype count = std::min<qsizetype>(text.size() - done, filler.Room() / charSize);
            Biff::PutCharacters(filler.Data(), text.mid(done, count), compressed);
            done += count;
            if (done == text.size())
                break;
            filler.StartContinue();
            Biff::PutU8(filler.Data(), flags);
        }
    }
    filler.Flush();

    QByteArray ext;
    Biff::PutU16(ext, uint16_t(perBucket));
    for (const TBucket& bucket : buckets) {
        Biff::PutU32(ext, bucket.StreamPosition);
        Biff::PutU16(ext, bucket.RecordOffset);
        Biff::PutU16(ext, 0);
    }
    stream.Write(Biff::RecordType::ExtSst, ext);
}
