#pragma once

#include "foundation/messages/uKomunikatyQOR.h"
#include "testing/ToolRun.h"

#include <QStringList>

namespace tabletest {

// Takes every message text instead of a window while it lives.
class TMessageLog {
public:
    TMessageLog()
    {
        FRedirect.Active = true;
        FRedirect.TextReceiver = [this](const QString& text) { Shown << text; };
        MessageRedirect = &FRedirect;
    }
    ~TMessageLog() { MessageRedirect = nullptr; }
    TMessageLog(const TMessageLog&) = delete;
    TMessageLog& operator=(const TMessageLog&) = delete;

    bool Contains(const QString& text) const
    {
        for (const QString& shown : Shown)
            if (shown.contains(text))
                return true;
        return false;
    }

    QStringList Shown;

private:
    TMessageRedirect FRedirect;
};

// Runs an outside tool and gives its exit code and output.
using TToolRun = vhtest::TToolResult;
using vhtest::RunTool;

} // namespace tabletest
