/*
 * Puts docking into the main window: a tab strip of window sets above a dock panel, with the
 * dialogs, progress display and saving that go with them. InitDockingActive has to set the switch
 * before the facade is constructed, because the constructor builds nothing while it is off. Once
 * built, the facade answers the strip's and the dock manager's callbacks, and TDockSave carries
 * the sets between the strip and the user's settings file. The main window reaches all this
 * through the hooks set at the end, which read the switch, the panel and the strip at the time of
 * each call.
 */
#include "shell/docking/vhDockFacade.h"

#include "controls/buttons/vhStyleQOR.h"
#include "foundation/forms/oPostep.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/uGlobalInterface.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "shell/desktop/ControlAlign.h"
#include "shell/docking/fDockGroup.h"
#include "shell/docking/uVhDockManager.h"
#include "shell/docking/vhDockTabSet.h"
#include "shell/docking/vhDockTree.h"
#include "shell/docking/vhDockingUtils.h"
#include "windows/dialogs/CzytajCos.h"
#include "windows/main/MainHooks.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

// The window id, user and folder are set here, before a load or save can run; LoadGroups relies on
// the user id being in place straight after construction.
TDockSave::TDockSave(QObject* aOwner) : TpropSaver(aOwner)
{
    SetWindowID(WindowId);
    SetUserId(zg_UstawieniaUserId);
    SetDirectory(zg_UstawieniaKatalog);
}

QString TDockSave::Data() const
{
    return QString::fromUtf8(vhDockGroups::ToJson(Save));
}

void TDockSave::SetData(const QString& aData)
{
    // The text is parsed in full before the assignment, so when FromJson raises, Save keeps the
    // sets it had.
    Save = vhDockGroups::FromJson(aData.toUtf8());
}

int TDockSave::TabSetAlign() const
{
    return static_cast<int>(TabSet ? ControlAlign::GetAlign(TabSet) : TAlign::alNone);
}

void TDockSave::SetTabSetAlign(int aAlign)
{
    // The stored number is checked before the cast, so an ordinal outside alNone to alCustom
    // leaves the strip's alignment as it was. Without an attached strip the value is dropped,
    // which is why TabSet must be assigned before loading.
    if (!TabSet || aAlign < static_cast<int>(TAlign::alNone) || aAlign > static_cast<int>(TAlign::alCustom))
        return;
    ControlAlign::SetAlign(TabSet, static_cast<TAlign>(aAlign));
    if (auto* strip = qobject_cast<TvhDockTabSet*>(TabSet.data()))
        strip->Realign();
}

TvhDockPanel::TvhDockPanel(QWidget* aParent) : QFrame(aParent)
{
    setObjectName(QStringLiteral("P_DockPanel"));
    setFrameShadow(QFrame::Sunken);
    DockSite::SetDockSite(this, true);
}

void TvhDockPanel::resizeEvent(QResizeEvent* aEvent)
{
    QFrame::resizeEvent(aEvent);
    // The manager is looked up on each resize and may be null, in which case only the frame itself
    // is resized.
    if (TvhDockManager* manager = TvhDockManager::GetInstance(this))
        manager->ReUpdateALL();
}

TObszarMDIPrzyDokowaniu::TObszarMDIPrzyDokowaniu(QMdiArea* aArea) : QObject(aArea), fArea(aArea)
{
    // Two kinds of object are watched: the viewport, whose children the subwindows are, reports
    // added and removed frames, while each subwindow reports its own showing and hiding.
    aArea->viewport()->installEventFilter(this);
    for (QMdiSubWindow* window : aArea->subWindowList())
        window->installEventFilter(this);
    Update();
}

