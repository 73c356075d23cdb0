/*
 * Defines a fixed table of named colour skins and turns each one into an application palette plus
 * a style sheet for the ribbon, the backstage view and tooltips, drawn on a Fusion-based proxy
 * style. Skins::apply and Skins::applyNative switch the whole application between a skin and the
 * platform style remembered before the first skin; the file-static currentSkin and nativeStyle
 * hold that shared state. SkinController keeps the wanted look and calls those functions only when
 * the look in effect differs, batching changes between beginUpdate and endUpdate. SkinGallery
 * shows the skins as painted swatch buttons and as checkable menus on quick-access actions, keeps
 * both in step with one selected name, and signals only user picks.
 */
#include "controls/widgets/Skins.h"

#include "Painting.h"

#include "controls/widgets/Backstage.h"
#include "controls/widgets/Ribbon.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace {

// Pairs a skin's name with its colours; the name is the key that findSkin matches and that gallery
// buttons and menu actions carry as their object name.
struct Skin
{
    QString name;
    SkinColors colors;
};

// Parses the hex strings in argument order; buttonText and toolTipText are not parameters but
// copies of windowText, so every skin draws button and tooltip text in its window text colour.
SkinColors makeColors(const char *window, const char *windowText, const char *base, const char *alternateBase,
                      const char *text, const char *button, const char *highlight,
                      const char *highlightedText, const char *toolTipBase, const char *link,
                      const char *accent, const char *tabArea, const char *tabText, const char *panel,
                      const char *border, const char *groupCaption, const char *hover, const char *pressed)
{
    SkinColors c;
    c.window = QColor(QLatin1String(window));
    c.windowText = QColor(QLatin1String(windowText));
    c.base = QColor(QLatin1String(base));
    c.alternateBase = QColor(QLatin1String(alternateBase));
    c.text = QColor(QLatin1String(text));
    c.button = QColor(QLatin1String(button));
    c.buttonText = c.windowText;
    c.highlight = QColor(QLatin1String(highlight));
    c.highlightedText = QColor(QLatin1String(highlightedText));
    c.toolTipBase = QColor(QLatin1String(toolTipBase));
    c.toolTipText = c.windowText;
    c.link = QColor(QLatin1String(link));
    c.accent = QColor(QLatin1String(accent));
    c.tabArea = QColor(QLatin1String(tabArea));
    c.tabText = QColor(QLatin1String(tabText));
    c.panel = QColor(QLatin1String(panel));
    c.border = QColor(QLatin1String(border));
    c.groupCaption = QColor(QLatin1String(groupCaption));
    c.hover = QColor(QLatin1String(hover));
    c.pressed = QColor(QLatin1String(pressed));
    return c;
}

