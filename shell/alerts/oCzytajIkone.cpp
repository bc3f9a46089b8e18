/*
 * Shows the given pixmaps as buttons in a dialog and remembers which one was clicked. The click
 * stores the index before it accepts the dialog, so a caller can read ResultIndex as soon as exec
 * returns. A separate helper copies an image onto a transparent 32-bit one.
 */
#include "shell/alerts/oCzytajIkone.h"

#include <QApplication>
#include <QGridLayout>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TfCzytajIkone::TfCzytajIkone(const QList<QPixmap>& aIcons, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), fPngImageList(aIcons)
{
    setObjectName(QStringLiteral("fCzytajIkone"));
    setWindowTitle(QStringLiteral("Wybór ikony"));
    resize(294, 89);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    P_Icons = new QWidget(this);
    P_Icons->setObjectName(QStringLiteral("P_Icons"));
    P_Icons->setBackgroundRole(QPalette::Base);
    P_Icons->setAutoFillBackground(true);
    layout->addWidget(P_Icons);
    // The icons flow left to right in rows as wide as the window.
    auto* flow = new QGridLayout(P_Icons);
    constexpr int Step = 30;
    // 294 / 30 gives 9 icons to a row, so icon 10 lands in row 1, column 1; the lower bound of 1
    // keeps the divisions below from dividing by zero.
    const int perRow = std::max(1, 294 / Step);
    for (int i = 0; i < fPngImageList.size(); ++i) {
        auto* button = new QToolButton(P_Icons);
        button->setObjectName(QStringLiteral("Icon%1").arg(i));
        button->setIcon(QIcon(fPngImageList[i]));
        button->setIconSize(fPngImageList[i].size());
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, i] {
            fResultIndex = i;
            accept();
        });
        flow->addWidget(button, i / perRow, i % perRow);
    }
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

QImage TPngImageHelper::CreateBitmap(const QImage& aPng)
{
    QImage bitmap(aPng.size(), QImage::Format_ARGB32);
    // A new QImage is uninitialised, and painting blends with what lies beneath, so it must be
    // cleared first.
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.drawImage(QPoint(0, 0), aPng);
    return bitmap;
}
