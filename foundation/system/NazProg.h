#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

// Line of the distributor data printed in footers and given to report scripts in place of the maker's name.
constexpr int32_t DANEDYSTRYB_NAZWA_PROGRAMU = 8;

// The distributor data of a desktop program: whether valid data lies beside the executable, and its lines.
class INazProg {
public:
    virtual ~INazProg() = default;
    virtual bool JestDysData() = 0;
    // The line, or the empty text when there is none.
    virtual QString DaneDystrybutora(int32_t ADaneDystrybNr) = 0;
    // Loads a program-name picture into IM.
    virtual void LoadBitmapNazProg(QImage& IM, const QString& ResName) = 0;

protected:
    INazProg() = default;
};

// Filled by the desktop program that creates the holder; empty otherwise (the report server). Not owned here.
extern INazProg* zg_NazProg;
