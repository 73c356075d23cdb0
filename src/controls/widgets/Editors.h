#pragma once

#include "controls/data/Currency.h"
#include "controls/data/DataSetModel.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <optional>

class DataSet;
class QButtonGroup;
class QCalendarWidget;
class QFrame;
class QGridLayout;
class QRadioButton;
class QToolButton;

// Plain entry editors. Each kind is its own class so that code turning an editor's
// value into SQL text can tell them apart with qobject_cast. Every editor has a
// "changed" signal for any change and an "edited" one for changes the user made.

class TextEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TextEdit(QWidget *parent = nullptr);
};

class MemoEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MemoEdit(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text);
    void clear();

Q_SIGNALS:
    void textEdited(const QString &text);

private:
    bool m_settingText = false;
};

// A line edit with buttons inside its frame (an ellipsis, a drop-down arrow, ...).
// F4 and Alt+Down press the default button, or the first one when none is set.
class ButtonEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ButtonEdit(QWidget *parent = nullptr);

    // Shows the icon, or the caption when the icon is null. Returns the button's index.
    int addButton(const QString &caption, const QIcon &icon = {}, Qt::Alignment side = Qt::AlignRight);
    int buttonCount() const { return int(m_buttons.size()); }
    QToolButton *button(int index) const;
    void setButtonVisible(int index, bool visible);
    void setButtonsEnabled(bool enabled);
    // Only a visual emphasis: Enter belongs to focus navigation.
    void setDefaultButton(int index);
    int defaultButton() const { return m_defaultButton; }

Q_SIGNALS:
    void buttonClicked(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Button
    {
        QToolButton *button;
        bool left;
    };
    void layoutButtons();

    QList<Button> m_buttons;
    int m_defaultButton = -1;
};

// Shows its text as a link; Ctrl+click opens it.
class HyperlinkEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit HyperlinkEdit(QWidget *parent = nullptr);

    // The text as an address: "a@b.com" becomes a mailto: link, "www.x.com" a web one.
    QUrl url() const;
    static QUrl urlFromText(const QString &text);
    // Whether Ctrl+click hands the address to the desktop (as QLabel::openExternalLinks).
    void setOpensLinks(bool open) { m_opensLinks = open; }
    bool opensLinks() const { return m_opensLinks; }

Q_SIGNALS:
    void linkActivated(const QUrl &url);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool m_opensLinks = true;
};

// A date that can also be empty, typed as dd.MM.yyyy (or ddMMyyyy) or picked from a
// calendar. A half-typed date is no date; leaving the editor with one reverts the text.
class DateEdit : public QWidget
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);
    ~DateEdit() override;

    QString text() const;
    // Invalid when the text is empty or not a whole date.
    QDate date() const;
    void setDate(const QDate &date);
    void clear() { setDate(QDate()); }
    bool isEmpty() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    ButtonEdit *lineEdit() const { return m_edit; }
    QCalendarWidget *calendar() const { return m_calendar; }
    void showCalendar();
    void hideCalendar();
    bool isCalendarVisible() const;

    // "1.2.2024", "01.02.2024", "01022024"; invalid for anything else.
    static QDate parse(const QString &text);
    static QString format(const QDate &date);

Q_SIGNALS:
    // The accepted date changed (invalid: empty), by the user or by code.
    void dateChanged(const QDate &date);
    // The user typed a whole date, emptied the editor or picked a date.
    void dateEdited(const QDate &date);
    // The editor was left with `text`, which is no date; the text was reverted.
    void invalidInput(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textEdited(const QString &text);
    void accept(const QDate &date, bool byUser);
    void calendarPicked(const QDate &date);
    void leaveEditor();

    ButtonEdit *m_edit;
    QFrame *m_popup;
    QCalendarWidget *m_calendar;
    QDate m_date; // the last accepted date
};

// A whole number that can be empty.
class SpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit SpinEdit(QWidget *parent = nullptr);

    std::optional<qint64> value() const { return m_value; }
    // The value, or a null QVariant when empty.
    QVariant variantValue() const;
    void setValue(std::optional<qint64> value);
    void clear() override { setValue(std::nullopt); }
    bool isEmpty() const { return !m_value.has_value(); }

    qint64 minimum() const { return m_minimum; }
    qint64 maximum() const { return m_maximum; }
    void setMinimum(qint64 minimum) { setRange(minimum, qMax(minimum, m_maximum)); }
    void setMaximum(qint64 maximum) { setRange(qMin(m_minimum, maximum), maximum); }
    void setRange(qint64 minimum, qint64 maximum);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

Q_SIGNALS:
    void valueChanged(std::optional<qint64> value);
    void valueEdited(std::optional<qint64> value);

protected:
    StepEnabled stepEnabled() const override;

