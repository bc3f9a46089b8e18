#pragma once

#include <QString>

// The lines of a processing report as an operation of a lower layer writes them; the program's report window
// takes them.
class TRaportPozycji {
public:
    virtual ~TRaportPozycji() = default;

    // Empties the report.
    virtual void ClearRaport() = 0;
    // One line; AWithSepLine puts a separator line before it, AError counts it as an error.
    virtual void AddPoz(const QString& APoz, bool AWithSepLine, bool AError) = 0;
};
