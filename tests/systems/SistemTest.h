#pragma once

// The program on the demo database, with what the installed-systems and invoice
// tests share: reading rows back, typing like a user, and the dialogs' traces.

#include "app/uAna.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataTree.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Key presses carrying text, as a keyboard sends them (Turkish letters included).
inline void yaz(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}
inline void tarihYaz(DateEdit *date, const QString &text)
{
    date->clear();
    yaz(date->lineEdit(), text);
}

class SistemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
    }
    void TearDown() override
    {
        ana().VeyMsg->closeAll();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }

    // The first row of a query on the test database, by column name.
    QVariantMap satir(const QString &sql)
    {
        DataSet query;
        query.setConnection(&program.dmGenel->con);
        query.setSql(sql);
        query.open();
        QVariantMap row;
        if (query.isEmpty())
            return row;
        for (int i = 0; i < query.fieldCount(); ++i)
            row.insert(query.column(i).name, query.value(i));
        return row;
    }
    int sayi(const QString &sql, const QVariantList &params = {})
    {
        return program.dmGenel->con.scalar(sql, params).toInt();
    }

    QStringList mesajlar() const
    {
        QStringList texts;
        for (const TaskDialogRecord &record : TaskDialog::history())
            texts << record.content;
        return texts;
    }
    QString sonMesaj() const { return mesajlar().value(mesajlar().size() - 1); }
    // A server that refuses every row of the table from now on (another rule of the firm,
    // a full disk...): what a screen writes with it must be refused as a whole.
    void tabloyuReddet(const QString &tablo)
    {
        SqlConnection &con = program.dmGenel->con;
        con.execute(QStringLiteral("CREATE EXCEPTION E_TEST_RED 'Kayıt sunucu tarafından reddedildi'"));
        con.execute(QStringLiteral("CREATE TRIGGER T_TEST_RED FOR %1 BEFORE INSERT AS BEGIN "
                                   "EXCEPTION E_TEST_RED; END")
                        .arg(tablo));
    }
    QList<QPair<QString, QString>> uyarilar() { return ana().VeyMsg->history(); }

    QString pngYaz(const QString &name, const QColor &color)
    {
        const QString path = dir.filePath(name);
        QImage image(10, 6, QImage::Format_RGB32);
        image.fill(color);
        QImageWriter writer(path, "png");
        // Stored uncompressed with a text chunk: a picture encoded again would not match these bytes.
        writer.setText(QStringLiteral("Comment"), QStringLiteral("fatura taraması"));
        writer.setCompression(0);
        EXPECT_TRUE(writer.write(image));
        return path;
    }

    TestSeams seams;
    TestProgram program{TestDatabase::Content::Demo};
    QTemporaryDir dir;
};
