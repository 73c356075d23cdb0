/*
 * Holds colour helpers and an icon source. mix blends channel by channel, luma weighs red, green
 * and blue, and paintChoiceBackground picks fill and border from these two. symbolIcon hands QIcon
 * an engine that draws one 48-pixel master on first use. Each requested size and mode is scaled
 * from that master and cached by side and mode.
 */
#include "Painting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

class SymbolIconEngine : public QIconEngine
{
public:
    SymbolIconEngine(const QString &symbol, const QColor &color) : m_symbol(symbol), m_color(color) {}

    QIconEngine *clone() const override { return new SymbolIconEngine(m_symbol, m_color); }
    QString key() const override { return QStringLiteral("SymbolIconEngine"); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // On a high-density screen the pixmap is made in device pixels, e.g. a 16-pixel rect at
        // ratio 1.5 asks for a 24-pixel side.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const int side = qMax(1, qRound(qMin(size.width(), size.height()) * scale));
        // Side and mode share one key: side 32 gives 32 << 8 = 8192 in Normal mode and 8193 in
        // Disabled. The icon state takes no part, so on and off share pixmaps.
        const quint64 key = (quint64(side) << 8) | quint64(mode);
        if (const auto found = m_drawn.constFind(key); found != m_drawn.cend())
            return *found;
        // Every size comes from one large drawing: one font size for all of them.
        if (m_master.isNull())
            m_master = draw(kMasterSize);
        // Both master and target are square, so ignoring aspect costs nothing.
        QPixmap pixmap = side == kMasterSize
                             ? m_master
                             : m_master.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QApplication::palette();
            // For modes other than Normal, the current style derives the look (e.g. disabled) from
            // the already scaled pixmap.
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        // Marked with the ratio so a painter draws it at its logical size.
        pixmap.setDevicePixelRatio(scale);
        m_drawn.insert(key, pixmap);
        return pixmap;
    }

private:
    static constexpr int kMasterSize = 48;

    QPixmap draw(int size) const
    {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // The one-pixel inset keeps the antialiased edge inside the pixmap; the corner radius is a
        // fifth of the side, 9.6 at 48.
        painter.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
        QFont font = painter.font();
        font.setBold(true);
        // Longer symbols get a smaller font: at 48 pixels, 18-pixel text for two or more
        // characters, 28 for one.
        font.setPixelSize(qRound(size * (m_symbol.size() > 1 ? 0.38 : 0.58)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, m_symbol);
        return pixmap;
    }

    QString m_symbol;
    QColor m_color;
    QPixmap m_master;
    QHash<quint64, QPixmap> m_drawn;
};

} // namespace

QColor Painting::mix(const QColor &a, const QColor &b, qreal amountOfB)
{
    // Works per channel in floating point and drops alpha; mix(black, white, 0.25) gives 0.25 in
    // each channel.
    const qreal k = 1.0 - amountOfB;
    return QColor::fromRgbF(a.redF() * k + b.redF() * amountOfB, a.greenF() * k + b.greenF() * amountOfB,
                            a.blueF() * k + b.blueF() * amountOfB);
}

int Painting::luma(const QColor &c)
{
    // Weights out of 1000 that sum to 1000 keep the result within 0..255: white gives 255, pure
    // red 76245 / 1000 = 76.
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
        // Checked: a pale colour fills as is with a slightly darker border; a strong one is laid
        // over the base at a quarter.
        p.setBrush(pale ? highlight : mix(base, highlight, 0.25));
        p.setPen(pale ? highlight.darker(115) : mix(base, highlight, 0.65));
        p.drawRoundedRect(frame, radius, radius);
    } else if (item.underMouse() && item.isEnabled()) {
        p.setBrush(mix(base, highlight, pale ? 0.4 : 0.12));
        p.setPen(mix(base, highlight, pale ? 0.9 : 0.35));
        p.drawRoundedRect(frame, radius, radius);
    }
}

QIcon Painting::symbolIcon(const QString &symbol, const QColor &color)
{
    // QIcon takes ownership of the engine, so each call gets its own cache.
    return QIcon(new SymbolIconEngine(symbol, color));
}
