// libFuzzer entry. The first byte chooses what the rest feeds: the block decoder (whatever decodes codes back
// and decodes again to the same bytes), the archive reader on the bytes as an archive file, or the reader on
// an archive of the current version whose entries are the bytes. Damage must end in an error, never a crash
// or a file outside the output folder.
#include "archive/compression/Lzrw1KH.h"
#include "archive/paker/Paker.h"
#include "foundation/messages/uKomunikatyQOR.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Decoder(const uint8_t* data, size_t size)
{
    if (size > Lzrw1KHBlockSize + 1)
        return;
    std::vector<uint8_t> plain(Lzrw1KHBlockSize);
    uint32_t decoded = 0;
    try {
        decoded = Lzrw1KHDecompress(data, plain.data(), uint32_t(size), Lzrw1KHBlockSize);
    } catch (const ELzrw1KHCompressor&) {
        return;
    }
    if (decoded > Lzrw1KHBlockSize)
        std::abort();
    std::vector<uint8_t> coded(decoded + Lzrw1KHBufferSlack);
    const uint16_t length = Lzrw1KHCompress(plain.data(), coded.data(), decoded);
    if (length > decoded + 1)
        std::abort();
    std::vector<uint8_t> again(Lzrw1KHBlockSize);
    if (Lzrw1KHDecompress(coded.data(), again.data(), length, Lzrw1KHBlockSize) != decoded
        || std::memcmp(again.data(), plain.data(), decoded) != 0)
        std::abort();
}

void Reader(const QByteArray& archive)
{
    static QTemporaryDir dir;
    static TMessageRedirect quiet{true, [](const QString&) {}};
    MessageRedirect = &quiet;
    const QString path = dir.filePath(QStringLiteral("f.VHP"));
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir(out).removeRecursively();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(archive) != archive.size())
            std::abort();
    }
    Tpaker paker;
    paker.UnPakExecuteEx(QStringLiteral("-w-e+o+y-d"), path, out, QString());
    // Nothing may land beside the output folder.
    const QStringList beside = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : beside)
        if (name != QStringLiteral("f.VHP") && name != QStringLiteral("out"))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        Decoder(data + 1, size - 1);
        break;
    case 1:
        Reader(rest);
        break;
    default:
        Reader(QByteArray("V#H#R@101@") + rest);
        break;
    }
    return 0;
}
