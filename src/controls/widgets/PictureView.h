#pragma once

#include "controls/widgets/DbEditors.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

// Shows one picture scaled to fit, keeping its aspect. Keeps the bytes it was given (a
// chosen file byte for byte) next to the decoded picture.
class PictureView : public QWidget, public EntryEditor
{
    Q_OBJECT
    Q_INTERFACES(EntryEditor)

public:
    explicit PictureView(QWidget *parent = nullptr);

    // The format is read from the file itself. False, with the view unchanged, when the
    // file cannot be read or holds no picture.
    bool loadFromFile(const QString &path);
    // Empty bytes blank the view; false, with the view unchanged, for bytes that are no picture.
    bool setImageData(const QByteArray &data);
    void setImage(const QImage &image);
    // Asks for a picture file and loads it; false when cancelled or unreadable.
    bool openWithDialog();
    void clear();
    void clearEntry() override { clear(); }

    bool isEmpty() const { return m_image.isNull(); }
    QImage image() const { return m_image; }
    // The bytes as loaded (PNG for a picture set as an image); empty when blank.
    QByteArray imageData() const;
    QByteArray pngData() const;
    // The file last loaded; empty after clear() or a picture set from bytes.
    QString fileName() const { return m_fileName; }

    // The open dialog's filter.
    static QString fileFilter();
    // Where a picture of `size` is drawn in `area`: as large as fits, aspect kept, centred.
    static QRect fittedRect(const QSize &size, const QRect &area);

    QSize sizeHint() const override;

Q_SIGNALS:
    void doubleClicked();
    // The picture was loaded, set or cleared.
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setPicture(const QImage &image, const QByteArray &data, const QString &fileName);

    QImage m_image;
    QByteArray m_data;
    QString m_fileName;
};

// A picture view bound to a blob field: shows the current row's bytes, and writes a picture
// set by the user into the field as PNG (a blank view writes null) while the record is
// being edited or inserted. Auto-edit is off: in browse state the field is left alone, as
// the screen's edit command decides when a record is edited. With auto-edit on, a picture
// set in browse state starts the edit itself.
class DbPictureView : public PictureView, public DbControl
{
    Q_OBJECT

public:
    explicit DbPictureView(QWidget *parent = nullptr);

    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool autoEdit() const { return m_autoEdit; }

private:
    void writePicture();

    bool m_showing = false;
    bool m_autoEdit = false;
};
