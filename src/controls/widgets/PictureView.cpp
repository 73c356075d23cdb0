#include "PictureView.h"

#include "controls/data/DataSet.h"
#include "controls/widgets/FileDialog.h"

#include <QBuffer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

bool isPng(const QByteArray &data)
{
    return data.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"));
}

void drawFitted(QPainter &painter, const QImage &image, const QRect &area)
{
    if (image.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PictureView::fittedRect(image.size(), area), image);
}

} // namespace

// --- PictureView ---------------------------------------------------------------------

PictureView::PictureView(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

bool PictureView::loadFromFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    const QImage image = QImage::fromData(data);
    if (image.isNull())
        return false;
    setPicture(image, data, path);
    return true;
}

bool PictureView::setImageData(const QByteArray &data)
{
    if (data.isEmpty()) {
        clear();
        return true;
    }
    const QImage image = QImage::fromData(data);
    if (image.isNull())
        return false;
    setPicture(image, data, QString());
    return true;
}

void PictureView::setImage(const QImage &image)
{
    setPicture(image, QByteArray(), QString());
}

bool PictureView::openWithDialog()
{
    const QString path = FileDialog::getOpenFileName(this, tr("Resim Seç"), QString(), fileFilter());
    return !path.isEmpty() && loadFromFile(path);
}

void PictureView::clear()
{
    if (isEmpty() && m_data.isEmpty() && m_fileName.isEmpty())
        return;
    setPicture(QImage(), QByteArray(), QString());
}

QByteArray PictureView::imageData() const
{
    return m_data.isEmpty() ? pngData() : m_data;
}

QByteArray PictureView::pngData() const
{
    if (m_image.isNull())
        return {};
    if (isPng(m_data))
        return m_data;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    m_image.save(&buffer, "PNG");
    return png;
}

QString PictureView::fileFilter()
{
    return tr("Resimler (*.png *.jpg *.jpeg *.bmp *.gif)");
}

QRect PictureView::fittedRect(const QSize &size, const QRect &area)
{
    if (size.isEmpty() || area.isEmpty())
        return {};
    const QSize fitted = size.scaled(area.size(), Qt::KeepAspectRatio);
    const QPoint spare((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2);
    return {area.topLeft() + spare, fitted};
}

QSize PictureView::sizeHint() const
{
    return {160, 120};
}

void PictureView::setPicture(const QImage &image, const QByteArray &data, const QString &fileName)
{
    m_image = image;
    m_data = data;
    m_fileName = fileName;
    update();
    Q_EMIT pictureChanged();
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFitted(painter, m_image, contentsRect());
}

void PictureView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

// --- DbPictureView -------------------------------------------------------------------

DbPictureView::DbPictureView(QWidget *parent)
    : PictureView(parent), DbControl(new FieldLink(this, [this](const QVariant &value) {
          const QScopedValueRollback<bool> showing(m_showing, true);
          // Bytes that are no picture show as a blank view, not as the previous row's picture.
          if (!setImageData(value.toByteArray()))
              clear();
      }))
{
    connect(this, &PictureView::pictureChanged, this, &DbPictureView::writePicture);
}

void DbPictureView::writePicture()
{
    if (m_showing)
        return;
    DataSet *set = m_link->dataSet();
    if (!set || !set->isActive() || (set->state() == DataSetState::Browse && !m_autoEdit))
        return;
    m_link->write(isEmpty() ? QVariant() : QVariant(pngData()));
}
