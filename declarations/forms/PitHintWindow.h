#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

// The hint window of form fields. A hint "[#@]|formula|names|amounts|computation" is laid out by the window
// itself: the formula description, its breakdown of names and amounts in two columns and the description of
// the computation under "Sposób wyliczenia:"; any other hint is a plain word-wrapped text.
class TPitHintWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int CzasPokazu = 60000;

    explicit TPitHintWindow(QWidget* aParent = nullptr);

    static QString GetHintStr(const QString& aOpisWzoru, const QString& aOpisWzoruRozbityNaz,
                              const QString& aOpisWzoruRozbityKw, const QString& aOpisWyliczenia);
    // The size of the hint, at most MaxWidth wide; remembers the layout for painting.
    QRect CalcHintRect(int MaxWidth, const QString& AHint);
    // Shows the hint at aPos for aMs milliseconds.
    void ActivateHint(const QPoint& aPos, const QString& AHint, int aMs, int MaxWidth = 400);
    // How long a plain hint stays: as long as the toolkit keeps a tool tip of that text up.
    static int CzasZwyklejPodpowiedzi(const QString& aHint) { return 10000 + 40 * int(aHint.size()); }
    // The preview's pages show their hints in this window too, one window per page.
    static void ZainstalujDlaPodgladu();

    bool MustOwnPaint() const { return fMustOwnPaint; }
    bool MustBreakRozbicie() const { return fMustBreakRozbicie; }
    const QTimer& Timer() const { return fTimer; }

protected:
    void paintEvent(QPaintEvent* aEvent) override;

private:
    QRect Mierz(const QString& aText, int MaxWidth, bool aBold = false) const;

    bool fMustOwnPaint = false;
    int fMaxRozbicieOpisyWidth = 0;
    int fMaxRozbicieKwotyWidth = 0;
    bool fMustBreakRozbicie = false;
    int fOpisWzoruHeight = 0;
    QList<int> fRozbicieHeights;
    int fRozbicieAllHeight = 0;
    int fOpisWyliczeniaHeight = 0;
    QString fOpisWzoru;
    QString fOpisWzoruRozbityNaz;
    QString fOpisWzoruRozbityKw;
    QString fOpisWyliczenia;
    QString fHint;
    int fMaxWidth = 0;
    QTimer fTimer;
};
