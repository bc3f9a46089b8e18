#pragma once

#include "foundation/forms/XPForm.h"

#include <QString>
#include <cstdint>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QTabWidget;

// The exception dialog: the message on the first page, the details on the second.
class TvhErrorDialog : public TXPForm {
    Q_OBJECT

public:
    explicit TvhErrorDialog(QWidget* AOwner = nullptr);

    QTabWidget* PageControl = nullptr;
    QLabel* LMsg = nullptr;
    QPlainTextEdit* MDetail = nullptr;
};

namespace ErrorDialog {

// What an exception hook of the hosting program tells about the last exception of this thread; empty
// unless one fills it.
struct TWyjatek {
    QString ClassName;
    QString Message;
    QString Detail;
};
TWyjatek& WyjatekWatku();

// The millisecond tick the repeat rule counts with; tests set their own clock, an empty one restores the real one.
using TTickCount = std::function<int64_t()>;
void SetTickCount(const TTickCount& ATickCount);

} // namespace ErrorDialog

// Logs the report through the host's log, and shows it unless the host runs as a server; an identical report
// within 1000 ms of the previous call is shown only once.
void ShowErrorDialog(const QString& aText, const QString& ACaption);
