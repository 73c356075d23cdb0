/*
 * Helpers shared by the screens. SqlMetni, SqlTamSayi, SqlSayi and GetSqlDegeri turn values and
 * editors into SQL literal text or Null, and throw SqlError for text that is no valid value.
 * GetSqlCalistir runs a statement on DmGenel's shared statement object, keeps the last failure for
 * GetSqlSonHata and re-reads a list. Column size limits are read from the server's system tables,
 * cached per database and table, and applied to an editor, or deferred until the editor is first
 * shown or focused. The file also keeps the last grid cell pressed (SonGrid, SonGridTiklama),
 * which the grid menu falls back on.
 */
#include "uOrtakIslemler.h"

#include "app/uAna.h"
#include "data/uDmGenel.h"

#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlStatement.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/ErrorReport.h"
#include "controls/widgets/OfficePager.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/PictureView.h"
#include "controls/widgets/Ribbon.h"
#include "controls/widgets/Skins.h"
#include "controls/widgets/TaskDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTextEdit>

#include <charconv>
#include <cmath>

namespace {

// An unquoted keyword spliced into statements in place of a missing value.
const QString Null = QStringLiteral("Null");

// Kinds are told apart by their exact class: data-bound editors derive from the
// plain ones but never give a value here.
template <typename T>
bool isExactly(const QObject *object)
{
    // Compares meta-objects, so a subclass does not match; a null object gives false.
    return object && object->metaObject() == &T::staticMetaObject;
}

TaskDialog *fallbackMessageDialog()
{
    // Built once and never deleted, with no parent. It is used whenever frmAna is null.
    static TaskDialog *dialog = [] {
        auto *d = new TaskDialog(nullptr);
        d->addButton(QStringLiteral("TAMAM"));
        d->setCommandLinks(true);
        d->setPosition(TaskDialog::Position::CenterOnScreen);
        return d;
    }();
    return dialog;
}

} // namespace

TaskDialog *MesajDialogu()
{
    return frmAna ? frmAna->tdMesaj : fallbackMessageDialog();
}

void SetMesajGoster(const QString &text)
{
    TaskDialog *dialog = MesajDialogu();
    dialog->setTitle(QStringLiteral("Mrv Çağrı Yönetim"));
    dialog->setInstruction(QString());
    dialog->setContent(text);
    dialog->execute();
}

QString SqlMetni(const QString &text)
{
    QString quoted = text;
    // Each single quote is doubled, so it's becomes 'it''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString SqlTamSayi(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Null;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return Null;
    // An optional minus and one to eighteen digits, so the value fits a qint64. Leading zeros are
    // dropped: "007" gives 7 and "-0" gives 0. Surrounding spaces are trimmed first, and empty
    // text gives Null.
    static const QRegularExpression whole(QStringLiteral("^-?\\d{1,18}$"));
    if (!whole.match(text).hasMatch())
        throw SqlError(QStringLiteral("\"%1\" bir tam sayı değil.").arg(text));
    return QString::number(text.toLongLong());
}

QString SqlSayi(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Null;
    // Doubles and floats are written with 17 significant digits, enough to read back the same
    // double. NaN or infinity throws.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            throw SqlError(QStringLiteral("Geçersiz sayı."));
        return QString::number(number, 'g', 17);
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return Null;
    // Only a plain decimal with a dot passes, and it passes unchanged: "1234.5" is accepted, while
    // "1.234,5" or "1e3" throws.
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (!number.match(text).hasMatch())
        throw SqlError(QStringLiteral("\"%1\" bir sayı değil.").arg(text));
    return text;
}

