#pragma once

// The print settings of the program's own printouts, kept under their settings number, and the PDF signing
// settings. Apart from the configuration's sources: both declare the print enumerations.
void UstawieniaWydrukuProgramu();
void UstawieniaPodpisuPdfProgramu();
