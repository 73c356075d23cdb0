/*
 * Takes over the rows of QFormLayouts registered with addGroup, keyed by their field's object
 * name, and rearranges them to an arrangement: per group, an ordered list of item names, each with
 * a hidden flag. setArrangement normalizes the arrangement, stores it in m_current, moves the rows
 * with apply(), then applyVisibility() combines the program's visibility with the user's hidden
 * flag. m_groups and m_current run in parallel by index; normalized() keeps that true.
 * Arrangements are stored as compact JSON text, and LayoutCustomizeDialog edits a copy in a tree
 * list that customize() applies only when the dialog is accepted.
 */
#include "LayoutCustomizer.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Data role under which the dialog's tree items keep the group or item name, apart from the
// caption they display.
constexpr int NameRole = Qt::UserRole;

// Strips mnemonic ampersands and trailing colons and spaces, so "&Name: " becomes "Name"; without
// a QLabel it falls back to a titled group box, then to the field's object name.
QString captionOf(QWidget *label, QWidget *field)
{
    if (auto *l = qobject_cast<QLabel *>(label)) {
        QString text = l->text();
        text.remove(QLatin1Char('&'));
        while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    }
    if (auto *box = qobject_cast<QGroupBox *>(field); box && !box->title().isEmpty())
        return box->title();
    return field ? field->objectName() : QString();
}

} // namespace

// --- LayoutCustomizer ------------------------------------------------------------

LayoutCustomizer::LayoutCustomizer(QObject *parent) : QObject(parent)
{
}

// A row is taken over only if its widget has an object name, because that name keys m_rows and the
// saved text. Unnamed rows are never moved by apply(), so re-added rows end up after them. The
// group starts in its layout order with every item shown.
void LayoutCustomizer::addGroup(const QString &name, const QString &caption, QFormLayout *layout,
                                QWidget *frame)
{
    GroupData group{name, caption, layout, frame, {}};
    Group current{name, {}};
    for (int row = 0; row < layout->rowCount(); ++row) {
        QLayoutItem *fieldItem = layout->itemAt(row, QFormLayout::FieldRole);
        QLayoutItem *spanItem = layout->itemAt(row, QFormLayout::SpanningRole);
        QLayoutItem *labelItem = layout->itemAt(row, QFormLayout::LabelRole);
        // A row without a label holds its widget in the spanning role, so that role is the
        // fallback.
        QWidget *field = fieldItem ? fieldItem->widget() : spanItem ? spanItem->widget() : nullptr;
        if (!field || field->objectName().isEmpty())
            continue;
        QWidget *label = labelItem ? labelItem->widget() : nullptr;
        // Every row starts visible to the program; only setItemVisible turns that off.
        m_rows.insert(field->objectName(), Row{captionOf(label, field), label, field, name, true});
        group.defaultOrder << field->objectName();
        current.items << Item{field->objectName(), false};
    }
    m_groups << group;
    m_current << current;
}

QStringList LayoutCustomizer::groupNames() const
{
    QStringList names;
    for (const GroupData &group : m_groups)
        names << group.name;
    return names;
}

QString LayoutCustomizer::groupCaption(const QString &group) const
{
    const GroupData *data = groupData(group);
    return data ? data->caption : QString();
}

void LayoutCustomizer::setItemCaption(const QString &item, const QString &caption)
{
    // Unknown names are ignored; the caption only changes what the dialog lists.
    if (m_rows.contains(item))
        m_rows[item].caption = caption;
}

QString LayoutCustomizer::itemCaption(const QString &item) const
{
    // An unknown name gives an empty caption.
    return m_rows.value(item).caption;
}

bool LayoutCustomizer::hasItem(const QString &item) const
{
    return m_rows.contains(item);
}

void LayoutCustomizer::setItemVisible(const QString &item, bool visible)
{
    // Returns early so an unchanged value does not walk every layout again.
    if (!m_rows.contains(item) || m_rows[item].programVisible == visible)
        return;
    m_rows[item].programVisible = visible;
    applyVisibility();
}

bool LayoutCustomizer::isItemVisible(const QString &item) const
{
    return m_rows.value(item).programVisible;
}

// Reads the user's flag from the current arrangement; a name no group holds counts as not hidden.
bool LayoutCustomizer::isItemHidden(const QString &item) const
{
    for (const Group &group : m_current) {
        for (const Item &i : group.items) {
            if (i.name == item)
                return i.hidden;
        }
    }
    return false;
}

QString LayoutCustomizer::groupOf(const QString &item) const
{
    for (const Group &group : m_current) {
        for (const Item &i : group.items) {
            if (i.name == item)
                return group.name;
        }
    }
    return {};
}

