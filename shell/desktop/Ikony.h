#pragma once

#include "foundation/forms/XPForm.h"

#include <QList>
#include <QString>
#include <cstdint>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The chooser "Ikony": the module's icons picked from the main menu's actions (grouped by category) and put in
// order. The category of an action is its "category" property.
class TfIkony : public TXPForm {
    Q_OBJECT

public:
    static constexpr int IdOkna = 36570;

    // AListaIkon: the choosable actions; AUstawienieIkon: the whole icon setting; ABit: the active module's bit.
    TfIkony(QWidget* AOwner, const QList<QAction*>& AListaIkon, const QString& AUstawienieIkon, int64_t ABit,
            const QString& ADefaulSelectItem = QString());

    QTreeWidget* TV_Grupy = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* B_Przerzuc = nullptr;
    QPushButton* B_Zdejmij = nullptr;
    QPushButton* B_DoGory = nullptr;
    QPushButton* B_WDol = nullptr;
    QPushButton* B_Zapisz = nullptr;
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
    void Zapisz();

private:
    void WypelnijKategorie(const QString& ADefaulSelectItem);
    void WypelnijDostepne(QTreeWidgetItem* ANode);
    void WczytajWybrane(const QString& AUstawienieModulu);
    void PokazLiczbe();
    int Indeks(const QListWidget* AList, int ARow) const;
    bool Wybrana(int AIndex) const;
    void Przesun(int AKierunek);

    QList<QAction*> FListaIkon;
    QString FUstawienieIkon;
    int64_t FBit = 0;
};
