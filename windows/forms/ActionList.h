#pragma once

#include <QObject>
#include <functional>

class QAction;

// A window's list of the actions that open windows: its child actions.
class TActionList : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Makes an action of the list; OnExecute hears of each of its runs before any other handler.
    QAction* Add(const QString& aName, const QString& aCaption);

    std::function<void(QAction* aAction)> OnExecute;
};
