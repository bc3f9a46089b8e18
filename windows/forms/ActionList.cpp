/*
 * Makes child actions that each call the list's current OnExecute when triggered, so it may be set
 * after Add.
 */
#include "windows/forms/ActionList.h"

#include <QAction>

QAction* TActionList::Add(const QString& aName, const QString& aCaption)
{
    auto* action = new QAction(aCaption, this);
    action->setObjectName(aName);
    connect(action, &QAction::triggered, this, [this, action] {
        if (OnExecute)
            OnExecute(action);
    });
    return action;
}
