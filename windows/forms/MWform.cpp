#include "windows/forms/MWform.h"

#include "platform/data/DataSet.h"
#include "controls/grids/DataSetTableModel.h"

#include <QApplication>
#include <QTableWidget>
#include <QWheelEvent>

namespace {

// The notch as the wheel message carries it: only the low byte, read as a signed number, counts, so a
// single message of two notches (240) does nothing.
constexpr int NotchUp = 120;
constexpr int NotchDown = -120;

} // namespace

TMWform::TMWform(QWidget* AOwner) : TXPForm(AOwner) { qApp->installEventFilter(this); }

TMWform::~TMWform() { qApp->removeEventFilter(this); }

bool TMWform::IsOwnControl(QObject* watched) const
{
    // Not the control's window: a form shown as an MDI child lies inside the main window.
    return watched->isWidgetType() && isAncestorOf(static_cast<QWidget*>(watched));
}

bool TMWform::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && IsOwnControl(watched) && WMMouseWheel(static_cast<QWheelEvent*>(event)))
        return true;
    return TXPForm::eventFilter(watched, event);
}

bool TMWform::WMMouseWheel(const QWheelEvent* event)
{
    const int notch = static_cast<int8_t>(event->angleDelta().y() & 0xFF);
    QWidget* active = focusWidget();
    if (auto* grid = qobject_cast<QTableWidget*>(active)) {
        if (notch == NotchDown && grid->currentRow() < grid->rowCount() - 1)
            grid->setCurrentCell(grid->currentRow() + 1, std::max(grid->currentColumn(), 0));
        else if (notch == NotchUp && grid->currentRow() > 0)
            grid->setCurrentCell(grid->currentRow() - 1, std::max(grid->currentColumn(), 0));
        return true;
    }
    auto* view = qobject_cast<QAbstractItemView*>(active);
    auto* model = view != nullptr ? qobject_cast<TDataSetTableModel*>(view->model()) : nullptr;
    if (model == nullptr)
        return false;
    TDataSet* dataSet = model->DataSet();
    if (dataSet != nullptr && dataSet->Active()) {
        if (notch == NotchDown)
            dataSet->Next();
        else if (notch == NotchUp)
            dataSet->Prior();
    }
    return true;
}
