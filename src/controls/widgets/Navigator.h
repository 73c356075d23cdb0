#pragma once

#include "controls/data/DataSet.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

// First, prior, next and last buttons for a data source, with a text such as "3 / 12"
// ("0 / 0" without rows); the buttons that lead nowhere are disabled.
class Navigator : public QWidget
{
    Q_OBJECT

public:
    enum class Button
    {
        First,
        Prior,
        Next,
        Last
    };

    explicit Navigator(QWidget *parent = nullptr);
    explicit Navigator(DataSource *source, QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_sourceLink->dataSource(); }

    // "[RecordIndex]" becomes the 1-based current row, "[RecordCount]" the row count.
    void setTextFormat(const QString &format);
    QString textFormat() const { return m_format; }
    QString text() const;

    QToolButton *button(Button which) const;
    // Moves the data set as the button would; a refused post of the row being left is shown.
    void trigger(Button which);

private:
    void bindDataSet(DataSet *dataSet);
    void refresh();

    DataSourceLink *m_sourceLink;
    QPointer<DataSet> m_dataSet;
    QString m_format = QStringLiteral("[RecordIndex] / [RecordCount]");
    QToolButton *m_buttons[4] = {};
    QLabel *m_label = nullptr;
};