QString GetSqlDegeri(QWidget *editor)
{
    if (isExactly<TextEdit>(editor)) {
        const QString text = static_cast<TextEdit *>(editor)->text();
        // Blank text gives Null. Otherwise the untrimmed text is quoted.
        return text.trimmed().isEmpty() ? Null : SqlMetni(text);
    }
    if (isExactly<LookupComboBox>(editor)) {
        auto *lookup = static_cast<LookupComboBox *>(editor);
        if (lookup->text().trimmed().isEmpty())
            return Null;
        const QVariant key = lookup->editValue();
        // Keys are numbers; any other key still goes through the quoting routine.
        try {
            // A key that is a whole number goes in bare; any other key goes in quoted.
            return SqlTamSayi(key);
        } catch (const SqlError &) {
            return SqlMetni(key.toString());
        }
    }
    if (isExactly<DateEdit>(editor)) {
        auto *date = static_cast<DateEdit *>(editor);
        if (date->text().trimmed().isEmpty())
            return Null;
        // Text that is no date never reaches the statement as Null or as some other day.
        if (!date->commitText())
            throw SqlError(InputNotice::notADate(date->text()));
        return SqlMetni(date->text());
    }
    if (isExactly<CurrencyEdit>(editor)) {
        // The text decides, not a value left over from before: empty text is Null. The number
        // goes without the locale's grouping: "1.234,5" must reach the server as 1234.5.
        auto *number = static_cast<CurrencyEdit *>(editor);
        const QString text = number->text();
        if (text.trimmed().isEmpty())
            return Null;
        // A refused entry is shown beside the editor and thrown, so the statement is never built.
        const QString refusal = number->refusal(text);
        if (!refusal.isEmpty()) {
            InputNotice::show(number, refusal);
            throw SqlError(refusal);
        }
        return number->parse(text)->toSqlString();
    }
    if (isExactly<CheckBox>(editor) || isExactly<QCheckBox>(editor))
        return static_cast<QCheckBox *>(editor)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // An editor of any other exact class gives an empty string, not Null.
    return QString();
}

namespace {
// Holds only the most recent failure; each call replaces it.
std::exception_ptr sonSqlHatasi;
}

bool GetSqlCalistir(const QString &statement, DataSet *dataSet)
{
    // Cleared first, so a success leaves no stale error behind.
    sonSqlHatasi = nullptr;
    try {
        DmGenel->sqlCalistir.setSql(statement);
        DmGenel->sqlCalistir.execute();
    } catch (const std::exception &) {
        sonSqlHatasi = std::current_exception();
        return false;
    }
    // The statement is committed: a list that cannot be re-read now is said, but the
    // save is not reported as failed (a second press would store it twice).
    if (dataSet) {
        // An open list is refreshed, and a closed one is opened.
        try {
            if (dataSet->isActive())
                dataSet->refresh();
            else
                dataSet->open();
        } catch (const std::exception &error) {
            ErrorReport::show(error);
        }
    }
    return true;
}

std::exception_ptr GetSqlSonHata()
{
    return sonSqlHatasi;
}

QString GetSilmeEngeli(const QString &kayit, qint32 id, std::initializer_list<SilmeEngeli> engeller)
{
    QStringList bulunan;
    try {
        for (const SilmeEngeli &engel : engeller) {
            // Each blocker query counts rows, with the record id as its single parameter. A
            // positive count is put into the blocker's text through arg.
            const int adet = DmGenel->con.scalar(QLatin1String(engel.sql), {id}).toInt();
            if (adet > 0)
                bulunan << QString::fromUtf8(engel.metin).arg(adet);
        }
    } catch (const std::exception &error) {
        // When the counts cannot be read, the delete is refused with the generic text.
        ErrorReport::show(error);
        return QStringLiteral("Silme İşlemi Yapılamadı!");
    }
    // An empty result means nothing blocks the delete.
    if (bulunan.isEmpty())
        return {};
    return QStringLiteral("Bu %1 silinemez: bağlı %2 var.\r\nÖnce bunları silin ya da başka kayda aktarın.")
        .arg(kayit, bulunan.join(QStringLiteral(", ")));
}

void SetAltListeYukle(LookupComboBox *parent, DataSet *child)
{
    // With no parent choice, the child list is left as it is, neither closed nor emptied.
    if (parent->text().isEmpty())
        return;
    // Closed before the parameter changes, so open reads with the new key.
    child->close();
    child->setParam(0, parent->editValue().toString());
    child->open();
}

