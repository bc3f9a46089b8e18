/*
 * Builds the common header of the stacked frames and keeps its line fitted to the name label
 * whenever the frame is resized.
 */
#include "windows/dialogs/RE_Frame.h"

#include "foundation/system/uGlobalInterface.h"

#include <QLabel>

TreFrame::TreFrame(QWidget* AOwner) : QFrame(AOwner)
{
    resize(470, 45);
    setFocusPolicy(Qt::TabFocus);
    L_Nazwa = new QLabel(QStringLiteral(" Nazwa Frame "), this);
    L_Nazwa->move(8, 0);
    L_Nazwa->adjustSize();
    bev = new QFrame(this);
    bev->setFrameShape(QFrame::HLine);
    bev->setFrameShadow(QFrame::Sunken);
    B_Right = new QFrame(this);
    B_Right->setFrameShape(QFrame::VLine);
    B_Right->setFrameShadow(QFrame::Sunken);
    FOriginalWidth = width();
    if (ServerHelper != nullptr)
        FWebMode = ServerHelper->WebMode() || ServerHelper->Plugin();
    // During construction this runs the version of this class even for a derived frame, so the
    // line gets a first position even if the override is empty.
    AlignHeader();
}

void TreFrame::AlignHeader()
{
    const int left = L_Nazwa->x() + L_Nazwa->width() + 3;
    // With a label 80 wide at x 8, the line starts at 91 and is 376 wide, ending 3 short of 470.
    bev->setGeometry(left, L_Nazwa->y() + L_Nazwa->height() / 2, std::max(FOriginalWidth - left - 3, 0), 2);
    PlaceRightBevel();
}

void TreFrame::PlaceRightBevel() { B_Right->setGeometry(bev->x() + bev->width() - 2, bev->y(), 2, 8); }

void TreFrame::SetEnabledFrame(bool aEnabled)
{
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setEnabled(aEnabled);
}

void TreFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    AlignHeader();
}
