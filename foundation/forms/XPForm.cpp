/*
 * Gives the program's forms a shared base whose showing can be suppressed per class. The settings
 * live in three process-wide strings and a handler table, looked up by class name with TXPForm as
 * the fallback. Show(), ShowModal(), exec() and setVisible() all consult them, so a suppressed
 * class runs its handler instead of appearing, whichever way it is shown. The base also keeps the
 * modal count, moves the focus on request, passes key presses to one shared list first and runs a
 * focus-correction timer after activation.
 */
#include "foundation/forms/XPForm.h"

#include "foundation/forms/ParentForm.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/StringList.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QTimer>
#include <memory>

int XPFormModalCount = 0;

namespace {

const QString DefaultClass = QStringLiteral("TXPForm");

// Each list is the delimited text of a "name=value" list, as the settings were always kept.
QString IgnoreShowList;
QString IgnoreShowModalResultList;
QString OnIgnoreShowList;

// Handlers cannot be written as text: the OnIgnoreShow list holds their numbers in this table.
QHash<qint64, TNotifyEvent>& Handlers()
{
    static QHash<qint64, TNotifyEvent> handlers;
    return handlers;
}
// Counted up before each use, so handler numbers start at 1 and 0 is free to mean no handler.
qint64 LastHandler = 0;

std::unique_ptr<TFromEventKeyDownLista>& KeyDownLista()
{
    static std::unique_ptr<TFromEventKeyDownLista> lista;
    return lista;
}

QString ReadValue(const QString& list, const QString& name)
{
    TStringList values;
    values.SetDelimitedText(list);
    return values.Values(name);
}

void WriteValue(QString& list, const QString& name, const QString& value)
{
    TStringList values;
    values.SetDelimitedText(list);
    values.SetValues(name, value);
    list = values.DelimitedText();
}

// The class's own value, or the one of TXPForm when the class has none.
QString ClassValue(const QString& list, const QString& className)
{
    const QString value = ReadValue(list, className);
    return value.isEmpty() ? ReadValue(list, DefaultClass) : value;
}

QString CodeName(const QString& className) { return className + QStringLiteral("#C"); }
QString DataName(const QString& className) { return className + QStringLiteral("#D"); }

// Removes the stored handler a class's entries point to, so that the table does not grow.
void ForgetHandler(const QString& className)
{
    // With no entry the text converts to 0, a number no handler has, so nothing is removed.
    Handlers().remove(ReadValue(OnIgnoreShowList, CodeName(className)).toLongLong());
}

} // namespace

TXPForm::TXPForm(QWidget* parent) : QDialog(parent) {}

QString TXPForm::ClassName() const
{
    const QString name = QString::fromLatin1(metaObject()->className());
    // Without a namespace lastIndexOf gives -1 and mid(0) keeps the whole name; for "ns::TfX" it
    // gives 3 and mid(4) leaves "TfX".
    return name.mid(name.lastIndexOf(u':') + 1);
}

// A stored "0" is a value too: with TXPForm set to "1" and this class to "0", the class is shown.
bool TXPForm::IgnoreShow() const { return ClassValue(IgnoreShowList, ClassName()) == u"1"; }

void TXPForm::SetIgnoreShow(bool value)
{
    WriteValue(IgnoreShowList, ClassName(), value ? QStringLiteral("1") : QStringLiteral("0"));
}

int TXPForm::IgnoreShowModalResult() const
{
    bool ok = false;
    const int value = ClassValue(IgnoreShowModalResultList, ClassName()).toInt(&ok);
    return ok ? value : 0;
}

void TXPForm::SetIgnoreShowModalResult(int value)
{
    WriteValue(IgnoreShowModalResultList, ClassName(), QString::number(value));
}

TNotifyEvent TXPForm::OnIgnoreShow() const
{
    QString className = ClassName();
    // A cleared handler is stored as "0", which is not empty, so the class keeps its own entry and
    // gets no handler; only a class with neither entry moves to TXPForm.
    if (ReadValue(OnIgnoreShowList, CodeName(className)).isEmpty()
        && ReadValue(OnIgnoreShowList, DataName(className)).isEmpty())
        className = DefaultClass;
    const qint64 code = ReadValue(OnIgnoreShowList, CodeName(className)).toLongLong();
    return code == 0 ? TNotifyEvent() : Handlers().value(code);
}

