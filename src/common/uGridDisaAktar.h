#pragma once

#include "controls/widgets/DataGrid.h"

#include <QString>

class QMenu;
class QWidget;

// Exporting a grid to a file and copying its records or a cell to the clipboard, for
// the main window's grid menu menGenel.

// Format codes the menu passes: 0 xls, 1 xlsx, 2 html, 3 xml, 4 txt, 5 pdf.
// Asks for the file (fileName pre-fills the dialog), writes every row of the grid
// with groups expanded, and says why when the file could not be written.
void SetGridDisaAktar(int format, QWidget *grid, const QString &fileName);
// The same for the grid the menu was opened on; nothing when it was not a grid.
void SetMenuGridDisaAktar(int format);

// Every read-only grid pops `menu` up on a right click (a grid with a menu of its own
// keeps it), and the menu then acts on that grid and the cell under the pointer.
void SetGridMenusuKur(QMenu *menu);
// The grid and the hit the menu acts on: the grid it was last opened on, else the last
// grid pressed (SetGridTiklama).
DataGrid *GetMenuGrid();
DataGrid::Hit GetMenuGridTiklama();

// The text of the cell the menu was opened on; false when it was not opened on a cell.
bool SetGridHucreKopyala();
// The selected rows (tumu: every row) with a caption line, tab-separated, to the
// clipboard; "Kopyalama Yapılamadı." when there is no grid or nothing to copy.
void SetGridSatirKopyala(bool tumu);
