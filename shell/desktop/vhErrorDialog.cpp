/*
 * Writes an exception report to the host's log and, outside a server process, shows it in a modal
 * two-page dialog. The class name, message and detail come from a per-thread record that has to be
 * filled through WyjatekWatku before ShowErrorDialog is called. The same per-thread state
 * remembers the last message and tick, from which a quick repeat is recognised. A suppressed
 * repeat is still logged.
 */
#include "shell/desktop/vhErrorDialog.h"

#include "foundation/system/uGlobalInterface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ErrorDialog {

namespace {

struct TStanWatku {
    TWyjatek Wyjatek;
    // The message last shown and the tick of the last call.
    QString OstatniaWiadomosc;
    int64_t OstatniTick = 0;
    // Tells the first call from a repeat. Without it an empty message at tick 500 would equal the
    // initial empty text, lie within 1000 of tick 0 and not be shown.
    bool ByloWywolanie = false;
};

TStanWatku& Stan()
{
    // One state per thread: the same message on two threads is not a repeat.
    thread_local TStanWatku stan;
    return stan;
}

TTickCount& Tick()
{
    // Unlike the state, the clock is shared by the threads; it counts from its first use.
    static TTickCount tick = [] {
        static QElapsedTimer timer;
        if (!timer.isValid())
            timer.start();
        return timer.elapsed();
    };
    return tick;
}

} // namespace

TWyjatek& WyjatekWatku() { return Stan().Wyjatek; }

void SetTickCount(const TTickCount& ATickCount)
{
    // Initialised on the first call only, before the assignment below, so it keeps the real clock
    // however often the clock is replaced.
    static const TTickCount zegar = Tick();
    Tick() = ATickCount ? ATickCount : zegar;
}

} // namespace ErrorDialog

TvhErrorDialog::TvhErrorDialog(QWidget* AOwner) : TXPForm(AOwner)
{
    setFont(QApplication::font("QMessageBox"));
    setLayoutDirection(QApplication::layoutDirection());
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    auto* tresc = new QWidget(PageControl);
    auto* trescLayout = new QHBoxLayout(tresc);
    auto* ikona = new QLabel(tresc);
    ikona->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    ikona->setAlignment(Qt::AlignTop);
    trescLayout->addWidget(ikona);
    LMsg = new QLabel(tresc);
    LMsg->setWordWrap(true);
    trescLayout->addWidget(LMsg, 1);
    PageControl->addTab(tresc, QStringLiteral("Treść wyjątku"));
    MDetail = new QPlainTextEdit(PageControl);
    MDetail->setReadOnly(true);
    MDetail->setLineWrapMode(QPlainTextEdit::NoWrap);
    PageControl->addTab(MDetail, QStringLiteral("Szczegóły błędu"));
    layout->addWidget(PageControl);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    resize(460, 260);
}

void ShowErrorDialog(const QString& aText, const QString& ACaption)
{
    using namespace ErrorDialog;
    const QString crlf = QStringLiteral("\n\r");
    const TWyjatek& wyjatek = WyjatekWatku();
    QString log;
    if (!ACaption.isEmpty())
        log = aText.isEmpty() ? ACaption : ACaption + QStringLiteral(" - ") + aText + crlf;
    else
        log = aText;
    log += wyjatek.ClassName + crlf + wyjatek.Message + crlf + wyjatek.Detail;
    // Logged before the server check and the repeat check, so neither can lose a report. A server
    // returns before a widget is created.
    ServerHelperDoLog(log, 0);
    if (IsServerProcess())
        return;

    const QString caption = ACaption.isEmpty() ? wyjatek.ClassName : ACaption;
    const QString text = aText.isEmpty() ? wyjatek.Message : aText;
    TvhErrorDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.LMsg->setText(text);
    dialog.MDetail->setPlainText(wyjatek.Detail.isEmpty() ? text : wyjatek.Detail);

    TStanWatku& stan = Stan();
    const int64_t teraz = Tick()();
    // Only the exception's message is compared, not aText or the caption. Message "A" at tick 0 is
    // shown, at 400 suppressed, and at 600 shown again because the suppression cleared the stored
    // text. A gap of exactly 1000 still counts as a repeat.
    const bool pokaz = !stan.ByloWywolanie || wyjatek.Message != stan.OstatniaWiadomosc || teraz - stan.OstatniTick > 1000;
    stan.ByloWywolanie = true;
    stan.OstatniTick = teraz;
    if (!pokaz) {
        // The next identical report is shown again.
        stan.OstatniaWiadomosc.clear();
        return;
    }
    // Stored before the modal loop starts, so a report raised on this thread while the dialog is
    // open is already compared with this one.
    stan.OstatniaWiadomosc = wyjatek.Message;
    dialog.ShowModal();
}
