#pragma once

#include <QByteArray>
#include <QString>

// Binary form resources, turned into form text. The layout (all integers little-endian):
//   file       = 0xFF "VHF0" object
//   object     = kind (1 object, 2 inherited, 3 inline) str(class) str(name) property* str("") child* 0x00
//   property   = str(name) value
//   value      = 1 str(identifier) | 2 int32 | 3 str(float text) | 4 str(string) | 5 value* 0x00 (list)
//              | 6 str* str("") (set) | 7 (0x01 property* str(""))* 0x00 (collection) | 8 uint32 bytes (binary)
//   str        = uint16 length, then that many bytes of UTF-8
namespace FormBinary {
// The form text of a binary form; false when the data does not follow the layout.
bool ToText(const QByteArray& data, QString& text);
} // namespace FormBinary