void TXPForm::SetOnIgnoreShow(const TNotifyEvent& value)
{
    const QString className = ClassName();
    // Must run before the new number is written, since it finds the old handler through the old
    // entry.
    ForgetHandler(className);
    QString number = QStringLiteral("0");
    if (value) {
        Handlers().insert(++LastHandler, value);
        number = QString::number(LastHandler);
    }
    WriteValue(OnIgnoreShowList, CodeName(className), number);
    WriteValue(OnIgnoreShowList, DataName(className), number);
}

void TXPForm::DoIgnoreShow()
{
    // The local copy keeps the function alive even if the handler replaces or clears its own entry
    // while it runs.
    if (const TNotifyEvent handler = OnIgnoreShow())
        handler(this);
}

void TXPForm::Show()
{
    if (IgnoreShow())
        DoIgnoreShow();
    else
        show();
}

int TXPForm::ShowModal()
{
    if (IgnoreShow()) {
        DoIgnoreShow();
        // Read after the handler, which may have changed it.
        const int result = IgnoreShowModalResult();
        setResult(result);
        return result;
    }
    // Counted down also when the modal loop ends with an exception.
    ++XPFormModalCount;
    const TFinally modal([] { --XPFormModalCount; });
    // The qualified call matters: exec() is overridden to call ShowModal(), so a plain call would
    // recurse without end.
    return QDialog::exec();
}

int TXPForm::exec() { return ShowModal(); }

void TXPForm::setVisible(bool visible)
{
    if (!visible) {
        KomunikatWyswietlany = false;
        QDialog::setVisible(false);
    } else if (IgnoreShow()) {
        DoIgnoreShow();
    } else {
        QDialog::setVisible(true);
    }
}

QWidget* TXPForm::GetActiveControl() const { return focusWidget(); }

void TXPForm::SetActiveControl(QWidget* control)
{
    if (control == GetActiveControl())
        return;
    if (control == nullptr) {
        // focusWidget() is not null here, since two nulls would have matched above and returned.
        focusWidget()->clearFocus();
        return;
    }
    // Shown and enabled up to this form: the form itself may still be hidden.
    const bool canFocus = control->isVisibleTo(this) && control->isEnabledTo(this);
    if (control == this || ParentForm::Of(control) != this || !canFocus)
        throw Exception(QStringLiteral("Cannot focus a disabled or invisible window"));
    control->setFocus(Qt::OtherFocusReason);
}

void TXPForm::RefreshTheme() {}

TFromEventKeyDownLista* TXPForm::GetFromEventKeyDownLista()
{
    std::unique_ptr<TFromEventKeyDownLista>& lista = KeyDownLista();
    if (!lista)
        lista = std::make_unique<TFromEventKeyDownLista>();
    return lista.get();
}

void TXPForm::CorrectFocus()
{
    // A hidden form leaves the timer running, so the correction is tried again at the next 50 ms
    // tick; a visible one stops it after a single pass.
    if (!isVisible())
        return;
    if (FCloseOnActivate)
        close();
    FCorrectFocusTimer->stop();
    if (QWidget* active = focusWidget())
        active->update();
}

bool TXPForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (FCorrectFocusTimer == nullptr) {
            FCorrectFocusTimer = new QTimer(this);
            FCorrectFocusTimer->setInterval(50);
            connect(FCorrectFocusTimer, &QTimer::timeout, this, &TXPForm::CorrectFocus);
        }
        FCorrectFocusTimer->start();
    }
    return QDialog::event(event);
}

void TXPForm::keyPressEvent(QKeyEvent* event)
{
    // Read directly, not through GetFromEventKeyDownLista(), so that a key press does not create
    // the list.
    if (const std::unique_ptr<TFromEventKeyDownLista>& lista = KeyDownLista())
        lista->KeyDown(event->key(), event->modifiers());
    QDialog::keyPressEvent(event);
}
