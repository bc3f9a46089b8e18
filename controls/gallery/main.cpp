// Builds a form holding every control and saves a picture of it, so that a person can look at them.

#include "controls/buttons/vhMenuPanel.h"
#include "controls/buttons/vhSpeedButton.h"
#include "controls/buttons/vhTreeView.h"
#include "controls/edits/DBDateEdit.h"
#include "controls/edits/DBDateEditMonthPopUp.h"
#include "controls/edits/DBDateEditPopup.h"
#include "controls/edits/DBDateEditYearPopup.h"
#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "controls/edits/zakres.h"
#include "controls/images/vhMasterRepos.h"
#include "controls/lists/SPSysFrameButton.h"
#include "controls/lists/SlownikBtn.h"
#include "controls/lists/vhComboBox.h"
#include "controls/lists/vhLookupComboBox.h"
#include "controls/rich/vhRichEdit.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/FormatSettings.h"

#include <QApplication>
#include <QBuffer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

QPixmap Icon(const QColor& colour)
{
    QPixmap icon(20, 20);
    // A new pixmap starts with undefined content, so the area around the disc has to be cleared
    // first.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setBrush(colour);
    painter.setPen(Qt::black);
    painter.drawEllipse(2, 2, 15, 15);
    return icon;
}

// An expander arrow of the tree view, pointing down or right.
QByteArray Arrow(bool down)
{
    QImage arrow(24, 24, QImage::Format_ARGB32);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 3));
    if (down)
        painter.drawPolyline(QPolygon({QPoint(5, 9), QPoint(12, 16), QPoint(19, 9)}));
    else
        painter.drawPolyline(QPolygon({QPoint(9, 5), QPoint(16, 12), QPoint(9, 19)}));
    // The painter is closed before the image is encoded, so that the drawing is complete.
    painter.end();
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    arrow.save(&png, "PNG");
    return png.data();
}

// A repository holding the tree view's two expanders, made the process-wide one.
void MakeRepository(const QTemporaryDir& folder)
{
    const QString repo = folder.filePath(QStringLiteral("REPO.BIN"));
    const QString reloc = folder.filePath(QStringLiteral("REPORELOC.BIN"));
    TMasterRepos builder(repo, reloc);
    // The order matters: the files are created, filled and saved before SetDefaultFiles names them
    // as the ones the process uses.
    builder.CreateDataBase(repo, reloc);
    for (const bool down : {true, false}) {
        QBuffer png;
        // The data goes in before the buffer is opened, because QBuffer ignores setData while it
        // is open.
        png.setData(Arrow(down));
        png.open(QIODevice::ReadOnly);
        builder.AddOrFindToREPO(&png, down ? QStringLiteral("navigate_down_24") : QStringLiteral("navigate_right_24"), isAuto,
                                QStringLiteral("PNG"));
    }
    builder.SaveDataBase(repo, reloc);
    TMasterRepos::SetDefaultFiles(repo, reloc);
}

// Puts a caption of fixed width before the control, so that the controls of one grid column start
// at the same place. The row owns both the label and the control; it has no parent itself until
// the caller adds it to a layout.
QWidget* Labelled(const QString& caption, QWidget* control)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    label->setFixedWidth(170);
    layout->addWidget(label);
    layout->addWidget(control);
    return row;
}

