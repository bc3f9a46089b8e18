#include "declarations/edeklaracje/ZipJednegoPliku.h"

#include "platform/rtl/Exception.h"

#include <QFile>
#include <zip.h>

void ZapiszZipJednegoPliku(const QString& aZip, const QString& aNazwaWpisu, const QString& aPlik)
{
    QFile source(aPlik);
    if (!source.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nie można odczytać pliku %1: %2").arg(aPlik, source.errorString()));
    const QByteArray data = source.readAll();
    if (QFile::exists(aZip) && !QFile::remove(aZip))
        throw Exception(QStringLiteral("Nie można usunąć pliku %1.").arg(aZip));
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(aZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr)
        throw Exception(QStringLiteral("Nie można utworzyć pliku %1 (błąd libzip %2).").arg(aZip).arg(error));
    zip_source_t* entry = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
    const QByteArray name = aNazwaWpisu.toUtf8();
    const zip_int64_t index = entry ? zip_file_add(zip, name.constData(), entry, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0 || zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 6) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(zip));
        if (entry != nullptr && index < 0)
            zip_source_free(entry);
        zip_discard(zip);
        throw Exception(QStringLiteral("Nie można zapisać pliku %1: %2").arg(aZip, why));
    }
    if (zip_close(zip) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        throw Exception(QStringLiteral("Nie można zapisać pliku %1: %2").arg(aZip, why));
    }
    if (!QFile::setPermissions(aZip, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw Exception(QStringLiteral("Nie można odebrać innym użytkownikom dostępu do pliku %1.").arg(aZip));
}
