#include "controls/dialogs/DatyPlikow.h"

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace {

// The columns of the file model that show a file's size and its last change.
constexpr int KolumnaRozmiaru = 1;
constexpr int KolumnaDaty = 3;

// The file model's cell under a view's cell, through any proxies the dialog puts between them.
const QFileSystemModel* ModelPlikow(QModelIndex& AIndex)
{
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(AIndex.model()))
        AIndex = proxy->mapToSource(AIndex);
    return qobject_cast<const QFileSystemModel*>(AIndex.model());
}

// A file's size and date as the program's language writes them.
class TDatyPlikowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        QModelIndex plik = index;
        const QFileSystemModel* model = ModelPlikow(plik);
        if (model == nullptr)
            return;
        const QLocale jezyk;
        if (plik.column() == KolumnaDaty)
            option->text = jezyk.toString(model->lastModified(plik), QLocale::ShortFormat);
        else if (plik.column() == KolumnaRozmiaru && !model->isDir(plik))
            option->text = jezyk.formattedDataSize(model->size(plik));
    }
};

// Gives each file dialog's detail view the delegate as it is shown.
class TDatyPlikowWDialogach : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched))
                for (QTreeView* widok : dialog->findChildren<QTreeView*>())
                    if (dynamic_cast<TDatyPlikowDelegate*>(widok->itemDelegateForColumn(KolumnaDaty)) == nullptr) {
                        auto* delegat = new TDatyPlikowDelegate(widok);
                        widok->setItemDelegateForColumn(KolumnaRozmiaru, delegat);
                        widok->setItemDelegateForColumn(KolumnaDaty, delegat);
                    }
        return false;
    }
};

} // namespace

void ZainstalujDatyPlikowWDialogach()
{
    // One filter per application object: it goes with the application.
    static QPointer<TDatyPlikowWDialogach> filtr;
    QCoreApplication* aplikacja = QCoreApplication::instance();
    if (aplikacja == nullptr || filtr != nullptr)
        return;
    filtr = new TDatyPlikowWDialogach(aplikacja);
    aplikacja->installEventFilter(filtr);
}
