#pragma once

#include "foundation/settings/propSaver.h"
#include "windows/edit/formaEDYCJA.h"

#include <QList>
#include <QString>
#include <cstdint>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TfIkony;

// Keeps the chooser's height and the height of its category panel.
class TPropSaverIkony : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int P_KategorieHeight READ P_KategorieHeight WRITE SetP_KategorieHeight)

public:
    explicit TPropSaverIkony(TfIkony* AWindow);

    int Height() const;
    void SetHeight(int value);
    int P_KategorieHeight() const;
    void SetP_KategorieHeight(int value);

private:
    TfIkony* FWindow;
};

// The chooser "Ikony": the module's icons picked from the main menu's actions (grouped by category) and put in
// order, with buttons, double clicks or by dragging between and inside the lists. The category of an action is
// its "category" property, its modules its "tag". The check boxes below the lists are configuration values.
// An edit window: its save button runs the edit window's own save step before storing the setting.
class TfIkony : public TformaEDYCJA {
    Q_OBJECT

public:
    static constexpr int IdOkna = 36570;

    // AListaIkon: the choosable actions; AUstawienieIkon: the whole icon setting; ABit: the active module's bit.
    TfIkony(QWidget* AOwner, const QList<QAction*>& AListaIkon, const QString& AUstawienieIkon, int64_t ABit,
            const QString& ADefaulSelectItem = QString());

    QSplitter* Splitter = nullptr;
    QWidget* P_Kategorie = nullptr;
    QTreeWidget* TV_Grupy = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* B_Przerzuc = nullptr;
    QPushButton* B_Zdejmij = nullptr;
    QPushButton* B_DoGory = nullptr;
    QPushButton* B_WDol = nullptr;
    QCheckBox* CheckBox1 = nullptr; // exit icon at the right
    QCheckBox* CheckBox2 = nullptr; // small icons
    QCheckBox* CHB_IkonaSzukaj = nullptr;
    QCheckBox* CB_DisableFrames = nullptr;
    QCheckBox* CB_DisableThema = nullptr;
    QCheckBox* CB_DisableHot = nullptr;

    int MaxIkon = 0;
    int64_t MaxSzer = 0;
    // The whole new icon setting once saved.
    QString Ustawienie;

    void Przerzuc();
    void Zdejmij();
    void PrzesunDoGory();
    void PrzesunWDol();
    // Stores the check boxes in the configuration and the new whole setting in Ustawienie; closes with OK.
    void BBzapiszClick(QObject* Sender) override;
    // A drop of the rows dragged from ASource onto ATarget; ADY is the drop's vertical distance from the press.
    // False when the drop is refused.
    bool Upusc(QListWidget* ASource, QListWidget* ATarget, int ADY);
    TPropSaverIkony* PropSaver() const { return FPropSaver; }
    // The category panel's height; kept until the window is shown when it is not yet laid out.
    void UstawWysokoscKategorii(int AHeight);

    // Rows 28 pixels high: the icon 2 pixels in, up to x = 26, the caption 30 pixels right and 6 down.
    static constexpr int WysokoscWiersza = 28;

public slots:
    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void WypelnijKategorie(const QString& ADefaulSelectItem);
    void WypelnijDostepne(QTreeWidgetItem* ANode);
    void WczytajWybrane(const QString& AUstawienieModulu);
    void PokazLiczbe();
    int Indeks(const QListWidget* AList, int ARow) const;
    bool Wybrana(int AIndex) const;
    void Przesun(int AKierunek);
    void PrzesunDo(int ATarget);
    QListWidgetItem* NowyWiersz(int AIndex, QListWidget* AList) const;

    QList<QAction*> FListaIkon;
    QString FUstawienieIkon;
    int64_t FBit = 0;
    TPropSaverIkony* FPropSaver = nullptr;
    QListWidget* FZrodlo = nullptr;
    int FYNacisniecia = 0;
    int FWysokoscKategorii = -1;
};
