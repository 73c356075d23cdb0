#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QButtonGroup;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// One page of the backstage view; callers give it a layout and fill it.
class BackstageTab : public QWidget
{
    Q_OBJECT

public:
    explicit BackstageTab(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }

private:
    QString m_caption;
};

// The full-window page behind the application button: a coloured column of tab buttons
// (and commands) on the left, the current tab on the right. Shown, it covers its parent
// widget; Esc or the back arrow closes it.
class Backstage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor skinAccentColor READ skinAccentColor WRITE setSkinAccentColor)

public:
    explicit Backstage(QWidget *parent = nullptr);

    BackstageTab *addTab(const QString &objectName, const QString &caption);
    // A command in the tab column: closes the view, then triggers the action.
    QAbstractButton *addCommand(QAction *action);
    QList<BackstageTab *> tabs() const { return m_tabs; }
    BackstageTab *tabByName(const QString &objectName) const;
    QAbstractButton *tabButton(BackstageTab *tab) const;

    // The first tab added is current until another is chosen; the view opens on the current tab.
    BackstageTab *currentTab() const { return m_current; }
    // Asks tabChanging first; returns false when a handler refused.
    bool setCurrentTab(BackstageTab *tab);

    void showBackstage();
    void hideBackstage();
    bool isShown() const { return !isHidden(); }
    QAbstractButton *backButton() const { return m_backButton; }

    // The colour set from code, else the skin's (from its style sheet), else the palette's highlight.
    QColor accentColor() const;
    void setAccentColor(const QColor &color);
    QColor skinAccentColor() const;
    void setSkinAccentColor(const QColor &color);

Q_SIGNALS:
    // Sent before a tab change; a handler connected with Qt::DirectConnection may set *allow = false.
    void tabChanging(BackstageTab *newTab, bool *allow);
    void currentTabChanged(BackstageTab *tab);
    void shown();
    void hidden();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void syncButtons();
    void updateColumnWidth();

    QColor m_accent;
    QColor m_skinAccent;
    QWidget *m_column;
    QVBoxLayout *m_columnLayout;
    QAbstractButton *m_backButton;
    QLabel *m_title;
    QStackedWidget *m_pages;
    QList<BackstageTab *> m_tabs;
    QList<QAbstractButton *> m_tabButtons;
    BackstageTab *m_current = nullptr;
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_focusBefore;
};

// Large single-choice items under group captions, each with a caption and a description line
// (a list of recent files, of databases, of printers).
class BackstageGallery : public QWidget
{
    Q_OBJECT

public:
    explicit BackstageGallery(QWidget *parent = nullptr);

    void addGroup(const QString &caption);
    QAbstractButton *addItem(const QString &objectName, const QString &caption, const QString &description);
    QList<QAbstractButton *> items() const;
    QAbstractButton *selectedItem() const;
    // Selects from code; sends no signal.
    void setSelectedItem(QAbstractButton *item);

Q_SIGNALS:
    // Sent after the clicked item became the selected one.
    void itemClicked(QAbstractButton *item);

private:
    QWidget *m_content;
    QVBoxLayout *m_layout;
    QButtonGroup *m_group;
};
