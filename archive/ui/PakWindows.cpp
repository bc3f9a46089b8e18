/*
 * Builds three dialogs in code and hands them to the archive logic as callbacks, so that logic can
 * open windows without knowing their classes. The progress window is the one that stays open
 * during work: the archiver pushes texts and bar positions into it and polls UserBreak, which is
 * also where a click on Cancel gets through. The error list and the archive choice run modally and
 * return when closed. ZainstalujOknaArchiwum has to run before the archive logic calls these
 * hooks.
 */
#include "archive/ui/PakWindows.h"

#include "archive/manager/PakerManager.h"
#include "archive/store/DodDokZewBaza.h"
#include "foundation/toolbox/GlobalSystem.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// setText alone only schedules a paint for the next pass of the event loop; repaint draws the
// label before the call returns.
void SetText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->repaint();
}

// A maximum of 0 (a file under 1 KB) leaves the bar empty, not running as a bar of unknown length does.
void SetBar(QProgressBar* bar, int max, int position)
{
    const int maximum = std::max(1, max);
    if (bar->maximum() != maximum)
        bar->setRange(0, maximum);
    // The clamp uses the given max, not the raised one: max 0 with position 5 gives the range 0 to
    // 1 and the value 0, and max 200 with position 250 gives 200. QProgressBar ignores a value
    // outside its range, so an overshoot would otherwise leave the bar where it was. The inner
    // std::max keeps the upper bound from falling below the lower one, which std::clamp requires.
    bar->setValue(std::clamp(position, 0, std::max(0, max)));
    bar->repaint();
}

} // namespace

// CustomizeWindowHint drops the default title-bar buttons and only the title is asked for again,
// so the window offers Cancel instead of a close button.
TfwinPak::TfwinPak(QWidget* AOwner) : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Towrzenie archiwum"));
    auto* layout = new QVBoxLayout(this);
    Panel1 = new QFrame(this);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    // The upper frame holds the file, the lower one the times and the whole operation.
    Bevel2 = new QFrame(Panel1);
    Bevel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* upper = new QGridLayout(Bevel2);
    Label1 = new QLabel(QStringLiteral("Plik:"), Bevel2);
    upper->addWidget(Label1, 0, 0);
    L_fileName = new QLabel(QStringLiteral("---"), Bevel2);
    L_fileName->setFixedWidth(320);
    upper->addWidget(L_fileName, 0, 1);
    PB_file = new QProgressBar(Bevel2);
    PB_file->setRange(0, 100);
    PB_file->setTextVisible(false);
    upper->addWidget(PB_file, 1, 0, 1, 2);
    panel->addWidget(Bevel2);
    Bevel1 = new QFrame(Panel1);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* lower = new QGridLayout(Bevel1);
    Label3 = new QLabel(QStringLiteral("Czas od począkku:"), Bevel1);
    lower->addWidget(Label3, 0, 0);
    L_elapsed = new QLabel(QStringLiteral("00:00:00"), Bevel1);
    lower->addWidget(L_elapsed, 0, 1);
    Label5 = new QLabel(QStringLiteral("Przewidywany czas do końca:"), Bevel1);
    lower->addWidget(Label5, 1, 0);
    L_estimated = new QLabel(QStringLiteral("00:00:00"), Bevel1);
    lower->addWidget(L_estimated, 1, 1);
    Label7 = new QLabel(QStringLiteral("Przewidywany czas całkowity:"), Bevel1);
    lower->addWidget(Label7, 2, 0);
    L_all = new QLabel(QStringLiteral("00:00:00"), Bevel1);
    lower->addWidget(L_all, 2, 1);
    L_proc = new QLabel(QStringLiteral("00 %"), Bevel1);
    L_proc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lower->addWidget(L_proc, 2, 2);
    // No range is set here: the bar keeps Qt's default of 0 to 100 until the first SetAllBar.
    PB_all = new QProgressBar(Bevel1);
    PB_all->setTextVisible(false);
    lower->addWidget(PB_all, 3, 0, 1, 3);
    panel->addWidget(Bevel1);
    layout->addWidget(Panel1);
    Button1 = new QPushButton(QStringLiteral("Anuluj"), this);
    connect(Button1, &QPushButton::clicked, this, &TfwinPak::Button1Click);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    resize(413, 139);
    FormCreate();
}

namespace {

// Centres on the screen's available area, which leaves out task bars. With an area of 1920 by 1040
// at the origin and a window of 413 by 139, the centres are (959, 519) and (206, 69), so the
// window moves to (753, 450). Without a screen it stays where it is.
void Wysrodkuj(QWidget* okno)
{
    if (const QScreen* ekran = okno->screen())
        okno->move(ekran->availableGeometry().center() - okno->rect().center());
}

} // namespace

void TfwinPak::showEvent(QShowEvent* event)
{
    // Done at show time, not in the constructor, because the layout may still have changed the
    // size asked for there.
    Wysrodkuj(this);
    QDialog::showEvent(event);
}

void TfwinPak::Pokaz()
{
    show();
    // The archiver lets no events in before its first block ends: the window is painted before it starts.
    Global::PaintOnceExposed(this);
}

