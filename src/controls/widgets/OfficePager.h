#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class OfficePager;
class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QStackedWidget;

// One page of an OfficePager; its button can be hidden while the page stays usable.
class PagerPage : public QWidget
{
    Q_OBJECT

public:
    explicit PagerPage(QWidget *parent = nullptr);
    // name becomes the object name.
    PagerPage(const QString &name, const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool tabVisible() const { return m_tabVisible; }
    void setTabVisible(bool visible);
    OfficePager *pager() const { return m_pager; }

private:
    friend class OfficePager;

    QString m_caption;
    bool m_tabVisible = true;
    QPointer<OfficePager> m_pager;
};

// Stacked pages chosen with a row of flat, tab-like buttons across the top; with no
// button left the row goes too.
class OfficePager : public QWidget
{
    Q_OBJECT

public:
    explicit OfficePager(QWidget *parent = nullptr);
    ~OfficePager() override;

    // Takes ownership; the first page added becomes the active one.
    int addPage(PagerPage *page);
    QList<PagerPage *> pages() const { return m_pages; }
    PagerPage *pageByName(const QString &name) const;

    PagerPage *activePage() const;
    // Also works for a page whose button is hidden.
    void setActivePage(PagerPage *page);

    // Shows or hides the button of every page.
    void setTabsVisible(bool visible);
    // True when at least one page button is shown.
    bool tabsVisible() const;

    QAbstractButton *pageButton(const PagerPage *page) const;
    QWidget *buttonRow() const { return m_buttonRow; }

Q_SIGNALS:
    void activePageChanged(PagerPage *page);

private:
    friend class PagerPage;

    void updatePage(PagerPage *page);
    void updateButtonRow();

    QWidget *m_buttonRow = nullptr;
    QHBoxLayout *m_buttonLayout = nullptr;
    QButtonGroup *m_buttons = nullptr;
    QStackedWidget *m_stack = nullptr;
    QList<PagerPage *> m_pages;
    QHash<const PagerPage *, QAbstractButton *> m_pageButtons;
};
