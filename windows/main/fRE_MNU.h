#pragma once

#include "foundation/forms/XPForm.h"

#include <memory>

class IDockFacade;
class TActionList;

// The ERP's main window; closing asks first unless told not to. While docking is on its child windows
// are the docked ones, reached through the docking front.
class TfRE_MNU : public TXPForm {
    Q_OBJECT

public:
    explicit TfRE_MNU(QWidget* AOwner = nullptr);
    ~TfRE_MNU() override;

    // Ask before closing; true after creation.
    bool DisplayCloseQuery = true;
    // Closing without a question (panel mode and unattended ends).
    bool fBezPytania = false;
    // The main actions; each run is reported to the docking front first while docking is on.
    TActionList* AL_Main;

    // Decides whether the window may close; when it may, the docking front saves the window sets.
    virtual void FormCloseQuery(QObject* Sender, bool& CanClose);
    // True without a question in fBezPytania, else the user's answer.
    bool PotwierdzWyjscie();
    // Reads the installation's database-location file (the default one beside the executable when
    // AIniFile is empty), sets GlobalSharedFolder to its shared folder and the settings folder of the
    // windows to "PROFILE" and the executable's name under its profile folder.
    void UstawKatalogi(const QString& AIniFile = QString());
    // The end of the start-up, whether it succeeded or not: the docking front hides the parts only MDI
    // windows use and loads the user's window sets.
    void PoStarcie();
    // Closes the docked windows, or the MDI children from the last to the first.
    void ZamknijWszystkieOkna();
    int MDIChildCount() const;
    // Null for an index outside 0 .. MDIChildCount() - 1.
    QWidget* MDIChildren(int I) const;
    QWidget* ActiveMDIChild() const;
    // The docking front; null while docking is off.
    IDockFacade* DockFacade() const { return fDockFacade.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<IDockFacade> fDockFacade;
};
