#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QAbstractButton;
class QPainter;

// Colour arithmetic and small painting pieces shared by the hand-drawn controls.
namespace Painting {

// a blended towards b by amountOfB (0..1).
QColor mix(const QColor &a, const QColor &b, qreal amountOfB);
// Perceived brightness, 0..255.
int luma(const QColor &c);
bool isDark(const QColor &c);

// The background of a choice item (checked, hovered) in the palette's selection colour.
void paintChoiceBackground(QPainter &painter, const QAbstractButton &item, const QRectF &frame, qreal radius);

// A crisp command icon: a coloured rounded square with a white symbol. Each size is
// drawn when it is first asked for, so icons of commands never shown cost nothing.
QIcon symbolIcon(const QString &symbol, const QColor &color);

} // namespace Painting
