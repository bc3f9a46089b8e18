#pragma once

class QKeyEvent;

// What the time edits share beyond reading their texts (foundation/toolbox/CzasTekst.h).
namespace CzasEditText {

// The key a step key changes a time edit by: +1, -1, or 0 for any other key.
int StepDirection(const QKeyEvent& event);

} // namespace CzasEditText
