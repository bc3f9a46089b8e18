/*
 * Shows a laid-out report in a window, drawing just the current page as an image at screen
 * resolution. The buttons and the optional page list all lead to ShowPage, which sets the current
 * index and brings the image, list, buttons and page text in line with it. The dialog owns its
 * document, so pages can be drawn for as long as it is open.
 */
#include "platform/reportengine/RbPreviewDialog.h"

#include "platform/reportengine/RbRender.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr double ScreenDpi = 96.0;
}

TRbPreviewDialog::TRbPreviewDialog(RbLayout::TDocument document, bool showPagePanel, QWidget* parent)
    : QDialog(parent), FDocument(std::move(document))
{
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    if (showPagePanel) {
        FPages = new QListWidget(this);
        FPages->setMaximumWidth(90);
        for (int i = 0; i < PageCount(); ++i)
            FPages->addItem(QString::number(i + 1));
        connect(FPages, &QListWidget::currentRowChanged, this, [this](int row) {
            // ShowPage selects the row itself, which emits this signal again; the comparison with
            // FCurrent stops the loop.
            if (row >= 0 && row != FCurrent)
                ShowPage(row);
        });
        body->addWidget(FPages);
    }
    auto* scroll = new QScrollArea(this);
    FImage = new QLabel(scroll);
    FImage->setAlignment(Qt::AlignCenter);
    scroll->setWidget(FImage);
    scroll->setWidgetResizable(true);
    body->addWidget(scroll, 1);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    FPrior = new QPushButton(QStringLiteral("< Poprzednia"), this);
    FNext = new QPushButton(QStringLiteral("Następna >"), this);
    FInfo = new QLabel(this);
    auto* close = new QPushButton(QStringLiteral("Zamknij"), this);
    connect(FPrior, &QPushButton::clicked, this, &TRbPreviewDialog::PriorPage);
    connect(FNext, &QPushButton::clicked, this, &TRbPreviewDialog::NextPage);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(FPrior);
    buttons->addWidget(FInfo, 1, Qt::AlignCenter);
    buttons->addWidget(FNext);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(900, 1000);
    ShowPage(0);
}

void TRbPreviewDialog::ShowPage(int index)
{
    // Handled apart because std::clamp needs a lower bound not above the upper one, and with no
    // pages the range would be 0 to -1.
    if (PageCount() == 0) {
        FCurrent = -1;
        FImage->setText(QStringLiteral("Raport jest pusty."));
    } else {
        // Clamping lets NextPage and PriorPage step past either end without a check. FCurrent must
        // be set before the list row changes, as the row handler compares with it.
        FCurrent = std::clamp(index, 0, PageCount() - 1);
        FImage->setPixmap(QPixmap::fromImage(RbRender::PageImage(FDocument, FCurrent, ScreenDpi)));
        if (FPages)
            FPages->setCurrentRow(FCurrent);
    }
    // With no pages FCurrent is -1, so both buttons are disabled: -1 > 0 and 0 < 0 are both false.
    FPrior->setEnabled(FCurrent > 0);
    FNext->setEnabled(FCurrent + 1 < PageCount());
    FInfo->setText(PageText());
}

QString TRbPreviewDialog::PageText() const
{
    // The index is 0-based and the text 1-based; an empty report reads "Strona 0 z 0".
    return QStringLiteral("Strona %1 z %2").arg(FCurrent + 1).arg(PageCount());
}
