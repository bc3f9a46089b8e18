#include "testing/FirebirdFixture.h"

#include <firebird/Interface.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTcpSocket>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vhtest {

namespace {

using namespace Firebird;

const char* const CredentialsFile = "/etc/firebird/3.0/SYSVHR.password";

IMaster* Master() { return fb_get_master_interface(); }

std::string Interpret(const FbException& e)
{
    std::string text;
    char line[1024];
    const ISC_STATUS* vector = e.getStatus()->getErrors();
    while (fb_interpret(line, sizeof line, &vector) > 0)
        text += std::string(text.empty() ? "" : "\n") + line;
    return text;
}

// One attachment, made or opened, detached (or dropped) at the end.
class TAttachment {
public:
    TAttachment(const QString& name, const QByteArray& user, const QString& charSet, bool create)
        : FStatus(Master()->getStatus()), FWrapper(FStatus)
    {
        try {
            IXpbBuilder* dpb = Master()->getUtilInterface()->getXpbBuilder(&FWrapper, IXpbBuilder::DPB, nullptr, 0);
            dpb->insertString(&FWrapper, isc_dpb_user_name, user.constData());
            dpb->insertString(&FWrapper, isc_dpb_lc_ctype, "UTF8");
            dpb->insertInt(&FWrapper, isc_dpb_sql_dialect, 3);
            if (create) {
                dpb->insertString(&FWrapper, isc_dpb_set_db_charset, charSet.toLatin1().constData());
                // Tests need no durability; unforced writes make DDL fast.
                dpb->insertInt(&FWrapper, isc_dpb_force_write, 0);
            }
            const QByteArray file = QFile::encodeName(name);
            IProvider* provider = Master()->getDispatcher();
            FAttachment = create ? provider->createDatabase(&FWrapper, file.constData(), dpb->getBufferLength(&FWrapper), dpb->getBuffer(&FWrapper))
                                 : provider->attachDatabase(&FWrapper, file.constData(), dpb->getBufferLength(&FWrapper), dpb->getBuffer(&FWrapper));
            dpb->dispose();
            provider->release();
        } catch (const FbException& e) {
            const std::string message = Interpret(e);
            FStatus->dispose();
            throw std::runtime_error("cannot " + std::string(create ? "create" : "open") + " " + name.toStdString() + ": " + message);
        }
    }

    ~TAttachment()
    {
        if (FAttachment) {
            try {
                FAttachment->detach(&FWrapper);
            } catch (const FbException&) {
                FAttachment->release();
            }
        }
        FStatus->dispose();
    }

    void Execute(const QString& statement)
    {
        const QByteArray sql = statement.toUtf8();
        ITransaction* transaction = nullptr;
        try {
            transaction = FAttachment->startTransaction(&FWrapper, 0, nullptr);
            FAttachment->execute(&FWrapper, transaction, unsigned(sql.size()), sql.constData(), 3, nullptr, nullptr, nullptr, nullptr);
            transaction->commit(&FWrapper);
        } catch (const FbException& e) {
            const std::string message = Interpret(e);
            if (transaction)
                transaction->release();
            throw std::runtime_error("the statement failed: " + message + "\n" + statement.toStdString());
        }
    }

    void Drop()
    {
        FAttachment->dropDatabase(&FWrapper);
        FAttachment = nullptr;
    }

private:
    IStatus* FStatus;
    ThrowStatusWrapper FWrapper;
    IAttachment* FAttachment = nullptr;
};

// An exclusive lock on a file, held by this process until the object goes.
class TFileLock {
public:
    explicit TFileLock(const QString& path) : FHandle(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        if (FHandle < 0 || ::flock(FHandle, LOCK_EX) != 0)
            throw std::runtime_error("cannot lock " + path.toStdString());
    }
    ~TFileLock()
    {
        if (FHandle >= 0)
            ::close(FHandle);
    }
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

private:
    int FHandle;
};

// Runs a script on a database, each statement in its own committed transaction.
void RunScript(const QString& database, const QByteArray& user, const QString& script)
{
    const QStringList statements = SplitSqlScript(script);
    if (statements.isEmpty())
        return;
    TAttachment attachment(database, user, QString(), false);
    for (const QString& statement : statements)
        attachment.Execute(statement);
}

// The folder of the made databases: one per build, so that a script is run once however many tests use it.
QString TemplateFolder()
{
    const QString folder = QStringLiteral(VH_TEST_DATABASES);
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make the folder " + folder.toStdString());
    return folder;
}

// The database a script makes, made once and then copied by every test that asks for it. It is made
// under a temporary name and renamed when complete, so a test never copies half a database; the lock
// keeps concurrent test processes from making the same one twice.
QString TemplateOf(const QString& ddl, const QString& charSet, const QByteArray& owner)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(owner + '\0' + charSet.toUtf8() + '\0' + ddl.toUtf8());
    const QDir folder(TemplateFolder());
    const QString name = QString::fromLatin1(hash.result().toHex().left(32));
    const QString path = folder.filePath(name + QStringLiteral(".fdb"));
    if (QFile::exists(path))
        return path;
    const TFileLock lock(folder.filePath(name + QStringLiteral(".lock")));
    if (QFile::exists(path))
        return path;
    // A part left by a maker that failed is made again.
    const QString partial = folder.filePath(name + QStringLiteral(".part"));
    QFile::remove(partial);
    {
        TAttachment created(partial, owner, charSet, true);
    }
    RunScript(partial, owner, ddl);
    if (!QFile::rename(partial, path))
        throw std::runtime_error("cannot rename " + partial.toStdString() + " to " + path.toStdString());
    return path;
}

