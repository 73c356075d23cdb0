#pragma once

#include "controls/data/MemoryTable.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QTableView;
class QIdentityProxyModel;

// A read-only grid over a memory table: chosen fields under their captions in insertion
// order, display rules per column, equal neighbouring cells of a column shown merged, and
// a footer with a summary per column.
class MemoryGrid : public QWidget
{
    Q_OBJECT

public:
    using DisplayText = std::function<QString(const QVariant &)>;
    // A footer summary: the sum of the field (null while there are no rows), written by `text`.
    using FooterText = std::function<QString(std::optional<double>)>;

    struct Column
    {
        QString field;
        QString caption;
        DisplayText display; // the locale's text of the value when empty
        bool mergeEqual = false;
        // Right for numbers shown by the locale's text; set it for numbers shown another way.
        Qt::Alignment alignment = {};
    };
    struct FooterItem
    {
        QString field;
        bool sum = true; // false: a cell that shows no value
        FooterText text;
    };

    explicit MemoryGrid(QWidget *parent = nullptr);

    void setTable(MemoryTable *table);
    MemoryTable *table() const { return m_table; }
    void setColumns(const QList<Column> &columns);
    void setFooter(const QList<FooterItem> &items);
    int footerCount() const { return static_cast<int>(m_footer.size()); }
    // The value of footer item `index`: the sum it shows, null when there is none to show.
    std::optional<double> footerValue(int index) const;
    QString footerText(int index) const;

    QTableView *view() const { return m_view; }
    // A cell's text as the grid shows it (`column` counts the shown columns).
    QString cellText(int row, int column) const;
    int currentRow() const;
    void setCurrentRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Proxy;
    class Footer;

    void layoutColumns();
    void mergeCells();

    QPointer<MemoryTable> m_table;
    Proxy *m_proxy;
    QTableView *m_view;
    Footer *m_footerBar;
    QList<Column> m_columns;
    QList<FooterItem> m_footer;
};
