#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vhtest {

// Writes a 32-bit Windows resource file (the resource compiler's ".res") for fixtures: bitmaps and string
// blocks, named by text or by number.
class TResFileWriter {
public:
    TResFileWriter();
    // A bitmap under a text name, stored without its file header as the resource compiler stores it.
    void AddBitmap(const QString& AName, const QImage& AImage, uint16_t ALanguage = 0);
    // String block ABlock: its strings (at most sixteen) with their lengths, missing ones empty.
    void AddStringBlock(uint16_t ABlock, const QStringList& AStrings, uint16_t ALanguage = 0);
    const QByteArray& Data() const { return FData; }
    QString Save(const QString& AFileName) const;

private:
    void AddEntry(uint16_t AType, const QString& AName, uint16_t ANameId, uint16_t ALanguage, const QByteArray& AData);

    QByteArray FData;
};

} // namespace vhtest
