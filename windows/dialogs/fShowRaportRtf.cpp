#include "windows/dialogs/fShowRaportRtf.h"

#include "controls/rich/vhRichEdit.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace {
const QString SepLine = QString(60, u'-');
}

TfShowRaportRtf::TfShowRaportRtf(QWidget* AOwner) : TXPForm(AOwner)
{
    resize(640, 420);
    auto* layout = new QVBoxLayout(this);
    RE_Raport = new TvhRichEdit(this);
    RE_Raport->SetReadOnly(true);
    RE_Raport->SetVisibleBars(false);
    layout->addWidget(RE_Raport);
    auto* close = new QPushButton(QStringLiteral("&Zamknij"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
}

std::unique_ptr<TfShowRaportRtf> TfShowRaportRtf::CreateRaport(QWidget* AOwner, const QString& ATitle)
{
    auto raport = std::make_unique<TfShowRaportRtf>(AOwner);
    raport->setWindowTitle(ATitle);
    return raport;
}

void TfShowRaportRtf::SetRichEditLines(const QStringList& ALines)
{
    FRichEditLines = ALines;
    Render();
}

void TfShowRaportRtf::AddPoz(const QString& APoz, bool AWithSepLine, bool AError)
{
    if (APoz.isEmpty())
        return;
    if (AWithSepLine) {
        FLines << SepLine;
        FHtmlLines << SepLine;
    }
    const QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + u' ' + APoz;
    FLines << line;
    if (AError) {
        ++FErrorCount;
        FHtmlLines << QStringLiteral("<span style=\"color:#c00000\">%1</span>").arg(line.toHtmlEscaped());
    } else {
        FHtmlLines << line.toHtmlEscaped();
    }
    Render();
}

void TfShowRaportRtf::ClearRaport()
{
    FLines.clear();
    FHtmlLines.clear();
    FErrorCount = 0;
    FRichEditLines.clear();
    FHeading.clear();
    Render();
}

void TfShowRaportRtf::Render()
{
    QStringList html;
    if (!FHeading.isEmpty())
        html << QStringLiteral("<b>%1</b>").arg(FHeading.toHtmlEscaped());
    html << FHtmlLines;
    QString text = html.join(QStringLiteral("<br>"));
    // Programs align columns with blanks and TABs: the lines keep them, in a fixed-pitch font.
    if (!FRichEditLines.isEmpty())
        text += QStringLiteral("<pre style=\"font-family:'%1'\">%2</pre>")
                    .arg(QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toHtmlEscaped(),
                         FRichEditLines.join(u'\n').toHtmlEscaped());
    RE_Raport->RichEdit()->setHtml(text);
}

void TfShowRaportRtf::ShowRaport(const QString& ACaption)
{
    if (FHtmlLines.isEmpty() && FRichEditLines.isEmpty())
        return;
    if (!ACaption.isEmpty()) {
        setWindowTitle(ACaption);
        FHeading = ACaption;
        Render();
    }
    ShowModal();
}