// A warehouse dictionary held in memory, with one inactive row.
class TWarehouseList : public IGetLookupList {
public:
    // Picks the rows that Next will hand out. With oneValue and key 3 only "MS - Stary" stays;
    // with an active column named and activeValue 1, rows 1 and 4 stay. Both conditions may apply
    // at once, and then key 3 with activeValue 1 leaves nothing. Reading restarts only with Open.
    void SetParams(const QString&, const QString& idFieldName, const QString&, const QString&, const QString&,
                   const QString&, const QString&, bool oneValue, const QVariant& keyValue,
                   const QString& activeColumnName, int32_t activeValue) override
    {
        FPending.clear();
        for (const TRow& row : FRows) {
            if (oneValue && row.Id != keyValue.toLongLong())
                continue;
            if (!activeColumnName.isEmpty() && row.Active != (activeValue != 0))
                continue;
            FPending.push_back(row);
        }
        // When the key field asked for is the activity column, Next returns the row's active flag
        // as the key in place of its Id.
        FKeyIsActive = idFieldName == QStringLiteral("AKTYWNY");
    }
    bool SetDynamicParams(const QString&) override { return false; }
    // Rewinds to the first picked row, so the same selection can be read again without another
    // SetParams.
    void Open() override { FNext = 0; }
    // At the end it returns false and leaves text and key as the caller passed them.
    bool Next(QString& text, int64_t& key) override
    {
        if (FNext >= FPending.size())
            return false;
        text = FPending[FNext].Text;
        key = FKeyIsActive ? int64_t(FPending[FNext].Active) : FPending[FNext].Id;
        ++FNext;
        return true;
    }
    // Reads the activity out of the key, so it tells active from inactive rows only after
    // SetParams was given AKTYWNY as the key field: the row with Id 3 then gives key 0 and active
    // false. With plain Ids, which are all above 0 here, every row counts as active. The flag has
    // a meaning only when the answer is true.
    bool NextActive(QString& text, int64_t& key, bool& active) override
    {
        const bool read = Next(text, key);
        active = key != 0;
        return read;
    }
    bool NextString(QString&, QString&) override { return false; }
    bool NextFields(QString&, std::unique_ptr<Global::TFieldsInt>&) override { return false; }
    void Close() override {}
    void SetDataLink(TFieldDataLink*) override {}
    void SetListener(TAbsQueryListener*) override {}

private:
    struct TRow {
        int64_t Id;
        QString Text;
        bool Active;
    };
    // Id 3 is the inactive row, which the lookup in main is set to.
    const std::vector<TRow> FRows{{1, QStringLiteral("MG - Główny"), true},
                                  {3, QStringLiteral("MS - Stary"), false},
                                  {4, QStringLiteral("SK - Sklep"), true}};
    std::vector<TRow> FPending;
    size_t FNext = 0;
    bool FKeyIsActive = false;
};

} // namespace

