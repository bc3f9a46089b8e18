/*
 * Turns the byte counts of an archiver run into bar positions, a percentage and time texts for an
 * optional window. Start sets the overall range and restarts the clock, FileStart sets the range
 * of one file, and Block then advances both bars and refreshes the texts. End fills the overall
 * bar.
 */
#include "archive/paker/PakProgress.h"

#include <algorithm>
#include <cstdlib>

TPakWindowFactory PakWindowFactory;
TPakErrorWindow PakErrorWindow;

TPakProgress::TPakProgress(std::unique_ptr<IPakWindow> window, TCallBack callBack)
    : FWindow(std::move(window)), FCallBack(std::move(callBack)), FStart(QDateTime::currentDateTime())
{
}

void TPakProgress::Caption(const QString& text)
{
    if (FWindow)
        FWindow->SetCaption(text);
}

void TPakProgress::ShowText(QString& shown, const QString& text, void (IPakWindow::*setter)(const QString&))
{
    if (!FWindow || shown == text)
        return;
    shown = text;
    (FWindow.get()->*setter)(text);
}

void TPakProgress::FileLabel(const QString& text) { ShowText(FFileName, text, &IPakWindow::SetFileName); }

void TPakProgress::Start(int64_t totalBytes)
{
    FStart = QDateTime::currentDateTime();
    FAllTime = -1;
    FAllMax = int(totalBytes / 1024);
    FAllPos = 0;
    if (FWindow) {
        FWindow->SetAllBar(FAllMax, 0);
        ShowText(FProc, QStringLiteral("0 %"), &IPakWindow::SetProc);
    }
}

void TPakProgress::FileStart(const QString& name, int64_t size)
{
    FFileMax = int(size / 1024);
    FFilePos = 0;
    if (FWindow)
        FWindow->SetFileBar(FFileMax, 0);
    FileLabel(name);
}

void TPakProgress::Block(int64_t fileBytes, int64_t allBytes)
{
    if (!FWindow)
        return;
    // Each count is cut to whole KB, so 1536 bytes add 1 and anything under 1024 adds nothing; a
    // bar can lag but not pass its maximum.
    FFilePos = std::min(FFileMax, FFilePos + int(fileBytes / 1024));
    FAllPos = std::min(FAllMax, FAllPos + int(allBytes / 1024));
    FWindow->SetFileBar(FFileMax, FFilePos);
    FWindow->SetAllBar(FAllMax, FAllPos);
    if (FCallBack)
        FCallBack(FAllPos, FAllMax);
    // A total under 1 KB gives a maximum of 0, which must not be divided by.
    ShowText(FProc, FAllMax == 0 ? QStringLiteral("0 %") : QStringLiteral("%1 %").arg(int64_t(FAllPos) * 100 / FAllMax),
             &IPakWindow::SetProc);
    ShowTimes();
}

void TPakProgress::ShowTimes()
{
    const int64_t elapsed = FStart.msecsTo(QDateTime::currentDateTime());
    ShowText(FElapsed, FormatSpan(elapsed), &IPakWindow::SetElapsed);
    if (elapsed <= 1000 || FAllPos <= 0)
        return;
    // After 10000 ms at 250 of 1000 KB the estimate is 40000 ms, with 30000 left.
    const int64_t estimate = elapsed * FAllMax / FAllPos;
    // An estimate within 5% of the last one kept is dropped: 41000 after 40000 changes neither
    // text.
    if (FAllTime >= 0 && std::abs(estimate - FAllTime) <= FAllTime / 20)
        return;
    FAllTime = estimate;
    ShowText(FEstimated, FormatSpan(estimate - elapsed), &IPakWindow::SetEstimated);
    ShowText(FAll, FormatSpan(estimate), &IPakWindow::SetAll);
}

void TPakProgress::FileEnd()
{
    if (FWindow)
        FWindow->SetFileBar(FFileMax, 0);
    FileLabel(QString());
}

void TPakProgress::End()
{
    if (!FWindow)
        return;
    FileLabel(QStringLiteral("Koniec"));
    FWindow->SetFileBar(FFileMax, 0);
    // Rounding down in Block can leave the position short of the maximum.
    FAllPos = FAllMax;
    FWindow->SetAllBar(FAllMax, FAllMax);
}

bool TPakProgress::Cancelled() const { return FWindow && FWindow->UserBreak(); }

QString TPakProgress::FormatSpan(int64_t ms)
{
    // A negative span, as after the clock is set back, shows as zero; 3725000 ms gives "01:02:05".
    const int64_t seconds = std::max<int64_t>(0, ms / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
