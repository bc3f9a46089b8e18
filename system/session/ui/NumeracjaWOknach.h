#pragma once

// Asks for the first number of a new series with the window framework's "Podaj" window.
void ZainstalujNumeracjeWOknach();
