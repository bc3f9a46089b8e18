#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vhtest {

// A temporary folder that lives as long as the object; files are made in it by name.
class TempDir {
public:
    TempDir();
    QString Path() const;
    QString File(const QString& name) const;
    // Writes raw bytes to a file in the folder and returns its full path.
    QString Write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir FDir;
};

} // namespace vhtest