bool ServerAnswers()
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), 3050);
    return socket.waitForConnected(2000);
}

} // namespace

bool InCI() { return qgetenv("CI") == "true"; }

QString ServerUser() { return qEnvironmentVariable("ISC_USER", QStringLiteral("SYSVHR")); }

bool LoadServerLogin(QString& whyNot)
{
    if (!qEnvironmentVariableIsEmpty("ISC_PASSWORD"))
        return true;
    QFile file(QString::fromLatin1(CredentialsFile));
    if (!file.open(QIODevice::ReadOnly)) {
        whyNot = QStringLiteral("ISC_PASSWORD is not set and %1 cannot be read (run scripts/start-firebird.sh as root)")
                     .arg(file.fileName());
        return false;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        const QByteArray name = line.left(eq).trimmed();
        if (eq > 0 && (name == "ISC_USER" || name == "ISC_PASSWORD"))
            qputenv(name.constData(), line.mid(eq + 1).trimmed());
    }
    if (qEnvironmentVariableIsEmpty("ISC_PASSWORD")) {
        whyNot = QStringLiteral("%1 holds no ISC_PASSWORD").arg(file.fileName());
        return false;
    }
    return true;
}

QStringList SplitSqlScript(const QString& script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    // "SET TERM ^ ;" ends with the terminator in force and then replaces it.
    auto flush = [&]() {
        const QString text = current.trimmed();
        current.clear();
        const QStringList words = text.simplified().split(u' ');
        if (words.size() >= 3 && words[0].compare(QLatin1String("SET"), Qt::CaseInsensitive) == 0
            && words[1].compare(QLatin1String("TERM"), Qt::CaseInsensitive) == 0)
            terminator = words[2];
        else if (!text.isEmpty())
            statements.append(text);
    };
    const QStringView view(script);
    qsizetype i = 0;
    while (i < script.size()) {
        const QChar c = script[i];
        const QStringView rest = view.mid(i);
        qsizetype end = i + 1;
        if (c == u'\'' || c == u'"') {
            end = script.indexOf(c, i + 1);
            end = end < 0 ? script.size() : end + 1;
        } else if (rest.startsWith(QLatin1String("--"))) {
            end = script.indexOf(u'\n', i);
            end = end < 0 ? script.size() : end;
        } else if (rest.startsWith(QLatin1String("/*"))) {
            end = script.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? script.size() : end + 2;
        } else if (rest.startsWith(terminator)) {
            i += terminator.size();
            flush();
            continue;
        }
        current += view.mid(i, end - i);
        i = end;
    }
    flush();
    return statements;
}

TempFirebirdDatabase::TempFirebirdDatabase(const QString& ddl, const QString& charSet) : TempFirebirdDatabase(ddl, charSet, false) {}

TempFirebirdDatabase::TempFirebirdDatabase(const QString& ddl, const QString& charSet, bool onServer)
    : FFilePath(FDir.File(QStringLiteral("test.fdb"))),
      // A local database belongs to another user than the programs' login, as in an installation; a
      // database for the server belongs to the server login, which may not create databases there.
      FOwner(onServer ? ServerUser().toUtf8() : QByteArray("SYSDBA"))
{
    const QString made = TemplateOf(ddl, charSet, FOwner);
    if (!QFile::copy(made, FFilePath))
        throw std::runtime_error("cannot copy " + made.toStdString() + " to " + FFilePath.toStdString());
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    if (onServer) {
        // The server runs as its own user: it must be able to read and write the file and its folder.
        const auto everyone = all | QFileDevice::ReadOther | QFileDevice::WriteOther;
        QFile::setPermissions(FDir.Path(), everyone | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        QFile::setPermissions(FFilePath, everyone);
        FOnServer = true;
    } else {
        QFile::setPermissions(FFilePath, all);
    }
}

TempFirebirdDatabase::~TempFirebirdDatabase()
{
    try {
        TAttachment(ConnectionString(), FOwner, QString(), false).Drop();
    } catch (const std::exception&) {
        // The folder goes away with the object; a database that cannot be opened is removed with it.
    } catch (const FbException&) {
        // Still in use by a work the server has not yet seen abandoned: it goes with the folder too.
    }
}

std::unique_ptr<TempFirebirdDatabase> TempFirebirdDatabase::OnLoopbackServer(const QString& ddl, QString& whyNot, const QString& charSet)
{
    if (!ServerAnswers()) {
        whyNot = QStringLiteral("nothing answers on 127.0.0.1:3050 (run scripts/start-firebird.sh)");
        return nullptr;
    }
    if (!LoadServerLogin(whyNot))
        return nullptr;
    return std::unique_ptr<TempFirebirdDatabase>(new TempFirebirdDatabase(ddl, charSet, true));
}

QString TempFirebirdDatabase::ConnectionString() const
{
    return FOnServer ? QStringLiteral("127.0.0.1/3050:") + FFilePath : FFilePath;
}

void TempFirebirdDatabase::Execute(const QString& script) const
{
    RunScript(ConnectionString(), FOwner, script);
}

} // namespace vhtest