bool TObszarMDIPrzyDokowaniu::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    switch (aEvent->type()) {
    case QEvent::ChildPolished:
        // A new frame is whole by the time it is polished, before it shows.
        if (auto* window = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(aEvent)->child())) {
            // A frame already hooked by the constructor can arrive here too; removing the filter
            // first leaves it hooked once.
            window->removeEventFilter(this);
            window->installEventFilter(this);
        }
        break;
    // ShowToParent reaches a subwindow even while the area is hidden, when a plain Show event
    // would not come. It is therefore the signal that can bring a hidden area back.
    case QEvent::ShowToParent:
        if (qobject_cast<QMdiSubWindow*>(aWatched) != nullptr)
            fArea->show();
        break;
    // The check waits for the event loop because the subwindow list may still hold the frame at
    // this moment. With this object as the timer's context, the call is dropped if the area is
    // destroyed first.
    case QEvent::HideToParent:
    case QEvent::ChildRemoved:
        // Once the frame has gone or hidden for good.
        QTimer::singleShot(0, this, &TObszarMDIPrzyDokowaniu::Update);
        break;
    default:
        break;
    }
    // Events are only observed here and go on to their targets.
    return QObject::eventFilter(aWatched, aEvent);
}

void TObszarMDIPrzyDokowaniu::Update()
{
    const QList<QMdiSubWindow*> windows = fArea->subWindowList();
    // isHidden tells whether the window itself was hidden. isVisible would also be false for each
    // window inside a hidden area, so the area could never show again. With no windows at all,
    // any_of gives false and the area hides.
    fArea->setVisible(std::any_of(windows.cbegin(), windows.cend(), [](const QMdiSubWindow* aWindow) {
        return !aWindow->isHidden();
    }));
}

bool ReadDockingActive(const QString& aIniFile)
{
    const QSettings ini(aIniFile, QSettings::IniFormat);
    bool number = false;
    // A missing key gives an empty text, which fails the conversion and counts as off. So "1" and
    // "-1" switch docking on, while "0" and "true" leave it off.
    const int value = ini.value(QStringLiteral("Docking/Active")).toString().toInt(&number);
    return number && value != 0;
}

void InitDockingActive(const QString& aIniFile)
{
    // The order matters: the null test guards the call to Server(), and the ini file is read only
    // when both earlier conditions hold.
    DockingActive = ServerHelper != nullptr && !ServerHelper->Server() && ReadDockingActive(aIniFile);
    // The provider is installed whether docking is on or not. It asks for the style on each call,
    // so a style created later is still used; until then the colour is red.
    TvhDockManager::SetModuleColorProvider([](QAction* aAction) {
        const TvhStyleQOR* style = TvhStyleQOR::Instance();
        return style != nullptr ? style->GetColorForModule(aAction) : QColor(255, 0, 0);
    });
}

bool DockGroupNameCharAllowed(char16_t aChar)
{
    static const QString polish = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    // The ranges cover ASCII only, so the Polish letters need the list. Punctuation such as "-" or
    // "_" is refused.
    return aChar == u' ' || (aChar >= u'0' && aChar <= u'9') || (aChar >= u'A' && aChar <= u'Z')
        || (aChar >= u'a' && aChar <= u'z') || polish.contains(QChar(aChar));
}

