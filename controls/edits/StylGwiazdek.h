#pragma once

#include <QProxyStyle>

class QLineEdit;

// A password edit's style that shows an asterisk for every character, whatever the platform's style shows.
class TStylGwiazdek : public QProxyStyle {
public:
    // The style belongs to AOwner: the edit itself, or a window that outlives the edit's use of it.
    explicit TStylGwiazdek(QObject* AOwner);

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

// Makes AEdit a password edit showing asterisks; the style belongs to AOwner, or to the edit when none is given.
void HasloGwiazdkami(QLineEdit* AEdit, QObject* AOwner = nullptr);
