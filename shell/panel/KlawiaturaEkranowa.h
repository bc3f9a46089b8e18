#pragma once

#include <QWidget>

class QPushButton;

// The on-screen keyboard of the touch panels: its keys type into the widget that has the focus and never
// take the focus themselves.
class TKlawiaturaEkranowa : public QWidget {
    Q_OBJECT

public:
    explicit TKlawiaturaEkranowa(QWidget* AParent = nullptr);

    // The key with the given caption ("A", "1", "Spacja", "Usuń", "Enter"); null when there is none.
    QPushButton* Klawisz(const QString& ANapis) const;

private:
    void Wyslij(int AKey, const QString& AText);
};