// A function-local static, built on the first call and kept for the program's life, so findSkin
// can hand out pointers into it. Its order is the order names() returns and the gallery shows, and
// its first entry is the default skin.
const QList<Skin> &skins()
{
    // window, windowText, base, alternateBase, text, button, highlight, highlightedText, toolTipBase, link,
    // then the ribbon: accent, tab area, tab text, panel, border, group caption, hover, pressed.
    static const QList<Skin> list = {
        {QStringLiteral("Office2010Blue"),
         makeColors("#dfe8f5", "#1e395b", "#ffffff", "#eef3fa", "#1e1e1e", "#e6eef9", "#3d7cc9", "#ffffff",
                    "#f5f8fc", "#1a5fb4", "#2b62ac", "#dae6f4", "#15428b", "#eaf1fa", "#a4bedf", "#3e6aaa",
                    "#fde7a4", "#f8c868")},
        {QStringLiteral("Office2010Silver"),
         makeColors("#e8ebef", "#2b2b2b", "#ffffff", "#f3f5f7", "#1e1e1e", "#eff1f4", "#6a89b3", "#ffffff",
                    "#f8f9fa", "#2f5f9e", "#4a72a8", "#e9ecf0", "#3b3b3b", "#f6f7f9", "#b7bec7", "#5a616a",
                    "#fde7a4", "#f8c868")},
        {QStringLiteral("Office2010Black"),
         makeColors("#d4d4d4", "#1c1c1c", "#ffffff", "#ededed", "#1c1c1c", "#dedede", "#4f6580", "#ffffff",
                    "#f2f2f2", "#27558f", "#2f5b8f", "#383838", "#ececec", "#e6e6e6", "#8e8e8e", "#3a3a3a",
                    "#fde7a4", "#f8c868")},
        {QStringLiteral("Office2013White"),
         makeColors("#ffffff", "#444444", "#ffffff", "#f7f7f7", "#262626", "#fdfdfd", "#cde6f7", "#1e1e1e",
                    "#ffffff", "#2b579a", "#2b579a", "#ffffff", "#444444", "#ffffff", "#d5d5d5", "#666666",
                    "#d5e1f2", "#a3bde3")},
        {QStringLiteral("Office2013LightGray"),
         makeColors("#f3f3f3", "#444444", "#ffffff", "#f7f7f7", "#262626", "#f7f7f7", "#b7d4f0", "#1e1e1e",
                    "#ffffff", "#2b579a", "#2b579a", "#ebebeb", "#444444", "#f8f8f8", "#c6c6c6", "#666666",
                    "#d5e1f2", "#a3bde3")},
        {QStringLiteral("Office2016Colorful"),
         makeColors("#f1f1f1", "#262626", "#ffffff", "#f5f5f5", "#262626", "#f7f7f7", "#2b579a", "#ffffff",
                    "#ffffff", "#2b579a", "#1f4e8c", "#2b579a", "#ffffff", "#f3f3f3", "#d2d2d2", "#5f5f5f",
                    "#c5d5eb", "#a3bde3")},
        {QStringLiteral("Office2016Dark"),
         makeColors("#3a3a3a", "#f0f0f0", "#2b2b2b", "#333333", "#f0f0f0", "#474747", "#3f7cc4", "#ffffff",
                    "#4a4a4a", "#7fb2f0", "#2b579a", "#262626", "#e6e6e6", "#444444", "#5c5c5c", "#b8b8b8",
                    "#5c5c5c", "#707070")},
    };
    return list;
}

// Linear, exact and case-sensitive match; returns a pointer into the static table, or null for an
// unknown name, which callers turn into the default skin.
const Skin *findSkin(const QString &name)
{
    for (const Skin &skin : skins()) {
        if (skin.name == name)
            return &skin;
    }
    return nullptr;
}

using Painting::isDark;
using Painting::luma;
using Painting::mix;

// The skin in effect: empty until the first apply() and again after applyNative(); current() and
// SkinController::applyIfChanged compare against it.
QString &currentSkin()
{
    static QString name;
    return name;
}

// Filled once by rememberNativeStyle and never cleared, so it keeps the pre-skin style through any
// number of later switches.
QString &nativeStyle()
{
    static QString name;
    return name;
}

// The platform's style is only known before the first skin replaces it.
void rememberNativeStyle()
{
    // The early return keeps the first style seen; after apply() installs SkinStyle,
    // QApplication::style() would report the proxy instead.
    if (!nativeStyle().isEmpty())
        return;
    const QString name = QApplication::style() ? QApplication::style()->name() : QString();
    // Falls back to "fusion" when there is no style or it has no name, so applyNative always has a
    // name to create.
    nativeStyle() = name.isEmpty() ? QStringLiteral("fusion") : name;
}