private:
    void textEdited(const QString &text);
    void finishEditing();
    void setValueInternal(std::optional<qint64> value, bool byUser, bool updateText);

    std::optional<qint64> m_value;
    qint64 m_minimum = -2147483647;
    qint64 m_maximum = 2147483647;
};

// An amount shown as "1.234,50 TL" and edited as "1234,5". Values are exact decimals
// (up to four places) and are rounded half away from zero to the editor's decimals.
class CurrencyEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CurrencyEdit(QWidget *parent = nullptr);

    // A double, or null when empty.
    QVariant value() const;
    std::optional<Currency> currency() const { return m_value; }
    // Takes numbers, Currency, and texts in Turkish ("1.234,5") or SQL ("1234.5") form.
    void setValue(const QVariant &value);
    void setCurrency(std::optional<Currency> value);
    void clear();
    bool isEmpty() const { return !m_value.has_value(); }
    // "1234.5", "-3", "0.25": no grouping, '.' as decimal point; empty when empty.
    QString sqlNumber() const;

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals); // 0 to 4
    QString suffix() const { return m_suffix; }
    void setSuffix(const QString &suffix);
    bool grouping() const { return m_grouping; }
    void setGrouping(bool grouping);
    // ",0.00 TL": a ',' groups thousands, the zeros after '.' are the decimals, what
    // stands before the number is the prefix and the rest (quotes dropped) the suffix;
    // "0 Km" has no decimals and no grouping. A second section after ';' is the form of
    // negative numbers: "% ,0.00;-% ,0.00".
    void setDisplayFormat(const QString &format);
    QString displayFormat() const;

    // The text a user reads when the editor is not being edited, and the one being edited.
    QString displayText(std::optional<Currency> value) const;
    QString editText(std::optional<Currency> value) const;
    // Reads a typed or pasted number: "1.234,5", "1234,5", "1234.5", "-3", "1.234" (Turkish
    // thousands), with the suffix or without; nullopt when it is not a number.
    std::optional<Currency> parse(const QString &text) const;

Q_SIGNALS:
    void valueChanged(const QVariant &value);
    void valueEdited(const QVariant &value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void textEditedByUser(const QString &text);
    void setValueInternal(std::optional<Currency> value, bool byUser);
    void showValue();
    Currency rounded(Currency value) const;

    std::optional<Currency> m_value;
    int m_decimals = 2;
    QString m_prefix;
    QString m_suffix;
    bool m_negativeSection = false;
    QString m_negativePrefix;
    QString m_negativeSuffix;
    bool m_grouping = true;
    bool m_editing = false;
};

class CheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit CheckBox(QWidget *parent = nullptr);
    explicit CheckBox(const QString &text, QWidget *parent = nullptr);

    // A read-only box keeps its state against clicks and the space bar.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

protected:
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_readOnly = false;
};

// Exclusive choices by caption; item index -1 means none is chosen.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit RadioGroup(QWidget *parent = nullptr);
    explicit RadioGroup(const QString &title, QWidget *parent = nullptr);

    int addItem(const QString &caption);
    void setItems(const QStringList &captions);
    void clearItems();
    int count() const { return int(m_buttons.size()); }
    QString itemText(int index) const;
    QRadioButton *button(int index) const;

    int itemIndex() const { return m_index; }
    void setItemIndex(int index);
    // Items fill the columns top to bottom.
    void setColumns(int columns);
    int columns() const { return m_columns; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

Q_SIGNALS:
    void itemIndexChanged(int index);
    void itemIndexEdited(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buttonToggled(int id, bool checked);
    void buttonClicked(int id);
    void relayout();

    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QList<QRadioButton *> m_buttons;
    int m_index = -1;
    int m_columns = 1;
    bool m_readOnly = false;
    bool m_toggled = false; // a button was checked since the last click
};

// A group box whose caption is a check box that enables its contents.
class CheckGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit CheckGroupBox(QWidget *parent = nullptr);
    explicit CheckGroupBox(const QString &title, QWidget *parent = nullptr);
};

// A drop-down of the rows of a list data set: the key field is the value, the first
// list field the text in the box; several list columns give a popup with captions.
// Typing picks the first row starting with the typed text (Turkish case rules).
class LookupComboBox : public QComboBox
{
    Q_OBJECT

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
    // The row of the list the key is on, -1 when it is not there.
    int rowOfKey(const QVariant &key) const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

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

    DataSetModel *m_model;
    QString m_keyField = QStringLiteral("ID");
    QStringList m_listFields;
    QList<DataSetModel::Column> m_listColumns;
    QVariant m_key;
    bool m_readOnly = false;
    bool m_deleting = false;     // the last key removed text: no inline completion
    bool m_popupClosing = false; // between hiding the popup and the choice it made
};
