#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// File choosers behind one seam: tests say the next chosen name beforehand
// and no dialog is shown.
class FileDialog
{
public:
    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                                   const QString &filter);
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                   const QString &filter);

    // The next call returns this name without showing a dialog (empty = cancelled).
    static void setNextFileName(const QString &name);
    // Where the last call opened (or would have opened): an empty or relative name starts in
    // the user's documents folder, not in whatever folder the program was started from.
    static QString lastDirectory();
    static void resetTestState();

private:
    static bool takeNext(QString *name);
    static QString startIn(const QString &directory);
};
