#pragma once

#include <QString>
#include <QVariant>

#include <exception>
#include <initializer_list>

#include "controls/widgets/DataGrid.h"

class DataGrid;
class DataSet;
class QTableView;
class LookupComboBox;
class OfficePager;
class PagerPage;
class Ribbon;
class SkinController;
class SkinGallery;
class TabSheet;
class TaskDialog;
class QWidget;

// The routines every screen calls: messages, SQL values of editors, running a
// built statement, dependent look-up lists, opening queries, clearing entry
// panels, single-page display, money texts and skins.

// Shows a failure or validation text in the main window's message dialog.
void SetMesajGoster(const QString &text);
// The dialog SetMesajGoster uses: the main window's once it exists.
TaskDialog *MesajDialogu();

// The one quoting routine: the text in single quotes with every single quote
// doubled, so whatever was typed is stored as typed and nothing else.
QString SqlMetni(const QString &text);
// A key or whole number for a statement: its digits, or Null for an empty
// value. Anything that is not a whole number is refused (SqlError), never pasted.
QString SqlTamSayi(const QVariant &value);
// A number for a statement with "." as the decimal point and no grouping,
// or Null for an empty value; anything else is refused (SqlError).
QString SqlSayi(const QVariant &value);

// The value of a plain entry editor as the text to paste into a statement. An empty
// text is Null whatever value the editor held; a date or number text that is no date or
// number is refused with SqlError (the Turkish reason), and the editor says why too.
QString GetSqlDegeri(QWidget *editor);
// Runs a built statement on the main connection (committed on its own) and
// re-reads (or opens) the given data set. False on any failure; shows nothing.
bool GetSqlCalistir(const QString &statement, DataSet *dataSet = nullptr);
// Why the last GetSqlCalistir failed; null after a success.
std::exception_ptr GetSqlSonHata();

// What still refers to a record that is about to be deleted: each check counts
// rows with a "?" for the record's ID and names them ("%1 şubesi").
struct SilmeEngeli
{
    const char *sql;
    const char *metin;
};
// The refusal's text ("Bu <kayıt> silinemez: … var."), empty when nothing holds
// the record. A failed count is shown and refuses too.
QString GetSilmeEngeli(const QString &kayit, qint32 id, std::initializer_list<SilmeEngeli> engeller);
// Reloads a child list for the key chosen in its parent look-up.
void SetAltListeYukle(LookupComboBox *parent, DataSet *child);
// Opens a closed query; re-reads an open one when asked.
void SetSorguAc(DataSet *query, bool yenile);
// Re-reads a look-up list that is open, so it offers what is stored now; a closed list is
// read when it is opened. A list that cannot be read now keeps its rows and is re-read later.
void SetListeYenile(DataSet *liste);
// The look-up list shows rows of the table `kayitlar` edits (the staff a customer is given to,
// the customers a customer names as reference): it is re-read after every post of `kayitlar`,
// whichever road posted it. Deleting, and another desktop's changes, call SetListeYenile.
void SetListeTakibi(DataSet *kayitlar, DataSet *liste);
// Empties the plain editors standing directly in the container: text and value of every
// kind, and the mark of a refused input. Bound editors keep their field, except picture views.
void SetAlanTemizle(QWidget *container);
// Lets an unbound entry editor take only what TABLE.COLUMN can store (text length, digits,
// range), as read from the schema of the main connection. An editor built before the
// program connects gets its limit when it is first shown or focused.
void SetAlanSiniri(QWidget *editor, const QString &table, const QString &column);
// Makes the sheet the only visible page of its page control.
void SetSayfaGoster(TabSheet *sheet);
void SetOfisSayfaGoster(PagerPage *page);
// "1.234,50 TL", "-3,00 TL" under the user's locale.
QString GetParaFormat(double value);
void SetTemaUygula(const QString &skinName, Ribbon *ribbon, SkinGallery *gallery, SkinController *controller);

// The last press on a grid, whatever it hit; the grid and view of the last press
// on a record cell (export and copy work on them). Never cleared.
extern DataGrid::Hit SonGridTiklama;
DataGrid *SonGrid();
QTableView *SonGridGorunum();
// Records a press at (x, y) of the grid's own coordinates.
void SetGridTiklama(DataGrid *grid, int x, int y);
// A press on a grid's drawing surface (its view or the view's viewport) is
// passed on to SetGridTiklama; presses elsewhere are ignored.
void SetGridSiteTiklama(QWidget *control, int x, int y);
