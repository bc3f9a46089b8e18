/*
 * Loads the logo picture from the program's resources into a label and sizes the form to fit that
 * label.
 */
#include "windows/main/ProgramMainWndLogo.h"

#include <QLabel>
#include <QPixmap>

TfProgramMainWndLogo::TfProgramMainWndLogo(QWidget* AOwner) : QWidget(AOwner), Image1(new QLabel(this))
{
    setObjectName(QStringLiteral("fProgramMainWndLogo"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/main/ProgramMainWndLogo.png")));
    Image1->adjustSize();
    resize(Image1->size());
}
