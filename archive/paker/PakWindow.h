#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The archiver's progress window as the archiver drives it; the window itself lives in the ui part.
class IPakWindow {
public:
    virtual ~IPakWindow() = default;
    virtual void SetCaption(const QString& text) = 0;
    virtual void SetFileName(const QString& text) = 0;
    virtual void SetFileBar(int max, int position) = 0;
    virtual void SetAllBar(int max, int position) = 0;
    virtual void SetElapsed(const QString& text) = 0;
    virtual void SetEstimated(const QString& text) = 0;
    virtual void SetAll(const QString& text) = 0;
    virtual void SetProc(const QString& text) = 0;
    // The Cancel button was pressed.
    virtual bool UserBreak() const = 0;
};

// Filled by the ui part: makes the shown progress window, and shows the error list modally.
using TPakWindowFactory = std::function<std::unique_ptr<IPakWindow>()>;
using TPakErrorWindow = std::function<void(const QStringList&)>;
extern TPakWindowFactory PakWindowFactory;
extern TPakErrorWindow PakErrorWindow;