// Fusion, with menu section captions (QMenu::addSection) drawn as a bold caption on a band,
// as Office menus show them; plain Fusion prints them like ordinary items.
class SkinStyle : public QProxyStyle
{
public:
    // Everything not overridden below is forwarded to the Fusion style created here.
    SkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // The cast yields null for options that are not menu-item options; isSection treats null
        // as not a section.
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element != CE_MenuItem || !isSection(item)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        painter->save();
        const QColor window = item->palette.color(QPalette::Window);
        // The band is set off from the menu background: a dark window colour is lightened by 25 %,
        // a light one darkened by 6 %.
        painter->fillRect(item->rect, isDark(window) ? window.lighter(125) : window.darker(106));
        QFont font = item->font;
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(item->palette.color(QPalette::WindowText));
        painter->drawText(item->rect.adjusted(8, 0, -8, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item->text);
        // Restoring undoes the font and pen changes so later items are drawn with the painter
        // state they started with.
        painter->restore();
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (type == CT_MenuItem && isSection(item))
            result.setHeight(item->fontMetrics.height() + 8);
        return result;
    }

private:
    static bool isSection(const QStyleOptionMenuItem *item)
    {
        // A section is a separator that carries text; plain separators have empty text and keep
        // Fusion's look.
        return item && item->menuItemType == QStyleOptionMenuItem::Separator && !item->text.isEmpty();
    }
};

// Widgets get a new application palette through posted events; they are delivered now so
// the whole window has changed when apply() returns.
void setApplicationPalette(const QPalette &palette)
{
    QApplication::setPalette(palette);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}

