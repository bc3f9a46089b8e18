/*
 * Asks the user for one line of text in a modal dialog and hands it back through the string it was
 * given, limited to what an 8-bit text of fixed size can hold.
 */
#include "windows/dialogs/oPytajTekstAsk.h"

#include "foundation/toolbox/GlobalText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfPytajTextAsk::TfPytajTextAsk(QWidget* AOwner) : TformaEDYCJA(AOwner)
{
    setWindowTitle(QStringLiteral("Tekst pytania"));
    Edit1 = new QLineEdit(Pedycja);
    Edit1->setMaxLength(256);
    auto* pole = new QHBoxLayout(Pedycja);
    pole->setContentsMargins(16, 16, 15, 16);
    pole->addWidget(Edit1);
    Pedycja->resize(240, 59);
    resize(240, 89);
    BBzapiszModalResult = mrOk;
    BBzapisz->setDefault(true);
    BBzapisz->setAutoDefault(true);
    setFocusProxy(Edit1);
}

void PodajTekstAsk(QString& Value, int Capacity, const QString& Prompt)
{
    TfPytajTextAsk dialog;
    // The round trip through the 8-bit code page lets the user start from the text in the form the
    // answer will have.
    dialog.Edit1->setText(Global::convertToString(Global::convertToAnsiString(Value)));
    dialog.setWindowTitle(Prompt);
    if (dialog.ShowModal() != mrOk)
        return;
    // The cuts count bytes: 256 typed single-byte characters become 255, then 40 for a Capacity of
    // 40. A negative Capacity counts as 0.
    const QByteArray answer = Global::convertToAnsiString(dialog.Edit1->text()).left(255);
    Value = Global::convertToString(answer.left(std::max(Capacity, 0)));
}
