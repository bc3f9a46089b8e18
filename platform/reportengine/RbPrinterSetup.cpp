/*
 * Lists the system's printers through Qt and copies the four page margins out of and into the
 * stored page setup, without checking or converting them.
 */
#include "platform/reportengine/RbPrinterSetup.h"

#include <QPrinterInfo>

void TRbPrinterSetup::GetPrinterNames(QStringList& names) { names = QPrinterInfo::availablePrinterNames(); }

void TRbPrinterSetup::GetMargins(double& left, double& top, double& right, double& bottom)
{
    left = FPage.Left;
    top = FPage.Top;
    right = FPage.Right;
    bottom = FPage.Bottom;
}

void TRbPrinterSetup::SetMargins(double left, double top, double right, double bottom)
{
    FPage.Left = left;
    FPage.Top = top;
    FPage.Right = right;
    FPage.Bottom = bottom;
}
