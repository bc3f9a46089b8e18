#pragma once

#include <QFrame>
#include <QList>

class QCheckBox;
class TPrintParam;

// The base of every print parameter's editor panel. Editing a kit adds a strip of three check boxes on
// the right: whether the kit stores the value, whether the user may change it, and whether it shows on the
// print window's main page. Disabling the panel disables its children with it.
class TPanelPrintParam : public QFrame {
    Q_OBJECT
public:
    static constexpr int KitStripWidth = 115;

    TPanelPrintParam(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

    virtual void SetPositions(int aLeft, int aLine2, int aRight) = 0;
    // Only in kit editing: the parameter's flags from the check boxes.
    virtual void GetFromPanel();
    // Outside kit editing enables the panel by the parameter's CanChange; in kit editing sets the boxes.
    virtual void SetToPanel();

    TPrintParam* PrintParam() const { return fPrintParam; }
    bool EditForKit() const { return fEditForKit; }
    QFrame* PanelForEditKitCtrls() const { return fPanelForEditKitCtrls; }
    QCheckBox* CBIsSaved() const { return fCBIsSaved; }
    QCheckBox* CBCanChange() const { return fCBCanChange; }
    QCheckBox* CBAdvanced() const { return fCBAdvanced; }

protected:
    // Keeps the kit strip on the right edge.
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateKitControls();
    void PlaceKitControls();
    QCheckBox* AddKitCheckBox(const QString& caption, const QString& hint, int top);

    QFrame* fPanelForEditKitCtrls = nullptr;
    QCheckBox* fCBIsSaved = nullptr;
    QCheckBox* fCBCanChange = nullptr;
    QCheckBox* fCBAdvanced = nullptr;
    TPrintParam* fPrintParam;
    bool fEditForKit;
};

// The editor panels of a print window and, at the same indexes, their parameters; owns neither.
class TPanelPrintParamList {
public:
    // Nil when the parameter already has a panel.
    TPanelPrintParam* AddPanel(TPrintParam* aPrintParam, QWidget* AParent, bool aEditForKit);
    bool Exists(const TPrintParam* aPrintParam) const { return fList.contains(aPrintParam); }
    TPanelPrintParam* GetPanel(const TPrintParam* aParam) const;
    TPanelPrintParam* GetPanel(int aIndex) const { return FPanels.value(aIndex); }
    int Count() const { return int(FPanels.size()); }
    void RemovePanel(const TPrintParam* aPrintParam);
    void GetFromPanel();
    void SetToPanel();

private:
    QList<TPanelPrintParam*> FPanels;
    QList<const TPrintParam*> fList;
};