void SetSorguAc(DataSet *query, bool yenile)
{
    // yenile matters only for a query that is already open.
    if (!query->isActive())
        query->open();
    else if (yenile)
        query->refresh();
}

void SetListeYenile(DataSet *liste)
{
    if (!liste || !liste->isActive())
        return;
    try {
        liste->refresh();
    } catch (const std::exception &) {
        // What was stored stays stored; the list catches up when it is read again.
    }
}

void SetListeTakibi(DataSet *kayitlar, DataSet *liste)
{
    if (!kayitlar || !liste)
        return;
    // Once per pair, however often a screen binds its data modules.
    const char *izlenen = "listeTakibi";
    // A dynamic property on the list records which sources are already connected. Without it, each
    // binding would add another connection, and every post would refresh the list once per
    // connection.
    QList<QVariant> kaynaklar = liste->property(izlenen).toList();
    const QVariant kaynak = QVariant::fromValue(static_cast<QObject *>(kayitlar));
    if (kaynaklar.contains(kaynak))
        return;
    kaynaklar << kaynak;
    liste->setProperty(izlenen, kaynaklar);
    // With the list as context, Qt drops the connection when the list is destroyed, so the
    // captured pointer is never used afterwards.
    QObject::connect(kayitlar, &DataSet::afterPost, liste, [liste] { SetListeYenile(liste); });
}

void SetAlanTemizle(QWidget *container)
{
    // Only direct children are visited, so editors inside nested containers are not cleared.
    for (QObject *child : container->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget)
            continue;
        // A bound editor shows its field; only a bound picture view is blanked with the panel.
        if (dynamic_cast<DbControl *>(widget) && !qobject_cast<PictureView *>(widget))
            continue;
        if (auto *editor = qobject_cast<EntryEditor *>(widget)) {
            if (qobject_cast<RadioGroup *>(widget)) {
                // A radio group's clearEntry may throw; here it is swallowed.
                try {
                    editor->clearEntry();
                } catch (...) {
                    // A radio group that cannot be cleared keeps its choice.
                }
            } else {
                editor->clearEntry();
            }
        } else if (isExactly<QLineEdit>(widget)) {
            static_cast<QLineEdit *>(widget)->clear();
        } else if (isExactly<QPlainTextEdit>(widget)) {
            static_cast<QPlainTextEdit *>(widget)->clear();
        } else if (isExactly<QTextEdit>(widget)) {
            static_cast<QTextEdit *>(widget)->clear();
        } else if (isExactly<QCheckBox>(widget)) {
            static_cast<QCheckBox *>(widget)->setCheckState(Qt::Unchecked);
        } else if (isExactly<QGroupBox>(widget) && static_cast<QGroupBox *>(widget)->isCheckable()) {
            static_cast<QGroupBox *>(widget)->setChecked(false);
        } else if (isExactly<QComboBox>(widget)) {
            auto *combo = static_cast<QComboBox *>(widget);
            // -1 selects nothing; an editable box also loses its typed text.
            combo->setCurrentIndex(-1);
            if (combo->isEditable())
                combo->clearEditText();
        }
    }
}

