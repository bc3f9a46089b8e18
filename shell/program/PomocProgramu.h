#pragma once

#include <QString>
#include <cstdint>

// The program's help: the page of a help context ("<context>.html") or of a topic ("<topic>.html") in the
// folder "pomoc" beside the executable, shown in the window "Pomoc"; without that page the message
// "Brak dostępnej pomocy". Topics are plain names: anything else names no page.
QString PlikPomocy(int32_t AHelpContext, const QString& ATopic);
void PokazPomocProgramu(int32_t AHelpContext, const QString& ATopic);

// Fills the help hooks of the edit windows and the grids with PokazPomocProgramu.
void ZainstalujPomocProgramu();
