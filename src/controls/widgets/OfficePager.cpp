/*
 * A tab-like pager: a row of checkable tool buttons above a QStackedWidget, with one button for
 * each PagerPage. addPage links a page into m_pages, the m_pageButtons map and the stack, and it
 * gives the page a back-pointer, so setCaption and setTabVisible refresh the page's button through
 * updatePage. A button click makes its page current; the stack's currentChanged then checks the
 * matching button and emits activePageChanged. The button row shows only while at least one page's
 * tab is visible.
 */
#include "controls/widgets/OfficePager.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

PagerPage::PagerPage(QWidget *parent) : QWidget(parent)
{
}

PagerPage::PagerPage(const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent), m_caption(caption)
{
    setObjectName(name);
}

void PagerPage::setCaption(const QString &caption)
{
    m_caption = caption;
    // A page not yet added to a pager keeps its caption until addPage applies it.
    if (m_pager)
        m_pager->updatePage(this);
}

void PagerPage::setTabVisible(bool visible)
{
    m_tabVisible = visible;
    if (m_pager)
        m_pager->updatePage(this);
}

OfficePager::OfficePager(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_buttonRow = new QWidget(this);
    m_buttonRow->setObjectName(QStringLiteral("pageButtons"));
    m_buttonLayout = new QHBoxLayout(m_buttonRow);
    m_buttonLayout->setContentsMargins(2, 2, 2, 0);
    m_buttonLayout->setSpacing(1);
    // The trailing stretch keeps the buttons to the left, because addPage inserts each new button
    // before it.
    m_buttonLayout->addStretch(1);
    layout->addWidget(m_buttonRow);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("pages"));
    m_stack->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_stack, 1);

    m_buttons = new QButtonGroup(this);
    m_buttons->setExclusive(true);
    connect(m_stack, &QStackedWidget::currentChanged, this, [this] {
        PagerPage *page = activePage();
        if (QAbstractButton *button = pageButton(page))
            button->setChecked(true);
        Q_EMIT activePageChanged(page);
    });
    // The row stays hidden until a page's tab is made visible.
    m_buttonRow->hide();
}

OfficePager::~OfficePager()
{
    // The pages die after this object's members; their signals must not reach it then.
    disconnect(m_stack, nullptr, this, nullptr);
    for (PagerPage *page : std::as_const(m_pages))
        disconnect(page, nullptr, this, nullptr);
}

int OfficePager::addPage(PagerPage *page)
{
    auto *button = new QToolButton(m_buttonRow);
    button->setObjectName(QStringLiteral("pageButton_%1").arg(page->objectName()));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // TabFocus keeps a mouse click from taking focus away from the page.
    button->setFocusPolicy(Qt::TabFocus);
    m_buttons->addButton(button);
    m_buttonLayout->insertWidget(m_buttonLayout->count() - 1, button);
    connect(button, &QToolButton::clicked, this, [this, page] { setActivePage(page); });

    m_pages.append(page);
    m_pageButtons.insert(page, button);
    page->m_pager = this;
    // When a page is destroyed, its entry and its button are removed and the row's visibility is
    // worked out again.
    connect(page, &QObject::destroyed, this, [this, page] {
        m_pages.removeAll(page);
        delete m_pageButtons.take(page);
        updateButtonRow();
    });
    const int index = m_stack->addWidget(page);
    updatePage(page);
    // Keeps the current page's button checked after the new button joins the exclusive group.
    if (QAbstractButton *current = pageButton(activePage()))
        current->setChecked(true);
    return index;
}

PagerPage *OfficePager::pageByName(const QString &name) const
{
    for (PagerPage *page : m_pages) {
        if (page->objectName() == name)
            return page;
    }
    return nullptr;
}

PagerPage *OfficePager::activePage() const
{
    return qobject_cast<PagerPage *>(m_stack->currentWidget());
}

void OfficePager::setActivePage(PagerPage *page)
{
    // Null pages and pages not added here are ignored.
    if (page && m_pages.contains(page))
        m_stack->setCurrentWidget(page);
}

void OfficePager::setTabsVisible(bool visible)
{
    for (PagerPage *page : std::as_const(m_pages)) {
        // The field is set directly and refreshed once per page, rather than through
        // setTabVisible.
        page->m_tabVisible = visible;
        updatePage(page);
    }
}

bool OfficePager::tabsVisible() const
{
    for (const PagerPage *page : m_pages) {
        if (page->m_tabVisible)
            return true;
    }
    // The row is hidden when there are no pages or when no page shows its tab.
    return false;
}

QAbstractButton *OfficePager::pageButton(const PagerPage *page) const
{
    // Pages without a button, such as ones from another pager, give nullptr.
    return m_pageButtons.value(page);
}

void OfficePager::updatePage(PagerPage *page)
{
    if (QAbstractButton *button = pageButton(page)) {
        button->setText(page->m_caption);
        button->setVisible(page->m_tabVisible);
    }
    updateButtonRow();
}

void OfficePager::updateButtonRow()
{
    m_buttonRow->setVisible(tabsVisible());
}
