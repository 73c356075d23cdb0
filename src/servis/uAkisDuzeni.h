#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in a row, left to right, and carries on in a new row when the next
// item would not fit: a row of filters stays whole and readable in a narrow window and
// takes one line in a wide one. Every item gets its size hint (never less than its
// minimum); the items of a row are centred on the row's height. Hidden items take no place.
class TAkisDuzeni : public QLayout
{
public:
    explicit TAkisDuzeni(QWidget *parent = nullptr, int yatayAra = 6, int dikeyAra = 4);
    ~TAkisDuzeni() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // The widest item: one item a row. Its height is the one every item on its own row takes.
    QSize minimumSize() const override;
    // Everything on one row.
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in `alan` (or only measures); returns the height used.
    int yerlestir(const QRect &alan, bool yalnizOlc) const;

    QList<QLayoutItem *> m_ogeler;
    int m_yatayAra;
    int m_dikeyAra;
};
