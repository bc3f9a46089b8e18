#pragma once

// The kinds of output a report can be exported to (TExportType, with its device names through
// TExportTypeDeviceName) and the exporters an export request may name (TSupportExport). The engine
// library shares them, so they are defined once, with its interfaces.
#include "platform/reportengine/vhRBInterfaces.h"
