/*
 * Adds a colour list to Qt's font dialog by placing it in the dialog's own grid. Entry 0 is the
 * custom colour and the entries after it are fixed. Each entry carries its colour as item data,
 * which Color reads from the current entry, SetColor searches and ColorChosen replaces for entry
 * 0.
 */
#include "controls/dialogs/vhFontDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QSizeGrip>
#include <algorithm>

namespace {

// The name is UTF-8 text and the colour is 0xRRGGBB with no alpha.
struct TNazwanyKolor {
    const char* Nazwa;
    QRgb Kolor;
};

// The sixteen colours of the platform's font dialog.
const TNazwanyKolor KoloryStandardowe[] = {
    {"Czarny", 0x000000}, {"Kasztanowy", 0x800000}, {"Zielony", 0x008000}, {"Oliwkowy", 0x808000},
    {"Granatowy", 0x000080}, {"Purpurowy", 0x800080}, {"Zielonomodry", 0x008080}, {"Szary", 0x808080},
    {"Srebrny", 0xC0C0C0}, {"Czerwony", 0xFF0000}, {"Limonowy", 0x00FF00}, {"Żółty", 0xFFFF00},
    {"Niebieski", 0x0000FF}, {"Fuksja", 0xFF00FF}, {"Akwamaryna", 0x00FFFF}, {"Biały", 0xFFFFFF},
};

QIcon Probka(const QColor& color)
{
    QPixmap probka(16, 12);
    probka.fill(color);
    return QIcon(probka);
}

} // namespace

TvhFontDialog::TvhFontDialog(QWidget* parent) : QFontDialog(parent)
{
    // A platform dialog would not show widgets added to Qt's grid.
    setOption(QFontDialog::DontUseNativeDialog);
    FColorBox = new QComboBox(this);
    FColorBox->setObjectName(QStringLiteral("ColorBox"));
    FColorBox->addItem(QStringLiteral("Niestandardowy..."));
    SetEntryColor(0, CustomColor());
    for (const TNazwanyKolor& kolor : KoloryStandardowe) {
        FColorBox->addItem(QString::fromUtf8(kolor.Nazwa));
        // fromRgb ignores the missing alpha and gives an opaque colour. SetColor relies on this,
        // since comparing colours includes alpha.
        SetEntryColor(FColorBox->count() - 1, QColor::fromRgb(kolor.Kolor));
    }
    // Entry 1 is black, so Color starts as black and not as the custom colour.
    FColorBox->setCurrentIndex(1);
    if (auto* siatka = qobject_cast<QGridLayout*>(layout())) {
        auto* etykieta = new QLabel(QStringLiteral("&Kolor:"), this);
        etykieta->setBuddy(FColorBox);
        // The colour row joins the font's choices above OK and Cancel, which move down to make room.
        int wiersz = siatka->rowCount();
        auto* przyciski = findChild<QDialogButtonBox*>();
        const int miejsce = przyciski ? siatka->indexOf(przyciski) : -1;
        if (miejsce >= 0) {
            int kolumna = 0;
            int wiersze = 1;
            int kolumny = 1;
            // If the buttons stand in row 5, they move to row 7, the label takes row 5 and the
            // list row 6. Without a button box the two go below the last row.
            siatka->getItemPosition(miejsce, &wiersz, &kolumna, &wiersze, &kolumny);
            siatka->removeWidget(przyciski);
            siatka->addWidget(przyciski, wiersz + 2, kolumna, wiersze, kolumny);
        }
        siatka->addWidget(etykieta, wiersz, 0);
        siatka->addWidget(FColorBox, wiersz + 1, 0);
        // The buttons end the dialog now, above its size grip rather than under it.
        if (const auto* uchwyt = findChild<QSizeGrip*>()) {
            QMargins marginesy = siatka->contentsMargins();
            marginesy.setBottom(std::max(marginesy.bottom(), uchwyt->sizeHint().height()));
            siatka->setContentsMargins(marginesy);
        }
    }
    // The activated signal comes only from the user, so SetColor never opens the colour dialog. It
    // also comes when the current entry is picked again, which lets the user change the custom
    // colour once more.
    connect(FColorBox, &QComboBox::activated, this, &TvhFontDialog::ColorChosen);
}

// Sets data and swatch together, so the list shows the colour that Color returns.
void TvhFontDialog::SetEntryColor(int index, const QColor& color)
{
    FColorBox->setItemData(index, color);
    FColorBox->setItemIcon(index, Probka(color));
}

QColor TvhFontDialog::Color() const
{
    return FColorBox->currentData().value<QColor>();
}

void TvhFontDialog::SetColor(const QColor& value)
{
    // The search skips entry 0, so a standard colour selects its named entry: pure red selects
    // "Czerwony". A colour not in the list overwrites the custom entry.
    for (int i = 1; i < FColorBox->count(); ++i)
        if (FColorBox->itemData(i).value<QColor>() == value) {
            FColorBox->setCurrentIndex(i);
            return;
        }
    SetEntryColor(0, value);
    FColorBox->setCurrentIndex(0);
}

void TvhFontDialog::ColorChosen(int index)
{
    if (index != 0)
        return;
    QColorDialog okno(FColorBox->itemData(0).value<QColor>(), this);
    okno.setObjectName(QStringLiteral("KolorNiestandardowy"));
    okno.setOption(QColorDialog::DontUseNativeDialog);
    // Cancelling keeps the former custom colour, and entry 0 stays chosen.
    if (okno.exec() == QDialog::Accepted)
        SetEntryColor(0, okno.selectedColor());
}
