#pragma once

#include <QObject>

// The quick-action bar's look, kept as one serialised object in a user parameter.
class TButtonsKonfigJSON : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Assigned MEMBER Assigned)
    Q_PROPERTY(bool ButtonsDisableThema MEMBER ButtonsDisableThema)
    Q_PROPERTY(bool ButtonsDisableFrame MEMBER ButtonsDisableFrame)
    Q_PROPERTY(bool ButtonsDisableHot MEMBER ButtonsDisableHot)

public:
    Q_INVOKABLE TButtonsKonfigJSON() = default;

    bool Assigned = false;
    bool ButtonsDisableThema = false;
    bool ButtonsDisableFrame = false;
    bool ButtonsDisableHot = false;
};
