#pragma once

#include "windows/edit/formaEDYCJA.h"

class QPlainTextEdit;

// "Załącznik ORD-ZU": the justification of a corrected social-insurance declaration.
class TfZalacznikORD_ZU : public TformaEDYCJAWsp {
    Q_OBJECT

public:
    explicit TfZalacznikORD_ZU(QWidget* AOwner = nullptr);

    QPlainTextEdit* Memo1 = nullptr;

    QString Uzasadnienie() const;
    void SetUzasadnienie(const QString& value);

    // A justification that is blank after trimming is refused and the window stays open.
    void BBzapiszClick(QObject* Sender) override;
    // The memo is what the read-only view (edit key F2) locks.
    bool CanSetReadOnly(QObject* Component) const override;
    void SetControlReadOnly(QObject* Component, bool ReadOnly) override;
};
