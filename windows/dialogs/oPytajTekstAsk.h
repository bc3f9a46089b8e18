#pragma once

#include "windows/edit/formaEDYCJA.h"

#include <QString>

class QLineEdit;

// The one-line text question of report scripts.
class TfPytajTextAsk : public TformaEDYCJA {
    Q_OBJECT

public:
    explicit TfPytajTextAsk(QWidget* AOwner = nullptr);

    QLineEdit* Edit1 = nullptr;
};

// Asks for a text under the caption Prompt, starting from Value. On OK the answer, as the 8-bit code
// page keeps it and cut to 255 characters, replaces Value cut to Capacity characters; any other close
// leaves Value as it was.
void PodajTekstAsk(QString& Value, int Capacity, const QString& Prompt);
