#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class Backstage;
class QAction;
class QHBoxLayout;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;
class Ribbon;
class RibbonTab;

// A captioned block of commands on a ribbon tab. Large buttons take the full height;
// small buttons stack three to a column; widgets (galleries, edits) get a column of their own.
class RibbonGroup : public QWidget
{
    Q_OBJECT

public:
    explicit RibbonGroup(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    // Each button follows its action (text, icon, enabled, checked) and carries the action's
    // object name; an action with a menu pops the menu up on click.
    QToolButton *addLargeButton(QAction *action);
    QToolButton *addSmallButton(QAction *action);
    void addSeparator();
    void addWidget(QWidget *widget);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void closeColumn() { m_column = nullptr; }
    int captionHeight() const;
    void updateMargins();

    QString m_caption;
    QHBoxLayout *m_items;
    // The column small buttons are being stacked into, if it still has room.
    QVBoxLayout *m_column = nullptr;
};

// One page of the ribbon: groups side by side.
class RibbonTab : public QWidget
{
    Q_OBJECT

public:
    explicit RibbonTab(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    RibbonGroup *addGroup(const QString &objectName, const QString &caption);
    QList<RibbonGroup *> groups() const { return m_groups; }
    RibbonGroup *groupByName(const QString &objectName) const;

private:
    QString m_caption;
    QHBoxLayout *m_layout;
    QList<RibbonGroup *> m_groups;
};

// An Office-style command ribbon: a quick-access toolbar, the application button that opens
// the backstage view, a row of tabs and the current tab's groups below them. The colours come
// from the palette unless the skin's style sheet sets them through the properties below; an
// accent colour set from code wins over the skin's.
class Ribbon : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor skinAccentColor READ skinAccentColor WRITE setSkinAccentColor)
    Q_PROPERTY(QColor tabAreaColor READ tabAreaColor WRITE setTabAreaColor)
    Q_PROPERTY(QColor tabTextColor READ tabTextColor WRITE setTabTextColor)
    Q_PROPERTY(QColor panelColor READ panelColor WRITE setPanelColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QColor groupCaptionColor READ groupCaptionColor WRITE setGroupCaptionColor)
    Q_PROPERTY(QColor hoverColor READ hoverColor WRITE setHoverColor)
    Q_PROPERTY(QColor pressedColor READ pressedColor WRITE setPressedColor)

public:
    explicit Ribbon(QWidget *parent = nullptr);
    ~Ribbon() override;

    RibbonTab *addTab(const QString &objectName, const QString &caption);
    QList<RibbonTab *> tabs() const { return m_tabs; }
    RibbonTab *tabByName(const QString &objectName) const;
    RibbonTab *currentTab() const;
    void setCurrentTab(RibbonTab *tab);
    // A hidden tab keeps its groups; hiding the current tab moves to a visible one.
    void setTabVisible(RibbonTab *tab, bool visible);
    bool isTabVisible(RibbonTab *tab) const;

    void addQuickAccess(QAction *action);
    QList<QAction *> quickAccessActions() const { return m_quickAccessActions; }
    QWidget *quickAccessBar() const { return m_quickAccessBar; }

    QToolButton *applicationButton() const { return m_applicationButton; }
    QString applicationButtonCaption() const;
    void setApplicationButtonCaption(const QString &caption);
    // The application button opens it over this ribbon's window; the ribbon does not own it.
    void setBackstage(Backstage *backstage);
    Backstage *backstage() const;

    // Kept for the skin controller; the ribbon itself only paints with the colours below.
    QString colorSchemeName() const { return m_colorSchemeName; }
    void setColorSchemeName(const QString &name) { m_colorSchemeName = name; }

    // Every colour falls back to one derived from the palette while unset (invalid).
    QColor accentColor() const;
    // Also passed to the attached backstage; an invalid colour gives the skin's accent back.
    void setAccentColor(const QColor &color);
    QColor skinAccentColor() const;
    void setSkinAccentColor(const QColor &color);
    QColor tabAreaColor() const;
    void setTabAreaColor(const QColor &color);
    QColor tabTextColor() const;
    void setTabTextColor(const QColor &color);
    QColor panelColor() const;
    void setPanelColor(const QColor &color);
    QColor borderColor() const;
    void setBorderColor(const QColor &color);
    QColor groupCaptionColor() const;
    void setGroupCaptionColor(const QColor &color);
    QColor hoverColor() const;
    void setHoverColor(const QColor &color);
    QColor pressedColor() const;
    void setPressedColor(const QColor &color);
    // Drops the skin's colours (the platform look has no style sheet to set them); an accent
    // colour set from code stays.
    void resetSkinColors();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentTabChanged(RibbonTab *tab);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum ColorRole
    {
        Accent,
        TabArea,
        TabText,
        Panel,
        Border,
        GroupCaption,
        Hover,
        Pressed,
        ColorRoleCount
    };

    QColor color(ColorRole role) const;
    void setColor(ColorRole role, const QColor &color);
    void repaintAll();
    void onTabBarChanged(int index);
    void openBackstage();
    int quickAccessHeight() const;
    int panelHeight() const;
    void layoutChildren();

    QColor m_colors[ColorRoleCount];
    QColor m_accent;
    QToolButton *m_applicationButton;
    QTabBar *m_tabBar;
    QStackedWidget *m_pages;
    QWidget *m_quickAccessBar;
    QHBoxLayout *m_quickAccessLayout;
    QList<RibbonTab *> m_tabs;
    QList<QAction *> m_quickAccessActions;
    QPointer<Backstage> m_backstage;
    QString m_colorSchemeName;
};
