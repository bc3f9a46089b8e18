#pragma once

#include <QFont>
#include <string>
#include <vector>

class QWidget;

namespace vhtest {

// What a person would see cut or covered in a shown window, one line per fault (empty when none):
// a label, check box, radio button, push button or group box narrower than its text needs (its size hint),
// a visible control reaching past its parent's edge, and two visible sibling controls over each other.
// Compound controls (combo boxes, spin boxes, item views) are taken whole, without their inner parts.
std::vector<std::string> LayoutFaults(QWidget& window);

// The application's font scaled by a factor for the life of the object: a window must lay out at a larger font too.
class TScaledAppFont {
public:
    explicit TScaledAppFont(double factor);
    ~TScaledAppFont();
    TScaledAppFont(const TScaledAppFont&) = delete;
    TScaledAppFont& operator=(const TScaledAppFont&) = delete;

private:
    QFont FOld;
};

} // namespace vhtest