// The index is within the item's own group, not across all groups.
int LayoutCustomizer::positionOf(const QString &item) const
{
    for (const Group &group : m_current) {
        for (int i = 0; i < group.items.size(); ++i) {
            if (group.items.at(i).name == item)
                return i;
        }
    }
    return -1;
}

LayoutCustomizer::Arrangement LayoutCustomizer::defaultArrangement() const
{
    Arrangement arrangement;
    for (const GroupData &group : m_groups) {
        Group g{group.name, {}};
        for (const QString &name : group.defaultOrder)
            g.items << Item{name, false};
        arrangement << g;
    }
    return arrangement;
}

// The result has exactly one group per registered group, in registration order. Given groups with
// unknown names are dropped. Unknown items and repeats are dropped, even across groups, so the
// first occurrence wins. Registered items left out are appended, shown, to their default group in
// default order. Example: defaults A:[x,y], B:[z] and given B:[y], A:[q,x] trace to A:[x],
// B:[y,z].
LayoutCustomizer::Arrangement LayoutCustomizer::normalized(const Arrangement &arrangement) const
{
    Arrangement result;
    QSet<QString> placed;
    for (const GroupData &group : m_groups) {
        Group g{group.name, {}};
        for (const Group &given : arrangement) {
            if (given.name != group.name)
                continue;
            for (const Item &item : given.items) {
                if (m_rows.contains(item.name) && !placed.contains(item.name)) {
                    g.items << item;
                    placed.insert(item.name);
                }
            }
        }
        result << g;
    }
    for (int i = 0; i < m_groups.size(); ++i) {
        for (const QString &name : m_groups.at(i).defaultOrder) {
            if (!placed.contains(name))
                result[i].items << Item{name, false};
        }
    }
    return result;
}

void LayoutCustomizer::setArrangement(const Arrangement &arrangement)
{
    // Comparing after normalizing means an equivalent arrangement causes neither a re-layout nor
    // arrangementChanged.
    const Arrangement next = normalized(arrangement);
    if (next == m_current)
        return;
    m_current = next;
    apply();
    Q_EMIT arrangementChanged();
}

void LayoutCustomizer::apply()
{
    // Every row leaves its layout first: a row may change groups.
    for (const GroupData &group : std::as_const(m_groups)) {
        if (!group.layout)
            continue;
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            QWidget *field = it->field;
            if (!field || group.layout->indexOf(field) < 0)
                continue;
            // takeRow detaches the row without deleting its widgets; only the layout items are
            // freed, so label and field can be added again below.
            const QFormLayout::TakeRowResult taken = group.layout->takeRow(field);
            delete taken.labelItem;
            delete taken.fieldItem;
        }
    }
    // Rows are appended in arrangement order. Relies on m_current lining up with m_groups by
    // index.
    for (int g = 0; g < m_groups.size(); ++g) {
        QFormLayout *layout = m_groups.at(g).layout;
        if (!layout)
            continue;
        for (const Item &item : m_current.at(g).items) {
            const Row &row = m_rows[item.name];
            if (!row.field)
                continue;
            // A row that had no label goes back as a spanning row.
            if (row.label)
                layout->addRow(row.label, row.field);
            else
                layout->addRow(row.field);
        }
    }
    applyVisibility();
}

// Needs the rows already placed by apply(): it locates each field in its group's layout and hides
// the rows it finds.
void LayoutCustomizer::applyVisibility()
{
    for (int g = 0; g < m_groups.size(); ++g) {
        QFormLayout *layout = m_groups.at(g).layout;
        if (!layout)
            continue;
        bool anyShown = false;
        for (const Item &item : m_current.at(g).items) {
            const Row &row = m_rows[item.name];
            if (!row.field)
                continue;
            int index = -1;
            QFormLayout::ItemRole role;
            layout->getWidgetPosition(row.field, &index, &role);
            // A field not found in this layout is skipped.
            if (index < 0)
                continue;
            // A row is shown only when the program allows it and the user has not hidden it.
            const bool shown = row.programVisible && !item.hidden;
            layout->setRowVisible(index, shown);
            anyShown = anyShown || shown;
        }
        // The group's frame is hidden when none of its rows is shown, which includes a group with
        // no items.
        if (QWidget *frame = m_groups.at(g).frame)
            frame->setVisible(anyShown);
    }
}

const LayoutCustomizer::GroupData *LayoutCustomizer::groupData(const QString &name) const
{
    for (const GroupData &group : m_groups) {
        if (group.name == name)
            return &group;
    }
    return nullptr;
}

