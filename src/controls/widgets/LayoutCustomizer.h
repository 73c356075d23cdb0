#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QFormLayout;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Lets the user arrange the rows of a screen's form layouts: their order, the
// group each row stands in, and which rows are hidden. A row is known by the
// object name of its field widget; a group by the name it was registered with.
class LayoutCustomizer : public QObject
{
    Q_OBJECT

public:
    struct Item
    {
        QString name;
        bool hidden = false;

        bool operator==(const Item &other) const = default;
    };
    struct Group
    {
        QString name;
        QList<Item> items;

        bool operator==(const Group &other) const = default;
    };
    using Arrangement = QList<Group>;

    explicit LayoutCustomizer(QObject *parent = nullptr);

    // Takes the rows the layout holds now, in their order, as the group's
    // default. `frame` (a group box around the layout) is hidden while none of
    // the group's rows is on screen.
    void addGroup(const QString &name, const QString &caption, QFormLayout *layout, QWidget *frame = nullptr);
    QStringList groupNames() const;
    QString groupCaption(const QString &group) const;

    // What the customization list calls a row: its label's text unless set here.
    void setItemCaption(const QString &item, const QString &caption);
    QString itemCaption(const QString &item) const;
    bool hasItem(const QString &item) const;

    // The program's own showing and hiding of a row (a field that only applies
    // to some records), kept apart from what the user chose.
    void setItemVisible(const QString &item, bool visible);
    bool isItemVisible(const QString &item) const;
    // Whether the user hid the row.
    bool isItemHidden(const QString &item) const;
    // The group the row stands in now, and its place there.
    QString groupOf(const QString &item) const;
    int positionOf(const QString &item) const;

    Arrangement arrangement() const { return m_current; }
    Arrangement defaultArrangement() const;
    // Unknown groups and rows are skipped; rows it does not name go back to
    // their default group, after the named ones, so a newer screen keeps its new fields.
    void setArrangement(const Arrangement &arrangement);

    // The arrangement as one text for a settings store, and back.
    static QString toText(const Arrangement &arrangement);
    // False (and an empty arrangement) when the text is not one.
    static bool fromText(const QString &text, Arrangement *arrangement);
    QString text() const { return toText(m_current); }
    // False when the text is not an arrangement; the layout then stays as it is.
    bool restore(const QString &text);

    // Opens the customization dialog; true when the user accepted a changed arrangement.
    bool customize(QWidget *parent);

Q_SIGNALS:
    void arrangementChanged();

private:
    struct Row
    {
        QString caption;
        QPointer<QWidget> label;
        QPointer<QWidget> field;
        QString defaultGroup;
        bool programVisible = true;
    };
    struct GroupData
    {
        QString name;
        QString caption;
        QPointer<QFormLayout> layout;
        QPointer<QWidget> frame;
        QStringList defaultOrder;
    };

    const GroupData *groupData(const QString &name) const;
    Arrangement normalized(const Arrangement &arrangement) const;
    void apply();
    void applyVisibility();

    QList<GroupData> m_groups;
    QHash<QString, Row> m_rows;
    Arrangement m_current;
};

// The list the user rearranges: groups with their rows, a check box per row
// for "shown", buttons to move the selected row and to go back to the default.
class LayoutCustomizeDialog : public QDialog
{
    Q_OBJECT

public:
    LayoutCustomizeDialog(const LayoutCustomizer &customizer, QWidget *parent = nullptr);

    LayoutCustomizer::Arrangement arrangement() const;

    // Selects a row by its name; false when there is none.
    bool selectItem(const QString &item);
    // Moves the selected row one place; past its group's end it goes into the next group.
    void moveUp();
    void moveDown();
    void setItemShown(const QString &item, bool shown);
    void resetToDefault();

    QTreeWidget *list() const { return m_list; }
    QPushButton *btnYukari;
    QPushButton *btnAsagi;
    QPushButton *btnVarsayilan;

private:
    void fill(const LayoutCustomizer::Arrangement &arrangement);
    void move(int step);
    QTreeWidgetItem *findItem(const QString &item) const;
    void updateButtons();

    const LayoutCustomizer &m_customizer;
    QTreeWidget *m_list;
};
