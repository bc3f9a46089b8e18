#pragma once

#include <QColor>
#include <QFontDialog>

class QComboBox;

// The font dialog with a colour list whose first entry, "Niestandardowy...", opens a full colour dialog.
class TvhFontDialog : public QFontDialog {
    Q_OBJECT

public:
    explicit TvhFontDialog(QWidget* parent = nullptr);

    QColor Color() const;
    void SetColor(const QColor& value);
    QComboBox* ColorBox() const { return FColorBox; }

    // The custom entry's starting colour.
    static QColor CustomColor() { return QColor(0xFF, 0xCC, 0x33); }

private:
    void ColorChosen(int index);
    void SetEntryColor(int index, const QColor& color);

    QComboBox* FColorBox = nullptr;
};
