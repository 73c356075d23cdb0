#include "FileDialog.h"

#include <QFileDialog>

#include <optional>

namespace {
std::optional<QString> nextName;
}

bool FileDialog::takeNext(QString *name)
{
    if (!nextName)
        return false;
    *name = *nextName;
    nextName.reset();
    return true;
}

QString FileDialog::getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                                    const QString &filter)
{
    QString name;
    if (takeNext(&name))
        return name;
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString FileDialog::getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                    const QString &filter)
{
    QString name;
    if (takeNext(&name))
        return name;
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

void FileDialog::setNextFileName(const QString &name)
{
    nextName = name;
}

void FileDialog::resetTestState()
{
    nextName.reset();
}
