/*
 * Lays out a flow of items: the layout owns its items and keeps them in insertion order. One
 * routine, yerlestir, both measures and places them, so heightForWidth and setGeometry always
 * break rows at the same items. Rows are filled greedily from the size hints of the visible items.
 * The height is the rows' heights with a vertical gap between rows, plus the top and bottom
 * margins.
 */
#include "uAkisDuzeni.h"

#include <QWidget>

TAkisDuzeni::TAkisDuzeni(QWidget *parent, int yatayAra, int dikeyAra)
    : QLayout(parent), m_yatayAra(yatayAra), m_dikeyAra(dikeyAra)
{
}

TAkisDuzeni::~TAkisDuzeni()
{
    // takeAt returns null once the list is empty, which ends the loop; each item is deleted here
    // because the layout owns it.
    while (QLayoutItem *oge = takeAt(0))
        delete oge;
}

void TAkisDuzeni::addItem(QLayoutItem *item)
{
    m_ogeler.append(item);
}

int TAkisDuzeni::count() const
{
    return int(m_ogeler.size());
}

QLayoutItem *TAkisDuzeni::itemAt(int index) const
{
    // QList::value gives a null pointer for an index out of range, which is what itemAt must
    // return there.
    return m_ogeler.value(index);
}

QLayoutItem *TAkisDuzeni::takeAt(int index)
{
    // An index out of range gives null instead of failing, and the destructor's loop depends on
    // that.
    return index >= 0 && index < m_ogeler.size() ? m_ogeler.takeAt(index) : nullptr;
}

Qt::Orientations TAkisDuzeni::expandingDirections() const
{
    return {};
}

bool TAkisDuzeni::hasHeightForWidth() const
{
    return true;
}

int TAkisDuzeni::heightForWidth(int width) const
{
    // Only the width matters here: the rectangle's height of 0 is never read when measuring.
    // Example with no margins, a gap of 6 and a width of 200: items 80, 80 and 80 wide give
    // 80+6+80=166, which fits, then 166+6+80=252, which does not, so there are two rows.
    return yerlestir(QRect(0, 0, width, 0), true);
}

QSize TAkisDuzeni::minimumSize() const
{
    int genislik = 0;
    for (const QLayoutItem *oge : m_ogeler) {
        if (!oge->isEmpty())
            genislik = qMax(genislik, oge->sizeHint().width());
    }
    const QMargins m = contentsMargins();
    genislik += m.left() + m.right();
    // The width is the widest visible item plus the side margins, so each item fits on some row;
    // the height is whatever heightForWidth needs at that width.
    return QSize(genislik, heightForWidth(genislik));
}

QSize TAkisDuzeni::sizeHint() const
{
    int genislik = 0;
    int yukseklik = 0;
    for (const QLayoutItem *oge : m_ogeler) {
        if (oge->isEmpty())
            continue;
        const QSize boy = oge->sizeHint();
        // Gaps go only between neighbours: items 40 and 60 wide with a gap of 6 give 106.
        genislik += (genislik > 0 ? m_yatayAra : 0) + boy.width();
        yukseklik = qMax(yukseklik, boy.height());
    }
    const QMargins m = contentsMargins();
    return QSize(genislik + m.left() + m.right(), yukseklik + m.top() + m.bottom());
}

void TAkisDuzeni::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    yerlestir(rect, false);
}

int TAkisDuzeni::yerlestir(const QRect &alan, bool yalnizOlc) const
{
    const QRect ic = alan.marginsRemoved(contentsMargins());
    int y = ic.top();
    QList<QLayoutItem *> satir;
    int satirGenisligi = 0;
    int satirYuksekligi = 0;
    // Closes the current row. When placing, each item gets its hinted size, left to right, centred
    // on the row height (a 20-high item in a 30-high row starts 5 lower). The row height and one
    // vertical gap are then added to y.
    const auto satiriBitir = [&] {
        if (satir.isEmpty())
            return;
        if (!yalnizOlc) {
            int x = ic.left();
            for (QLayoutItem *oge : satir) {
                const QSize boy = oge->sizeHint();
                oge->setGeometry(QRect(QPoint(x, y + (satirYuksekligi - boy.height()) / 2), boy));
                x += boy.width() + m_yatayAra;
            }
        }
        y += satirYuksekligi + m_dikeyAra;
        satir.clear();
        satirGenisligi = 0;
        satirYuksekligi = 0;
    };
    for (QLayoutItem *oge : m_ogeler) {
        if (oge->isEmpty())
            continue;
        const QSize boy = oge->sizeHint();
        // A new row starts only when the row already holds an item, so an item wider than the area
        // gets a row of its own instead of being dropped.
        if (!satir.isEmpty() && satirGenisligi + m_yatayAra + boy.width() > ic.width())
            satiriBitir();
        satirGenisligi += (satir.isEmpty() ? 0 : m_yatayAra) + boy.width();
        satirYuksekligi = qMax(satirYuksekligi, boy.height());
        satir.append(oge);
    }
    satiriBitir();
    // y ends with one gap too many after the last row, so it is taken back. Rows 30 and 24 high
    // with a gap of 4 use 62. With no visible items, 0 is used.
    const int kullanilan = y > ic.top() ? y - m_dikeyAra - ic.top() : 0;
    const QMargins m = contentsMargins();
    return kullanilan + m.top() + m.bottom();
}
