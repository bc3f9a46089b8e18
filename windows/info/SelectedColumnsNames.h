#pragma once

#include "windows/edit/formaEDYCJA.h"

#include <array>

class QLineEdit;

// "Nazwy zestawów kolumn": the user names the ten column sets; an empty name shows the set's default name.
class TfSelectedColumnsNames : public TformaEDYCJAWsp {
    Q_OBJECT

public:
    explicit TfSelectedColumnsNames(QWidget* AOwner = nullptr);

    std::array<QLineEdit*, 10> E{};
    QString FSelectedColumnsNames;

    void SetSelectedColumnsNames(const QString& ANames);
    QString GetSelectedColumnsNames() const { return FSelectedColumnsNames; }

    // The names are rebuilt from the edits, ";"-joined; names cleared before the first given one drop out.
    void BBzapiszClick(QObject* Sender) override;
};
