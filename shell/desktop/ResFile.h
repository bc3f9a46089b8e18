#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// A 32-bit Windows resource file (the resource compiler's ".res"): its entries by type, name and language.
// Types and names are ordinals or texts; a text name "1" also finds the ordinal 1. Every header is checked
// against the file's size; a damaged file raises Exception.
class TResFile {
public:
    static constexpr uint16_t RT_BITMAP = 2;
    static constexpr uint16_t RT_STRING = 6;

    struct TEntry {
        uint16_t TypeId = 0; // 0 when the type is a text
        QString TypeName;
        uint16_t NameId = 0; // 0 when the name is a text
        QString Name;
        uint16_t Language = 0;
        QByteArray Data;
    };

    void LoadFromFile(const QString& AFileName);
    void LoadFromData(const QByteArray& AData);
    const QList<TEntry>& Entries() const { return FEntries; }

    // The entry's data; raises Exception when there is none.
    QByteArray Find(uint16_t AType, const QString& AName, uint16_t ALanguage) const;
    // The bitmap of that name (a device-independent bitmap without its file header) as a picture.
    QImage Bitmap(const QString& AName, uint16_t ALanguage = 0) const;
    // The sixteen strings of the string block, in id order.
    QStringList StringBlock(const QString& AName, uint16_t ALanguage = 0) const;

private:
    QList<TEntry> FEntries;
};