// A miniature window in the skin's colours: tab row, accent button, panel, selection.
void paintSwatch(QPainter &p, const QRectF &r, const SkinColors &c)
{
    // save/restore limits the rounded clip to the fills; the outline is drawn after restore so its
    // stroke is not clipped.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(r, 2, 2);
    p.setClipPath(outline);
    p.fillRect(r, c.panel);
    // The tab band is 30 % of the height but at least 3 px: a 12 px high icon swatch gets 3.6 px,
    // a 30 px gallery swatch 9 px.
    const qreal band = qMax<qreal>(3, r.height() * 0.3);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), band), c.tabArea);
    p.fillRect(QRectF(r.left(), r.top(), r.width() * 0.28, band), c.accent);
    // Detail marks only from 20 px up, so the 12 px menu icon shows just panel, tab band and
    // accent, while gallery swatches also get tab labels, a selection block, a border line and a
    // caption line.
    if (r.height() >= 20) {
        p.fillRect(QRectF(r.left() + r.width() * 0.36, r.top() + band * 0.4, r.width() * 0.18, band * 0.25),
                   c.tabText);
        p.fillRect(QRectF(r.left() + r.width() * 0.62, r.top() + band * 0.4, r.width() * 0.18, band * 0.25),
                   c.tabText);
        const qreal body = r.top() + band + 3;
        p.fillRect(QRectF(r.left() + 4, body, r.width() * 0.3, r.height() * 0.22), c.highlight);
        p.fillRect(QRectF(r.left() + 4, body + r.height() * 0.32, r.width() - 8, 1.5), c.border);
        p.fillRect(QRectF(r.left() + 4, r.bottom() - 5, r.width() * 0.5, 1.5), c.groupCaption);
    }
    p.restore();
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is lightened on dark borders and darkened on light ones so it stays visible
    // against the panel.
    p.setPen(QPen(isDark(c.border) ? c.border.lighter(130) : c.border.darker(125), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1 px antialiased pen on pixel centres so the line stays sharp.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

QIcon swatchIcon(const QString &name)
{
    // The swatch sits at (1, 2) with size 14 × 12 inside the transparent 16 × 16 pixmap; an
    // unknown name paints the default skin through Skins::colors.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    paintSwatch(p, QRectF(1, 2, 14, 12), Skins::colors(name));
    return QIcon(pixmap);
}

// The display name on two lines: "Office 2013" over "Light Gray".
QStringList captionLines(const QString &name)
{
    // A single word is returned as one line. With exactly two words the first is the top line;
    // with more, the first two are: "Abc 2010 Blue" gives "Abc 2010" over "Blue".
    const QStringList words = Skins::displayName(name).split(u' ');
    if (words.size() < 2)
        return words;
    const qsizetype head = words.size() > 2 ? 2 : 1;
    return {words.mid(0, head).join(u' '), words.mid(head).join(u' ')};
}

// One skin of the gallery: the swatch with the skin's name below it.
class SwatchButton : public QAbstractButton
{
public:
    // The object name is the skin name, which SkinGallery uses to map clicks and selection back to
    // skins. The button is checkable so the gallery's exclusive group can keep one checked, and
    // WA_Hover makes hover changes repaint it.
    SwatchButton(const QString &skin, QWidget *parent) : QAbstractButton(parent), m_skin(skin)
    {
        setObjectName(skin);
        setCheckable(true);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::NoFocus);
        setToolTip(Skins::displayName(skin));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // updateGeometry is needed because sizeHint depends on whether the caption is shown.
    void setCaptionVisible(bool visible)
    {
        m_captionVisible = visible;
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        // Without a caption, 48 × 40 holds the 40 × 30 swatch drawn at y = 5.
        if (!m_captionVisible)
            return {48, 40};
        const QFontMetrics fm(captionFont());
        // The width is at least 52, otherwise the widest caption line plus 10. The height is 6 top
        // + 30 swatch + 3 gap + two text lines + 3 bottom, e.g. 72 for 15 px lines, and it always
        // reserves two lines even when the caption has one.
        int width = 52;
        for (const QString &line : captionLines(m_skin))
            width = qMax(width, fm.horizontalAdvance(line) + 10);
        return {width, 6 + 30 + 3 + 2 * fm.height() + 3};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette &pal = palette();
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        Painting::paintChoiceBackground(p, *this, frame, 3);
        // The swatch is centred horizontally: a 52 px wide button puts it at x = 6.
        const QRectF swatch((width() - 40) / 2.0, m_captionVisible ? 6 : 5, 40, 30);
        paintSwatch(p, swatch, Skins::colors(m_skin));
        if (!m_captionVisible)
            return;
        p.setFont(captionFont());
        p.setPen(pal.color(QPalette::WindowText));
        const QFontMetrics fm(captionFont());
        // Text starts 3 px below the swatch, the same gap sizeHint reserves: a swatch from y = 6
        // with height 30 ends at 36, so the first line starts at y = 39.
        int y = int(swatch.bottom()) + 3;
        for (const QString &line : captionLines(m_skin)) {
            p.drawText(QRect(2, y, width() - 4, fm.height()), Qt::AlignCenter, line);
            y += fm.height();
        }
    }

private:
    QFont captionFont() const
    {
        QFont f = font();
        // 85 % of the widget font; sizeHint and paintEvent both use it, so the measured and drawn
        // captions match.
        f.setPointSizeF(f.pointSizeF() * 0.85);
        return f;
    }

    QString m_skin;
    bool m_captionVisible = true;
};

} // namespace

// ---- Skins -------------------------------------------------------------------------------

QStringList Skins::names()
{
    // Names are copied in table order, which is the gallery's order.
    QStringList out;
    for (const Skin &skin : skins())
        out.append(skin.name);
    return out;
}

QString Skins::defaultName()
{
    return skins().first().name;
}

bool Skins::isInstalled(const QString &name)
{
    return findSkin(name) != nullptr;
}

QString Skins::displayName(const QString &name)
{
    QString out;
    // A space goes before a character that starts a word: an uppercase letter after a
    // non-uppercase one, a digit after a non-digit, or a letter after a digit. "Abc2010Blue"
    // becomes "Abc 2010 Blue", while a run of capitals such as "ABCDef" stays together.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (i > 0) {
            const QChar before = name.at(i - 1);
            const bool wordStart = (c.isUpper() && !before.isUpper()) || (c.isDigit() && !before.isDigit()) ||
                                   (c.isLetter() && before.isDigit());
            // Skipping when the previous character is already a space keeps names that contain
            // spaces from getting doubled spaces.
            if (wordStart && before != u' ')
                out += u' ';
        }
        out += c;
    }
    return out;
}

