#pragma once

#include "platform/crypto/X509Certificate.h"

#include <QDialog>

class QFormLayout;

// "Certyfikat": what a certificate says (subject, issuer, serial number, validity, key usage, key hash,
// SHA-256 fingerprint), read-only, closed with one button.
class TCertDetailsDialog : public QDialog {
    Q_OBJECT

public:
    TCertDetailsDialog(const TX509Certificate& ACert, QWidget* AParent = nullptr);

    // The shown value of a row by its caption; empty for no such row.
    QString Value(const QString& caption) const;

private:
    QFormLayout* FForm = nullptr;
};
