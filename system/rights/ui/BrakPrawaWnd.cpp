#include "system/rights/ui/BrakPrawaWnd.h"

#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TfBrakPrawaWnd::TfBrakPrawaWnd(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      Panel1(new QFrame(this)),
      Bevel1(new QFrame(Panel1)),
      Notebook1(new QStackedWidget(Panel1)),
      L_BrakDost(new QLabel(QStringLiteral("Brak dostępu"))),
      Image1(new QLabel()),
      ST_Opis(new QLabel(QStringLiteral("Opis braku dostępu"))),
      L_BrakTyp(new QLabel(QStringLiteral("Brak dostępu na poziomie:"))),
      Memo1(new QPlainTextEdit()),
      SB_Szczegoly(new QToolButton(this)),
      BB_InnyOperator(new QPushButton(QStringLiteral("Inny operator"), this)),
      BBok(new QPushButton(QStringLiteral("Ok"), this)),
      BBpomoc(new QPushButton(QStringLiteral("Pomoc"), this))
{
    setWindowTitle(QStringLiteral("System kontroli dostępu"));
    setFixedSize(336, 166);

    auto* page0 = new QWidget();
    auto* page0Layout = new QHBoxLayout(page0);
    Image1->setFixedSize(32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    L_BrakDost->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    L_BrakDost->setFont(font);
    ST_Opis->setVisible(false);
    page0Layout->addWidget(Image1);
    page0Layout->addWidget(L_BrakDost, 1);
    page0Layout->addWidget(ST_Opis);

    auto* page1 = new QWidget();
    auto* page1Layout = new QVBoxLayout(page1);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setStyleSheet(QStringLiteral("color: maroon;"));
    page1Layout->addWidget(L_BrakTyp);
    page1Layout->addWidget(Memo1, 1);

    Notebook1->addWidget(page0);
    Notebook1->addWidget(page1);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    auto* bevelLayout = new QVBoxLayout(Bevel1);
    bevelLayout->addWidget(Notebook1);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addWidget(Bevel1);
    // The fixed client area leaves the memo room only with narrow margins.
    for (QLayout* inner : {static_cast<QLayout*>(page0Layout), static_cast<QLayout*>(page1Layout),
                           static_cast<QLayout*>(bevelLayout), static_cast<QLayout*>(panelLayout)})
        inner->setContentsMargins(2, 2, 2, 2);

    SB_Szczegoly->setText(QStringLiteral("Szczegóły"));
    SB_Szczegoly->setCheckable(true);
    BBok->setDefault(true);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(SB_Szczegoly);
    buttons->addStretch(1);
    buttons->addWidget(BB_InnyOperator);
    buttons->addWidget(BBok);
    buttons->addWidget(BBpomoc);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Panel1, 1);
    layout->addLayout(buttons);

    connect(SB_Szczegoly, &QToolButton::toggled, this, [this](bool down) { Notebook1->setCurrentIndex(down ? 1 : 0); });
    connect(BBok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BB_InnyOperator, &QPushButton::clicked, this, &TfBrakPrawaWnd::BB_InnyOperatorClick);
}

void TfBrakPrawaWnd::BB_InnyOperatorClick()
{
    if (!FOnInnyOperatorEv)
        return;
    bool jestPrawo = false;
    FOnInnyOperatorEv(this, jestPrawo, 0);
    if (!jestPrawo)
        return;
    FPrawoOdInnyOperator = true;
    FPrawoOdInny_Id_Operator = 0;
    done(QDialog::Accepted);
}

void TfBrakPrawaWnd::Run(TTypBrakDostepu TypBr, const QString& PoziomBrakuDostepu, bool AAllowInnyOpeartor)
{
    FAllowInnyOpeartor = AAllowInnyOpeartor;
    BB_InnyOperator->setVisible(FAllowInnyOpeartor);
    FPrawoOdInnyOperator = false;
    FPrawoOdInny_Id_Operator = 0;
    Notebook1->setCurrentIndex(0);
    SB_Szczegoly->setChecked(false);
    if (TypBr == bdOpcja) {
        L_BrakDost->setText(QStringLiteral("Brak dostępu"));
        L_BrakTyp->setText(QStringLiteral("Brak dostępu dla grupy użytkowników na poziomie:"));
    } else {
        L_BrakDost->setText(QStringLiteral("Brak dostępu do firmy"));
        L_BrakTyp->setText(QStringLiteral("Brak dostępu dla użytkownika na poziomie:"));
    }
    QStringList lines;
    QString indent;
    const int32_t count = Global::GetIloscPol(PoziomBrakuDostepu, u'#');
    for (int32_t i = 1; i <= count; ++i) {
        lines << indent + u'-' + Global::GetNazwaPola(PoziomBrakuDostepu, i, u'#');
        indent += QStringLiteral("  ");
    }
    Memo1->setPlainText(lines.join(u'\n'));
    if (MessageRedirect && MessageRedirect->Active && MessageRedirect->TextReceiver) {
        MessageRedirect->TextReceiver(TekstBrakuPrawa(TypBr, PoziomBrakuDostepu));
        return;
    }
    BBok->setFocus();
    exec();
}

namespace {

QPointer<TfBrakPrawaWnd> SharedBrakPrawaWnd;

// The shared window goes with the application object.
void FreeSharedBrakPrawaWnd() { delete SharedBrakPrawaWnd.data(); }

TfBrakPrawaWnd& WspolneOknoBrakuPrawa()
{
    if (!SharedBrakPrawaWnd) {
        SharedBrakPrawaWnd = new TfBrakPrawaWnd();
        qAddPostRoutine(FreeSharedBrakPrawaWnd);
    }
    return *SharedBrakPrawaWnd;
}

} // namespace

void PokazBrakPrawa(TTypBrakDostepu TypBr, const QString& AText) { WspolneOknoBrakuPrawa().Run(TypBr, AText, false); }

void PokazBrakPrawaDoFirmy(const QString& AText) { PokazBrakPrawa(bdFirma, AText); }

void ZainstalujOknoBrakuPrawa()
{
    PokazBrakPrawaHandler = [](TTypBrakDostepu ATyp, const QString& APoziom, bool AAllowInnyOperator) {
        TfBrakPrawaWnd& wnd = WspolneOknoBrakuPrawa();
        wnd.Run(ATyp, APoziom, AAllowInnyOperator);
        return TPrawoOdInnego{wnd.PrawoOdInnyOperator(), wnd.PrawoOdInny_Id_Operator()};
    };
}