// After the early return the panel and strip pointers stay null, and the public methods that use
// them test for that. The main window becomes the parent of both widgets, so it deletes them; the
// facade only watches them through QPointer.
TDockFacade::TDockFacade(QWidget* aMnu) : fMnu(aMnu)
{
    if (!DockingActive || aMnu == nullptr)
        return;
    fDockPanel = new TvhDockPanel(aMnu);
    fDockTabSet = new TvhDockTabSet(aMnu);
    ControlAlign::SetAlign(fDockTabSet, TAlign::alTop);
    // The light edge of three-dimensional elements.
    QPalette palette = fDockTabSet->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Midlight));
    fDockTabSet->setPalette(palette);
    ControlAlign::SetAlign(fDockPanel, TAlign::alClient);
    fDockTabSet->Realign();
    if (auto* layout = qobject_cast<QBoxLayout*>(aMnu->layout())) {
        // The main window's own bars stay; the strip and the panel take its MDI area's place, and the area
        // under them keeps the windows that may not dock.
        QMdiArea* area = aMnu->findChild<QMdiArea*>(QString(), Qt::FindDirectChildrenOnly);
        // With the area at index 2, the strip goes to 2, the panel to 3 and the area moves on to
        // 4. Without an area in the layout both are appended at the end.
        const int place = area != nullptr && layout->indexOf(area) >= 0 ? layout->indexOf(area) : layout->count();
        layout->insertWidget(place, fDockTabSet);
        layout->insertWidget(place + 1, fDockPanel, 1);
        // The watcher is owned by the area and lives as long as it does, so no pointer is kept.
        if (area != nullptr)
            new TObszarMDIPrzyDokowaniu(area);
    } else if (aMnu->layout() == nullptr) {
        auto* layout = new QVBoxLayout(aMnu);
        layout->setContentsMargins(0, 3, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(fDockTabSet);
        layout->addWidget(fDockPanel, 1);
    }
    // The hooks for showing a docked form and for finding the main strip take their widgets from
    // this registration.
    vhDockingUtils::SetMainDockPanel(fDockPanel);
    vhDockingUtils::SetMainDockTabSet(fDockTabSet);
    WireStrip();
    WireLoading();
    if (QAction* next = aMnu->findChild<QAction*>(QStringLiteral("AO_WNext"))) {
        QObject::connect(next, &QAction::triggered, next, [] {
            if (DockingActive)
                TvhDockManager::FocusNextDockClient(true);
        });
        // setShortcuts replaces the whole list, so Ctrl+Tab is appended to the existing keys to
        // keep them working.
        QList<QKeySequence> shortcuts = next->shortcuts();
        shortcuts.append(QKeySequence(QStringLiteral("Ctrl+Tab")));
        next->setShortcuts(shortcuts);
    }
    if (QAction* previous = aMnu->findChild<QAction*>(QStringLiteral("AO_WPrev"))) {
        QObject::connect(previous, &QAction::triggered, previous, [] {
            if (DockingActive)
                TvhDockManager::FocusNextDockClient(false);
        });
    }
}

bool TDockFacade::AskName(const QString& aLabel, QString& aName)
{
    const auto filter = [](QObject*, char16_t& aKey, Qt::KeyboardModifiers) {
        if (!DockGroupNameCharAllowed(aKey))
            aKey = 0;
    };
    // Editing works on a copy, so a cancelled dialog leaves both aName and the remembered name
    // untouched. Spaces pass the key filter, hence the trimming: "  Zestaw 1 " becomes "Zestaw 1",
    // and spaces alone give an empty name with a true result.
    QString text = aName;
    if (!CzytajStringZFiltrem(aLabel, text, 20, false, filter))
        return false;
    aName = text.trimmed();
    fTabSetInputName = aName;
    return true;
}

