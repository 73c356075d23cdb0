#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QDialog;

// What a task dialog would have shown, kept while the test seam is on.
struct TaskDialogRecord
{
    QString title;
    QString instruction;
    QString content;
    QString expandedText;
    QStringList buttons;
};

// A modal question with a large main instruction, a content text, the caller's own
// buttons (as command links by default) and a footer the user can expand.
class TaskDialog : public QObject
{
    Q_OBJECT

public:
    enum class FooterIcon
    {
        None,
        Information,
        Warning,
        Error
    };
    enum class Position
    {
        CenterOnOwner,
        CenterOnScreen
    };

    // The result of the first added button; the next ones count up from here.
    static constexpr int FirstButtonResult = 100;

    explicit TaskDialog(QWidget *owner = nullptr);
    ~TaskDialog() override;

    QWidget *owner() const { return m_owner; }

    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }
    void setInstruction(const QString &instruction) { m_instruction = instruction; }
    QString instruction() const { return m_instruction; }
    void setContent(const QString &content) { m_content = content; }
    QString content() const { return m_content; }

    // A caption's first line is the button's text; with command links the
    // following lines become its smaller note. Returns the button's result.
    int addButton(const QString &caption);
    QStringList buttonCaptions() const { return m_buttons; }
    void clearButtons() { m_buttons.clear(); }

    // The button Enter presses; without one the first button is the default.
    void setDefaultResult(int result) { m_defaultResult = result; }
    int defaultResult() const { return m_defaultResult; }
    void setCommandLinks(bool on) { m_commandLinks = on; }
    bool commandLinks() const { return m_commandLinks; }

    void setExpandedText(const QString &text) { m_expandedText = text; }
    QString expandedText() const { return m_expandedText; }
    void setExpanderCaption(const QString &caption) { m_expanderCaption = caption; }
    QString expanderCaption() const { return m_expanderCaption; }
    void setExpandedByDefault(bool expanded) { m_expandedByDefault = expanded; }
    bool expandedByDefault() const { return m_expandedByDefault; }
    void setFooterIcon(FooterIcon icon) { m_footerIcon = icon; }
    FooterIcon footerIcon() const { return m_footerIcon; }
    void setPosition(Position position) { m_position = position; }
    Position position() const { return m_position; }

    // Shows the dialog modally, built afresh from the properties above. Returns the
    // pressed button's result, or 0 when the dialog was closed any other way.
    int execute();

    // Test seam: while on, execute() shows nothing, records what it would have
    // shown and returns the next queued answer (0 when none is queued).
    static void setTestMode(bool on);
    static bool testMode();
    static void queueAnswer(int result);
    static QList<TaskDialogRecord> history();
    static void resetTestState();

private:
    QDialog *buildDialog() const;

    QPointer<QWidget> m_owner;
    QString m_title;
    QString m_instruction;
    QString m_content;
    QStringList m_buttons;
    int m_defaultResult = 0;
    bool m_commandLinks = true;
    QString m_expandedText;
    QString m_expanderCaption;
    bool m_expandedByDefault = false;
    FooterIcon m_footerIcon = FooterIcon::None;
    Position m_position = Position::CenterOnOwner;
};
