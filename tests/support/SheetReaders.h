#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// Reads exported workbooks back for tests: an Excel 97 file through its compound file
// and BIFF records, an Excel 2007+ file through `unzip -p` and its sheet XML. A number
// cell reads as QString::number(value, 'g', 15).
struct SheetContent
{
    QString name;
    QMap<QPair<int, int>, QString> cells; // (row, column) -> text
    int rowCount() const;
    QStringList row(int row, int columns) const;
};

struct WorkbookContent
{
    QList<SheetContent> sheets;
    QString error; // why the file could not be read; empty when it was
};

WorkbookContent readXls(const QString &path);
WorkbookContent readXlsx(const QString &path);
