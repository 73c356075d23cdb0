/*
 * Binds an editor widget to one named field of the data set behind a DataSource, and defines the
 * data-aware editors built on that binding. DataSourceLink reports the current data set, and
 * bindDataSet connects to its scroll, state, reset, row and field signals. Each of these runs
 * reload, which gives the current value to the editor's show callback and sets read-only and
 * dimming. User edits flow the other way through write: it starts an edit when in Browse state,
 * sets the field, and turns a thrown error into a red frame and tooltip. Each Db* editor creates a
 * FieldLink with show and read-only lambdas, connects its user-edit signal to write, and reloads
 * once.
 */
#include "DbEditors.h"

#include "controls/data/DataSet.h"
#include "controls/data/DataSetModel.h"
#include "controls/sql/SqlError.h"
#include "controls/widgets/ErrorReport.h"

#include <QScopedValueRollback>
#include <QVariant>

#include <exception>
#include <limits>

// --- FieldLink ---------------------------------------------------------------------

FieldLink::FieldLink(QWidget *editor, ShowFunction show, ReadOnlyFunction setReadOnly)
    : QObject(editor), m_editor(editor), m_show(std::move(show)), m_setReadOnly(std::move(setReadOnly))
{
    // The link is a child of this object; its dataSetChanged signal is the only way a data set
    // gets bound.
    m_sourceLink = new DataSourceLink(this);
    connect(m_sourceLink, &DataSourceLink::dataSetChanged, this, &FieldLink::bindDataSet);
}

void FieldLink::setDataSource(DataSource *source)
{
    m_sourceLink->setDataSource(source);
}

void FieldLink::setDataField(const QString &field)
{
    m_field = field;
    reload();
}

DataSet *FieldLink::dataSet() const
{
    return m_dataSet;
}

Field FieldLink::field() const
{
    return m_dataSet ? m_dataSet->findField(m_field) : Field();
}

bool FieldLink::hasRow() const
{
    // A row being inserted counts as a row whatever its recordIndex is.
    return m_dataSet && m_dataSet->isActive() &&
           (m_dataSet->state() == DataSetState::Insert || m_dataSet->recordIndex() >= 0);
}

void FieldLink::bindDataSet(DataSet *dataSet)
{
    // Removes every connection from the old data set to this link, and its input check, so the old
    // set can no longer call back.
    if (m_dataSet) {
        disconnect(m_dataSet, nullptr, this, nullptr);
        m_dataSet->removeInputChecks(this);
    }
    m_dataSet = dataSet;
    // Re-registers the pending-input check on the new set, or does nothing when there is no set.
    watchPendingInput();
    if (dataSet) {
        connect(dataSet, &DataSet::afterScroll, this, &FieldLink::reload);
        connect(dataSet, &DataSet::stateChanged, this, &FieldLink::reload);
        connect(dataSet, &DataSet::rowsReset, this, &FieldLink::reload);
        connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
            // Only a change to the row being shown matters.
            if (m_dataSet && row == m_dataSet->recordIndex())
                reload();
        });
        // A row being inserted is not a shown row yet; its values are announced per field.
        connect(dataSet, &DataSet::fieldChanged, this, [this](int field) {
            if (m_dataSet && m_dataSet->state() == DataSetState::Insert &&
                field == m_dataSet->fieldIndex(m_field))
                reload();
        });
        // m_dataSet is a QPointer, so a destroyed set is not left dangling; the editor is
        // refreshed for it.
        connect(dataSet, &QObject::destroyed, this, &FieldLink::reload);
    }
    reload();
}

void FieldLink::reload()
{
    // What the user is typing is already in the field; showing it again would move the cursor.
    if (m_writing)
        return;
    // -1 when there is no data set or no such field; no value is shown then.
    const int index = m_dataSet ? m_dataSet->fieldIndex(m_field) : -1;
    applyColumnLimit(index);
    const bool shown = index >= 0 && hasRow();
    const QVariant value = shown ? m_dataSet->value(index) : QVariant();
    // Text the field could not take stays while its row is edited and the field unchanged
    // (a refused move goes back to the row): it goes with a cancel, a post or a new value.
    const bool editing = shown && m_dataSet->isEditing();
    // Keeps what the editor shows only when the row is still being edited, was being edited when
    // the value was last shown, the field still holds that value, and the editor reports a
    // problem. For example, "31.02" left in a DbDateEdit survives a refused post, but not a cancel
    // or a new field value.
    const bool keepPending =
        editing && m_shownEditing && m_pending && sameValue(value, m_shown) && !m_pending().isEmpty();
    if (!keepPending) {
        clearError();
        m_shown = value;
        m_shownEditing = editing;
        if (m_show)
            m_show(value);
    }
    // Editors without a read-only callback are never dimmed.
    if (m_setReadOnly) {
        m_setReadOnly(!shown || m_dataSet->isReadOnlyField(index));
        dim(!shown);
    }
}

