#pragma once
// Dialog units, as dialog layouts are given: a horizontal unit is a quarter of the font's
// average character width, a vertical unit an eighth of its height, so a layout grows with the
// screen's font.

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QWidget>

namespace setup {

class C_DIALOG_UNITS {
public:
    explicit C_DIALOG_UNITS(const QFont& font) {
        const QFontMetrics metrics(font);
        const QString letters =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        m_baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
        m_baseY = metrics.height();
    }
    int X(int units) const { return (units * m_baseX + 2) / 4; }
    int Y(int units) const { return (units * m_baseY + 4) / 8; }
    QRect Rect(int x, int y, int width, int height) const {
        return QRect(X(x), Y(y), X(width), Y(height));
    }
    // Places WIDGET at the rectangle given in dialog units.
    void Place(QWidget* widget, int x, int y, int width, int height) const {
        widget->setGeometry(Rect(x, y, width, height));
    }

private:
    int m_baseX = 1;
    int m_baseY = 1;
};

}  // namespace setup
