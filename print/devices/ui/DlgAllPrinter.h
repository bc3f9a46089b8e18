#pragma once

#include <QObject>

class QDialog;
class QEvent;
class QWidget;
class TAllPrinter;

// The base of the common dialogs of the multi-output printer: runs a dialog modally over the application,
// centred horizontally and at a third of the free screen height.
class TAllCommonDialog : public QObject {
    Q_OBJECT

public:
    explicit TAllCommonDialog(QObject* AOwner = nullptr);

    // The open dialog; none while no dialog runs.
    QWidget* Handle() const { return FHandle; }
    int HelpContext = 0;

    // True when the user confirmed.
    virtual bool Execute() = 0;

protected:
    // Sees every event of the open dialog first: F1 shows the help context when one is set and is then
    // used up; anything else goes on.
    virtual bool ApplicationMessageHook(QEvent* event);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Runs the dialog modally and gives the window that was active before back its activation, also after
    // a failure; true when it was accepted.
    virtual bool RunModalDialog(QDialog& dialog);

private:
    QWidget* FHandle = nullptr;
};

// The printer setup of the printer selected in the multi-output printer: its page setup, applied to the
// device when confirmed; a cancelled dialog leaves the printer and its settings as they were.
class TAllPrinterDialog : public TAllCommonDialog {
    Q_OBJECT

public:
    explicit TAllPrinterDialog(QObject* AOwner = nullptr);
    TAllPrinterDialog(TAllPrinter& urzadzenie, QObject* AOwner);

    bool Execute() override;

private:
    TAllPrinter& FUrzadzenie;
};
