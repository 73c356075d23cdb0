#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in a row, left to right, and carries on in a new row when the next
// item would not fit: a row of controls stays whole and readable in a narrow window and
// takes one line in a wide one. Every item gets its size hint; the items of a row are
// centred on the row's height. Hidden items take no room.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int horizontalSpacing = 6, int verticalSpacing = 4);
    ~FlowLayout() override;

    int horizontalSpacing() const { return m_horizontalSpacing; }
    int verticalSpacing() const { return m_verticalSpacing; }

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // The widest item: one item a row.
    QSize minimumSize() const override;
    // Everything on one row.
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in `area` (or only measures); returns the height used.
    int arrange(const QRect &area, bool measureOnly) const;

    QList<QLayoutItem *> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
};
