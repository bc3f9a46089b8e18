/*
 * Sets the charset once the base class has built the message.
 */
#include "report-server/uTalvoWyslijeMail.h"

void TTalvoWyslijeMail::BudujWiadomosc()
{
    TWyslijeMail::BudujWiadomosc();
    IdMessage().CharSet = QStringLiteral("UTF-8");
}
