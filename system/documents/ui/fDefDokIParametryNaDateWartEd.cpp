#include "system/documents/ui/fDefDokIParametryNaDateWartEd.h"

#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "foundation/forms/ModalResult.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

TfDefDokIParametryNaDateWartEd::TfDefDokIParametryNaDateWartEd(QWidget* AOwner) : TformaEDYCJAWsp(AOwner)
{
    setWindowTitle(QStringLiteral("Edycja parametru"));
    const auto label = [this](const QString& text, int top) {
        auto* l = new QLabel(text, Pedycja);
        l->setGeometry(12, top, 90, 21);
        return l;
    };
    label(QStringLiteral("Nazwa"), 12);
    L_Wart = label(QString(), 12);
    L_Wart->setObjectName(QStringLiteral("L_Wart"));
    L_Wart->setGeometry(108, 12, 360, 21);
    L_Wart->setWordWrap(true);
    label(QStringLiteral("Wartość"), 48);
    QE_Wart = new TQEdit(Pedycja);
    QE_Wart->setObjectName(QStringLiteral("QE_Wart"));
    QE_Wart->Settypdanych(TINTEGER);
    QE_Wart->setGeometry(108, 48, 120, 21);
    CB_Wart = new QComboBox(Pedycja);
    CB_Wart->setObjectName(QStringLiteral("CB_Wart"));
    CB_Wart->setGeometry(108, 48, 360, 21);
    E_Wart = new QLineEdit(Pedycja);
    E_Wart->setObjectName(QStringLiteral("E_Wart"));
    E_Wart->setGeometry(108, 48, 360, 21);
    label(QStringLiteral("Obowiązuje od"), 84);
    DE_Od = new TDateEdit(Pedycja);
    DE_Od->setObjectName(QStringLiteral("DE_Od"));
    DE_Od->setGeometry(108, 84, 120, 21);
    Pedycja->setFixedHeight(120);
    SetVisibelWartKind(0);
}

void TfDefDokIParametryNaDateWartEd::SetVisibelWartKind(int32_t AValue)
{
    FVisibelWartKind = AValue;
    QE_Wart->setVisible(AValue == 0);
    CB_Wart->setVisible(AValue == 1);
    E_Wart->setVisible(AValue == 2);
}

int32_t TfDefDokIParametryNaDateWartEd::GetWartInt() const
{
    switch (FVisibelWartKind) {
    case 0: return QE_Wart->Value().toInt();
    case 1: return CB_Wart->currentIndex();
    default: return 0;
    }
}

void TfDefDokIParametryNaDateWartEd::SetWartInt(int32_t AValue)
{
    switch (FVisibelWartKind) {
    case 0: QE_Wart->SetValue(AValue); break;
    case 1: CB_Wart->setCurrentIndex(AValue >= 0 && AValue < CB_Wart->count() ? AValue : (CB_Wart->count() > 0 ? 0 : -1)); break;
    default: E_Wart->setText(QString::number(AValue)); break;
    }
}

void TfDefDokIParametryNaDateWartEd::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJAWsp::BBzapiszClick(Sender);
    done(mrOk);
}
