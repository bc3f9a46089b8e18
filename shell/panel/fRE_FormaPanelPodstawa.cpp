/*
 * Lays out a panel with a content area above three buttons, runs it modally at full screen and
 * returns the result the buttons recorded. A click goes through a virtual handler to UstawWynik,
 * which writes fReturnActionPanel, and ShowPanel reads that field after the modal loop ends. The
 * on-screen keyboard is created and deleted on demand, so FKlawiatura also tells whether it is
 * shown.
 */
#include "shell/panel/fRE_FormaPanelPodstawa.h"

#include "foundation/messages/komunikaty.h"
#include "shell/panel/KlawiaturaEkranowa.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

QPushButton* PrzyciskPanelu(QWidget* AParent, const QString& AName)
{
    auto* button = new QPushButton(AParent);
    button->setObjectName(AName);
    // Enter belongs to the panel's fields.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

TfRE_FormaPanelPodstawa::TfRE_FormaPanelPodstawa(QWidget* AOwner) : TXPForm(AOwner)
{
    P_Srodek = new QWidget(this);
    P_Srodek->setObjectName(QStringLiteral("P_Srodek"));
    SB_Left = PrzyciskPanelu(this, QStringLiteral("SB_Left"));
    SB_Cent = PrzyciskPanelu(this, QStringLiteral("SB_Cent"));
    SB_Right = PrzyciskPanelu(this, QStringLiteral("SB_Right"));

    FUklad = new QVBoxLayout(this);
    FUklad->addWidget(P_Srodek, 1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(SB_Left);
    przyciski->addStretch(1);
    przyciski->addWidget(SB_Cent);
    przyciski->addStretch(1);
    przyciski->addWidget(SB_Right);
    FUklad->addLayout(przyciski);

    // The lambdas call virtual handlers, so an override in a derived panel runs without a
    // connection of its own.
    connect(SB_Left, &QPushButton::clicked, this, [this] { SB_LeftClick(); });
    connect(SB_Cent, &QPushButton::clicked, this, [this] { SB_CentClick(); });
    connect(SB_Right, &QPushButton::clicked, this, [this] { SB_RightClick(); });
}

TReturnActionPanel TfRE_FormaPanelPodstawa::ShowPanel()
{
    // Needed before each show: UstawWynik keeps the first result, so a reused panel would
    // otherwise return its previous answer.
    fReturnActionPanel = rapNone;
    ShowModal();
    return fReturnActionPanel;
}

int TfRE_FormaPanelPodstawa::ShowModal()
{
    setWindowState(windowState() | Qt::WindowFullScreen);
    return TXPForm::ShowModal();
}

void TfRE_FormaPanelPodstawa::FormActivate() {}

void TfRE_FormaPanelPodstawa::UstawWynik(TReturnActionPanel AWynik)
{
    // A derived handler can store rapOk first and then call the base one; the field is no longer
    // rapNone, so rapOk stays.
    if (fReturnActionPanel == rapNone)
        fReturnActionPanel = AWynik;
}

void TfRE_FormaPanelPodstawa::SB_RightClick() { UstawWynik(rapRight); }

void TfRE_FormaPanelPodstawa::SB_LeftClick() { UstawWynik(rapLeft); }

void TfRE_FormaPanelPodstawa::SB_CentClick() { UstawWynik(rapCent); }

void TfRE_FormaPanelPodstawa::ShowKomunikat(const QString& AText, int ASize)
{
    // The guard puts back the value found on entry, not simply true, and does so on an exception
    // too. A panel that had the scanner off before the message keeps it off afterwards.
    const auto przywroc = qScopeGuard([this, skaner = FWejscieSkanera] { FWejscieSkanera = skaner; });
    FWejscieSkanera = false;
    Inf(AText, ASize);
}

void TfRE_FormaPanelPodstawa::ToggleKlawiatura()
{
    if (FKlawiatura) {
        // Deleting the widget also takes it out of the layout; the pointer must then be cleared,
        // as the next call tests it.
        delete FKlawiatura;
        FKlawiatura = nullptr;
        return;
    }
    FKlawiatura = new TKlawiaturaEkranowa(this);
    // Between the panel's controls and its buttons.
    FUklad->insertWidget(1, FKlawiatura);
    FKlawiatura->show();
}

bool TfRE_FormaPanelPodstawa::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return TXPForm::event(event);
}
