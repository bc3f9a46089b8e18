#pragma once

#include <QString>

// Shows a stored ORD-ZU justification modally as a read-only view (edit key F2).
void PokazUzasadnienieORD_ZU(const QString& aUzasadnienie);
