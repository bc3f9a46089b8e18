#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// The OLE2 compound document (version 3, 512-byte sectors) that holds an Excel workbook.
namespace CompoundDocument {

// A compound document whose root storage holds the one stream. A stream under the 4096-byte mini-stream
// cutoff is padded with zeros up to it, as Excel itself does for the workbook, so no mini stream is needed.
QByteArray SingleStream(const QString& streamName, const QByteArray& stream);

// The same written to `out`, the stream's `size` bytes put there by `writeStream` in its turn, so the
// stream never has to be held whole. Raises EXlsError when a write fails.
void WriteSingleStream(QIODevice& out, const QString& streamName, qint64 size,
                       const std::function<void(QIODevice& out)>& writeStream);

} // namespace CompoundDocument
