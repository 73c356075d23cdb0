#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <QWidget>

class PageControl;

// One page of a PageControl; its tab can be hidden while the page stays usable.
class TabSheet : public QWidget
{
    Q_OBJECT

public:
    explicit TabSheet(QWidget *parent = nullptr);
    // name becomes the object name, by which the page control finds the sheet.
    TabSheet(const QString &name, const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool tabVisible() const { return m_tabVisible; }
    void setTabVisible(bool visible);
    PageControl *pageControl() const { return m_pageControl; }

private:
    friend class PageControl;

    QString m_caption;
    bool m_tabVisible = true;
    QPointer<PageControl> m_pageControl;
};

// Tabbed pages whose tabs can be hidden one by one; with no tab left the tab bar
// goes too, and the pages are switched from code.
class PageControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit PageControl(QWidget *parent = nullptr);
    ~PageControl() override;

    // Takes ownership; returns the sheet's index.
    int addSheet(TabSheet *sheet);
    QList<TabSheet *> sheets() const;
    TabSheet *sheetByName(const QString &name) const;

    TabSheet *activeSheet() const;
    // Also works for a sheet whose tab is hidden.
    void setActiveSheet(TabSheet *sheet);

    // Shows or hides the tab of every sheet.
    void setTabsVisible(bool visible);
    // True when at least one tab is shown.
    bool tabsVisible() const;

Q_SIGNALS:
    void activeSheetChanged(TabSheet *sheet);

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    friend class TabSheet;

    void applyTabVisible(TabSheet *sheet);
    void updateTabBar();
    void onCurrentChanged();

    QPointer<TabSheet> m_lastActive;
    // Hiding a tab makes QTabBar pick another current one; the active sheet is kept instead.
    bool m_keepingActive = false;
};
