#pragma once

#include "foundation/settings/propSaver.h"
#include "foundation/system/biblStr.h"
#include "windows/forms/fRE_formaPODSTAWA.h"

#include <QList>
#include <QPixmap>
#include <QStringList>

class QCheckBox;
class QPushButton;
class TfZakresWyboru;

// The settings of the selection-scope dialog: whether rows are unmarked after the operation.
class TPSZakresWyboru : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(bool OdznaczWiersze READ OdznaczWiersze WRITE SetOdznaczWiersze)

public:
    using TpropSaver::TpropSaver;

    bool OdznaczWiersze() const;
    void SetOdznaczWiersze(bool Value);

private:
    QCheckBox* Box() const;
};

// "Wybierz": the choice of the rows an operation of a list window applies to: all, the selected one, the
// marked ones or a scope the window names. Run gives the choice, sftCancel when the dialog was cancelled.
// The state of "Automatycznie odznacz wiersze" is kept per user under window id 64700.
class TfZakresWyboru : public TfRE_formaPODSTAWA {
    Q_OBJECT

public:
    static constexpr int32_t WindowIdZakresWyboru = 64700;

    explicit TfZakresWyboru(QWidget* AOwner = nullptr);

    biblStr::TSelectFromListType Run(biblStr::TSelectFromListType ADefSelection, const QString& ADodFunName);
    static biblStr::TSelectFromListType RunS(biblStr::TSelectFromListType DefSelection, const QString& ADodFunName);

    // The button that takes the focus.
    virtual void SetDefSelection(biblStr::TSelectFromListType ASel);
    // The caption of the window's own scope; an empty one hides it.
    virtual void SetDodFunName(const QString& AName);
    virtual bool GetSelEnabled(int ASel) const;
    virtual void SetSelEnabled(int ASel, bool AValue);
    virtual bool GetSelVisible(int ASel) const;
    virtual void SetSelVisible(int ASel, bool AValue);

    bool OdznaczWiersze() const;
    bool ObslugaOdznaczWiersze() const { return fObslugaOdznaczWiersze; }
    void SetObslugaOdznaczWiersze(bool Value) { fObslugaOdznaczWiersze = Value; }
    biblStr::TSelectFromListType SelectFromListType() const { return FSelectFromListType; }

    QPushButton* BB_All = nullptr;
    QPushButton* BB_OneSelected = nullptr;
    QPushButton* BB_Marked = nullptr;
    QPushButton* BB_UserDef = nullptr;
    QPushButton* BB_Anuluj = nullptr;
    QCheckBox* CB_OdznaczWiersze = nullptr;

    void done(int r) override;
    // Gives the five buttons their pictures.
    void FormActivate() override;

    // The pictures of "Wszystkie", "Jeden wybrany", "Zaznaczone", "Wybrane" and "Anuluj".
    const QList<QPixmap> PngIL;

protected:
    // The button of a choice; null for a choice the dialog does not offer.
    virtual QPushButton* ButtonOf(int ASel) const;
    // A button of the dialog's size and font at the top, choosing its tag; Enter presses it while focused.
    QPushButton* AddChoiceButton(const QString& AName, const QString& ACaption, int ATop, int ATag);
    void SetClientHeight(int AHeight);
    // Stores the choice and closes with OK.
    void Choose(int ASel);

private:
    void LoadSettings();
    void SaveSettings();

    bool fObslugaOdznaczWiersze = false;
    TPSZakresWyboru* FPropSaver = nullptr;
    biblStr::TSelectFromListType FSelectFromListType = biblStr::sftCancel;
    bool FSaved = false;
};

// The dialog with two more scopes: the chosen positions of all rows (5) and of the marked rows (6).
class TfZakresWyboruExt : public TfZakresWyboru {
    Q_OBJECT

public:
    explicit TfZakresWyboruExt(QWidget* AOwner = nullptr);

    void SetDefSelection(biblStr::TSelectFromListType ASel) override;
    void SetDodFunName(const QString& AName) override;

    QPushButton* BB_AllPozZaznacz = nullptr;
    QPushButton* BB_WybPozZaznacz = nullptr;

protected:
    QPushButton* ButtonOf(int ASel) const override;
};

// The short form of the extended dialog: the selected row, the chosen positions, cancel.
class TfZakresWyboruExtWZdoFWZ : public TfZakresWyboruExt {
    Q_OBJECT

public:
    using TfZakresWyboruExt::TfZakresWyboruExt;

    void SetDodFunName(const QString& AName) override;
};

// The dialog of the caller's own scopes: one button per name, whose choice is 4 + its index.
class TFZakresWyboruUserDef : public TfZakresWyboru {
    Q_OBJECT

public:
    TFZakresWyboruUserDef(QWidget* AOwner, const QStringList& ANamesArr);

    void SetDefSelection(biblStr::TSelectFromListType ASel) override;
    void SetDodFunName(const QString& AName) override;
    // Enables or disables every button with the caption.
    void SetButtonEnabled(const QString& ACaption, bool AEnabled);
};
