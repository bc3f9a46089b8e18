/*
 * Builds the about box in its constructor and picks the content by whether valid distributor data
 * exists. With such data the distributor's lines go to both the scrolling panel and Memo1, and the
 * maker's labels are hidden; without it Memo1 is hidden and the panel gets no lines. The version
 * and date labels are filled later, in showEvent, while Info switches the panel's visibility and
 * its animation together.
 */
#include "shell/desktop/AboutProg.h"

#include "controls/panels/AnimTxt.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/system/NazProg.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtDebug>
#include <QVBoxLayout>
#include <utility>

TfRE_AboutProg::TfRE_AboutProg(QWidget* AOwner) : TXPForm(AOwner)
{
    setWindowTitle(QStringLiteral("O programie"));
    const Global::TKlepsydraScope klepsydra;
    auto* layout = new QVBoxLayout(this);
    IM_Prog = new QLabel(this);
    IM_Prog->setAlignment(Qt::AlignCenter);
    layout->addWidget(IM_Prog);
    L_Wersja = new QLabel(this);
    L_Data = new QLabel(this);
    layout->addWidget(L_Wersja);
    layout->addWidget(L_Data);

    P_Dane = new QWidget(this);
    P_Dane->setMinimumSize(360, 150);
    auto* dane = new QVBoxLayout(P_Dane);
    // The maker and the product as the executable's version block names them.
    for (const auto& [podpis, klucz] : {std::pair{QStringLiteral("Producent"), QStringLiteral("CompanyName")},
                                        std::pair{QStringLiteral("Produkt"), QStringLiteral("ProductName")},
                                        std::pair{QStringLiteral("Program"), QStringLiteral("FileDescription")},
                                        std::pair{QStringLiteral("Wersja produktu"), QStringLiteral("ProductVersion")}}) {
        auto* label = new QLabel(podpis + QStringLiteral(": ") + Global::GetFileVersionInfoParam(klucz), P_Dane);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        dane->addWidget(label);
        KontaktProducenta << label;
    }
    // Left out of the layout for now; it joins only when there are distributor lines to put in the
    // maker's place.
    Memo1 = new QPlainTextEdit(P_Dane);
    Memo1->setReadOnly(true);
    layout->addWidget(P_Dane);

    P_Przewijanie = new TAnimTxt(this);
    P_Przewijanie->setObjectName(QStringLiteral("P_Przewijanie"));
    P_Przewijanie->SetScrollDelay(35);
    P_Przewijanie->setMinimumHeight(80);
    P_Przewijanie->hide();
    layout->addWidget(P_Przewijanie);

    auto* buttons = new QHBoxLayout;
    B_Info = new QPushButton(QStringLiteral("Info"), this);
    B_Info->hide();
    connect(B_Info, &QPushButton::clicked, this, &TfRE_AboutProg::Info);
    B_OK = new QPushButton(QStringLiteral("OK"), this);
    connect(B_OK, &QPushButton::clicked, this, &QDialog::accept);
    // Closing by any button ends in finished, so the animation stops there and need not be handled
    // by each way out.
    connect(this, &QDialog::finished, P_Przewijanie, [this] { P_Przewijanie->StopAnimation(); });
    buttons->addStretch(1);
    buttons->addWidget(B_Info);
    buttons->addWidget(B_OK);
    layout->addLayout(buttons);

    const bool dysData = zg_NazProg && zg_NazProg->JestDysData();
    QStringList linie;
    if (dysData) {
        linie << QStringLiteral("Dystrybutor:");
        for (int nr = 0; nr <= 7; ++nr)
            linie << zg_NazProg->DaneDystrybutora(nr);
        P_Przewijanie->SetLines(linie.mid(0, 6) + QStringList{QString()} + linie.mid(6)
                                + QStringList{QString(), QString()});
    }

    // Only a program name starting with "res" stands for a picture; with another name, or without
    // zg_NazProg, the label is hidden.
    if (biblStr::NazwaProgramu.startsWith(QStringLiteral("res")) && zg_NazProg) {
        QImage image;
        try {
            zg_NazProg->LoadBitmapNazProg(image, biblStr::NazwaProgramu);
        } catch (const Exception& e) {
            // The box shows without the program's picture; the reason goes to the log.
            qWarning().noquote() << QStringLiteral("Nie wczytano obrazu programu %1: %2").arg(biblStr::NazwaProgramu, e.Message());
            image = QImage();
        }
        IM_Prog->setPixmap(QPixmap::fromImage(image));
    } else {
        IM_Prog->hide();
    }

    if (dysData) {
        Memo1->setPlainText(linie.join(u'\n'));
        Memo1->setGeometry(0, 0, P_Dane->width(), P_Dane->height());
        // The labels are hidden, not deleted, so the pointers in KontaktProducenta stay valid.
        for (QLabel* label : std::as_const(KontaktProducenta))
            label->hide();
        dane->addWidget(Memo1);
    } else {
        Memo1->hide();
    }
}

void TfRE_AboutProg::showEvent(QShowEvent* event)
{
    TXPForm::showEvent(event);
    L_Wersja->setText(QStringLiteral("Wersja ") + Global::GetFileVersionInfoParam(QStringLiteral("FileVersion")));
    L_Data->setText(Global::GetFileVersionInfoParam(QStringLiteral("Data")));
}

const QStringList& TfRE_AboutProg::TekstPrzewijany() const
{
    return P_Przewijanie->Lines();
}

void TfRE_AboutProg::Info()
{
    // isHidden tells the panel's own state, whereas isVisible would also be false while the window
    // itself is not on screen.
    const bool pokaz = P_Przewijanie->isHidden();
    P_Przewijanie->setVisible(pokaz);
    P_Przewijanie->SetActive(pokaz);
}

void ShowAboutProg()
{
    TfRE_AboutProg about;
    about.ShowModal();
}