SkinColors Skins::colors(const QString &name)
{
    const Skin *skin = findSkin(name);
    // An unknown name gets the first table entry's colours, as defaultName() does.
    return skin ? skin->colors : skins().first().colors;
}

QPalette Skins::palette(const QString &name)
{
    const SkinColors c = colors(name);
    // Whether the skin is dark is judged from the window colour alone and chooses the derived
    // tones below.
    const bool dark = isDark(c.window);
    // Light and shade are derived from the button colour: lighter(135) on dark skins or a mix with
    // white on light ones, and darker(150) or darker(160) for the shade. Midlight and Mid are
    // mixes between the button colour and these two.
    const QColor light = dark ? c.button.lighter(135) : mix(c.button, Qt::white, 0.7);
    const QColor shade = c.button.darker(dark ? 150 : 160);
    QPalette p;
    // All three colour groups get the same roles first; the Disabled overrides follow the loop,
    // since the loop would otherwise overwrite them.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, c.window);
        p.setColor(group, QPalette::WindowText, c.windowText);
        p.setColor(group, QPalette::Base, c.base);
        p.setColor(group, QPalette::AlternateBase, c.alternateBase);
        p.setColor(group, QPalette::Text, c.text);
        p.setColor(group, QPalette::Button, c.button);
        p.setColor(group, QPalette::ButtonText, c.buttonText);
        p.setColor(group, QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::black));
        // Selections stay coloured in inactive windows, as grids in Office do.
        p.setColor(group, QPalette::Highlight, c.highlight);
        p.setColor(group, QPalette::HighlightedText, c.highlightedText);
        p.setColor(group, QPalette::ToolTipBase, c.toolTipBase);
        p.setColor(group, QPalette::ToolTipText, c.toolTipText);
        p.setColor(group, QPalette::Link, c.link);
        p.setColor(group, QPalette::LinkVisited, c.link.darker(120));
        p.setColor(group, QPalette::PlaceholderText, mix(c.text, c.base, 0.5));
        p.setColor(group, QPalette::Light, light);
        p.setColor(group, QPalette::Midlight, mix(c.button, light, 0.5));
        p.setColor(group, QPalette::Dark, shade);
        p.setColor(group, QPalette::Mid, mix(c.button, shade, 0.5));
        p.setColor(group, QPalette::Shadow, dark ? QColor(Qt::black) : c.button.darker(300));
    }
    // Disabled text is blended toward its background, and a dark skin's disabled Base keeps the
    // normal base colour.
    const QColor disabledText = mix(c.windowText, c.window, 0.55);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Text, mix(c.text, c.base, 0.55));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Base, dark ? c.base : mix(c.base, c.window, 0.5));
    p.setColor(QPalette::Disabled, QPalette::Highlight, mix(c.highlight, c.window, 0.5));
    return p;
}

QString Skins::styleSheet(const QString &name)
{
    const SkinColors c = colors(name);
    // #rrggbb, without alpha, as the style sheet expects.
    const auto hex = [](const QColor &color) { return color.name(QColor::HexRgb); };
    // The first arg() call fills %1 to %9. %10 is then the lowest placeholder left, so the second
    // call fills it. %1 and %5 are used twice. The qproperty entries set the ribbon's and
    // backstage's colour properties through the sheet.
    return QStringLiteral(
               "Ribbon {"
               " qproperty-skinAccentColor: %1; qproperty-tabAreaColor: %2;"
               " qproperty-tabTextColor: %3; qproperty-panelColor: %4;"
               " qproperty-borderColor: %5; qproperty-groupCaptionColor: %6;"
               " qproperty-hoverColor: %7; qproperty-pressedColor: %8; }\n"
               "Backstage { qproperty-skinAccentColor: %1; }\n"
               "QToolTip { color: %9; background-color: %10; border: 1px solid %5; padding: 2px; }\n")
        .arg(hex(c.accent), hex(c.tabArea), hex(c.tabText), hex(c.panel), hex(c.border), hex(c.groupCaption),
             hex(c.hover), hex(c.pressed), hex(c.toolTipText))
        .arg(hex(c.toolTipBase));
}

