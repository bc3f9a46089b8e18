#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>

// Little-endian building blocks of BIFF8 records.
namespace Biff {

// The largest record body Excel reads; longer data goes on in CONTINUE records.
constexpr int MaxRecordData = 8224;

namespace RecordType {
constexpr uint16_t Bof = 0x0809;
constexpr uint16_t Eof = 0x000A;
constexpr uint16_t CodePage = 0x0042;
constexpr uint16_t Window1 = 0x003D;
constexpr uint16_t Date1904 = 0x0022;
constexpr uint16_t Font = 0x0031;
constexpr uint16_t Format = 0x041E;
constexpr uint16_t Xf = 0x00E0;
constexpr uint16_t Style = 0x0293;
constexpr uint16_t BoundSheet = 0x0085;
constexpr uint16_t Sst = 0x00FC;
constexpr uint16_t Continue = 0x003C;
constexpr uint16_t ExtSst = 0x00FF;
constexpr uint16_t Dimensions = 0x0200;
constexpr uint16_t ColInfo = 0x007D;
constexpr uint16_t Row = 0x0208;
constexpr uint16_t LabelSst = 0x00FD;
constexpr uint16_t Label = 0x0204;
constexpr uint16_t Number = 0x0203;
constexpr uint16_t Blank = 0x0201;
constexpr uint16_t Window2 = 0x023E;
} // namespace RecordType

void PutU8(QByteArray& out, uint8_t value);
void PutU16(QByteArray& out, uint16_t value);
void PutU32(QByteArray& out, uint32_t value);
void PutF64(QByteArray& out, double value);

// Text is stored as 8-bit when every character is below 256, else as UTF-16.
bool FitsCompressed(const QString& text);
// The characters alone, 1 or 2 bytes each as FitsCompressed decides.
void PutCharacters(QByteArray& out, const QString& text, bool compressed);
// Length (in a byte for names and fonts, in two bytes otherwise), option flags and characters.
void PutShortUnicodeString(QByteArray& out, const QString& text);
void PutUnicodeString(QByteArray& out, const QString& text);

// A workbook stream being written record by record.
class TBiffStream {
public:
    void Write(uint16_t type, const QByteArray& data);
    int Position() const { return int(FBytes.size()); }
    // Overwrites four bytes already written, for offsets known only later.
    void PatchU32(int position, uint32_t value);
    const QByteArray& Bytes() const { return FBytes; }
    // Hands over what was written and starts empty again.
    QByteArray Take() { return std::exchange(FBytes, {}); }

private:
    QByteArray FBytes;
};

} // namespace Biff
