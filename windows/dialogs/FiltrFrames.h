#pragma once

#include "platform/rtl/DateTime.h"
#include "windows/dialogs/RE_Filtr.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QToolButton;
class TCzasEdit;
class TDateEdit;
class TSlownikBtn;
class TvhComboBox;

// One value typed in an edit.
class TfrSimple : public TreFiltr {
    Q_OBJECT

public:
    explicit TfrSimple(QWidget* AOwner = nullptr);
    QLineEdit* E_Value = nullptr;
    void SetValues(const QString& Value1, const QString& Value2) override;
    void UpdateEnabled() override;
    bool CommitValidate() override;

protected:
    void FrameExit() override;
};

// One dictionary row; "0" when none was picked.
class TfrSimpleID : public TreFiltrID {
    Q_OBJECT

public:
    explicit TfrSimpleID(QWidget* AOwner = nullptr);
    QLineEdit* E_Value = nullptr;
    TSlownikBtn* SB_Slownik = nullptr;
    int32_t Value() const { return FValue; }
    void SetValues(const QString& Value1, const QString& Value2) override;
    void UpdateEnabled() override;
    bool CommitValidate() override;

private:
    int32_t FValue = 0;
};

// One value of a coded column, chosen by its description.
class TfrCombo : public TreFiltr {
    Q_OBJECT

public:
    explicit TfrCombo(QWidget* AOwner = nullptr);
    TvhComboBox* CB_Opisy = nullptr;
    QLineEdit* E_Value = nullptr;
    void SetValues(const QString& Value1, const QString& Value2) override;
    void UpdateEnabled() override;
    bool CommitValidate() override;
    void FillItems();

protected:
    void FrameExit() override;
};

// A range of two typed values.
class TfrBetween : public TreFiltr {
    Q_OBJECT

public:
    explicit TfrBetween(QWidget* AOwner = nullptr);
    QLineEdit* E_Value1 = nullptr;
    QLineEdit* E_Value2 = nullptr;
    void SetValues(const QString& Value1, const QString& Value2) override;
    void UpdateEnabled() override;
    bool CommitValidate() override;
};

// A range of two dictionary rows.
class TfrBetweenID : public TreFiltrID {
    Q_OBJECT

public:
    explicit TfrBetweenID(QWidget* AOwner = nullptr);
    QLineEdit* E_Value1 = nullptr;
    QLineEdit* E_Value2 = nullptr;
    TSlownikBtn* SB_Slownik1 = nullptr;
    TSlownikBtn* SB_Slownik2 = nullptr;
    void SetValues(const QString& Value1, const QString& Value2) override;
    void UpdateEnabled() override;
    bool CommitValidate() override;
    void SetIds(int32_t Value1, int32_t Value2);

private:
    int32_t FValue1 = 0;
    int32_t FValue2 = 0;
};

// A list of typed values.
class TfrLista : public TreFiltr {
    Q_OBJECT

public:
    explicit TfrLista(QWidget* AOwner = nullptr);
    QLineEdit* E_Value = nullptr;
    QToolButton* SB_Add = nullptr;
    QToolButton* SB_Delete = nullptr;
    QListWidget* LB_Value = nullptr;
    void SetValues(const QString& Value1, const QString& Value2) override;
    void UpdateEnabled() override;
    bool CommitValidate() override;
    void SB_AddClick();
    void SB_DeleteClick();
};

// A list of dictionary rows.
class TfrListaID : public TreFiltrID {
    Q_OBJECT

public:
    explicit TfrListaID(QWidget* AOwner = nullptr);
    QLineEdit* E_Value = nullptr;
    TSlownikBtn* SB_Slownik = nullptr;
    QToolButton* SB_Add = nullptr;
    QToolButton* SB_Delete = nullptr;
    QToolButton* SB_DeletaAll = nullptr;
    QListWidget* LB_Value = nullptr;
    const QStringList& Lista() const { return FLista; }
    void SetValues(const QString& Value1, const QString& Value2) override;
    void UpdateEnabled() override;
    bool CommitValidate() override;
    int32_t PickID(const QString& table, QString& text) override;
    void SB_SlownikDictionaryBtnClick();
    void SB_AddClick();
    void SB_DeleteClick();
    void SB_DeletaAllClick();

private:
    int32_t FValue = 0;
    QString FValueStr;
    QStringList FLista;
};

// A list of dates with optional times.
class TfrListaDate : public TreFiltr {
    Q_OBJECT

public:
    explicit TfrListaDate(QWidget* AOwner = nullptr);
    TDateEdit* DE_Value = nullptr;
    TCzasEdit* CE_Value = nullptr;
    QToolButton* SB_Add = nullptr;
    QToolButton* SB_Delete = nullptr;
    QListWidget* LB_Value = nullptr;
    void SetValues(const QString& Value1, const QString& Value2) override;
    void UpdateEnabled() override;
    bool CommitValidate() override;
    void SB_AddClick();
};

// One date, typed or counted from the server's today by a preset.
class TfrSimpleDate : public TreFiltr {
    Q_OBJECT

public:
    explicit TfrSimpleDate(QWidget* AOwner = nullptr);
    TDateEdit* DE_Value = nullptr;
    TCzasEdit* CE_Value = nullptr;
    TvhComboBox* CB_Value = nullptr;
    QLabel* L_IleWstecz = nullptr;
    QLineEdit* E_IleWstecz = nullptr;
    void SetValues(const QString& Value1, const QString& Value2) override;
    void UpdateEnabled() override;
    bool CommitValidate() override;
    void CB_ValueChange();
    int PresetKey() const;

private:
    void ApplyPreset();
};

// A range of dates, typed or a period counted from the server's today.
class TfrBetweenDate : public TreFiltr {
    Q_OBJECT

public:
    explicit TfrBetweenDate(QWidget* AOwner = nullptr);
    TDateEdit* DE_Value1 = nullptr;
    TCzasEdit* CE_Value1 = nullptr;
    TDateEdit* DE_Value2 = nullptr;
    TCzasEdit* CE_Value2 = nullptr;
    TvhComboBox* CB_Value = nullptr;
    void SetValues(const QString& Value1, const QString& Value2) override;
    void UpdateEnabled() override;
    bool CommitValidate() override;
    void CB_ValueChange();
    int PresetKey() const;
};

// The last N days up to a date.
class TfrBetweenDateDay : public TreFiltr {
    Q_OBJECT

public:
    explicit TfrBetweenDateDay(QWidget* AOwner = nullptr);
    QSpinBox* E_Value = nullptr;
    QLabel* L_Label = nullptr;
    TDateEdit* DE_Value = nullptr;
    void ShowOperator() override;
    void SetValues(const QString& Value1, const QString& Value2) override;
    void UpdateEnabled() override;
    bool CommitValidate() override;
};

namespace FiltrFrames {
// The date of a value text: the server's today for an empty text or "0", else the text's date; 0 when
// it cannot be read.
TDateTime ParseDate(const QString& text);
// The time of day of a value text; the default for an empty text, "0" or an unreadable time.
TDateTime ParseTime(const QString& text, TDateTime defaultTime);
} // namespace FiltrFrames
