#pragma once

#include "controls/widgets/Editors.h"

#include <QDate>
#include <QString>
#include <QWidget>

class ButtonEdit;
class QCalendarWidget;
class QFrame;

// A date that can also be empty, typed as dd.MM.yyyy (or ddMMyyyy) or picked from a
// calendar. A half-typed date is no date: leaving the editor with one keeps the text,
// marks the editor and says why; the last accepted date stays until a whole date or an
// empty text replaces it.
class DateEdit : public QWidget, public EntryEditor
{
    Q_OBJECT
    Q_INTERFACES(EntryEditor)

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

    // Takes the typed text as the date ("1.2.2024" reads back as "01.02.2024"). False when
    // it is no date: the text stays, the editor is marked and tells the user why.
    bool commitText();
    // The text left in the editor is no date.
    bool hasInvalidInput() const { return m_invalid; }

    void clearEntry() override { clear(); }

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
    // The editor was left with `text`, which is no date; the text stays, marked.
    void invalidInput(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textEdited(const QString &text);
    void accept(const QDate &date, bool byUser);
    void calendarPicked(const QDate &date);
    void setInvalid(bool invalid);

    ButtonEdit *m_edit;
    QFrame *m_popup;
    QCalendarWidget *m_calendar;
    QDate m_date; // the last accepted date
    bool m_invalid = false;
    QString m_savedToolTip;
};