namespace {

// What each column of a table can hold, read once per database and table.
QHash<QString, ColumnLimit> tableLimits(SqlConnection &connection, const QString &table)
{
    // Keyed by server, database and upper-cased table name. The cache lasts for the whole run, and
    // nothing shown clears it.
    static QHash<QString, QHash<QString, ColumnLimit>> cache;
    const QString key = SqlConnection::connectionString(connection.server(), connection.database()) +
                        QLatin1Char('|') + table.toUpper();
    auto cached = cache.constFind(key);
    if (cached != cache.constEnd())
        return *cached;
    SqlTransaction transaction(connection, SqlTransaction::Mode::ReadOnly);
    SqlStatement statement(transaction);
    statement.prepare(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), "
        "COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$FIELD_PRECISION, 0), "
        "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$FIELD_LENGTH, 0) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = ?"));
    // Upper-cased because the system tables store unquoted names in upper case, and because
    // applyColumnLimit looks columns up upper-cased.
    statement.bind(0, table.toUpper());
    statement.execute();
    QHash<QString, ColumnLimit> limits;
    while (statement.next()) {
        // TRIM because the system tables pad names with spaces; the trimmed name is the hash key.
        limits.insert(statement.text(0),
                      ColumnLimit::fromSchema(statement.value(1).toInt(), statement.value(2).toInt(),
                                              statement.value(3).toInt(), statement.value(4).toInt(),
                                              statement.value(5).toInt(), statement.value(6).toInt()));
    }
    transaction.commit();
    // A table not found (yet) is asked again next time.
    if (!limits.isEmpty())
        cache.insert(key, limits);
    return limits;
}

bool applyColumnLimit(QWidget *editor, const QString &table, const QString &column)
{
    auto *entry = qobject_cast<EntryEditor *>(editor);
    // False for a widget that is no EntryEditor, and while DmGenel is missing or not connected.
    if (!entry || !DmGenel || !DmGenel->con.isConnected())
        return false;
    try {
        const QHash<QString, ColumnLimit> limits = tableLimits(DmGenel->con, table);
        const auto found = limits.constFind(column.toUpper());
        // A column not found in the table gives false, so a pending limit keeps waiting.
        if (found == limits.constEnd())
            return false;
        entry->setColumnLimit(*found);
        return true;
    } catch (const SqlError &) {
        return false;
    }
}

// Editors are built before the program connects: their limits wait for the first time the
// user can reach them.
class PendingColumnLimit : public QObject
{
public:
    // Parented to the editor, so it is destroyed with the editor and m_editor never outlives it.
    PendingColumnLimit(QWidget *editor, const QString &table, const QString &column)
        : QObject(editor), m_editor(editor), m_table(table), m_column(column)
    {
        editor->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Each Show or FocusIn tries again. On success the filter removes itself and is deleted
        // later, since it is still inside its own handler. Returning false lets every event
        // through.
        if (watched == m_editor && (type == QEvent::Show || type == QEvent::FocusIn) &&
            applyColumnLimit(m_editor, m_table, m_column)) {
            m_editor->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_editor;
    QString m_table;
    QString m_column;
};

} // namespace

void SetAlanSiniri(QWidget *editor, const QString &table, const QString &column)
{
    // Applies at once when possible, otherwise waits through a PendingColumnLimit.
    if (!editor || applyColumnLimit(editor, table, column))
        return;
    new PendingColumnLimit(editor, table, column);
}

void SetSayfaGoster(TabSheet *sheet)
{
    PageControl *pages = sheet->pageControl();
    if (!pages)
        return;
    // The control is hidden while tabs change. Every other sheet's tab is hidden, leaving only
    // this sheet's tab, before the control is shown again.
    pages->hide();
    for (TabSheet *other : pages->sheets())
        other->setTabVisible(false);
    sheet->setTabVisible(true);
    pages->setActiveSheet(sheet);
    pages->show();
}

void SetOfisSayfaGoster(PagerPage *page)
{
    // Searches from the page's parent upward for the first OfficePager; without one, nothing
    // changes.
    auto *pager = qobject_cast<OfficePager *>(page->parentWidget());
    for (QWidget *p = page->parentWidget(); !pager && p; p = p->parentWidget())
        pager = qobject_cast<OfficePager *>(p);
    if (!pager)
        return;
    for (PagerPage *other : pager->pages())
        other->setTabVisible(false);
    page->setTabVisible(true);
    pager->setActivePage(page);
}

QString GetParaFormat(double value)
{
    const QLocale locale;
    const QString suffix = QStringLiteral(" TL");
    // Infinity and NaN are shown as the locale writes them, followed by " TL".
    if (!std::isfinite(value))
        return locale.toString(value) + suffix;
    // The decimal the double stands for (1.005, not 1.00499999999999989...), rounded half
    // away from zero on its digits.
    char buffer[400];
    // The shortest fixed form that reads back as the same double; even the largest or smallest
    // double fits in 400 characters.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const QString text = QString::fromLatin1(buffer, written.ptr - buffer);
    QString whole = text.section(QLatin1Char('.'), 0, 0);
    // Padded to at least three digits: "12" gives fraction "000", and "1.5" gives "500".
    QString fraction = text.section(QLatin1Char('.'), 1).leftJustified(3, QLatin1Char('0'));
    QString digits = whole + fraction.left(2);
    // The third decimal decides the rounding. For 1.005, digits "100" become "101", giving 1,01
    // TL. For 999.995, "99999" rolls over to "100000", giving 1.000,00 TL.
    if (fraction.at(2) >= QLatin1Char('5')) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits.at(i) == QLatin1Char('9'); --i)
            digits[i] = QLatin1Char('0');
        if (i >= 0)
            digits[i] = QChar(digits.at(i).unicode() + 1);
        else
            digits.prepend(QLatin1Char('1'));
    }
    whole = digits.left(digits.size() - 2);
    fraction = digits.right(2);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A separator goes before every group of three digits counted from the right: "1234567"
        // becomes 1,234,567 with a comma separator.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += locale.groupSeparator();
        grouped += whole.at(i);
    }
    // A value that rounds to zero is shown without a sign ("0,00 TL", not "-0,00 TL").
    const bool zero = !digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    const QString sign = value < 0 && !zero ? locale.negativeSign() : QString();
    return sign + grouped + locale.decimalPoint() + fraction + suffix;
}

