#pragma once

#include "foundation/settings/propSaver.h"
#include "windows/dialogs/RE_Frame.h"
#include "windows/edit/formaEDYCJA.h"

#include <cstdint>
#include <memory>

class QKeyEvent;
class QScrollArea;
class QVBoxLayout;
class TDateEdit;
class TGetIDNumer;
class TListParamsProcDef;
class TParametrProcDef;
class TQEdit;
class TSlownikBtn;
enum TParamsType : uint8_t;

// The base of the parameter frames: the parameter's value as a stored text and its title.
class TfrFrameProcDef : public TreFrame {
    Q_OBJECT

public:
    using TreFrame::TreFrame;

    virtual QString AsStoreString() const = 0;
    virtual void SetAsStoreString(const QString& Value) = 0;
    void SetDisplayName(const QString& Value);
    // Whether the frame holds a value it accepts; a refusal focuses its editor.
    virtual bool FrameOK() = 0;
};

// A typed value: integer, number, small integer, text or 64-bit integer.
class TfrParam : public TfrFrameProcDef {
    Q_OBJECT

public:
    explicit TfrParam(QWidget* AOwner = nullptr);

    TQEdit* QE = nullptr;

    QString AsStoreString() const override;
    void SetAsStoreString(const QString& Value) override;
    bool FrameOK() override;
    // The decimals of a numeric declaration: its scale digit, at most 4; 4 for any other kind.
    void SetNumericPrecision(const QString& APrecision, TParamsType AParamType);
    void SetStartState(TParamsType AParamType);
    int NumericPrecision() const { return FNumericPrecision; }
    bool ReadParam() const { return FReadParam; }

private:
    bool FReadParam = false;
    int FNumericPrecision = 4;
};

// An integer picked from the dictionary its name names; the edit shows the row's text.
class TfrParamSlownik : public TfrFrameProcDef {
    Q_OBJECT

public:
    explicit TfrParamSlownik(QWidget* AOwner = nullptr);

    TQEdit* QE = nullptr;
    TSlownikBtn* SlownikBtn = nullptr;
    TParametrProcDef* Parametr = nullptr;
    TGetIDNumer* GetIdNr = nullptr;

    QString AsStoreString() const override;
    void SetAsStoreString(const QString& Value) override;
    bool FrameOK() override;
    void SlownikBtnClick();

private:
    QString TableName() const;

    bool FReadParam = false;
};

// A date, stored as day-month-year.
class TfrParamDataTime : public TfrFrameProcDef {
    Q_OBJECT

public:
    explicit TfrParamDataTime(QWidget* AOwner = nullptr);

    TDateEdit* DateEdit = nullptr;

    QString AsStoreString() const override;
    void SetAsStoreString(const QString& Value) override;
    bool FrameOK() override { return true; }
    // Without a stored date the edit shows today.
    void SetStartState();

private:
    bool FReadDate = false;
};

// Keeps the size of the input-parameter window.
class TPropSaverInputParamsEdWindow : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)

public:
    explicit TPropSaverInputParamsEdWindow(QWidget* AWindow) : TpropSaver(AWindow), FWindow(AWindow) {}

    int Width() const;
    void SetWidth(int value);
    int Height() const;
    void SetHeight(int value);

private:
    QWidget* FWindow;
};

// Keeps the input values a user gave a procedure, under the procedure's id.
class TPropSaverInputParamsValues : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(QString Values READ Values WRITE SetValues)

public:
    using TpropSaver::TpropSaver;

    const QString& Values() const { return FValues; }
    void SetValues(const QString& value) { FValues = value; }

private:
    QString FValues;
};

// "Parametry wejściowe": one frame per input parameter that asks for its value (every one in a test run).
class TfInputParamsEd : public TformaEDYCJA {
    Q_OBJECT

public:
    // The window id its size is kept under, for every procedure alike.
    static constexpr int32_t WindowId = 33760;
    static constexpr int MinimumWidth = 430;
    static constexpr int MinimumHeight = 285;

    TfInputParamsEd(QWidget* AOwner, int32_t AProcDefId);
    ~TfInputParamsEd() override;

    int32_t ProcDefId() const { return FProcDefId; }
    QScrollArea* ScrollBox = nullptr;

    // Shows the window; the frames' values go back into the parameters whatever the answer. True on OK.
    bool Run(bool aTestowanie, TListParamsProcDef* AListParams);
    // A key pressed inside a frame goes first to the popup menus of the frame's dictionary buttons; true
    // when one of them took it.
    bool IsShortCut(const QKeyEvent& Message);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildParamFrames();
    void ReadParamFrames();
    void SaveWindowSize();

    int32_t FProcDefId;
    int32_t FWindowId;
    TPropSaverInputParamsEdWindow* FPropSaverWindow = nullptr;
    bool FReadWindow = false;
    bool FTestowanie = false;
    TListParamsProcDef* FListParams = nullptr;
    std::unique_ptr<TGetIDNumer> FGetIdNr;
    QWidget* FFrames = nullptr;
    QVBoxLayout* FFramesLayout = nullptr;
};

namespace InputParamsDialogs {
// Fills the defined procedures' hooks with the input-parameter window and the stored input values.
void Zainstaluj();
} // namespace InputParamsDialogs
