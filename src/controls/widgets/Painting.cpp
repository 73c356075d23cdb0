#include "Painting.h"

#include <QAbstractButton>
#include <QPainter>

QColor Painting::mix(const QColor &a, const QColor &b, qreal amountOfB)
{
    const qreal k = 1.0 - amountOfB;
    return QColor::fromRgbF(a.redF() * k + b.redF() * amountOfB, a.greenF() * k + b.greenF() * amountOfB,
                            a.blueF() * k + b.blueF() * amountOfB);
}

int Painting::luma(const QColor &c)
{
    return (c.red() * 299 + c.green() * 587 + c.blue() * 114) / 1000;
}

bool Painting::isDark(const QColor &c)
{
    return luma(c) < 128;
}

void Painting::paintChoiceBackground(QPainter &p, const QAbstractButton &item, const QRectF &frame, qreal radius)
{
    const QColor base = item.palette().color(QPalette::Base);
    const QColor highlight = item.palette().color(QPalette::Highlight);
    // A pale selection colour is used as it is; a strong one only tints the item.
    const bool pale = luma(highlight) > 180 && !isDark(base);
    if (item.isChecked()) {
        p.setBrush(pale ? highlight : mix(base, highlight, 0.25));
        p.setPen(pale ? highlight.darker(115) : mix(base, highlight, 0.65));
        p.drawRoundedRect(frame, radius, radius);
    } else if (item.underMouse() && item.isEnabled()) {
        p.setBrush(mix(base, highlight, pale ? 0.4 : 0.12));
        p.setPen(mix(base, highlight, pale ? 0.9 : 0.35));
        p.drawRoundedRect(frame, radius, radius);
    }
}
