#pragma once

#include <QWidget>

class QLabel;

// The form that holds the program's logo picture; the main window copies the picture from it.
class TfProgramMainWndLogo : public QWidget {
    Q_OBJECT

public:
    explicit TfProgramMainWndLogo(QWidget* AOwner = nullptr);

    QLabel* Image1;
};
