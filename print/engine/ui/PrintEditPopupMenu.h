#pragma once

#include "print/engine/PrintTypes.h"

#include <QMenu>
#include <QString>

class IPrintEdit;
class QAction;

// The popup menu of an on-page edit control: force the value, edit its formula, a custom action.
// Choosing an item tells the edit the menu currently serves.
class TPrintEditPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TPrintEditPopupMenu(QWidget* aOwner);

    IPrintEdit* CurrIPrintEdit() const { return fCurrIPrintEdit; }
    void SetCurrIPrintEdit(IPrintEdit* value) { fCurrIPrintEdit = value; }
    bool IfReadOnlyCustomActionEnabled() const { return fIfReadOnlyCustomActionEnabled; }
    void SetIfReadOnlyCustomActionEnabled(bool value) { fIfReadOnlyCustomActionEnabled = value; }

    void SetVisibleWymus(bool aVisible);
    void SetVisibleEditWzor(bool aVisible);
    void SetVisibleCustom(bool aVisible);
    void SetWymusCaption(bool aWymuszono);
    void SetCustomCaption(const QString& aCaption);
    // Takes effect at the next SetVisible... call.
    void SetReadOnly(bool aReadOnly) { fReadOnly = aReadOnly; }

    QAction* EditAction() const { return fEditAction; }
    QAction* WymusAction() const { return fWymusAction; }
    QAction* CustomAction() const { return fCustomAction; }

private:
    QAction* AddItem(const QString& caption, const QKeySequence& shortcut, TPrintEditPopupClickType tag);

    IPrintEdit* fCurrIPrintEdit = nullptr;
    QAction* fEditAction = nullptr;
    QAction* fWymusAction = nullptr;
    QAction* fCustomAction = nullptr;
    bool fReadOnly = false;
    bool fIfReadOnlyCustomActionEnabled = false;
};