void SetTemaUygula(const QString &skinName, Ribbon *ribbon, SkinGallery *gallery, SkinController *controller)
{
    // The gallery and ribbon get the requested name even when that skin is not installed. Only the
    // controller gets the fallback, and the native style is used only when even the fallback is
    // not installed.
    gallery->selectSkin(skinName);
    ribbon->setColorSchemeName(skinName);
    // Our ribbon is always of the 2013 style.
    const QString effective = Skins::isInstalled(skinName) ? skinName : QStringLiteral("Office2013White");
    controller->beginUpdate();
    controller->setSkinName(effective);
    controller->setNativeStyle(!Skins::isInstalled(effective));
    controller->endUpdate();
}

// Updated on every press, even one outside the cells, while sonGrid changes only on a cell hit.
// The two can therefore describe different presses.
DataGrid::Hit SonGridTiklama;

namespace {
// QPointers read as null once their grid or view is destroyed.
QPointer<DataGrid> sonGrid;
QPointer<QTableView> sonGridGorunum;
} // namespace

DataGrid *SonGrid()
{
    return sonGrid;
}

QTableView *SonGridGorunum()
{
    return sonGridGorunum;
}

void SetGridTiklama(DataGrid *grid, int x, int y)
{
    if (!grid)
        return;
    // Stored before the cell check, so a press outside the cells resets the hit but keeps the
    // remembered grid.
    SonGridTiklama = grid->hitTest(QPoint(x, y));
    if (!SonGridTiklama.isCell())
        return;
    sonGrid = grid;
    sonGridGorunum = grid->view();
    // The user-rights items are shown or hidden by the grid menu itself, each time it
    // opens (TfrmAna::menGenelPopup), from the grid it opens on.
}

void SetGridSiteTiklama(QWidget *control, int x, int y)
{
    // Walks up to the first DataGrid containing the control and stops there. Only a press on that
    // grid's view or viewport counts, and the point is mapped into the grid's coordinates before
    // hitTest.
    for (QWidget *w = control; w; w = w->parentWidget()) {
        if (auto *grid = qobject_cast<DataGrid *>(w)) {
            const bool site = control == grid->view() || control == grid->view()->viewport();
            if (site) {
                const QPoint inGrid = control->mapTo(grid, QPoint(x, y));
                SetGridTiklama(grid, inGrid.x(), inGrid.y());
            }
            return;
        }
    }
}
