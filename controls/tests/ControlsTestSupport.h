#pragma once

#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/FormatSettings.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// A shown, active window holding the control under test and a plain edit the focus can move to.
class TTestForm : public QWidget {
public:
    explicit TTestForm(QWidget* control)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(control);
        Other = new QLineEdit(this);
        layout->addWidget(Other);
        resize(400, 120);
        show();
        activateWindow();
        Active = QTest::qWaitForWindowActive(this);
    }

    QLineEdit* Other = nullptr;
    bool Active = false;
};

// Messages that would be shown are collected instead.
class TMessageCatcher {
public:
    TMessageCatcher()
    {
        FRedirect.Active = true;
        FRedirect.TextReceiver = [this](const QString& text) { Texts << text; };
        MessageRedirect = &FRedirect;
    }
    ~TMessageCatcher() { MessageRedirect = nullptr; }
    TMessageCatcher(const TMessageCatcher&) = delete;
    TMessageCatcher& operator=(const TMessageCatcher&) = delete;

    QStringList Texts;

private:
    TMessageRedirect FRedirect;
};

// Polish number and date settings with dd.mm.yyyy dates.
class TPolishDates {
public:
    TPolishDates()
    {
        FormatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        FormatSettings().DateSeparator = u'.';
        FormatSettings().DecimalSeparator = u',';
        FormatSettings().ThousandSeparator = QChar(0x00A0);
    }

private:
    TFormatSettingsGuard FGuard;
};
