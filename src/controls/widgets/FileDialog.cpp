/*
 * Wraps the Qt file choosers so that a name queued with setNextFileName comes back once, with no
 * dialog shown. Each chooser first resolves and records its start folder through startIn, then
 * takes the queued name. That order lets lastDirectory report the folder even when no dialog
 * opened. The queued name and the last folder are file-level state shared by every call.
 */
#include "FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace {
std::optional<QString> nextName;
QString lastStart;
}

bool FileDialog::takeNext(QString *name)
{
    if (!nextName)
        return false;
    *name = *nextName;
    // Only one name is queued and it is used up, so the following call shows a dialog again.
    nextName.reset();
    return true;
}

QString FileDialog::startIn(const QString &directory)
{
    if (QFileInfo(directory).isAbsolute()) {
        lastStart = directory;
        return lastStart;
    }
    // A relative name such as "rapor" starts in Documents/rapor. The home folder is used when
    // Documents is unknown or not a folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    lastStart = directory.isEmpty() ? folder : QDir(folder).filePath(directory);
    return lastStart;
}

QString FileDialog::lastDirectory()
{
    return lastStart;
}

QString FileDialog::getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                                    const QString &filter)
{
    const QString start = startIn(directory);
    QString name;
    if (takeNext(&name))
        return name;
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString FileDialog::getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                    const QString &filter)
{
    const QString start = startIn(directory);
    QString name;
    if (takeNext(&name))
        return name;
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

void FileDialog::setNextFileName(const QString &name)
{
    nextName = name;
}

void FileDialog::resetTestState()
{
    nextName.reset();
    lastStart.clear();
}