void TDockFacade::WireStrip()
{
    TvhDockTabSet* strip = fDockTabSet;
    // The name is cleared first, so cancelling hands the strip an empty name. In the renaming
    // handler below, cancelling keeps the current name instead.
    strip->OnNewGroupName = [this](QObject*, QString& aName) {
        aName.clear();
        QString answer;
        if (AskName(QStringLiteral("Nazwa nowego zestawu okien"), answer))
            aName = answer;
    };
    strip->OnEditGroupName = [this](QObject*, QString& aName) {
        QString answer = aName;
        if (AskName(QStringLiteral("Nowa nazwa zestawu okien"), answer))
            aName = answer;
    };
    strip->OnDeleteGroup = [strip](QObject*, bool& aDo) {
        aDo = PytanieDomTak(QStringLiteral("Czy na pewno chcesz usunąć zestaw \"%1\"?").arg(strip->GroupLabel()), 100);
    };
    strip->OnAutoSaveGroup = [strip](QObject*, bool& aDo) {
        aDo = PytanieDomTak(QStringLiteral("Zapisać zmiany w zestawie \"%1\"?").arg(strip->GroupLabel()), 100);
    };
    // The editor is local to this call, so its groups are moved out before it is destroyed. They
    // are returned even when Run reports false; aComplete carries that result to the strip.
    strip->OnEditGroups = [](TvhDockTabSet* aTabSet, bool& aComplete) {
        TfDockGroup editor;
        aComplete = editor.Run(aTabSet, {});
        return std::move(editor.fGroups);
    };
    strip->OnError = [this, strip](QObject*) {
        // The name shown for a duplicate is the one AskName remembered last, since the callback
        // itself passes none. Error types other than the two tested here get the message about
        // loading.
        if (strip->LastErrorType() == TvhDockTabSet::TErrorType::etSameName) {
            const QString which = fTabSetInputName.isEmpty() ? QStringLiteral("o podanej nazwie")
                                                             : QStringLiteral("o nazwie \"%1\"").arg(fTabSetInputName);
            Inf(QStringLiteral("Zestaw %1 już istnieje.").arg(which), 100);
        } else if (strip->LastErrorType() == TvhDockTabSet::TErrorType::etNoWindows) {
            Inf(QStringLiteral("Zestaw nie został zapisany, bo nie ma w nim żadnego okna.^"
                               "Okna otwarte na zakładkach nie należą do zestawu - użyj przycisku "
                               "\"Przypnij do zestawu okien\" na pasku tytułu okna."),
                100);
        } else {
            BladOk(QStringLiteral("Nie udało się załadować zapisanych zestawów okien."), 100);
        }
    };
}

void TDockFacade::WireLoading()
{
    TvhDockManager* manager = TvhDockManager::GetInstance(fDockPanel);
    // The task belongs to one load: added on the first window found (the set's first action may be gone),
    // and only that task is advanced and ended, never an outer one.
    const auto taskOpen = std::make_shared<bool>(false);
    // The first call opens the task with the number of actions, later calls advance it. For a set
    // of 3 with all windows found, that is 2 steps here plus 1 when the layout starts to load,
    // matching the 3 announced.
    manager->OnItemLoad = [taskOpen](TvhDockGroup* aSave, int, QAction* aAction) {
        TZarzadcaPostep* progress = PodajZarzadcePostepu();
        const QString caption = aAction != nullptr ? aAction->text() : QString();
        if (!*taskOpen) {
            progress->DodajOknoPostepu(caption, static_cast<int32_t>(aSave->ActionList.size()), false, false, nullptr);
            *taskOpen = true;
        } else {
            progress->StepIt(caption);
        }
        progress->SetOpisNagl(QStringLiteral("Otwieranie zestawu okien"));
        if (QWidget* window = progress->Okno()) {
            if (QWidget* active = QApplication::activeWindow(); active != nullptr && active->screen() != nullptr)
                window->setScreen(active->screen());
            window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        }
    };
    manager->OnLoadMovementStart = [taskOpen](QObject*) {
        if (*taskOpen)
            PodajZarzadcePostepu()->StepIt(QStringLiteral("Wczytywanie ustawienia zestawu okien"));
    };
    // The flag is reset because these handlers stay with the manager: the next load must open a
    // task of its own. A load that found no window has nothing to end.
    manager->OnItemsLoadingEnd = [taskOpen](QObject*) {
        if (!*taskOpen)
            return;
        *taskOpen = false;
        PodajZarzadcePostepu()->EndStepIt();
    };
}

void TDockFacade::DisableComponentsAndActions()
{
    if (fMnu == nullptr)
        return;
    if (QWidget* list = fMnu->findChild<QWidget*>(QStringLiteral("P_MgrOkienMDI")))
        list->hide();
    // Names not found in the main window are skipped. Disabling also keeps an action's shortcut
    // from triggering it.
    for (const char* name : {"AO_ListaOkienPanel", "AO_WypWolny", "AO_WCascade", "AO_WTitle"}) {
        if (QAction* action = fMnu->findChild<QAction*>(QLatin1String(name))) {
            action->setVisible(false);
            action->setEnabled(false);
        }
    }
}