void FieldLink::applyColumnLimit(int index)
{
    // An unknown field leaves the last limit in place.
    if (index < 0)
        return;
    const ColumnLimit limit = ColumnLimit::fromColumn(m_dataSet->column(index));
    // The editor is told only when the limit really changes.
    if (m_limit == limit)
        return;
    m_limit = limit;
    // Only editors that implement EntryEditor take column limits.
    if (auto *editor = qobject_cast<EntryEditor *>(m_editor))
        editor->setColumnLimit(limit);
}

bool FieldLink::write(const QVariant &value)
{
    if (!m_dataSet) {
        showError(tr("Düzenleyici bir veri kümesine bağlı değil."));
        return false;
    }
    // m_writing stays true until this scope ends, even when an exception is thrown. The reloads
    // that edit() and setValue() trigger through signals therefore leave the editor's text and
    // cursor alone.
    const QScopedValueRollback<bool> writing(m_writing, true);
    try {
        if (m_dataSet->state() == DataSetState::Browse)
            m_dataSet->edit();
        m_dataSet->setValue(m_field, value);
        // m_shown records the value as the data set reads it back, so the keep-pending comparison
        // in reload matches the field.
        m_shown = m_dataSet->value(m_field);
        // The row is now being edited, which reload requires before it keeps unwritten text.
        m_shownEditing = true;
        clearError();
        return true;
    } catch (const SqlError &error) {
        // A refused value leaves the editor's text as typed and returns false.
        showError(error.message());
    } catch (const std::exception &error) {
        showError(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

void FieldLink::setPendingInput(PendingInputFunction pending)
{
    m_pending = std::move(pending);
    watchPendingInput();
}

void FieldLink::watchPendingInput()
{
    if (!m_dataSet)
        return;
    // Clears any earlier check first, so each link has at most one check on a set.
    m_dataSet->removeInputChecks(this);
    if (m_pending)
        m_dataSet->addInputCheck(this, [this] { return checkPendingInput(); });
}

bool FieldLink::checkPendingInput()
{
    // Nothing to check, or no edit in progress, lets the post or the move go ahead.
    if (!m_pending || !m_dataSet || !m_dataSet->isEditing())
        return true;
    const QString problem = m_pending();
    if (problem.isEmpty())
        return true;
    // For example, with caption "Start" and a problem from the editor, the message is "Start: "
    // followed by that problem.
    const QString why = caption() + QStringLiteral(": ") + problem;
    showError(why);
    ErrorReport::show(SqlError(tr("Kayıt İşlemi Yapılamadı!") + QStringLiteral("\r\n") + why), m_editor);
    // The user corrects it where it was typed.
    m_editor->setFocus(Qt::OtherFocusReason);
    return false;
}

QString FieldLink::caption() const
{
    if (!m_caption.isEmpty())
        return m_caption;
    const QWidget *window = m_editor->window();
    // Looks for a label in the same window whose buddy is the editor or the editor's focus proxy,
    // as a composite editor may have.
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        const QWidget *buddy = label->buddy();
        if (!buddy || (buddy != m_editor && buddy != m_editor->focusProxy()))
            continue;
        QString text = label->text();
        // A mnemonic "&" is removed, while "&&" stands for a literal ampersand; it is moved aside
        // first, then restored. For example, "Ta&rih && Saat:" becomes "Tarih & Saat".
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        text = text.trimmed();
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        if (!text.trimmed().isEmpty())
            return text.trimmed();
    }
    // With no set caption and no label, the field name is used.
    return m_field;
}

void FieldLink::showError(const QString &message)
{
    QWidget *widget = errorWidget();
    // The tooltip and style sheet are saved only on the first error, so a second error does not
    // save the error styling.
    if (m_error.isEmpty()) {
        m_savedToolTip = widget->toolTip();
        m_savedStyleSheet = widget->styleSheet();
    }
    m_error = message.isEmpty() ? tr("Geçersiz değer.") : message;
    widget->setProperty("fieldError", true);
    // The added rule selects on the fieldError property set just above; setting the style sheet
    // applies it.
    widget->setStyleSheet(m_savedStyleSheet +
                          QStringLiteral("\n*[fieldError=\"true\"] { border: 1px solid #d32f2f; }"));
    widget->setToolTip(m_error);
}

void FieldLink::clearError()
{
    if (m_error.isEmpty())
        return;
    m_error.clear();
    QWidget *widget = errorWidget();
    widget->setProperty("fieldError", false);
    widget->setStyleSheet(m_savedStyleSheet);
    widget->setToolTip(m_savedToolTip);
}

void FieldLink::dim(bool dimmed)
{
    // Enabled, so that focus still passes through it, but looking disabled: there is nothing to edit.
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    if (dimmed) {
        // Records whether the editor had a palette of its own, so that undimming restores that
        // palette or falls back to the default one.
        m_hadPalette = m_editor->testAttribute(Qt::WA_SetPalette);
        m_savedPalette = m_editor->palette();
        QPalette look = m_savedPalette;
        // Copies each role's Disabled colours into the Active and Inactive groups.
        for (QPalette::ColorRole role :
             {QPalette::Base, QPalette::Text, QPalette::WindowText, QPalette::Button, QPalette::ButtonText}) {
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                look.setColor(group, role, look.color(QPalette::Disabled, role));
        }
        m_editor->setPalette(look);
    } else {
        m_editor->setPalette(m_hadPalette ? m_savedPalette : QPalette());
    }
}

bool FieldLink::sameValue(const QVariant &a, const QVariant &b)
{
    // A null or invalid value equals only another null or invalid value.
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull && bNull;
    // If either value is a bool, both are compared as bools; for example, "1" and true are equal,
    // and so are "0" and false.
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return a.toBool() == b.toBool();
    auto number = [](const QVariant &v, double *out) {
        if (v.metaType() == QMetaType::fromType<Currency>()) {
            *out = v.value<Currency>().toDouble();
            return true;
        }
        bool ok = false;
        *out = v.toDouble(&ok);
        return ok;
    };
    double x = 0;
    double y = 0;
    // For example, "1" and 1 both give 1.0 and are equal.
    if (number(a, &x) && number(b, &y))
        return x == y;
    // Anything else is compared as text, ignoring leading and trailing spaces.
    return a.toString().trimmed() == b.toString().trimmed();
}

// --- Editors -----------------------------------------------------------------------

namespace {

QVariant textOrNull(const QString &text)
{
    // An emptied editor writes NULL, not an empty string.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A link that shows the field as text and follows the editor's read-only state.
template <typename Editor> FieldLink *textLink(Editor *editor)
{
    return new FieldLink(
        editor, [editor](const QVariant &value) { editor->setText(DataSetModel::displayText(value)); },
        [editor](bool readOnly) { editor->setReadOnly(readOnly); });
}

} // namespace

// The base classes are built in order, TextEdit first, so the widget exists before the link is
// parented to it.
DbTextEdit::DbTextEdit(QWidget *parent) : TextEdit(parent), DbControl(textLink(this))
{
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_link->write(textOrNull(text)); });
    // Before a data source is set, this shows null and dims the editor.
    m_link->reload();
}

DbMemoEdit::DbMemoEdit(QWidget *parent) : MemoEdit(parent), DbControl(textLink(this))
{
    connect(this, &MemoEdit::textEdited, this,
            [this](const QString &text) { m_link->write(textOrNull(text)); });
    m_link->reload();
}

DbHyperlinkEdit::DbHyperlinkEdit(QWidget *parent) : HyperlinkEdit(parent), DbControl(textLink(this))
{
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_link->write(textOrNull(text)); });
    m_link->reload();
}

