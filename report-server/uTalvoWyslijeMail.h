#pragma once

#include "foundation/mail/WyslijEmail.h"

// The report server's SMTP sender: built as the base sender builds it, then sent in UTF-8, so that
// texts from any company database arrive intact.
class TTalvoWyslijeMail : public TWyslijeMail {
public:
    void BudujWiadomosc() override;
};
