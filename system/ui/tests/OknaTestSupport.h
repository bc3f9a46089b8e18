#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace oknatest {

// Runs the action on each modal window of the given class each time it is shown and active, for as long
// as the object lives; the number of showings is counted.
template <class Okno>
class TPrzyOknie {
public:
    explicit TPrzyOknie(std::function<void(Okno&)> akcja) : FAkcja(std::move(akcja)), FTimer(std::make_unique<QTimer>())
    {
        FTimer->setInterval(10);
        QObject::connect(FTimer.get(), &QTimer::timeout, [this] {
            QWidget* aktywne = QApplication::activeModalWidget();
            // The window met last has closed (or another stands over it): it may be met again.
            if (aktywne != FOstatnie)
                FOstatnie = nullptr;
            auto* okno = qobject_cast<Okno*>(aktywne);
            if (!okno || okno == FOstatnie || !okno->isActiveWindow())
                return;
            FOstatnie = okno;
            ++Pokazane;
            FAkcja(*okno);
            // Closed by the action: its next showing is met again, even without a tick between.
            if (!okno->isVisible())
                FOstatnie = nullptr;
        });
        FTimer->start();
    }
    ~TPrzyOknie() { FTimer->stop(); }
    TPrzyOknie(const TPrzyOknie&) = delete;
    TPrzyOknie& operator=(const TPrzyOknie&) = delete;

    int Pokazane = 0;

private:
    std::function<void(Okno&)> FAkcja;
    std::unique_ptr<QTimer> FTimer;
    QWidget* FOstatnie = nullptr;
};

} // namespace oknatest
