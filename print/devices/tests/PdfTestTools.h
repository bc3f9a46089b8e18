#pragma once

#include "foundation/messages/komunikaty.h"
#include "foundation/messages/uKomunikatyQOR.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace pdftest {

// One run of an outside tool.
struct TToolRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

inline TToolRun RunTool(const QString& program, const QStringList& arguments, const QByteArray& input = QByteArray())
{
    QProcess process;
    process.start(program, arguments);
    TToolRun run;
    if (!process.waitForStarted(10000))
        return run;
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The messages the framework showed, answered with their default button.
class TMessages {
public:
    TMessages()
    {
        Shown().clear();
        RegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"), [] { return std::make_unique<TRecorder>(); });
    }
    ~TMessages() { UnRegisterKomunikatyFormClass(QStringLiteral("TfKomunikat")); }
    TMessages(const TMessages&) = delete;
    TMessages& operator=(const TMessages&) = delete;

    static QStringList& Shown()
    {
        static QStringList shown;
        return shown;
    }

private:
    class TRecorder : public ITKomunikatyForm {
    public:
        TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>&, TKomButtonType aDomyslny,
                              TKomRodzajOkna, const QString&, const QString&, int, const TArrayKDodIkony&, int,
                              const QString&) override
        {
            Shown().append(aKomunikat);
            return aDomyslny;
        }
        TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>&, TKomButtonType aDomyslny,
                              const QString&, const QList<TKomKDodIkona>&, TKomRodzajOkna, const QString&, int,
                              int) override
        {
            Shown().append(aKomunikat);
            return aDomyslny;
        }
    };
};

} // namespace pdftest
