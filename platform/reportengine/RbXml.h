#pragma once

#include "platform/reportengine/RbDefinition.h"

#include <QByteArray>

// The XML form of report definitions (docs/report-definition.md). Reading raises EReportError with the
// line of the fault.
namespace RbXml {

Rb::TDefinition Read(const QByteArray& xml);
QByteArray Write(const Rb::TDefinition& definition);

} // namespace RbXml
