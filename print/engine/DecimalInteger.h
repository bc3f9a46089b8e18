#pragma once

#include <QString>

#include <cstdint>

// Stored settings, control-code lists and the size tag of marked-up text hold plain decimal numbers:
// an optional minus and digits, nothing else (no blanks, no plus, no hexadecimal), within 32 bits.
bool TryDecimalInteger(const QString& text, int32_t& value);
