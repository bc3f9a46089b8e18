#pragma once

#include "print/engine/PrintTypes.h"

#include <QString>

class TvhCustomComboBox;

// The choice lists the print windows share; each combo item carries its integer key.
QString PrintTypeCaption(TPrintType aPrintType);
QString SaveToRegisterKindCaption(TPrintSaveToRegisterKind aKind);

// The output kinds, keyed by their ordinals, in the order the user sees them.
void FillPrintTypeCombo(TvhCustomComboBox* aCombo, bool aTxtIsPossible, bool aTabIsPossible, bool aBaseIsPossible);
void FillPageOrderCombo(TvhCustomComboBox* aCombo);
void FillOrientationCombo(TvhCustomComboBox* aCombo);