void TDockFacade::LoadGroups()
{
    if (!fDockTabSet)
        return;
    TDockSave saver;
    if (saver.UserId() == 0)
        return;
    // The strip is attached before loading so that the stored alignment can be applied to it as
    // the properties are read.
    saver.TabSet = fDockTabSet;
    saver.LoadFromFile(QString());
    fDockTabSet->SetGroups(std::move(saver.Save));
}

void TDockFacade::SaveGroups()
{
    if (!fDockTabSet)
        return;
    fDockTabSet->SetGroupIndex(-1);
    // The saver receives copies, so the strip's own sets remain in place after saving.
    TDockSave saver;
    // A set that never got a window opens nothing: it was not saved, and it is not written either.
    for (const auto& group : fDockTabSet->Groups())
        if (!group->ActionList.isEmpty())
            saver.Save.push_back(TvhDockGroup::Copy(*group));
    // Without the strip attached, TabSetAlign would write alNone instead of the real alignment.
    saver.TabSet = fDockTabSet;
    saver.SaveToFile();
}

void TDockFacade::CloseAllForms()
{
    TvhDockManager::CloseAllFormOnAllDockSites(false);
}

// Counts the strip's clients first and the panel's forms second; vhGetMDIChildren must keep the
// same order and the same sources, as callers loop over the indexes up to this count.
int TDockFacade::vhGetMDIChildCount() const
{
    const int strip = fDockTabSet ? static_cast<int>(fDockTabSet->Clients().size()) : 0;
    TvhDockManager* manager = fDockPanel ? TvhDockManager::GetInstance(fDockPanel) : nullptr;
    return strip + (manager != nullptr ? static_cast<int>(manager->FormsList().size()) : 0);
}

QWidget* TDockFacade::vhGetMDIChildren(int I) const
{
    if (I < 0)
        return nullptr;
    const QList<QWidget*> strip = fDockTabSet ? fDockTabSet->Clients() : QList<QWidget*>();
    if (I < strip.size())
        return strip[I];
    // Indexes past the strip continue in the panel's list. With 2 clients and 3 forms, index 3 is
    // form 1, and index 5 asks for form 3, which does not exist and gives null.
    TvhDockManager* manager = fDockPanel ? TvhDockManager::GetInstance(fDockPanel) : nullptr;
    return manager != nullptr ? manager->FormsList().value(I - strip.size()) : nullptr;
}

QWidget* TDockFacade::vhGetActiveMDIChild() const
{
    for (int index = 0; index < vhGetMDIChildCount(); ++index) {
        QWidget* child = vhGetMDIChildren(index);
        QWidget* focus = QApplication::focusWidget();
        // Docked forms share the main window, so isActiveWindow can be true for several at once
        // and the focus decides between them. With no focus widget, or the focus outside the
        // children, the result is null.
        if (child != nullptr && child->isActiveWindow() && (child == focus || child->isAncestorOf(focus)))
            return child;
    }
    return nullptr;
}

void TDockFacade::SetLastExecAction(QAction* aAction)
{
    TvhDockManager::SetLastExecAction(aAction);
}

void ZainstalujDokowanieWOknach()
{
    // The switch is tested when the main window asks for its front, so these hooks may be
    // installed before InitDockingActive has run.
    OknaHooks.UtworzDockFacade = [](QWidget* aMnu) -> std::unique_ptr<IDockFacade> {
        if (!DockingActive)
            return nullptr;
        return std::make_unique<TDockFacade>(aMnu);
    };
    OknaHooks.DockingOn = [] { return DockingActive; };
    OknaHooks.SetLastExecAction = TDockFacade::SetLastExecAction;
    OknaHooks.TakeLastExecAction = TvhDockManager::TakeLastExecAction;
    OknaHooks.PokazDokowane = [](QWidget* aForm) {
        return TDockingUtils::ShowDockableForm(aForm, vhDockingUtils::GetMainDockPanel());
    };
    MainHooks.GetMainDockTabSet = [] { return vhDockingUtils::GetMainDockTabSet(); };
}
