#pragma once

#include "foundation/messages/uKomunikatyQOR.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>

namespace rbtest {

// The folder of the real engine library: it is built beside the test executable.
inline QString EngineFolder() { return QCoreApplication::applicationDirPath(); }
// The folder of the engine stand-in that lacks the export "RunAutoMemoDlg".
inline QString MissingExportFolder() { return QDir(EngineFolder()).filePath(QStringLiteral("missing-export")); }

// Collects the texts of the messages shown while it lives, instead of windows.
class TShownMessages {
public:
    TShownMessages()
    {
        FRedirect.Active = true;
        FRedirect.TextReceiver = [this](const QString& text) { FTexts << text; };
        FPrevious = MessageRedirect;
        MessageRedirect = &FRedirect;
    }
    ~TShownMessages() { MessageRedirect = FPrevious; }
    TShownMessages(const TShownMessages&) = delete;
    TShownMessages& operator=(const TShownMessages&) = delete;

    // The texts so far, forgotten afterwards.
    QStringList Take() { return std::exchange(FTexts, QStringList()); }

private:
    TMessageRedirect FRedirect;
    TMessageRedirect* FPrevious = nullptr;
    QStringList FTexts;
};

} // namespace rbtest
