#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class TRbReport;

// The designer window: the definition's XML beside a live preview of its first page, saved by name.
class TRbDesignerDialog : public QDialog {
    Q_OBJECT

public:
    TRbDesignerDialog(TRbReport& report, const QString& iniFileName, QWidget* parent = nullptr);
    ~TRbDesignerDialog() override;

    QString Text() const;
    void SetText(const QString& text);
    // Renders the first page of the text as it stands; false with the reason in StatusText().
    bool RefreshPreview();
    // Takes the text into the report and saves it in the database under the name.
    bool Save(const QString& name);
    QString StatusText() const;
    bool HasPreview() const;

private:
    TRbReport& FReport;
    QString FIniFileName;
    QPlainTextEdit* FEditor = nullptr;
    QLabel* FPreview = nullptr;
    QLabel* FStatus = nullptr;
    QLineEdit* FName = nullptr;
    QTimer* FTimer = nullptr;
};
