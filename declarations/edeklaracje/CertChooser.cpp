#include "declarations/edeklaracje/CertChooser.h"

#include "declarations/edeklaracje/CertDetailsDialog.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/SysUtils.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString NoCertificateChosen = QStringLiteral("Nie wybrano certyfikatu!");

QString ShortDate(const QDateTime& moment)
{
    return DateToStr(TDateTime::FromQDateTime(moment.toLocalTime()));
}

} // namespace

TCertChooser::TCertChooser(QWidget* AOwner) : TformaEDYCJA(AOwner)
{
    setWindowTitle(QStringLiteral("Wybierz certyfikat"));
    auto* prompt = new QLabel(QStringLiteral("Wybierz certyfikat kwalifikowany który ma zostać użyty do podpisywania "
                                             "dokumentów wysyłanych do systemu e-deklaracje."),
                              Pedycja);
    prompt->setWordWrap(true);
    prompt->setGeometry(8, 8, 540, 34);
    certListView = new QListWidget(Pedycja);
    certListView->setObjectName(QStringLiteral("certListView"));
    certListView->setViewMode(QListView::ListMode);
    certListView->setSelectionMode(QAbstractItemView::SingleSelection);
    certListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    certListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    certListView->setGeometry(8, 46, 540, 150);
    connect(certListView, &QListWidget::itemSelectionChanged, this, &TCertChooser::ShowDetails);

    const QStringList captions{QStringLiteral("Nazwa"),          QStringLiteral("Odcisk palca"),
                               QStringLiteral("Wystawiony przez"), QStringLiteral("Wystawiony dla"),
                               QStringLiteral("Okres ważności"), QStringLiteral("Użycie klucza")};
    QList<QLabel**> values{&LCertNazwa, &LCertOdPalca, &LCertWystPrzez, &LCertWystDla, &LCertOkWaz, &LCertUzKlucza};
    for (int row = 0; row < captions.size(); ++row) {
        const int top = 206 + row * 22;
        (new QLabel(captions[row], Pedycja))->setGeometry(8, top, 118, 20);
        *values[row] = new QLabel(Pedycja);
        (*values[row])->setGeometry(130, top, 418, 20);
        (*values[row])->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    QFont bold = LCertNazwa->font();
    bold.setBold(true);
    LCertNazwa->setFont(bold);

    SB_ShowCert = new QPushButton(QStringLiteral("&Pokaż certyfikat"), Pedycja);
    SB_ShowCert->setGeometry(8, 342, 150, 25);
    // Our own details window is always there.
    SB_ShowCert->setEnabled(true);
    connect(SB_ShowCert, &QPushButton::clicked, this, [this] { RunGuarded([this] { SB_ShowCertClick(); }); });

    LPominiete = new QLabel(Pedycja);
    LPominiete->setObjectName(QStringLiteral("LPominiete"));
    LPominiete->setWordWrap(true);
    LPominiete->hide();

    Pedycja->resize(556, 374);
    resize(556, 404);
    BBzapiszModalResult = mrOk;
    ShowDetails();
}

void TCertChooser::SetCertStore(const TCertStore* AStore)
{
    FCertStore = AStore;
    certListView->clear();
    if (!FCertStore)
        return;
    for (int index = 0; index < FCertStore->size(); ++index) {
        auto* item = new QListWidgetItem(FCertStore->at(index)->PublicKeyHash(), certListView);
        item->setData(Qt::UserRole, index);
    }
}

TX509CertificateRef TCertChooser::SelectedCert() const
{
    const QList<QListWidgetItem*> selected = certListView->selectedItems();
    if (selected.isEmpty() || !FCertStore)
        return nullptr;
    return FCertStore->value(selected.first()->data(Qt::UserRole).toInt());
}

void TCertChooser::SetSelectedCert(const QString& certSha1)
{
    const QString wanted = certSha1.trimmed();
    for (int row = 0; row < certListView->count(); ++row) {
        if (certListView->item(row)->text().trimmed() == wanted) {
            certListView->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

void TCertChooser::SetSkipped(const QList<TCertificateFolder::TSkipped>& ASkipped)
{
    QStringList linie{QStringLiteral("Pominięte pliki magazynu certyfikatów:")};
    bool haslo = false;
    for (const TCertificateFolder::TSkipped& plik : ASkipped) {
        linie << plik.FileName + QStringLiteral(": ") + plik.Reason;
        haslo = haslo || plik.Password;
    }
    if (haslo)
        linie << QStringLiteral("Magazyn czyta pliki PKCS#12 bez hasła: zapisz certyfikat w magazynie bez hasła.");
    LPominiete->setText(linie.join(u'\n'));
    LPominiete->setVisible(!ASkipped.isEmpty());
    const int wysokosc = ASkipped.isEmpty() ? 0 : LPominiete->heightForWidth(540);
    LPominiete->setGeometry(8, 374, 540, wysokosc);
    Pedycja->resize(556, ASkipped.isEmpty() ? 374 : 380 + wysokosc);
}

void TCertChooser::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    if (!SelectedCert()) {
        Inf(NoCertificateChosen, 100);
        setResult(mrNone);
        return;
    }
    setResult(mrOk);
}

void TCertChooser::BBanulujClick(QObject* Sender)
{
    certListView->clearSelection();
    TformaEDYCJA::BBanulujClick(Sender);
}

void TCertChooser::FormActivate()
{
    TformaEDYCJA::FormActivate();
    if (certListView->selectedItems().isEmpty() && certListView->count() > 0)
        certListView->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

void TCertChooser::SB_ShowCertClick()
{
    const TX509CertificateRef cert = SelectedCert();
    if (!cert) {
        Inf(NoCertificateChosen, 100);
        return;
    }
    TCertDetailsDialog details(*cert, this);
    details.exec();
}

void TCertChooser::ShowDetails()
{
    const TX509CertificateRef cert = SelectedCert();
    const TCertData data(cert.get());
    LCertNazwa->setText(cert ? data.PrzyjaznaNazwa : QStringLiteral("Brak"));
    LCertOdPalca->setText(data.OdciskPalca);
    LCertWystPrzez->setText(data.WystawionyPrzez);
    LCertWystDla->setText(data.WystawionyDla);
    LCertOkWaz->setText(cert ? QStringLiteral("od ") + ShortDate(cert->NotBefore()) + QStringLiteral(" do ")
                                   + ShortDate(cert->NotAfter())
                             : QString());
    LCertUzKlucza->setText(data.UzycieKlucza);
}
