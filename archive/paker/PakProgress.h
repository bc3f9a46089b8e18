#pragma once

#include "archive/paker/PakWindow.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// The progress state of one archiver operation: bars in KB, percentage and the time estimate. It pushes a
// text to the window only when the text changes.
class TPakProgress {
public:
    using TCallBack = std::function<void(int position, int max)>;

    // Without a window nothing is shown, the callback is not called and Cancel cannot be pressed.
    TPakProgress(std::unique_ptr<IPakWindow> window, TCallBack callBack);

    bool HasWindow() const { return FWindow != nullptr; }
    void Caption(const QString& text);
    void FileLabel(const QString& text);
    void Start(int64_t totalBytes);
    void FileStart(const QString& name, int64_t size);
    // After one block: the file bar by fileBytes, the overall bar by allBytes (both in bytes, counted in KB).
    void Block(int64_t fileBytes, int64_t allBytes);
    void FileEnd();
    void End();
    bool Cancelled() const;

    // "hh:nn:ss" of a span in milliseconds.
    static QString FormatSpan(int64_t ms);
    // The estimated total duration, or -1 while there is none.
    int64_t LastEstimate() const { return FAllTime; }

private:
    void ShowTimes();
    void ShowText(QString& shown, const QString& text, void (IPakWindow::*setter)(const QString&));

    std::unique_ptr<IPakWindow> FWindow;
    TCallBack FCallBack;
    QDateTime FStart;
    int FFileMax = 0;
    int FFilePos = 0;
    int FAllMax = 0;
    int FAllPos = 0;
    int64_t FAllTime = -1;
    QString FFileName;
    QString FElapsed;
    QString FEstimated;
    QString FAll;
    QString FProc;
};
