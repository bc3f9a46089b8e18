#pragma once

#include "foundation/forms/XPForm.h"
#include "foundation/messages/RaportPozycji.h"

#include <QSet>
#include <QStringList>
#include <QTextBrowser>
#include <QVector>
#include <functional>
#include <memory>

class QAction;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QWidget;
class TvhRichEdit;

// The page widget of the report: no scripts, nothing loaded from outside; only the embedded data: pictures.
class TRaportBrowser : public QTextBrowser {
    Q_OBJECT

public:
    explicit TRaportBrowser(QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

signals:
    // A click on the title row of the section with that number (its table's place on the page).
    void SekcjaKliknieta(int ASekcja);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The processing report: plain lines in the rich edit, a mirror of them, and an HTML page of titled sections
// whose rows carry the lines. Shown at the end of an operation; never shown in an unattended server, and handed
// as one text to an active message redirect instead of being shown.
class TfShowRaportRtf : public TXPForm, public TRaportPozycji {
    Q_OBJECT

public:
    explicit TfShowRaportRtf(QWidget* AOwner = nullptr);
    ~TfShowRaportRtf() override;
    static std::unique_ptr<TfShowRaportRtf> CreateRaport(QWidget* AOwner, const QString& ATitle);

    // The close action a close hook may change.
    enum class TCloseAction { caNone, caHide, caFree };
    // Called with every new report window, and with every closing one; empty unless the host sets them.
    static std::function<void(TfShowRaportRtf*)> OnShowRaportCreate;
    static std::function<void(TfShowRaportRtf*, TCloseAction&)> OnShowRaportClose;

    static const QString SepLine53;
    static const QString ShortSepLine;
    static const QString ProblemyText;

    TvhRichEdit* RE_Raport = nullptr;
    TRaportBrowser* WB_Raport = nullptr;
    QAction* AP_ZapiszJako = nullptr;
    QAction* AP_Drukuj = nullptr;
    QAction* AP_WyslijMailem = nullptr;
    QAction* AO_Zamknij = nullptr;

    void AddPoz(const QString& APoz, bool AWithSepLine = false, bool AError = false) override;
    void AddLine(const QString& AText, const QString& ATime);
    void AddLines(const QStringList& ATextList, bool ASingleRow);
    void AddListPoz(const QStringList& AStringList) { AddLines(AStringList, false); }
    void AddTopPoz(const QString& APoz, bool AWithSepLine);
    void AddTopLine(const QString& AText, const QString& ATime, int ASection);
    void NextSection(const QString& ATitle, const QString& ACaption);
    void AddCaption(const QString& ACaption);
    // ASection -1 is the current section.
    void AddTitle(const QString& ATitle, int ASection = -1);
    void AddSeparator();
    void AddSeparatorLine();
    void AddShortSeparatorLine();
    // The text goes unchanged into the page as well, so it may carry markup.
    void AddSimplePoz(const QString& APoz);
    // Markup for the page as it stands; with an empty text the file's text is taken.
    void SetForceHtml(const QString& aForceHTML, const QString& aFromFileName);
    void WlaczSeparracjeSekcji() { FWlaczSeparracjeSekcji = true; }
    void WylaczSeparracjeSekcji() { FWlaczSeparracjeSekcji = false; }
    void EnableWriteToBuf() { FBufforEnabled = true; }
    void DisableWriteToBuf() { FBufforEnabled = false; }
    void StoreBuf();
    void ClearBuf();
    void ClearRaport() override;
    void ClearOpisPodgrupyBuf();

    bool ContainsPoz(const QString& APoz) const;
    QString GetAllLinesAsString() const;
    int LinesCount() const;
    QStringList poz() const;
    // The page, with its header and footer when asked; saved to the file when one is named.
    QString GetAsHtml(bool aWithHeaders, const QString& aToFileName = QString());
    int ErrorCount() const { return FErrorCount; }

    // Lines written straight into the rich edit, as a program's own printout.
    void SetRichEditLines(const QStringList& ALines);
    const QStringList& RichEditLines() const { return FRichLines; }

    void ShowRaport(const QString& ATitle);
    void WBLoadHTML();
    // Saves to the file: the rich edit's lines as text with plain text only, else the page.
    void ZapiszDoPliku(const QString& aFileName);
    // The mail body: the whole page, or the rich edit's lines when the configuration asks for text.
    QString TrescMaila();

    bool ForPanel() const { return FForPanel; }
    void SetForPanel(bool value);
    bool NoHTML() const { return FNoHTML; }
    void SetNoHTML(bool value);
    bool DoFixBuffs() const { return FDoFixBuffs; }
    void SetDoFixBuffs(bool value) { FDoFixBuffs = value; }
    bool DisableAutoSepLine() const { return FDisableAutoSepLine; }
    void SetDisableAutoSepLine(bool value) { FDisableAutoSepLine = value; }
    const QString& OpisPodgrupyBuf() const { return FOpisPodgrupyBuf; }
    void SetOpisPodgrupyBuf(const QString& value) { FOpisPodgrupyBuf = value; }
    const QStringList& OpisPodgrupyBufList() const { return FOpisPodgrupyBufList; }
    void SetOpisPodgrupyBufList(const QStringList& value) { FOpisPodgrupyBufList = value; }
    const QStringList& Raport() const { return FBuff; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void WritePlain(const QString& AText, bool AHtmlToo);
    void InsertPlain(int AIndex, const QString& AText);
    void AutoSeparator(int APosition);
    void StartFirstSection();
    QString CutFrom(int AIndex);
    int SectionBegin(int ASection) const;
    void SetSectionBegin(int ASection, int AValue);
    void AddLineRow(const QString& AText, const QString& ATime);
    void AddTitleRow(const QString& ATitle);
    void SyncRichEdit();
    void UtworzPrzegladarke();
    // The page as the browser shows it: folded sections keep their caption and title only.
    QString StronaPrzegladarki();
    void ZapiszJako();
    void Drukuj();
    void WyslijMailem();

    QString FOpisPodgrupyBuf;
    bool FWlaczSeparracjeSekcji = false;
    QStringList FBuff;
    bool FBufforEnabled = false;
    bool FDisableAutoSepLine = false;
    QStringList FOpisPodgrupyBufList;
    bool FForPanel = false;
    bool FInsertEndTableOnNewSection = false;
    QString FID;
    int FSectionCount = -1;
    bool FParity = true;
    int FCurrentSection = 0;
    QVector<int> FCurrentSectionBegin;
    bool FError = false;
    int FErrorCount = 0;
    bool FNoHTML = false;
    bool FDoFixBuffs = true;
    QStringList FBuffHTML;
    QStringList FBuffInternal;

    // The rich edit's lines; the widget shows them.
    QStringList FRichLines;
    // Sections folded in the browser by a click on their title.
    QSet<int> FZwiniete;
    QWidget* P_Raport = nullptr;
    QWidget* P_Dol = nullptr;
    QMenuBar* MainMenu = nullptr;
    QToolBar* ToolBar = nullptr;
    QStatusBar* StatusBar = nullptr;
};
