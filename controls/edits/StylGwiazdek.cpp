/*
 * Swaps a line edit's password mask for an asterisk by answering one style hint. QWidget::setStyle
 * takes no ownership, so the style's parent must keep it alive while in use.
 */
#include "controls/edits/StylGwiazdek.h"

#include <QLineEdit>

TStylGwiazdek::TStylGwiazdek(QObject* AOwner)
{
    setParent(AOwner);
}

int TStylGwiazdek::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    if (hint == SH_LineEdit_PasswordCharacter)
        return u'*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void HasloGwiazdkami(QLineEdit* AEdit, QObject* AOwner)
{
    AEdit->setStyle(new TStylGwiazdek(AOwner != nullptr ? AOwner : AEdit));
    AEdit->setEchoMode(QLineEdit::Password);
}
