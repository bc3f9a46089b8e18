/*
 * Packs one file into a zip archive built wholly in memory and then puts the finished bytes in
 * place of the target. The archive is made first, so a source that cannot be opened or a failure
 * in libzip leaves the target untouched. Only then does the write through TWholeFile begin, ended
 * by its commit.
 */
#include "declarations/edeklaracje/ZipJednegoPliku.h"

#include "declarations/edeklaracje/DostepDeklaracji.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QFile>
#include <memory>
#include <zip.h>

namespace {

struct TSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using TSource = std::unique_ptr<zip_source_t, TSourceFree>;

[[noreturn]] void BladZip(const QString& aZip, const QString& aWhy)
{
    throw Exception(QStringLiteral("Nie można utworzyć pliku %1: %2").arg(aZip, aWhy));
}

// The zip made in memory: the library never writes beside the file, and the file gets its bytes whole.
QByteArray Zip(const QString& aZip, const QString& aNazwaWpisu, const QByteArray& aDane)
{
    zip_error_t error;
    zip_error_init(&error);
    const TSource archiwum(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_t* zip = archiwum ? zip_open_from_source(archiwum.get(), ZIP_TRUNCATE, &error) : nullptr;
    if (zip == nullptr) {
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        BladZip(aZip, why);
    }
    // The open archive took over the caller's reference to the buffer source and zip_close drops
    // it; this second reference keeps the buffer alive to be read back.
    zip_source_keep(archiwum.get());
    zip_source_t* entry = zip_source_buffer(zip, aDane.constData(), zip_uint64_t(aDane.size()), 0);
    const QByteArray name = aNazwaWpisu.toUtf8();
    const zip_int64_t index = entry ? zip_file_add(zip, name.constData(), entry, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0 || zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 6) != 0
        || zip_close(zip) != 0) {
        // Copied before zip_discard, since the text belongs to the archive.
        const QString why = QString::fromUtf8(zip_strerror(zip));
        // A successful zip_file_add hands the entry source to the archive, which frees it on
        // discard. Only a failed add leaves it ours, so freeing it after the other failures would
        // be a double free.
        if (entry != nullptr && index < 0)
            zip_source_free(entry);
        zip_discard(zip);
        BladZip(aZip, why);
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(archiwum.get(), &stat) != 0 || zip_source_open(archiwum.get()) != 0)
        BladZip(aZip, QString::fromUtf8(zip_error_strerror(zip_source_error(archiwum.get()))));
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(archiwum.get(), bytes.data(), zip_uint64_t(bytes.size()));
    zip_source_close(archiwum.get());
    // A short read fails as well as the error value -1.
    if (read != zip_int64_t(bytes.size()))
        BladZip(aZip, QString::fromUtf8(zip_error_strerror(zip_source_error(archiwum.get()))));
    return bytes;
}

} // namespace

void ZapiszZipJednegoPliku(const QString& aZip, const QString& aNazwaWpisu, const QString& aPlik)
{
    QFile source(aPlik);
    if (const int readError = TWholeFile::OpenToRead(source); readError != 0)
        throw Exception(QStringLiteral("Nie można odczytać pliku %1: %2").arg(aPlik, TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
    const QByteArray zip = Zip(aZip, aNazwaWpisu, source.readAll());
    // A full disk leaves the earlier zip whole.
    TWholeFile plik(aZip, DostepDeklaracji(aZip));
    plik.Write(zip);
    plik.Commit();
}
