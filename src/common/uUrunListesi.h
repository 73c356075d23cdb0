#pragma once

#include <QString>
#include <QVariant>

class DataGrid;
class DataSet;

// The in-stock products list as the product search and the installed-systems view show
// it: the same columns, names in place of the group, brand, model and supplier keys,
// "Aktif"/"Pasif", the currency's name, the flags (equivalent, maintenance fee, guarantee)
// as checks, the codes, purchase date and guarantee. The group names come from `gruplar`
// (with or without sub-groups, as the screen lists them); the sub-group's from every group.
void StoktakiUrunSutunlariniKur(DataGrid *grid, DataSet *gruplar);

// "Aktif" for 1, "Pasif" for anything else, null included.
QString UrunAktifMetni(const QVariant &value);
// "TL", "USD" or "EUR" for 1 to 3 (also written as text); other values as they are.
QString ParaBirimiMetni(const QVariant &value);
