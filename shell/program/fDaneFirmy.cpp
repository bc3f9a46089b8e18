/*
 * Shows the logged-in company's master data in a dialog that reads the configuration once, while
 * it is built. The constructor asks the configuration to prepare the company's data, then passes
 * each label and value to Wiersz, which adds a row to the shared form layout FDane.
 */
#include "shell/program/fDaneFirmy.h"

#include "system/config/Konfiguracja.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TfDaneFirmy::TfDaneFirmy(TKonfig& AKonfig, QWidget* AOwner) : QDialog(AOwner), FDane(new QFormLayout)
{
    setObjectName(QStringLiteral("fDaneFirmy"));
    setWindowTitle(QStringLiteral("Dane firmy"));
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(FDane);
    // This stays ahead of the rows: each label copies its text, so a value prepared later would
    // not reach the window.
    AKonfig.PrzygotujDaneFirmy(0);
    Wiersz(QStringLiteral("Identyfikator"), QStringLiteral("L_Ident"), AKonfig.AktFirmaIdent());
    Wiersz(QStringLiteral("Nazwa"), QStringLiteral("L_Nazwa"), AKonfig.NazwaFirmy());
    Wiersz(QStringLiteral("Nazwa skrócona"), QStringLiteral("L_NazwaSkrocona"), AKonfig.NazwaSkrocona());
    Wiersz(QStringLiteral("Adres"), QStringLiteral("L_Adres"), AKonfig.AdresUlica());
    // The empty label leaves the left column blank, so the post line reads as a continuation of
    // the address.
    Wiersz(QString(), QStringLiteral("L_Poczta"), AKonfig.AdresPoczta());
    Wiersz(QStringLiteral("NIP"), QStringLiteral("L_Nip"), AKonfig.Nip());
    Wiersz(QStringLiteral("REGON"), QStringLiteral("L_Regon"), AKonfig.Regon());
    Wiersz(QStringLiteral("Telefon"), QStringLiteral("L_Telefon"), AKonfig.Telefon());
    Wiersz(QStringLiteral("E-mail"), QStringLiteral("L_Email"), AKonfig.Email());
    auto* przyciski = new QDialogButtonBox(QDialogButtonBox::Close, this);
    przyciski->setObjectName(QStringLiteral("BB_Zamknij"));
    // A Close button has the reject role, so it arrives as rejected.
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    uklad->addWidget(przyciski);
}

void TfDaneFirmy::Wiersz(const QString& AEtykieta, const QString& ANazwa, const QString& AWartosc)
{
    auto* wartosc = new QLabel(AWartosc.trimmed(), this);
    wartosc->setObjectName(ANazwa);
    wartosc->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FDane->addRow(AEtykieta, wartosc);
}
