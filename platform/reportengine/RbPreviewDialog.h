#pragma once

#include "platform/reportengine/RbLayout.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// The preview window: the rendered pages, one at a time, with buttons and an optional page list.
class TRbPreviewDialog : public QDialog {
    Q_OBJECT

public:
    TRbPreviewDialog(RbLayout::TDocument document, bool showPagePanel, QWidget* parent = nullptr);

    int PageCount() const { return int(FDocument.Pages.size()); }
    // 0-based; -1 when there is no page.
    int CurrentPage() const { return FCurrent; }
    void ShowPage(int index);
    void NextPage() { ShowPage(FCurrent + 1); }
    void PriorPage() { ShowPage(FCurrent - 1); }
    // The text under the buttons, e.g. "Strona 2 z 5".
    QString PageText() const;

private:
    RbLayout::TDocument FDocument;
    int FCurrent = -1;
    QLabel* FImage = nullptr;
    QLabel* FInfo = nullptr;
    QListWidget* FPages = nullptr;
    QPushButton* FPrior = nullptr;
    QPushButton* FNext = nullptr;
};
