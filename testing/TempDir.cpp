/*
 * Gives a test a folder of its own and writes files into it, reporting a failure as
 * std::runtime_error so that the test stops there.
 */
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace vhtest {

TempDir::TempDir()
{
    if (!FDir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempDir::Path() const { return FDir.path(); }

QString TempDir::File(const QString& name) const { return QDir(FDir.path()).filePath(name); }

QString TempDir::Write(const QString& name, const QByteArray& bytes) const
{
    const QString path = File(name);
    // A file already there under this name is replaced, not appended to.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
    return path;
}

} // namespace vhtest