void Skins::apply(const QString &name)
{
    // This must run before setStyle below replaces the platform style.
    rememberNativeStyle();
    const QString skin = isInstalled(name) ? name : defaultName();
    // A widget polished under a style sheet keeps its palette; the old sheet goes first.
    qApp->setStyleSheet(QString());
    // SkinStyle is installed only when no skin is in effect, which is the first apply and the
    // first apply after applyNative; switching between skins keeps the proxy.
    if (currentSkin().isEmpty())
        QApplication::setStyle(new SkinStyle);
    // The palette goes in before the new sheet, so widgets re-polished by the sheet see the new
    // colours.
    setApplicationPalette(palette(skin));
    qApp->setStyleSheet(styleSheet(skin));
    // The name is recorded last; SkinController decides whether to apply again by comparing
    // against it.
    currentSkin() = skin;
}

void Skins::applyNative()
{
    rememberNativeStyle();
    qApp->setStyleSheet(QString());
    // If the remembered style cannot be created, the current style stays installed.
    if (QStyle *style = QStyleFactory::create(nativeStyle()))
        QApplication::setStyle(style);
    // An empty palette gives the application back the style's and the platform's own.
    setApplicationPalette(QPalette());
    // The style sheet is gone, but the colours it set stay in the widgets' properties.
    const QList<QWidget *> widgets = QApplication::allWidgets();
    // Every existing widget is visited, so hidden ribbons and backstage views are reset as well.
    for (QWidget *widget : widgets) {
        if (auto *ribbon = qobject_cast<Ribbon *>(widget))
            ribbon->resetSkinColors();
        else if (auto *backstage = qobject_cast<Backstage *>(widget))
            backstage->setSkinAccentColor(QColor());
    }
    // The empty name marks the native look for current() and SkinController.
    currentSkin().clear();
}

QString Skins::current()
{
    return currentSkin();
}

QString Skins::nativeStyleName()
{
    // Calling this before any skin is applied records the style in effect at that moment.
    rememberNativeStyle();
    return nativeStyle();
}

// ---- SkinController ----------------------------------------------------------------------

SkinController::SkinController(QObject *parent) : QObject(parent), m_skinName(Skins::defaultName())
{
}

void SkinController::setSkinName(const QString &name)
{
    // An unknown name is stored as the default, so skinName() only ever returns an installed skin.
    m_skinName = Skins::isInstalled(name) ? name : Skins::defaultName();
    applyIfChanged();
}

void SkinController::setNativeStyle(bool native)
{
    // m_skinName is kept while the native style is on, so turning it off brings back the same
    // skin.
    m_nativeStyle = native;
    applyIfChanged();
}

void SkinController::beginUpdate()
{
    // Calls may nest; only the outermost endUpdate applies.
    ++m_updateCount;
}

void SkinController::endUpdate()
{
    // An endUpdate without a matching beginUpdate is ignored, so the count never goes negative.
    if (m_updateCount == 0)
        return;
    if (--m_updateCount == 0)
        applyIfChanged();
}

void SkinController::apply()
{
    if (m_nativeStyle)
        Skins::applyNative();
    else
        Skins::apply(m_skinName);
    // Emitted after every apply, including forced ones where nothing changed.
    Q_EMIT applied();
}

