#include "controls/dialogs/DatyPlikow.h"

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <algorithm>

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

// The width a cell of the view needs for the text: the style's text margin on each side.
int SzerokoscTekstu(const QTreeView& AWidok, const QString& ATekst)
{
    const int margines = AWidok.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &AWidok) + 1;
    return AWidok.fontMetrics().horizontalAdvance(ATekst) + 2 * margines;
}

// Qt sizes the size and date columns for its English texts; the program's language may write longer ones. A
// column is widened to the longest text of its kind, never narrowed.
void DopasujKolumny(QTreeView& AWidok)
{
    const QLocale jezyk;
    const QString data = jezyk.toString(QDateTime(QDate(2088, 12, 28), QTime(20, 58, 58)), QLocale::ShortFormat);
    int rozmiar = 0;
    // 1023 of each unit from bytes up: the longest text of each.
    for (qint64 bajty = 1023; bajty < (qint64(1) << 53); bajty = bajty * 1024 + 1023)
        rozmiar = std::max(rozmiar, SzerokoscTekstu(AWidok, jezyk.formattedDataSize(bajty)));
    QHeaderView* naglowek = AWidok.header();
    const int daty = std::max(naglowek->sectionSize(KolumnaDaty), SzerokoscTekstu(AWidok, data));
    rozmiar = std::max(naglowek->sectionSize(KolumnaRozmiaru), rozmiar);
    // The room comes from the names' column, which Qt makes wide, as long as a name keeps twenty characters.
    int pozostale = 0;
    for (int i = 1; i < naglowek->count(); ++i)
        pozostale += i == KolumnaDaty ? daty : i == KolumnaRozmiaru ? rozmiar : naglowek->sectionSize(i);
    const int nazwy = std::max(20 * AWidok.fontMetrics().averageCharWidth(), AWidok.viewport()->width() - pozostale);
    naglowek->resizeSection(0, std::min(naglowek->sectionSize(0), nazwy));
    naglowek->resizeSection(KolumnaRozmiaru, rozmiar);
    naglowek->resizeSection(KolumnaDaty, daty);
}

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
                        DopasujKolumny(*widok);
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
