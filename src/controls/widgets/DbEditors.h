#pragma once

#include "controls/data/DataSet.h"
#include "controls/widgets/Editors.h"

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Ties one editor to one field of a data source: shows the current row's value as the
// data set moves or changes, writes what the user changes (starting an edit in browse
// state) and shows a value the field refuses as an error on the editor. When the field
// binds, the editor is told what its column can hold (length, digits, range).
class FieldLink : public QObject
{
    Q_OBJECT

public:
    using ShowFunction = std::function<void(const QVariant &value)>;
    using ReadOnlyFunction = std::function<void(bool readOnly)>;

    // `show` receives null when there is no row; an editor without `setReadOnly` (a
    // label) is never dimmed.
    FieldLink(QWidget *editor, ShowFunction show, ReadOnlyFunction setReadOnly = {});

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_sourceLink->dataSource(); }
    void setDataField(const QString &field);
    QString dataField() const { return m_field; }
    DataSet *dataSet() const;
    // Invalid when there is no data set or no such field.
    Field field() const;
    // An open data set with a current row, or a row being inserted.
    bool hasRow() const;

    // Puts the field's value into the editor again.
    void reload();
    // Writes the user's value; false when the field refused it (the error is shown).
    bool write(const QVariant &value);

    // Where the red frame goes: the editor itself unless told otherwise.
    void setErrorWidget(QWidget *widget) { m_errorWidget = widget; }
    bool hasError() const { return !m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    void showError(const QString &message);
    void clearError();

    // What the editor holds but could not write into the field, as a Turkish sentence
    // (empty for nothing). While the row is being edited, a post or leaving the row is
    // refused with it, the field named by its caption; the editor keeps its text.
    using PendingInputFunction = std::function<QString()>;
    void setPendingInput(PendingInputFunction pending);
    // The name the user knows the field by: as set, else the text of the label whose
    // buddy the editor is, else the column's name.
    void setCaption(const QString &caption) { m_caption = caption; }
    QString caption() const;

    // Values as fields hold them against values as editors offer them: 1, "1" and true
    // are the same check-box value.
    static bool sameValue(const QVariant &a, const QVariant &b);

private:
    void bindDataSet(DataSet *dataSet);
    void applyColumnLimit(int index);
    void watchPendingInput();
    bool checkPendingInput();
    void dim(bool dimmed);
    QWidget *errorWidget() const { return m_errorWidget ? m_errorWidget.data() : m_editor; }

    QWidget *m_editor;
    ShowFunction m_show;
    ReadOnlyFunction m_setReadOnly;
    DataSourceLink *m_sourceLink;
    QPointer<DataSet> m_dataSet;
    QString m_field;
    QPointer<QWidget> m_errorWidget;
    PendingInputFunction m_pending;
    QVariant m_shown;            // the field's value as last put into the editor
    bool m_shownEditing = false; // ... while its row was being edited
    QString m_caption;
    bool m_writing = false;
    std::optional<ColumnLimit> m_limit; // as last given to the editor
    QString m_error;
    QString m_savedToolTip;
    QString m_savedStyleSheet;
    bool m_dimmed = false;
    bool m_hadPalette = false;
    QPalette m_savedPalette;
};

// The binding calls every data-aware editor offers.
class DbControl
{
public:
    void setDataSource(DataSource *source) { m_link->setDataSource(source); }
    DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataField(const QString &field) { m_link->setDataField(field); }
    QString dataField() const { return m_link->dataField(); }
    FieldLink *fieldLink() const { return m_link; }

protected:
    explicit DbControl(FieldLink *link) : m_link(link) {}
    ~DbControl() = default;

    FieldLink *const m_link;
};

class DbTextEdit : public TextEdit, public DbControl
{
    Q_OBJECT

public:
    explicit DbTextEdit(QWidget *parent = nullptr);
};

class DbMemoEdit : public MemoEdit, public DbControl
{
    Q_OBJECT

public:
    explicit DbMemoEdit(QWidget *parent = nullptr);
};

class DbHyperlinkEdit : public HyperlinkEdit, public DbControl
{
    Q_OBJECT

public:
    explicit DbHyperlinkEdit(QWidget *parent = nullptr);
};

class DbDateEdit : public DateEdit, public DbControl
{
    Q_OBJECT

public:
    explicit DbDateEdit(QWidget *parent = nullptr);
};

class DbSpinEdit : public SpinEdit, public DbControl
{
    Q_OBJECT

public:
    explicit DbSpinEdit(QWidget *parent = nullptr);
};

class DbCurrencyEdit : public CurrencyEdit, public DbControl
{
    Q_OBJECT

public:
    explicit DbCurrencyEdit(QWidget *parent = nullptr);
};

// Writes "1" when checked and "0" when not, unless told other values.
class DbCheckBox : public CheckBox, public DbControl
{
    Q_OBJECT

public:
    explicit DbCheckBox(QWidget *parent = nullptr);
    explicit DbCheckBox(const QString &text, QWidget *parent = nullptr);

    void setValueChecked(const QVariant &value);
    QVariant valueChecked() const { return m_checked; }
    void setValueUnchecked(const QVariant &value);
    QVariant valueUnchecked() const { return m_unchecked; }

private:
    QVariant m_checked = QStringLiteral("1");
    QVariant m_unchecked = QStringLiteral("0");
};

// Each item stands for a value; an item added without one stands for its index.
class DbRadioGroup : public RadioGroup, public DbControl
{
    Q_OBJECT

public:
    explicit DbRadioGroup(QWidget *parent = nullptr);
    explicit DbRadioGroup(const QString &title, QWidget *parent = nullptr);

    int addItem(const QString &caption, const QVariant &value);
    QVariant itemValue(int index) const;
    void setItems(const QStringList &captions); // values are the indexes
    void clearItems();

private:
    void showFieldValue(const QVariant &value);

    QList<QVariant> m_values;
};

// Writes the chosen row's key into the field.
class DbLookupComboBox : public LookupComboBox, public DbControl
{
    Q_OBJECT

public:
    explicit DbLookupComboBox(QWidget *parent = nullptr);
};

// The field's value as a Turkish user reads it; never written.
class DbLabel : public QLabel, public DbControl
{
    Q_OBJECT

public:
    explicit DbLabel(QWidget *parent = nullptr);
};