// Writes an object with "surum" set to 1 and "gruplar", one object per group with its name under
// "grup" and its items under "alanlar", each item as "ad" and "gizli".
QString LayoutCustomizer::toText(const Arrangement &arrangement)
{
    QJsonArray groups;
    for (const Group &group : arrangement) {
        QJsonArray items;
        for (const Item &item : group.items)
            items.append(
                QJsonObject{{QStringLiteral("ad"), item.name}, {QStringLiteral("gizli"), item.hidden}});
        groups.append(QJsonObject{{QStringLiteral("grup"), group.name}, {QStringLiteral("alanlar"), items}});
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("surum"), 1}, {QStringLiteral("gruplar"), groups}})
            .toJson(QJsonDocument::Compact));
}

// The output is cleared first, so after a false return it is empty.
bool LayoutCustomizer::fromText(const QString &text, Arrangement *arrangement)
{
    arrangement->clear();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Only text that is not a JSON object, or that lacks a "gruplar" array, is rejected.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonValue groups = document.object().value(QStringLiteral("gruplar"));
    if (!groups.isArray())
        return false;
    // Malformed entries are skipped rather than failing: a non-object reads as an empty object,
    // and entries without a name are dropped. A missing "gizli" reads as false, and "surum" is not
    // read. Unknown names pass through here and are removed later by normalized().
    for (const QJsonValue &groupValue : groups.toArray()) {
        const QJsonObject group = groupValue.toObject();
        Group g{group.value(QStringLiteral("grup")).toString(), {}};
        for (const QJsonValue &itemValue : group.value(QStringLiteral("alanlar")).toArray()) {
            const QJsonObject item = itemValue.toObject();
            const QString name = item.value(QStringLiteral("ad")).toString();
            if (!name.isEmpty())
                g.items << Item{name, item.value(QStringLiteral("gizli")).toBool()};
        }
        if (!g.name.isEmpty())
            *arrangement << g;
    }
    return true;
}

// On false, the layouts are left as they were.
bool LayoutCustomizer::restore(const QString &text)
{
    Arrangement arrangement;
    if (!fromText(text, &arrangement))
        return false;
    setArrangement(arrangement);
    return true;
}

// Returns true only when the accepted dialog actually changed the arrangement; the copy is taken
// first because setArrangement replaces m_current.
bool LayoutCustomizer::customize(QWidget *parent)
{
    LayoutCustomizeDialog dialog(*this, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const Arrangement before = m_current;
    setArrangement(dialog.arrangement());
    return m_current != before;
}

// --- LayoutCustomizeDialog -------------------------------------------------------

LayoutCustomizeDialog::LayoutCustomizeDialog(const LayoutCustomizer &customizer, QWidget *parent)
    : QDialog(parent), m_customizer(customizer)
{
    setObjectName(QStringLiteral("LayoutCustomizeDialog"));
    setWindowTitle(QStringLiteral("Form Düzenle"));
    setModal(true);

    auto *hint =
        new QLabel(QStringLiteral("İşaretli alanlar formda gösterilir. Bir alanı başka bir gruba taşımak "
                                  "için grubunun başından yukarı ya da sonundan aşağı taşıyın."),
                   this);
    hint->setWordWrap(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstAlanlar"));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumSize(340, 460);

    btnYukari = new QPushButton(QStringLiteral("Yukarı"), this);
    btnYukari->setObjectName(QStringLiteral("btnYukari"));
    btnAsagi = new QPushButton(QStringLiteral("Aşağı"), this);
    btnAsagi->setObjectName(QStringLiteral("btnAsagi"));
    btnVarsayilan = new QPushButton(QStringLiteral("Varsayılana Dön"), this);
    btnVarsayilan->setObjectName(QStringLiteral("btnVarsayilan"));

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("btnTamam"));
    buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnIptal"));

    auto *side = new QVBoxLayout;
    side->addWidget(btnYukari);
    side->addWidget(btnAsagi);
    side->addSpacing(12);
    side->addWidget(btnVarsayilan);
    side->addStretch();

    auto *middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(side);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);

    connect(btnYukari, &QPushButton::clicked, this, &LayoutCustomizeDialog::moveUp);
    connect(btnAsagi, &QPushButton::clicked, this, &LayoutCustomizeDialog::moveDown);
    connect(btnVarsayilan, &QPushButton::clicked, this, &LayoutCustomizeDialog::resetToDefault);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &LayoutCustomizeDialog::updateButtons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Keeps a reference to the customizer for captions and defaults, so the customizer must
    // outlive the dialog.
    fill(customizer.arrangement());
}

