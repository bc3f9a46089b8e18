#include "declarations/edeklaracje/CertDetailsDialog.h"

#include "declarations/edeklaracje/SBCertSelector.h"
#include "platform/rtl/SysUtils.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Date(const QDateTime& moment)
{
    return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), TDateTime::FromQDateTime(moment.toLocalTime()));
}

} // namespace

TCertDetailsDialog::TCertDetailsDialog(const TX509Certificate& ACert, QWidget* AParent) : QDialog(AParent)
{
    setWindowTitle(QStringLiteral("Certyfikat"));
    auto* layout = new QVBoxLayout(this);
    FForm = new QFormLayout;
    layout->addLayout(FForm);
    const QList<QPair<QString, QString>> rows{
        {QStringLiteral("Przyjazna nazwa"), ACert.FriendlyName()},
        {QStringLiteral("Wystawiony dla"), ACert.SubjectName()},
        {QStringLiteral("Wystawiony przez"), ACert.IssuerName()},
        {QStringLiteral("Numer seryjny"), ACert.SerialNumber()},
        {QStringLiteral("Ważny od"), Date(ACert.NotBefore())},
        {QStringLiteral("Ważny do"), Date(ACert.NotAfter())},
        {QStringLiteral("Użycie klucza"), TSBCertSelector::KeyUsageText(ACert)},
        {QStringLiteral("Odcisk palca"), ACert.PublicKeyHash()},
        {QStringLiteral("Skrót SHA-256"),
         QString::fromLatin1(QCryptographicHash::hash(ACert.Der(), QCryptographicHash::Sha256).toHex(':').toUpper())},
    };
    for (const auto& [caption, value] : rows) {
        auto* edit = new QLineEdit(value, this);
        edit->setReadOnly(true);
        edit->setCursorPosition(0);
        edit->setMinimumWidth(420);
        FForm->addRow(caption, edit);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&Zamknij"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString TCertDetailsDialog::Value(const QString& caption) const
{
    for (int row = 0; row < FForm->rowCount(); ++row) {
        const auto* label = qobject_cast<QLabel*>(FForm->itemAt(row, QFormLayout::LabelRole)->widget());
        if (label && label->text() == caption)
            return qobject_cast<QLineEdit*>(FForm->itemAt(row, QFormLayout::FieldRole)->widget())->text();
    }
    return {};
}
