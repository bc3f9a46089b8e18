#include "windows/dialogs/fShowRaportRtf.h"

#include "controls/rich/vhRichEdit.h"

#include <QDialogButtonBox>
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
    Render();
}

void TfShowRaportRtf::Render() { RE_Raport->RichEdit()->setHtml(FHtmlLines.join(QStringLiteral("<br>"))); }

void TfShowRaportRtf::ShowRaport(const QString& ACaption)
{
    setWindowTitle(ACaption);
    ShowModal();
}
