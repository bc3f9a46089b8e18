#pragma once

#include "platform/rtl/VersionBlock.h"

#include <QString>

namespace Global {

// Values of an executable's version block by key. "FileVersion" and "ProductVersion" (written
// exactly so) come from the fixed part as four dotted numbers; "FileVer" is the string table's
// "FileVersion"; any other key is looked up in the string table of the block's only translation, or
// of "040904E4" when the block has none or several. Nothing raises: what is not found is empty.

// From the running executable's own file, without leading and trailing blanks.
QString GetFileVersionInfoParam(const QString& key);
// From the named file; empty when it does not exist or has no version block.
QString GetFileVersionInfoParamOf(const QString& fileName, const QString& key);
// From a block already in memory.
QString QueryVersionInfoValue(const TVersionBlock& block, const QString& key);

} // namespace Global
