#pragma once

class TPrintParamList;

// Makes the printer the parameters name current (the system's default when it is not installed) and
// sets the parameters' page and printable area from it, in millimetres and in their orientation. False,
// with nothing set, when no printer is installed or the printer gives no page.
bool ReadPrinterPageGeometry(TPrintParamList& aParamList);
