#pragma once

#include "platform/rtl/StringList.h"

#include "foundation/forms/XPForm.h"

#include <QDialog>
#include <QFileDialog>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QString>

// A modal text window for a list of lines (such as processing errors) that can save them.
class Tf_memo : public TXPForm {
    Q_OBJECT

public:
    explicit Tf_memo(QWidget* parent = nullptr);

    // Selects the first occurrence of the text in the memo; without one, puts the cursor at the end.
    // Nothing for an empty text.
    void UstawKursorNaCiag(const QString& aCiag);
    // Saves the memo's lines to the file; an existing file is replaced only when the user agrees.
    // False when the user declined.
    bool ZapiszDoPliku(const QString& aNazwaPliku);

    QPlainTextEdit* Memo1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction* ZapiszJako1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;

    bool klESC_Active = false;
    QString FUstawKursorNaCiag;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ZapiszJako();
};

// Shows the lines in the memo window modally and then puts the memo's lines back into aLinie (so edits
// come back when the memo was writable).
void PokazNotatnik(TStringList& aLinie, const QString& aCaption, bool aEsc, bool aWordWrap, bool aReadOnly,
                   const QString& aUstawKursorNaCiag);
