/*
 * Builds a 32-bit resource file in memory and writes it out on request. Everything passes through
 * AddEntry, which appends two sizes, a header and the data to FData, padded so that the next entry
 * starts on a multiple of four. AddBitmap and AddStringBlock only shape their data before handing
 * it over. Entries stand in the order of the calls, and Save writes what has gathered so far.
 */
#include "testing/ResFileWriter.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <stdexcept>

namespace vhtest {

namespace {

void PutWord(QByteArray& out, uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void PutDWord(QByteArray& out, uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void Align(QByteArray& out)
{
    while (out.size() % 4 != 0)
        out.append('\0');
}

} // namespace

// The format opens with an empty entry of type 0: no data and a header of 32 bytes (8 for the
// sizes, 24 for the rest).
TResFileWriter::TResFileWriter() { AddEntry(0, QString(), 0, 0, QByteArray()); }

void TResFileWriter::AddEntry(uint16_t AType, const QString& AName, uint16_t ANameId, uint16_t ALanguage,
                              const QByteArray& AData)
{
    QByteArray header;
    if (AType == 0) {
        PutWord(header, 0xFFFF);
        PutWord(header, 0);
        PutWord(header, 0xFFFF);
        PutWord(header, 0);
    } else {
        PutWord(header, 0xFFFF);
        PutWord(header, AType);
        // The word 0xFFFF says that a number follows; a text name is written as UTF-16 and ended
        // by a zero word.
        if (AName.isEmpty()) {
            PutWord(header, 0xFFFF);
            PutWord(header, ANameId);
        } else {
            for (QChar ch : AName)
                PutWord(header, ch.unicode());
            PutWord(header, 0);
        }
    }
    // A text name can end off the boundary: "AB" makes 4 + 6 = 10 bytes, padded to 12.
    Align(header);
    PutDWord(header, 0);          // data version
    PutWord(header, 0x1030);      // memory flags
    PutWord(header, ALanguage);
    PutDWord(header, 0);          // version
    PutDWord(header, 0);          // characteristics
    PutDWord(FData, uint32_t(AData.size()));
    // The header size counts the two size fields themselves, hence the 8; the data size above
    // leaves out the padding added after the data.
    PutDWord(FData, uint32_t(8 + header.size()));
    FData += header;
    FData += AData;
    Align(FData);
}

void TResFileWriter::AddBitmap(const QString& AName, const QImage& AImage, uint16_t ALanguage)
{
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (!AImage.save(&buffer, "BMP"))
        throw std::runtime_error("the picture cannot be written as BMP");
    // Drops the 14 bytes of the BMP file header; type 2 is a bitmap.
    AddEntry(2, AName, 0, ALanguage, bmp.mid(14));
}

void TResFileWriter::AddStringBlock(uint16_t ABlock, const QStringList& AStrings, uint16_t ALanguage)
{
    QByteArray block;
    for (int i = 0; i < 16; ++i) {
        const QString text = i < AStrings.size() ? AStrings.at(i) : QString();
        PutWord(block, uint16_t(text.size()));
        for (QChar ch : text)
            PutWord(block, ch.unicode());
    }
    // Type 6 is a string table, and a string's number is (block - 1) * 16 + its index: index 2 of
    // block 3 is string 34.
    AddEntry(6, QString(), ABlock, ALanguage, block);
}

QString TResFileWriter::Save(const QString& AFileName) const
{
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(FData) != FData.size())
        throw std::runtime_error("the resource file cannot be written");
    return AFileName;
}

} // namespace vhtest
