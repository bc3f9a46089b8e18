#pragma once

#include "foundation/messages/komunikaty.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "database/tests/vhDatabaseTestSupport.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <ostream>

namespace wintest {

// Collects the texts of messages instead of showing them and answers questions with the given buttons.
class TMessages {
public:
    explicit TMessages(QList<TKomButtonType> answers = {})
    {
        FRedirect.Active = true;
        FRedirect.TextReceiver = [this](const QString& text) { Texts << text; };
        FPrevious = MessageRedirect;
        MessageRedirect = &FRedirect;
        PresetAnswers = std::move(answers);
    }
    ~TMessages()
    {
        MessageRedirect = FPrevious;
        PresetAnswers.clear();
    }
    TMessages(const TMessages&) = delete;
    TMessages& operator=(const TMessages&) = delete;

    QStringList Texts;

private:
    TMessageRedirect FRedirect;
    TMessageRedirect* FPrevious = nullptr;
};

// Runs the action on the next modal window once it is shown and active (the caller then runs it modally).
inline void WhenModal(const std::function<void(QWidget*)>& action, QWidget* previous = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action, previous] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == previous || !modal->isActiveWindow())
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

} // namespace wintest