// Returns 0 when the picture was saved, 1 when it was not and 2 when no file name was given.
int main(int argc, char** argv)
{
    // Tested before QApplication is made, so the usage text appears even where no display is
    // available.
    if (argc < 2) {
        std::fprintf(stderr, "usage: controls_gallery <picture.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    // Set before the first control is built, because the dates below, among them the range
    // condition given as text, are written in this format.
    FormatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    FormatSettings().DateSeparator = u'.';

    QWidget form;
    form.setWindowTitle(QStringLiteral("Kontrolki"));
    auto* grid = new QGridLayout(&form);

    auto* menu = new TvhMenuPanel;
    menu->setFixedSize(560, 36);
    const QColor colours[] = {Qt::green, Qt::yellow, Qt::cyan, Qt::red};
    for (int i = 0; i < 4; ++i) {
        auto* button = new TvhMenuFlatButton(menu);
        button->SetPngImage(Icon(colours[i]));
        // The first three buttons get orders 1 to 3 and the last one -1; the space bar below
        // shares order 2 with the second button.
        button->SetMenuOrder(i < 3 ? i + 1 : -1);
        button->setToolTip(QStringLiteral("Przycisk %1").arg(i + 1));
    }
    auto* bar = new TvhSpaceBar(menu);
    bar->SetMenuOrder(2);
    menu->SetMenuOrderSet(true);
    grid->addWidget(menu, 0, 0, 1, 2);

    auto* integer = new TQEdit;
    integer->Settypdanych(TINTEGER);
    integer->SetValue(-125);
    grid->addWidget(Labelled(QStringLiteral("TQEdit (TINTEGER)"), integer), 1, 0);
    auto* amount = new TQEdit;
    amount->Settypdanych(TDOUBLE);
    amount->SetPrecision(2);
    // The value has more decimals than the precision of 2, so the picture shows what the edit does
    // with the rest.
    amount->SetValue(1234567.891);
    grid->addWidget(Labelled(QStringLiteral("TQEdit (TDOUBLE, 2)"), amount), 2, 0);
    auto* text = new TQEdit;
    // The phrase holds all nine Polish letters with diacritics, so a font that lacks one shows up
    // in the picture.
    text->setText(QStringLiteral("Zażółć gęślą jaźń"));
    grid->addWidget(Labelled(QStringLiteral("TQEdit (TSTRING)"), text), 3, 0);

    auto* date = new TDateEdit;
    date->SetDate(TDateTime::EncodeDate(2024, 2, 29));
    grid->addWidget(Labelled(QStringLiteral("TDateEdit"), date), 4, 0);

    // The data set and its source are locals of main, so they still exist when the picture is
    // taken inside app.exec. The field has to be defined before CreateDataSet, and its value set
    // between Append and Post.
    TMemDataSet rows;
    rows.FieldDefs().Add(QStringLiteral("DATA"), ftDate);
    rows.CreateDataSet();
    rows.Append();
    rows.FieldByName(QStringLiteral("DATA"))->SetAsDateTime(TDateTime::EncodeDate(2024, 5, 3));
    rows.Post();
    TDataSource source;
    source.SetDataSet(&rows);
    auto* dbDate = new TDBDateEdit;
    dbDate->SetDataSource(&source);
    dbDate->SetDataField(QStringLiteral("DATA"));
    grid->addWidget(Labelled(QStringLiteral("TDBDateEdit"), dbDate), 5, 0);

    auto* speed = new TvhSpeedButton;
    speed->setText(QStringLiteral("TvhSpeedButton"));
    speed->SetGlyph(Icon(Qt::blue));
    grid->addWidget(speed, 6, 0);

    auto* frames = new QWidget;
    auto* frameRow = new QHBoxLayout(frames);
    // Walks the button kinds by number, which relies on the enumerators between these two having
    // consecutive values.
    for (int kind = sbButton3State; kind <= sbSizeGrip; ++kind) {
        auto* button = new TSPSysFrameButton;
        button->setFixedSize(20, 20);
        button->SetBtnType(TSysBtnType(kind));
        frameRow->addWidget(button);
    }
    grid->addWidget(Labelled(QStringLiteral("TSPSysFrameButton"), frames), 7, 0);

    auto* range = new Tzakres;
    range->SetOpis(QStringLiteral("Tzakres: zakres dat"));
    // The type comes before the condition, so that the text is taken as two dates, 01.01.2024 and
    // 31.12.2024.
    range->SetTypDanych(ftmdatetime);
    range->setFixedSize(452, 80);
    range->SetWarunek(QStringLiteral("01.01.2024..31.12.2024"));
    grid->addWidget(range, 8, 0);

    auto* combo = new TvhComboBox;
    combo->AddInt(QStringLiteral("Magazyn główny"), 1);
    combo->AddInt(QStringLiteral("Sklep"), 2);
    combo->SetIntIndex(1);
    combo->setFixedWidth(220);
    grid->addWidget(Labelled(QStringLiteral("TvhComboBox"), combo), 9, 0, Qt::AlignLeft);
    // Installed before the lookup control is made, since its rows come from here. Each request
    // gets a list of its own, so two readers do not share a position.
    GlobalEventInstance().onLookupListCreateEvent = [](const QString&, const QString&, IGetLookupListRef& list) {
        list = std::make_shared<TWarehouseList>();
    };
    auto* lookup = new TvhCustomLookupComboBox;
    lookup->SetListID_FieldName(QStringLiteral("ID_MAGAZYN"));
    lookup->SetEnableFiltrColActive(true);
    lookup->SetShowSlownikBtn(true);
    lookup->setFixedWidth(200);
    // The lookup sits in a plain holder without a layout: setParent moves it to the top left
    // corner, and the holder's 240 pixels leave 40 free to the right of its 200.
    auto* lookupRow = new QWidget;
    lookupRow->setFixedSize(240, lookup->sizeHint().height() + 4);
    lookup->setParent(lookupRow);
    lookup->SetIntIndex(3);
    grid->addWidget(Labelled(QStringLiteral("Lookup (nieaktywny)"), lookupRow), 11, 0, Qt::AlignLeft);
    auto* dictionary = new TSlownikBtn;
    dictionary->SetSlowButtons({btDictionary, btClear, btShow});
    grid->addWidget(Labelled(QStringLiteral("TSlownikBtn"), dictionary), 10, 0, Qt::AlignLeft);

    // The three popups are not placed in the grid; labels in the second column later receive
    // pictures of them.
    TfrmCalPop* calendar = new TfrmCalPop(&form, TDateTime::EncodeDate(2024, 5, 3), 8);
    TfmMontPopup* months = new TfmMontPopup(calendar, 8);
    TfmYearPop* years = new TfmYearPop(calendar, 8);
    auto* popups = new QWidget;
    auto* popupRow = new QHBoxLayout(popups);
    auto* calendarPicture = new QLabel;
    auto* monthPicture = new QLabel;
    auto* yearPicture = new QLabel;
    popupRow->addWidget(calendarPicture);
    popupRow->addWidget(monthPicture);
    popupRow->addWidget(yearPicture);
    popupRow->addStretch();
    // Spans grid rows 1 to 11, beside the labelled controls; row 12 is left for the rich edit and
    // the tree.
    grid->addWidget(popups, 1, 1, 11, 1, Qt::AlignTop);

    auto* rich = new TvhRichEdit;
    rich->setFixedSize(435, 200);
    rich->SetText(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;\\red192\\green0\\blue0;}"
                                 "\\pard\\qc{\\b TvhRichEdit} {\\i z w\\u322\\'b3asnym} {\\cf1 RTF}\\par\\pard x{\\super 2} + H{\\sub 2}O}"));
    grid->addWidget(rich, 12, 0, Qt::AlignLeft);

    // QTemporaryDir deletes its folder when destroyed, so it is kept in main for as long as the
    // tree may read the repository files. The repository is made before the tree that takes its
    // expanders from it.
    QTemporaryDir repository;
    MakeRepository(repository);
    auto* tree = new TvhTreeView;
    tree->SetWin10Look(true);
    tree->setFixedSize(260, 200);
    auto* documents = new QTreeWidgetItem(tree, {QStringLiteral("TvhTreeView: Dokumenty")});
    new QTreeWidgetItem(documents, {QStringLiteral("Faktury")});
    new QTreeWidgetItem(documents, {QStringLiteral("Paragony")});
    new QTreeWidgetItem(tree, {QStringLiteral("Kartoteki")});
    documents->setExpanded(true);
    tree->setCurrentItem(documents->child(0));
    grid->addWidget(tree, 12, 1, Qt::AlignLeft);

    form.resize(1100, 900);
    form.show();
    // grab paints a widget that is not on the screen, so the popups need not be opened. The
    // pictures are set before the event loop starts, which lets the layout take in their sizes
    // before the form itself is grabbed.
    calendarPicture->setPixmap(calendar->grab());
    monthPicture->setPixmap(months->grab());
    yearPicture->setPixmap(years->grab());

    // Stays 1 unless the picture is really saved.
    int result = 1;
    // The delay gives the event loop time to lay out and paint the form. The lambda may hold the
    // locals by reference because app.exec returns only after quit, while main is still running.
    QTimer::singleShot(300, &form, [&] {
        const QPixmap picture = form.grab();
        // The format is named, so the file is a PNG whatever extension was given.
        result = picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
        std::fprintf(stdout, "%s %dx%d\n", argv[1], picture.width(), picture.height());
        app.quit();
    });
    app.exec();
    return result;
}
