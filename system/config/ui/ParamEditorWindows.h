#pragma once

#include "foundation/toolbox/GlobalSystem.h"
#include "windows/edit/formaEDYCJA.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QColorDialog;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;
class TDateEdit;
class TParamList;
class TQEdit;
class TSlownikBtn;

// The small modal windows of the parameter editors. Each has the label L_Param for the parameter's name,
// focuses its main control when shown and closes with mrOk when saved.

// A filled rectangle with a black outline in a Windows colour (negative: a system colour).
class TPEShape : public QWidget {
public:
    explicit TPEShape(QWidget* parent);
    Global::TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(Global::TColor value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Global::TColor FBrushColor = 0xFFFFFF;
};

class TfPEBoolean : public TformaEDYCJA {
public:
    TfPEBoolean();
    void BBzapiszClick(QObject* Sender) override;

    QLabel* L_Param = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* CB_Boolean = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

class TfPEInteger : public TformaEDYCJA {
public:
    TfPEInteger();
    void BBzapiszClick(QObject* Sender) override;

    QLabel* L_Param = nullptr;
    QLabel* Label1 = nullptr;
    TQEdit* QE_Wartosc = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

class TfPESimpleComboList : public TformaEDYCJA {
public:
    TfPESimpleComboList();
    void BBzapiszClick(QObject* Sender) override;
    // The name, with more room for one longer than 120 characters.
    void SetParamName(const QString& aName);

    QLabel* L_Param = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* CB_List = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

class TfPEString : public TformaEDYCJA {
public:
    TfPEString();
    void BBzapiszClick(QObject* Sender) override;

    QLabel* L_Param = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* E_String = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

class TfPECurrency : public TformaEDYCJA {
public:
    TfPECurrency();
    void BBzapiszClick(QObject* Sender) override;

    QLabel* L_Param = nullptr;
    QLabel* Label1 = nullptr;
    TQEdit* QE_Currency = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

class TfPECurrencyOnOff : public TformaEDYCJA {
public:
    TfPECurrencyOnOff();
    void BBzapiszClick(QObject* Sender) override;
    // On: an amount from 0; off: an empty, disabled edit.
    void CB_WlaczClick();

    QLabel* L_Param = nullptr;
    QCheckBox* CB_Wlacz = nullptr;
    QLabel* Label1 = nullptr;
    TQEdit* QE_Currency = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// A free text and presets; choosing a preset puts its value into the text.
class TfPEDefaultStringValues : public TformaEDYCJA {
public:
    TfPEDefaultStringValues();
    void BBzapiszClick(QObject* Sender) override;
    // The presets stay the kind's; the window only reads them.
    void SetPresets(const TParamList* aList, const QString& aValue);
    void CB_DefValueChange(int aIndex);

    QLabel* L_Param = nullptr;
    QLineEdit* E_Value = nullptr;
    QComboBox* CB_DefValue = nullptr;

protected:
    TfPEDefaultStringValues(int aClientWidth, int aTop, int aComboWidth);
    void showEvent(QShowEvent* event) override;

private:
    const TParamList* FPresets = nullptr;
};

class TfPEDefaultStringValuesLong : public TfPEDefaultStringValues {
public:
    TfPEDefaultStringValuesLong();
};

class TfPEDate : public TformaEDYCJA {
public:
    TfPEDate();
    void BBzapiszClick(QObject* Sender) override;

    QLabel* L_Param = nullptr;
    QLabel* Label1 = nullptr;
    TDateEdit* DE_Value = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

class TfPEDirectory : public TformaEDYCJA {
public:
    TfPEDirectory();
    void BBzapiszClick(QObject* Sender) override;
    // The folder options: a new folder may be made in the selection, its caption, the edit's label.
    void SetDirOptions(bool aCreateDir, const QString& aDirEditLabel, const QString& aDialogLabel);
    // The folder selection, starting at the edit's folder; a chosen folder replaces the text.
    void SlownikBtn1Click();

    QLabel* L_Param = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* E_Dir = nullptr;
    TSlownikBtn* SlownikBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FCreateDir = false;
    QString FDialogLabel;
};

class TfPEFile : public TformaEDYCJA {
public:
    TfPEFile();
    void BBzapiszClick(QObject* Sender) override;
    // The filter of a Windows open dialog: "description|patterns|...".
    void SetFileFilter(const QString& aFilter);
    // Runs OpenDialog; the chosen file's path, or its name alone, replaces the text.
    void SlownikBtn1Click();

    QLabel* L_Param = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* E_File = nullptr;
    TSlownikBtn* SlownikBtn1 = nullptr;
    QFileDialog* OpenDialog = nullptr;
    bool SaveOnlyFileName = false;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TfPEColor : public TformaEDYCJA {
public:
    TfPEColor();
    void BBzapiszClick(QObject* Sender) override;
    // Runs ColorDialog; a chosen colour fills Box.
    void B_ColorClick();

    QLabel* L_Param = nullptr;
    TPEShape* Box = nullptr;
    QPushButton* B_Color = nullptr;
    QColorDialog* ColorDialog = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

class TfPEGrayScale : public TformaEDYCJA {
public:
    TfPEGrayScale();
    void BBzapiszClick(QObject* Sender) override;
    // Box shows the grey of the track bar's position.
    void TB_GrayChange();

    QLabel* L_Param = nullptr;
    QSlider* TB_Gray = nullptr;
    TPEShape* Box = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

class TfPEStringValues : public TformaEDYCJA {
public:
    TfPEStringValues();
    void BBzapiszClick(QObject* Sender) override;
    // One menu item per suggestion.
    void SetValues(const QStringList& aValues);
    // Shows PM_Values 20 pixels right of the button's left edge, at its bottom edge.
    void SB_PopUpClick();
    // Inserts the suggestion at the caret of E_String, the selection kept, the caret after it.
    void InsertValue(const QString& aValue);

    QLabel* L_Param = nullptr;
    QLineEdit* E_String = nullptr;
    TSlownikBtn* SB_PopUp = nullptr;
    QMenu* PM_Values = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// Digits only, and it may not be saved empty.
class TfPEIntegerCobmoList : public TformaEDYCJA {
public:
    TfPEIntegerCobmoList();
    void BBzapiszClick(QObject* Sender) override;

    QLabel* L_Param = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* CB_IntegerList = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TfPEIntegerOnOff : public TformaEDYCJA {
public:
    TfPEIntegerOnOff();
    void BBzapiszClick(QObject* Sender) override;
    // On: a number from 0; off: an empty, disabled edit.
    void CB_WlaczClick();

    QLabel* L_Param = nullptr;
    QCheckBox* CB_Wlacz = nullptr;
    QLabel* Label2 = nullptr;
    TQEdit* QE_Integer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

class TfPEStringPassword : public TformaEDYCJA {
public:
    TfPEStringPassword();
    void BBzapiszClick(QObject* Sender) override;

    QLabel* L_Param = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* E_Haslo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
