#pragma once

// Completes the field list of tax-form version 10043 with fields 2 to 8 of version 10033, once.
void PoprawPolaPitu10043();
