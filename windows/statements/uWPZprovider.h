#pragma once

#include "windows/statements/PropertyMapSaver.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <memory>

class QAction;
class QMenu;
class QWidget;
class TvhQuery;

// Keeps named sets of a statement window's parameter values (preselection conditions): a "Warunki" button
// beside the window's OK button opens the conditions of its statement; choosing one writes its values into
// the window's controls. Windows register on a stack; the window on top is the current one.
class TWPZprovider : public QObject {
    Q_OBJECT

public:
    TWPZprovider();
    ~TWPZprovider() override;

    static constexpr const char* ButtonName = "bWarPresZest";

    const QString& Zestawienie() const { return FZestawienie; }
    QMenu* PM() const { return FPM.get(); }
    QWidget* CurrentWindow() const;
    QPushButton* Button() const { return FButton; }
    const TPropertyMap& PropertyMap() const { return FPropertyMap; }

    // Pushes the window onto the stack and follows its destruction.
    void Register(QWidget* AWindow);
    // For a served window: its "Warunki" button, placed by the window's button layout, and the menu.
    void AddButton();
    void SetButtonPosition(int ALeft, int ATop);
    void SetStrictlyButtonPosition(int ALeft, int ATop);
    // The current window's values as the JSON text of a TProp.
    QString Wartosc();
    bool JestObslugiwane() const;
    void OdswiezZestawienie();
    void PrzebudujMenu();
    void WybierzWarunek(QAction* AItem);
    void WczytajWarunek(int32_t AId);
    void ZbierzWartosci();
    void UstawWartosci();
    // The key a control's value is kept under: its name and its parent's name, or, when both are empty,
    // the parent's key and the control's top and left.
    static QString KluczKontrolki(const QWidget* AControl);

private:
    void WindowDestroyed(QObject* AWindow);
    void PokazMenu();
    void Zbierz(QWidget* AParent, QHash<QString, int>& ASeen);
    void Ustaw(QWidget* AParent, QHash<QString, int>& ASeen);
    void Odznacz(QWidget* AParent);
    bool Przywroc(QWidget* AControl, const QString& AValue);
    const QString* Zapamietana(const QString& AKey) const;
    void OpenWarunki();

    std::unique_ptr<QMenu> FPM;
    // Raw: a destroyed window is still found by its address when it leaves the stack.
    QList<QObject*> FObjects;
    QString FZestawienie;
    TPropertyMap FPropertyMap;
    std::unique_ptr<TvhQuery> FQWarunki;
    QPointer<QPushButton> FButton;
};

// The shared provider, made on first use; a given window registers with it and becomes the current one.
TWPZprovider* PodajWPZprovider(QWidget* AWindow);
// Frees the shared provider at the end of the program.
void ZwolnijWPZprovider();
