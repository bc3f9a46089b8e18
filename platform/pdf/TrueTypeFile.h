#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>

#include <cstdint>

// Big-endian reading from a font table; reads past the end give 0, so a short table cannot crash a reader.
// Positions are 64-bit: an offset read from the file (up to 4 GB) plus a field's size cannot wrap around.
class TBigEndianReader {
public:
    TBigEndianReader(const QByteArray& data, int64_t position = 0) : FData(data), FPosition(position) {}

    uint16_t U16();
    int16_t S16() { return int16_t(U16()); }
    uint32_t U32();
    void Skip(int64_t count) { FPosition += count; }
    int64_t Position() const { return FPosition; }

private:
    const QByteArray& FData;
    int64_t FPosition;
};

// A TrueType font file (or one face of a collection) read through its table directory.
class TTrueTypeFile {
public:
    TTrueTypeFile() = default;
    // A collection ("ttcf") is read at its face; the face becomes a file of its own.
    TTrueTypeFile(const QByteArray& data, int faceIndex);
    // A font file of the tables given by tag, with its table directory and checksums.
    static QByteArray Build(const QMap<QByteArray, QByteArray>& tables);

    // Outlines in TrueType form (a "glyf" table); CFF fonts and unreadable files are not.
    bool IsTrueType() const { return FIsTrueType; }
    // The bytes of a table; empty when the directory does not list it or it lies outside the file.
    QByteArray Table(const char* tag) const;
    // The whole font as a file of its own.
    const QByteArray& FontFile() const { return FFile; }

private:
    void ReadDirectory(const QByteArray& data, int64_t directoryOffset);
    QByteArray RebuildFace(const QByteArray& data) const;

    struct TEntry {
        uint32_t Offset = 0;
        uint32_t Length = 0;
    };
    QHash<QByteArray, TEntry> FTables;
    QByteArray FFile;
    bool FIsTrueType = false;
};
