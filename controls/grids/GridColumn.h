#pragma once

#include <QString>

class TField;

// One column of a data grid: the field it shows by name, its title, width and visibility. The field is
// bound by name whenever the data set opens; a column whose field the data set lacks shows nothing.
struct TColumn {
    QString FieldName;
    QString Caption;
    int Width = 64;
    bool Visible = true;
    // Set once a layout text placed the column (the platform's stored flag).
    bool IsStored = false;
    TField* Field = nullptr;
};