void LayoutCustomizeDialog::fill(const LayoutCustomizer::Arrangement &arrangement)
{
    m_list->clear();
    for (const LayoutCustomizer::Group &group : arrangement) {
        // Group items are only enabled, with no selection or checkbox; move() and updateButtons()
        // treat an item without a parent as nothing to move.
        auto *groupItem = new QTreeWidgetItem(m_list, {m_customizer.groupCaption(group.name)});
        groupItem->setData(0, NameRole, group.name);
        groupItem->setFlags(Qt::ItemIsEnabled);
        QFont bold = groupItem->font(0);
        bold.setBold(true);
        groupItem->setFont(0, bold);
        for (const LayoutCustomizer::Item &item : group.items) {
            auto *row = new QTreeWidgetItem(groupItem, {m_customizer.itemCaption(item.name)});
            row->setData(0, NameRole, item.name);
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // A check means shown; arrangement() reads it back the opposite way, as the hidden
            // flag.
            row->setCheckState(0, item.hidden ? Qt::Unchecked : Qt::Checked);
        }
        groupItem->setExpanded(true);
    }
    updateButtons();
}

// The result follows the tree as the user left it, and setArrangement normalizes it later.
LayoutCustomizer::Arrangement LayoutCustomizeDialog::arrangement() const
{
    LayoutCustomizer::Arrangement result;
    for (int g = 0; g < m_list->topLevelItemCount(); ++g) {
        QTreeWidgetItem *groupItem = m_list->topLevelItem(g);
        LayoutCustomizer::Group group{groupItem->data(0, NameRole).toString(), {}};
        for (int i = 0; i < groupItem->childCount(); ++i) {
            QTreeWidgetItem *row = groupItem->child(i);
            group.items << LayoutCustomizer::Item{row->data(0, NameRole).toString(),
                                                  row->checkState(0) != Qt::Checked};
        }
        result << group;
    }
    return result;
}

QTreeWidgetItem *LayoutCustomizeDialog::findItem(const QString &item) const
{
    for (int g = 0; g < m_list->topLevelItemCount(); ++g) {
        QTreeWidgetItem *groupItem = m_list->topLevelItem(g);
        for (int i = 0; i < groupItem->childCount(); ++i) {
            if (groupItem->child(i)->data(0, NameRole).toString() == item)
                return groupItem->child(i);
        }
    }
    return nullptr;
}

bool LayoutCustomizeDialog::selectItem(const QString &item)
{
    QTreeWidgetItem *found = findItem(item);
    if (found)
        m_list->setCurrentItem(found);
    // The found pointer converts to bool, so the result tells whether the name was in the list.
    return found;
}

void LayoutCustomizeDialog::setItemShown(const QString &item, bool shown)
{
    if (QTreeWidgetItem *found = findItem(item))
        found->setCheckState(0, shown ? Qt::Checked : Qt::Unchecked);
}

void LayoutCustomizeDialog::moveUp()
{
    move(-1);
}

void LayoutCustomizeDialog::moveDown()
{
    move(1);
}

// step is -1 or 1. Stepping past a group's first row moves the row to the end of the previous
// group, and past its last row to the start of the next group. At the ends of the list nothing
// moves. Example: moving down from index 1 gives target 2; after takeChild the rows shift, and
// inserting at 2 places it after the row that was at index 2.
void LayoutCustomizeDialog::move(int step)
{
    QTreeWidgetItem *row = m_list->currentItem();
    QTreeWidgetItem *groupItem = row ? row->parent() : nullptr;
    if (!groupItem)
        return;
    const int index = groupItem->indexOfChild(row);
    const int target = index + step;
    QTreeWidgetItem *newGroup = groupItem;
    int newIndex = target;
    if (target < 0 || target >= groupItem->childCount()) {
        const int g = m_list->indexOfTopLevelItem(groupItem) + step;
        if (g < 0 || g >= m_list->topLevelItemCount())
            return;
        newGroup = m_list->topLevelItem(g);
        newIndex = step < 0 ? newGroup->childCount() : 0;
    }
    groupItem->takeChild(index);
    newGroup->insertChild(newIndex, row);
    // The receiving group is expanded so the moved row stays in view.
    newGroup->setExpanded(true);
    // The taken row is made current again so repeated presses keep moving the same row.
    m_list->setCurrentItem(row);
    updateButtons();
}

void LayoutCustomizeDialog::resetToDefault()
{
    // Only the list is rebuilt; the customizer is unchanged until the dialog is accepted.
    fill(m_customizer.defaultArrangement());
}

// Up is disabled only for the first row of the first group, and down only for the last row of the
// last group, matching the limits in move().
void LayoutCustomizeDialog::updateButtons()
{
    QTreeWidgetItem *row = m_list->currentItem();
    QTreeWidgetItem *groupItem = row ? row->parent() : nullptr;
    if (!groupItem) {
        btnYukari->setEnabled(false);
        btnAsagi->setEnabled(false);
        return;
    }
    const int g = m_list->indexOfTopLevelItem(groupItem);
    const int i = groupItem->indexOfChild(row);
    btnYukari->setEnabled(g > 0 || i > 0);
    btnAsagi->setEnabled(g < m_list->topLevelItemCount() - 1 || i < groupItem->childCount() - 1);
}