void TfwinPak::SetCaption(const QString& text) { setWindowTitle(text); }
void TfwinPak::SetFileName(const QString& text) { SetText(L_fileName, text); }
void TfwinPak::SetFileBar(int max, int position) { SetBar(PB_file, max, position); }
void TfwinPak::SetAllBar(int max, int position) { SetBar(PB_all, max, position); }
void TfwinPak::SetElapsed(const QString& text) { SetText(L_elapsed, text); }
void TfwinPak::SetEstimated(const QString& text) { SetText(L_estimated, text); }
void TfwinPak::SetAll(const QString& text) { SetText(L_all, text); }
void TfwinPak::SetProc(const QString& text) { SetText(L_proc, text); }

bool TfwinPak::UserBreak() const
{
    // This runs the waiting events of the whole application, not just this window's, so other
    // slots can run in the middle of archiving. The flag is read afterwards because Button1Click
    // may set it during this very call; once set it stays set for this window's life.
    QCoreApplication::processEvents();
    return FUserBreak;
}

TfwinPakError::TfwinPakError(const QStringList& lines, QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Błędy - Komunikaty"));
    auto* layout = new QVBoxLayout(this);
    Panel1 = new QFrame(this);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setReadOnly(true);
    // Each message stays on its own line however long it is; the scroll bars reach the rest.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(lines.join(u'\n'));
    panel->addWidget(Memo1);
    layout->addWidget(Panel1);
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    resize(456, 306);
}

void TfwinPakError::showEvent(QShowEvent* event)
{
    Wysrodkuj(this);
    QDialog::showEvent(event);
}

TfChoiceOfPackFile::TfChoiceOfPackFile(const QString& APackFilesDir, Global::TRodzajArchiwizacja ARodzajArchiwizacja,
                                       QWidget* AOwner)
    : TformEdycjaPodstawa(AOwner), FPackFilesDir(APackFilesDir),
      FPackFileExt(ARodzajArchiwizacja == Global::raInny ? QStringLiteral(".zip") : QStringLiteral(".vhp")),
      FRodzajArchiwizacja(ARodzajArchiwizacja)
{
    setWindowTitle(QStringLiteral("Wybór plików archiwum"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Wybór pliku(ów) archiwum, w których znajduje się baza do dearchiwizacji"), this));
    PackFileList = new QListWidget(this);
    for (const QString& name : PackFilesInDir(APackFilesDir, ARodzajArchiwizacja)) {
        auto* item = new QListWidgetItem(name, PackFileList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so the flag above is not
        // enough by itself.
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(PackFileList);
    auto* buttons = new QHBoxLayout;
    BOk = new QPushButton(QStringLiteral("&Ok"), this);
    BAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(BOk);
    buttons->addWidget(BAnuluj);
    layout->addLayout(buttons);
}

QStringList TfChoiceOfPackFile::Ticked() const
{
    QStringList names;
    // Names come out in list order, joined to the folder: "/kopie" and "a.vhp" give
    // "/kopie/a.vhp". With nothing ticked the result is empty.
    for (int i = 0; i < PackFileList->count(); ++i)
        if (PackFileList->item(i)->checkState() == Qt::Checked)
            names << QDir(FPackFilesDir).filePath(PackFileList->item(i)->text());
    return names;
}

bool TfChoiceOfPackFile::Run(const QString& APackFilesDir, Global::TRodzajArchiwizacja ARodzajArchiwizacja, QStringList& AListFile)
{
    TfChoiceOfPackFile window(APackFilesDir, ARodzajArchiwizacja);
    if (window.exec() != QDialog::Accepted)
        return false;
    // Appends, so entries the caller already had are kept. True means that OK was pressed, not
    // that a file was chosen: OK with no ticks returns true and adds nothing.
    AListFile << window.Ticked();
    return true;
}

QString FiltrDialogu(const QString& AFilter)
{
    // "Archiwum|*.zip;*.vhp" becomes "Archiwum (*.zip *.vhp)". Text without a bar is returned
    // unchanged, and empty masks, as after a trailing semicolon, are dropped.
    const qsizetype bar = AFilter.indexOf(u'|');
    if (bar < 0)
        return AFilter;
    return AFilter.left(bar) + QStringLiteral(" (") + AFilter.mid(bar + 1).split(u';', Qt::SkipEmptyParts).join(u' ')
           + u')';
}

void ZainstalujOknaArchiwum()
{
    // The window is already shown and painted when the caller receives it, and the caller owns it
    // from then on.
    PakWindowFactory = [] {
        auto window = std::make_unique<TfwinPak>();
        window->Pokaz();
        return std::unique_ptr<IPakWindow>(std::move(window));
    };
    PakErrorWindow = [](const QStringList& lines) {
        TfwinPakError window(lines);
        window.exec();
    };
    ChoiceOfPackFileHook = &TfChoiceOfPackFile::Run;
    // The given name is preselected in the dialog. Cancelling returns an empty string, which the
    // caller has to tell from a path.
    WybierzPlikDokZewHandler = [](const QString& AFileName, const QString& AFilter) {
        return QFileDialog::getSaveFileName(nullptr, QString(), AFileName, FiltrDialogu(AFilter));
    };
}
