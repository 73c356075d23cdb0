#pragma once

#include <QString>
#include <QVariant>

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

// The value of a plain entry editor as the text to paste into a statement.
QString GetSqlDegeri(QWidget *editor);
// Runs a built statement on the main connection (committed on its own) and
// re-reads (or opens) the given data set. False on any failure; shows nothing.
bool GetSqlCalistir(const QString &statement, DataSet *dataSet = nullptr);
// Reloads a child list for the key chosen in its parent look-up.
void SetAltListeYukle(LookupComboBox *parent, DataSet *child);
// Opens a closed query; re-reads an open one when asked.
void SetSorguAc(DataSet *query, bool yenile);
// Empties the plain editors standing directly in the container.
void SetAlanTemizle(QWidget *container);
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
