#pragma once

#include "controls/widgets/EntryEditor.h"

#include <QCheckBox>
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

class QButtonGroup;
class QGridLayout;
class QRadioButton;
class QToolButton;

// Plain entry editors. Each kind is its own class so that code turning an editor's
// value into SQL text can tell them apart with qobject_cast. Every editor has a
// "changed" signal for any change and an "edited" one for changes the user made.
// This header gives all of them: the text kinds and the choices here, the date, the
// number and the look-up editors from their own headers below.

// A line edit whose length limit says why it cut a keystroke or a paste.
class TextEdit : public QLineEdit, public EntryEditor
{
    Q_OBJECT
    Q_INTERFACES(EntryEditor)

public:
    explicit TextEdit(QWidget *parent = nullptr);

    void clearEntry() override { clear(); }
    void setColumnLimit(const ColumnLimit &limit) override;
};

// Plain text over several lines. A length limit cuts what a paste brings beyond it and
// says so; text set by code is never cut.
class MemoEdit : public QPlainTextEdit, public EntryEditor
{
    Q_OBJECT
    Q_INTERFACES(EntryEditor)

public:
    explicit MemoEdit(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text);
    void clear();
    // Characters the user may type; 0 for no limit.
    void setMaxLength(int maxLength);
    int maxLength() const { return m_maxLength; }

    void clearEntry() override { clear(); }
    void setColumnLimit(const ColumnLimit &limit) override;

Q_SIGNALS:
    void textEdited(const QString &text);

private:
    bool cutToLimit();

    bool m_settingText = false;
    int m_maxLength = 0;
};

// A line edit with buttons inside its frame (an ellipsis, a drop-down arrow, ...).
// F4 and Alt+Down press the default button, or the first one when none is set.
class ButtonEdit : public QLineEdit, public EntryEditor
{
    Q_OBJECT
    Q_INTERFACES(EntryEditor)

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

    void clearEntry() override { clear(); }
    void setColumnLimit(const ColumnLimit &limit) override;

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
class HyperlinkEdit : public QLineEdit, public EntryEditor
{
    Q_OBJECT
    Q_INTERFACES(EntryEditor)

public:
    explicit HyperlinkEdit(QWidget *parent = nullptr);

    // The text as an address: "a@b.com" becomes a mailto: link, "www.x.com" a web one.
    QUrl url() const;
    static QUrl urlFromText(const QString &text);
    // Whether Ctrl+click hands the address to the desktop (as QLabel::openExternalLinks).
    void setOpensLinks(bool open) { m_opensLinks = open; }
    bool opensLinks() const { return m_opensLinks; }

    void clearEntry() override { clear(); }
    void setColumnLimit(const ColumnLimit &limit) override;

Q_SIGNALS:
    void linkActivated(const QUrl &url);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool m_opensLinks = true;
};

class CheckBox : public QCheckBox, public EntryEditor
{
    Q_OBJECT
    Q_INTERFACES(EntryEditor)

public:
    explicit CheckBox(QWidget *parent = nullptr);
    explicit CheckBox(const QString &text, QWidget *parent = nullptr);

    // A read-only box keeps its state against clicks and the space bar.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    void clearEntry() override { setCheckState(Qt::Unchecked); }

protected:
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_readOnly = false;
};

// Exclusive choices by caption; item index -1 means none is chosen.
class RadioGroup : public QGroupBox, public EntryEditor
{
    Q_OBJECT
    Q_INTERFACES(EntryEditor)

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

    void clearEntry() override { setItemIndex(-1); }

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

// A group box whose caption is a check box that enables its contents. Clearing it
// unchecks the caption only: the editors inside belong to their own panel.
class CheckGroupBox : public QGroupBox, public EntryEditor
{
    Q_OBJECT
    Q_INTERFACES(EntryEditor)

public:
    explicit CheckGroupBox(QWidget *parent = nullptr);
    explicit CheckGroupBox(const QString &title, QWidget *parent = nullptr);

    void clearEntry() override { setChecked(false); }
};

#include "controls/widgets/DateEdit.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/NumberEdits.h"