// setDate does not emit dateEdited, so showing the field's value never writes it back.
DbDateEdit::DbDateEdit(QWidget *parent)
    : DateEdit(parent), DbControl(new FieldLink(
                            this, [this](const QVariant &value) { setDate(value.toDate()); },
                            [this](bool readOnly) { setReadOnly(readOnly); }))
{
    // The red frame goes on the inner line edit, the part the user types in.
    m_link->setErrorWidget(lineEdit());
    // dateEdited fires for a whole typed date, an emptied text, a calendar pick or a commit; no
    // date writes NULL.
    connect(this, &DateEdit::dateEdited, this,
            [this](const QDate &date) { m_link->write(date.isValid() ? QVariant(date) : QVariant()); });
    // The text went back to the field's date; the user still learns what was not taken.
    connect(this, &DateEdit::invalidInput, this, [this](const QString &text) {
        m_link->showError(tr("\"%1\" geçerli bir tarih değil; alan değiştirilmedi.").arg(text));
    });
    m_link->setPendingInput(
        [this] { return isEmpty() || date().isValid() ? QString() : InputNotice::notADate(text()); });
    m_link->reload();
}

DbSpinEdit::DbSpinEdit(QWidget *parent)
    : SpinEdit(parent),
      DbControl(new FieldLink(
          this,
          [this](const QVariant &value) {
              // A null field shows as an empty spin box, not 0.
              setValue(value.isValid() && !value.isNull() ? std::optional<qint64>(value.toLongLong())
                                                          : std::nullopt);
          },
          [this](bool readOnly) { setReadOnly(readOnly); }))
{
    // Whatever the column holds is shown as it is, never clamped.
    setRange(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    connect(this, &SpinEdit::valueEdited, this, [this](std::optional<qint64> value) {
        // Clearing the spin box writes NULL.
        m_link->write(value ? QVariant(qlonglong(*value)) : QVariant());
    });
    m_link->reload();
}

DbCurrencyEdit::DbCurrencyEdit(QWidget *parent)
    : CurrencyEdit(parent), DbControl(new FieldLink(
                                this, [this](const QVariant &value) { setValue(value); },
                                [this](bool readOnly) { setReadOnly(readOnly); }))
{
    // The exact decimal goes to the field, not its nearest double.
    connect(this, &CurrencyEdit::valueEdited, this, [this] {
        const std::optional<Currency> value = currency();
        m_link->write(value ? QVariant::fromValue(*value) : QVariant());
    });
    m_link->reload();
}

DbCheckBox::DbCheckBox(QWidget *parent) : DbCheckBox(QString(), parent)
{
}

DbCheckBox::DbCheckBox(const QString &text, QWidget *parent)
    : CheckBox(text, parent),
      DbControl(new FieldLink(
          this, [this](const QVariant &value) { setChecked(FieldLink::sameValue(value, m_checked)); },
          [this](bool readOnly) { setReadOnly(readOnly); }))
{
    // clicked fires only for user actions, and it writes the configured values, not the bool.
    connect(this, &QAbstractButton::clicked, this,
            [this](bool checked) { m_link->write(checked ? m_checked : m_unchecked); });
    m_link->reload();
}

void DbCheckBox::setValueChecked(const QVariant &value)
{
    m_checked = value;
    // Reloads so the box shows the field again under the new value.
    m_link->reload();
}

void DbCheckBox::setValueUnchecked(const QVariant &value)
{
    m_unchecked = value;
    m_link->reload();
}

DbRadioGroup::DbRadioGroup(QWidget *parent) : DbRadioGroup(QString(), parent)
{
}

DbRadioGroup::DbRadioGroup(const QString &title, QWidget *parent)
    : RadioGroup(title, parent), DbControl(new FieldLink(
                                     this, [this](const QVariant &value) { showFieldValue(value); },
                                     [this](bool readOnly) { setReadOnly(readOnly); }))
{
    connect(this, &RadioGroup::itemIndexEdited, this,
            [this](int index) { m_link->write(index >= 0 ? itemValue(index) : QVariant()); });
    m_link->reload();
}

void DbRadioGroup::showFieldValue(const QVariant &value)
{
    // The first item whose value matches is chosen; -1 selects no item when none matches.
    int index = -1;
    for (int i = 0; i < count() && index < 0; ++i) {
        if (FieldLink::sameValue(value, itemValue(i)))
            index = i;
    }
    setItemIndex(index);
}

int DbRadioGroup::addItem(const QString &caption, const QVariant &value)
{
    const int index = RadioGroup::addItem(caption);
    // Items added through the base class without a value get their index as a value, so positions
    // stay aligned. For example, with two such items and m_values empty, adding a third stores 0
    // and 1, then the value.
    while (m_values.size() < index)
        m_values.append(QVariant(int(m_values.size())));
    m_values.append(value);
    m_link->reload();
    return index;
}

QVariant DbRadioGroup::itemValue(int index) const
{
    if (index < 0 || index >= count())
        return {};
    // An item past the end of m_values stands for its own index.
    return index < m_values.size() ? m_values.at(index) : QVariant(index);
}

void DbRadioGroup::setItems(const QStringList &captions)
{
    // With the values cleared, each item stands for its index.
    m_values.clear();
    RadioGroup::setItems(captions);
    m_link->reload();
}

void DbRadioGroup::clearItems()
{
    // The values go together with the captions.
    m_values.clear();
    RadioGroup::clearItems();
}

DbLookupComboBox::DbLookupComboBox(QWidget *parent)
    : LookupComboBox(parent), DbControl(new FieldLink(
                                  this, [this](const QVariant &value) { setEditValue(value); },
                                  [this](bool readOnly) { setReadOnly(readOnly); }))
{
    // The chosen row's key, not its displayed text, goes to the field.
    connect(this, &LookupComboBox::editValueEdited, this,
            [this](const QVariant &key) { m_link->write(key); });
    // A re-read list may only now hold the field's key.
    connect(listModel(), &QAbstractItemModel::modelReset, m_link, &FieldLink::reload);
    m_link->reload();
}

DbLabel::DbLabel(QWidget *parent)
    : QLabel(parent), DbControl(new FieldLink(
                          this, [this](const QVariant &value) { setText(DataSetModel::displayText(value)); }))
{
    // Plain text, so the field's content is never rendered as rich text.
    setTextFormat(Qt::PlainText);
    m_link->reload();
}
