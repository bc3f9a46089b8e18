#pragma once

#include "archive/paker/PakWindow.h"
#include "foundation/toolbox/GlobalEnums.h"
#include "windows/forms/csEZForm.h"

#include <QDialog>

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The archiver's progress window: the current file, a bar for the file and one for the whole operation,
// the elapsed, remaining and total time, the percentage and Cancel. Shown without being modal; each change
// paints at once, as the archiver lets no events in while it works.
class TfwinPak : public QDialog, public IPakWindow {
    Q_OBJECT

public:
    explicit TfwinPak(QWidget* AOwner = nullptr);

    void SetCaption(const QString& text) override;
    void SetFileName(const QString& text) override;
    void SetFileBar(int max, int position) override;
    void SetAllBar(int max, int position) override;
    void SetElapsed(const QString& text) override;
    void SetEstimated(const QString& text) override;
    void SetAll(const QString& text) override;
    void SetProc(const QString& text) override;
    // Asked after every block: lets the window's events in first, so that a click on Cancel counts.
    bool UserBreak() const override;

    // Shows the window painted: it waits for the windowing system to expose it.
    void Pokaz();
    void Button1Click() { FUserBreak = true; }
    void FormCreate() { FUserBreak = false; }

    QPushButton* Button1 = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QFrame* Bevel2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* L_fileName = nullptr;
    QProgressBar* PB_file = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* L_elapsed = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* L_estimated = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* L_all = nullptr;
    QLabel* L_proc = nullptr;
    QProgressBar* PB_all = nullptr;

protected:
    // Opens in the middle of the screen.
    void showEvent(QShowEvent* event) override;

private:
    bool FUserBreak = false;
};

// The archiver's error list, shown modally.
class TfwinPakError : public QDialog {
    Q_OBJECT

public:
    explicit TfwinPakError(const QStringList& lines, QWidget* AOwner = nullptr);

    QFrame* Panel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    // Opens in the middle of the screen.
    void showEvent(QShowEvent* event) override;
};

// Lets the user tick the archive files of a folder that hold the database to restore.
class TfChoiceOfPackFile : public TformEdycjaPodstawa {
    Q_OBJECT

public:
    TfChoiceOfPackFile(const QString& APackFilesDir, Global::TRodzajArchiwizacja ARodzajArchiwizacja, QWidget* AOwner = nullptr);

    // Shows the window modally; on OK adds the folder joined with each ticked name to AListFile.
    static bool Run(const QString& APackFilesDir, Global::TRodzajArchiwizacja ARodzajArchiwizacja, QStringList& AListFile);
    QStringList Ticked() const;

    QListWidget* PackFileList = nullptr;
    QPushButton* BOk = nullptr;
    QPushButton* BAnuluj = nullptr;

private:
    QString FPackFilesDir;
    QString FPackFileExt;
    Global::TRodzajArchiwizacja FRodzajArchiwizacja;
};

// A filter "description|mask;mask" as the file dialog reads it: "description (mask mask)".
QString FiltrDialogu(const QString& AFilter);

// Installs the progress, error, archive-choice and document-target windows into the archive logic's hooks.
void ZainstalujOknaArchiwum();
