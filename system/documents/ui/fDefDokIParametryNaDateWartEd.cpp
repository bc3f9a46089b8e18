/*
 * Builds a small modal editor for one value: a caption, one of three value controls and a starting
 * date. SetVisibelWartKind decides which control shows, and GetWartInt and SetWartInt then read
 * and write by that same kind, so the kind has to be set before the value. Saving runs the base
 * handler and then closes the window with OK.
 */
#include "system/documents/ui/fDefDokIParametryNaDateWartEd.h"

#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "foundation/forms/ModalResult.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TfDefDokIParametryNaDateWartEd::TfDefDokIParametryNaDateWartEd(QWidget* AOwner) : TformaEDYCJAWsp(AOwner)
{
    setWindowTitle(QStringLiteral("Edycja parametru"));
    auto* form = new QFormLayout(Pedycja);
    form->setContentsMargins(12, 12, 12, 12);
    form->setVerticalSpacing(12);
    L_Wart = new QLabel(Pedycja);
    L_Wart->setObjectName(QStringLiteral("L_Wart"));
    L_Wart->setWordWrap(true);
    L_Wart->setMinimumWidth(360);
    form->addRow(QStringLiteral("Nazwa"), L_Wart);
    QE_Wart = new TQEdit(Pedycja);
    QE_Wart->setObjectName(QStringLiteral("QE_Wart"));
    QE_Wart->Settypdanych(TINTEGER);
    QE_Wart->setFixedWidth(120);
    CB_Wart = new QComboBox(Pedycja);
    CB_Wart->setObjectName(QStringLiteral("CB_Wart"));
    CB_Wart->setMinimumWidth(360);
    E_Wart = new QLineEdit(Pedycja);
    E_Wart->setObjectName(QStringLiteral("E_Wart"));
    E_Wart->setMinimumWidth(360);
    // One of the three shows, as the parameter's kind of value says.
    auto* wartosc = new QHBoxLayout;
    for (QWidget* control : std::initializer_list<QWidget*>{QE_Wart, CB_Wart, E_Wart})
        wartosc->addWidget(control);
    wartosc->addStretch();
    form->addRow(QStringLiteral("Wartość"), wartosc);
    DE_Od = new TDateEdit(Pedycja);
    DE_Od->setObjectName(QStringLiteral("DE_Od"));
    DE_Od->setFixedWidth(120);
    auto* od = new QHBoxLayout;
    od->addWidget(DE_Od);
    od->addStretch();
    form->addRow(QStringLiteral("Obowiązuje od"), od);
    // The panel takes what its captions and its widest kind of value need; the window's buttons go under it.
    SetVisibelWartKind(1);
    // A layout's size hint leaves hidden controls out, so the list, with its minimum width of 360,
    // is shown while the panel is measured.
    const QSize panel = form->sizeHint().expandedTo(QSize(480, 120));
    Pedycja->setGeometry(0, 0, panel.width(), panel.height());
    resize(panel.width(), panel.height() + OdstepPodPEdycja);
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
    // A position outside the list falls back to the first item: with three items both 5 and -1
    // select 0. An empty list gets -1, which means no selection.
    case 1: CB_Wart->setCurrentIndex(AValue >= 0 && AValue < CB_Wart->count() ? AValue : (CB_Wart->count() > 0 ? 0 : -1)); break;
    default: E_Wart->setText(QString::number(AValue)); break;
    }
}

void TfDefDokIParametryNaDateWartEd::BBzapiszClick(QObject* Sender)
{
    // The base handler goes first: if it throws, done is not reached and the window stays open.
    TformaEDYCJAWsp::BBzapiszClick(Sender);
    done(mrOk);
}