void SkinController::applyIfChanged()
{
    if (m_updateCount > 0)
        return;
    // The native style is wanted as the empty name, which is what applyNative leaves in current().
    // With a skin in effect and native on, "" differs from the skin name, so apply() runs; a fresh
    // controller with nothing applied yet also applies, since current() starts empty.
    const QString wanted = m_nativeStyle ? QString() : m_skinName;
    if (Skins::current() != wanted)
        apply();
}

// ---- SkinGallery -------------------------------------------------------------------------

SkinGallery::SkinGallery(QWidget *parent) : QWidget(parent)
{
    // One swatch button per skin in table order. m_selected starts empty, so no button is checked
    // until selectSkin or a pick.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (const QString &name : Skins::names()) {
        auto *item = new SwatchButton(name, this);
        m_group->addButton(item);
        layout->addWidget(item, 0, Qt::AlignVCenter);
        m_items.append(item);
    }
    // The clicked button's object name is its skin name.
    connect(m_group, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *item) { pick(item->objectName()); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void SkinGallery::selectSkin(const QString &name)
{
    // Unknown names leave the current selection and checks unchanged.
    if (!Skins::isInstalled(name))
        return;
    m_selected = name;
    showSelection();
}

void SkinGallery::setCaptionVisible(bool visible)
{
    m_captionVisible = visible;
    // The static_cast holds because the constructor puts only SwatchButtons into m_items.
    for (QAbstractButton *item : m_items)
        static_cast<SwatchButton *>(item)->setCaptionVisible(visible);
    updateGeometry();
}

QAbstractButton *SkinGallery::itemFor(const QString &name) const
{
    for (QAbstractButton *item : m_items) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

QAction *SkinGallery::createQuickAccessAction(QObject *parent)
{
    auto *action = new QAction(tr("Tema"), parent);
    action->setObjectName(QStringLiteral("skinGalleryQuickAccess"));
    // The menu is parented to the gallery, and the destroyed connection below also removes it when
    // the action goes first; the action group is owned by the menu.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("skinGalleryMenu"));
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const QString &name : Skins::names()) {
        QAction *item = menu->addAction(swatchIcon(name), Skins::displayName(name));
        item->setObjectName(name);
        item->setCheckable(true);
        group->addAction(item);
        // The name is captured by value, so each menu entry keeps its own skin name.
        connect(item, &QAction::triggered, this, [this, name] { pick(name); });
    }
    action->setMenu(menu);
    connect(action, &QObject::destroyed, menu, &QObject::deleteLater);
    // QPointer entries become null when an action or menu group is destroyed, and showSelection
    // skips them.
    m_quickAccessActions.append(action);
    m_menuGroups.append(group);
    // A new action at once shows the current check mark and swatch icon.
    showSelection();
    return action;
}

void SkinGallery::pick(const QString &name)
{
    // Picking the selected skin again or an unknown name only re-syncs the check marks and icons,
    // with no signal.
    if (name == m_selected || !Skins::isInstalled(name)) {
        showSelection();
        return;
    }
    m_selected = name;
    showSelection();
    // The signal comes after m_selected and the checks are updated, so handlers reading
    // selectedSkin() see the new name.
    Q_EMIT skinChanged(name);
}

void SkinGallery::showSelection()
{
    // Buttons are only ever checked here; the exclusive group unchecks the others. With an empty
    // m_selected, existing checks stay as they are.
    for (QAbstractButton *item : m_items) {
        if (item->objectName() == m_selected)
            item->setChecked(true);
    }
    for (const QPointer<QActionGroup> &group : std::as_const(m_menuGroups)) {
        if (!group)
            continue;
        for (QAction *item : group->actions())
            item->setChecked(item->objectName() == m_selected);
    }
    // With nothing selected the icons show the default skin.
    const QIcon icon = swatchIcon(m_selected.isEmpty() ? Skins::defaultName() : m_selected);
    for (const QPointer<QAction> &action : std::as_const(m_quickAccessActions)) {
        if (action)
            action->setIcon(icon);
    }
}
