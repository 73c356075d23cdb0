#pragma once

#include "controls/data/DataSetModel.h"
#include "controls/widgets/Editors.h"

#include <QComboBox>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class DataSet;
class QSortFilterProxyModel;

// A drop-down of the rows of a list data set: the key field is the value, the first
// list field the text in the box; several list columns give a popup with captions.
// Typing picks the first row starting with the typed text (Turkish case rules).
class LookupComboBox : public QComboBox, public EntryEditor
{
    Q_OBJECT
    Q_INTERFACES(EntryEditor)

public:
    explicit LookupComboBox(QWidget *parent = nullptr);

    void setListSource(DataSet *dataSet);
    DataSet *listSource() const;
    void setKeyField(const QString &field);
    QString keyField() const { return m_keyField; }
    void setListFields(const QStringList &fields);
    QStringList listFields() const { return m_listFields; }
    void setListColumns(const QList<DataSetModel::Column> &columns);
    QList<DataSetModel::Column> listColumns() const { return m_listColumns; }
    DataSetModel *listModel() const { return m_model; }

    // The key of the chosen row; null when none is chosen.
    QVariant editValue() const { return m_key; }
    // A key missing from the list chooses nothing.
    void setEditValue(const QVariant &key);
    // The chosen row's text; empty when none is chosen.
    QString text() const;
    void clear();
    // Chooses nothing and empties the typed text too.
    void clearEntry() override;
    // The row of the list the key is on, -1 when it is not there.
    int rowOfKey(const QVariant &key) const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Rows in Turkish alphabetical order of the shown text instead of the list's own order.
    void setSorted(bool sorted);
    bool isSorted() const { return m_sorted != nullptr; }

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    void editValueChanged(const QVariant &key);
    void editValueEdited(const QVariant &key);
    // The user closed the popup by choosing a row.
    void closeUp();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void applyColumns();
    void typed(const QString &text);
    void activatedByUser(int row);
    void choose(int row, bool byUser);
    void listReset();
    QVariant keyAt(int row) const;
    int textColumn() const;
    // A row of the drop-down and the data set row it shows (they differ only when sorted).
    int dataSetRow(int row) const;
    int shownRow(int dataSetRow) const;

    DataSetModel *m_model;
    QSortFilterProxyModel *m_sorted = nullptr;
    QString m_keyField = QStringLiteral("ID");
    QStringList m_listFields;
    QList<DataSetModel::Column> m_listColumns;
    QVariant m_key;
    bool m_readOnly = false;
    bool m_deleting = false;     // the last key removed text: no inline completion
    bool m_popupClosing = false; // between hiding the popup and the choice it made
};
