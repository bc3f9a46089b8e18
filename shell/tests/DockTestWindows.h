#pragma once

#include "shell/docking/uVhDockManager.h"
#include "shell/docking/vhDockingUtils.h"
#include "windows/forms/fRE_formaPozycjaRozmiary.h"
#include "windows/main/fRE_MNU.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>

// The list windows and the main window the docking tests dock.
namespace dockTest {

// A list window of the kind window sets record.
class TOknoListy : public TfRE_formaPozycjaRozmiary {
    Q_OBJECT

public:
    TOknoListy(const QString& aFolder, QAction* aAction) : TfRE_formaPozycjaRozmiary(nullptr, 4560, 12, aFolder)
    {
        SetActionFromMenu(aAction);
        setObjectName(aAction->objectName().mid(1));
        Edit = new QLineEdit(this);
        setMinimumSize(120, 80);
        setWindowTitle(QStringLiteral("Okno ") + objectName());
    }
    QLineEdit* Edit;
    // Whether the window was still in a dock tree when it handled its close.
    bool ZoneAtClose = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ZoneAtClose = parentWidget() != nullptr && TvhDockManager::GetInstance(parentWidget()) != nullptr
            && TvhDockManager::GetInstance(parentWidget())->FindControlZone(this) != nullptr;
        TfRE_formaPozycjaRozmiary::closeEvent(event);
    }
};

// A list window that may be docked and so shows its pin.
class TOknoDokowane : public TOknoListy {
    Q_OBJECT

public:
    using TOknoListy::TOknoListy;
    Q_INVOKABLE bool CanDock() const { return true; }
};

// The list window that shows a record of a place.
class TfReMiejsceData : public TOknoListy {
    Q_OBJECT

public:
    using TOknoListy::TOknoListy;
    Q_INVOKABLE int LastId_Miejsce() const { return 77; }
};

// A main window with the dock panel and the actions that open the list windows.
class TTestMainWindow : public TfRE_MNU {
    Q_OBJECT

public:
    void PrzygotujProgram() override {}
    void TworzKonfiguracje() override {}

    explicit TTestMainWindow(const QString& aFolder) : Folder(aFolder)
    {
        fBezPytania = true;
        DisplayCloseQuery = false;
        resize(800, 600);
        Panel = new QFrame(this);
        Panel->setObjectName(QStringLiteral("P_DockPanel"));
        Panel->setGeometry(0, 0, 800, 600);
        DockSite::SetDockSite(Panel, true);
        Actions = AL_Main;
        for (const QString& name : {QStringLiteral("AKontrahenci"), QStringLiteral("ATowary"),
                                    QStringLiteral("ADokumenty"), QStringLiteral("AMiejsca")}) {
            QAction* action = Actions->Add(name, name);
            connect(action, &QAction::triggered, this, [this, action] { Open(action); });
        }
    }

    // A list window left floating is a window of its own, which the main window does not own: it goes
    // with the main window, as the program's end takes it.
    ~TTestMainWindow() override
    {
        QList<QPointer<TOknoListy>> floating;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* list = qobject_cast<TOknoListy*>(window); list != nullptr && list->parentWidget() == nullptr)
                floating.append(list);
        for (const QPointer<TOknoListy>& window : floating)
            delete window.data();
    }

    QAction* Action(const QString& aName) const { return Actions->findChild<QAction*>(aName); }

    // Opens the action's window and docks it as the docking would, on a side of the drop window or of
    // the whole panel; the windows of the actions in Floating find no room there and float. With Unnamed the
    // windows have no object name, as a program's windows may not.
    QWidget* Open(QAction* aAction, TAlign aSide = TAlign::alRight, QWidget* aDrop = nullptr)
    {
        TOknoListy* window = nullptr;
        if (aAction->objectName() == QLatin1String("AMiejsca"))
            window = new TfReMiejsceData(Folder, aAction);
        else if (aAction->objectName() == QLatin1String("ADokumenty"))
            window = new TOknoDokowane(Folder, aAction);
        else
            window = new TOknoListy(Folder, aAction);
        window->setAttribute(Qt::WA_DeleteOnClose);
        if (Unnamed)
            window->setObjectName(QString());
        LoadingIds.append(TvhDockManager::GetInstance(Panel)->LoadingId());
        WasLoading.append(TvhDockManager::GetInstance(Panel)->Loading());
        if (Floating.contains(aAction->objectName()))
            window->show();
        else
            TvhDockManager::GetInstance(Panel)->InsertControl(window, aSide, aDrop);
        return window;
    }

    QString Folder;
    QFrame* Panel;
    TActionList* Actions;
    QList<int32_t> LoadingIds;
    QList<bool> WasLoading;
    QStringList Floating;
    bool Unnamed = false;
};

} // namespace dockTest
