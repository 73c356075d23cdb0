/*
 * Extends QTabWidget so that each TabSheet carries its own caption and tab visibility and knows
 * the control it sits in. tabInserted and tabRemoved keep that back pointer in step with the
 * pages. applyTabVisible is the one place a tab is shown or hidden. While it runs, m_keepingActive
 * mutes onCurrentChanged, so QTabWidget's own switching emits nothing, and afterwards the former
 * active sheet is restored. A single check then emits activeSheetChanged only when the active
 * sheet really differs from m_lastActive.
 */
#include "controls/widgets/PageControl.h"

#include <QTabBar>

TabSheet::TabSheet(QWidget *parent) : QWidget(parent)
{
}

TabSheet::TabSheet(const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent), m_caption(caption)
{
    setObjectName(name);
}

void TabSheet::setCaption(const QString &caption)
{
    m_caption = caption;
    // A sheet not yet added only stores the caption; tabInserted puts it on the tab later.
    if (m_pageControl) {
        const int index = m_pageControl->indexOf(this);
        if (index >= 0)
            m_pageControl->setTabText(index, caption);
    }
}

void TabSheet::setTabVisible(bool visible)
{
    m_tabVisible = visible;
    if (m_pageControl)
        m_pageControl->applyTabVisible(this);
}

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, &PageControl::onCurrentChanged);
}

PageControl::~PageControl()
{
    // Removing the pages while QTabWidget goes away must not reach this object's members.
    disconnect(this, &QTabWidget::currentChanged, this, &PageControl::onCurrentChanged);
}

int PageControl::addSheet(TabSheet *sheet)
{
    // The caption given here is set again by tabInserted, so both routes end with the same label.
    return addTab(sheet, sheet->caption());
}

QList<TabSheet *> PageControl::sheets() const
{
    QList<TabSheet *> result;
    for (int i = 0; i < count(); ++i) {
        // Pages added through plain addTab with other widget types are left out of the list.
        if (auto *sheet = qobject_cast<TabSheet *>(widget(i)))
            result.append(sheet);
    }
    return result;
}

TabSheet *PageControl::sheetByName(const QString &name) const
{
    // With duplicate names, the first sheet in tab order is returned.
    for (TabSheet *sheet : sheets()) {
        if (sheet->objectName() == name)
            return sheet;
    }
    return nullptr;
}

TabSheet *PageControl::activeSheet() const
{
    return qobject_cast<TabSheet *>(currentWidget());
}

void PageControl::setActiveSheet(TabSheet *sheet)
{
    // Null and sheets belonging to another control are ignored.
    if (sheet && indexOf(sheet) >= 0)
        setCurrentWidget(sheet);
}

void PageControl::setTabsVisible(bool visible)
{
    for (TabSheet *sheet : sheets()) {
        // The flag is written directly and then applied, so each sheet's own setting stays in step
        // with its tab.
        sheet->m_tabVisible = visible;
        applyTabVisible(sheet);
    }
}

bool PageControl::tabsVisible() const
{
    for (int i = 0; i < count(); ++i) {
        if (isTabVisible(i))
            return true;
    }
    return false;
}

void PageControl::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    auto *sheet = qobject_cast<TabSheet *>(widget(index));
    if (!sheet)
        return;
    sheet->m_pageControl = this;
    // Whatever label insertTab was given is replaced by the sheet's caption.
    setTabText(index, sheet->m_caption);
    applyTabVisible(sheet);
}

void PageControl::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    // The removed widget is no longer known by index: release whichever sheet left.
    for (TabSheet *sheet : findChildren<TabSheet *>()) {
        // Only sheets pointing at this control are released; sheets nested in other controls keep
        // their pointer.
        if (sheet->m_pageControl == this && indexOf(sheet) < 0)
            sheet->m_pageControl = nullptr;
    }
    // Removing the last shown tab, or the last tab of all, hides the bar.
    updateTabBar();
}

void PageControl::applyTabVisible(TabSheet *sheet)
{
    const int index = indexOf(sheet);
    if (index < 0)
        return;
    TabSheet *active = activeSheet();
    m_keepingActive = true;
    setTabVisible(index, sheet->m_tabVisible);
    // Puts back the sheet that was current before the tab changed visibility.
    if (active && currentWidget() != active)
        setCurrentWidget(active);
    // QTabWidget hides the page of a hidden tab, even when it stays the current one.
    if (QWidget *current = currentWidget())
        current->setVisible(true);
    m_keepingActive = false;
    updateTabBar();
    // Runs after the flag drops, so a real change of active sheet is still signalled, once.
    onCurrentChanged();
}

void PageControl::updateTabBar()
{
    // An empty bar would still draw its base line above the pages.
    tabBar()->setVisible(tabsVisible());
}

void PageControl::onCurrentChanged()
{
    if (m_keepingActive)
        return;
    TabSheet *active = activeSheet();
    if (active == m_lastActive)
        return;
    m_lastActive = active;
    Q_EMIT activeSheetChanged(active);
}
