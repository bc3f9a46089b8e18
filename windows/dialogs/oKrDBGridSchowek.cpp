/*
 * Asks which grid rows to copy and whether to include column titles; it copies nothing itself. A
 * caller gets the shared dialog from CopyGridToClipDialog, sets the starting choices, and reads
 * userResult and copyHeaders afterwards. FormActivate resets the result to -1 and the confirming
 * button replaces it with the chosen range, so an unconfirmed dialog reads as cancelled.
 */
#include "windows/dialogs/oKrDBGridSchowek.h"

#include "foundation/forms/ModalResult.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QPointer>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfCopyGridToClip::TfCopyGridToClip(QWidget* AOwner) : TformaEDYCJAWsp(AOwner)
{
    setObjectName(QStringLiteral("fCopyGridToClip"));
    setWindowTitle(QStringLiteral("Kopiowanie do schowka"));
    resize(240, 173);
    Pedycja->setGeometry(0, 0, 240, 140);
    auto* layout = new QVBoxLayout(Pedycja);
    layout->setContentsMargins(10, 10, 10, 10);
    GB_Option = new QGroupBox(QStringLiteral(" Zakres wierszy "), Pedycja);
    auto* group = new QVBoxLayout(GB_Option);
    // The three buttons share one parent, which makes them exclude one another.
    RB_Chosen = new QRadioButton(QStringLiteral("Aktualny"), GB_Option);
    RB_Selected = new QRadioButton(QStringLiteral("Zaznaczone"), GB_Option);
    RB_All = new QRadioButton(QStringLiteral("Wszystkie"), GB_Option);
    group->addWidget(RB_Chosen);
    group->addWidget(RB_Selected);
    group->addWidget(RB_All);
    RB_Chosen->setChecked(true);
    CB_CopyHeaders = new QCheckBox(QStringLiteral("Kopiuj nagłówki kolumn"), Pedycja);
    layout->addWidget(GB_Option);
    layout->addWidget(CB_CopyHeaders);
    BBzapisz->setText(QStringLiteral("&Ok"));
    BBzapisz->setGeometry(4, 145, 75, 25);
    BBanuluj->setGeometry(83, 145, 75, 25);
    BBpomoc->setGeometry(162, 145, 75, 25);
    BBzapiszModalResult = mrOk;
    // The clicked signal comes from the user, not from setChecked, which is why SetcopyHeaders
    // updates the field itself.
    connect(CB_CopyHeaders, &QCheckBox::clicked, this, [this] { CB_CopyHeadersClick(); });
}

void TfCopyGridToClip::SetcopyHeaders(bool value)
{
    FCopyHeaders = value;
    CB_CopyHeaders->setChecked(value);
}

void TfCopyGridToClip::SetactiveSelected(bool value)
{
    // Checking another button along with disabling this one keeps an unavailable range from
    // staying chosen.
    RB_Selected->setEnabled(value);
    if (value)
        RB_Selected->setChecked(true);
    else
        RB_Chosen->setChecked(true);
}

void TfCopyGridToClip::FormActivate()
{
    TformaEDYCJAWsp::FormActivate();
    // Clears the result of an earlier use, since the same dialog object is shown again and again.
    FUserResult = -1;
}

void TfCopyGridToClip::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJAWsp::BBzapiszClick(Sender);
    // Whatever is neither the first nor the second button counts as all rows.
    FUserResult = RB_Chosen->isChecked() ? 0 : RB_Selected->isChecked() ? 1 : 2;
}

void TfCopyGridToClip::CB_CopyHeadersClick() { FCopyHeaders = CB_CopyHeaders->isChecked(); }

namespace {
// Holds the one dialog for both functions below. QPointer turns null when the dialog is deleted,
// so neither can return a dangling pointer.
QPointer<TfCopyGridToClip>& MadeDialog()
{
    static QPointer<TfCopyGridToClip> dialog;
    return dialog;
}
} // namespace

TfCopyGridToClip& CopyGridToClipDialog()
{
    // Taken by reference, so that the dialog made below is stored for later calls.
    QPointer<TfCopyGridToClip>& dialog = MadeDialog();
    if (!dialog) {
        dialog = new TfCopyGridToClip;
        // Freed with the program's other windows.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        // The dialog has no parent to delete it, so its deletion is tied to the end of the
        // application.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog.data(), &QObject::deleteLater);
    }
    return *dialog;
}

// Does not create the dialog, which lets a caller check for it without side effects.
TfCopyGridToClip* CopyGridToClipDialogIfMade() { return MadeDialog().data(); }
