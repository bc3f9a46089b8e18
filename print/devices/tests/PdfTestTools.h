/*
 * Gives the PDF tests a runner for outside tools and a recorder for the framework's messages, so
 * that no window waits for an answer. While a TMessages lives, messages go to its registered
 * TRecorder, which stores the text and answers with the default button.
 */
#pragma once

#include "foundation/messages/komunikaty.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "testing/ToolRun.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace pdftest {

// One run of an outside tool.
using TToolRun = vhtest::TToolResult;
using vhtest::RunTool;

// The messages the framework showed, answered with their default button.
class TMessages {
public:
    // The list is static and outlives the object, so texts of an earlier instance are dropped
    // first. Instances must not overlap: they share one list and one form name, and the first
    // destroyed unregisters it.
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
