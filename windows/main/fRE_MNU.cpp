#include "windows/main/fRE_MNU.h"

#include "database/vhDbError.h"
#include "foundation/mail/LokalizacjaBazyFile.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "windows/forms/ActionList.h"
#include "windows/forms/OknaHooks.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QList<QMdiSubWindow*> SubWindows()
{
    QMdiArea* area = Okna::ObszarMDI();
    return area != nullptr ? area->subWindowList() : QList<QMdiSubWindow*>();
}

} // namespace

TfRE_MNU::TfRE_MNU(QWidget* AOwner) : TXPForm(AOwner), AL_Main(new TActionList(this))
{
    AL_Main->setObjectName(QStringLiteral("AL_Main"));
    AL_Main->OnExecute = [this](QAction* aAction) {
        if (fDockFacade)
            Okna::SetLastExecAction(aAction);
    };
    fDockFacade = Okna::UtworzDockFacade(this);
}

TfRE_MNU::~TfRE_MNU() = default;

bool TfRE_MNU::PotwierdzWyjscie()
{
    return fBezPytania || PytanieDomTak(QStringLiteral("Czy na pewno wyjść z programu?"), 100);
}

void TfRE_MNU::UstawKatalogi(const QString& AIniFile)
{
    TLokalizacjaBazyFile lokalizacja(AIniFile);
    lokalizacja.Load();
    biblStr::GlobalSharedFolder = lokalizacja.SharedDir();
    zg_UstawieniaKatalog = Global::JoinPath(
        Global::JoinPath(lokalizacja.ProfileDir(), QStringLiteral("PROFILE")),
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}

void TfRE_MNU::PoStarcie()
{
    if (!fDockFacade)
        return;
    fDockFacade->DisableComponentsAndActions();
    fDockFacade->LoadGroups();
}

void TfRE_MNU::ZamknijWszystkieOkna()
{
    if (fDockFacade) {
        fDockFacade->CloseAllForms();
    } else {
        const QList<QMdiSubWindow*> children = SubWindows();
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            (*child)->close();
    }
    QCoreApplication::processEvents();
}

int TfRE_MNU::MDIChildCount() const
{
    return fDockFacade ? fDockFacade->vhGetMDIChildCount() : static_cast<int>(SubWindows().size());
}

QWidget* TfRE_MNU::MDIChildren(int I) const
{
    if (fDockFacade)
        return fDockFacade->vhGetMDIChildren(I);
    const QList<QMdiSubWindow*> children = SubWindows();
    return I >= 0 && I < children.size() ? children[I]->widget() : nullptr;
}

QWidget* TfRE_MNU::ActiveMDIChild() const
{
    if (fDockFacade)
        return fDockFacade->vhGetActiveMDIChild();
    QMdiArea* area = Okna::ObszarMDI();
    QMdiSubWindow* active = area != nullptr ? area->activeSubWindow() : nullptr;
    return active != nullptr ? active->widget() : nullptr;
}

void TfRE_MNU::FormCloseQuery(QObject*, bool& CanClose)
{
    CanClose = IsNetworkErrorShutdown() || !DisplayCloseQuery || PotwierdzWyjscie();
    if (CanClose && fDockFacade)
        fDockFacade->SaveGroups();
}

void TfRE_MNU::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(this, canClose);
    if (canClose)
        TXPForm::closeEvent(event);
    else
        event->ignore();
}
