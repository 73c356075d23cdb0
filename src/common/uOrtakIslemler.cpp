#include "uOrtakIslemler.h"

#include "app/uAna.h"
#include "data/uDmGenel.h"

#include "controls/data/DataSet.h"
#include "controls/sql/SqlError.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/OfficePager.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/PictureView.h"
#include "controls/widgets/Ribbon.h"
#include "controls/widgets/Skins.h"
#include "controls/widgets/TaskDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTextEdit>

#include <cmath>

namespace {

const QString Null = QStringLiteral("Null");

// Kinds are told apart by their exact class: data-bound editors derive from the
// plain ones but never give a value here.
template <typename T>
bool isExactly(const QObject *object)
{
    return object && object->metaObject() == &T::staticMetaObject;
}

TaskDialog *fallbackMessageDialog()
{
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
    static const QRegularExpression whole(QStringLiteral("^-?\\d{1,18}$"));
    if (!whole.match(text).hasMatch())
        throw SqlError(QStringLiteral("\"%1\" bir tam sayı değil.").arg(text));
    return QString::number(text.toLongLong());
}

QString SqlSayi(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Null;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            throw SqlError(QStringLiteral("Geçersiz sayı."));
        return QString::number(number, 'g', 17);
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return Null;
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (!number.match(text).hasMatch())
        throw SqlError(QStringLiteral("\"%1\" bir sayı değil.").arg(text));
    return text;
}

QString GetSqlDegeri(QWidget *editor)
{
    if (isExactly<TextEdit>(editor)) {
        const QString text = static_cast<TextEdit *>(editor)->text();
        return text.trimmed().isEmpty() ? Null : SqlMetni(text);
    }
    if (isExactly<LookupComboBox>(editor)) {
        auto *lookup = static_cast<LookupComboBox *>(editor);
        if (lookup->text().trimmed().isEmpty())
            return Null;
        const QVariant key = lookup->editValue();
        // Keys are numbers; any other key still goes through the quoting routine.
        try {
            return SqlTamSayi(key);
        } catch (const SqlError &) {
            return SqlMetni(key.toString());
        }
    }
    if (isExactly<DateEdit>(editor)) {
        auto *date = static_cast<DateEdit *>(editor);
        const QString text = date->text();
        return text.trimmed().isEmpty() ? Null : SqlMetni(text);
    }
    if (isExactly<CurrencyEdit>(editor)) {
        // The number without the locale's grouping: "1.234,5" must reach the server as 1234.5.
        const QString number = static_cast<CurrencyEdit *>(editor)->sqlNumber();
        return number.isEmpty() ? Null : number;
    }
    if (isExactly<CheckBox>(editor) || isExactly<QCheckBox>(editor))
        return static_cast<QCheckBox *>(editor)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}

bool GetSqlCalistir(const QString &statement, DataSet *dataSet)
{
    try {
        DmGenel->sqlCalistir.setSql(statement);
        DmGenel->sqlCalistir.execute();
        if (dataSet) {
            if (dataSet->isActive())
                dataSet->refresh();
            else
                dataSet->open();
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void SetAltListeYukle(LookupComboBox *parent, DataSet *child)
{
    if (parent->text().isEmpty())
        return;
    child->close();
    child->setParam(0, parent->editValue().toString());
    child->open();
}

void SetSorguAc(DataSet *query, bool yenile)
{
    if (!query->isActive())
        query->open();
    else if (yenile)
        query->refresh();
}

void SetAlanTemizle(QWidget *container)
{
    for (QObject *child : container->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget)
            continue;
        if (isExactly<QLineEdit>(widget) || isExactly<TextEdit>(widget) || isExactly<ButtonEdit>(widget)
            || isExactly<HyperlinkEdit>(widget) || isExactly<CurrencyEdit>(widget)) {
            static_cast<QLineEdit *>(widget)->clear();
        } else if (isExactly<QPlainTextEdit>(widget) || isExactly<MemoEdit>(widget)) {
            static_cast<QPlainTextEdit *>(widget)->clear();
        } else if (isExactly<QTextEdit>(widget)) {
            static_cast<QTextEdit *>(widget)->clear();
        } else if (isExactly<DateEdit>(widget)) {
            static_cast<DateEdit *>(widget)->clear();
        } else if (isExactly<SpinEdit>(widget)) {
            static_cast<SpinEdit *>(widget)->clear();
        } else if (isExactly<LookupComboBox>(widget)) {
            static_cast<LookupComboBox *>(widget)->clear();
        } else if (isExactly<QCheckBox>(widget) || isExactly<CheckBox>(widget)) {
            static_cast<QCheckBox *>(widget)->setChecked(false);
        } else if (isExactly<CheckGroupBox>(widget)) {
            static_cast<QGroupBox *>(widget)->setChecked(false);
        } else if (isExactly<QComboBox>(widget)) {
            static_cast<QComboBox *>(widget)->setCurrentIndex(-1);
        } else if (isExactly<PictureView>(widget) || isExactly<DbPictureView>(widget)) {
            // Picture views are blanked whether bound or not.
            static_cast<PictureView *>(widget)->clear();
        } else if (isExactly<RadioGroup>(widget)) {
            try {
                static_cast<RadioGroup *>(widget)->setItemIndex(-1);
            } catch (...) {
                // A radio group that cannot be cleared keeps its choice.
            }
        }
    }
}

void SetSayfaGoster(TabSheet *sheet)
{
    PageControl *pages = sheet->pageControl();
    if (!pages)
        return;
    pages->hide();
    for (TabSheet *other : pages->sheets())
        other->setTabVisible(false);
    sheet->setTabVisible(true);
    pages->setActiveSheet(sheet);
    pages->show();
}

void SetOfisSayfaGoster(PagerPage *page)
{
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
    const double rounded = std::round(value * 100.0) / 100.0;
    // A value that rounds to zero is shown without a sign ("0,00 TL", not "-0,00 TL").
    return QLocale().toString(rounded == 0.0 ? 0.0 : rounded, 'f', 2) + QStringLiteral(" TL");
}

void SetTemaUygula(const QString &skinName, Ribbon *ribbon, SkinGallery *gallery, SkinController *controller)
{
    gallery->selectSkin(skinName);
    ribbon->setColorSchemeName(skinName);
    // Our ribbon is always of the 2013 style.
    const QString effective = Skins::isInstalled(skinName) ? skinName : QStringLiteral("Office2013White");
    controller->beginUpdate();
    controller->setSkinName(effective);
    controller->setNativeStyle(!Skins::isInstalled(effective));
    controller->endUpdate();
}

DataGrid::Hit SonGridTiklama;

namespace {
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
    SonGridTiklama = grid->hitTest(QPoint(x, y));
    if (!SonGridTiklama.isCell())
        return;
    sonGrid = grid;
    sonGridGorunum = grid->view();
    // The user-rights items belong to the staff list only.
    if (frmAna && frmAna->menGenel) {
        const bool personel = grid->objectName() == QLatin1String("grPersonel");
        for (const char *name : {"menYetkiVer", "menYetkiYok"}) {
            if (QAction *item = frmAna->menGenel->findChild<QAction *>(QLatin1String(name)))
                item->setVisible(personel);
        }
    }
}

void SetGridSiteTiklama(QWidget *control, int x, int y)
{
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
