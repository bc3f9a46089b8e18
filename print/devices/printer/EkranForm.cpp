/*
 * Shows a single page image in a scrollable window. UstawStroneMM allocates the white image for a
 * paper size in millimetres, callers draw on it, and ShowModal copies it into the label just
 * before the window runs, so drawing has to be finished by then.
 */
#include "print/devices/printer/EkranForm.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

TEkranForm::TEkranForm(QWidget* owner) : QDialog(owner), FObraz(new QLabel)
{
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    auto* przewijanie = new QScrollArea(this);
    przewijanie->setWidget(FObraz);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(przewijanie);
    UstawStroneMM(210, 297);
}

void TEkranForm::SetPixelsPerInch(int value)
{
    FPixelsPerInch = value;
    // An inch is 0.0254 m, so 96 pixels per inch become 3780 dots per metre.
    const int naMetr = int(std::lround(value / 0.0254));
    FStrona.setDotsPerMeterX(naMetr);
    FStrona.setDotsPerMeterY(naMetr);
}

void TEkranForm::UstawStroneMM(double szerMM, double wysMM)
{
    FStrona = QImage(std::max(1, int(std::lround(szerMM * PikseleNaMM()))), std::max(1, int(std::lround(wysMM * PikseleNaMM()))),
                     QImage::Format_RGB32);
    FStrona.fill(Qt::white);
    // The new QImage does not inherit the old one's resolution.
    SetPixelsPerInch(FPixelsPerInch);
}

void TEkranForm::UstawStrone(int iloscStr, int iloscKol, int aktStr, int aktKol)
{
    FIloscStron = iloscStr;
    FIloscKolumn = iloscKol;
    FAktStr = aktStr;
    FAktKol = aktKol;
}

int TEkranForm::ShowModal()
{
    FObraz->setPixmap(QPixmap::fromImage(FStrona));
    FObraz->resize(FStrona.size());
    return exec();
}
