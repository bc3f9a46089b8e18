/*
 * Opens the modal designer window over the report it holds and tells the owner once that window
 * has closed.
 */
#include "platform/reportengine/RbDesigner.h"

#include "platform/reportengine/RbDesignerDialog.h"
#include "platform/reportengine/RbEngine.h"
#include "platform/reportengine/RbReport.h"

TRbDesigner::TRbDesigner(QObject* owner) : TRbCounted(IID_iTppDesigner), FOwner(owner) {}

void TRbDesigner::GetReport(iTvhReport*& report)
{
    report = FReport.Get();
    // The out pointer carries a reference of its own, which the caller has to release.
    if (report)
        report->AddRef();
}

bool TRbDesigner::ShowDesigner()
{
    if (!FReport)
        return false;
    if (RbEngine::ServerMode()) {
        RbEngine::Warn(QStringLiteral("Projektant raportu pominięty: tryb serwera."));
        return false;
    }
    {
        // The inner scope destroys the dialog, which stores its geometry, before the close handler
        // runs.
        TRbDesignerDialog dialog(*static_cast<TRbReport*>(FReport.Get()), FIniFileName, RbEngine::DialogParent(FOwner));
        dialog.setWindowTitle(FCaption);
        dialog.exec();
    }
    if (FOnClose)
        FOnClose();
    return true;
}
