/*
 * A Qt layout that wraps its items into rows. arrange() both measures (for heightForWidth and
 * minimumSize) and places (for setGeometry), so the height reported for a width is the height
 * actually laid out. The layout owns its items and deletes them when destroyed.
 */
#include "FlowLayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_horizontalSpacing(horizontalSpacing), m_verticalSpacing(verticalSpacing)
{
}

FlowLayout::~FlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // QList::value gives null for an out-of-range index, which is what QLayout expects from
    // itemAt.
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    // No expanding direction: items keep their size hints instead of sharing spare room.
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), true);
}

QSize FlowLayout::minimumSize() const
{
    int width = 0;
    for (const QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            width = qMax(width, item->sizeHint().width());
    }
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    // Height for the narrowest useful width, where each row holds one item.
    return QSize(width, heightForWidth(width));
}

QSize FlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        width += (width > 0 ? m_horizontalSpacing : 0) + size.width();
        height = qMax(height, size.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, false);
}

int FlowLayout::arrange(const QRect &area, bool measureOnly) const
{
    const QRect inner = area.marginsRemoved(contentsMargins());
    int y = inner.top();
    QList<QLayoutItem *> row;
    int rowWidth = 0;
    int rowHeight = 0;
    const auto finishRow = [&] {
        if (row.isEmpty())
            return;
        if (!measureOnly) {
            int x = inner.left();
            for (QLayoutItem *item : row) {
                const QSize size = item->sizeHint();
                // Centres the item in its row. With a row 30 high and an item 20 high, the item
                // sits at y + 5.
                item->setGeometry(QRect(QPoint(x, y + (rowHeight - size.height()) / 2), size));
                x += size.width() + m_horizontalSpacing;
            }
        }
        y += rowHeight + m_verticalSpacing;
        row.clear();
        rowWidth = 0;
        rowHeight = 0;
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // A row is closed only when it already holds an item. An item wider than the area still
        // gets a row of its own. With width 100 and spacing 6, items 50 and 50 need 106, so the
        // second starts a new row.
        if (!row.isEmpty() && rowWidth + m_horizontalSpacing + size.width() > inner.width())
            finishRow();
        rowWidth += (row.isEmpty() ? 0 : m_horizontalSpacing) + size.width();
        rowHeight = qMax(rowHeight, size.height());
        row.append(item);
    }
    finishRow();
    // The last finishRow added one vertical spacing too many, and it is taken off here. With no
    // visible item the height is just the margins.
    const int used = y > inner.top() ? y - m_verticalSpacing - inner.top() : 0;
    const QMargins m = contentsMargins();
    return used + m.top() + m.bottom();
}
