#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QAction;
class QActionGroup;
class QButtonGroup;
class QHBoxLayout;

// The colours of one skin: the palette's roles, then the ribbon's own.
struct SkinColors
{
    QColor window;
    QColor windowText;
    QColor base;
    QColor alternateBase;
    QColor text;
    QColor button;
    QColor buttonText;
    QColor highlight;
    QColor highlightedText;
    QColor toolTipBase;
    QColor toolTipText;
    QColor link;

    QColor accent;
    QColor tabArea;
    QColor tabText;
    QColor panel;
    QColor border;
    QColor groupCaption;
    QColor hover;
    QColor pressed;
};

// The named looks of the program. A skin is a palette on the Fusion style plus a small
// application style sheet that colours the ribbon and the backstage view.
class Skins
{
public:
    Skins() = delete;

    // In the order offered to the user; the first one is the default.
    static QStringList names();
    static QString defaultName();
    static bool isInstalled(const QString &name);
    // "Office2013LightGray" -> "Office 2013 Light Gray".
    static QString displayName(const QString &name);

    // An unknown name gives the default skin's values.
    static SkinColors colors(const QString &name);
    static QPalette palette(const QString &name);
    static QString styleSheet(const QString &name);

    // Applies to the whole application; an unknown name applies the default skin.
    static void apply(const QString &name);
    // The platform's own style and palette, without a style sheet.
    static void applyNative();
    // The skin in effect; empty while the platform's own look is.
    static QString current();
    // The style the application had before the first skin was applied.
    static QString nativeStyleName();
};

// The look-and-feel controller of the main window: which skin, or the platform's own style.
// Every change is applied at once, except between beginUpdate() and endUpdate(), which apply
// the result once; nothing is applied when the look in effect is already the one asked for.
class SkinController : public QObject
{
    Q_OBJECT

public:
    explicit SkinController(QObject *parent = nullptr);

    QString skinName() const { return m_skinName; }
    // An unknown name falls back to the default skin.
    void setSkinName(const QString &name);
    bool nativeStyle() const { return m_nativeStyle; }
    void setNativeStyle(bool native);

    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateCount > 0; }
    // Applies the current settings even when they are in effect already.
    void apply();

Q_SIGNALS:
    void applied();

private:
    void applyIfChanged();

    QString m_skinName;
    bool m_nativeStyle = false;
    int m_updateCount = 0;
};

// The skins as colour swatches with their names, one selected; fits in a ribbon group and
// gives a drop-down version for the quick-access toolbar.
class SkinGallery : public QWidget
{
    Q_OBJECT

public:
    explicit SkinGallery(QWidget *parent = nullptr);

    // Selects from code; sends no signal. Unknown names are ignored.
    void selectSkin(const QString &name);
    QString selectedSkin() const { return m_selected; }
    bool isCaptionVisible() const { return m_captionVisible; }
    void setCaptionVisible(bool visible);
    // The swatch button of a skin (its object name is the skin's name).
    QAbstractButton *itemFor(const QString &name) const;

    // A button action whose menu lists the skins; choosing one counts as the user's pick.
    // The menu belongs to the gallery; the action to parent.
    QAction *createQuickAccessAction(QObject *parent);

Q_SIGNALS:
    // Only when the user picks a different skin, never for selectSkin().
    void skinChanged(const QString &name);

private:
    void pick(const QString &name);
    void showSelection();

    QButtonGroup *m_group;
    QList<QAbstractButton *> m_items;
    QList<QPointer<QAction>> m_quickAccessActions;
    QList<QPointer<QActionGroup>> m_menuGroups;
    QString m_selected;
    bool m_captionVisible = true;
};
